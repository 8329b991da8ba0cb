#pragma once
// A helper program of the suite run as a process of its own, for tests that kill it at a moment it
// announces: its standard output comes back through a pipe, to be waited on word by word.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vyro::test {

class ChildProgram {
 public:
  // Starts `program` with `args` (no shell), in this process's environment.
  ChildProgram(const std::string& program, const std::vector<std::string>& args);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return pid_ > 0; }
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
  int out_ = -1;
  std::string said_;
};

// The stacks of the threads of process `pid`, for the message of a test that found a program
// stuck: read by gdb (within a minute), the thread that runs main() last. Without gdb, a line that
// says so.
std::string ThreadStacks(long pid);

}  // namespace vyro::test
