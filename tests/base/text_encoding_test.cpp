#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/text_encoding.h"

#include <random>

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

// A name carried as a QString gives its bytes back exactly, whatever they are; a UTF-8 name is the
// QString Qt makes of it, and the form shown to the user has U+FFFD for each byte of no character.
TEST(TextEncoding, NamesKeepTheirBytesThroughAQString) {
  std::vector<std::string> names = {
      "", "clip.mpg", "caf\xC3\xA9 \xF0\x9F\x8E\xB5.wav", "bad\xFF\xFEname.wav", "\xC3", "\xC3(", "\xED\xA0\x80",
      "\xED\xB3\xBF",  // a surrogate written as UTF-8 would write it: three bytes of no character
      "\xF0\x9F\x8E\xB5\xFF", "\xF4\x90\x80\x80", "caf\xE9", "\x80\x81\xFE\xFF"};
  for (int b = 0; b < 256; ++b) names.push_back("a" + std::string(1, char(b)) + "z");
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(size_t(random() % 12), '\0');
    for (char& c : bytes) c = char(1 + random() % 255);
    names.push_back(bytes);
  }
  for (const std::string& name : names) {
    const QString carried = NameToQString(name);
    EXPECT_EQ(QStringToName(carried), name) << testing::PrintToString(name);
    if (IsValidUtf8(name)) {
      EXPECT_EQ(carried, QString::fromStdString(name)) << name;
    }
  }
  EXPECT_EQ(NameForDisplay("bad\xFF\xFEname").toStdString(), "bad\xEF\xBF\xBD\xEF\xBF\xBDname");
  // A text typed by the user (valid UTF-16) goes out as UTF-8.
  EXPECT_EQ(QStringToName(QStringLiteral(u"caf\u00E9 \U0001F3B5")), "caf\xC3\xA9 \xF0\x9F\x8E\xB5");
}

}  // namespace
}  // namespace vyro
