// The status timer and the entry details on the main window and the simulated players: the
// position text, the stream statistics in the Stream Info window, the details of each kind of
// entry.
#include "info/frm_stream_info.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <string>

namespace vyro {
namespace {

class StatusWindow : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    test::StartedWindowTest::SetUp();
    auto pump = [this] {
      world_.advance(10);
      QCoreApplication::processEvents();
    };
    MainForm().SetPreviewClock([this] { return world_.now(); }, pump);
    // The test is the status timer.
    MainForm().Timer1.stop();
  }
  void TearDown() override {
    if (MainFormLoaded()) MainForm().SetPreviewClock({}, {});
    info::UnloadStreamInfo();
    test::StartedWindowTest::TearDown();
  }
  // Previews entry `index` (1-based) as a click on its row does.
  void Preview(int index) {
    FrmFileOpen& f = MainForm();
    f.filList->setCurrentRow(index - 1);
    f.PreviewMovie(int16_t(index), true);
    f.Timer1.stop();
  }
  std::string Text(QLabel* l) { return l->text().toStdString(); }
};

TEST_F(StatusWindow, TheStatusTimerWritesThePositionTextVisibleAndHidden) {
  FrmFileOpen& f = MainForm();
  Preview(1);
  world_.advance(1500);
  QCoreApplication::processEvents();
  f.StatusTick = 0;
  // The timer's tick is the handler.
  ASSERT_TRUE(QMetaObject::invokeMethod(&f.Timer1, "timeout", Qt::DirectConnection));
  EXPECT_EQ(f.StatusTick, 1);
  EXPECT_EQ(Text(f.Lbl_Pos), "Time = 1.50 of 4.00");
  f.Med_Preview->setDisplayMode(1);
  f.Timer1_Timer();
  EXPECT_EQ(Text(f.Lbl_Pos), "Frame = 37.50 of 100.00");
  f.hide();
  f.Timer1_Timer();
  EXPECT_EQ(Text(f.Lbl_Pos), "Time = 37.50 Of 100.00");
  // Mini mode: nothing changes, the counter neither.
  f.show();
  gMiniMode = true;
  f.Lbl_Pos->setText("kept");
  f.Timer1_Timer();
  gMiniMode = false;
  EXPECT_EQ(Text(f.Lbl_Pos), "kept");
  EXPECT_EQ(f.StatusTick, 3);
}

// What the player cannot give leaves its label in the Stream Info window as it was; the
// utilisation without a bandwidth shows "N/A" and puts the bar to 0.
// A clip played to its end goes back to its first frame, and the position text says so at once, in
// normal and in minimal details: it no longer reads the time of the status timer's last tick (the
// timer is the test here, and does not tick by itself).
TEST_F(StatusWindow, AClipsEndShowsItsFirstFrameInThePositionTextAtOnce) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_Looping, false);
  f.SetChecked(menus::mnu_LoopCollectionsOnPlayback, false);
  const int last = f.filList->count();
  for (const bool minimal : {false, true}) {
    SCOPED_TRACE(minimal ? "minimal details" : "normal details");
    Preview(last);
    if (minimal != f.Checked(menus::mnu_AllDetOff)) f.mnu_AllDetOff_Click();
    ASSERT_EQ(f.Checked(menus::mnu_AllDetOff), minimal);
    f.Timer1.stop();
    f.PendingCommand.clear();
    f.Med_Preview->setPlayCount(1);
    f.Med_Preview->StartPlayback();
    world_.advance(3320);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QMetaObject::invokeMethod(&f.Timer1, "timeout", Qt::DirectConnection));
    ASSERT_EQ(Text(f.Lbl_Pos), "Time = 3.32 of 4.00");
    world_.advance(1000);  // past the end of the 4 s clip
    for (int i = 0; i < 100 && f.PendingCommand != "KILL"; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(f.PendingCommand, "KILL") << "the clip did not end";
    EXPECT_EQ(f.Med_Preview->CurrentPosition(), 0.0);
    EXPECT_EQ(Text(f.Lbl_Pos), "Time = 0.00 of 4.00");
  }
}

TEST_F(StatusWindow, StreamStatisticsFillTheStreamInfoWindowAndLeaveWhatThePlayerCannotGive) {
  struct Case {
    const char* what;
    std::optional<double> bandwidth, rate, lost;
    const char *label13, *label14, *label16, *label17;
    int bar;
  };
  const Case cases[] = {
      {"all given", 100000, 28000, 3, "100000", "28000", "3", "28.", 28},
      {"nothing given", std::nullopt, std::nullopt, std::nullopt, "kept", "kept", "kept", "N/A", 0},
      {"no bandwidth yet", std::nullopt, 28000, 0, "kept", "28000", "0", "N/A", 0},
  };
  FrmFileOpen& f = MainForm();
  // With the tool tips off the window stays for a local entry.
  gSettings.ToolTipsOn(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    media::sim::Clip clip;
    clip.duration = 4;
    clip.connectedBandwidth = c.bandwidth;
    clip.receptionRate = c.rate;
    clip.packetsLost = c.lost;
    world_.addClip(QString::fromStdString((media_ / "clip.mpg").string()), clip);
    Preview(1);
    info::frmStreamInfo& info = info::StreamInfoWindow();
    info.show();
    for (const char* name : {"Label13", "Label14", "Label16", "Label17", "Label19", "Label22", "Lbl_Codecs"})
      info.ValueLabel(name)->setText("kept");
    info.ProgressBar1->setValue(7);
    f.Timer1_Timer();
    EXPECT_EQ(Text(info.ValueLabel("Label13")), c.label13);
    EXPECT_EQ(Text(info.ValueLabel("Label14")), c.label14);
    EXPECT_EQ(Text(info.ValueLabel("Label16")), c.label16);
    EXPECT_EQ(Text(info.ValueLabel("Label17")), c.label17);
    EXPECT_EQ(info.ProgressBar1->value(), c.bar);
    // The player never gives a channel name or a contact address.
    EXPECT_EQ(Text(info.ValueLabel("Label19")), "kept");
    EXPECT_EQ(Text(info.ValueLabel("Label22")), "kept");
    EXPECT_EQ(Text(info.ValueLabel("Lbl_Codecs")), "video: mpeg1video\r\naudio: mp2\r\n");
    info.hide();
  }
}

// While the stream buffers, the buffering label shows the progress and the reception rate even when
// the player gives no connected bandwidth (as libmpv never does); " - Net Traffic" follows only
// where a bandwidth is given and half of it is above the rate.
TEST_F(StatusWindow, TheBufferingCaptionComesWithoutAConnectedBandwidth) {
  struct Case {
    const char* what;
    std::optional<double> bandwidth;
    const char* caption;
  };
  const Case cases[] = {
      {"no bandwidth", std::nullopt, "Buff = 40%  @ 28000 bps"},
      {"net traffic", 100000, "Buff = 40%  @ 28000 bps - Net Traffic"},
      {"enough bandwidth", 50000, "Buff = 40%  @ 28000 bps"},
  };
  FrmFileOpen& f = MainForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    media::sim::Clip clip;
    clip.duration = 4;
    clip.buffering = {{0, 40}};
    clip.connectedBandwidth = c.bandwidth;
    clip.receptionRate = 28000;
    world_.addClip(QString::fromStdString((media_ / "clip.mpg").string()), clip);
    Preview(1);
    ASSERT_EQ(f.Med_Preview->BufferingPercent(), 40);
    f.Lbl_StreamInfo->show();
    f.Lbl_Pos->show();
    f.Lbl_Buff->hide();
    f.Lbl_Buff->setText("");
    f.Timer1_Timer();
    EXPECT_EQ(Text(f.Lbl_Buff), c.caption);
    EXPECT_FALSE(f.Lbl_Buff->isHidden());
  }
}

// With the tool tips on, a local entry takes the Stream Info window away.
TEST_F(StatusWindow, ALocalEntryHidesTheStreamInfoWindowWhileToolTipsAreOn) {
  FrmFileOpen& f = MainForm();
  Preview(1);
  gSettings.ToolTipsOn(true);
  info::StreamInfoWindow().show();
  ASSERT_TRUE(info::StreamInfoWindow().isVisible());
  f.StatusTick = 9;
  f.Timer1_Timer();
  EXPECT_FALSE(info::StreamInfoWindow().isVisible());
  EXPECT_EQ(QTextDocumentFragment::fromHtml(f.filList->toolTip()).toPlainText().toStdString().rfind("Currently Playing clip.mpg - ", 0), 0u);
}

TEST_F(StatusWindow, EntryDetailsOfEachKind) {
  struct Case {
    const char* what;
    const char* file;
    Variant duration;
    std::string altName;
    const char *name, *duro, *reso, *zoomo;
    const char* storedResolution;  // "" when the entry's Resolution stays unset
  };
  const Case cases[] = {
      {"a video", "clip.avi", Variant::Double(125), " ", "clip.avi", "2m 05s", "320 x 240", "1", "320 x 240"},
      // 59.6 s is rounded before the minutes are taken.
      {"just under a minute", "clip.mpg", Variant::Double(59.6), "My clip", "My clip", "1m 00s", "320 x 240", "1",
       "320 x 240"},
      // A length that is no number replaces the previous entry's text.
      {"a length that is no number", "clip.mpg", Variant("N/A"), " ", "clip.mpg", "N/A", "320 x 240", "1", "320 x 240"},
      {"sound only", "tone.mp3", Variant::Double(2), " ", "tone.mp3", "0m 02s", "N/A", "N/A", ""},
  };
  FrmFileOpen& f = MainForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Movie& m = gMovies.Item(1);
    m.MovieName(c.file);
    m.AltName(c.altName);
    m.ZoomLevel(Variant::Long(1));
    m.Resolution(Variant());
    Preview(1);
    f.Lbl_Duro->setText("2m 05s");
    m.DurationTime(c.duration);
    m.IsDirty(false);
    f.Displaymovieinfo(1);
    EXPECT_EQ(Text(f.Lbl_Name), c.name);
    EXPECT_TRUE(f.Lbl_Name->isVisible());
    EXPECT_EQ(shell::Top(f.Lbl_Name), 500);
    EXPECT_NEAR(shell::Left(f.Lbl_Name) + shell::Width(f.Lbl_Name) / 2, f.Width() / 2, 1);
    EXPECT_EQ(Text(f.Lbl_Duro), c.duro);
    EXPECT_EQ(Text(f.Lbl_Reso), c.reso);
    EXPECT_EQ(Text(f.Lbl_Zoomo), c.zoomo);
    EXPECT_EQ(m.Resolution().toString(), c.storedResolution);
    EXPECT_FALSE(m.IsDirty());
    EXPECT_TRUE(f.Lbl_Pos->isVisible());
    EXPECT_TRUE(f.Lbl_Duro->isVisible());
  }
  // An entry number outside the collection leaves the values as they are.
  f.Displaymovieinfo(9);
  EXPECT_EQ(Text(f.Lbl_Duro), "0m 02s");
  // Minimal details hide the name, the details and the position text.
  f.SetChecked(menus::mnu_AllDetOff, true);
  f.Displaymovieinfo(1);
  EXPECT_FALSE(f.Lbl_Name->isVisible());
  EXPECT_FALSE(f.Lbl_Duro->isVisible());
  EXPECT_FALSE(f.Lbl_Pos->isVisible());
  f.SetChecked(menus::mnu_AllDetOff, false);
}

// A name above 40 characters takes two lines at 8 points.
TEST_F(StatusWindow, ALongNameTakesTwoLines) {
  FrmFileOpen& f = MainForm();
  const std::string name(45, 'n');
  gMovies.Item(1).AltName(name);
  f.Displaymovieinfo(1);
  EXPECT_EQ(Text(f.Lbl_Name), std::string(40, 'n') + "\n" + std::string(5, 'n'));
  EXPECT_EQ(f.Lbl_Name->font().pointSizeF(), 8);
  EXPECT_GT(shell::Height(f.Lbl_Name), 330);
}

}  // namespace
}  // namespace vyro
