#include "converter/console_text.h"

namespace vyro::converter {

void ConsoleText::feed(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t stop = text.find_first_of("\r\n", pos);
    const size_t end = stop == std::string::npos ? text.size() : stop;
    if (end > pos) {
      if (returned_) {
        current_.clear();
        cut_ = false;
        returned_ = false;
      }
      append(text.data() + pos, end - pos);
    }
    if (stop == std::string::npos) break;
    if (text[stop] == '\n')
      endLine();
    else
      returned_ = true;
    pos = stop + 1;
  }
}

void ConsoleText::append(const char* text, size_t length) {
  // The line is cut back to its kept end once it holds twice that much, so that a line that
  // never ends costs no more than one that does.
  if (length >= keptLength_) {
    cut_ = cut_ || length > keptLength_ || !current_.empty();
    current_.assign(text + (length - keptLength_), keptLength_);
    return;
  }
  current_.append(text, length);
  if (current_.size() > 2 * keptLength_) {
    current_.erase(0, current_.size() - keptLength_);
    cut_ = true;
  }
}

void ConsoleText::endLine() {
  lines_.push_back(shown(current_, cut_));
  ++ended_;
  current_.clear();
  cut_ = false;
  returned_ = false;
  while (lines_.size() > keptLines_) lines_.pop_front();
}

std::string ConsoleText::shown(const std::string& line, bool cut) const {
  if (!cut && line.size() <= keptLength_) return line;
  size_t from = line.size() > keptLength_ ? line.size() - keptLength_ : 0;
  // Never from inside a character: its continuation bytes go with it.
  while (from < line.size() && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80) ++from;
  return kCutMark + line.substr(from);
}

size_t ConsoleText::KeptBytes() const {
  size_t bytes = current_.size();
  for (const std::string& line : lines_) bytes += line.size();
  return bytes;
}

std::string ConsoleText::text() const {
  std::string out;
  for (const std::string& line : lines_) out += line + "\n";
  const std::string now = current();
  if (!now.empty()) return out + now;
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace vyro::converter
