#include "converter/console_text.h"

namespace vyro::converter {

void ConsoleText::feed(const std::string& text) {
  for (const char c : text) {
    if (c == '\n') {
      lines_.push_back(std::move(current_));
      current_.clear();
      returned_ = false;
      if (lines_.size() > kept_) lines_.erase(lines_.begin(), lines_.begin() + long(lines_.size() - kept_));
    } else if (c == '\r') {
      returned_ = true;
    } else {
      if (returned_) current_.clear();
      returned_ = false;
      current_ += c;
    }
  }
}

std::string ConsoleText::text() const {
  std::string out;
  for (const std::string& line : lines_) out += line + "\n";
  if (!current_.empty()) return out + current_;
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace vyro::converter
