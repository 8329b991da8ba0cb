// The media settings window with all four frames (Shift with a click on the Tools frame), and the
// position-and-size editor over the main window in minimal details, on a real X display (run
// under Xvfb). The pictures go into the build tree as settings-window.png and
// position-editor.png.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "settings_windows/custsize.h"
#include "settings_windows/frm_posit.h"
#include "settings_windows/settings_hooks.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/still_screen.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using settings_windows::Custsize;

int CountColour(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) == (c & 0xffffff);
  return n;
}

// The bound of every wait below, long enough for a loaded machine and the sanitizer build.
constexpr int kWaitMs = 60000;

// The settings window with its frames drawn: the pan arrows' bright green, and a black screen
// around the picture.
bool ShowsTheFrames(const QImage& shot) {
  return CountColour(shot, qRgb(0, 255, 0)) > 50 && CountColour(shot, qRgb(0, 0, 0)) > shot.width() * shot.height() / 4;
}

void Settle(int ms) { test::waitFor([] { return false; }, ms); }

TEST(SettingsScreenshot, SettingsWindowWithAllFramesAndTheEditorOverMinimalDetails) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  Movie m;
  m.Path(test::mediaDir().string() + "/");
  m.MovieName("clip.mpg");
  m.DurationTime(Variant("2"));
  m.LoopEnd(Variant::Double(2));
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
  f.filList->setCurrentRow(0);

  QImage settings;
  settings_windows::Hooks().modal = [&](QDialog& d) {
    auto& c = dynamic_cast<Custsize&>(d);
    c.show();
    ASSERT_TRUE(test::waitFor([&] { return c.windowHandle() && c.windowHandle()->isExposed(); }, kWaitMs));
    Settle(300);
    c.Frame_MouseUp(c.Fra_Tools, 1, 1);  // Shift: all four frames
    c.Toolbar1_ButtonClick("Loop\\Edit");
    c.Toolbar1_ButtonClick("Loop\\Edit");
    c.Option1_Click(2);
    c.Image8_Click();
    EXPECT_FALSE(c.Fra_Zoom->isHidden());
    EXPECT_FALSE(c.Fra_Rate->isHidden());
    EXPECT_FALSE(c.Fra_Section->isHidden());
    EXPECT_FALSE(c.Fra_Tools->isHidden());
    // The frames' paint reaches a loaded display late: the screen is taken once it shows them.
    test::waitFor(
        [&] {
          settings = c.screen()->grabWindow(0).toImage();
          return ShowsTheFrames(settings);
        },
        kWaitMs);
    c.Done();
  };
  f.mnu_Settings_Click();
  settings_windows::Hooks() = {};
  ASSERT_FALSE(settings.isNull());
  EXPECT_TRUE(settings.save("settings-window.png"));
  EXPECT_TRUE(ShowsTheFrames(settings)) << "green " << CountColour(settings, qRgb(0, 255, 0)) << ", black "
                                        << CountColour(settings, qRgb(0, 0, 0));

  // The editor over the main window in minimal details.
  ASSERT_TRUE(test::waitFor([&] { return f.isVisible(); }, kWaitMs));
  f.mnu_AllDetOff_Click();
  ASSERT_TRUE(f.Checked(menus::mnu_AllDetOff));
  Settle(500);
  f.mnu_Position_Click();
  // A preview or a details change unloads the editor: held, so a wait cannot outlive it.
  const test::Held<settings_windows::FrmPosit> w(settings_windows::Frm_Posit().Window(), "the position editor");
  ASSERT_TRUE(w);
  ASSERT_TRUE(test::waitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }, kWaitMs));
  w->move(f.x() + f.width() - w->width() - 30, f.y() + 70);
  test::waitForStillScreen(w->frameGeometry(), kWaitMs);
  EXPECT_EQ(w->Label4->text(), "Movie");
  const QImage editor = f.screen()->grabWindow(0).toImage();
  EXPECT_TRUE(editor.save("position-editor.png"));
  EXPECT_EQ(w->AppliedRegion().width, 349);
  w->Command2_Click();
  UnloadMainForm();
}

}  // namespace
}  // namespace vyro
