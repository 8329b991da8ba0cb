// The ripper's texts and rules without a window.
#include "ripper/rip_logic.h"

#include <gtest/gtest.h>

#include <set>

namespace vyro::ripper {
namespace {

// Up to and including 60 the whole value stays in the seconds part, unpadded, so 60 gives "0m
// 60s". From 61 on, minutes are split off and seconds take two digits: 125 is 2 * 60 + 5, "2m
// 05s". Negative input reads as zero, and minutes run on past an hour.
TEST(Formattime, WholeMinutesAboveSixtySecondsOnly) {
  const std::pair<long, const char*> cases[] = {
      {-5, "0m 0s"},   {0, "0m 0s"},    {5, "0m 5s"},     {59, "0m 59s"},   {60, "0m 60s"},
      {61, "1m 01s"},  {119, "1m 59s"}, {120, "2m 00s"},  {125, "2m 05s"},  {3599, "59m 59s"},
      {3600, "60m 00s"}, {246, "4m 06s"}};
  for (auto [s, text] : cases) EXPECT_EQ(Formattime(s), text) << s;
}

// Keeps StereoRec and MonoRec opposite, as the texts expect one of them. An empty `out` means the
// default name made from the input, so a job with an empty output name cannot be built here.
WavestoProc job(const std::string& in, int length, const char* rate, const char* bits, bool stereo,
                const std::string& out = "") {
  WavestoProc j;
  j.InputFilename = in;
  j.TrackLength = length;
  j.SamplesPerSec = rate;
  j.BitsPerSample = bits;
  j.StereoRec = stereo;
  j.MonoRec = !stereo;
  j.OutPutFilename = out.empty() ? DefaultOutputName(in) : out;
  return j;
}

TEST(JobTexts, LinesAndToolTips) {
  struct Case {
    WavestoProc j;
    const char* line;
    const char* tip;
  } cases[] = {
      {job("/dev/sr0/Track01.cda", 205, "44100", "16", true),
       "Track01.cda 3m 25s To > Track01.WAV - 44100Khz - 16 Bps -  Stereo",
       "/dev/sr0/Track01.cda - Duration = 3m 25s - Record at - 44100Khz - 16 Bps -  Stereo"},
      {job("/media/cd/Track12.cda", 60, "11025", "8", false, "take.WAV"),
       "Track12.cda 0m 60s To > take.WAV - 11025Khz - 8 Bps -  Mono",
       "/media/cd/Track12.cda - Duration = 0m 60s - Record at - 11025Khz - 8 Bps -  Mono"},
  };
  // The line shows the base name of the input and the tool tip its full path. Both are compared to
  // the character, including the two spaces before the channel word.
  for (const auto& c : cases) {
    EXPECT_EQ(JobLine(c.j), c.line);
    EXPECT_EQ(JobToolTip(c.j), c.tip);
  }
}

TEST(JobTexts, ListCaptionAndTotal) {
  JobList jobs;
  for (int len : {60, 125, 61}) jobs.Add(job("/cd/Track01.cda", len, "44100", "16", true));
  // 60 + 125 + 61 = 246 seconds, which the caption shows as 4m 06s. The caption takes its count
  // and seconds as plain arguments, so the 615 case needs no jobs behind it.
  EXPECT_EQ(BatchSeconds(jobs), 246);
  EXPECT_EQ(ListCaption(3, BatchSeconds(jobs)), "0% Complete 3 files to Convert - 4m 06s Remaining.");
  EXPECT_EQ(ListCaption(3, 615), "0% Complete 3 files to Convert - 10m 15s Remaining.");
}

// Three jobs that differ in all seven properties.
JobList threeJobs() {
  JobList jobs;
  jobs.Add(job("/cd/Track01.cda", 10, "11025", "8", false, "a.WAV"));
  jobs.Add(job("/cd/Track02.cda", 20, "22050", "16", true, "b.WAV"));
  jobs.Add(job("/cd/Track03.cda", 30, "44100", "8", true, "c.WAV"));
  return jobs;
}

// Joins the seven properties into one string, so a single comparison shows a property left behind
// by an exchange. The case of the S and M letters carries the two flags.
std::string fingerprint(const WavestoProc& j) {
  return j.InputFilename + "|" + std::to_string(j.TrackLength) + "|" + j.SamplesPerSec + "|" + j.BitsPerSample + "|" +
         (j.StereoRec ? "S" : "s") + (j.MonoRec ? "M" : "m") + "|" + j.OutPutFilename;
}

// `row` counts from 0 while Item counts from 1: row 1 moved up exchanges items 2 and 1, giving {2,
// 1, 3}. A move past either end, or row -1, returns false and changes nothing.
TEST(MoveJob, ExchangesAllSevenPropertiesAndIsSilentAtTheEnds) {
  struct Case {
    int row;
    bool up;
    bool moved;
    std::vector<int> order;  // original job numbers after the move
  } cases[] = {
      {1, true, true, {2, 1, 3}}, {1, false, true, {1, 3, 2}}, {0, true, false, {1, 2, 3}},
      {2, false, false, {1, 2, 3}}, {-1, true, false, {1, 2, 3}}, {-1, false, false, {1, 2, 3}},
      {2, true, true, {1, 3, 2}},
  };
  for (const auto& c : cases) {
    // The move alters its list, so an untouched twin supplies the expected contents.
    JobList original = threeJobs(), jobs = threeJobs();
    const WavestoProc* first = &jobs.Item(1);
    EXPECT_EQ(MoveJob(jobs, c.row, c.up), c.moved) << c.row << c.up;
    EXPECT_EQ(&jobs.Item(1), first);  // the collection keeps its objects in place
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(fingerprint(jobs.Item(i)), fingerprint(original.Item(c.order[size_t(i - 1)]))) << c.row << c.up << i;
  }
}

// With NULs in the text, the first part is the folder and the rest are names; without one, the
// text is a full path split at its last slash. The folder ends in exactly one slash, even for the
// root.
TEST(SplitChosenNames, FolderAndNames) {
  using namespace std::string_literals;
  // `chosen` is a std::string built from ""s literals because a plain C string would end at the
  // first NUL and lose the names.
  struct Case {
    std::string chosen;
    std::string folder;
    std::vector<std::string> names;
  } cases[] = {
      {"/dev/sr0\0Track01.cda\0Track02.cda"s, "/dev/sr0/", {"Track01.cda", "Track02.cda"}},
      {"/dev/sr0/Track03.cda", "/dev/sr0/", {"Track03.cda"}},
      {"/\0Track01.cda\0Track05.cda"s, "/", {"Track01.cda", "Track05.cda"}},
      {"/media/my cd\0Track01.cda"s, "/media/my cd/", {"Track01.cda"}},
  };
  for (const auto& c : cases) {
    SplitNames s = SplitChosenNames(c.chosen);
    EXPECT_EQ(s.folder, c.folder);
    EXPECT_EQ(s.names, c.names);
  }
  // The open dialog's answer reaches the split as that text.
  EXPECT_EQ(ChosenNamesText({"/dev/sr0/Track01.cda", "/dev/sr0/Track02.cda"}), "/dev/sr0\0Track01.cda\0Track02.cda"s);
  EXPECT_EQ(ChosenNamesText({"/dev/sr0/Track03.cda"}), "/dev/sr0/Track03.cda");
}

// Only an exact ".WAV" ending counts, so "take.wav" gains a second one. Leading blanks are dropped
// but trailing ones stay, hence "song .WAV"; an answer of blanks alone counts as empty.
TEST(Rename, KindComparedExactlyAndCancelOrEmptyKeepTheName) {
  struct Case {
    std::optional<std::string> answer;
    std::optional<std::string> result;
  } cases[] = {
      {"take.wav", "take.wav.WAV"}, {"take", "take.WAV"}, {"take.WAV", "take.WAV"},
      {std::nullopt, std::nullopt}, {"", std::nullopt},   {"   ", std::nullopt},
      {" song ", "song .WAV"},
  };
  for (const auto& c : cases) EXPECT_EQ(RenamedOutput(c.answer), c.result) << c.answer.value_or("<cancel>");
  EXPECT_EQ(DefaultOutputName("/dev/sr0/Track03.cda"), "Track03.WAV");
}

// Folders inside the output name are discarded, so "../../etc/x.WAV" still lands in /out/.
TEST(OutputFile, BaseNameInTheOutputFolder) {
  WavestoProc j;
  const std::pair<const char*, const char*> cases[] = {
      {"Track01.WAV", "/out/Track01.WAV"}, {"take.wav.WAV", "/out/take.wav.WAV"},
      {"../../etc/x.WAV", "/out/x.WAV"}};
  for (auto [name, file] : cases) {
    j.OutPutFilename = name;
    EXPECT_EQ(OutputFileOf(j, "/out/"), file) << name;
  }
}

// Both characters before the extension must be digits, so "Track7" gives no text. The extension's
// case does not matter.
TEST(TrackText, LastTwoDigitsOfTheBaseName) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"/dev/sr0/Track07.cda", "07"}, {"/cd/Track12.CDA", "12"}, {"/cd/Track7.cda", std::nullopt},
      {"/cd/Intro.cda", std::nullopt}};
  for (const auto& [path, text] : cases) EXPECT_EQ(TrackTextOf(path), text) << path;
}

// Minutes and seconds count and the last field is dropped without rounding: "03:25:40" is 3 * 60 +
// 25 = 205, and "00:10:74" stays 10. Unreadable seconds count as 0, but unreadable minutes or an
// empty reply give no length.
TEST(TrackLength, RepliesInWholeSeconds) {
  const std::pair<const char*, std::optional<long>> cases[] = {
      {"03:25:40", 205}, {"12:03:10", 723}, {"00:10:74", 10}, {"00: 9:00", 9}, {"00:xx:00", 0},
      {"ab:10:00", std::nullopt}, {"", std::nullopt}};
  for (const auto& [reply, seconds] : cases) EXPECT_EQ(LengthSecondsOf(reply), seconds) << reply;
}

// The held names come through a callback, so no files are needed. When all five are taken the last
// is returned anyway, so the result may name something that already exists.
TEST(Samples, FirstFreeNameElseTheFifth) {
  struct Case {
    std::set<std::string> held;
    const char* name;
  } cases[] = {
      {{}, "Sample.WAV"},
      {{"Sample.WAV"}, "Sample1.WAV"},
      {{"Sample.WAV", "Sample1.WAV"}, "Sample2.WAV"},
      {{"Sample.WAV", "Sample1.WAV", "Sample2.WAV", "Sample3.WAV"}, "Sample4.WAV"},
      {{"Sample.WAV", "Sample1.WAV", "Sample2.WAV", "Sample3.WAV", "Sample4.WAV"}, "Sample4.WAV"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PickSampleName([&](const std::string& n) { return c.held.count(n) > 0; }), c.name);
}

// The argument is the seconds gone by, not those left: 9 gives 10 - 9 = 1. The unit stays plural
// even then.
TEST(Samples, CountdownTexts) {
  EXPECT_EQ(CountdownText(0), "Recording 10 Second Sample - 10 Seconds Remaining");
  EXPECT_EQ(CountdownText(5), "Recording 10 Second Sample - 5 Seconds Remaining");
  EXPECT_EQ(CountdownText(9), "Recording 10 Second Sample - 1 Seconds Remaining");
}

}  // namespace
}  // namespace vyro::ripper
