// A collection show on a real X display (run under Xvfb) and libmpv, driven as a user drives it:
// clicks on the black window and on the picture, keys to the window that has the keyboard, the
// remote control's hot spots. An entry that loops its section replays on every advance request and
// is left by a digit or Esc; films from a web server (with and without byte ranges) play and the
// show moves on by itself past a picture, which the show skips; a stream that fails while the show
// waits on it ends the show instead of leaving it black.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/mixer/mixer.h"
#include "platform/process/process.h"
#include "platform/realplayer/realplayer.h"
#include "platform/singleinstance/singleinstance.h"
#include "playback/show_rm.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "show/frm_cover.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/main_window.h"
#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "support/held_widget.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using show::frmCover;
using show::LoadedShowWindow;
using LoopbackAnswer = test::LoopbackHttpServer::Answer;

// The bound of every wait below: a show on a loaded machine, in the sanitizer build, plays several
// times slower than its clips' own time.
constexpr int kWaitMs = 60000;

// The share of sampled pixels of `area` on screen that are not black.
double LitOnScreen(const QRect& area) {
  const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  int lit = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 4)
    for (int x = area.left(); x <= area.right(); x += 4, ++all) lit += qGray(img.pixel(x, y)) > 24;
  return all ? double(lit) / all : 0;
}

// The program on libmpv (no sound output) in a program folder of its own, started on the
// collection a test puts into gMovies; dialogs and outside programs simulated.
class ShowOnX : public test::ProgramFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    ProgramFixture::SetUp();
    media::mpvSettings().audioOutput = QStringLiteral("null");
    media::mpvSettings().pcmFile.clear();
    gSettings.NoofUses(40);
  }
  void TearDown() override {
    show::SetShowClock({}, {});
    ProgramFixture::TearDown();
    gAudMovies.Clear();
    ResetProgramState();
  }

  static Movie Entry(const std::string& name) {
    Movie m;
    if (name.find("://") == std::string::npos) {
      m.Path(test::mediaDir().string() + "/");
      m.MovieName(name);
    } else {
      m.MovieName(name);
    }
    m.DurationTime(Variant("2"));
    m.LoopEnd(Variant::Double(2));
    return m;
  }
  // A picture as the import keeps it: shown by the outside viewer.
  static Movie Picture() {
    Movie m = Entry("picture.jpg");
    m.IsTrueQT4(true);
    m.DurationTime(Variant("N/A"));
    return m;
  }

  FrmFileOpen& Start() {
    EXPECT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
    FrmFileOpen& f = MainForm();
    EXPECT_TRUE(SubMain::FinishStart(kWaitMs));
    return f;
  }

  // The player of the show window or of the RealMedia window that is on the screen, if any.
  static QWidget* PlayerWidget() {
    if (ShowRMWindowLoaded() && ShowRMWindow().isVisible() && !ShowRMWindow().RealAudio1->RmSource().isEmpty())
      return ShowRMWindow().RealAudio1;
    frmCover* c = LoadedShowWindow();
    if (c && c->Visible() && !c->Med_Saver->FileName().isEmpty()) return c->Med_Saver;
    return nullptr;
  }
  // The name of the file the show plays (after its last "/"), "" while none.
  static std::string Playing() {
    QString file;
    frmCover* c = LoadedShowWindow();
    if (QWidget* p = PlayerWidget())
      file = c && p == c->Med_Saver ? c->Med_Saver->FileName() : ShowRMWindow().RealAudio1->RmSource();
    return file.mid(file.lastIndexOf('/') + 1).toStdString();
  }
  // Seconds into the entry playing, -1 while none.
  static double Position() {
    QWidget* p = PlayerWidget();
    if (!p) return -1;
    if (frmCover* c = LoadedShowWindow(); c && p == c->Med_Saver) return c->Med_Saver->PlayPositionSeconds();
    return ShowRMWindow().RealAudio1->RmPosition() / 1000.0;
  }
  // The widget that has the keyboard: the show's keys go there.
  static QWidget* Keyboard() { return QApplication::focusWidget(); }
  static void Key(Qt::Key key) {
    QWidget* w = Keyboard();
    ASSERT_NE(w, nullptr) << "no widget has the keyboard";
    QTest::keyClick(w, key);
  }
  // A click where the user clicks: on the widget under that point of the show window.
  static void ClickAt(frmCover* c, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* w = c->childAt(at);
    if (!w) w = c;
    QTest::mouseClick(w, button, {}, w->mapFrom(c, at));
  }
};

// The entry loops its section 0.4 - 1.6 s; every advance request replays it from its section start
// (the show stands one entry before it), Space has no command, a digit jumps out of it, Esc ends the
// show.
TEST_F(ShowOnX, AnEntryThatLoopsItsSectionReplaysOnEveryAdvanceAndIsLeftByADigitOrEsc) {
  Movie looped = Entry("clip.mpg");
  looped.LoopForever(true);
  looped.LoopStart(Variant::Double(0.4));
  looped.LoopEnd(Variant::Double(1.6));
  gMovies.Add(std::move(looped));
  gMovies.Add(Picture());
  gMovies.Add(Entry("clip.avi"));
  FrmFileOpen& f = Start();
  f.Label22_Click();
  ASSERT_TRUE(f.TimePlayShow.isActive());
  ASSERT_TRUE(test::waitFor([] { return Playing() == "clip.mpg" && Position() > 0.6; }, kWaitMs));
  // The show window stays for the whole section loop: every replay plays on the same player.
  const test::Held<frmCover> cover(LoadedShowWindow(), "the show window");
  ASSERT_TRUE(cover);
  ASSERT_TRUE(test::waitFor([&] { return cover->windowHandle() && cover->windowHandle()->isExposed(); }, kWaitMs));
  int opens = 0;
  QObject counting;  // the count is connected while this test runs
  QObject::connect(cover->Med_Saver->engine(), &media::Engine::opened, &counting, [&] { ++opens; });
  // A replay opens the entry again and plays it on from its section start.
  auto replayed = [&](int before, const char* how) {
    EXPECT_TRUE(test::waitFor([&] { return opens > before; }, kWaitMs)) << how << ": no replay";
    EXPECT_TRUE(test::waitFor([&] { return Position() > 0.7; }, kWaitMs)) << how << ": the replay does not play";
    EXPECT_EQ(gShowState.gCurMovieIdx, 1) << how;
    EXPECT_EQ(Playing(), "clip.mpg") << how;
    EXPECT_TRUE(gMovies.Item(1).LoopForever()) << how;
  };
  const QPoint black(5, 5);
  ClickAt(cover.get(), black);
  replayed(0, "a click on the black window");
  ClickAt(cover.get(), cover->Med_Saver->geometry().center());
  replayed(1, "a click on the picture");
  Key(Qt::Key_T);
  replayed(2, "T");
  // Space has no command: the next replay (by T) is the only one.
  Key(Qt::Key_Space);
  Key(Qt::Key_T);
  replayed(3, "Space, then T");
  EXPECT_EQ(opens, 4);

  // The remote's Next Clip, with the show's tick running inside the command's pass of events: the
  // entry the tick starts there is not the one paused.
  ClickAt(cover.get(), black, Qt::RightButton);
  ASSERT_TRUE(test::waitFor([] { return RemoteControl().Visible(); }, kWaitMs));
  QWidget* remote = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FrmControl") remote = w;
  ASSERT_NE(remote, nullptr);
  const test::Held<QWidget> next(remote->findChild<QWidget*>("Lbl_NextMov"), "the remote's Next Clip");
  ASSERT_TRUE(next);
  ASSERT_TRUE(test::waitFor([&] { return Position() > 0.7; }, kWaitMs));
  f.TimePlayShow.setInterval(0);
  QTest::mouseClick(next.get(), Qt::LeftButton, {}, next->rect().center());
  replayed(4, "the remote's Next Clip");
  f.TimePlayShow.setInterval(200);
  ClickAt(cover.get(), black, Qt::RightButton);
  ASSERT_TRUE(test::waitFor([] { return !RemoteControl().Visible(); }, kWaitMs));

  // 3 jumps to entry 3; 1 goes back to the first entry, the looped one; Esc ends the show.
  Key(Qt::Key_3);
  ASSERT_TRUE(test::waitFor([] { return Playing() == "clip.avi"; }, kWaitMs));
  EXPECT_EQ(gShowState.gCurMovieIdx, 3);
  Key(Qt::Key_1);
  ASSERT_TRUE(test::waitFor([] { return Playing() == "clip.mpg" && Position() > 0.5; }, kWaitMs));
  Key(Qt::Key_Escape);
  ASSERT_TRUE(test::waitFor([&] { return !f.TimePlayShow.isActive() && f.isVisible(); }, kWaitMs));
  EXPECT_EQ(LoadedCover(), nullptr);
  EXPECT_TRUE(gMovies.Item(1).LoopForever());
  // The picture was never handed to the outside viewer.
  for (const auto& call : proc_->calls) EXPECT_EQ(call.program.find("VyroMovieViewer"), std::string::npos);
}

// Films from a plain web server, added as a user adds them: an MP4 address (the import hands its
// kind to the RealMedia window) and the same film under an ASF address (the show window's kind).
// The show skips the picture, plays the clip, then each film as the import measured it, its picture
// in the middle of the screen, and ends by itself.
class StreamInAShow : public ShowOnX, public ::testing::WithParamInterface<bool> {};

TEST_P(StreamInAShow, FilmsFromAWebServerPlayAndTheShowMovesOnPastAPicture) {
  const bool ranges = GetParam();
  test::LoopbackHttpServer server;
  // An MP4 whose index lies behind its pictures (ffmpeg's default).
  const LoopbackAnswer film{.body = test::readFile(test::mediaFile("film.mp4")),
                            .contentType = "video/mp4",
                            .ranges = ranges};
  server.route("/film.mp4", film);
  server.route("/film.asf", film);
  gMovies.Add(Picture());
  gMovies.Add(Entry("clip.mpg"));
  FrmFileOpen& f = Start();
  f.AddMoviesm(server.url("/film.mp4"));
  f.AddMoviesm(server.url("/film.asf"));
  ASSERT_EQ(gMovies.Count(), 4);
  ASSERT_TRUE(gMovies.Item(3).IsTrueRM());
  ASSERT_FALSE(gMovies.Item(4).IsTrueRM());
  f.Label22_Click();
  // The entries in the order they first played.
  std::vector<std::string> played;
  auto note = [&] {
    const std::string p = Playing();
    if (!p.empty() && std::find(played.begin(), played.end(), p) == played.end()) played.push_back(p);
  };
  auto filmPlays = [&](const std::string& name) {
    ASSERT_TRUE(test::waitFor([&] { note(); return Playing() == name && Position() > 0.3; }, kWaitMs))
        << name << ": playing " << Playing() << " at " << Position();
    // The player that plays the film. Its window keeps it while the film plays; after the film the
    // show moves on, and after the last entry it unloads its windows, so every look at the player
    // below first asks whether the film still plays on it.
    const test::Held<QWidget> player(PlayerWidget(), name + "'s player");
    ASSERT_TRUE(player);
    bool replaced = false;
    auto plays = [&] {
      if (Playing() != name) return false;
      replaced = replaced || !player.is(PlayerWidget());
      return !replaced;
    };
    // The window centres its player once the stream's picture size has come; a loaded machine brings
    // that later, so the place is read once it has settled (or the film is over).
    const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
    QRect picture;
    test::waitFor(
        [&] {
          if (!plays()) return true;
          picture = QRect(player->mapToGlobal(QPoint(0, 0)), player->size());
          return player->window()->windowHandle()->isExposed() && (picture.center() - middle).manhattanLength() <= 2;
        },
        kWaitMs);
    EXPECT_TRUE(test::waitFor([&] { note(); return !plays() || LitOnScreen(picture) > 0.5; }, kWaitMs))
        << name << ": no picture";
    // At its natural size (640 x 360), in the middle of the screen.
    EXPECT_EQ(picture.size(), QSize(640, 360)) << name;
    EXPECT_LE((picture.center() - middle).manhattanLength(), 2) << name << ": the picture stands at " << picture.x()
                                                                << "," << picture.y();
    // The film plays to its end on that one player.
    EXPECT_TRUE(test::waitFor([&] { note(); return !plays(); }, kWaitMs)) << name << ": still playing";
    EXPECT_FALSE(replaced) << name << ": the window's player was replaced while the film played";
  };
  filmPlays("film.mp4");
  filmPlays("film.asf");
  ASSERT_TRUE(test::waitFor([&] { note(); return !f.TimePlayShow.isActive(); }, kWaitMs));
  EXPECT_EQ(played, (std::vector<std::string>{"clip.mpg", "film.mp4", "film.asf"}));
  EXPECT_TRUE(test::waitFor([&] { return f.isVisible(); }, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Servers, StreamInAShow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ServesRanges" : "ServesNoRanges"; });

// A stream that fails after the show has started it ends the show, as an entry the show cannot
// open does, instead of leaving a black window up: in the RealMedia window (an MP4 address) and in
// the show window (an ASF address).
class FailingStreamInAShow : public ShowOnX, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingStreamInAShow, AStreamThatFailsWhileTheShowWaitsOnItEndsTheShow) {
  quint16 port;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }
  const std::string kind = GetParam();
  Movie stream = Entry("http://127.0.0.1:" + std::to_string(port) + "/gone." + kind);
  // As the import classifies the address: an MP4 plays in the RealMedia window.
  stream.IsTrueRM(kind == "mp4");
  gMovies.Add(std::move(stream));
  gMovies.Add(Entry("clip.mpg"));
  FrmFileOpen& f = Start();
  // The show window's wait for the stream's length is over at its first look: the refusal comes
  // after it.
  double now = 0;
  show::SetShowClock([&] { return now += 10; }, {});
  f.Label22_Click();
  ASSERT_TRUE(test::waitFor([&] { return !f.TimePlayShow.isActive(); }, kWaitMs))
      << "the show still waits on entry " << gShowState.gCurMovieIdx;
  EXPECT_TRUE(test::waitFor([&] { return f.isVisible(); }, kWaitMs));
  EXPECT_EQ(LoadedCover(), nullptr);
  EXPECT_FALSE(ShowRMWindowLoaded());
}

INSTANTIATE_TEST_SUITE_P(Windows, FailingStreamInAShow, ::testing::Values("mp4", "asf"),
                         [](const auto& info) { return std::string(info.param) == "mp4" ? "RealMediaWindow" : "ShowWindow"; });

}  // namespace
}  // namespace vyro
