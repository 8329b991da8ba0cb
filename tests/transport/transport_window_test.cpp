// The transport's window code on the simulated players: the slider's readers, the viewer's space
// key, the Direct Position dialog's section end, the key table's mapping and its single run from
// the playlist, reverse play without a file, the readout's painting and the sweep's steps.
#include "base/twips.h"
#include "platform/desktop/desktop.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "remote/effects.h"
#include "support/main_window_fixture.h"
#include "transport/direct_position.h"
#include "transport/frm_position.h"
#include "transport/line_control.h"
#include "transport/slider_math.h"
#include "transport/transport_part.h"
#include "transport/transport_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPixmap>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>
#include <string>

namespace vyro {
namespace {

using shell::Left;
using shell::SetLeft;

class TransportWindowTest : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    f().filList->setCurrentRow(0);
    f().PreviewMovie(1, true);
    f().Med_Preview->PausePlayback();
    gPreviewPlaying = false;
  }
  FrmFileOpen& f() { return MainForm(); }
  // The slider shown for the current entry without the sweep.
  void ShowSlider() {
    f().SetChecked(menus::mnu_ShowSlider, true);
    f().SweepDone = true;
    f().ShowSliderStuff(false);
    ASSERT_TRUE(f().Line1->isVisible());
  }
  transport::Track TrackNow() { return {f().Line1->X1(), f().Line1->X2(), f().Line1->Y1()}; }
  // The Left at `pct` percent as the readers take it back (the integer unit).
  double LeftAt(int pct) { return TrackNow().x1 + pct * *transport::IntUnit(TrackNow()); }
  void Release(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(target, &e);
  }
};

// The readers take the length from the player: the position label may still show frames (or the
// previous entry's length) and must not change the seconds a drag, click or mark stores.
TEST_F(TransportWindowTest, ReadersTakeTheLengthFromThePlayerNotThePositionLabel) {
  ShowSlider();
  f().Lbl_Pos->setText("Frame = 10.00 of 100.00");
  SetLeft(f().ImageBlob, LeftAt(50));
  SetLeft(f().Img_MarkIn, LeftAt(50));
  EXPECT_EQ(f().PosPctToSecs(), 2);  // half of the 4 s clip, not half of 100
  EXPECT_EQ(f().PosPctToSecsMark(0), 2.0);
  // Shown in frames, the player still gives its length in seconds.
  f().Med_Preview->setPositionUnit(1);
  EXPECT_EQ(f().PosPctToSecs(), 2);
  EXPECT_EQ(f().Med_Preview->PositionUnit(), 1);
}

TEST_F(TransportWindowTest, ThumbReleaseSeeksToTheComputedSecondAndStaysPausedWhenPaused) {
  ShowSlider();
  world_.clearCalls();
  SetLeft(f().ImageBlob, LeftAt(50));
  f().ImageBlob_MouseUp(1, 0, 0, 0);
  EXPECT_EQ(f().Med_Preview->PlayPositionSeconds(), 2);
  // The preview stays paused (the window's animation players may play meanwhile, on their timers).
  EXPECT_FALSE(f().Med_Preview->Playing());
  EXPECT_TRUE(f().Timer5.isActive());
  EXPECT_FALSE(f().SlideFlag);
}

TEST_F(TransportWindowTest, APressDuringADragKeepsTheEarlierGrab) {
  ShowSlider();
  SetLeft(f().ImageBlob, LeftAt(10));
  f().ImageBlob_MouseDown(1, 0, 60, 0);
  const int32_t grab = f().SlideGrabX, left = f().SlideLeft;
  SetLeft(f().ImageBlob, LeftAt(30));
  f().ImageBlob_MouseDown(1, 0, 120, 0);
  EXPECT_EQ(f().SlideGrabX, grab);
  EXPECT_EQ(f().SlideLeft, left);
  EXPECT_EQ(f().SlideDownX, 120);
  // A move far to the right stops at the track's end less the thumb's width.
  f().ImageBlob_MouseMove(1, 0, 1e6, 0);
  EXPECT_EQ(Left(f().ImageBlob), f().Line1->X2() - shell::Width(f().ImageBlob));
}

// The outside viewer's space key goes to the viewer's window only, never to the active window.
TEST_F(TransportWindowTest, SpaceGoesOnlyToTheViewerWindow) {
  gMovies.Item(1).IsTrueQT4(true);
  {
    desktop::ScopedSimulation desk;
    const desktop::WindowId viewer = desk->addWindow("clip - VyroPlayer Vyro");
    const desktop::WindowId other = desk->addWindow("Some other program");  // on top, active
    f().Img_Play_Click();
    EXPECT_EQ(desk->window(viewer)->keys, std::vector<desktop::Key>{desktop::Key::Space});
    EXPECT_TRUE(desk->window(other)->keys.empty());
    f().Lbl_PauseGraphic_Click();
    EXPECT_EQ(desk->window(viewer)->keys.size(), 2u);
    EXPECT_TRUE(desk->window(other)->keys.empty());
  }
  {
    desktop::ScopedSimulation desk;
    const desktop::WindowId other = desk->addWindow("Some other program");
    f().Img_Play_Click();
    EXPECT_TRUE(desk->window(other)->keys.empty());
    for (const auto& c : desk->calls) EXPECT_NE(c.kind, "key");
  }
}

// Apply with "Set Markout Point" refuses an end at or before the start, with the box, and the
// section then runs to the clip's end.
TEST_F(TransportWindowTest, MarkOutApplyRefusesAnEndAtOrBeforeTheStart) {
  struct Case {
    double end;
    bool refused;
    double stored;
  } cases[] = {{1.0, true, 4.0}, {2.0, true, 4.0}, {3.0, false, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    dlg_->calls.clear();
    f().filList->setCurrentRow(0);
    gMovies.Item(1).LoopStart(Variant::Double(2.0));
    gMovies.Item(1).LoopEnd(Variant::Double(4.0));
    f().Med_Preview->PausePlayback();
    f().Med_Preview->setPositionUnit(0);
    f().Med_Preview->setPlayPositionSeconds(c.end);
    transport::FrmPosition* d = f().Frm_Position();
    d->Opt_Whatto[1]->setChecked(true);
    d->Cmd_Done_Click();
    EXPECT_EQ(Count("MsgBox"), c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_EQ(dlg_->calls.at(0).prompt, "End point must be after Start point.");
    }
    EXPECT_DOUBLE_EQ(gMovies.Item(1).LoopEnd().toDouble(), c.stored);
    f().UnloadFrm_Position();
  }
}

// Done with "Set Markout Point": the preview that follows Apply closes the dialog, and none is
// left loaded.
TEST_F(TransportWindowTest, DoneWithMarkOutLeavesNoDialogLoaded) {
  gMovies.Item(1).DurationTime(Variant("4"));
  f().Med_Preview->setPositionUnit(0);
  f().Med_Preview->setPlayPositionSeconds(0.4);
  f().Picture4_Click();
  QPointer<transport::FrmPosition> d = f().Frm_Position();
  ASSERT_TRUE(d->isVisible());
  d->Opt_Whatto[1]->setChecked(true);
  d->Cmd_Cancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(d.isNull());
  EXPECT_TRUE(f().findChildren<transport::FrmPosition*>().isEmpty());
}

// Qt's comma is not the key table's Print (44): the comma key rewinds five frames.
TEST_F(TransportWindowTest, KeysMapThroughTheTableNotQtsValues) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    double frames;
  } cases[] = {{Qt::Key_Comma, Qt::NoModifier, 15},
               {Qt::Key_Less, Qt::ShiftModifier, 15},
               {Qt::Key_Period, Qt::NoModifier, 25},
               {Qt::Key_Print, Qt::NoModifier, 19},
               {Qt::Key_Delete, Qt::NoModifier, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.key));
    f().Med_Preview->setPositionUnit(1);
    f().Med_Preview->setPlayPosition(20);
    Release(&f(), c.key, c.mods);
    f().Med_Preview->setPositionUnit(1);
    EXPECT_EQ(f().Med_Preview->PlayPosition(), c.frames);
  }
}

// A key released in the playlist acts once: Space plays and does not pause again.
TEST_F(TransportWindowTest, SpaceInThePlaylistTogglesOnce) {
  f().SetChecked(menus::mnu_ShowSlider, true);
  world_.clearCalls();
  Release(f().filList, Qt::Key_Space);
  EXPECT_TRUE(gPreviewPlaying);
  EXPECT_EQ(world_.count("pause"), 0);
  Release(f().filList, Qt::Key_Space);
  EXPECT_FALSE(gPreviewPlaying);
  EXPECT_EQ(world_.count("pause"), 1);
}

// The pause/play toggles pause a clip that plays, and play it again, whatever way it came to play:
// Play after the clip had played to its end (previews not looping, no slider), and a one-frame step
// back on the first frame, which cannot move. Both leave the play button lit and the preview marked
// as playing; before, the first left play unlit and the second lit pause, both with the flag clear
// while the clip played. Each toggle: the pause hot spot (mini mode's too) and Space (the remote's
// Pause and Play).
TEST_F(TransportWindowTest, TheTogglesPauseAClipThatPlaysWhateverWayItCameToPlay) {
  f().SetChecked(menus::mnu_ShowSlider, false);
  f().SetChecked(menus::mnu_Looping, false);
  f().SetChecked(menus::mnu_LoopCollectionsOnPlayback, false);
  // The last entry: its end leaves nothing to preview next.
  f().filList->setCurrentRow(1);
  f().PreviewMovie(2, true);
  media::MediaPlayer* p = f().Med_Preview;
  p->setPlayCount(1);
  const auto paused = [&] { return p->engine()->paused(); };
  struct Road {
    const char* what;
    std::function<void()> take;
    bool flagAfter;        // what the road leaves gPreviewPlaying at
    const char* buttons;   // and the play and pause buttons' state
  };
  const Road roads[] = {
      {"Play after the end",
       [&] {
         f().Img_Play_Click();
         world_.advance(4500);  // past the end of the 4 s clip
         ASSERT_EQ(f().PendingCommand, "KILL");
         ASSERT_TRUE(paused());
         ASSERT_EQ(f().ButtonState(), "");
         f().Img_Play_Click();
       },
       true, "PLAYING"},
      {"a step back on the first frame",
       [&] {
         p->setPositionUnit(1);
         p->setPlayPosition(0);
         f().Img_Play_Click();
         f().Rew1();
       },
       true, "PLAYING"},
  };
  struct Toggle {
    const char* what;
    std::function<void()> press;
  };
  const Toggle toggles[] = {{"the pause hot spot", [&] { f().Lbl_PauseGraphic_Click(); }},
                            {"Space", [&] { Release(f().filList, Qt::Key_Space); }}};
  for (const Road& road : roads)
    for (const Toggle& toggle : toggles) {
      SCOPED_TRACE(std::string(road.what) + ", " + toggle.what);
      f().Image8_Click();
      f().PendingCommand.clear();
      road.take();
      ASSERT_FALSE(paused());
      EXPECT_EQ(gPreviewPlaying, road.flagAfter);
      EXPECT_EQ(f().ButtonState(), road.buttons);
      toggle.press();
      EXPECT_TRUE(paused()) << "the toggle did not pause";
      toggle.press();
      EXPECT_FALSE(paused()) << "the toggle did not play again";
    }

  // Reverse play holds the player paused between its steps: the pause hot spot ends it and
  // leaves the clip paused, it does not play it forward beside the steps.
  f().Image8_Click();
  p->setPositionUnit(1);
  p->setPlayPosition(50);
  f().EnableReverse();
  ASSERT_TRUE(f().Timer7.isActive());
  f().Timer7_Timer();
  ASSERT_TRUE(paused());
  f().Lbl_PauseGraphic_Click();
  EXPECT_FALSE(f().Timer7.isActive());
  EXPECT_TRUE(paused());
}

TEST_F(TransportWindowTest, ShiftWithAnEmptyCollectionOpensAddMedia) {
  gMovies.Clear();
  f().filList->clear();
  dlg_->calls.clear();
  Release(&f(), Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(TransportWindowTest, AReverseTickWithNoFileSwitchesReversePlayOff) {
  f().Med_Preview->setClipSource("");
  f().Timer7.start();
  f().Timer7_Timer();
  EXPECT_FALSE(f().Timer7.isActive());
}

TEST_F(TransportWindowTest, ShiftReleaseOnPlayStartsReversePlayAtTheRatesInterval) {
  struct Case {
    double rate;
    int shift;
    bool on;
    int interval;
  } cases[] = {{1.0, 1, true, 100}, {0.5, 1, true, 120}, {0.25, 1, true, 240}, {2.0, 1, true, 100},
               {1.0, 3, false, 0},  {1.0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    f().Timer7.stop();
    f().Med_Preview->setPlayRate(c.rate);
    f().Lbl_PlayGraphic_MouseUp(1, c.shift);
    EXPECT_EQ(f().Timer7.isActive(), c.on);
    if (c.on) {
      EXPECT_EQ(f().Timer7.interval(), c.interval);
    }
  }
  f().Timer7.stop();
}

bool HasColour(const QLabel* l, QRgb colour) {
  const QImage img = l->pixmap().toImage();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) return true;
  return false;
}

// The thumb and the marks are boxes edged in black, the memo points discs on a clear ground, each
// the size of its control and in its own colour.
TEST_F(TransportWindowTest, TheSlidersPartsShowTheirOwnPictures) {
  struct Case {
    Label* label;
    QRgb fill;
    bool round;
  };
  for (const Case& c : {Case{f().ImageBlob, qRgb(0xc0, 0xc0, 0xc0), false}, Case{f().Img_MarkIn, qRgb(99, 231, 24), false},
                        Case{f().Img_MarkOut, qRgb(228, 227, 28), false}, Case{f().Img_Mark1, qRgb(0x40, 0x80, 0xff), true},
                        Case{f().Img_Mark2, qRgb(0x40, 0x80, 0xff), true}, Case{f().Img_Mark3, qRgb(0x40, 0x80, 0xff), true}}) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    const QImage img = c.label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(img.size(), QSize(TwipsToPixelsX(shell::Width(c.label)), TwipsToPixelsY(shell::Height(c.label))));
    const int right = img.width() - 1, bottom = img.height() - 1;
    if (c.round) {
      EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), c.fill);
      for (QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        EXPECT_EQ(qAlpha(img.pixel(corner)), 0) << corner.x() << "," << corner.y();
      const QRgb top = img.pixel(img.width() / 2, 0);  // the edge, partly covered
      EXPECT_GT(qAlpha(top), 0);
      EXPECT_LT(qBlue(top), 0x40);
    } else {
      for (QPoint edge : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        EXPECT_EQ(img.pixel(edge), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
      if (img.width() > 2 && img.height() > 2) {
        EXPECT_EQ(img.pixel(1, 1), c.fill);
      }
    }
  }
}

TEST_F(TransportWindowTest, TheReadoutPaintsCellsInItsInkAndTakesTheirWidth) {
  struct Case {
    bool small;
    double width;
  } cases[] = {{true, 1050}, {false, 850}};
  for (const Case& c : cases) {
    gSmallFonts = c.small;
    std::string text = "02:05:3130";
    f().DisplayDigital(f().Picture4, text, 0);
    EXPECT_EQ(shell::Width(f().Picture4), c.width);
    EXPECT_EQ(shell::Height(f().Picture4), 150);
    EXPECT_TRUE(HasColour(f().Picture4, qRgb(0, 255, 255)));
  }
  gSmallFonts = true;
  std::string empty;
  f().DisplayDigital(f().Picture4, empty, 2);
  EXPECT_EQ(empty, "  ");
  EXPECT_EQ(shell::Width(f().Picture4), 210);
  std::string eight = "8";
  f().DisplayDigital(f().Picture4, eight, 2);
  EXPECT_TRUE(HasColour(f().Picture4, qRgb(228, 227, 28)));
  f().DisplayDigital(f().Picture4, eight, 1);
  EXPECT_TRUE(HasColour(f().Picture4, qRgb(99, 231, 24)));
  EXPECT_FALSE(HasColour(f().Picture4, qRgb(228, 227, 28)));
}

TEST_F(TransportWindowTest, TheSliderTickFollowsTheOutMarkInYellow) {
  gMovies.Item(1).DurationTime(Variant("4"));
  gMovies.Item(1).DurationFrames(Variant("100"));
  ShowSlider();
  f().GlideDone = true;
  f().MarkOutFlag = true;
  f().Timer5_Timer();
  EXPECT_TRUE(f().Picture4->isVisible());
  EXPECT_TRUE(HasColour(f().Picture4, qRgb(228, 227, 28)));
  f().MarkOutFlag = false;
  f().Timer5_Timer();
  EXPECT_TRUE(HasColour(f().Picture4, qRgb(0, 255, 255)));
}

// A virtual clock: each pause moves it on, and every pass records the thumb's place.
class StepClock : public transport::WaitClock {
 public:
  explicit StepClock(QWidget* thumb) : thumb_(thumb) {}
  int64_t NowMs() override { return now_; }
  void Pump() override {
    now_ += 21;
    const double left = Left(thumb_);
    if (lefts.empty() || lefts.back() != left) lefts.push_back(left);
  }
  std::vector<double> lefts;

 private:
  QWidget* thumb_;
  int64_t now_ = 0;
};

// The menu entry "Show Slider Control" switches the slider on and off, once per click.
TEST_F(TransportWindowTest, TheMenuEntrySwitchesTheSliderOncePerClick) {
  f().SetChecked(menus::mnu_ShowSlider, false);
  auto previous = transport::ExchangeWaitClock(std::make_unique<StepClock>(f().ImageBlob));
  f().Action(menus::mnu_ShowSlider)->trigger();
  EXPECT_TRUE(f().Checked(menus::mnu_ShowSlider));
  EXPECT_TRUE(f().Line1->isVisible());
  EXPECT_TRUE(f().Timer5.isActive());
  f().Action(menus::mnu_ShowSlider)->trigger();
  transport::ExchangeWaitClock(std::move(previous));
  EXPECT_FALSE(f().Checked(menus::mnu_ShowSlider));
  EXPECT_FALSE(f().Line1->isVisible());
  EXPECT_FALSE(f().Timer5.isActive());
}

// Switching the slider on sweeps the thumb in visible steps, timed by the injected clock: on the
// 3410-twip track of the normal layout, 12 steps left, the left end, then 3 steps right.
TEST_F(TransportWindowTest, SwitchingTheSliderOnSweepsTheThumbOnTheInjectedClock) {
  f().SetChecked(menus::mnu_ShowSlider, false);
  f().Line1->hide();
  auto* clock = new StepClock(f().ImageBlob);
  auto previous = transport::ExchangeWaitClock(std::unique_ptr<transport::WaitClock>(clock));
  f().mnu_ShowSliderDummy();
  const std::vector<double> lefts = clock->lefts;
  transport::ExchangeWaitClock(std::move(previous));
  EXPECT_TRUE(f().Checked(menus::mnu_ShowSlider));
  EXPECT_TRUE(f().SweepDone);
  EXPECT_FALSE(f().GlideDone);
  const double x1 = f().Line1->X1(), x2 = f().Line1->X2();
  ASSERT_EQ(x2 - x1, 3410);
  std::vector<double> expected;
  for (int i = 1; i <= 12; ++i) expected.push_back(x2 - 285 * i);
  expected.push_back(x1);
  for (int i = 1; i <= 3; ++i) expected.push_back(x1 + 350 * i);
  EXPECT_EQ(lefts, expected);
  // Off again: the slider, its marks, the memo points and the readout are hidden.
  f().mnu_ShowSliderDummy();
  EXPECT_FALSE(f().Line1->isVisible());
  EXPECT_FALSE(f().Timer5.isActive());
}

TEST_F(TransportWindowTest, TheMarksStandAtTheSectionAndHideWhileTheUnitIsFrames) {
  gMovies.Item(1).LoopStart(Variant::Double(1.0));
  gMovies.Item(1).LoopEnd(Variant::Double(2.0));
  ShowSlider();
  const transport::Track t = TrackNow();
  const double u = transport::RealUnit(t);
  EXPECT_TRUE(f().Img_MarkIn->isVisible());
  EXPECT_DOUBLE_EQ(Left(f().Img_MarkIn) + shell::Width(f().Img_MarkIn) / 2, t.x1 + 25 * u);
  EXPECT_DOUBLE_EQ(Left(f().Img_MarkOut) + shell::Width(f().Img_MarkOut) / 2, t.x1 + 50 * u);
  f().Med_Preview->setPositionUnit(1);
  f().ShowSliderStuff(true);
  EXPECT_FALSE(f().Img_MarkIn->isVisible());
  EXPECT_FALSE(f().Img_MarkOut->isVisible());
}

TEST_F(TransportWindowTest, MemoPointsFillOneTwoThreeAndOnlyTheFirstSeeks) {
  ShowSlider();
  f().Med_Preview->setPlayPositionSeconds(0);
  const double stripLeft = Left(f().Lbl_Line);
  f().Lbl_Line_MouseUp(2, 0, LeftAt(50) - stripLeft + 120, 0);
  EXPECT_TRUE(f().Img_Mark1->isVisible());
  EXPECT_EQ(f().Med_Preview->PlayPositionSeconds(), 2);  // memo point 1 also seeks
  f().Lbl_Line_MouseUp(2, 0, 100, 0);
  f().Lbl_Line_MouseUp(2, 0, 200, 0);
  f().Lbl_Line_MouseUp(2, 0, 300, 0);
  EXPECT_TRUE(f().Img_Mark2->isVisible());
  EXPECT_TRUE(f().Img_Mark3->isVisible());
  EXPECT_EQ(Left(f().Img_Mark3), stripLeft + 300 - 120);  // the fourth moved memo point 3
  f().Img_Mark_MouseUp(f().Img_Mark2, 2, 0, 0, 0);
  EXPECT_FALSE(f().Img_Mark2->isVisible());
  EXPECT_EQ(Left(f().Img_Mark2), transport::MemoParkedLeft);
}

TEST_F(TransportWindowTest, HoldRepeatsOnTimer8TicksUntilTheRelease) {
  f().Med_Preview->setPositionUnit(1);
  f().Med_Preview->setPlayPosition(10);
  f().StepHotspot_MouseDown(f().Lbl_Snglfrbackdummy);
  EXPECT_TRUE(f().Timer8.isActive());
  for (int i = 0; i < 3; ++i) f().Timer8_Timer();
  EXPECT_EQ(f().Med_Preview->PlayPosition(), 7);
  f().StepHotspot_MouseUp(f().Lbl_Snglfrbackdummy);
  f().Med_Preview->setPositionUnit(1);
  f().Timer8_Timer();
  EXPECT_EQ(f().Med_Preview->PlayPosition(), 7);
  f().Timer8.stop();
}

TEST_F(TransportWindowTest, Rew5LeavesSecondsAndAReleaseRestoresTheSavedUnit) {
  f().Med_Preview->setPositionUnit(1);
  f().Med_Preview->setPlayPosition(20);
  f().Med_Preview->setPositionUnit(0);
  f().StepHotspot_MouseDown(f().Lbl_F1Dummy);
  f().StepHotspot_MouseUp(f().Lbl_F1Dummy);
  f().StepHotspot_Click(f().Lbl_F1Dummy);  // saves the unit (seconds), steps in frames
  EXPECT_EQ(gSavedFrameMode, 0);
  EXPECT_EQ(f().Med_Preview->PositionUnit(), 1);
  EXPECT_EQ(f().Med_Preview->PlayPosition(), 21);
  f().Rew5();
  EXPECT_EQ(f().Med_Preview->PositionUnit(), 0);
  f().StepHotspot_MouseUp(f().Lbl_F1Dummy);
  EXPECT_EQ(f().Med_Preview->PositionUnit(), gSavedFrameMode);
  f().Timer8.stop();
}

// The marks' releases store seconds from the mark's place, put an out-of-order value back to the
// whole clip, and the right button resets that end.
TEST_F(TransportWindowTest, MarkReleasesStoreSecondsAndResetWithTheRightButton) {
  struct Case {
    const char* name;
    bool out;
    int button;
    int pct;
    double start, end;
    double stored;
  } cases[] = {
      {"InStores", false, 1, 50, 0, 4, 2.0},       {"InAfterTheEnd", false, 1, 50, 0, 1, 0.0},
      {"InReset", false, 2, 50, 1, 4, 0.0},        {"OutStores", true, 1, 75, 1, 4, 3.0},
      {"OutBeforeTheStart", true, 1, 25, 2, 4, 4.0}, {"OutReset", true, 2, 25, 1, 3, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Movie& m = gMovies.Item(1);
    m.LoopStart(Variant::Double(c.start));
    m.LoopEnd(Variant::Double(c.end));
    ShowSlider();
    Label* mark = c.out ? f().Img_MarkOut : f().Img_MarkIn;
    if (c.out) {
      f().Img_MarkOut_MouseDown(c.button, 0, 0, 0);
      SetLeft(f().Img_MarkIn, LeftAt(0));
    } else {
      f().Img_MarkIn_MouseDown(c.button, 0, 0, 0);
      SetLeft(f().Img_MarkOut, LeftAt(100));
    }
    EXPECT_TRUE(f().SlideFlag);
    EXPECT_TRUE(f().Timer3.isActive());
    SetLeft(mark, LeftAt(c.pct));
    if (c.out)
      f().Img_MarkOut_MouseUp(c.button, 0, 0, 0);
    else
      f().Img_MarkIn_MouseUp(c.button, 0, 0, 0);
    EXPECT_FALSE(f().SlideFlag);
    EXPECT_FALSE(f().Timer3.isActive());
    EXPECT_DOUBLE_EQ((c.out ? m.LoopEnd() : m.LoopStart()).toDouble(), c.stored);
    EXPECT_TRUE(f().ImageBlob->isVisible());
  }
}

// Pressing the thumb or a section mark holds the audio animation's clip still for the drag, and the
// thumb holds the remote's sprites too; the release plays the clip on (the preview was playing) and
// the sprites run again.
TEST_F(TransportWindowTest, ADragHoldsTheAnimationsAndTheReleaseLetsThemRunAgain) {
  using Handler = void (FrmFileOpen::*)(int, int, double, double);
  struct Case {
    const char* what;
    Handler press, release;
    bool holdsSprites;
  };
  const Case cases[] = {
      {"thumb", &FrmFileOpen::ImageBlob_MouseDown, &FrmFileOpen::ImageBlob_MouseUp, true},
      {"Mark In", &FrmFileOpen::Img_MarkIn_MouseDown, &FrmFileOpen::Img_MarkIn_MouseUp, false},
      {"Mark Out", &FrmFileOpen::Img_MarkOut_MouseDown, &FrmFileOpen::Img_MarkOut_MouseUp, false},
  };
  // The sound card has an output meter: without one the sprites' timer stops itself at its first
  // tick, and on a slow machine a press would find it stopped for that reason alone.
  mixer_->addControl(mixer::kDstSpeakers, mixer::kPeakMeter, 0, 32768);
  ShowSlider();
  RemoteControl().Show();
  // The audio animation's clip plays; the test is its timer.
  media::MediaPlayer& anim = *f().Med_AudAnim;
  anim.setClipSource(QString::fromStdString((media_ / "clip.avi").string()));
  anim.show();
  f().Timer4.start(24 * 3600 * 1000);
  gPreviewPlaying = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteAnimation().Start(false);
    ASSERT_TRUE(EffectsWindow().Timer2.isActive());
    anim.StartPlayback();
    ASSERT_FALSE(anim.engine()->paused());
    (f().*c.press)(1, 0, 0, 0);
    EXPECT_TRUE(anim.engine()->paused());
    EXPECT_EQ(EffectsWindow().Timer2.isActive(), !c.holdsSprites);
    (f().*c.release)(1, 0, 0, 0);
    EXPECT_FALSE(anim.engine()->paused());
    EXPECT_TRUE(EffectsWindow().Visible());
    EXPECT_TRUE(EffectsWindow().Timer2.isActive());
  }
  f().Timer4.stop();
  gPreviewPlaying = false;
}

// Marks alone (the slider re-marked after a resize, or by Play) leave the mini-mode layout as it
// is: the refit runs only with the slider laid out.
TEST_F(TransportWindowTest, TheMarksAloneSkipTheMiniModeRefit) {
  ShowSlider();
  for (bool marksOnly : {true, false}) {
    SCOPED_TRACE(marksOnly);
    gMiniMode = true;
    f().SetChecked(menus::mnu_Easy, true);
    RemoteControl().Show();
    f().ShowSliderStuff(marksOnly);
    gMiniMode = false;
    // The refit makes room for the video and takes the remote away.
    EXPECT_EQ(RemoteControl().Visible(), marksOnly);
    EXPECT_EQ(f().Checked(menus::mnu_Easy), marksOnly);
  }
}

// While a mark is dragged, each drag tick applies it to the player's section and position.
TEST_F(TransportWindowTest, TheDragTickAppliesTheMarkToTheSection) {
  ShowSlider();
  f().Img_MarkIn_MouseDown(1, 0, 0, 0);
  SetLeft(f().ImageBlob, LeftAt(25));
  f().Timer3_Timer();
  EXPECT_EQ(f().Med_Preview->SpanStart(), 1);
  EXPECT_EQ(f().Med_Preview->PlayPositionSeconds(), 1);
  EXPECT_FALSE(f().Timer5.isActive());
  f().Img_MarkIn_MouseUp(1, 0, 0, 0);
}

// A newly shown slider glides the thumb to the play position in steps timed by the injected
// clock, once; afterwards the thumb jumps.
TEST_F(TransportWindowTest, TheFirstTickGlidesTheThumbOnTheInjectedClockThenItJumps) {
  ShowSlider();
  f().GlideDone = false;
  const double x1 = f().Line1->X1();
  SetLeft(f().ImageBlob, x1);
  f().Med_Preview->setPlayPositionSeconds(2);  // half of the 4 s clip
  auto* clock = new StepClock(f().ImageBlob);
  auto previous = transport::ExchangeWaitClock(std::unique_ptr<transport::WaitClock>(clock));
  f().Timer5_Timer();
  const std::vector<double> glide = clock->lefts;
  clock->lefts.clear();
  f().Med_Preview->setPlayPositionSeconds(3);
  f().Timer5_Timer();
  const std::vector<double> jump = clock->lefts;
  transport::ExchangeWaitClock(std::move(previous));
  const double x = transport::PlaceX(TrackNow(), 50);
  EXPECT_EQ(glide, transport::GlideSteps(x1, x).lefts);
  EXPECT_TRUE(f().GlideDone);
  EXPECT_TRUE(jump.empty());
  EXPECT_EQ(Left(f().ImageBlob), transport::PlaceX(TrackNow(), 75));
}

// The dialog opened from the readout counts in frames, offers "Units" at 25 frames a second, moves
// a frame per tick while an arrow is held, stops at frame 1 going down, and closes itself within
// one tick once the entry's length is "N/A".
TEST_F(TransportWindowTest, TheDirectPositionDialogStepsInFramesWhileAnArrowIsHeld) {
  gMovies.Item(1).DurationTime(Variant("4"));
  f().Med_Preview->setPositionUnit(0);
  f().Med_Preview->setPlayPositionSeconds(0.4);
  f().Picture4_Click();
  transport::FrmPosition* d = f().Frm_Position();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(f().Med_Preview->PositionUnit(), 1);
  EXPECT_EQ(d->Lbl_Pos->text().toStdString(), transport::ActivationLabel(10));
  d->Timer1_Timer();
  EXPECT_EQ(d->Opt_Increment[0]->text(), "Units");
  EXPECT_FALSE(d->Opt_Increment[1]->isEnabled());
  EXPECT_EQ(d->Frame2->title().toStdString(), transport::FrameCaption(25));
  d->Img_Up_MouseDown();  // the label moves by a tenth, the player not yet
  EXPECT_EQ(f().Med_Preview->PlayPosition(), 10);
  d->Timer1_Timer();
  d->Timer1_Timer();
  d->Img_Up_MouseUp();
  EXPECT_DOUBLE_EQ(f().Med_Preview->PlayPosition(), 12.1);
  d->Timer1_Timer();
  EXPECT_DOUBLE_EQ(f().Med_Preview->PlayPosition(), 12.1);
  f().Med_Preview->setPlayPosition(0.5);
  d->Timer1_Timer();
  d->Img_Down_MouseDown();
  d->Timer1_Timer();
  d->Img_Down_MouseUp();
  EXPECT_EQ(f().Med_Preview->PlayPosition(), 1);
  gMovies.Item(1).DurationTime(Variant("N/A"));
  d->Timer1_Timer();
  EXPECT_FALSE(d->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TransportWindowTest, TheMiniModeSwitchOnlyHidesTheMarksForARadioEntry) {
  ShowSlider();
  f().Lbl_Duro->setText("Radio");
  f().ShowSliderMiniMode();
  EXPECT_FALSE(f().Img_MarkIn->isVisible());
  EXPECT_FALSE(f().Img_MarkOut->isVisible());
  EXPECT_TRUE(f().Checked(menus::mnu_ShowSlider));
  EXPECT_FALSE(gMiniMode);
}

TEST_F(TransportWindowTest, TheStartupClipsEndHidesTheSliderAndPutsThePositionLabelBack) {
  ShowSlider();
  gStartupClipPlaying = true;
  shell::SetTwipsGeometry(f().Lbl_Pos, 100, 100, 3200, 260);
  f().RealAudio1_ClipFinished();
  EXPECT_FALSE(gStartupClipPlaying);
  EXPECT_FALSE(f().Checked(menus::mnu_ShowSlider));
  EXPECT_FALSE(f().Line1->isVisible());
  EXPECT_EQ(Left(f().Lbl_Pos), 4150);
  EXPECT_EQ(shell::Top(f().Lbl_Pos), 3500);
  f().RealAudio1_ClipFinished();  // not playing the start-up clip: nothing
  EXPECT_EQ(Left(f().Lbl_Pos), 4150);
}

}  // namespace
}  // namespace vyro
