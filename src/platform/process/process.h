#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scoped_simulation.h"

// Starting outside programs: always with an argument vector, never through a shell.
namespace vyro::process {

// The outside programs the suite starts, by role. Each is looked for in the per-user program
// folder, then beside the executables, then on PATH (the first candidate name that is found).
enum class Tool {
  VolumeControl,   // the desktop's mixer (pavucontrol, ...)
  SoundRecorder,   // a sound recorder
  MovieViewer,     // "VyroMovieViewer", the outside movie viewer (ours: its window title is known)
  Encoder,         // "CorvidAviCompress", the converter's encoder adapter (ours)
  Ripper,          // "VyroCDRip"
  Converter,       // "CorvidBuild"
  Opener,          // xdg-open
};
// Candidate program names for a role, in the order they are tried.
std::vector<std::string> CandidateNames(Tool t);
// The full path of the first candidate found, or nullopt.
std::optional<std::string> Locate(Tool t);
// Finds a program by name the same way (program folder, executables' folder, PATH); a name with
// a "/" is taken as a path and only checked.
std::optional<std::string> LocateProgram(const std::string& name);
// The search itself: `name` in each of `folders` in order, then in each folder of `pathList`
// (a PATH text, folders separated by ":"); only regular files that may be executed count.
std::optional<std::string> LocateIn(const std::string& name, const std::vector<std::string>& folders,
                                    const std::string& pathList);

struct StartResult {
  bool started = false;
  long pid = 0;
  std::string error;  // why it did not start ("not found", "permission denied", ...)
};

// What the caller hears of a program it watches, on the thread that started it, from its event
// loop: the text the program writes as it comes (`fromErrorStream` for its standard error), then
// its end once, with its exit code (128 + the signal's number when a signal ended it).
struct Watch {
  std::function<void(const std::string& text, bool fromErrorStream)> output;
  std::function<void(int exitCode)> ended;
};
// A program started with a Watch. It runs in a process group of its own, with what it starts, and
// is asked to end when this program ends. Dropping it while the program runs ends the whole group
// without waiting: asked to stop, then killed after a bounded time, from the event loop; nothing
// more is reported then.
class WatchedRun {
 public:
  virtual ~WatchedRun() = default;
};
struct WatchedStart {
  StartResult result;
  std::unique_ptr<WatchedRun> run;  // set when it started
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Starts `program` (a path; a name without "/" is looked up as LocateProgram does) with `args`
  // (not including the program itself) in `workingDir` ("" for the current one); does not wait.
  virtual StartResult start(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingDir) = 0;
  // Starts and waits until it ends, letting the window system deliver events meanwhile (paints
  // and timers; user input is held until the wait ends); no clock limit. Returns the exit code
  // (128 + the signal's number when a signal ended it), or nullopt when it did not start
  // (`error` says why).
  virtual std::optional<int> startAndWait(const std::string& program,
                                          const std::vector<std::string>& args,
                                          const std::string& workingDir, std::string* error) = 0;
  // Starts as `start` does, with standard input empty and standard output and error read back
  // into `watch`; does not wait.
  virtual WatchedStart startWatched(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& workingDir, Watch watch) = 0;
  // Opens a document or address with the desktop's handler (xdg-open); false when that failed.
  // A name that is no address is made absolute first, so that no name is taken for an option.
  virtual bool openDocument(const std::string& pathOrUrl) = 0;
};

Backend& current();
void install(std::unique_ptr<Backend> backend);  // nullptr restores the real backend
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend);

// Shorthands.
StartResult Start(const std::string& program, const std::vector<std::string>& args = {},
                  const std::string& workingDir = "");
std::optional<int> StartAndWait(const std::string& program, const std::vector<std::string>& args = {},
                                const std::string& workingDir = "", std::string* error = nullptr);
WatchedStart StartWatched(const std::string& program, const std::vector<std::string>& args, Watch watch,
                          const std::string& workingDir = "");
bool OpenDocument(const std::string& pathOrUrl);
// Waits, letting events run, until every watched program that was stopped has ended; for a
// program's end, so that none of them outlives it. Bounded: each is killed after its grace.
void FinishStopping();

// Records every call; results come from scripts (default: started, exit code 0, opened).
class SimulatedBackend : public Backend {
 public:
  struct Call {
    std::string kind;  // "start", "wait", "watch", "open"
    std::string program;
    std::vector<std::string> args;
    std::string workingDir;
  };
  std::vector<Call> calls;
  std::function<StartResult(const Call&)> onStart;
  std::function<std::optional<int>(const Call&)> onWait;
  std::function<bool(const std::string&)> onOpen;
  // The watches of the "watch" calls that started (onStart decides, as for "start"), in order:
  // a test plays the program's output and end through them.
  std::vector<Watch> watches;

  StartResult start(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override;
  std::optional<int> startAndWait(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workingDir, std::string* error) override;
  WatchedStart startWatched(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingDir, Watch watch) override;
  bool openDocument(const std::string& pathOrUrl) override;
};

// Installs a SimulatedBackend for the scope of a test and restores the previous one after.
using ScopedSimulation = platform::ScopedSimulation<SimulatedBackend, Backend, &exchange>;

}  // namespace vyro::process
