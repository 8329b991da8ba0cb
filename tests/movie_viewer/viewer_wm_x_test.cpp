// The movie viewer under a window manager that places its windows across the bottom edge of the
// screen (a stand-in manager made by the test on its Xvfb server, framing each window as managers
// do): each viewer window, a picture's and a movie's, moves in so that it stands inside the
// screen's work area, frame and all, as the X server shows it.
#include "platform/desktop/desktop.h"
#include "support/stand_in_manager.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_window_manager.h"
#include "movie_viewer/viewer_process.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

// A window of another program with the frame its manager announces.
QRect FrameOf(desktop::WindowId id, const std::array<uint32_t, 4>& e) {
  return AreaOf(id).adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

TEST(MovieViewerUnderAWindowManager, AWindowPlacedAcrossTheBottomEdgeMovesInside) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::StandInManager wm;
  ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const std::array<uint32_t, 4> frame{1, 1, 20, 5};
  test::TempDir dir;
  const QImage picture = QImage(QString::fromStdString(test::mediaFile("picture.jpg").string())).scaled(640, 480);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "picture.jpg").string())));
  fs::copy_file(test::mediaFile("clip.mpg"), dir / "clip.mpg");
  struct Case {
    const char* name;
    const char* says;  // the viewer's line once it shows the file
    QSize size;        // the window's own area
  };
  for (const Case& c : {Case{"picture.jpg", "picture", {640, 480}}, Case{"clip.mpg", "playing", {320, 240}}}) {
    SCOPED_TRACE(c.name);
    // The manager puts the frame's bottom 40 pixels below the work area's.
    const int frameHeight = c.size.height() + int(frame[2] + frame[3]);
    const QPoint placeAt(area.left() + 100, area.bottom() + 1 - frameHeight + 40);
    test::ViewerProcess viewer;
    ASSERT_TRUE(viewer.start(c.name, QString::fromStdString(dir.path().string()), "xcb"));
    const std::string title = std::string(c.name) + " - VyroPlayer Vyro";
    std::optional<desktop::WindowId> id;
    ASSERT_TRUE(test::waitFor(
        [&] {
          wm.serve(placeAt, frame);
          return (id = desktop::FindWindow(title)).has_value() && !AreaOf(*id).isEmpty();
        },
        test::kViewerWaitMs));
    ASSERT_FALSE(viewer.waitForLine(c.says).isEmpty()) << viewer.said().toStdString();
    EXPECT_TRUE(test::waitFor(
        [&] {
          wm.serve(placeAt, frame);
          return area.contains(FrameOf(*id, frame));
        },
        test::kViewerWaitMs))
        << "the frame " << Text(FrameOf(*id, frame)) << " leaves the work area " << Text(area);
    EXPECT_EQ(AreaOf(*id).size(), c.size);
  }
}

// A movie whose picture grows once it plays: the window, placed at first with its bottom on the
// work area's bottom, takes the picture's new size and moves in so that it stays inside.
TEST(MovieViewerUnderAWindowManager, AWindowThatTakesItsPicturesSizeLaterStaysInside) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::StandInManager wm;
  ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const std::array<uint32_t, 4> frame{1, 1, 20, 5};
  test::TempDir dir;
  fs::copy_file(test::mediaFile("grow.ts"), dir / "grow.ts");
  const QPoint placeAt(area.left() + 100, area.bottom() + 1 - (240 + int(frame[2] + frame[3])));
  test::ViewerProcess viewer;
  ASSERT_TRUE(viewer.start("grow.ts", QString::fromStdString(dir.path().string()), "xcb"));
  // Shown at first in the first recording's size, where the manager put it.
  std::optional<desktop::WindowId> id;
  ASSERT_TRUE(test::waitFor(
      [&] {
        wm.serve(placeAt, frame);
        return (id = desktop::FindWindow("grow.ts - VyroPlayer Vyro")).has_value() && Viewable(*id) &&
               FrameOf(*id, frame).topLeft() == placeAt;
      },
      test::kViewerWaitMs));
  EXPECT_EQ(AreaOf(*id).size(), QSize(320, 240));
  EXPECT_TRUE(test::waitFor(
      [&] {
        wm.serve(placeAt, frame);
        return AreaOf(*id).size() == QSize(640, 480) && area.contains(FrameOf(*id, frame));
      },
      test::kViewerWaitMs))
      << "the window " << Text(AreaOf(*id)) << ", its frame " << Text(FrameOf(*id, frame)) << ", the work area "
      << Text(area);
}

}  // namespace
}  // namespace vyro
