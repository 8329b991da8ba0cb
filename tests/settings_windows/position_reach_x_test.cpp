// Position and Size as a user works it: the program on the real players under a real window
// manager (openbox on Xvfb), the pointer through the X server. In minimal details the picture is
// enlarged with the editor's size bar until the player reaches past the window's bottom; the
// window's own buttons and side menu still show over it and take their clicks.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "settings_windows/frm_posit.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 30000;

// Where the thumb of a scroll bar stands, in the bar's own pixels.
QRect ThumbOf(const QScrollBar& bar) {
  QStyleOptionSlider opt;
  opt.initFrom(&bar);
  opt.subControls = QStyle::SC_None;
  opt.activeSubControls = QStyle::SC_None;
  opt.orientation = bar.orientation();
  opt.minimum = bar.minimum();
  opt.maximum = bar.maximum();
  opt.sliderPosition = bar.sliderPosition();
  opt.sliderValue = bar.value();
  opt.singleStep = bar.singleStep();
  opt.pageStep = bar.pageStep();
  opt.upsideDown = bar.invertedAppearance();
  if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, &bar);
}

// The thumb of a horizontal scroll bar dragged with the pointer past the bar's right end, each step
// taken once the bar has handled the one before: the press once the bar stands in place with its
// thumb laid out, the moves once the press has taken the thumb, the release once the thumb stands
// at the end. Empty when done, else what did not happen.
std::string DragThumbToTheEnd(QScrollBar* bar) {
  const QPointer<QScrollBar> b(bar);
  if (!test::waitFor([&] { return b && InPlace(*b) && b->maximum() > b->minimum() && ThumbOf(*b).width() > 0; }, kWaitMs))
    return "the size bar never stood in place with its thumb";
  const QPoint from = ScreenPoint(*b, ThumbOf(*b).center());
  const QPoint to = ScreenPoint(*b, QPoint(b->width() + 40, b->height() / 2));
  MovePointer(from);
  PressButton();
  Sync();
  std::string failed;
  if (!test::waitFor([&] { return b && b->isSliderDown(); }, kWaitMs)) {
    const QWidget* under = QApplication::widgetAt(from);
    failed = "the press at " + std::to_string(from.x()) + "," + std::to_string(from.y()) + " did not take the thumb at " +
             std::to_string(ThumbOf(*b).x()) + "+" + std::to_string(ThumbOf(*b).width()) + " of a bar " +
             std::to_string(b->width()) + " wide (under the pointer: " +
             (under ? under->objectName().toStdString() + " " + under->metaObject()->className() : "nothing") + ")";
  } else {
    for (int i = 1; i <= 8; ++i) MovePointer(from + (to - from) * i / 8);
    Sync();
    if (!test::waitFor([&] { return b && b->sliderPosition() == b->maximum(); }, kWaitMs))
      failed = "the thumb did not follow the pointer to the end";
  }
  ReleaseButton();
  Sync();
  if (!test::waitFor([&] { return b && !b->isSliderDown(); }, kWaitMs) && failed.empty())
    failed = "the release did not let the thumb go";
  return failed;
}

// The share of a control's pixels on the screen that are not the window's own picture there.
double NotThePicture(FrmFileOpen& f, const QWidget* control) {
  QCoreApplication::processEvents();
  const QRect r = control->geometry();
  const QPoint at = Where(f).inner + r.topLeft();
  const QImage shown =
      QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), r.width(), r.height()).toImage().convertToFormat(
          QImage::Format_RGB32);
  const QImage picture = f.PictureImage().copy(r).convertToFormat(QImage::Format_RGB32);
  int differ = 0;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) differ += (shown.pixel(x, y) & 0xffffff) != (picture.pixel(x, y) & 0xffffff);
  return double(differ) / (r.width() * r.height());
}

class PositionAndSize : public test::WindowManagerTest<> {
 protected:
  void TearDown() override {
    if (MainFormLoaded()) test::EndProgramRun();
    gMovies.Clear();
    WindowManagerTest::TearDown();
  }
  dialogs::ScopedSimulation dlg_;
};

TEST_F(PositionAndSize, AnEnlargedPictureLeavesTheWindowsButtonsInSightAndClickable) {
  Movie m;
  m.Path(test::mediaDir().string() + "/");
  m.MovieName("film.mp4");
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
  gSettings.LoopPreviews(true);
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) ||
              test::waitFor([] { return MainForm().isVisible() && Mapped(MainForm()); }, 60000));
  ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
  FrmFileOpen& f = MainForm();
  f.Move(3000, 600);
  ASSERT_TRUE(test::waitFor([&] { return f.Med_Preview->DurationKnown() && InPlace(f); }, kWaitMs));

  // Minimal details, from its button; then the editor, from its menu entry.
  ASSERT_TRUE(ClickOn(f.Lbl_MinDets));
  ASSERT_TRUE(test::waitFor([&] { return f.Checked(menus::mnu_AllDetOff); }, kWaitMs));
  f.mnu_Position_Click();
  ASSERT_TRUE(test::waitFor(
      [] {
        // Laid out: its activation shaped it and filled its bars from the player.
        settings_windows::FrmPosit* e = settings_windows::Frm_Posit().Window();
        return e && e->isVisible() && Mapped(*e) && e->RoundedShape() == 1 && !e->Loading;
      },
      kWaitMs));
  const test::Held<settings_windows::FrmPosit> editor(settings_windows::Frm_Posit().Window(), "the position editor");

  // The size bar's thumb dragged to its right end: the player grows past the window's bottom.
  const std::string dragFailed = DragThumbToTheEnd(editor->HScroll1);
  ASSERT_EQ(dragFailed, "");
  ASSERT_TRUE(test::waitFor([&] { return f.Med_Preview->geometry().bottom() >= f.height(); }, kWaitMs))
      << "the player ends at " << f.Med_Preview->geometry().bottom() << " in a window " << f.height() << " high";
  ASSERT_TRUE(f.Med_Preview->geometry().contains(f.Lbl_MinDets->geometry()));
  ASSERT_TRUE(f.Med_Preview->geometry().contains(f.Lbl_PauseGraphic->geometry()));

  // The buttons show as the window paints them, not the picture of the clip under them.
  for (const QWidget* button : {static_cast<QWidget*>(f.Lbl_PauseGraphic), static_cast<QWidget*>(f.Lbl_MinDets)}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(test::waitFor([&] { return NotThePicture(f, button) < 0.02; }, kWaitMs)) << NotThePicture(f, button);
  }
  QGuiApplication::primaryScreen()->grabWindow(0).save("position-enlarged.png");

  // And they take their clicks: Pause pauses, minimal details goes back to normal details.
  ASSERT_FALSE(f.Med_Preview->engine()->paused());
  ASSERT_TRUE(ClickOn(f.Lbl_PauseGraphic));
  EXPECT_TRUE(test::waitFor([&] { return f.Med_Preview->engine()->paused(); }, kWaitMs));
  ASSERT_TRUE(ClickOn(f.Lbl_MinDets));
  EXPECT_TRUE(test::waitFor([&] { return !f.Checked(menus::mnu_AllDetOff); }, kWaitMs));
  EXPECT_FALSE(settings_windows::Frm_Posit().Visible());

  // Minimal details again: the entry keeps its own box, so large and at the window's corner (the
  // size bar stores no place) that it lies over the title buttons and the side menu too.
  ASSERT_TRUE(ClickOn(f.Lbl_MinDets));
  ASSERT_TRUE(test::waitFor([&] { return f.Checked(menus::mnu_AllDetOff); }, kWaitMs));
  ASSERT_TRUE(test::waitFor([&] { return f.Med_Preview->geometry().contains(f.Label16->geometry()); }, kWaitMs))
      << "the player stands at " << f.Med_Preview->geometry().x() << "," << f.Med_Preview->geometry().y();
  ASSERT_TRUE(f.Med_Preview->geometry().contains(f.Label8->geometry()));
  for (const QWidget* button : {static_cast<QWidget*>(f.Label19), static_cast<QWidget*>(f.Label16)}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(test::waitFor([&] { return NotThePicture(f, button) < 0.02; }, kWaitMs)) << NotThePicture(f, button);
  }
  QGuiApplication::primaryScreen()->grabWindow(0).save("position-at-the-corner.png");
  // The side menu's "Prefs" takes its click and opens its menu (recorded, not run, so the menu's
  // own event loop does not hold the test).
  std::vector<std::string> shown;
  f.PopupHook = [&](QMenu* menu) { shown.push_back(menu->objectName().toStdString()); };
  ASSERT_TRUE(ClickOn(f.Label8));
  EXPECT_TRUE(test::waitFor([&] { return !shown.empty(); }, kWaitMs)) << "the click on Prefs went to the player";
  EXPECT_EQ(shown, std::vector<std::string>{"mnu_Dummy353"});
  f.PopupHook = nullptr;

  // Mini mode lays the window out afresh around the picture: the hot spots it leaves at their
  // normal places lie under the player there, neither painted over the picture nor taking the
  // pointer from it.
  ASSERT_TRUE(ClickOn(f.Lbl_MiniMode));
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && f.isVisible() && Mapped(f); }, kWaitMs));
  int underThePicture = 0;
  for (const QWidget* spot : {static_cast<QWidget*>(f.Lbl_MinDets), static_cast<QWidget*>(f.Label22),
                              static_cast<QWidget*>(f.Label3), static_cast<QWidget*>(f.Lbl_Volgraphic)}) {
    if (!f.Med_Preview->geometry().contains(spot->geometry())) continue;
    ++underThePicture;
    SCOPED_TRACE(spot->objectName().toStdString());
    const QWidget* hit = f.childAt(spot->geometry().center());
    EXPECT_TRUE(hit == f.Med_Preview || f.Med_Preview->isAncestorOf(hit))
        << "the pointer there reaches " << (hit ? hit->objectName().toStdString() : "nothing");
  }
  EXPECT_GT(underThePicture, 0);
  const QWidget* overlay = f.findChild<QWidget*>(QStringLiteral("ControlsOverlay"));
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->isVisible());
}

}  // namespace
}  // namespace vyro
