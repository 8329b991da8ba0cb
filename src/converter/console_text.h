#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace vyro::converter {

// The text a program writes, as a terminal shows it: a line end starts a new line, and a carriage
// return alone goes back to the start of the line, so the next text replaces it (a progress line
// rewrites itself). Only the last lines are kept, and of a longer line only its end, after a
// "…" that says its start was cut: whatever a program writes, the text stays this size.
class ConsoleText {
 public:
  explicit ConsoleText(size_t keptLines = 2000, size_t keptLineLength = 1000)
      : keptLines_(keptLines), keptLength_(keptLineLength) {}
  void feed(const std::string& text);
  // The lines, joined by "\n" (the line being written last, when it holds any text).
  std::string text() const;

  // For a view that adds what comes to what it shows: the number of lines ended so far (also
  // those no longer kept), the kept ones, oldest first, and the line being written, as shown.
  uint64_t ended() const { return ended_; }
  const std::deque<std::string>& lines() const { return lines_; }
  std::string current() const { return shown(current_, cut_); }
  // The bytes of text it holds: the kept lines and the line being written, as they stand.
  size_t KeptBytes() const;

  static constexpr const char* kCutMark = "\xE2\x80\xA6";  // "…"

 private:
  void append(const char* text, size_t length);
  void endLine();
  std::string shown(const std::string& line, bool cut) const;

  size_t keptLines_;
  size_t keptLength_;
  std::deque<std::string> lines_;
  uint64_t ended_ = 0;
  std::string current_;    // the end of the line being written (at most twice the kept length)
  bool cut_ = false;       // its start was dropped
  bool returned_ = false;  // a carriage return came last: the next text replaces the line
};

}  // namespace vyro::converter
