#include "base/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace vyro {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& FolderOverride() {
  static std::optional<fs::path> folder;
  return folder;
}

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

fs::path HomeFolder() {
  std::string home = EnvText("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  return home.empty() ? fs::temp_directory_path() : fs::path(home);
}

namespace {

// The user's data folder. XDG_DATA_HOME counts only when absolute, as the base-directory rules say.
fs::path DefaultProgramFolder() {
  const std::string xdg = EnvText("XDG_DATA_HOME");
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "vyro";
  return HomeFolder() / ".local" / "share" / "vyro";
}

void Note(std::string* error, const std::string& line) {
  if (!error) return;
  if (!error->empty()) *error += '\n';
  *error += line;
}

// Copies `from` to `to` only when `to` does not exist, never replacing a file: the copy is written
// beside the target under a private name and linked into place, so a half-written copy is never
// taken for a user's file and a file that appears meanwhile is kept.
bool CopyIfMissing(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (ec) {
    Note(error, "Cannot create folder " + to.parent_path().string() + ": " + ec.message());
    return false;
  }
  const fs::path part = to.parent_path() / ("." + to.filename().string() + ".part" + std::to_string(getpid()));
  fs::remove(part, ec);
  if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) {
    Note(error, "Cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
    fs::remove(part, ec);
    return false;
  }
  // Shipped files may be installed read-only; the user's copy must be theirs to change.
  fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  bool copied = true;
  if (::link(part.c_str(), to.c_str()) != 0) {
    copied = false;
    if (errno != EEXIST) Note(error, "Cannot create " + to.string() + ": " + std::strerror(errno));
  }
  fs::remove(part, ec);
  return copied;
}

}  // namespace

fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.parent_path();
  return fs::current_path(ec);
}

fs::path ShippedDataFolder() {
  const std::string env = EnvText("VYRO_DATA_DIR");
  if (!env.empty()) return fs::path(env);
  return ExecutableFolder() / "data";
}

fs::path ProgramFolder() {
  const fs::path folder = FolderOverride() ? *FolderOverride() : DefaultProgramFolder();
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder.parent_path(), ec);
    // Private to the user. A failure is left to the first file operation in the folder to report.
    ::mkdir(folder.c_str(), 0700);
  }
  return folder;
}

void SetProgramFolder(const fs::path& folder) {
  if (folder.empty())
    FolderOverride().reset();
  else
    FolderOverride() = folder;
}

std::vector<std::string> SeedProgramFolder(std::string* error) {
  std::vector<std::string> copied;
  const fs::path source = ShippedDataFolder();
  const fs::path target = ProgramFolder();
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    Note(error, "The shipped data folder " + source.string() + " is missing");
    return copied;
  }
  if (!fs::is_directory(target, ec)) {
    Note(error, "Cannot create the program folder " + target.string());
    return copied;
  }
  fs::recursive_directory_iterator it(source, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    Note(error, "Cannot read " + source.string() + ": " + ec.message());
    return copied;
  }
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      Note(error, "Cannot read " + source.string() + ": " + ec.message());
      break;
    }
    std::error_code fileEc;
    // Hidden names (version-control place holders, editors' leftovers) are not shipped files.
    if (it->path().filename().string().starts_with('.')) {
      if (it->is_directory(fileEc)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(fileEc)) continue;
    const fs::path relative = it->path().lexically_relative(source);
    const fs::path to = target / relative;
    // A name already there in any form (file, folder, even a dangling link) belongs to the user.
    if (fs::exists(fs::symlink_status(to, fileEc))) continue;
    if (CopyIfMissing(it->path(), to, error)) copied.push_back(relative.generic_string());
  }
  return copied;
}

std::string ProgramFolderText() {
  std::string text = ProgramFolder().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

namespace {

// The folder as the file system has it, for comparisons ("" when it cannot be read).
fs::path Resolved(const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(folder, ec);
  return ec ? fs::path() : p.lexically_normal();
}

// Whether `inner` is `outer` or lies below it.
bool Holds(const fs::path& outer, const fs::path& inner) {
  if (outer.empty() || inner.empty()) return false;
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty last part of a name that ends in "/"
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

}  // namespace

bool IsProgramFolder(const std::string& folder) {
  if (folder.empty()) return false;
  const fs::path a = Resolved(folder), b = Resolved(ProgramFolder());
  return !a.empty() && a == b;
}

fs::path WorkingStartFolder() {
  std::error_code ec;
  const fs::path cwd = Resolved(fs::current_path(ec));
  if (ec || cwd.empty() || IsProgramFolder(cwd.string()) || Holds(cwd, Resolved(ExecutableFolder())))
    return HomeFolder();
  return cwd;
}

}  // namespace vyro
