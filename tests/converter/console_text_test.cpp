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
