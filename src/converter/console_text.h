#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace vyro::converter {

// The text a program writes, as a terminal shows it: a line end starts a new line, and a carriage
// return alone goes back to the start of the line, so the next text replaces it (a progress line
// rewrites itself). Only the last lines are kept.
class ConsoleText {
 public:
  explicit ConsoleText(size_t keptLines = 2000) : kept_(keptLines) {}
  void feed(const std::string& text);
  // The lines, joined by "\n" (the line being written last, when it holds any text).
  std::string text() const;

 private:
  size_t kept_;
  std::vector<std::string> lines_;
  std::string current_;
  bool returned_ = false;  // a carriage return came last: the next text replaces the line
};

}  // namespace vyro::converter
