/*
 * Finds outside programs on disk and passes each request to start one to the backend in use.
 * Locate turns a role into candidate names, LocateProgram gathers the folders for a name, and
 * LocateIn does the search. The free functions from Start to OpenDocument go through the one slot
 * that install and exchange refill, so a swap changes where later calls go. SimulatedBackend
 * starts nothing: it records each call first, then answers from its scripts or with a default.
 */
#include "platform/process/process.h"
#include "platform/backend_slot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/folders.h"

namespace vyro::process {

// process.h does not declare this, so a change of signature must be made here and at the
// definition together.
std::unique_ptr<Backend> MakePosixBackend();  // posix_process.cpp

namespace {

// Built on first use, so a call made during another static object's initialisation still finds it
// ready.
platform::BackendSlot<Backend>& slot() {
  static platform::BackendSlot<Backend> s(MakePosixBackend);
  return s;
}

// stat follows links, so a link to a program counts. The regular-file test is needed because
// folders usually carry the execute bit too.
bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::vector<std::string> CandidateNames(Tool t) {
  switch (t) {
    case Tool::VolumeControl: return {"pavucontrol", "pavucontrol-qt"};
    // Recorders that open the file they are given (the WAV command hands them the entry's file).
    case Tool::SoundRecorder: return {"audacity", "tenacity"};
    case Tool::MovieViewer: return {"VyroMovieViewer"};
    case Tool::Encoder: return {"CorvidAviCompress"};
    case Tool::Ripper: return {"VyroCDRip"};
    case Tool::Converter: return {"CorvidBuild"};
    case Tool::Opener: return {"xdg-open"};
  }
  return {};
}

std::optional<std::string> LocateIn(const std::string& name, const std::vector<std::string>& folders,
                                    const std::string& pathList) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (isExecutableFile(name)) return name;
    return std::nullopt;
  }
  if (name == "." || name == "..") return std::nullopt;
  for (const auto& f : folders) {
    // joinPath would return the bare name for an empty folder, and that would be looked up in the
    // current folder.
    if (f.empty()) continue;
    std::string p = joinPath(f, name);
    if (isExecutableFile(p)) return p;
  }
  size_t start = 0;
  // With "/usr/bin:/bin" the colon at 8 ends the first entry and the second starts at 9. After a
  // trailing colon, start equals the size: one last empty entry is read, skipped, and the loop
  // breaks. Relative entries such as "bin" are skipped as well.
  while (start <= pathList.size()) {
    size_t colon = pathList.find(':', start);
    std::string folder = pathList.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry would mean the current folder; a program is never taken from there.
    if (!folder.empty() && folder.front() == '/') {
      std::string p = joinPath(folder, name);
      if (isExecutableFile(p)) return p;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return std::nullopt;
}

std::optional<std::string> LocateProgram(const std::string& name) {
  std::vector<std::string> folders;
  try {
    folders.push_back(ProgramFolder().string());
  } catch (const std::exception&) {
    // No program folder (no home): look in the other places.
  }
  // Caught apart from the program folder, so that a failure of one still leaves the other to
  // search.
  try {
    folders.push_back(ExecutableFolder().string());
  } catch (const std::exception&) {
  }
  const char* path = std::getenv("PATH");
  // The default list serves only when PATH is unset; a PATH set to empty adds no folders.
  return LocateIn(name, folders, path ? path : "/usr/local/bin:/usr/bin:/bin");
}

std::optional<std::string> Locate(Tool t) {
  // The name's order outweighs the folder's: "pavucontrol" on PATH wins over "pavucontrol-qt" in
  // the program folder.
  for (const auto& name : CandidateNames(t))
    if (auto p = LocateProgram(name)) return p;
  return std::nullopt;
}

Backend& current() { return slot().current(); }
// The former backend is not kept, so it is destroyed here; references taken from current() before
// must not be used after.
void install(std::unique_ptr<Backend> backend) { slot().exchange(std::move(backend)); }
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend) { return slot().exchange(std::move(backend)); }

StartResult Start(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir) {
  return current().start(program, args, workingDir);
}

std::optional<int> StartAndWait(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workingDir, std::string* error) {
  return current().startAndWait(program, args, workingDir, error);
}

WatchedStart StartWatched(const std::string& program, const std::vector<std::string>& args, Watch watch,
                          const std::string& workingDir) {
  // The backend takes the folder before the watch, the reverse of this function's order.
  return current().startWatched(program, args, workingDir, std::move(watch));
}

bool OpenDocument(const std::string& pathOrUrl) { return current().openDocument(pathOrUrl); }

// ---- simulated backend ----

StartResult SimulatedBackend::start(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& workingDir) {
  calls.push_back({"start", program, args, workingDir});
  if (onStart) return onStart(calls.back());
  // The number counts calls of every kind: a start after one "open" gets 1002.
  return StartResult{true, 1000 + long(calls.size()), ""};
}

std::optional<int> SimulatedBackend::startAndWait(const std::string& program, const std::vector<std::string>& args,
                                                  const std::string& workingDir, std::string* error) {
  calls.push_back({"wait", program, args, workingDir});
  if (!onWait) return 0;
  auto r = onWait(calls.back());
  // An empty result stands for a program that did not start, so only then is the error written.
  if (!r && error) *error = "could not start " + program;
  return r;
}

WatchedStart SimulatedBackend::startWatched(const std::string& program, const std::vector<std::string>& args,
                                            const std::string& workingDir, Watch watch) {
  calls.push_back({"watch", program, args, workingDir});
  WatchedStart s;
  s.result = onStart ? onStart(calls.back()) : StartResult{true, 1000 + long(calls.size()), ""};
  if (!s.result.started) return s;
  // A refused start stays in calls but adds no watch, so the two lists' indexes can differ: after
  // one refusal and one start, watches[0] belongs to calls[1].
  watches.push_back(std::move(watch));
  s.run = std::make_unique<WatchedRun>();
  return s;
}

bool SimulatedBackend::openDocument(const std::string& pathOrUrl) {
  // The target is recorded in the program field just as given, not made absolute.
  calls.push_back({"open", pathOrUrl, {}, ""});
  return onOpen ? onOpen(pathOrUrl) : true;
}

}  // namespace vyro::process
