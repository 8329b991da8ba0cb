// The path and text helpers: the system's own cases, and the Linux path forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/error.h"
#include "store/mod_file.h"
#include "support/test_support.h"

using namespace vyro;
using namespace std::string_literals;

namespace {

struct Case {
  std::string input;
  std::string expected;
};

TEST(ModFile, ExtensionOfLooksAtTheLastThreeCharacters) {
  const Case cases[] = {
      {"clip.avi", "avi"}, {"clip.rm", "rm"},      {"clip.AVI", "AVI"}, {"clip.mpeg", "peg"},
      {"page.html", "tml"}, {"readme", "dme"},     {"a.b", "b"},        {"x.", ""},
      {"ab", "ab"},         {"clip.avi\0xyz"s, "avi"}, {"", ""},         {"/dir.x/clip", "lip"},
      {"http://host/list.asx", "asx"}, {"/dev/sr0/Track03.cda", "cda"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModFile::ExtensionOf(c.input), c.expected) << c.input;
}

TEST(ModFile, StripExtensionDropsTheExtensionAndItsDot) {
  const Case cases[] = {
      {"clip.avi", "clip"}, {"clip.mpeg", "clip."}, {"readme", "re"}, {"x.", "x."}, {"abcd", ""},
      {"/dir/clip.rm", "/dir/clip"}, {"http://host/a.mp3", "http://host/a"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModFile::StripExtension(c.input), c.expected) << c.input;
}

TEST(ModFile, StripExtensionOfAShortNameWithoutDotIsAnInvalidCall) {
  for (const std::string name : {"abc", "ab", "a"}) {
    try {
      ModFile::StripExtension(name);
      ADD_FAILURE() << name << " did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), err::InvalidCall) << name;
    }
  }
}

TEST(ModFile, FileNameOfLinuxPaths) {
  const Case cases[] = {
      {"/dir/clip.avi", "clip.avi"},
      {"clip.avi", "clip.avi"},
      {"/dir/", "dir"},
      {"/", ""},                       // the bare root has no name
      {"", ""},
      {"//dir///sub//clip.avi", "clip.avi"},   // repeated "/" count as one
      {"dir//clip.avi", "clip.avi"},
      {"/dev/sr0/Track03.cda", "Track03.cda"},
      {"http://host/path/clip.asx", "http://host/path/clip.asx"},  // an address is given whole
      {"mms://host/stream", "mms://host/stream"},
      {"/dir/name with blanks.mpg", "name with blanks.mpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModFile::FileNameOf(c.input), c.expected) << c.input;
}

TEST(ModFile, FolderOfLinuxPaths) {
  const Case cases[] = {
      {"/dir/sub/clip.avi", "/dir/sub/"},
      {"/clip.avi", "/"},
      {"clip.avi", "/"},
      {"/dir/", "/"},
      {"/", "/"},
      {"", ""},
      {"//dir//sub///clip.avi", "/dir/sub/"},
      {"/dev/sr0/Track03.cda", "/dev/sr0/"},
      {"http://host/path/clip.asx", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ModFile::FolderOf(c.input), c.expected) << c.input;
}

TEST(ModFile, FileNameOfTheRootDoesNotRepeatAnEarlierScan) {
  // A scan left unfinished elsewhere must not leak into the name of the root.
  EXPECT_EQ(ModString::NextToken("a/b/c", "/"), "a");
  EXPECT_EQ(ModFile::FileNameOf("/"), "");
  EXPECT_EQ(ModFile::FolderOf("/only.avi"), "/");
  // ... and the helpers leave the unfinished scan alone.
  EXPECT_EQ(ModString::NextToken("", "/"), "b");
  EXPECT_EQ(ModString::NextToken("", "/"), "c");
  EXPECT_EQ(ModString::NextToken("", "/"), "");
}

TEST(ModString, NextTokenContinuesItsScan) {
  EXPECT_EQ(ModString::NextToken("a\\b\\c", "\\"), "a");
  EXPECT_EQ(ModString::NextToken("", "\\"), "b");
  EXPECT_EQ(ModString::NextToken("", "\\"), "c");
  EXPECT_EQ(ModString::NextToken("", "\\"), "");
  EXPECT_EQ(ModString::NextToken("", "\\"), "");

  // A leading delimiter gives an empty token and the rest goes on after it.
  EXPECT_EQ(ModString::NextToken("\\a", "\\"), "");
  EXPECT_EQ(ModString::NextToken("", "\\"), "a");

  // The first delimiter character that occurs decides, not the earliest in the text.
  EXPECT_EQ(ModString::NextToken("a,b;c", ";,"), "a,b");
  EXPECT_EQ(ModString::NextToken("", ";,"), "c");

  // Empty delimiters give the whole rest and keep it.
  EXPECT_EQ(ModString::NextToken("x;y", ""), "x;y");
  EXPECT_EQ(ModString::NextToken("", ";"), "x");

  // Consecutive delimiters give empty tokens.
  EXPECT_EQ(ModString::NextToken("1,,2", ","), "1");
  EXPECT_EQ(ModString::NextToken("", ","), "");
  EXPECT_EQ(ModString::NextToken("", ","), "2");
}

TEST(ModString, TrimAtNul) {
  EXPECT_EQ(ModString::TrimAtNul("\0abc"s), "");
  EXPECT_EQ(ModString::TrimAtNul("abc\0def"s), "abc");
  EXPECT_EQ(ModString::TrimAtNul("abc"), "abc");
}

TEST(SubMainPaths, LeftOf) {
  EXPECT_EQ(SubMain::LeftOf("dir/sub", "/"), "dir");
  EXPECT_EQ(SubMain::LeftOf("nodelimiter", "/"), "nodelimiter");
  EXPECT_EQ(SubMain::LeftOf("a::b", "::"), "a");
}

TEST(SubMainPaths, ShortFormsOfRealFiles) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "Long Folder Name");
  test::writeFile(dir / "Long Folder Name" / "A Clip.mpeg", "x");
  const std::string file = (dir / "Long Folder Name" / "A Clip.mpeg").string();

  // No 8.3 names here: the short name of an existing file is its own name.
  EXPECT_EQ(SubMain::ShortNameOf(file), "A Clip.mpeg");
  EXPECT_EQ(SubMain::ShortNameOf((dir / "missing.avi").string()), "");
  EXPECT_EQ(SubMain::ShortPathOf(file), file);
  EXPECT_EQ(SubMain::ShortPathOf((dir / "Long Folder Name").string() + "/"), (dir / "Long Folder Name").string());
  EXPECT_EQ(SubMain::ShortPathOf(dir.path().string() + "//Long Folder Name/A Clip.mpeg"), file);
  EXPECT_EQ(SubMain::ShortPathOf((dir / "no such folder" / "A Clip.mpeg").string()), "");
  EXPECT_EQ(SubMain::ShortPathOf("clip.avi"), "");
  EXPECT_EQ(SubMain::ShortPathOf("http://host/clip.mov"), "http://host/clip.mov");
}

}  // namespace
