/*
 * Pins down the string helpers at their edges, where callers depend on exact results. Positions
 * count from one and 0 means not found; lengths that run past the end are cut to what is there,
 * while negative lengths and a start of 0 raise an error. The tests share no state, and the larger
 * ones run a table of cases through one loop, so a new edge case is usually one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/strings.h"

namespace vyro {
namespace {

TEST(Strings, CutsCountFromOne) {
  EXPECT_EQ(Left("Hello", 2), "He");
  EXPECT_EQ(Left("He", 5), "He");
  EXPECT_EQ(Left("Hello", 0), "");
  EXPECT_EQ(Right("Hello", 3), "llo");
  EXPECT_EQ(Right("Hello", 9), "Hello");
  EXPECT_EQ(Mid("Hello", 2, 3), "ell");
  EXPECT_EQ(Mid("Hello", 2), "ello");
  // The fifth of five characters is the last, so a request for nine gives just "o"; a start beyond
  // the end gives empty text and no error.
  EXPECT_EQ(Mid("Hello", 5, 9), "o");
  EXPECT_EQ(Mid("Hello", 9), "");
  EXPECT_EQ(Mid("Track03.cda", 6, 2), "03");
  // The unary plus turns each captureless lambda into a plain function pointer. Without it the
  // four lambdas have four different types and the braced list has no common element type.
  for (auto bad : {+[] { Left("a", -1); }, +[] { Right("a", -1); }, +[] { Mid("a", 0); }, +[] { Space(-1); }}) {
    try {
      bad();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), err::InvalidCall);
    }
  }
}

TEST(Strings, SearchesGiveOneBasedPositions) {
  struct Case { std::string s, find; long start, pos; bool noCase; };
  // A found position counts from the beginning of the text, not from the start given: "c" from 4
  // in "abcabc" is 6. An empty search text is found at the start itself.
  const std::vector<Case> cases = {
      {"abcabc", "c", 1, 3, false},  {"abcabc", "c", 4, 6, false},          {"abc", "d", 1, 0, false},
      {"abc", "", 2, 2, false},      {"", "a", 1, 0, false},                {"abc", "c", 4, 0, false},
      {"Track01.CDA", ".cda", 1, 0, false}, {"Track01.CDA", ".cda", 1, 8, true}, {"x://Y", "://", 1, 2, true},
  };
  for (const auto& c : cases) {
    const long got = c.noCase ? InStrNoCase(c.s, c.find, c.start) : InStr(c.s, c.find, c.start);
    EXPECT_EQ(got, c.pos) << c.s << " / " << c.find << " from " << c.start;
  }
  EXPECT_EQ(InStrRev("/dir/sub/clip.avi", "/"), 9);
  EXPECT_EQ(InStrRev("clip", "/"), 0);
  EXPECT_EQ(Len("Track01.cda"), 11);
}

TEST(Strings, TrimCaseReplaceAndSplit) {
  EXPECT_EQ(Trim("  a b \t"), "a b");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  // The two bytes of the accented letter pass through unchanged; changing them singly would break
  // the UTF-8.
  EXPECT_EQ(UCase("clip.mpg \xC3\xA9"), "CLIP.MPG \xC3\xA9");
  EXPECT_EQ(LCase("CLIP.MPG"), "clip.mpg");
  EXPECT_EQ(Replace("a\nb\nc", "\n", "~"), "a~b~c");
  // Matches are taken from the left and do not overlap: the first two letters become "b" and the
  // third stays.
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(String(4, '>'), ">>>>");
  EXPECT_TRUE(EqualsNoCase("Vyro.INI", "vyro.ini"));
  EXPECT_FALSE(EqualsNoCase("Vyro.INI", "vyro.in"));
  EXPECT_TRUE(StartsWithNoCase("CURRDIR\\x", "currdir"));
  EXPECT_TRUE(EndsWithNoCase("coll.Vyro", ".VYRO"));
  EXPECT_FALSE(EndsWithNoCase("o", ".VYRO"));
  EXPECT_EQ(Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Split("a, b", ", "), (std::vector<std::string>{"a", "b"}));
  // Empty text gives no parts, not one empty part, whereas an empty separator gives the whole text
  // as one part.
  EXPECT_EQ(Split("", ","), std::vector<std::string>{});
  EXPECT_EQ(Split("abc", ""), std::vector<std::string>{"abc"});
}

TEST(Strings, TruthValuesReadWithoutRegardToCase) {
  EXPECT_EQ(Truth(true), -1);
  EXPECT_EQ(Truth(false), 0);
  EXPECT_EQ(TruthText(true), "True");
  EXPECT_EQ(TruthText(false), "False");
  struct Case { std::string text; bool ok, value; };
  const std::vector<Case> cases = {
      {"True", true, true}, {"true", true, true}, {" FALSE ", true, false}, {"-1", true, true},
      {"0", true, false},   {"1", true, true},    {"yes", false, false},    {"", false, false},
      {"Truex", false, false},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected value also exposes a read that reports success
    // without writing its result.
    bool out = !c.value;  // a failing read must leave this untouched
    const bool before = out;
    EXPECT_EQ(ParseTruth(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : before) << c.text;
  }
}

}  // namespace
}  // namespace vyro
