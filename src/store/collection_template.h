#pragma once
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/profile.h"

// The fixed layout of the collection file, shared by its reader (src/store/collection_reader.cpp)
// and its writer (src/store/collection_writer.cpp): the sections, their keys in order and the
// padded key lines the writer puts down. The public side is src/store/collection_file.h.
namespace vyro::collection_template {

// The padded key lines ("ProgramVersion       = ") of every section of the template, made once:
// the six settings sections in file order, the four sections of an entry and a clip's section.
struct TemplateLines {
  std::vector<std::vector<std::string>> settings;
  std::vector<std::string> main, audio, looping, display, clip;
};
const TemplateLines& Lines();

// A numbered section's name in a buffer of its own: prefix, number, suffix ("Movie12Main",
// "AudMovie3").
class NumberedName {
 public:
  NumberedName(std::string_view prefix, int number, std::string_view suffix) {
    char* at = buffer_;
    std::memcpy(at, prefix.data(), prefix.size());
    at += prefix.size();
    at = std::to_chars(at, buffer_ + sizeof buffer_, number).ptr;
    std::memcpy(at, suffix.data(), suffix.size());
    size_ = size_t(at - buffer_) + suffix.size();
  }
  std::string_view view() const { return {buffer_, size_}; }

 private:
  char buffer_[40];  // the longest prefix and suffix are 8 and 7 characters
  size_t size_ = 0;
};

// What a "[Vyro]" section's keys say of the file (the numbers are the writer's read-back
// warnings).
enum class HeadCheck {
  Valid = 0,      // exactly eight keys, the fifth named "DefaultStartupVid" exactly
  Missing = 4,    // no such section, or no key in it
  WrongCount = 5, // not eight keys
  Misnamed = 6,   // the fifth key of another name (letter case counts)
};
HeadCheck CheckHead(const std::vector<profile::KeyView>& keys);

}  // namespace vyro::collection_template
