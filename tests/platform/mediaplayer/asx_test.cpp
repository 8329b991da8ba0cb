// The ASX playlist reader on its own, on the loose forms real playlists take.
#include "platform/mediaplayer/asx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace asx = vyro::media::asx;
using namespace std::string_literals;

namespace {

using Refs = std::vector<std::string>;

// One playlist text and the references the reader must find in it. The first field serves only to
// name the row when it fails.
struct ReadCase {
  const char* what;
  // A std::string carries its own length, so the last row, written with the s suffix, reaches the
  // reader whole. A const char* would end at the NUL and lose the second reference that the row
  // expects.
  std::string text;
  // In document order, with blanks trimmed and entities decoded; empty when nothing usable is
  // found.
  Refs refs;
};

// Together the rows demand a tolerant scan for tags, not an XML parse: a reference counts without
// its entry or closing tags. Known entities are decoded, so &amp; and &#38; both give & and &#x33;
// gives 3, while the unknown &b; stays as written.
TEST(AsxReader, FindsTheEntryReferencesInLooseText) {
  // In the nested garbage row a blank after < means no tag, an attribute without a name is passed
  // over, and of two HREFs the first wins, hence c.mpg and not d.mpg.
  const ReadCase cases[] = {
      {"empty file", "", {}},
      {"no entries", "<asx version=\"3.0\"><title>Nothing</title></asx>", {}},
      {"plain", "<asx version=\"3.0\"><entry><ref href=\"a.mpg\"/></entry></asx>", {"a.mpg"}},
      {"letter case of names", "<ASX><Entry><REF HREF=\"a.mpg\"/></Entry><entry><Ref Href=\"b.mpg\">"
                               "</entry><eNtRy><rEf hReF=\"c.mpg\"></ASX>",
       {"a.mpg", "b.mpg", "c.mpg"}},
      {"single quotes", "<asx><entry><ref href='a b.mpg'/></entry></asx>", {"a b.mpg"}},
      {"no quotes", "<asx><entry><ref href=a.mpg></entry><entry><ref href=b.mpg/></asx>",
       {"a.mpg", "b.mpg"}},
      {"blanks around the equals sign and the value",
       "<asx>\n<entry>\n  <REF HREF = \"  clip.mpg \n\" />\n</entry>\n</asx>", {"clip.mpg"}},
      {"missing closing tags", "<asx><entry><ref href=\"a.mpg\"><entry><ref href=\"b.mpg\">",
       {"a.mpg", "b.mpg"}},
      {"bare ampersands", "<asx><title>Tom & Jerry</title><entry>"
                          "<ref href=\"http://h/x?a=1&b=2\"/><ref href=\"a&b;c.mpg\"/></asx>",
       {"http://h/x?a=1&b=2", "a&b;c.mpg"}},
      {"entities", "<asx><ref href=\"x?a=1&amp;b=2&#38;c=&#x33;&quot;&lt;&gt;&apos;\"/></asx>",
       {"x?a=1&b=2&c=3\"<>'"}},
      {"a quote mark inside the other kind of quotes",
       "<asx><ref href=\"it's.mpg\"/><ref href='say \"hi\".mpg'/></asx>",
       {"it's.mpg", "say \"hi\".mpg"}},
      {"a '>' inside another attribute's value", "<asx><ref title=\"a>b\" href=\"a.mpg\"/></asx>",
       {"a.mpg"}},
      {"other attributes first", "<asx><ref\n\tclass=x\n\tHREF=\"a.mpg\"></asx>", {"a.mpg"}},
      {"several entries, each with a fallback", "<asx><entry><ref href=\"1a\"/><ref href=\"1b\"/>"
                                                "</entry><entry><ref href=\"2\"/></entry></asx>",
       {"1a", "1b", "2"}},
      {"a nested playlist", "<asx><entryref href=\"more.asx\"/><ref href=\"a.mpg\"/></asx>",
       {"more.asx", "a.mpg"}},
      {"comments", "<asx><!-- <ref href=\"gone.mpg\"/> --><ref href=\"a.mpg\"/><!--x--></asx>",
       {"a.mpg"}},
      {"an unended comment hides the rest", "<asx><ref href=\"a.mpg\"/><!-- <ref href=\"b\"/>", {"a.mpg"}},
      {"names that only begin like REF",
       "<asx><refer href=\"no1\"/><reference href=\"no2\"/><xref href=\"no3\"/><ref href=\"yes\"/>",
       {"yes"}},
      {"an attribute that only ends in href", "<asx><ref xhref=\"no\" href=\"yes\"/></asx>", {"yes"}},
      {"empty and missing values", "<asx><ref href=\"\"/><ref href/><ref/><ref href=\"  \"/></asx>", {}},
      {"nested garbage", "<asx><ref <ref href=\"a.mpg\"><<>>< ref href=\"no\"><ref =\"x\" "
                         "href=\"b.mpg\"><ref href=\"c.mpg\" href=\"d.mpg\"></asx>",
       {"a.mpg", "b.mpg", "c.mpg"}},
      {"a value cut short by the end of the file", "<asx><ref href=\"a.mpg", {"a.mpg"}},
      {"a tag cut short after its name", "<asx><ref", {}},
      {"a NUL inside a reference", "<asx><ref href=\"a\0b.mpg\"/><ref href=\"c.mpg\"/>"s,
       {"c.mpg"}},
  };
  // Whole lists are compared, so a missing, extra or misplaced reference fails the row, and the
  // remaining rows still run.
  for (const ReadCase& c : cases) EXPECT_EQ(asx::entryReferences(c.text), c.refs) << c.what;
}

// Only blanks, a byte order mark, an XML declaration and comments may precede the element, whose
// whole name must match: <asx cut off by the end passes, <asxml> does not.
TEST(AsxReader, RecognisesAPlaylistByItsFirstElement) {
  struct Case {
    std::string text;
    bool asx;
  };
  // The \xBF escape ends only because < is no hex digit; a letter from a to f there would be read
  // into it.
  const Case cases[] = {
      {"<asx version=\"3.0\">", true},
      {"<ASX>", true},
      {"  \r\n<Asx\n>", true},
      {"\xEF\xBB\xBF<asx>", true},
      {"<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<asx>", true},
      {"<asx", true},
      {"", false},
      {"asx", false},
      {"<asxml>", false},
      {"<html><asx>", false},
      {"<!-- unended <asx>", false},
      {"<?xml unended <asx>", false},
      {"[Reference]\nRef1=http://h/a.asf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(asx::looksLikeAsx(c.text), c.asx) << c.text;
}

// A local base is the directory itself and is kept whole, while a URL base names the list, so its
// last segment is dropped.
TEST(AsxReader, ResolvesReferencesAgainstThePlaylistsPlace) {
  struct Case {
    // A reference with its own scheme comes back unchanged, except a file URL with an empty host
    // or localhost, which becomes a plain path.
    const char* ref;
    // The query and fragment must go before the last slash is sought: otherwise ?user=a/b#x would
    // leave list.asx?user=a/ in the result.
    const char* base;
    const char* resolved;
  };
  const Case cases[] = {
      {"clip.mpg", "/media/lists", "/media/lists/clip.mpg"},
      {"clip.mpg", "/media/lists/", "/media/lists/clip.mpg"},
      {"sub/clip.mpg", "/media", "/media/sub/clip.mpg"},
      {"/other/clip.mpg", "/media", "/other/clip.mpg"},
      {"file:///other/clip.mpg", "/media", "/other/clip.mpg"},
      {"FILE://localhost/other/clip.mpg", "/media", "/other/clip.mpg"},
      {"file://server/share/clip.mpg", "/media", "file://server/share/clip.mpg"},
      {"file://", "/media", "file://"},
      {"http://h/clip.mpg", "/media", "http://h/clip.mpg"},
      {"mms://h/live", "/media", "mms://h/live"},
      {"clip.mpg", "http://h/lists/list.asx", "http://h/lists/clip.mpg"},
      {"clip.mpg", "http://h/lists/list.asx?user=a/b#x", "http://h/lists/clip.mpg"},
      {"clip.mpg", "http://h", "http://h/clip.mpg"},
      {"/clip.mpg", "http://h/lists/list.asx", "http://h/clip.mpg"},
      {"//elsewhere/clip.mpg", "http://h/lists/list.asx", "http://h//elsewhere/clip.mpg"},
      {"rtsp://other/clip", "http://h/lists/list.asx", "rtsp://other/clip"},
  };
  // The base is printed too because clip.mpg recurs with several bases.
  for (const Case& c : cases)
    EXPECT_EQ(asx::resolveReference(c.ref, c.base), c.resolved) << c.ref << " in " << c.base;
}

}  // namespace
