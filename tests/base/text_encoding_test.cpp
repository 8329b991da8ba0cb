#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_encoding.h"

namespace vyro {
namespace {

TEST(TextEncoding, Utf8Validity) {
  struct Case { std::string bytes; bool valid; };
  const std::vector<Case> cases = {
      {"", true},
      {"abc", true},
      {"\xC3\xA9t\xC3\xA9", true},
      {"\xF0\x9F\x8E\xB5", true},
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE9t\xE9", false},         // Latin-1 bytes
      {"\x80", false},
      // Long ASCII runs before, between and after other characters.
      {"sixteen plain by\xC3\xA9tes and more", true},
      {"sixteen plain bytes then \xE9 Latin-1", false},
      {"eight by\xC3", false},
      {std::string(40, 'a') + "\xF0\x9F\x8E\xB5" + std::string(9, 'b'), true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextEncoding, SingleByteCodePagesToUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(Windows1252ToUtf8("\x93Hi\x94"), "\xE2\x80\x9CHi\xE2\x80\x9D");
  EXPECT_EQ(Windows1252ToUtf8("\xE9\xAC"), "\xC3\xA9\xC2\xAC");
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");
  EXPECT_EQ(Latin1ToUtf8("\x80\xE9"), "\xC2\x80\xC3\xA9");
  EXPECT_EQ(Latin1ToUtf8("plain"), "plain");
  EXPECT_EQ(Utf8ToLatin1("\xC3\xA9t\xC3\xA9"), "\xE9t\xE9");
  EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC"), "?");
  EXPECT_EQ(Utf8ToLatin1("a\xFF" "b"), "a?b");
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(one)), one) << b;
    EXPECT_TRUE(IsValidUtf8(Windows1252ToUtf8(one))) << b;
  }
}

TEST(TextEncoding, FileTextFallsBackToWindows1252LineByLine) {
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF[Vyro]"), "[Vyro]");
  EXPECT_EQ(DecodeFileText("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(DecodeFileText("caf\xE9 \x96 1"), "caf\xC3\xA9 \xE2\x80\x93 1");
  // One line in the old code page leaves the UTF-8 lines around it as they are.
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF" "Caf\xC3\xA9\r\ncaf\xE9\nZo\xC3\xAB"), "Caf\xC3\xA9\r\ncaf\xC3\xA9\nZo\xC3\xAB");
}

TEST(TextEncoding, CutsNeverSplitACharacter) {
  struct Case { std::string text; size_t max; std::string cut; };
  const std::vector<Case> cases = {
      {"a\xC3\xA9", 2, "a"},
      {"a\xC3\xA9", 3, "a\xC3\xA9"},
      {"abc", 0, ""},
      {"\xE2\x82\xACx", 1, ""},
      {"\xE2\x82\xACx", 3, "\xE2\x82\xAC"},
      {"\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5", 7, "\xF0\x9F\x8E\xB5"},
      {std::string(29, 'x') + "\xC3\xA9", 30, std::string(29, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(CutUtf8(c.text, c.max), c.cut) << c.text << " " << c.max;
}

}  // namespace
}  // namespace vyro
