// The main program's CD routines on a simulated disc, with the play clock on virtual time.
#include "playback/cd_audio.h"

#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "playback/playback_state.h"
#include "store/collection.h"

#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

#include "support/main_window_fixture.h"

namespace vyro::playback {
namespace {

// Six tracks: 3:00, 4:07, 0:30, 1:00, 2:00:10 and 1:20.
cd::SimulatedDisc sixTracks() {
  cd::SimulatedDisc disc;
  long at = 150;
  for (long n : {13500L, 18525L, 2250L, 4500L, 9010L, 6000L}) {
    disc.trackStartFrames.push_back(at);
    at += n;
  }
  disc.leadOutFrame = at;
  return disc;
}

long startOf(int track) { return sixTracks().trackStartFrames[size_t(track - 1)]; }

std::string query(const std::string& command, int length = 30) {
  std::string reply;
  EXPECT_EQ(mci::SendString(command, &reply, length), mci::Ok) << command;
  return reply;
}

// A playlist of CD entries without a window; a preview starts the entry's track, as the
// dispatcher's CD branch does.
class Playlist : public CdFollowHost {
 public:
  explicit Playlist(std::vector<std::string> names, int selected) : names_(std::move(names)), selected_(selected) {
    previous_ = SetCdFollowHost(this);
  }
  ~Playlist() override { SetCdFollowHost(previous_); }
  int SelectedIndex() override { return selected_; }
  int EntryCount() override { return int(names_.size()); }
  std::string EntryMovieName(int index) override {
    return index >= 1 && index <= EntryCount() ? names_[size_t(index - 1)] : "";
  }
  void SetListIndex(int row) override {
    if (row >= 0 && row < EntryCount()) selected_ = row + 1;
  }
  void PreviewMovie(int index) override {
    previews.push_back(index);
    MCIbas::PlayCDTrack(int16_t(TrackOfName(EntryMovieName(index))));
  }
  std::vector<int> previews;

 private:
  std::vector<std::string> names_;
  int selected_;
  CdFollowHost* previous_;
};

class CdAudio : public ::testing::Test {
 protected:
  CdAudio() {
    ResetPlaybackState();
    discs->addDrive("/sim/cd0/", sixTracks());
  }
  ~CdAudio() override { mci::Reset(); }

  cd::ScopedSimulation discs;
  dialogs::ScopedSimulation boxes;
  mci::ScopedSimulation clock;  // made last, so it closes the device before the disc goes
};

TEST_F(CdAudio, PlayingTrack5SendsTheStringsAndSetsTheFlags) {
  MCIbas::PlayCDTrack(5);
  EXPECT_EQ(clock->commands(),
            (std::vector<std::string>{"close all", "open cdaudio alias cd wait shareable",
                                      "set cd time format tmsf wait", "status cd media present",
                                      "seek cd to  5", "play cd"}));
  EXPECT_EQ(clock->calls(), std::vector<std::string>{"play /sim/cd0/ " + std::to_string(startOf(5)) + "-53935"});
  EXPECT_TRUE(gCDPlaying);
  EXPECT_TRUE(gAudioDisplayOn);
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_EQ(query("status cd position"), "05:00:00:00");
}

TEST_F(CdAudio, ADiscWithoutMediaSkipsTheSeekAndBoxesThePlay) {
  discs->setDisc("/sim/cd0/", std::nullopt);
  MCIbas::PlayCDTrack(5);
  EXPECT_EQ(clock->commands(),
            (std::vector<std::string>{"close all", "open cdaudio alias cd wait shareable",
                                      "set cd time format tmsf wait", "status cd media present", "play cd"}));
  // The time format needs no disc; the play does, and says so once.
  EXPECT_EQ(boxes->messages(), std::vector<std::string>{"There is no disc in the drive /sim/cd0/."});
}

TEST_F(CdAudio, RewindingTenSecondsFromFourSendsMinus6000WithoutABoxAndRestoresTmsf) {
  MCIbas::PlayCDTrack(1);
  clock->advance(2000);  // track 1 starts at 2000 ms on the disc's scale
  clock->clear();
  MCIbas::RewindCD(10);
  EXPECT_EQ(clock->commands(), (std::vector<std::string>{"set cd time format milliseconds",
                                                         "status cd position wait", "play cd from -6000",
                                                         "set cd time format tmsf"}));
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_EQ(query("status cd time format"), "tmsf");
  EXPECT_EQ(query("status cd position"), "01:00:02:00");  // nothing moved
  EXPECT_EQ(query("status cd mode"), "playing");
}

TEST_F(CdAudio, ForwardCrossesIntoTheNextTrack) {
  MCIbas::PlayCDTrack(1);
  clock->advance(175000);
  MCIbas::ForwardCD(10);
  int16_t t = 0, m = 0, s = 0;
  MCIbas::CDPosition(t, m, s);
  EXPECT_EQ((std::vector<int>{t, m, s}), (std::vector<int>{2, 0, 5}));
}

TEST_F(CdAudio, StatusTextsOfLengthAndPosition) {
  Playlist list({"Track02.cda"}, 1);
  std::string d = "D";
  MCIbas::CDStatus(d, 2);  // before the device opens: nothing to read, the text stays
  EXPECT_EQ(d, "D");
  MCIbas::PlayCDTrack(2);
  d = "D";
  MCIbas::CDStatus(d, 2);
  EXPECT_EQ(d, "04m 07");
  d = "D";
  MCIbas::CDStatus(d, 9);  // no such track
  EXPECT_EQ(d, "D");
  clock->advance(62000);
  std::string y = "Y";
  MCIbas::CDStatus(y, 0);
  EXPECT_EQ(y, "1m 2s of 04m 07s");
  EXPECT_TRUE(list.previews.empty());
  // Once the device is closed, a failed query reads as nothing, never as the reply before it.
  ASSERT_EQ(mci::SendString("close all"), mci::Ok);
  d = "D";
  MCIbas::CDStatus(d, 2);
  EXPECT_EQ(d, "D");
  y = "Y";
  MCIbas::CDStatus(y, 0);
  EXPECT_EQ(y, "0m 0s");
}

// The disc plays on past the selected entry's track: with 3 or more entries the next row is
// selected and previewed; on the last row the same entry starts again from its own track.
TEST_F(CdAudio, ThePlaylistFollowsTheDisc) {
  struct Case {
    std::vector<std::string> names;
    int selected;
    int playMs;  // after the selected entry's track started
    std::vector<int> previews;
    const char* position;  // where the disc is after the status tick
  };
  const std::vector<std::string> three = {"Track01.cda", "Track02.cda", "Track03.cda"};
  const Case cases[] = {
      {three, 1, 179000, {}, "01:02:59:00"},                        // still in its track
      {three, 1, 181000, {2}, "02:00:00:00"},                      // next row, its track from the start
      {{"Track01.cda", "Track02.cda"}, 1, 181000, {}, "02:00:01:00"},  // two entries: the disc plays on
      {three, 3, 31000, {3}, "03:00:00:00"},                       // last row: the same entry again
  };
  for (const Case& c : cases) {
    Playlist list(c.names, c.selected);
    MCIbas::PlayCDTrack(int16_t(TrackOfName(c.names[size_t(c.selected - 1)])));
    clock->advance(c.playMs);
    std::string y = "Y";
    MCIbas::CDStatus(y, 0);
    EXPECT_EQ(list.previews, c.previews) << c.selected << " " << c.playMs;
    EXPECT_EQ(query("status cd position"), c.position) << c.selected << " " << c.playMs;
  }
  EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(CdAudio, StopNeverShowsABoxClearsTheFlagsAndLeavesTheDeviceOpen) {
  MCIbas::StopCD();  // nothing open
  EXPECT_TRUE(boxes->calls.empty());
  MCIbas::PlayCDTrack(3);
  clock->advance(1000);
  MCIbas::StopCD();
  EXPECT_FALSE(gCDPlaying);
  EXPECT_FALSE(gAudioDisplayOn);
  EXPECT_EQ(query("status cd mode"), "stopped");
  EXPECT_EQ(query("status cd position"), "03:00:01:00");
  EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(CdAudio, PauseAndResumeHoldAndGoOnWithoutTouchingTheFlags) {
  MCIbas::PlayCDTrack(1);
  MCIbas::PauseCD();
  clock->advance(5000);
  EXPECT_EQ(query("status cd position"), "01:00:00:00");
  EXPECT_TRUE(gCDPlaying);
  MCIbas::ResumeCD();
  clock->advance(5000);
  EXPECT_EQ(query("status cd position"), "01:00:05:00");
  EXPECT_TRUE(boxes->calls.empty());
}

// No CD drive: the failed open is shown once; the routine returns with the CD stopped and its
// flags false, and the program goes on.
TEST_F(CdAudio, NoDriveIsOneBoxTheFlagsFalseAndNoEnd) {
  cd::ScopedSimulation none;
  gCDPlaying = true;
  gAudioDisplayOn = true;
  EXPECT_NO_THROW(MCIbas::PlayCDTrack(5));
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].kind, "MsgBox");
  EXPECT_EQ(boxes->calls[0].prompt, "The CD device cannot be opened: no CD drive was found.");
  EXPECT_FALSE(gCDPlaying);
  EXPECT_FALSE(gAudioDisplayOn);
  EXPECT_TRUE(clock->calls().empty());
}

// The window: CD entries of two drives.
class CdWindow : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    ResetPlaybackState();
    discs->addDrive("/sim/cd0/", sixTracks());
    discs->addDrive("/sim/cd1/", sixTracks());
    gMovies.Clear();
    MainForm().filList->clear();
  }
  void TearDown() override {
    mci::Reset();
    StartedWindowTest::TearDown();
  }
  void AddTracks(const std::string& folder, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      Movie m;
      m.Path(folder);
      m.MovieName(n);
      gMovies.Add(std::move(m));
      MainForm().filList->addItem(n);
    }
  }

  cd::ScopedSimulation discs;
  mci::ScopedSimulation clock;
};

TEST_F(CdWindow, TheDriveIsTheCurrentEntrysFolder) {
  AddTracks("/sim/cd1/", {"Track01.cda", "Track04.cda"});
  MainForm().filList->setCurrentRow(1);
  MCIbas::PlayCDTrack(4);
  EXPECT_EQ(clock->calls(), std::vector<std::string>{"play /sim/cd1/ " + std::to_string(startOf(4)) + "-53935"});
  // An entry that is not a CD track: the first drive.
  gMovies.Item(2).MovieName("clip.mpg");
  MCIbas::PlayCDTrack(2);
  EXPECT_EQ(clock->calls().back(), "play /sim/cd0/ " + std::to_string(startOf(2)) + "-53935");
}

TEST_F(CdWindow, ATrackInAFolderThatIsNoDriveIsOneBoxAndTheWindowGoesOn) {
  AddTracks("/nowhere/", {"Track05.cda"});
  MainForm().filList->setCurrentRow(0);
  EXPECT_FALSE(Ends([] { MCIbas::PlayCDTrack(5); }));
  EXPECT_EQ(Count("MsgBox"), 1);
  EXPECT_FALSE(gCDPlaying);
  EXPECT_TRUE(MainForm().isVisible());
  EXPECT_TRUE(clock->calls().empty());
}

TEST_F(CdWindow, LoadingATrackStartsItAndEnablesThePlaylistAndFileMenu) {
  AddTracks("/sim/cd0/", {"Track01.cda", "Track02.cda", "Track03.cda"});
  MainForm().filList->setCurrentRow(0);
  MainForm().filList->setEnabled(false);
  MainForm().mnu_Dummy->setEnabled(false);
  MCIbas::LoadCDTrack(1);
  EXPECT_TRUE(MainForm().filList->isEnabled());
  EXPECT_TRUE(MainForm().mnu_Dummy->isEnabled());
  EXPECT_TRUE(gCDPlaying);
  // Past track 1, the status tick moves the playlist to the next entry.
  clock->advance(181000);
  std::string y = "Y";
  MCIbas::CDStatus(y, 0);
  EXPECT_EQ(y, "0m 1s of 04m 07s");  // the disc is in track 2
  EXPECT_EQ(MainForm().filList->currentRow(), 1);
}

// The transport's commands on a CD track: the steps move the disc and it plays on with the row
// kept, the pause/play toggle holds and goes on, Pause holds and Play goes on.
TEST_F(CdWindow, TheTransportStepsPausesAndResumesTheDisc) {
  AddTracks("/sim/cd0/", {"Track01.cda", "Track02.cda"});
  FrmFileOpen& w = MainForm();
  w.filList->setCurrentRow(0);
  MCIbas::PlayCDTrack(1);
  clock->advance(30000);
  const auto position = [] {
    int16_t t = 0, m = 0, s = 0;
    MCIbas::CDPosition(t, m, s);
    return std::vector<int>{t, m, s};
  };
  w.Adv5();  // forward 10 s
  EXPECT_EQ(position(), (std::vector<int>{1, 0, 40}));
  w.Rew1();  // back 4 s
  EXPECT_EQ(position(), (std::vector<int>{1, 0, 36}));
  EXPECT_EQ(w.filList->currentRow(), 0);
  EXPECT_TRUE(w.Lbl_F1Dummy->isEnabled());
  EXPECT_EQ(query("status cd mode"), "playing");

  // The toggle asks the drive, in the normal window and in mini mode, where no sprite keeps the
  // CD flag: before, mini mode's toggle paused a held disc again and it never played on.
  int at = 36;
  for (const bool mini : {false, true}) {
    SCOPED_TRACE(mini ? "mini mode" : "the normal window");
    gMiniMode = mini;
    w.Lbl_PauseGraphic_Click();  // playing: pause
    clock->advance(5000);
    EXPECT_EQ(position(), (std::vector<int>{1, 0, at}));
    EXPECT_EQ(query("status cd mode"), "paused");
    w.Lbl_PauseGraphic_Click();  // held: play on
    clock->advance(5000);
    at += 5;
    EXPECT_EQ(position(), (std::vector<int>{1, 0, at}));
  }
  gMiniMode = false;

  w.Image8_Click();
  clock->advance(5000);
  EXPECT_EQ(position(), (std::vector<int>{1, 0, 46}));
  w.Img_Play_Click();
  clock->advance(5000);
  EXPECT_EQ(position(), (std::vector<int>{1, 0, 51}));
  EXPECT_TRUE(w.CDIdentTried);  // Play runs the identification first
}

}  // namespace
}  // namespace vyro::playback
