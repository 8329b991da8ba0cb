// The collection show on the program's windows, on the simulated players: the test plays the show
// timer every 200 ms of virtual time and keeps a trace of what the show window plays when.
#include "info/frm_vyro_web.h"
#include "settings_windows/custsize.h"
#include "info/info_state.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "remote/remote_state.h"
#include "shell/frm_file_open.h"
#include "shell/windows.h"
#include "show/frm_cover.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/error_log.h"
#include "store/message_window.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QListWidget>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace vyro {
namespace {

struct Played {
  qint64 ms;
  int entry;
  std::string file;  // the show player's file name, without its folder
  bool audioLabel;   // "Audio Playback" shown, the player off-screen
  bool operator==(const Played& o) const {
    return ms == o.ms && entry == o.entry && file == o.file && audioLabel == o.audioLabel;
  }
};
std::ostream& operator<<(std::ostream& os, const Played& s) {
  return os << "{" << s.ms << " ms, entry " << s.entry << ", " << s.file << (s.audioLabel ? ", audio" : "") << "}";
}

class ShowWindow : public test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteCollection({"clip.mpg", "tone.mp3", "clip.avi"});
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
    UseVirtualTime();
  }
  void UseVirtualTime() {
    // Every wait of the show and the preview lets 10 ms of virtual time go by.
    auto pump = [this] {
      world_.advance(10);
      QCoreApplication::processEvents();
    };
    show::SetShowClock([this] { return world_.now() / 1000.0; }, pump);
    MainForm().SetPreviewClock([this] { return world_.now(); }, pump);
    // The test is the show timer: the real one must not tick on the wall clock meanwhile.
    ASSERT_EQ(MainForm().TimePlayShow.interval(), 200);
    MainForm().TimePlayShow.setInterval(24 * 3600 * 1000);
  }
  void TearDown() override {
    show::SetShowClock({}, {});
    if (MainFormLoaded()) MainForm().SetPreviewClock({}, {});
    UnloadCover();
    MainWindowTest::TearDown();
  }

  show::frmCover* Cover() { return show::LoadedShowWindow(); }
  // The show window, read again after the ticks that may have unloaded it.
  show::frmCover& Shown() { return test::Present(Cover(), "the show window"); }

  // One period of the show timer: 200 ms of the players' time, then the tick.
  void Tick() {
    world_.advance(200);
    QCoreApplication::processEvents();
    MainForm().TimePlayShow_Timer();
    Record();
  }
  // Ticks while the show timer runs, at most `ms` of virtual time.
  void Run(qint64 ms) {
    const qint64 end = world_.now() + ms;
    while (MainForm().TimePlayShow.isActive() && world_.now() < end) Tick();
  }
  void Record() {
    show::frmCover* c = Cover();
    if (!c || !c->Visible()) return;
    const std::string file = c->Med_Saver->FileName().toStdString();
    if (file.empty() || (!trace.empty() && trace.back().entry == gShowState.gCurMovieIdx &&
                         trace.back().file == file.substr(file.rfind('/') + 1)))
      return;
    trace.push_back({world_.now(), gShowState.gCurMovieIdx, file.substr(file.rfind('/') + 1),
                     c->Lbl_AudOnly->isVisible() && shell::Left(c->Med_Saver) == 20000});
  }
  // Entry 2 becomes a RealMedia clip of 2 s.
  void SecondEntryRealMedia() {
    media::sim::Clip rm;
    rm.duration = 2;
    world_.addClip("/media/show.rm", rm);
    Movie& m = gMovies.Item(2);
    m.Path("/media/");
    m.MovieName("show.rm");
    m.IsTrueRM(true);
  }
  std::vector<int> Entries() const {
    std::vector<int> e;
    for (const Played& s : trace) e.push_back(s.entry);
    return e;
  }
  void ExpectBackOnTheMainWindow() {
    FrmFileOpen& f = MainForm();
    EXPECT_FALSE(f.TimePlayShow.isActive());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(LoadedCover(), nullptr);
    EXPECT_EQ(gViewMode, 0);
    EXPECT_EQ(f.filList->currentRow(), 0);
    EXPECT_TRUE(f.Med_Preview->FileName().endsWith("clip.mpg")) << f.Med_Preview->FileName().toStdString();
  }

  std::vector<Played> trace;
};

TEST_F(ShowWindow, ThreeEntriesPlayFullScreenOneAfterAnotherAndTheFirstIsPreviewedAfterwards) {
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.TimePlayShow.isActive());
  EXPECT_EQ(Count("MsgBox"), 1);  // the tip of the first uses
  EXPECT_EQ(dlg_->calls.at(0).prompt, "Right click to activate the Remote Control.\r\n");
  Tick();
  ASSERT_NE(Cover(), nullptr);
  EXPECT_TRUE(Shown().Visible());
  EXPECT_EQ(Shown().geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(Shown().windowState() & Qt::WindowFullScreen);
  Run(60000);
  ASSERT_EQ(trace.size(), 3u) << ::testing::PrintToString(trace);
  EXPECT_EQ(Entries(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(trace[0].file, "clip.mpg");
  EXPECT_EQ(trace[1].file, "tone.mp3");
  EXPECT_TRUE(trace[1].audioLabel);
  EXPECT_FALSE(trace[0].audioLabel);
  EXPECT_EQ(trace[2].file, "clip.avi");
  // Each 4-second clip's end is seen by the next tick.
  for (size_t i = 1; i < trace.size(); ++i) {
    EXPECT_GE(trace[i].ms - trace[i - 1].ms, 4000);
    EXPECT_LE(trace[i].ms - trace[i - 1].ms, 4400);
  }
  ExpectBackOnTheMainWindow();
}

TEST_F(ShowWindow, KeysOfTheShowPlayer) {
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  Tick();
  ASSERT_NE(Cover(), nullptr);
  // 3 jumps to entry 3.
  Shown().Med_Saver_KeyPress('3');
  Tick();
  EXPECT_EQ(Entries(), (std::vector<int>{1, 3}));
  // R twice: the repeat reaches the remote control's flag and goes off again.
  Shown().Med_Saver_KeyPress('r');
  EXPECT_TRUE(gRemoteRepeat);
  EXPECT_EQ(Shown().Med_Saver->PlayCount(), 10000);
  Shown().Med_Saver_KeyPress('R');
  EXPECT_FALSE(gRemoteRepeat);
  EXPECT_EQ(Shown().Med_Saver->PlayCount(), 1);
  // 1 restarts the show at its first entry; Esc then ends it within the next tick (which starts
  // entry 2 first, then ends).
  Shown().Med_Saver_KeyPress('1');
  Tick();
  EXPECT_EQ(Entries(), (std::vector<int>{1, 3, 1}));
  Shown().Med_Saver_KeyPress(27);
  Tick();
  EXPECT_EQ(gShowState.gCurMovieIdx, 2);
  ExpectBackOnTheMainWindow();
}

TEST_F(ShowWindow, ClicksMoveOnAndTheRightButtonTogglesTheRemoteControl) {
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  Tick();
  ASSERT_NE(Cover(), nullptr);
  ASSERT_FALSE(RemoteControl().Visible());
  Shown().Form_MouseUp(2);
  EXPECT_TRUE(RemoteControl().Visible());
  Shown().Med_Saver_Click(2);
  EXPECT_FALSE(RemoteControl().Visible());
  Shown().Lbl_AudOnly_Click();  // "Audio Playback" toggles and does not skip
  EXPECT_TRUE(RemoteControl().Visible());
  Tick();
  EXPECT_EQ(Entries(), (std::vector<int>{1}));
  Shown().Med_Saver_Click(1);  // a left click on the player moves on
  Tick();
  EXPECT_EQ(Entries(), (std::vector<int>{1, 2}));
  Shown().Form_MouseUp(1);  // so does one on the black area
  Tick();
  EXPECT_EQ(Entries(), (std::vector<int>{1, 2, 3}));
  Run(60000);
  ExpectBackOnTheMainWindow();
}

TEST_F(ShowWindow, AMissingFirstFileIsReportedWhenItLoadsTheWindowAndEndsTheShow) {
  ScopedMessageCapture windows;
  gMovies.Item(1).MovieName("gone.mpg");
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  Run(60000);
  EXPECT_TRUE(trace.empty());
  ASSERT_EQ(windows.shown.size(), 1u);
  EXPECT_EQ(windows.shown[0].heading, "<<ERR001002>> - Cannot find Movie ");
  EXPECT_EQ(windows.shown[0].caption, "Vyroplex Viewer");
  EXPECT_NE(windows.shown[0].message.find("<<gone.mpg>>"), std::string::npos);
  EXPECT_EQ(gLastErrorText.rfind("<<ERR001002>> - Screensaver Movie not found ", 0), 0u);
  EXPECT_FALSE(f.TimePlayShow.isActive());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(LoadedCover(), nullptr);
}

// The web page of a show goes to the desktop's browser without holding the show timer: the show
// window is released for it and the show moves on at the next tick.
TEST_F(ShowWindow, AWebEntryIsHandedOverWithoutStoppingTheTimer) {
  Movie page;
  page.MovieName("http://example.com/show.htm");
  page.IsHTML(true);
  gMovies.Add(std::move(page));
  MainForm().filList->addItem("show.htm");
  Movie last;
  last.Path(media_.string() + "/");
  last.MovieName("clip.mpg");
  gMovies.Add(std::move(last));
  MainForm().filList->addItem("clip.mpg");
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  // Entries 1 to 3, then the tick that hands the page over.
  for (int i = 0; i < 300 && f.TimePlayShow.isActive() && gShowState.gCurMovieIdx != 4; ++i) Tick();
  EXPECT_EQ(Entries(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(f.TimePlayShow.isActive());
  EXPECT_EQ(LoadedCover(), nullptr);  // released for the page
  // The page shows in the web window while the show's timer goes on; its "Next" ends the entry.
  ASSERT_NE(info::LoadedWebWindow(), nullptr);
  EXPECT_TRUE(frmVyroWeb().Visible());
  EXPECT_EQ(gWebURL, "http://example.com/show.htm");
  info::LoadedWebWindow()->Cmd_ContShow_Click();
  Run(60000);
  EXPECT_EQ(Entries(), (std::vector<int>{1, 2, 3, 5}));
  ExpectBackOnTheMainWindow();
}

// The step keys go through the remote control's steps: frames on the show player, which stays
// paused.
TEST_F(ShowWindow, StepKeysMoveTheShowPlayerByFramesThroughTheRemoteControl) {
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  Tick();
  Tick();
  // The show window, held over the players' time that passes below: the show unloads it when it ends.
  const test::Held<show::frmCover> cover(Cover(), "the show window");
  ASSERT_TRUE(cover);
  cover->Med_Saver_KeyPress('.');
  EXPECT_EQ(cover->Med_Saver->PositionUnit(), 1);
  // Paused: the position stands while the players' time goes on.
  auto standsStill = [&] {
    const double before = cover->Med_Saver->CurrentPosition();
    world_.advance(400);
    QCoreApplication::processEvents();
    return cover->Med_Saver->CurrentPosition() == before;
  };
  EXPECT_TRUE(standsStill());
  const double start = cover->Med_Saver->CurrentPosition();
  EXPECT_GT(start, 1);
  struct Step {
    int key;
    double moved;
  };
  double expected = start;
  for (const Step& s : {Step{'.', 1}, Step{',', -1}, Step{'>', 5}, Step{'<', -5}, Step{',', -1}}) {
    cover->Med_Saver_KeyPress(s.key);
    expected += s.moved;
    EXPECT_NEAR(cover->Med_Saver->CurrentPosition(), expected, 0.01) << char(s.key);
    EXPECT_TRUE(standsStill()) << char(s.key);
  }
  EXPECT_FALSE(RemoteControl().Visible());
  cover->Med_Saver_KeyPress(27);
  Tick();
  ExpectBackOnTheMainWindow();
}

// Before a RealMedia entry plays full screen, the media settings window's player lets go of its
// file.
TEST_F(ShowWindow, TheSettingsWindowsPlayerLetsGoBeforeARealMediaEntry) {
  SecondEntryRealMedia();
  auto* settings = new settings_windows::Custsize(MainForm());
  settings->Med1->setFileName(QString::fromStdString((media_ / "clip.avi").string()));
  ASSERT_FALSE(settings->Med1->FileName().isEmpty());
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  for (int i = 0; i < 100 && gShowState.gCurMovieIdx < 2; ++i) Tick();
  Tick();
  EXPECT_TRUE(gRealShowActive);
  EXPECT_TRUE(settings->Med1->FileName().isEmpty());
  delete settings;
  Run(60000);
  EXPECT_FALSE(gRealShowActive);
  ExpectBackOnTheMainWindow();
}

// A RealMedia entry plays in its own window over the show window: the show window's player lets
// go of its clip first, paused, so nothing plays on underneath.
TEST_F(ShowWindow, TheShowWindowsPlayerLetsGoBeforeARealMediaEntry) {
  SecondEntryRealMedia();
  FrmFileOpen& f = MainForm();
  f.Label22_Click();
  for (int i = 0; i < 100 && !gRealShowActive; ++i) Tick();
  ASSERT_TRUE(gRealShowActive);
  ASSERT_NE(Cover(), nullptr);
  ASSERT_TRUE(Shown().Visible());
  EXPECT_TRUE(Shown().Med_Saver->FileName().isEmpty());
  EXPECT_TRUE(Shown().Med_Saver->engine()->paused());
  Run(60000);
  ExpectBackOnTheMainWindow();
}

// A stream's picture size comes once it has connected. When that takes longer than the show's wait
// for the stream, the show has centred its player at the size the entry before left it; the player
// then takes the picture's size and stands in the middle of the screen again. An audio entry's
// player, parked off the screen, stays parked.
TEST_F(ShowWindow, AStreamWhosePictureComesLateStandsInTheMiddleOfTheScreen) {
  media::sim::Clip film;
  film.width = 640;
  film.height = 360;
  film.duration = 3;
  film.openDelayMs = 6000;  // longer than the show's 5 s wait
  world_.addClip("http://example.com/film.asf", film);
  world_.addClip("http://example.com/late.mp3", film);  // an audio kind, with a picture all the same
  Movie& stream = gMovies.Item(2);
  stream.Path("");
  stream.MovieName("http://example.com/film.asf");
  Movie& audio = gMovies.Item(3);
  audio.Path("");
  audio.MovieName("http://example.com/late.mp3");
  MainForm().Label22_Click();
  for (int i = 0; i < 100 && gShowState.gCurMovieIdx < 2; ++i) Tick();
  ASSERT_EQ(gShowState.gCurMovieIdx, 2);
  ASSERT_NE(Cover(), nullptr);
  // Centred at the size clip.mpg left, before the stream's picture came.
  EXPECT_EQ(Shown().Med_Saver->size(), QSize(320, 240));
  for (int i = 0; i < 50 && Cover() && Cover()->Med_Saver->size() != QSize(640, 360); ++i) Tick();
  ASSERT_NE(Cover(), nullptr) << "the show ended at entry " << gShowState.gCurMovieIdx;
  ASSERT_EQ(gShowState.gCurMovieIdx, 2);
  EXPECT_EQ(Shown().Med_Saver->size(), QSize(640, 360));
  const QPoint off = Shown().Med_Saver->geometry().center() - Shown().rect().center();
  EXPECT_LE(off.manhattanLength(), 2) << "the picture stands " << off.x() << "," << off.y() << " off the middle";

  // The audio entry's player stays parked when its picture comes.
  for (int i = 0; i < 100 && Cover() && gShowState.gCurMovieIdx < 3; ++i) Tick();
  ASSERT_NE(Cover(), nullptr);
  ASSERT_EQ(gShowState.gCurMovieIdx, 3);
  for (int i = 0; i < 50 && Cover() && Cover()->Med_Saver->size() != QSize(640, 360); ++i) Tick();
  ASSERT_NE(Cover(), nullptr);
  EXPECT_EQ(shell::Left(Shown().Med_Saver), 20000);
  EXPECT_TRUE(Shown().Lbl_AudOnly->isVisible());
  Run(60000);
  ExpectBackOnTheMainWindow();
}

// Play Collection pressed while the start still waits for its last steps: the show starts once the
// start is done, so the start's own preview does not cancel it and leave the main window hidden
// with nothing playing.
class ShowDuringStart : public ShowWindow {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteCollection({"clip.mpg", "tone.mp3", "clip.avi"});
  }
};

TEST_F(ShowDuringStart, PlayCollectionPressedBeforeTheStartIsDoneRunsWhenTheStartIsDone) {
  std::promise<bool> probe;
  const std::shared_future<bool> answer = probe.get_future().share();
  const SubMain::BackgroundProbe previous = SubMain::SetBackgroundProbe([answer] { return answer; });
  ASSERT_FALSE(Start());
  ASSERT_TRUE(SubMain::StartPending());
  UseVirtualTime();
  FrmFileOpen& f = MainForm();
  f.TimePlayShow.setInterval(24 * 3600 * 1000);
  f.Label22_Click();
  EXPECT_FALSE(f.TimePlayShow.isActive());
  EXPECT_TRUE(f.isVisible());
  probe.set_value(true);
  ASSERT_TRUE(SubMain::FinishStart(5000));
  SubMain::SetBackgroundProbe(previous);
  EXPECT_TRUE(f.Med_Preview->FileName().endsWith("clip.mpg"));  // the start's own preview
  ASSERT_TRUE(test::waitFor([&] { return f.TimePlayShow.isActive(); }, 5000));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(gViewMode, 2);
  Run(60000);
  EXPECT_EQ(Entries(), (std::vector<int>{1, 2, 3}));
  ExpectBackOnTheMainWindow();
}

}  // namespace
}  // namespace vyro
