// The encoder's output as a terminal shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/console_text.h"

using vyro::converter::ConsoleText;

TEST(ConsoleText, LineEndsAndCarriageReturnsAsATerminalShowsThem) {
  struct Case {
    std::vector<std::string> pieces;  // as the program's writes arrive
    std::string shown;
  } cases[] = {
      {{}, ""},
      {{"one\ntwo\n"}, "one\ntwo"},
      {{"one\ntw", "o"}, "one\ntwo"},
      // A progress line rewrites itself, also when its writes arrive split.
      {{"start\n", "frame=1\r", "frame=2\r", "frame=3\r"}, "start\nframe=3"},
      {{"start\n", "frame=10 time=0", "0:01\r", "frame=20 time=00:02\n", "done\n"}, "start\nframe=20 time=00:02\ndone"},
      // "\r\n" ends a line as "\n" does.
      {{"a\r\nb\r\n"}, "a\nb"},
      // A return with nothing after it leaves the line until something replaces it.
      {{"error: no space\r"}, "error: no space"},
      {{"\n\nx"}, "\n\nx"},
  };
  for (const Case& c : cases) {
    ConsoleText t;
    for (const std::string& p : c.pieces) t.feed(p);
    EXPECT_EQ(t.text(), c.shown) << testing::PrintToString(c.pieces);
  }
}

TEST(ConsoleText, KeepsOnlyTheLastLines) {
  ConsoleText t(3);
  for (int i = 1; i <= 10; ++i) t.feed("line " + std::to_string(i) + "\n");
  t.feed("now");
  EXPECT_EQ(t.text(), "line 8\nline 9\nline 10\nnow");
}

// Of a long line only its end is kept, after a mark that says its start was cut; a character is
// never cut in two. A line that never ends keeps the text as small as one that does.
TEST(ConsoleText, KeepsTheEndOfALongLine) {
  const std::string mark = ConsoleText::kCutMark;
  const std::string e = "\xC3\xA9";  // é: two bytes
  struct Case {
    std::vector<std::string> pieces;
    std::string shown;
  } cases[] = {
      {{"abcdefgh"}, "abcdefgh"},
      {{"abcdefghi"}, mark + "bcdefghi"},
      {{"abc", "defg", "hij", "k\nnext"}, mark + "defghijk\nnext"},
      {{std::string(100, 'x') + "tail-end"}, mark + "tail-end"},
      // The line after a carriage return starts whole again.
      {{std::string(100, 'x'), "\rshort"}, "short"},
      {{"a" + e + "1234567"}, mark + "1234567"},
  };
  for (const Case& c : cases) {
    ConsoleText t(10, 8);
    for (const std::string& p : c.pieces) t.feed(p);
    EXPECT_EQ(t.text(), c.shown) << testing::PrintToString(c.pieces);
  }

  ConsoleText t(2000, 1000);
  const std::string piece(64 * 1024, 'x');
  for (int i = 0; i < 480; ++i) t.feed(piece);  // 30 MB without a line end
  t.feed("END");
  EXPECT_EQ(t.text(), mark + std::string(997, 'x') + "END");
  EXPECT_EQ(t.ended(), 0u);
  // What it holds of the line is at most twice the end it keeps.
  EXPECT_LE(t.KeptBytes(), 2000u);
  for (int i = 0; i < 3000; ++i) t.feed(std::string(5000, 'y') + "\n");
  EXPECT_EQ(t.lines().size(), 2000u);
  EXPECT_EQ(t.ended(), 3000u);
  EXPECT_EQ(t.lines().front(), mark + std::string(1000, 'y'));
  EXPECT_LE(t.text().size(), 2000u * 1004);
  EXPECT_EQ(t.KeptBytes(), 2000u * (1000 + mark.size()));
}
