// Show Minimal Details on the window: what each details mode leaves on screen for each kind of
// entry, for an empty collection and with no playlist row selected; and the helper that counts a
// failing test as met.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "settings_windows/frm_posit.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "transport/line_control.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vyro {
namespace {

TEST(Met, AFailingTestCountsAsMetAndTheEndOfTheProgramPassesThrough) {
  EXPECT_TRUE(shell::Met([] { return true; }));
  EXPECT_FALSE(shell::Met([] { return false; }));
  EXPECT_TRUE(shell::Met([]() -> bool { throw std::runtime_error("cannot evaluate"); }));
  EXPECT_THROW(shell::Met([]() -> bool { throw dialogs::ProgramEnded(0); }), dialogs::ProgramEnded);
}

// The preview's stream waits run on the players' virtual time: every pass lets 10 ms go by.
class DetailsModes : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    test::StartedWindowTest::SetUp();
    MainForm().SetPreviewClock([this] { return world_.now(); }, [this] {
      world_.advance(10);
      QCoreApplication::processEvents();
    });
  }
  void TearDown() override {
    if (MainFormLoaded()) MainForm().SetPreviewClock({}, {});
    test::StartedWindowTest::TearDown();
  }
  // Whether the preview player's own engine made call `op` (the icon window's connecting clip
  // plays on an engine of its own).
  bool PreviewCalled(const QString& op, const QString& arg = QString()) {
    const int engine = static_cast<media::sim::SimEngine*>(MainForm().Med_Preview->engine())->number();
    return std::any_of(world_.calls().begin(), world_.calls().end(), [&](const media::sim::Call& c) {
      return c.engine == engine && c.op == op && (arg.isNull() || c.arg == arg);
    });
  }
};

struct Box {
  double left, top, width, height;
};
Box BoxOf(const QWidget* w) { return {shell::Left(w), shell::Top(w), shell::Width(w), shell::Height(w)}; }

std::vector<Label*> CollectionDetails(FrmFileOpen& f) {
  return {f.Label13, f.Label20, f.Label18, f.Label17, f.Label15, f.Label12, f.Label11};
}
std::vector<Label*> ClipDetails(FrmFileOpen& f) {
  return {f.Lbl_Zoom, f.Lbl_Volume, f.Lbl_Res, f.lbl_Bal, f.Lbl_Active, f.Lbl_Duration, f.Lbl_Frames, f.Label14,
          f.Lbl_Size, f.Lbl_Looped, f.Lbl_Zoomo, f.Lbl_Volo, f.Lbl_Reso, f.Lbl_Balo, f.Lbl_Acto, f.Lbl_Duro,
          f.Lbl_Frameo, f.Lbl_Speedo, f.Lbl_Sizeo, f.Lbl_Loopo};
}

enum class Kind { Video, RealMedia, CD, Web, StreamASF, StreamOther };

struct Case {
  const char* what;
  Kind kind;
  const char* name;  // the entry's MovieName
};

const Case kCases[] = {
    {"video", Kind::Video, "clip.mpg"},
    {"RealMedia", Kind::RealMedia, "clip.rm"},
    {"CD track", Kind::CD, "Track02.cda"},
    {"web page", Kind::Web, "index.htm"},
    {"ASF stream", Kind::StreamASF, "http://127.0.0.1:9/live.asf"},
    {"other stream", Kind::StreamOther, "http://127.0.0.1:9/radio.mp3"},
};

bool IsStream(Kind k) { return k == Kind::StreamASF || k == Kind::StreamOther; }

// What minimal details leave: the playlist, its title, the name, the panels and the playlist buttons
// gone; the position text in the title's place; the menus and the hot spot's tip for the mode.
void ExpectMinimal(FrmFileOpen& f, const Case& c, const Box& label1, double streamInfoTopBefore) {
  EXPECT_TRUE(f.Checked(menus::mnu_AllDetOff));
  EXPECT_FALSE(f.filList->isVisible());
  EXPECT_FALSE(f.Label1->isVisible());
  EXPECT_FALSE(f.Lbl_Name->isVisible());
  for (Label* l : CollectionDetails(f)) EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
  for (Label* l : ClipDetails(f)) EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
  for (Label* l : {f.Image1, f.Image2, f.Image3, f.Image4, f.Img_MarkIn, f.Img_MarkOut})
    EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
  EXPECT_FALSE(f.ImageBlob->isVisible());
  EXPECT_FALSE(f.Lbl_Line->isVisible());
  EXPECT_TRUE(f.Lbl_Pos->isVisible());
  EXPECT_EQ(shell::Top(f.Lbl_Pos), label1.top);
  EXPECT_EQ(shell::Left(f.Lbl_Pos), label1.left + 250);
  if (c.kind == Kind::CD) {
    EXPECT_EQ(shell::Top(f.Lbl_StreamInfo), streamInfoTopBefore);
  } else if (c.kind == Kind::StreamOther) {
    // The fresh preview of a stream that works shows the stream info at its minimal place.
    EXPECT_TRUE(f.Lbl_StreamInfo->isVisible());
    EXPECT_EQ(shell::Top(f.Lbl_StreamInfo), 5100);
  } else if (c.kind == Kind::Video) {
    EXPECT_EQ(shell::Top(f.Lbl_StreamInfo), 5100);  // even while hidden
  } else {
    EXPECT_EQ(shell::Top(f.Lbl_StreamInfo), f.Lbl_StreamInfo->isVisible() ? 5100 : streamInfoTopBefore);
  }
  EXPECT_FALSE(f.Med_AudAnim->isVisible());
  EXPECT_TRUE(f.Med_AudAnim->FileName().isEmpty());
  EXPECT_TRUE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer5.isActive());
  EXPECT_TRUE(f.MenuEnabled(menus::mnu_Position));
  EXPECT_FALSE(f.MenuEnabled(menus::mnu_Showfillist));
  EXPECT_EQ(f.Lbl_MinDets->toolTipText(), "Normal Details Mode");
}

// What normal details leave, the video box included.
void ExpectNormal(FrmFileOpen& f, const Case& c) {
  EXPECT_FALSE(f.Checked(menus::mnu_AllDetOff));
  EXPECT_TRUE(f.filList->isVisible());
  EXPECT_TRUE(f.Label1->isVisible());
  EXPECT_TRUE(f.Lbl_Name->isVisible());
  // The entry details put the name at the top, a CD track's too.
  EXPECT_EQ(shell::Top(f.Lbl_Name), 500);
  for (Label* l : CollectionDetails(f)) EXPECT_TRUE(l->isVisible()) << l->objectName().toStdString();
  for (Label* l : ClipDetails(f)) EXPECT_TRUE(l->isVisible()) << l->objectName().toStdString();
  EXPECT_TRUE(f.Lbl_Pos->isVisible());
  EXPECT_EQ(shell::Left(f.Lbl_Pos), 4150);
  EXPECT_EQ(shell::Top(f.Lbl_Pos), 3500);
  EXPECT_EQ(shell::Top(f.Lbl_StreamInfo), 3480);
  EXPECT_FALSE(f.Med_AudAnim->isVisible());
  EXPECT_TRUE(f.Med_AudAnim->FileName().isEmpty());
  EXPECT_TRUE(f.Timer1.isActive());
  EXPECT_EQ(f.Timer4.isActive(), gSettings.CDAutoAnim());
  EXPECT_FALSE(f.MenuEnabled(menus::mnu_Position));
  EXPECT_TRUE(f.MenuEnabled(menus::mnu_Showfillist));
  EXPECT_FALSE(settings_windows::Frm_Posit().Loaded());
  EXPECT_EQ(f.Lbl_MinDets->toolTipText(), "Minimum Details Mode - dbl click to Position");

  const double marker = shell::Left(f.LblMarker), w = f.Width();
  const double videoTop = 500 + 1.5 * shell::Height(f.Lbl_Name);
  const Box mp = BoxOf(f.Med_Preview);
  EXPECT_EQ(mp.width, 3700);
  EXPECT_EQ(mp.height, 2155);
  if (c.kind == Kind::RealMedia) {
    const Box rm = BoxOf(f.RealAudio1);
    EXPECT_EQ(rm.top, std::nearbyint(videoTop));
    EXPECT_NEAR(rm.left, (w - marker) / 2 + marker - rm.width / 2, 0.5);
    // The entry details centre the name on the window afterwards.
    EXPECT_NEAR(shell::Left(f.Lbl_Name) + shell::Width(f.Lbl_Name) / 2, w / 2, 1);
    EXPECT_EQ(mp.left, 20000);  // sized, not moved
  } else if (c.kind != Kind::CD) {
    EXPECT_EQ(mp.top, std::nearbyint(videoTop));
    EXPECT_NEAR(mp.left, (w - marker) / 2 + marker - 3700 / 2.0, 0.5);
    EXPECT_EQ(shell::Left(f.RealAudio1), 20000);
  }
}

TEST_F(DetailsModes, EachModeLeavesItsLayoutForEachKindOfEntry) {
  FrmFileOpen& f = MainForm();
  world_.addClip(QString::fromStdString((media_ / "clip.rm").string()), {});
  media::sim::Clip radio;  // a sound-only stream that works
  radio.width = radio.height = 0;
  radio.frameRate = 0;
  radio.duration = 60;
  world_.addClip("http://127.0.0.1:9/radio.mp3", radio);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(f.Checked(menus::mnu_AllDetOff));
    Movie& m = gMovies.Item(1);
    m.MovieName(c.name);
    m.IsTrueRM(c.kind == Kind::RealMedia);
    m.IsHTML(c.kind == Kind::Web);
    f.filList->setCurrentRow(0);
    f.Img_MarkIn->show();
    f.Img_MarkOut->show();
    shell::SetLeft(f.Med_Preview, 20000);
    shell::SetTop(f.Lbl_Name, 640);
    settings_windows::Frm_Posit().Show();
    const double streamInfoTop = shell::Top(f.Lbl_StreamInfo);
    const Box label1 = BoxOf(f.Label1);
    f.Med_Preview->PausePlayback();
    // A stream starts by itself only when the player starts what it loads: here nothing may tell
    // it to play.
    if (IsStream(c.kind)) f.Med_Preview->setStartOnLoad(false);
    world_.clearCalls();

    f.mnu_AllDetOff_Click();
    EXPECT_FALSE(f.Img_MarkIn->isVisible());
    EXPECT_FALSE(f.Img_MarkOut->isVisible());
    if (c.kind == Kind::Web) {
      // A web page stays in normal details: only the marks went.
      EXPECT_FALSE(f.Checked(menus::mnu_AllDetOff));
      EXPECT_TRUE(f.filList->isVisible());
      EXPECT_TRUE(f.Lbl_Name->isVisible());
      EXPECT_FALSE(PreviewCalled("play"));
      continue;
    }
    ExpectMinimal(f, c, label1, streamInfoTop);
    // Every entry but a stream plays on (the preview player still holds the last clip it had).
    EXPECT_EQ(PreviewCalled("play"), !IsStream(c.kind));
    if (c.kind == Kind::StreamOther) {
      EXPECT_TRUE(PreviewCalled("open", "http://127.0.0.1:9/radio.mp3"));  // previewed again
    }
    if (c.kind == Kind::Video) {
      EXPECT_EQ(shell::Width(f.Med_Preview), 6660);
    }
    if (c.kind == Kind::CD || c.kind == Kind::RealMedia) {
      EXPECT_EQ(shell::Left(f.Med_Preview), 20000);
    }
    if (c.kind == Kind::RealMedia) {
      EXPECT_EQ(shell::Width(f.RealAudio1), 6290);
    }

    f.Med_Preview->PausePlayback();
    world_.clearCalls();
    f.mnu_AllDetOff_Click();
    ExpectNormal(f, c);
    EXPECT_EQ(PreviewCalled("play"), !IsStream(c.kind));
  }
}

// Minimal details take the slider's track away with its thumb and click strip; the slider is laid
// out again for the mode afterwards.
TEST_F(DetailsModes, MinimalDetailsTakeTheSlidersTrackAwayBeforeLayingItOutAgain) {
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(0);
  f.SetChecked(menus::mnu_ShowSlider, true);
  f.ShowSliderStuff(false);
  ASSERT_TRUE(f.Line1->isVisible());
  // Whether the track was hidden on the way.
  struct HideSpy : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      hides += e->type() == QEvent::Hide;
      return false;
    }
  } spy;
  f.Line1->installEventFilter(&spy);
  f.mnu_AllDetOff_Click();
  f.Line1->removeEventFilter(&spy);
  ASSERT_TRUE(f.Checked(menus::mnu_AllDetOff));
  EXPECT_GE(spy.hides, 1);
  EXPECT_TRUE(f.Line1->isVisible());
  f.mnu_AllDetOff_Click();
}

TEST_F(DetailsModes, AStreamOtherThanASFIsPreviewedAgainWithTheFitToSizeDisplayAndNotPlayed) {
  FrmFileOpen& f = MainForm();
  const QString radio = "http://127.0.0.1:9/radio.mp3";
  media::sim::Clip clip;
  clip.duration = 60;
  world_.addClip(radio, clip);
  gMovies.Item(1).MovieName(radio.toStdString());
  gMovies.Item(1).LoopEnd(Variant::Double(0));  // the stream's own length becomes its section
  f.filList->setCurrentRow(0);
  f.PreviewMovie(1, false);
  world_.advance(100);
  f.Med_Preview->setCurrentPosition(12);
  f.Med_Preview->setDisplaySize(0);
  f.Med_Preview->setStartOnLoad(false);
  world_.clearCalls();
  f.mnu_AllDetOff_Click();
  EXPECT_TRUE(PreviewCalled("open", radio));  // previewed again
  // It resumes at the position it had.
  EXPECT_TRUE(std::any_of(world_.calls().begin(), world_.calls().end(), [](const media::sim::Call& c) {
    return c.op == "seek" && std::abs(c.arg.toDouble() - 12) < 0.01;
  }));
  EXPECT_EQ(f.Med_Preview->DisplaySize(), 4);
  EXPECT_FALSE(PreviewCalled("play"));  // a stream is not told to play
}

TEST_F(DetailsModes, ARealAudioFileTakesUpItsAnimationInMinimalDetails) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(1).MovieName("song.ra");
  f.filList->setCurrentRow(0);
  for (bool autoAnim : {true, false}) {
    SCOPED_TRACE(autoAnim);
    gSettings.CDAutoAnim(autoAnim);
    f.SetChecked(menus::mnu_AllDetOff, false);
    f.Timer4.stop();
    f.Label2->hide();
    f.mnu_AllDetOff_Click();
    ASSERT_TRUE(f.Checked(menus::mnu_AllDetOff));
    // On: the toggle switched it on and stored that. Off: the toggle switched it off and cleared it.
    EXPECT_TRUE(f.Label2->isVisible());
    EXPECT_EQ(f.Timer4.isActive(), autoAnim);
    EXPECT_EQ(gSettings.CDAutoAnim(), autoAnim);
    EXPECT_EQ(gAnimsStopped, !autoAnim);
  }
}

TEST_F(DetailsModes, AnEmptyCollectionChangesNothing) {
  FrmFileOpen& f = MainForm();
  gMovies.Clear();
  for (bool minimal : {false, true}) {
    SCOPED_TRACE(minimal);
    f.SetChecked(menus::mnu_AllDetOff, minimal);
    f.Img_MarkIn->show();
    const Box before = BoxOf(f.Med_Preview);
    world_.clearCalls();
    f.mnu_AllDetOff_Click();
    EXPECT_EQ(f.Checked(menus::mnu_AllDetOff), minimal);
    EXPECT_TRUE(f.Img_MarkIn->isVisible());
    const Box after = BoxOf(f.Med_Preview);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.width, before.width);
    EXPECT_TRUE(world_.calls().empty());
  }
}

TEST_F(DetailsModes, WithNoRowSelectedMinimalStopsAtOnceAndNormalPlacesNoVideo) {
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(-1);
  ASSERT_EQ(f.iCurMov(), 0);

  // To minimal: the entry cannot be looked up, so only the marks go.
  f.Img_MarkIn->show();
  f.mnu_AllDetOff_Click();
  EXPECT_FALSE(f.Img_MarkIn->isVisible());
  EXPECT_FALSE(f.Checked(menus::mnu_AllDetOff));
  EXPECT_TRUE(f.filList->isVisible());

  // Back to normal: the menus' refresh on the way makes row 0 the selection (the menu rules select
  // the first row when none is), so the first entry's box is placed in the normal layout.
  f.SetChecked(menus::mnu_AllDetOff, true);
  f.filList->setCurrentRow(-1);
  shell::SetTwipsGeometry(f.Med_Preview, 20000, 900, 100, 100);
  shell::SetTop(f.Lbl_Name, 640);
  f.mnu_AllDetOff_Click();
  EXPECT_FALSE(f.Checked(menus::mnu_AllDetOff));
  EXPECT_EQ(f.filList->currentRow(), 0);
  const Box b = BoxOf(f.Med_Preview);
  EXPECT_NE(b.left, 20000);
  EXPECT_EQ(b.width, 3700);
  EXPECT_EQ(b.height, 2155);
  EXPECT_TRUE(f.filList->isVisible());
  EXPECT_TRUE(f.Lbl_Duration->isVisible());
}

}  // namespace
}  // namespace vyro
