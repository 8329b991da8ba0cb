#pragma once
// A helper program of the suite run as a process of its own, for tests that kill it at a moment it
// announces: its standard output comes back through a pipe, to be waited on word by word.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vyro::test {

// How a program is started besides its arguments.
struct ChildOptions {
  std::vector<std::string> environment;  // every variable, "NAME=value"; none: this process's
  std::string workingFolder;             // "": this process's
  bool errorStreamToo = false;           // its error stream comes back with its output
};

class ChildProgram {
 public:
  // Starts `program` with `args` (no shell), in this process's environment. The arguments reach it
  // as the bytes given, UTF-8 or not.
  ChildProgram(const std::string& program, const std::vector<std::string>& args,
               const ChildOptions& options = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return pid_ > 0; }
  // Its process number while it has not been collected; -1 after.
  long pid() const { return pid_; }
  // Whether it has not ended yet (an ended program is collected, its status kept for Finish).
  bool Running();
  // Reads the program's output until it has said `word`; false when it ended first or the time is
  // up.
  bool WaitFor(const std::string& word, std::chrono::milliseconds limit);
  // Ends the program at once (when it has not ended yet) and collects it.
  void Kill();
  // Reads the program's output to its end and waits for it to end; its wait status (-1 when it
  // never started).
  int Finish();
  // The same within `limit`: when the time is up first, the program is ended and -1 returned.
  int Finish(std::chrono::milliseconds limit);
  // What the program has printed so far.
  const std::string& said() const { return said_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;  // the status of a program that Running found ended
  int out_ = -1;
  std::string said_;
};

// The stacks of the threads of process `pid`, for the message of a test that found a program
// stuck: read by gdb (within a minute), the thread that runs main() last. Without gdb, a line that
// says so.
std::string ThreadStacks(long pid);

}  // namespace vyro::test
