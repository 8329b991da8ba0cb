// The job engine on the virtual clock with the simulated drive and player.
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>

#include "platform/profile/profile.h"
#include "ripper_fixture.h"
#include "support/child_program.h"

namespace vyro::ripper::test {
namespace {

namespace fs = std::filesystem;

// The ripper's helper program (tests/ripper/rip_helper.cpp) run to its end: how it ended and what
// it printed.
struct HelperRun {
  int status = -1;
  std::string printed;
};
HelperRun runHelper(const std::vector<std::string>& args) {
  vyro::test::ChildProgram helper(VYRO_RIP_HELPER, args);
  HelperRun run;
  run.status = helper.Finish();
  run.printed = helper.said();
  return run;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class Engine : public RipperTest {
 protected:
  Engine() {
    // Five tracks of 10.4 s (780 frames) each.
    addDrive("/sim/cd0/", std::vector<long>(5, 780));
  }

  void addJobs(int n) {
    for (int t = 1; t <= n; ++t) gJobs.Add(job("/sim/cd0/" + cd::TrackFileName(t), 10));
  }

  std::unique_ptr<Rip> window(const std::string& folder) {
    auto rip = std::make_unique<Rip>();
    rip->Label2->setText(QString::fromStdString(folder));
    rip->RebuildJobList();
    rip->Form_Activate();
    return rip;
  }

  // Every status caption the window showed, in order, with repeats folded.
  void watchStatus(Rip& rip) {
    auto look = [this, &rip] {
      const std::string s = rip.Status();
      if (statuses.empty() || statuses.back() != s) statuses.push_back(s);
      maxBar = std::max(maxBar, rip.ProgressBar1->value());
    };
    onStep = look;
    clock.onIdle = look;
  }

  bool idle(Rip& rip) {
    return !rip.Timer6.isActive() && !rip.Timer1.isActive() && !gTrackRecording && !gTrackSaved && rip.JobCounter() == 0;
  }

  std::vector<std::string> statuses;
  int maxBar = 0;
};

TEST_F(Engine, OneTenSecondJobShowsItsCaptionsInOrderAndWritesTheTrack) {
  gJobs.Add(job("/sim/cd0/Track02.cda", 10));
  auto rip = window(outDir.path().string() + "/");
  watchStatus(*rip);
  rip->Cmd_StartEnc_Click();
  EXPECT_FALSE(rip->Cmd_StartEnc->isEnabled());
  EXPECT_TRUE(rip->Command2->isEnabled());
  ASSERT_TRUE(run(*rip, 30, [&] { return !rip->Timer6.isActive(); }));

  // The captions: recording, progress, saving, completed, copying, and the empty list.
  std::vector<std::string> kinds;
  for (const auto& s : statuses) {
    std::string k = s.rfind("** RECORDING AUDIO ** ", 0) == 0 ? "recording"
                    : s.rfind("Converting Track02.cda - ", 0) == 0 ? "converting"
                                                                   : s;
    if (kinds.empty() || kinds.back() != k) kinds.push_back(k);
  }
  const std::vector<std::string> expected = {"recording", "converting", "Saving WAV File - Please Wait....",
                                             "Completed....", "Copying - Please Wait....", "No Files selected"};
  EXPECT_EQ(std::vector<std::string>(kinds.end() - long(expected.size()), kinds.end()), expected);
  EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(), [](const std::string& s) {
    return s.find("Processing Track 1 Of 1") != std::string::npos;
  }));
  EXPECT_LT(maxBar, 100);
  EXPECT_GE(maxBar, 85);
  EXPECT_EQ(boxes->messages(), std::vector<std::string>{"Conversion(s) completed"});
  EXPECT_EQ(boxes->calls.back().title, "Vyro Conversion Complete");
  EXPECT_EQ(gJobs.Count(), 0);
  EXPECT_EQ(rip->Fillist->count(), 0);
  EXPECT_TRUE(idle(*rip));

  // The WAV holds track 2 exactly.
  const Wave w = readWave(outDir / "Track02.WAV");
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.rate, 44100);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.byteRate, 176400);
  EXPECT_EQ(w.blockAlign, 4);
  EXPECT_TRUE(w.data == trackPcm(makeDisc(std::vector<long>(5, 780)), 2));
}

TEST_F(Engine, TheTrackStartCaptureAndWriteSendTheseStrings) {
  gJobs.Add(job("/sim/cd0/Track03.cda", 10, "22050", "8", false));
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  player->clear();
  ASSERT_TRUE(run(*rip, 30, [&] { return !rip->Timer6.isActive(); }));
  const std::string temp = outDir.path().string() + "/Vyrotmp.Wav";
  const std::vector<std::string> expected = {
      "close all", "open cdaudio alias cd wait shareable", "set cd time format tmsf wait", "status cd media present",
      "seek cd to 03", "play cd",
      "open new Type waveaudio Alias capture", "set capture bitspersample 8", "set capture samplespersec 22050",
      "set capture channels 1", "record capture",
      "pause cd", "stop cdaudio", "stop cdaudio", "save capture \"" + temp + "\"", "close cdaudio", "pause cd",
      "stop cdaudio"};
  EXPECT_EQ(player->commands(), expected);
  const Wave w = readWave(outDir / "Track03.WAV");
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 22050);
  EXPECT_EQ(w.bits, 8);
  EXPECT_EQ(w.data.size(), 780u * 588 / 2);
}

TEST_F(Engine, StopDuringJobThreeOfFiveKeepsTheListAndStartGoesOnFromThere) {
  addJobs(5);
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 120, [&] { return gCurJob == 3 && rip->Timer1.isActive() && rip->Lbl_PctTrackComplete->text() == "30%"; }));
  rip->Command2_Click();
  EXPECT_EQ(rip->Status(), "2 Tracks Converted in 0m 50s");
  EXPECT_TRUE(idle(*rip));
  EXPECT_EQ(gJobs.Count(), 5);
  EXPECT_EQ(rip->Fillist->count(), 5);
  EXPECT_TRUE(fs::exists(outDir / "Track01.WAV"));
  EXPECT_TRUE(fs::exists(outDir / "Track02.WAV"));
  EXPECT_FALSE(fs::exists(outDir / "Track03.WAV"));
  EXPECT_FALSE(rip->Command2->isEnabled());
  // Nothing more happens by itself.
  EXPECT_FALSE(run(*rip, 5, [&] { return fs::exists(outDir / "Track03.WAV"); }));

  // Start again: jobs 3 to 5 are converted.
  ASSERT_TRUE(rip->Cmd_StartEnc->isEnabled());
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 120, [&] { return !rip->Timer6.isActive(); }));
  const auto disc0 = makeDisc(std::vector<long>(5, 780));
  for (int t = 1; t <= 5; ++t) EXPECT_TRUE(readWave(outDir / ("Track0" + std::to_string(t) + ".WAV")).data == trackPcm(disc0, t)) << t;
  EXPECT_EQ(boxes->messages(), std::vector<std::string>{"Conversion(s) completed"});
}

TEST_F(Engine, StopWhileATrackWaitsForItsCopyCopiesItAndStartsNoNextJob) {
  addJobs(3);
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return gCurJob == 1 && gTrackSaved; }));
  rip->Command2_Click();
  EXPECT_TRUE(fs::exists(outDir / "Track01.WAV"));
  EXPECT_TRUE(idle(*rip));
  EXPECT_EQ(rip->Status(), "1 Tracks Converted in 0m 30s");
  EXPECT_FALSE(run(*rip, 15, [&] { return fs::exists(outDir / "Track02.WAV"); }));
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_TRUE(fs::exists(outDir / "Track02.WAV"));
  EXPECT_TRUE(fs::exists(outDir / "Track03.WAV"));
}

// Tracks whose files are in the output folder already: the question the save dialog asks, for all
// of them at once, before anything records. No starts nothing and keeps the files and the list;
// Yes records the tracks over them.
TEST_F(Engine, TracksWhoseFilesExistAreRecordedOverThemOnlyOnYes) {
  addJobs(3);
  vyro::test::writeFile(outDir / "Track01.WAV", "an older rip");
  vyro::test::writeFile(outDir / "Track03.WAV", "an older rip");
  auto rip = window(outDir.path().string() + "/");
  const std::string question = "Track01.WAV, Track03.WAV already exist.\nDo you want to replace them?";

  boxes->queueAnswer(dialogs::No);
  rip->Cmd_StartEnc_Click();
  ASSERT_EQ(boxes->messages(), std::vector<std::string>{question});
  EXPECT_EQ(boxes->calls[0].title, kProgramTitle);
  EXPECT_EQ(boxes->calls[0].style, dialogs::YesNo + dialogs::Exclamation + dialogs::DefaultButton2);
  EXPECT_TRUE(idle(*rip));
  EXPECT_TRUE(rip->Cmd_StartEnc->isEnabled());
  EXPECT_FALSE(run(*rip, 5, [&] { return fs::exists(outDir / "Track02.WAV"); }));
  EXPECT_EQ(vyro::test::readFile(outDir / "Track01.WAV"), "an older rip");
  EXPECT_EQ(gJobs.Count(), 3);

  boxes->calls.clear();
  boxes->queueAnswer(dialogs::Yes);
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 120, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_EQ(boxes->messages(), (std::vector<std::string>{question, "Conversion(s) completed"}));
  const auto disc = makeDisc(std::vector<long>(5, 780));
  for (int t = 1; t <= 3; ++t)
    EXPECT_TRUE(readWave(outDir / ("Track0" + std::to_string(t) + ".WAV")).data == trackPcm(disc, t)) << t;
}

// Tracks of one batch that would be written to one file, whether renamed alike or of one name on
// two discs: Start refuses the batch in one box that names the file and the tracks, before
// anything records or any question about existing files; the list stays. A job that is no CD
// track writes nothing, and shares no name.
TEST_F(Engine, TracksOfOneBatchWithOneOutputFileAreRefusedAtStart) {
  addDrive("/sim/cd1/", std::vector<long>(5, 780), 2);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> jobs;  // input, and the new name typed ("" none)
    std::string box;
  };
  const std::string please = "\nPlease give each track a WAV file name of its own (Add and Remove Tracks, Change "
                             "WAV File name).";
  const Case cases[] = {
      {"two tracks renamed alike, with and without the kind",
       {{"/sim/cd0/Track01.cda", "take"}, {"/sim/cd0/Track02.cda", ""}, {"/sim/cd0/Track03.cda", "take.WAV"}},
       "2 tracks would be converted to the same file \"take.WAV\", each replacing the one before:\n"
       "/sim/cd0/Track01.cda (line 1)\n/sim/cd0/Track03.cda (line 3)" + please},
      {"a track renamed to another's name",
       {{"/sim/cd0/Track01.cda", ""}, {"/sim/cd0/Track02.cda", "Track01"}},
       "2 tracks would be converted to the same file \"Track01.WAV\", each replacing the one before:\n"
       "/sim/cd0/Track01.cda (line 1)\n/sim/cd0/Track02.cda (line 2)" + please},
      {"the same track of two discs, and more",
       {{"/sim/music/Track02.wav", ""},
        {"/sim/cd0/Track01.cda", ""},
        {"/sim/cd1/Track02.cda", ""},
        {"/sim/cd1/Track01.cda", ""},
        {"/sim/cd0/Track02.cda", ""},
        {"/sim/cd0/Track03.cda", "Track01"}},
       "3 tracks would be converted to the same file \"Track01.WAV\", each replacing the one before:\n"
       "/sim/cd0/Track01.cda (line 2)\n/sim/cd1/Track01.cda (line 4)\n/sim/cd0/Track03.cda (line 6)\n"
       "1 more file name is shared by several tracks." + please},
  };
  vyro::test::writeFile(outDir / "take.WAV", "an older rip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gJobs.Clear();
    for (const auto& [input, output] : c.jobs) {
      WavestoProc j = job(input, 10);
      if (!output.empty()) j.OutPutFilename = *RenamedOutput(output);
      gJobs.Add(j);
    }
    boxes->calls.clear();
    auto rip = window(outDir.path().string() + "/");
    player->clear();
    rip->Cmd_StartEnc_Click();
    ASSERT_EQ(boxes->messages(), std::vector<std::string>{c.box});
    EXPECT_EQ(boxes->calls[0].title, "Vyro Conversion Error");
    EXPECT_EQ(boxes->calls[0].style, dialogs::OKOnly + dialogs::Exclamation);
    EXPECT_FALSE(run(*rip, 15, [&] { return !player->commands().empty(); })) << player->commands().front();
    EXPECT_TRUE(idle(*rip));
    EXPECT_TRUE(rip->Cmd_StartEnc->isEnabled());
    EXPECT_EQ(gJobs.Count(), int(c.jobs.size()));
    EXPECT_EQ(rip->Fillist->count(), int(c.jobs.size()));
    EXPECT_EQ(namesIn(outDir.path()), std::set<std::string>{"take.WAV"});
    EXPECT_EQ(vyro::test::readFile(outDir / "take.WAV"), "an older rip");
  }
}

TEST_F(Engine, AJobOfNoLengthCountsAsDone) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 0));
  gJobs.Add(job("/sim/cd0/Track02.cda", 10));
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_EQ(boxes->messages(), std::vector<std::string>{"Conversion(s) completed"});
  EXPECT_TRUE(fs::exists(outDir / "Track02.WAV"));
}

// An output folder that is not there, or is no folder, is refused at Start, before a whole track
// has played in real time for nothing.
TEST_F(Engine, AnUnwritableOutputFolderIsRefusedAtStartAndTheListIsKept) {
  addJobs(2);
  vyro::test::writeFile(outDir / "a file", "x");
  const std::pair<std::string, std::string> cases[] = {
      {(outDir / "gone").string() + "/", "it does not exist."},
      {(outDir / "a file").string() + "/", "it is not a folder."},
  };
  for (const auto& [folder, why] : cases) {
    boxes->calls.clear();
    auto rip = window(folder);
    player->clear();
    rip->Cmd_StartEnc_Click();
    EXPECT_FALSE(rip->Timer6.isActive());
    EXPECT_EQ(boxes->messages(), std::vector<std::string>{"The output folder \"" + folder + "\" cannot be used: " + why +
                                                          "\nPlease choose another output folder."});
    EXPECT_TRUE(player->commands().empty()) << folder;
    EXPECT_EQ(gJobs.Count(), 2);
    EXPECT_EQ(rip->Fillist->count(), 2);
    EXPECT_TRUE(idle(*rip));
    EXPECT_TRUE(rip->Cmd_StartEnc->isEnabled());
  }
  EXPECT_FALSE(fs::exists(outDir / "gone"));
}

// Boxes that stay up while the user reads them, the window's events running meanwhile: here the
// window's timers, for three seconds of the virtual clock.
class ReadBoxes : public dialogs::SimulatedBackend {
 public:
  std::function<void()> whileUp;
  dialogs::Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override {
    const dialogs::Answer a = SimulatedBackend::messageBox(prompt, style, title);
    if (whileUp && !up_) {
      up_ = true;
      whileUp();
      up_ = false;
    }
    return a;
  }

 private:
  bool up_ = false;
};

// The output folder goes while a track records: one box says that the track could not be saved,
// and no job of the batch goes on behind it. The box names the track as the user picked it (the
// second track of the disc, first in the list).
TEST_F(Engine, AnOutputFolderThatGoesWhileATrackRecordsIsReportedInOneBox) {
  gJobs.Add(job("/sim/cd0/Track02.cda", 10));
  const fs::path folder = outDir / "rips";
  fs::create_directories(folder);
  auto rip = window(folder.string() + "/");
  platform::ScopedSimulation<ReadBoxes, dialogs::Backend, &dialogs::exchange> shown;
  shown->whileUp = [&] { run(*rip, 3, [] { return false; }); };
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 10, [&] { return rip->Timer1.isActive(); }));
  fs::remove_all(folder);
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  ASSERT_EQ(shown->messages().size(), 1u) << testing::PrintToString(shown->messages());
  const std::string box = shown->messages()[0];
  EXPECT_EQ(box.rfind("Track02.cda could not be saved to \"" + folder.string() + "/Vyrotmp.Wav\": ", 0), 0u) << box;
  EXPECT_NE(box.find("cannot be written"), std::string::npos) << box;
  EXPECT_NE(box.find("Nothing was copied to \"" + folder.string() + "/Track02.WAV\"."), std::string::npos) << box;
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(gJobs.Count(), 1);
  EXPECT_EQ(rip->Fillist->count(), 1);
  EXPECT_TRUE(idle(*rip));
  EXPECT_TRUE(rip->Cmd_StartEnc->isEnabled());
  EXPECT_EQ(rip->Status(), "Saving Track02.cda failed - 0 Tracks Converted");
}

// The recorder refuses to start while the track's time would run: its box is the only one, however
// long it stays up.
TEST_F(Engine, ARecordingThatCannotStartGivesOneBoxHoweverLongItIsUp) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 2, "48000"));  // no rate the recorder records
  auto rip = window(outDir.path().string() + "/");
  platform::ScopedSimulation<ReadBoxes, dialogs::Backend, &dialogs::exchange> shown;
  shown->whileUp = [&] { run(*rip, 5, [] { return false; }); };
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 30, [&] { return !rip->Timer6.isActive(); }));
  ASSERT_EQ(shown->messages().size(), 1u) << testing::PrintToString(shown->messages());
  EXPECT_EQ(shown->calls.back().title, "Vyro Audio Record Error");
  EXPECT_TRUE(idle(*rip));
}

TEST_F(Engine, AStaleCaptureIsNeverCopiedWhenTheDriveIsGoneMidBatch) {
  addJobs(2);
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return fs::exists(outDir / "Track01.WAV"); }));
  ASSERT_TRUE(run(*rip, 5, [&] { return gCurJob == 2 && rip->Timer1.isActive(); }));
  disc->setDisc("/sim/cd0/", std::nullopt);  // the disc is taken out
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_FALSE(fs::exists(outDir / "Track02.WAV"));
  ASSERT_EQ(boxes->messages().size(), 1u);
  EXPECT_NE(boxes->messages()[0].find("Track02.cda could not be saved"), std::string::npos) << boxes->messages()[0];
  EXPECT_EQ(gJobs.Count(), 2);
}

TEST_F(Engine, AFailingCopyIsReportedAndEndsTheBatchWithTheListKept) {
  addJobs(2);
  fs::create_directories(outDir / "Track01.WAV" / "in the way");  // the output name cannot be replaced
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  ASSERT_EQ(boxes->messages().size(), 1u);
  EXPECT_NE(boxes->messages()[0].find(outDir.path().string() + "/Track01.WAV"), std::string::npos) << boxes->messages()[0];
  EXPECT_TRUE(fs::is_directory(outDir / "Track01.WAV"));
  EXPECT_FALSE(fs::exists(outDir / "Track01.WAV.part"));
  EXPECT_FALSE(fs::exists(outDir / "Track02.WAV"));  // no next job started
  EXPECT_EQ(gJobs.Count(), 2);
  EXPECT_TRUE(idle(*rip));
}

// An output folder open to all (as /tmp) where another user made the track's name a link to a
// file of the user's: the track is not written through the link, the box names it, and the file
// keeps its bytes. The user's own link there is followed, as before.
TEST_F(Engine, AnotherUsersLinkInASharedOutputFolderIsNotWrittenThrough) {
  const fs::path shared = outDir / "shared";
  vyro::test::makeSharedFolder(shared);
  const fs::path mine = outDir / "mine.txt";
  vyro::test::writeFile(mine, "my own words\n");
  if (!vyro::test::linkOfUser(shared / "Track01.WAV", mine))
    GTEST_SKIP() << "links can be given to another user only by the super-user";
  const fs::path own = outDir / "own.WAV";
  fs::create_symlink(own, shared / "Track02.WAV");
  gJobs.Add(job("/sim/cd0/Track01.cda", 10));
  auto rip = window(shared.string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  // The question whether to replace the file the link leads to comes first (answered Yes).
  ASSERT_EQ(boxes->messages().size(), 2u);
  EXPECT_EQ(boxes->messages()[0], "Track01.WAV already exists.\nDo you want to replace it?");
  const std::string box = boxes->messages()[1];
  EXPECT_NE(box.find((shared / "Track01.WAV").string() + " is another user's link to " + mine.string()),
            std::string::npos)
      << box;
  EXPECT_TRUE(vyro::test::readFile(mine) == "my own words\n") << fs::file_size(mine) << " bytes";
  EXPECT_TRUE(fs::is_symlink(shared / "Track01.WAV"));

  boxes->calls.clear();
  gJobs.Clear();
  gJobs.Add(job("/sim/cd0/Track02.cda", 10));
  rip->RebuildJobList();
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_EQ(boxes->messages(), std::vector<std::string>{"Conversion(s) completed"});
  EXPECT_TRUE(fs::is_symlink(shared / "Track02.WAV"));
  EXPECT_TRUE(readWave(own).data == trackPcm(makeDisc(std::vector<long>(5, 780)), 2));
}

// The output folder is reached through another user's link in a folder open to all, which leads
// into the user's private folder: Start refuses it before anything records, the box names the link
// and where it leads, and the file of that name there keeps its bytes.
TEST_F(Engine, AnOutputFolderThroughAnotherUsersLinkIsRefusedAtStart) {
  const fs::path shared = outDir / "shared";
  vyro::test::makeSharedFolder(shared);
  const fs::path secret = outDir / "private";
  fs::create_directories(secret);
  ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
  vyro::test::writeFile(secret / "Track01.WAV", "my own words\n");
  if (!vyro::test::linkOfUser(shared / "dir", secret))
    GTEST_SKIP() << "links can be given to another user only by the super-user";
  gJobs.Add(job("/sim/cd0/Track01.cda", 10));
  auto rip = window((shared / "dir").string() + "/");
  watchStatus(*rip);
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  ASSERT_EQ(boxes->messages().size(), 1u);
  const std::string box = boxes->messages()[0];
  EXPECT_EQ(box.rfind("The output folder \"" + (shared / "dir").string() + "/\" cannot be used: ", 0), 0u) << box;
  EXPECT_NE(box.find((shared / "dir").string() + " is another user's link to " + secret.string()), std::string::npos)
      << box;
  EXPECT_FALSE(std::any_of(statuses.begin(), statuses.end(),
                           [](const std::string& s) { return s.rfind("** RECORDING AUDIO ** ", 0) == 0; }))
      << testing::PrintToString(statuses);
  EXPECT_EQ(vyro::test::readFile(secret / "Track01.WAV"), "my own words\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(secret), fs::directory_iterator()), 1);
  EXPECT_EQ(gJobs.Count(), 1);
  EXPECT_TRUE(idle(*rip));
}

TEST_F(Engine, AnOutputFolderWithBlanksWorks) {
  const fs::path folder = outDir / "my rips folder";
  fs::create_directories(folder);
  gJobs.Add(job("/sim/cd0/Track01.cda", 10));
  auto rip = window(folder.string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 30, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_EQ(boxes->messages(), std::vector<std::string>{"Conversion(s) completed"});
  EXPECT_TRUE(readWave(folder / "Track01.WAV").data == trackPcm(makeDisc(std::vector<long>(5, 780)), 1));
}

TEST_F(Engine, AJobThatIsNoCdTrackIsSkippedAndNothingIsWrittenForIt) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 10));
  WavestoProc wav = job("/home/user/voice.wav", 0);
  gJobs.Add(wav);
  gJobs.Add(job("/sim/cd0/Track02.cda", 10));
  auto rip = window(outDir.path().string() + "/");
  watchStatus(*rip);
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_TRUE(std::find(statuses.begin(), statuses.end(),
                        "Skipped voice.wav - not an Audio CD track - Track 2 Of 3") != statuses.end());
  EXPECT_FALSE(fs::exists(outDir / "voice.WAV"));
  EXPECT_TRUE(readWave(outDir / "Track01.WAV").data == trackPcm(makeDisc(std::vector<long>(5, 780)), 1));
  EXPECT_TRUE(readWave(outDir / "Track02.WAV").data == trackPcm(makeDisc(std::vector<long>(5, 780)), 2));
}

TEST_F(Engine, ABatchThatWritesNothingReportsNoCompletionAndKeepsItsList) {
  gJobs.Add(job("/home/user/voice.wav", 0));
  gJobs.Add(job("/home/user/take.WAV", 0));
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 10, [&] { return !rip->Timer6.isActive(); }));
  ASSERT_EQ(boxes->messages().size(), 1u);
  EXPECT_EQ(boxes->messages()[0], "Nothing was converted: voice.wav, take.WAV are not Audio CD tracks.");
  EXPECT_NE(boxes->calls.back().title, "Vyro Conversion Complete");
  EXPECT_EQ(gJobs.Count(), 2);
  EXPECT_EQ(rip->Fillist->count(), 2);
  EXPECT_TRUE(fs::is_empty(outDir.path()));
  EXPECT_TRUE(idle(*rip));
  EXPECT_TRUE(rip->Cmd_StartEnc->isEnabled());
}

TEST_F(Engine, ACompletionNamesTheJobsThatWereNotConverted) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 10));
  gJobs.Add(job("/home/user/voice.wav", 0));
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_EQ(boxes->messages(),
            std::vector<std::string>{"Conversion(s) completed\n\nNot converted, not being Audio CD tracks: voice.wav"});
  EXPECT_TRUE(fs::exists(outDir / "Track01.WAV"));
}

TEST_F(Engine, AnOutputFolderWhoseNameHoldsADoubleQuoteIsRefusedBeforeAnythingRecords) {
  const fs::path folder = outDir / "the \"best\" rips";
  fs::create_directories(folder);
  addJobs(1);
  auto rip = window(folder.string() + "/");
  player->clear();
  rip->Cmd_StartEnc_Click();
  EXPECT_FALSE(rip->Timer6.isActive());
  ASSERT_EQ(boxes->messages().size(), 1u);
  const std::string box = boxes->messages()[0];
  EXPECT_NE(box.find(folder.string() + "/"), std::string::npos) << box;
  EXPECT_NE(box.find("double quote"), std::string::npos) << box;
  EXPECT_TRUE(player->commands().empty());
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(idle(*rip));
  EXPECT_TRUE(rip->Cmd_StartEnc->isEnabled());
  EXPECT_EQ(gJobs.Count(), 1);
}

TEST_F(Engine, ARecordingTheRecorderRefusesIsReportedAndEndsTheBatchWithNothingWritten) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 10, "48000"));  // no rate the recorder records
  gJobs.Add(job("/sim/cd0/Track02.cda", 10));
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  ASSERT_EQ(boxes->messages().size(), 1u);
  const auto& box = boxes->calls.back();
  EXPECT_EQ(box.prompt.rfind("There was a problem recording the Track. The CD Drive is possibly too slow", 0), 0u) << box.prompt;
  EXPECT_NE(box.prompt.find("44100"), std::string::npos) << box.prompt;  // the reason
  EXPECT_EQ(box.title, "Vyro Audio Record Error");
  EXPECT_EQ(box.style, dialogs::OKOnly + dialogs::Exclamation);
  EXPECT_FALSE(fs::exists(outDir / "Track01.WAV"));
  EXPECT_FALSE(fs::exists(outDir / "Track02.WAV"));
  EXPECT_EQ(gJobs.Count(), 2);
  EXPECT_TRUE(idle(*rip));
}

// A track the drive refuses when the batch comes to it (the disc in it now has one track) records
// nothing and waits out none of its 30 s: the device's box says why and the batch ends at once
// with its list kept.
TEST_F(Engine, ATrackTheDriveRefusesAtStartAddsNoWait) {
  gJobs.Add(job("/sim/cd0/Track02.cda", 30));
  auto rip = window(outDir.path().string() + "/");
  disc->setDisc("/sim/cd0/", makeDisc({780}));
  const double started = clock.Now();
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_LT(clock.Now() - started, 2.0) << "the batch waited for a track that does not play";
  ASSERT_EQ(boxes->messages().size(), 1u) << testing::PrintToString(boxes->messages());
  EXPECT_NE(boxes->messages()[0].find("\"02\" is not on the disc"), std::string::npos) << boxes->messages()[0];
  EXPECT_EQ(rip->Status(), "Recording Track02.cda failed - 0 Tracks Converted");
  EXPECT_FALSE(fs::exists(outDir / "Track02.WAV"));
  EXPECT_EQ(gJobs.Count(), 1);
  EXPECT_TRUE(idle(*rip));
}

// A batch that ends at its first track (the drive refuses it) leaves nothing of the batch before in
// the progress box: its elapsed time and time left are this batch's own.
TEST_F(Engine, ABatchRefusedAtItsFirstTrackShowsItsOwnTimesNotThoseOfTheBatchBefore) {
  addJobs(2);
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return gCurJob == 2 && rip->Lbl_PctTrackComplete->text() == "30%"; }));
  const std::string before = rip->Label3->text().toStdString();
  ASSERT_NE(before, "Elapsed 0m 0s");
  rip->Command2_Click();
  ASSERT_TRUE(idle(*rip));

  // The disc in the drive now has one track: job 2, where the batch goes on, is refused at once.
  disc->setDisc("/sim/cd0/", makeDisc({780}));
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 60, [&] { return !rip->Timer6.isActive(); }));
  ASSERT_EQ(rip->Status(), "Recording Track02.cda failed - 1 Tracks Converted");
  EXPECT_EQ(rip->Label3->text().toStdString(), "Elapsed 0m 0s") << "the batch before took " << before;
  EXPECT_EQ(rip->Lbl_TotBatchTimeLeft->text().toStdString(), rip->Lbl_TotBatchTime->text().toStdString());
}

TEST_F(Engine, AQuitDuringTheTracksSaveEndsTheProgramOnceTheTrackIsSaved) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 10));
  auto rip = window(outDir.path().string() + "/");
  // The window is closed while the recorder saves (as by an event that runs during its wait).
  player->onHeard = [&](const std::string& command) {
    if (command.rfind("save capture", 0) != 0) return;
    QCloseEvent close;
    QApplication::sendEvent(rip.get(), &close);
  };
  rip->Cmd_StartEnc_Click();
  EXPECT_THROW(run(*rip, 30, [] { return false; }), dialogs::ProgramEnded);
  player->onHeard = nullptr;
  // The track was saved whole; then every device was closed and the program ended.
  EXPECT_TRUE(readWave(outDir / "Vyrotmp.Wav").data == trackPcm(makeDisc(std::vector<long>(5, 780)), 1));
  ASSERT_FALSE(player->commands().empty());
  EXPECT_EQ(player->commands().back(), "close all");
  EXPECT_TRUE(gStopRecording);
}

// A rip ended by the system in the middle of a write (the capture's save, or the copy to the
// output name) leaves no file of its own behind once the folder is used again: with unnamed
// temporaries none at all, with named ones (a file system that makes no unnamed files) none after
// the next rip into the folder.
TEST_F(Engine, ARipKilledInTheMiddleOfAWriteLeavesNoStrayFileOnceTheFolderIsUsedAgain) {
  vyro::test::TempDir sources;
  const fs::path recording = sources / "recording.wav";
  vyro::test::writeFile(recording, std::string(2 << 20, 'r'));
  for (bool named : {false, true}) {
    for (const std::string step : {"capture", "copy"}) {
      SCOPED_TRACE(step + (named ? ", named temporaries" : ""));
      vyro::test::TempDir folder;
      std::vector<std::string> args =
          step == "capture" ? std::vector<std::string>{"capture", folder.path().string(), "600000"}
                            : std::vector<std::string>{"copy", recording.string(), (folder / "Track01.WAV").string(), "600000"};
      if (named) args.push_back("named");
      const HelperRun killed = runHelper(args);
      ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGXFSZ) << killed.status;
      EXPECT_FALSE(fs::exists(folder / "Track01.WAV"));
      EXPECT_FALSE(fs::exists(folder / "Vyrotmp.Wav"));
      if (!named) {
        EXPECT_TRUE(fs::is_empty(folder.path()));
      }

      // The folder is used again: a rip of track 2 into it.
      gJobs.Clear();
      gJobs.Add(job("/sim/cd0/Track02.cda", 10));
      auto rip = window(folder.path().string() + "/");
      rip->Cmd_StartEnc_Click();
      ASSERT_TRUE(run(*rip, 30, [&] { return !rip->Timer6.isActive(); }));
      EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"Track02.WAV", "Vyrotmp.Wav"}));
    }
  }
}

TEST_F(Engine, OutputNamesOfUpTo255BytesAreWritten) {
  struct Unnamed {
    ~Unnamed() { profile::faults::NamedTemporaries(false); }
  } unnamed;
  const auto track1 = trackPcm(makeDisc(std::vector<long>(5, 780)), 1);
  for (bool named : {false, true}) {
    profile::faults::NamedTemporaries(named);
    for (size_t length : {251u, 255u}) {
      const std::string name = std::string(length - 4, 'n') + ".WAV";
      WavestoProc j = job("/sim/cd0/Track01.cda", 10);
      j.OutPutFilename = name;
      gJobs.Add(j);
      auto rip = window(outDir.path().string() + "/");
      rip->Cmd_StartEnc_Click();
      ASSERT_TRUE(run(*rip, 30, [&] { return !rip->Timer6.isActive(); }));
      EXPECT_EQ(boxes->messages().back(), "Conversion(s) completed") << length << " " << named;
      EXPECT_TRUE(readWave(outDir / name).data == track1) << length << " " << named;
      fs::remove(outDir / name);
    }
  }
  EXPECT_EQ(namesIn(outDir.path()), std::set<std::string>{"Vyrotmp.Wav"});
}

// The copy says why it failed as the system says it: on a full file system "No space left on
// device", past a file-size limit "File too large" (not "Input/output error").
TEST(RipperFiles, ACopyThatRunsOutOfRoomSaysWhy) {
  vyro::test::TempDir dir;
  const fs::path recording = dir / "recording.wav";
  vyro::test::writeFile(recording, std::string(1 << 20, 'r'));
  const HelperRun tooLarge = runHelper({"toolarge", recording.string(), (dir / "Track01.WAV").string(), "300000"});
  ASSERT_TRUE(WIFEXITED(tooLarge.status) && WEXITSTATUS(tooLarge.status) == 0) << tooLarge.status;
  EXPECT_NE(tooLarge.printed.find("File too large"), std::string::npos) << tooLarge.printed;
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"recording.wav"});

  fs::create_directories(dir / "small");
  const HelperRun full = runHelper({"full", recording.string(), (dir / "small").string()});
  if (WIFEXITED(full.status) && WEXITSTATUS(full.status) == 77)
    GTEST_SKIP() << "no small file system can be mounted here: " << full.printed;
  ASSERT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) == 0) << full.status;
  EXPECT_NE(full.printed.find("No space left on device"), std::string::npos) << full.printed;
}

TEST_F(Engine, TheTrackIsRippedFromTheDriveItsPathNames) {
  addDrive("/sim/cd1/", {500, 600}, 7);
  gJobs.Add(job("/sim/cd1/Track02.cda", 8));
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 30, [&] { return !rip->Timer6.isActive(); }));
  EXPECT_TRUE(readWave(outDir / "Track02.WAV").data == trackPcm(makeDisc({500, 600}, 7), 2));
}

TEST_F(Engine, ListRebuildAndMovesShowInTheWindow) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 60));
  gJobs.Add(job("/sim/cd0/Track02.cda", 125));
  gJobs.Add(job("/sim/cd0/Track03.cda", 61));
  auto rip = window(outDir.path().string() + "/");
  EXPECT_EQ(rip->Status(), "0% Complete 3 files to Convert - 4m 06s Remaining.");
  EXPECT_EQ(rip->Lbl_TotConvs->text(), "3");
  EXPECT_EQ(rip->Lbl_TotBatchTime->text(), "4m 06s");
  EXPECT_TRUE(rip->Lbl_Blade->isHidden());
  EXPECT_EQ(rip->Fillist->currentRow(), 0);
  EXPECT_EQ(rip->Lbl_TracRemain->text(), "0m 60s");
  rip->Fillist->setCurrentRow(1);
  rip->Command4_Click();
  EXPECT_EQ(rip->Fillist->currentRow(), 0);
  EXPECT_TRUE(rip->Fillist->item(0)->text().startsWith("Track02.cda 2m 05s"));
  EXPECT_EQ(gJobs.Item(1).TrackLength, 125);
  rip->Fillist->setCurrentRow(2);
  rip->Command5_Click();  // the last row: nothing
  EXPECT_EQ(gJobs.Item(3).TrackLength, 61);
  EXPECT_TRUE(boxes->calls.empty());

  gJobs.Clear();
  rip->RebuildJobList();
  rip->Form_Activate();
  EXPECT_EQ(rip->Status(), "No Files selected to Convert");
  EXPECT_FALSE(rip->Cmd_StartEnc->isEnabled());
  EXPECT_FALSE(rip->Lbl_Blade->isHidden());
}

TEST_F(Engine, QuitClosesEveryDeviceFirst) {
  gJobs.Add(job("/sim/cd0/Track01.cda", 10));
  auto rip = window(outDir.path().string() + "/");
  rip->Cmd_StartEnc_Click();
  ASSERT_TRUE(run(*rip, 3, [] { return false; }) || true);
  player->clear();
  EXPECT_THROW(rip->Command6_Click(), dialogs::ProgramEnded);
  ASSERT_FALSE(player->commands().empty());
  EXPECT_EQ(player->commands().front(), "close all");
  EXPECT_TRUE(gStopRecording);
}

}  // namespace
}  // namespace vyro::ripper::test
