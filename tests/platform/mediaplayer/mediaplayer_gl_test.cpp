// The media player widget drawing through OpenGL under a real X server. CTest runs this
// program inside xvfb-run (Mesa's software OpenGL); it fails rather than skips anywhere else,
// so the OpenGL path never goes untested by accident.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/mediaplayer/video_view.h"

#include "media_test_util.h"
#include "support/held_widget.h"
#include "support/test_support.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using vyro::media::MediaPlayer;
using vyro::test::deliverPosted;
using vyro::test::mediaFile;
using vyro::test::waitFor;

namespace {

QString media(const char* name) { return QString::fromStdString(mediaFile(name).string()); }

class OpenGLPlayer : public ::testing::Test {
 protected:
  // A window with a player of 320 x 240 filling it, not yet shown; the clip is not started.
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
        << "needs an X display: run through xvfb-run with QT_QPA_PLATFORM=xcb";
    ASSERT_TRUE(vyro::media::openGLAvailable()) << "no working OpenGL context on this display";
    vyro::media::mpvSettings().audioOutput = QStringLiteral("null");
    vyro::media::mpvSettings().pcmFile.clear();
    // Xvfb's renderer is Mesa's software one, which otherwise gets libmpv's software renderer.
    vyro::media::mpvSettings().softwareOpenGL = true;
    window = std::make_unique<QWidget>();
    window->resize(320, 240);
    p = new MediaPlayer(window.get());
    p->setGeometry(0, 0, 320, 240);
    p->setStartOnLoad(false);
    p->setSizeMode(4);
  }

  // The full-screen window the player moved into, once it is on show; null when none came.
  QPointer<QWidget> fullScreenWindow() {
    QPointer<QWidget> screen;
    waitFor([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window.get() && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
          screen = w;
      return screen != nullptr;
    });
    return screen;
  }

  bool shown() {
    window->show();
    return waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); },
                   20000);
  }

  // Loads the test clip; false (with the reason on record) when it failed.
  ::testing::AssertionResult loaded() {
    p->setClipSource(media("clip.mpg"));
    if (p->PlayerErrorCode() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p->PlayerErrorText().toStdString();
  }

  QImage reference(int frame) {
    return vyro::test::referenceFrame(mediaFile("clip.mpg"), frame, QSize(320, 240), dir.path());
  }

  // What the player shows, after the picture at `frame` has been drawn.
  QImage frameAt(int frame) {
    p->setPositionUnit(1);
    p->setPlayPosition(frame);
    if (!p->waitUntilSettled(10000)) return {};
    deliverPosted();
    return p->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  vyro::test::TempDir dir;
  std::unique_ptr<QWidget> window;
  MediaPlayer* p = nullptr;
};

TEST_F(OpenGLPlayer, FrameDrawnThroughOpenGLShowsTheTestPicture) {
  ASSERT_TRUE(shown());
  // libmpv's OpenGL renderer is made with the window, before any clip is loaded.
  EXPECT_TRUE(static_cast<vyro::media::MpvEngine*>(p->engine())->usesOpenGL());
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(p->usesOpenGL());
  const QImage expected = reference(13);
  const QImage other = reference(40);
  ASSERT_FALSE(expected.isNull());
  ASSERT_FALSE(other.isNull());
  const QImage shown13 = frameAt(13);
  EXPECT_LT(vyro::test::meanDifference(shown13, expected), 12.0);
  // Another frame differs visibly (the test picture moves), so the check above means something.
  EXPECT_GT(vyro::test::meanDifference(shown13, other), 3 * vyro::test::meanDifference(shown13, expected));
  EXPECT_LT(vyro::test::meanDifference(frameAt(40), other), 12.0);
}

TEST_F(OpenGLPlayer, ASoftwareOpenGLRendererLeavesThePictureToLibmpvsOwnRenderer) {
  // Xvfb's only renderer draws on the processor: unless OpenGL is asked for, libmpv draws the
  // picture itself and no context is made for it.
  vyro::media::mpvSettings().softwareOpenGL = false;
  ASSERT_TRUE(shown());
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(vyro::media::drawsThroughOpenGL());
  EXPECT_FALSE(p->usesOpenGL());
  EXPECT_FALSE(static_cast<vyro::media::MpvEngine*>(p->engine())->usesOpenGL());
  EXPECT_EQ(p->findChild<QOpenGLWidget*>(), nullptr);
  EXPECT_LT(vyro::test::meanDifference(frameAt(13), reference(13)), 12.0);
  EXPECT_LT(vyro::test::meanDifference(frameAt(40), reference(40)), 12.0);

  // Full screen and back: the software picture moves into the screen-sized window and returns.
  p->setSizeMode(5);
  // The player deletes its full-screen window when it leaves full screen.
  const vyro::test::Held<QWidget> screen(fullScreenWindow(), "the player's full-screen window");
  ASSERT_TRUE(screen);
  p->setPositionUnit(1);
  p->setPlayPosition(13);
  ASSERT_TRUE(p->waitUntilSettled(10000));
  deliverPosted();
  EXPECT_FALSE(p->usesOpenGL());
  const QImage full = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage middle = full.copy(107, 0, 1066, 800).scaled(320, 240, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation);
  EXPECT_LT(vyro::test::meanDifference(middle, reference(13)), 12.0);
  p->setSizeMode(4);
  EXPECT_FALSE(screen.alive());
  EXPECT_LT(vyro::test::meanDifference(frameAt(30), reference(30)), 12.0);
}

TEST_F(OpenGLPlayer, ClipOpenedBeforeTheWindowShowsIsDrawnOnceItDoes) {
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(shown());
  EXPECT_TRUE(p->usesOpenGL());
  EXPECT_LT(vyro::test::meanDifference(frameAt(25), reference(25)), 12.0);
}

TEST_F(OpenGLPlayer, FullScreenAndBackKeepDrawing) {
  ASSERT_TRUE(shown());
  ASSERT_TRUE(loaded());
  // The surface moves into a window of its own, which takes a new OpenGL context.
  p->setSizeMode(5);
  // The player deletes its full-screen window when it leaves full screen.
  const vyro::test::Held<QWidget> screen(fullScreenWindow(), "the player's full-screen window");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->geometry(), QRect(0, 0, 1280, 800));
  EXPECT_TRUE(p->usesOpenGL());
  p->setPositionUnit(1);
  p->setPlayPosition(13);
  ASSERT_TRUE(p->waitUntilSettled(10000));
  ASSERT_TRUE(waitFor([&] { return screen->findChild<QOpenGLWidget*>() &&
                                   screen->findChild<QOpenGLWidget*>()->size() == QSize(1280, 800); }));
  deliverPosted();
  const QImage full = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // 320 x 240 fitted into 1280 x 800 is 1067 x 800, in the middle with black beside it.
  const QImage middle = full.copy(107, 0, 1066, 800).scaled(320, 240, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation);
  EXPECT_LT(vyro::test::meanDifference(middle, reference(13)), 12.0);
  EXPECT_EQ(full.pixel(20, 400), qRgb(0, 0, 0));
  EXPECT_EQ(full.pixel(1260, 400), qRgb(0, 0, 0));

  // Back into the player's own box: the surface returns and draws there again.
  p->setSizeMode(4);
  EXPECT_FALSE(screen.alive());
  EXPECT_TRUE(p->usesOpenGL());
  EXPECT_LT(vyro::test::meanDifference(frameAt(30), reference(30)), 12.0);
}

TEST_F(OpenGLPlayer, ClosingWhilePlayingLetsGoOfTheEngineFirst) {
  ASSERT_TRUE(shown());
  p->setStartOnLoad(true);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(waitFor([&] { return p->engine()->position() > 0.2; }));
  window.reset();  // takes the player and its picture surface with it, mid-play
  deliverPosted();
}

}  // namespace
