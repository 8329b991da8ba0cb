// The main window on a real X display (run under Xvfb): skinned, with its playlist and a video
// frame on the real players, in normal and in mini mode. The screenshots go into the build tree.
#include "art/art.h"
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/still_screen.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// The bound of every wait below, long enough for a loaded machine and the sanitizer build.
constexpr int kWaitMs = 60000;

QImage Grab(QWidget& w) {
  QCoreApplication::processEvents();
  return w.screen()->grabWindow(0, w.x(), w.y(), w.width(), w.height()).toImage();
}

// The share of pixels that are neither black nor one flat colour: a painted window has many.
double Detail(const QImage& img) {
  int varied = 0;
  const QRgb first = img.pixel(0, 0);
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) varied += img.pixel(x, y) != first && qGray(img.pixel(x, y)) > 8;
  return double(varied) / ((img.width() / 3 + 1) * (img.height() / 3 + 1));
}

TEST(Screenshot, NormalAndMiniModeOnARealDisplay) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  menus::SetUnknownNameHandler(
      [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  const fs::path media = test::mediaDir();
  for (const char* name : {"clip.mpg", "clip.avi", "tone.mp3", "picture.jpg"}) {
    Movie m;
    m.Path(media.string() + "/");
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  gMovies.Item(2).AltName("Test pattern (AVI)");
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  FrmFileOpen& f = MainForm();
  ASSERT_EQ(f.filList->count(), 4);
  f.Med_Preview->StartPlayback();
  ASSERT_TRUE(test::waitFor([&] { return f.Med_Preview->PlayPosition() > 0.5; }, kWaitMs));
  f.Med_Preview->PausePlayback();
  test::waitForStillScreen(f.frameGeometry(), kWaitMs);
  // A loaded display can show the paused frame after the screen has been still for a moment.
  QImage normal;
  test::waitFor([&] { normal = Grab(f); return Detail(normal) > 0.5; }, kWaitMs);
  EXPECT_TRUE(normal.save("shell-normal.png"));
  EXPECT_EQ(normal.size(), QSize(562, 410));
  EXPECT_GT(Detail(normal), 0.5);

  f.Lbl_MiniMode_Click();
  ASSERT_TRUE(gMiniMode);
  ASSERT_TRUE(test::waitFor([&] { return f.isVisible() && f.windowHandle()->isExposed(); }, kWaitMs));
  f.Med_Preview->StartPlayback();
  ASSERT_TRUE(test::waitFor([&] { return f.Med_Preview->PlayPosition() > 1.0; }, kWaitMs));
  f.Med_Preview->PausePlayback();
  test::waitForStillScreen(f.frameGeometry(), kWaitMs);
  QImage mini;
  test::waitFor([&] { mini = Grab(f); return Detail(mini) > 0.5; }, kWaitMs);
  EXPECT_TRUE(mini.save("shell-mini.png"));
  EXPECT_GT(Detail(mini), 0.5);
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
  UnloadMainForm();
  menus::SetUnknownNameHandler({});
}

}  // namespace
}  // namespace vyro
