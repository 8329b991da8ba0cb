// The joiner's record line and its in-process join.
#include "tools/mpeg_join.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(MpegJoinLine, CopyLineKeepsTheListOrderAndAddsTheExtension) {
  struct Case {
    std::string folder;
    std::vector<std::string> names;
    std::string output;
    std::string line;
  } cases[] = {
      {"/clips", {"A.MPG", "B.MPG"}, "AB", "Copy /b /clips/A.MPG+/clips/B.MPG /clips/AB.mpg"},
      {"/clips/", {"one.mpg"}, "clip.mpg", "Copy /b /clips/one.mpg /clips/clip.mpg.mpg"},
      {"/", {"a b.mpg", "-x;$(y)&.mpg"}, "out", "Copy /b /a b.mpg+/-x;$(y)&.mpg /out.mpg"},
      {"/clips", {}, "AB", "Copy /b  AB.mpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(mpegjoin::CopyLine(c.folder, c.names, c.output), c.line);
}

TEST(MpegJoinRecord, ReplacesTheOldRecordWithOneLine) {
  TempDir dir;
  const fs::path bat = dir / "VyroCopy.bat";
  writeFile(bat, "old line\r\nmore\r\n");
  ASSERT_TRUE(mpegjoin::WriteRecord(bat.string(), "Copy /b /a.mpg /b.mpg"));
  EXPECT_EQ(readFile(bat), "Copy /b /a.mpg /b.mpg\r\n");
}

TEST(MpegJoinFiles, OutputHoldsTheSourcesInOrderAndReplacesAnOldOne) {
  TempDir dir;
  std::string a(3 << 20, 'a'), b = "tail", c(100, 'c');
  for (size_t i = 0; i < a.size(); i += 4096) a[i] = char(i / 4096);
  writeFile(dir / "a b.mpg", a);
  writeFile(dir / ";b.mpg", b);
  writeFile(dir / "-c.mpg", c);
  writeFile(dir / "out.mpg", "old");
  const auto r = mpegjoin::JoinFiles(
      {(dir / "-c.mpg").string(), (dir / "a b.mpg").string(), (dir / ";b.mpg").string()},
      (dir / "out.mpg").string());
  ASSERT_TRUE(r.ok) << r.file << ": " << r.reason;
  EXPECT_EQ(r.bytes, int64_t(a.size() + b.size() + c.size()));
  EXPECT_EQ(readFile(dir / "out.mpg"), c + a + b);
  // No temporary is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 4);
}

TEST(MpegJoinFiles, AnOutputThatIsAlsoASourceGetsTheSourcesAsTheyWere) {
  TempDir dir;
  writeFile(dir / "a.mpg", "AAA");
  writeFile(dir / "b.mpg", "BB");
  const auto r = mpegjoin::JoinFiles({(dir / "a.mpg").string(), (dir / "b.mpg").string()}, (dir / "a.mpg").string());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(readFile(dir / "a.mpg"), "AAABB");
}

TEST(MpegJoinFiles, AFailureNamesTheFileAndLeavesNoOutput) {
  TempDir dir;
  writeFile(dir / "a.mpg", "AAA");
  fs::create_directory(dir / "folder.mpg");
  struct Case {
    std::vector<std::string> sources;
    fs::path output;
    fs::path named;
  } cases[] = {
      {{(dir / "a.mpg").string(), (dir / "gone.mpg").string()}, dir / "out1.mpg", dir / "gone.mpg"},
      {{(dir / "a.mpg").string(), (dir / "folder.mpg").string()}, dir / "out2.mpg", dir / "folder.mpg"},
      {{(dir / "a.mpg").string()}, dir / "nofolder" / "out.mpg", dir / "nofolder" / "out.mpg"},
  };
  for (const Case& c : cases) {
    const auto r = mpegjoin::JoinFiles(c.sources, c.output.string());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, c.named.string());
    EXPECT_FALSE(r.reason.empty());
    EXPECT_FALSE(fs::exists(c.output));
  }
  // A folder nobody may write, the super-user included.
  {
    const auto r = mpegjoin::JoinFiles({(dir / "a.mpg").string()}, "/proc/vyro-join-out.mpg");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, "/proc/vyro-join-out.mpg");
    EXPECT_FALSE(fs::exists("/proc/vyro-join-out.mpg"));
  }
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1) << "only a.mpg; no temporary left";
}

}  // namespace
}  // namespace vyro
