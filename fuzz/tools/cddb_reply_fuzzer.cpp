// Hostile CD database replies: every reader of a reply must end, stay in bounds, and hand on only
// categories and names that are safe to put into the next request or a file name.
#include "tools/cddb_reply.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vyro::cddb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size);
  std::string reply = DecodeReply(raw);

  QueryReply kind = ClassifyQueryReply(reply);
  if (kind == QueryReply::Single) {
    std::string category = CategoryOfSingleMatch(reply);
    if (category.find(' ') != std::string::npos) std::abort();
  }
  auto choices = ChoiceTexts(reply);
  if (choices.size() > 2) std::abort();
  for (const auto& c : choices) {
    std::string category = TrimBlanks(CategoryOfChoice(c));
    if (IsValidCategory(category))
      for (char ch : category)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) std::abort();
  }

  std::string artist, title;
  SplitDiscTitle(reply, artist, title);
  if (!artist.empty() && (artist.front() == ' ' || artist.back() == ' ')) std::abort();

  TitleTable titles;
  ParseTrackTitles(reply, titles);
  for (const auto& t : titles)
    if (!t.empty() && (t.front() == ' ' || t.back() == ' ')) std::abort();

  (void)IsDiscEntry(reply);
  if (IsValidDiscId(raw) && raw.size() != 8) std::abort();
  return 0;
}
