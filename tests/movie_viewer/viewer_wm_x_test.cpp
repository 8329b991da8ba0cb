// The movie viewer on a 1024x768 screen under a window manager that places its windows across the
// bottom edge of the screen (a stand-in manager made by the test on its Xvfb server, framing each
// window as managers do): each viewer window, a picture's and a movie's, moves in so that it
// stands inside the screen's work area, frame and all, as the X server shows it; also under a
// manager that shows the window first and places and frames it only after the viewer has drawn
// itself. Once it stands inside, where the user moves it stays.
#include "platform/desktop/desktop.h"
#include "support/stand_in_manager.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_window_manager.h"
#include "movie_viewer/viewer_process.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

// A window of another program with the frame its manager announces.
QRect FrameOf(desktop::WindowId id, const std::array<uint32_t, 4>& e) {
  return AreaOf(id).adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

// The screen's pixel at a point, as the X server shows it.
QColor PixelAt(QPoint p) {
  return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The stand-in manager frames every window alike; the screen is the user's 1024x768.
class MovieViewerUnderAWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  }

  // Where the manager puts a frame around a window of `size` so that its bottom lies 40 pixels
  // below the work area's.
  QPoint AcrossTheBottom(QSize size) const {
    return QPoint(area.left() + 100, area.bottom() + 1 - (size.height() + int(frame[2] + frame[3])) + 40);
  }
  // Serves the manager's requests until the viewer's window `title` shows, and returns it.
  std::optional<desktop::WindowId> Shown(test::StandInManager& wm, QPoint placeAt, const std::string& title,
                                         const std::function<bool(desktop::WindowId)>& also = {}) {
    std::optional<desktop::WindowId> id;
    test::waitFor(
        [&] {
          wm.serve(placeAt, frame);
          if (!id) id = desktop::FindWindow(title);
          return id && Viewable(*id) && (!also || also(*id));
        },
        test::kViewerWaitMs);
    return id && Viewable(*id) ? id : std::nullopt;
  }
  // Serves the manager's requests until the window has `size` and its frame stands inside the work
  // area; empty when it does within the bound, else where it stands.
  std::string StandsInside(test::StandInManager& wm, QPoint placeAt, desktop::WindowId id, QSize size) {
    const bool inside = test::waitFor(
        [&] {
          wm.serve(placeAt, frame);
          return AreaOf(id).size() == size && area.contains(FrameOf(id, frame));
        },
        test::kViewerWaitMs);
    return inside ? "" : "the window " + Text(AreaOf(id)) + ", its frame " + Text(FrameOf(id, frame)) +
                             ", the work area " + Text(area);
  }

  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const std::array<uint32_t, 4> frame{1, 1, 20, 5};
  test::TempDir dir;
};

TEST_F(MovieViewerUnderAWindowManager, AWindowPlacedAcrossTheBottomEdgeMovesInside) {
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
    test::StandInManager wm;
    ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";
    const QPoint placeAt = AcrossTheBottom(c.size);
    test::ViewerProcess viewer;
    ASSERT_TRUE(viewer.start(c.name, QString::fromStdString(dir.path().string()), "xcb"));
    const std::optional<desktop::WindowId> id = Shown(wm, placeAt, std::string(c.name) + " - VyroPlayer Vyro");
    ASSERT_TRUE(id) << viewer.said().toStdString();
    ASSERT_FALSE(viewer.waitForLine(c.says).isEmpty()) << viewer.said().toStdString();
    EXPECT_EQ(StandsInside(wm, placeAt, *id, c.size), "");
  }
}

// A movie whose picture grows once it plays: the window, placed at first with its bottom on the
// work area's bottom, takes the picture's new size and moves in so that it stays inside.
TEST_F(MovieViewerUnderAWindowManager, AWindowThatTakesItsPicturesSizeLaterStaysInside) {
  test::StandInManager wm;
  ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";
  fs::copy_file(test::mediaFile("grow.ts"), dir / "grow.ts");
  const QPoint placeAt(area.left() + 100, area.bottom() + 1 - (240 + int(frame[2] + frame[3])));
  test::ViewerProcess viewer;
  ASSERT_TRUE(viewer.start("grow.ts", QString::fromStdString(dir.path().string()), "xcb"));
  // Shown at first in the first recording's size, where the manager put it.
  const std::optional<desktop::WindowId> id = Shown(
      wm, placeAt, "grow.ts - VyroPlayer Vyro", [&](desktop::WindowId w) { return FrameOf(w, frame).topLeft() == placeAt; });
  ASSERT_TRUE(id) << viewer.said().toStdString();
  EXPECT_EQ(AreaOf(*id).size(), QSize(320, 240));
  EXPECT_EQ(StandsInside(wm, placeAt, *id, QSize(640, 480)), "");
}

// Some managers map and expose a window before they place and frame it, so that the viewer sees
// itself shown unframed in the top left corner before it hears where the manager put it. The
// stand-in manager here waits until the viewer has drawn its picture there, then frames it and
// places it across the bottom edge, as the user's manager put the viewer's windows of 768x576,
// 640x480 and 320x240 (a picture's and a movie's alike): the window still moves in.
TEST_F(MovieViewerUnderAWindowManager, AWindowPlacedOnlyAfterItShowedMovesInside) {
  const QColor colour(200, 40, 40);
  for (const QSize size : {QSize(768, 576), QSize(640, 480), QSize(320, 240)}) {
    SCOPED_TRACE(Text(QRect(QPoint(), size)));
    test::StandInManager wm;
    ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";
    wm.showFirst = true;
    const std::string name = "plain" + std::to_string(size.width()) + ".png";
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / name).string())));
    const QPoint placeAt = AcrossTheBottom(size);
    test::ViewerProcess viewer;
    ASSERT_TRUE(viewer.start(QString::fromStdString(name), QString::fromStdString(dir.path().string()), "xcb"));
    // Shown where it stands, unframed, until the viewer has drawn its picture there.
    const std::optional<desktop::WindowId> id =
        Shown(wm, placeAt, name + " - VyroPlayer Vyro", [&](desktop::WindowId w) {
          return AreaOf(w).size() == size && PixelAt(AreaOf(w).center()) == colour;
        });
    ASSERT_TRUE(id) << viewer.said().toStdString();
    wm.placeWaiting(placeAt, frame);
    EXPECT_EQ(StandsInside(wm, placeAt, *id, size), "");
  }
}

// Once the window stands inside, the user drags it (the manager moves it) across the bottom edge:
// it stays where the user put it.
TEST_F(MovieViewerUnderAWindowManager, WhereTheUserMovesTheWindowOnceItStandsInsideItStays) {
  test::StandInManager wm;
  ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";
  fs::copy_file(test::mediaFile("clip.mpg"), dir / "clip.mpg");
  const QPoint placeAt(area.left() + 100, area.top() + 100);
  test::ViewerProcess viewer;
  ASSERT_TRUE(viewer.start("clip.mpg", QString::fromStdString(dir.path().string()), "xcb"));
  const std::optional<desktop::WindowId> id = Shown(
      wm, placeAt, "clip.mpg - VyroPlayer Vyro", [&](desktop::WindowId w) { return FrameOf(w, frame).topLeft() == placeAt; });
  ASSERT_TRUE(id) << viewer.said().toStdString();
  ASSERT_FALSE(viewer.waitForLine("playing").isEmpty()) << viewer.said().toStdString();
  // Each Space is answered once the viewer has taken in all that came before it: here, its show.
  ASSERT_TRUE(desktop::SendKey(*id, desktop::Key::Space));
  ASSERT_FALSE(viewer.waitForLine("paused").isEmpty()) << viewer.said().toStdString();
  const QPoint dragTo(placeAt.x(), area.bottom() + 1 - 100);
  wm.moveFrame(*id, dragTo, frame);
  // The viewer takes in the move, and whatever it would ask of the manager about it goes out
  // before it answers the two keys after it.
  for (const char* says : {"playing", "paused"}) {
    ASSERT_TRUE(desktop::SendKey(*id, desktop::Key::Space));
    ASSERT_FALSE(viewer.waitForLine(says).isEmpty()) << viewer.said().toStdString();
  }
  wm.serve(placeAt, frame);
  EXPECT_TRUE(FrameOf(*id, frame).topLeft() == dragTo)
      << "the frame " << Text(FrameOf(*id, frame)) << ", dragged to " << Text(QRect(dragTo, QSize(322, 265)));
}

}  // namespace
}  // namespace vyro
