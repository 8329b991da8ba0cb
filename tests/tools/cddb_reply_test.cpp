/*
 * Checks how text replies from a CDDB server are classed, taken apart and decoded, and how disc
 * entries are kept on disk. The first tests work on literal strings and follow a lookup in order:
 * a query reply is classed, a category is taken from it or from an offered choice, and an entry is
 * checked and split into disc and track titles. The cache tests store entries with WriteDiscFile
 * or put files in place by hand, then read them through IsCachedEntry and ReadDiscFile. They
 * depend on the program folder, which the fixture points at a temporary folder before each test.
 */
#include "tools/cddb_cache.h"
#include "tools/cddb_reply.h"

#include "base/folders.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace vyro::cddb;
namespace fs = std::filesystem;

TEST(CddbReply, ClassesOfQueryReplies) {
  // Inexact matches (211) fall in the same class as no match at all. An empty reply has a class of
  // its own, apart from Other, which takes error codes and pages that are not CDDB replies.
  const std::pair<const char*, QueryReply> cases[] = {
      {"", QueryReply::Empty},
      {"202 No match for disc ID 0901c002.\r\n", QueryReply::NoMatch},
      {"211 Found inexact matches, list follows (until terminating `.')\r\nrock 0901c003 A / B\r\n.\r\n",
       QueryReply::NoMatch},
      {"210 Found exact matches, list follows (until terminating `.')\r\nrock 0901c002 A / B\r\n.\r\n",
       QueryReply::Exact},
      {"200 rock 0901c002 Artist / Title\r\n", QueryReply::Single},
      // A title that happens to hold a status text does not change the class.
      {"200 misc 0901c002 Found exact matches / Live\r\n", QueryReply::Single},
      {"500 Command syntax error: incorrect arg count for handshake.\r\n", QueryReply::Other},
      {"<html><body>Service Unavailable</body></html>", QueryReply::Other},
      {"403 Database entry is corrupt.\r\n", QueryReply::Other},
  };
  for (auto [reply, expected] : cases) EXPECT_EQ(ClassifyQueryReply(reply), expected) << reply;
}

// The category is the second word of the reply; a reply that ends after the status code gives an
// empty string.
TEST(CddbReply, CategoryOfOneMatch) {
  EXPECT_EQ(CategoryOfSingleMatch("200 rock 0901c002 Artist / Title\r\n"), "rock");
  EXPECT_EQ(CategoryOfSingleMatch("200 rock"), "rock");
  EXPECT_EQ(CategoryOfSingleMatch("200"), "");
}

TEST(CddbReply, ChoiceTextsOfExactMatches) {
  std::string reply =
      "210 Found exact matches, list follows (until terminating `.')\r\n"
      "rock 0901c002 Artist / Title\r\n"
      "misc 0901c002 Artist / Title (live)\r\n"
      "blues 0901c002 Third / Never offered\r\n"
      ".\r\n";
  // Three matches are listed but only the first two become choices, in the order of the reply.
  auto texts = ChoiceTexts(reply);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Classification = <rock > -  Artist / Title");
  EXPECT_EQ(texts[1], "Classification = <misc > -  Artist / Title (live)");
  // The blank before '>' comes back as part of the category, so a caller has to trim it:
  // IsValidCategory refuses "rock ".
  EXPECT_EQ(CategoryOfChoice(texts[0]), "rock ");
  EXPECT_EQ(TrimBlanks(CategoryOfChoice(texts[1])), "misc");

  // One listed match is still offered; malformed lines and the end marker are not.
  texts = ChoiceTexts("210 Found exact matches\r\nnoblanks\r\nrock 0901c002 A / B\r\n.\r\n");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Classification = <rock > -  A / B");
  EXPECT_TRUE(ChoiceTexts("210 Found exact matches\r\n.\r\n").empty());
}

TEST(CddbReply, CategoriesAndDiscIdsThatMayBeUsed) {
  for (const char* ok : {"rock", "misc", "soundtrack", "data", "blues2"})
    EXPECT_TRUE(IsValidCategory(ok)) << ok;
  // Blanks, capitals, line ends and characters with a meaning in a path or query are all refused;
  // lower-case letters and digits pass.
  for (const char* bad : {"", "ro&ck", "rock ", "Rock", "../x", "a+b", "a%20b", "a/b", "rock\r\n"})
    EXPECT_FALSE(IsValidCategory(bad)) << bad;
  for (const char* ok : {"0901c002", "ABCDEF12", "00000000"}) EXPECT_TRUE(IsValidDiscId(ok)) << ok;
  for (const char* bad : {"(unavailable)", "0901c00", "0901c0022", "../../xx", "0901c00g", ""})
    EXPECT_FALSE(IsValidDiscId(bad)) << bad;
}

// Both conditions must hold: the reply starts with status 210 and it has a DTITLE line. Either one
// alone is refused.
TEST(CddbReply, OnlyA210ReplyWithATitleIsADiscEntry) {
  EXPECT_TRUE(IsDiscEntry("210 rock 0901c002 CD database entry follows\r\nDTITLE=A / B\r\n.\r\n"));
  EXPECT_FALSE(IsDiscEntry("401 rock 0901c002 No such CD entry in database.\r\n"));
  EXPECT_FALSE(IsDiscEntry("210 rock 0901c002 CD database entry follows\r\nTTITLE0=x\r\n.\r\n"));
  EXPECT_FALSE(IsDiscEntry("<html>DTITLE=</html>"));
}

TEST(CddbReply, DiscTitleLine) {
  struct Case {
    const char* entry;
    const char* artist;
    const char* title;
  };
  // A slash with blanks around it wins over a bare one, so "AC/DC / Back in Black" is not cut
  // inside the name; a bare slash splits when there is no other. Continued DTITLE lines are joined
  // before the split, and a text without a slash is all title.
  const Case cases[] = {
      {"DTITLE=Artist / Title\r\n", "Artist", "Title"},
      {"# xmcd\r\nDTITLE=  Some Band/Their Album  \r\nDYEAR=1999\r\n", "Some Band", "Their Album"},
      {"DTITLE=AC/DC / Back in Black\r\n", "AC/DC", "Back in Black"},
      {"DTITLE=Only A Title\r\n", "", "Only A Title"},
      {"DTITLE=A very long artist name that goes on / and a title th\r\nDTITLE=at goes on too\r\n",
       "A very long artist name that goes on", "and a title that goes on too"},
      {"TTITLE0=x\r\n", "", ""},
      {"DTITLE=No line end / At all", "No line end", "At all"},
  };
  for (const Case& c : cases) {
    // The outputs start filled so that a case expecting "" proves they are overwritten even when
    // no DTITLE is found.
    std::string artist = "stale", title = "stale";
    SplitDiscTitle(c.entry, artist, title);
    EXPECT_EQ(artist, c.artist) << c.entry;
    EXPECT_EQ(title, c.title) << c.entry;
  }
}

// TTITLEn goes to t[n + 1], whatever the order of the lines. Pieces of one title are joined first
// and trimmed afterwards: trimming each piece would turn "tle that " and "goes on" into "thatgoes
// on".
TEST(CddbReply, TrackTitlesAreNumberedByKeyAndJoined) {
  TitleTable t;
  std::string entry =
      "210 rock 0901c002 CD database entry follows\r\n"
      "DTITLE=Artist / Title\r\n"
      "TTITLE0=First\r\n"
      "TTITLE1=  Second  \r\n"
      "TTITLE4=Long ti\r\n"
      "TTITLE4=tle that \r\n"
      "TTITLE4=goes on\r\n"
      "TTITLE3=Before four\r\n"
      "TTITLE10=Eleventh\r\n"
      "EXTT0=not a title\r\n"
      "TTITLE=no number\r\n"
      "TTITLE100=beyond the table\r\n"
      ".\r\n";
  EXPECT_TRUE(ParseTrackTitles(entry, t));
  EXPECT_EQ(t[1], "First");
  EXPECT_EQ(t[2], "Second");
  EXPECT_EQ(t[3], "");  // TTITLE2 is missing: track 3 has no title, later ones keep their own
  EXPECT_EQ(t[4], "Before four");
  EXPECT_EQ(t[5], "Long title that goes on");
  EXPECT_EQ(t[11], "Eleventh");
  for (int i = 12; i <= 100; ++i) EXPECT_EQ(t[size_t(i)], "") << i;
}

TEST(CddbReply, TwelveTitlesFillTwelve) {
  std::string entry = "DTITLE=A / B\r\n";
  // Keys 0 to 11 must land in 1 to 12, which also shows that TTITLE1 is not mixed up with TTITLE10
  // and TTITLE11.
  for (int i = 0; i < 12; ++i) entry += "TTITLE" + std::to_string(i) + "=Song " + std::to_string(i + 1) + "\r\n";
  TitleTable t;
  EXPECT_TRUE(ParseTrackTitles(entry, t));
  EXPECT_EQ(t[1], "Song 1");
  EXPECT_EQ(t[12], "Song 12");
  EXPECT_EQ(t[13], "");
}

TEST(CddbReply, TitleLineWithoutLineEndFails) {
  TitleTable t;
  // A missing line end marks a reply that was cut off: the call reports failure, keeps the
  // complete titles and drops the partial one.
  EXPECT_FALSE(ParseTrackTitles("TTITLE0=One\r\nTTITLE1=Two\r\nTTITLE2=Thr", t));
  EXPECT_EQ(t[1], "One");
  EXPECT_EQ(t[2], "Two");
  EXPECT_EQ(t[3], "");
}

TEST(CddbReply, RepliesAreDecodedFromLatin1) {
  // The literals are split before "but" because b is a hex digit and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(DecodeReply("DTITLE=Bj\xF6rk / D\xE9" "but\r\n"), "DTITLE=Bj\xC3\xB6rk / D\xC3\xA9" "but\r\n");
  // Bare line feeds gain a carriage return, while an existing pair is not doubled.
  EXPECT_EQ(DecodeReply("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
}

// --- the cache

class CddbCache : public ::testing::Test {
 protected:
  // The temporary folder is a member, so it exists before SetUp runs and each test starts with an
  // empty cache.
  void SetUp() override { vyro::SetProgramFolder(dir.path()); }
  vyro::test::TempDir dir;
};

TEST_F(CddbCache, FirstWriteMakesFolderIndexAndDiscFile) {
  std::string entry = "210 rock 0901c002 CD database entry follows\r\nDTITLE=Art, Inc / T\xC3\xADtle, \"q\"\r\n.\r\n";
  ASSERT_FALSE(fs::exists(dir / "CDDB"));
  EXPECT_FALSE(IsCachedEntry("0901c002"));
  EXPECT_TRUE(WriteDiscFile(entry, "0901c002", "Art, Inc", "T\xC3\xADtle, \"q\"", "rock"));
  EXPECT_EQ(vyro::test::readFile(dir / "CDDB" / "0901c002"), entry + "\r\n");
  std::string index = vyro::test::readFile(dir / "CDDB" / "CDDB.txt");
  // The search starts at the comma before the disc ID because the date and time in front of it
  // vary from run to run.
  EXPECT_NE(index.find(",0901c002,Art, Inc,T\xC3\xADtle, \"q\",rock\r\n"), std::string::npos) << index;
  EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 1);
  EXPECT_TRUE(IsCachedEntry("0901c002"));
  // Read back line by line, commas and quotes untouched.
  EXPECT_EQ(ReadDiscFile("0901c002"), entry + "\r\n");

  // A second fetch replaces the disc file and adds a second index line.
  std::string second = "210 misc 0901c002 CD database entry follows\r\nDTITLE=Other / One\r\n.\r\n";
  EXPECT_TRUE(WriteDiscFile(second, "0901c002", "Other", "One", "misc"));
  EXPECT_EQ(vyro::test::readFile(dir / "CDDB" / "0901c002"), second + "\r\n");
  index = vyro::test::readFile(dir / "CDDB" / "CDDB.txt");
  EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 2);
}

TEST_F(CddbCache, IndexLineForm) {
  EXPECT_EQ(IndexLine("14/12/2026", "09:30:00", "0901c002", "A", "B", "rock"),
            "14/12/2026,09:30:00,0901c002,A,B,rock\r\n");
}

TEST_F(CddbCache, OnlyEightHexDigitsNameAFile) {
  for (const char* id : {"../escape", "(unavailable)", "0901c002/../../x", "CDDB.txt"}) {
    // The entry text itself has a 210 status and a title, so it is the name that makes the write
    // fail.
    EXPECT_FALSE(WriteDiscFile("210 x\r\nDTITLE=a\r\n", id, "a", "b", "rock")) << id;
    EXPECT_EQ(ReadDiscFile(id), "") << id;
    EXPECT_FALSE(IsCachedEntry(id));
  }
  // A refused ID must not leave an index line behind either, and "../escape" must not reach the
  // folder above CDDB.
  EXPECT_FALSE(fs::exists(dir / "CDDB" / "CDDB.txt"));
  EXPECT_FALSE(fs::exists(dir / "escape"));
}

TEST_F(CddbCache, AStoredErrorReplyIsNotACachedEntry) {
  fs::create_directories(dir / "CDDB");
  vyro::test::writeFile(dir / "CDDB" / "0901c002", "401 rock 0901c002 No such CD entry in database.\r\n\r\n");
  // Being cached depends on what the file holds, not on its existence; ReadDiscFile still returns
  // such a file unchanged.
  EXPECT_FALSE(IsCachedEntry("0901c002"));
  EXPECT_EQ(ReadDiscFile("0901c002"), "401 rock 0901c002 No such CD entry in database.\r\n\r\n");
  EXPECT_EQ(ReadDiscFile("0901c003"), "");
}

TEST_F(CddbCache, OlderFilesInTheOldCodePageAndBareLineEndsReadBack) {
  fs::create_directories(dir / "CDDB");
  vyro::test::writeFile(dir / "CDDB" / "0a0b0c0d", "210 rock 0a0b0c0d\nDTITLE=Bj\xF6rk / X\n.\n");
  // The lone byte F6 is converted to UTF-8 here, whereas the UTF-8 title in
  // FirstWriteMakesFolderIndexAndDiscFile comes back as it was, so reading must tell the two
  // encodings apart.
  EXPECT_EQ(ReadDiscFile("0a0b0c0d"), "210 rock 0a0b0c0d\r\nDTITLE=Bj\xC3\xB6rk / X\r\n.\r\n");
}
