// The movie viewer and the desktop layer on a real X server (run under Xvfb, no window manager):
// the viewer is found by its title, raised above another program's window, and a Space sent to it
// pauses and plays its movie while the other window, which has the keyboard focus, gets nothing.
#include "platform/desktop/desktop.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "movie_viewer/viewer_process.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using desktop::Key;
using desktop::WindowId;

#define SKIP_WITHOUT_X()                                                                         \
  if (QGuiApplication::platformName() != "xcb")                                                  \
  GTEST_SKIP() << (qEnvironmentVariableIsSet("VYRO_NO_XVFB")                                     \
                       ? "xvfb-run is not installed (Debian package xvfb): no X server to run on" \
                       : "needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb")

const std::string kSuffix = " - VyroPlayer Vyro";

// A plain window of the test's own that counts the keys it receives.
class KeyCounter : public QWidget {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

// Where a window is in the stacking order (higher is nearer the top), -1 when it is not there.
int stackIndex(WindowId id) {
  const auto windows = desktop::TopLevelWindows();
  for (size_t i = 0; i < windows.size(); ++i)
    if (windows[i].id == id) return int(i);
  return -1;
}

std::optional<WindowId> waitForWindow(const std::string& title) {
  std::optional<WindowId> found;
  test::waitFor([&] { return (found = desktop::FindWindow(title)).has_value(); }, test::kViewerWaitMs);
  return found;
}

// The share of sampled pixels that are neither black nor the first pixel's colour.
double Detail(const QImage& img) {
  int varied = 0, all = 0;
  const QRgb first = img.pixel(0, 0);
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3, ++all) varied += img.pixel(x, y) != first && qGray(img.pixel(x, y)) > 8;
  return all ? double(varied) / all : 0;
}

TEST(MovieViewerOnX, FoundByTitleRaisedAndOnlyItGetsTheSpace) {
  SKIP_WITHOUT_X();
  test::TempDir dir;
  // A name with blanks that begins with "-": the viewer is given it as it is, relative to its
  // working folder, and still takes it as the file.
  const std::string name = "-a clip with blanks.mpg";
  fs::copy_file(test::mediaFile("clip.mpg"), dir / name);

  KeyCounter other;
  other.setWindowTitle("Other window");
  other.resize(300, 200);
  other.show();
  ASSERT_TRUE(test::waitFor([&] { return other.windowHandle() && other.windowHandle()->isExposed(); }, 10000));

  // No platform given: the viewer picks X itself because a display is named.
  test::ViewerProcess viewer;
  ASSERT_TRUE(viewer.start(QString::fromStdString(name), QString::fromStdString(dir.path().string())));
  ASSERT_EQ(viewer.waitForLine(""), "playing") << viewer.said().toStdString()
                                               << viewer.process.readAllStandardError().toStdString();
  const std::optional<WindowId> found = waitForWindow(name + kSuffix);
  ASSERT_TRUE(found) << "no window titled \"" << name << kSuffix << "\"";
  const WindowId id = *found;

  // The test's window goes on top and takes the keyboard focus.
  other.raise();
  other.activateWindow();
  const WindowId otherId = WindowId(other.winId());
  ASSERT_TRUE(test::waitFor([&] { return other.isActiveWindow() && stackIndex(otherId) > stackIndex(id); }, 10000))
      << "the test's window did not come on top with the focus";

  ASSERT_TRUE(desktop::RaiseWindow(id));
  EXPECT_TRUE(test::waitFor([&] { return stackIndex(id) > stackIndex(otherId); }, 10000)) << "the viewer was not raised";

  ASSERT_TRUE(desktop::SendKey(id, Key::Space));
  EXPECT_EQ(viewer.waitForLine(""), "paused");
  ASSERT_TRUE(desktop::SendKey(id, Key::Space));
  EXPECT_EQ(viewer.waitForLine(""), "playing");

  // A key sent to the test's own window after those two arrives after anything they might have
  // caused there: it must be the only key that window ever got.
  ASSERT_TRUE(desktop::SendKey(otherId, Key::Space));
  ASSERT_TRUE(test::waitFor([&] { return !other.keys.empty(); }, 10000));
  EXPECT_EQ(other.keys, std::vector<int>{Qt::Key_Space}) << "a key meant for the viewer reached the focused window";
  EXPECT_TRUE(other.isActiveWindow());

  // The viewer playing, as it is on the screen.
  ASSERT_TRUE(desktop::RaiseWindow(id));
  test::waitFor([&] { return stackIndex(id) > stackIndex(otherId); }, 10000);
  // A slow machine (or a sanitizer build) can take a while to put the first frame up after the
  // raise: look again until the picture is there or the wait ends.
  QImage shot;
  test::waitFor([&] {
    shot = QGuiApplication::primaryScreen()->grabWindow(WId(id)).toImage();
    return Detail(shot) > 0.3;
  }, test::kViewerWaitMs);
  EXPECT_TRUE(shot.save("movie-viewer-playing.png"));
  EXPECT_GE(shot.width(), 320);
  EXPECT_GT(Detail(shot), 0.3) << "the viewer's window shows no picture";

  viewer.stop();
  EXPECT_TRUE(test::waitFor([&] { return !desktop::FindWindow(name + kSuffix); }, 10000))
      << "the window outlived its program";
}

// The second title that the main program looks for: the file name without its kind. A picture
// saved without a kind is known by its content.
TEST(MovieViewerOnX, APictureWithoutAKindIsFoundByTheNameWithoutIt) {
  SKIP_WITHOUT_X();
  test::TempDir dir;
  const fs::path file = dir / "-a picture";
  fs::copy_file(test::mediaFile("picture.jpg"), file);

  test::ViewerProcess viewer;
  ASSERT_TRUE(viewer.start(QString::fromStdString(file.string()), QString::fromStdString(dir.path().string()), "xcb"));
  ASSERT_EQ(viewer.waitForLine(""), "picture") << viewer.said().toStdString();

  // Asked for "-a picture.jpg": the full name finds nothing, the name without ".jpg" finds it.
  const std::optional<WindowId> found = waitForWindow("-a picture" + kSuffix);
  ASSERT_TRUE(found);
  EXPECT_EQ(desktop::FindWindow("-a picture.jpg" + kSuffix), std::nullopt);
  EXPECT_TRUE(desktop::RaiseWindow(*found));
  const auto windows = desktop::TopLevelWindows();
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(windows.back().id, *found) << "the picture's window is not on top";
  // Space on a picture changes nothing and ends nothing.
  EXPECT_TRUE(desktop::SendKey(*found, Key::Space));
  EXPECT_EQ(waitForWindow("-a picture" + kSuffix), found);
}

}  // namespace
}  // namespace vyro
