// The store benchmark's peer for a load and save: SimpleIni reads the collection file, every key
// of every section is read, and the file is saved the way the collection must be saved: written
// whole to a temporary file in the same folder, flushed to disk, renamed over the old file, and
// the rename flushed (the folder synced).
//   peer_simpleini FILE [--no-fsync]
// Prints the number of sections and keys read.
// The whole library in this program, as upstream ships it (Debian splits the template bodies off).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

bool Replace(const std::string& path, const std::string& bytes, bool sync) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
  if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  if (sync) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [--no-fsync]\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const bool sync = !(argc > 2 && std::strcmp(argv[2], "--no-fsync") == 0);
  CSimpleIniA ini(/*isUtf8=*/true);
  if (ini.LoadFile(path.c_str()) < 0) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  size_t sections = 0, keys = 0, bytes = 0;
  CSimpleIniA::TNamesDepend names, keyNames;
  ini.GetAllSections(names);
  for (const auto& section : names) {
    ++sections;
    ini.GetAllKeys(section.pItem, keyNames);
    for (const auto& key : keyNames) {
      const char* value = ini.GetValue(section.pItem, key.pItem, "");
      bytes += std::strlen(value);
      ++keys;
    }
  }
  std::string text;
  if (ini.Save(text) < 0 || !Replace(path, text, sync)) {
    std::fprintf(stderr, "cannot save %s\n", path.c_str());
    return 1;
  }
  std::printf("%zu %zu %zu\n", sections, keys, bytes);
  return 0;
}
