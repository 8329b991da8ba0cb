// The joiner's record line and its in-process join, on generated MPEG-1 clips.
#include "tools/mpeg_join.h"

#include "join_check.h"
#include "base/folders.h"
#include "platform/mediaplayer/media_log.h"
#include "platform/profile/profile.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::FilesIn;
using test::FrameColour;
using test::ProbeDuration;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Checks the joiner, from the text of its record line to real joins of generated clips. The first
// tests compare strings: the copy line, the output name, and the record's place and content. The
// rest call JoinFiles and read its result, then mostly measure the output by its length and by the
// colour of frames at chosen times; red and blue sources make the order of the parts visible.
// Folder listings show whether a temporary or a partial output stayed behind. Settings a test
// changes for the whole program are put back at its end.
TEST(MpegJoinLine, CopyLineKeepsTheListOrderAndAddsTheExtensionOnlyWhereItIsMissing) {
  struct Case {
    std::string folder;
    std::vector<std::string> names;
    std::string output;
    std::string line;
  } cases[] = {
      {"/clips", {"A.MPG", "B.MPG"}, "AB", "Copy /b /clips/A.MPG+/clips/B.MPG /clips/AB.mpg"},
      {"/clips/", {"one.mpg"}, "clip.mpg", "Copy /b /clips/one.mpg /clips/clip.mpg"},
      {"/", {"a b.mpg", "-x;$(y)&.mpg"}, "out", "Copy /b /a b.mpg+/-x;$(y)&.mpg /out.mpg"},
      {"/clips", {}, "AB", "Copy /b  AB.mpg"},
  };
  // A folder counts the same with or without its final slash, and names go in as they are, with no
  // quoting of spaces or shell characters. An empty list leaves two spaces after /b and an output
  // name without its folder.
  for (const Case& c : cases) EXPECT_EQ(mpegjoin::CopyLine(c.folder, c.names, c.output), c.line);
}

// The ending is compared without regard to case, needs its dot, and needs something before it:
// joined.MPG stays, while mpg becomes mpg.mpg and a bare .mpg becomes .mpg.mpg.
TEST(MpegJoinLine, OutputNameAddsMpgUnlessTheNameEndsInIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"joined", "joined.mpg"},         {"joined.mpg", "joined.mpg"},   {"joined.MPG", "joined.MPG"},
      {"joined.Mpg", "joined.Mpg"},     {"joined.mpeg", "joined.mpeg.mpg"}, {"joined.mp", "joined.mp.mpg"},
      {"mpg", "mpg.mpg"},               {".mpg", ".mpg.mpg"},           {"a.mpg.txt", "a.mpg.txt.mpg"},
      {"x.mpgx", "x.mpgx.mpg"},
  };
  for (const auto& [typed, name] : cases) EXPECT_EQ(mpegjoin::OutputName(typed), name) << typed;
}

TEST(MpegJoinRecord, ReplacesTheOldRecordWithOneLine) {
  TempDir dir;
  const fs::path bat = dir / "VyroCopy.bat";
  writeFile(bat, "old line\r\nmore\r\n");
  // The line is passed without an ending; WriteRecord adds the CR and LF itself and keeps nothing
  // of the old content.
  ASSERT_TRUE(mpegjoin::WriteRecord(bat.string(), "Copy /b /a.mpg /b.mpg"));
  EXPECT_EQ(readFile(bat), "Copy /b /a.mpg /b.mpg\r\n");
}

TEST(MpegJoinRecord, IsVyroCopyBatInTheProgramFolderNamedWithOneSlash) {
  // The program folder is shared by the whole test program, so it is remembered here and set back
  // after the loop. The check inside the loop is an EXPECT, which lets a failed case still reach
  // that step.
  const std::filesystem::path before = ProgramFolder();
  for (const auto& [folder, record] : {std::pair{"/home/u/.local/share/vyro", "/home/u/.local/share/vyro/VyroCopy.bat"},
                                       std::pair{"/home/u/.local/share/vyro/", "/home/u/.local/share/vyro/VyroCopy.bat"},
                                       std::pair{"/", "/VyroCopy.bat"}}) {
    SetProgramFolder(folder);
    EXPECT_EQ(mpegjoin::RecordFile(), record) << folder;
  }
  SetProgramFolder(before);
}

// Two clips whose timestamps each start at their own beginning join into one clip that runs their
// whole length: ffprobe measures the sum, and the frames at each time are the right part's.
TEST(MpegJoinFiles, ClipsWithTheirOwnTimestampsJoinIntoOneClipOfTheWholeLength) {
  TempDir dir;
  const fs::path red = test::mediaFile("join_red.mpg"), blue = test::mediaFile("join_blue.mpg");
  const double redLength = ProbeDuration(red), blueLength = ProbeDuration(blue);
  // The sums and the sampling times below rest on these measured lengths, so the test goes no
  // further if a clip is shorter than expected.
  ASSERT_GT(redLength, 5.5);
  ASSERT_GT(blueLength, 3.5);
  struct Case {
    std::vector<fs::path> parts;
    std::string colours;  // of the frames in the middle of each part, in order
  } cases[] = {
      {{red, blue}, "rb"},
      {{blue, red}, "br"},
      {{red, blue, red}, "rbr"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> sources;
    double length = 0;
    for (const fs::path& p : c.parts) {
      sources.push_back(p.string());
      length += p == red ? redLength : blueLength;
    }
    // The cases share one output name, so from the second on the join also has to replace the
    // result of the one before.
    const fs::path out = dir / "joined.mpg";
    const auto r = mpegjoin::JoinFiles(sources, out.string());
    ASSERT_TRUE(r.ok) << r.file << ": " << r.reason;
    // The byte count reported must be the size of the finished file on disk.
    EXPECT_EQ(r.bytes, int64_t(fs::file_size(out)));
    EXPECT_NEAR(ProbeDuration(out), length, 0.1) << c.colours;
    double at = 0;
    std::string seen;
    for (const fs::path& p : c.parts) {
      const double part = p == red ? redLength : blueLength;
      // Each part is sampled in its middle, away from the joints. With parts of 6 and 4 seconds,
      // for example, the frames are taken at 3 and at 8 seconds.
      seen += FrameColour(out, at + part / 2);
      at += part;
    }
    EXPECT_EQ(seen, c.colours);
    // Just past the end of the first part, the second one shows.
    EXPECT_EQ(FrameColour(out, (c.parts[0] == red ? redLength : blueLength) + 0.3), c.colours[1]);
  }
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"joined.mpg"}) << "no temporary left";
}

TEST(MpegJoinFiles, SourcesWithAnyNameAreReadInOrderAndAnOldOutputIsReplaced) {
  TempDir dir;
  // The clips are written again under names with a space, a semicolon, a leading dash and a colon,
  // which a shell, an option parser or a URL reader could take for something else.
  const std::string red = readFile(test::mediaFile("join_red.mpg")), blue = readFile(test::mediaFile("join_blue.mpg"));
  writeFile(dir / "a b.mpg", red);
  writeFile(dir / ";b.mpg", blue);
  writeFile(dir / "-c.mpg", blue);
  writeFile(dir / "pipe:0.mpg", red);
  writeFile(dir / "out.mpg", "old");
  // The order given here is neither that of the names nor that of their creation: blue, red, blue,
  // red.
  const auto r = mpegjoin::JoinFiles({(dir / "-c.mpg").string(), (dir / "a b.mpg").string(),
                                      (dir / ";b.mpg").string(), (dir / "pipe:0.mpg").string()},
                                     (dir / "out.mpg").string());
  ASSERT_TRUE(r.ok) << r.file << ": " << r.reason;
  const double b = ProbeDuration(test::mediaFile("join_blue.mpg")), a = ProbeDuration(test::mediaFile("join_red.mpg"));
  // Four parts are summed, so the tolerance is twice that used for a join of two.
  EXPECT_NEAR(ProbeDuration(dir / "out.mpg"), 2 * a + 2 * b, 0.2);
  EXPECT_EQ(FrameColour(dir / "out.mpg", b / 2), 'b');
  EXPECT_EQ(FrameColour(dir / "out.mpg", b + a / 2), 'r');
  // The last part starts after two blue clips and one red one, at 2b + a; half a red clip further
  // on is 2b + 1.5a, its middle.
  EXPECT_EQ(FrameColour(dir / "out.mpg", 2 * b + 1.5 * a), 'r');
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"-c.mpg", ";b.mpg", "a b.mpg", "out.mpg", "pipe:0.mpg"}));
}

TEST(MpegJoinFiles, AnOutputThatIsAlsoASourceGetsTheSourcesAsTheyWere) {
  TempDir dir;
  fs::copy_file(test::mediaFile("join_red.mpg"), dir / "a.mpg");
  fs::copy_file(test::mediaFile("join_blue.mpg"), dir / "b.mpg");
  // The length has to be measured before the join, because the join replaces a.mpg, which is both
  // the first source and the output.
  const double length = ProbeDuration(dir / "a.mpg") + ProbeDuration(dir / "b.mpg");
  const auto r = mpegjoin::JoinFiles({(dir / "a.mpg").string(), (dir / "b.mpg").string()}, (dir / "a.mpg").string());
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_NEAR(ProbeDuration(dir / "a.mpg"), length, 0.1);
}

TEST(MpegJoinFiles, AFailureNamesTheFileAndLeavesNoOutput) {
  TempDir dir;
  // This good clip comes first in most of the cases, so the failure must name the second source
  // and not simply the first.
  fs::copy_file(test::mediaFile("join_red.mpg"), dir / "a.mpg");
  fs::create_directory(dir / "folder.mpg");
  writeFile(dir / "text.mpg", "not a clip at all, only words");
  // A list of other files that the media library could follow, were it let.
  writeFile(dir / "list.mpg", "ffconcat version 1.0\nfile '" + (dir / "a.mpg").string() + "'\n");
  // Opening a pipe that has no writer normally blocks a reader, so a join that opened it like a
  // plain file would hang here instead of failing.
  ASSERT_EQ(::mkfifo((dir / "pipe.mpg").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> sources;
    fs::path output;
    fs::path named;
  } cases[] = {
      {{(dir / "a.mpg").string(), (dir / "gone.mpg").string()}, dir / "out1.mpg", dir / "gone.mpg"},
      {{(dir / "a.mpg").string(), (dir / "folder.mpg").string()}, dir / "out2.mpg", dir / "folder.mpg"},
      {{(dir / "a.mpg").string(), (dir / "text.mpg").string()}, dir / "out3.mpg", dir / "text.mpg"},
      {{(dir / "list.mpg").string()}, dir / "out4.mpg", dir / "list.mpg"},
      {{(dir / "a.mpg").string(), (dir / "pipe.mpg").string()}, dir / "out5.mpg", dir / "pipe.mpg"},
      {{(dir / "a.mpg").string()}, dir / "nofolder" / "out.mpg", dir / "nofolder" / "out.mpg"},
  };
  for (const Case& c : cases) {
    const auto r = mpegjoin::JoinFiles(c.sources, c.output.string());
    EXPECT_FALSE(r.ok);
    // A failure and a stop both leave ok false; the stopped flag is what tells them apart.
    EXPECT_FALSE(r.stopped);
    // The file named is the source at fault, or the output itself when the folder it should go
    // into does not exist.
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
  // The listing leaves out folder.mpg and pipe.mpg, which are still there, because it covers
  // regular files; a forgotten temporary file would appear as an extra name.
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a.mpg", "list.mpg", "text.mpg"}))
      << "no temporary left";
}

// The media library says what it thinks of the clips (a buffer size it was not told, packets without
// times): none of that reaches the terminal, and none is kept when the join succeeds.
TEST(MpegJoinFiles, AJoinPrintsNothing) {
  TempDir dir;
  // This check comes before the capture of stderr starts, since leaving the test between start and
  // end would keep stderr redirected for the tests after it.
  ASSERT_TRUE(media::LogCapture::Works()) << "this program does not export av_log_set_callback";
  testing::internal::CaptureStderr();
  const auto r = mpegjoin::JoinFiles({test::mediaFile("join_red.mpg").string(), test::mediaFile("join_blue.mpg").string()},
                                     (dir / "joined.mpg").string());
  // The capture is ended before the result is checked, so that a failed check can print its
  // message normally.
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r.ok) << r.file << ": " << r.reason;
  EXPECT_EQ(printed, "");
}

// A join the media library refuses says why in the library's own words, and prints nothing.
TEST(MpegJoinFiles, ARefusedJoinGivesTheLibrarysReason) {
  TempDir dir;
  // AAC sound is something the MPEG output cannot carry, so this source can be read but is refused
  // for the join.
  ASSERT_TRUE(test::MakeAacStream(dir / "aac.mpg"));
  testing::internal::CaptureStderr();
  const auto r = mpegjoin::JoinFiles({(dir / "aac.mpg").string()}, (dir / "joined.mpg").string());
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.file, (dir / "aac.mpg").string());
  // The reason has two parts: the joiner's own sentence and the line the media library logged.
  // That line is kept for the caller instead of going to the terminal, as the empty stderr below
  // shows.
  EXPECT_NE(r.reason.find("cannot be carried in an MPEG file"), std::string::npos) << r.reason;
  EXPECT_NE(r.reason.find("Unsupported audio codec"), std::string::npos) << r.reason;
  EXPECT_EQ(printed, "");
  EXPECT_FALSE(fs::exists(dir / "joined.mpg"));
}

// A transport stream of 40 programs (80 streams: more than a program stream's headers hold) gives
// the join one program: its largest picture and that program's sound, alone, first or later.
TEST(MpegJoinFiles, ATransportStreamOfManyProgramsGivesOneProgram) {
  TempDir dir;
  ASSERT_TRUE(test::MakeManyProgramStream(dir / "many.mpg", 40, 7));
  // Each of the 40 programs has a picture and a sound, which makes 80 streams. Checking it first
  // makes sure the source really is the difficult case.
  ASSERT_EQ(test::ProbeStreamCount(dir / "many.mpg"), 80);
  const double many = ProbeDuration(dir / "many.mpg"), red = ProbeDuration(test::mediaFile("join_red.mpg"));
  const std::string redFile = test::mediaFile("join_red.mpg").string(), manyFile = (dir / "many.mpg").string();
  // The expected streams follow the first source: 160 when the stream of many programs leads, 320
  // and 44100 when the red clip does, whatever is joined after it.
  struct Case {
    std::vector<std::string> sources;
    double length;
    std::string video, audio;  // as ProbeStreams lists them ("audio|" alone: a sound of any rate)
  } cases[] = {
      {{manyFile}, many, "video|160", "audio|48000"},
      {{manyFile, redFile, manyFile}, 2 * many + red, "video|160", "audio|"},
      {{redFile, manyFile}, red + many, "video|320", "audio|44100"},
  };
  for (const Case& c : cases) {
    // The cases have one, three and two sources, so the number alone tells which one failed.
    SCOPED_TRACE(c.sources.size());
    const fs::path out = dir / "joined.mpg";
    const auto r = mpegjoin::JoinFiles(c.sources, out.string());
    ASSERT_TRUE(r.ok) << r.file << ": " << r.reason;
    const std::vector<std::string> streams = test::ProbeStreams(out);
    // Two streams, one picture and one sound, must remain of the 80; the assertion also guards the
    // two lookups below.
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0], c.video);
    // Comparing as many characters as the case gives lets "audio|" accept any rate while
    // "audio|48000" asks for that one.
    EXPECT_EQ(streams[1].substr(0, c.audio.size()), c.audio);
    EXPECT_NEAR(ProbeDuration(out), c.length, 0.15);
  }
}

// A join asked to stop, at its start or half-way, writes nothing and leaves an old output as it was.
TEST(MpegJoinFiles, AStoppedJoinLeavesNothing) {
  TempDir dir;
  fs::copy_file(test::mediaFile("join_red.mpg"), dir / "a.mpg");
  fs::copy_file(test::mediaFile("join_blue.mpg"), dir / "b.mpg");
  writeFile(dir / "out.mpg", "old");
  // The stops are tried under both settings of the temporary file switch, and the listing must
  // come out the same each time.
  for (const bool named : {false, true}) {
    profile::faults::NamedTemporaries(named);
    for (int stopAt : {1, 2, 3}) {
      // The callback answers true until its call number stopAt. With 1 it refuses at once; with 3
      // it allows two steps and refuses the third.
      int asked = 0;
      const auto r = mpegjoin::JoinFiles({(dir / "a.mpg").string(), (dir / "b.mpg").string()}, (dir / "out.mpg").string(),
                                         [&] { return ++asked < stopAt; });
      // Equal numbers show that the join asked often enough to be stopped at this point, and that
      // it did not ask again after the refusal.
      EXPECT_EQ(asked, stopAt);
      EXPECT_FALSE(r.ok);
      EXPECT_TRUE(r.stopped);
      // The old output is still whole, so a join must not touch it before the new one is complete.
      EXPECT_EQ(readFile(dir / "out.mpg"), "old");
      EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a.mpg", "b.mpg", "out.mpg"}));
    }
  }
  // The switch outlives this test, so it is set back for those that run later.
  profile::faults::NamedTemporaries(false);
}

}  // namespace
}  // namespace vyro
