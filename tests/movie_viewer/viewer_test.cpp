// The movie viewer's window on Qt's offscreen platform with the real media player (libmpv): what it
// shows for each kind of file, the message for a file it cannot show, Space on a movie, and the
// program taking its one argument as a file whatever the argument looks like.
#include "movie_viewer/viewer_window.h"

#include "movie_viewer/viewer_process.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vyro::movie_viewer {
namespace {

namespace fs = std::filesystem;

// Exercises the viewer at three levels: the title made from a file name, a ViewerWindow inside the
// test process, and the built program run as a process of its own. The window tests go through one
// helper that collects the lines the window reports, and compare them with what it shows. The
// program tests find the executable through VYRO_BIN_DIR and judge it by its output and exit code.
// Many file names begin with a dash, so that code taking them for options would fail.
TEST(MovieViewerTitle, IsTheFileNameAndTheViewersName) {
  const std::pair<std::string, QString> cases[] = {
      {"/media/films/-a clip with blanks.mov", "-a clip with blanks.mov - VyroPlayer Vyro"},
      {"relative/still", "still - VyroPlayer Vyro"},
      {"-platform", "-platform - VyroPlayer Vyro"},
      {"/media/films/folder/", "folder - VyroPlayer Vyro"},
      {"/media/Ünïcode clip.mov", "Ünïcode clip.mov - VyroPlayer Vyro"},
  };
  for (const auto& [argument, title] : cases) EXPECT_EQ(WindowTitleFor(FileNameOf(argument)), title) << argument;
}

// The reporter inside the window holds its own share of the list. The list therefore keeps its
// address when this struct is moved, and it outlives the window even though the member `lines` is
// destroyed first.
struct Shown {
  std::unique_ptr<ViewerWindow> window;
  std::shared_ptr<QStringList> lines = std::make_shared<QStringList>();
  const QStringList& said() const { return *lines; }
};

// The reporter is set before the file is opened, so that a line reported during opening is not
// lost. A relative argument is looked up in `folder`, which spares the tests from changing the
// working directory.
Shown show(const std::string& argument, const fs::path& folder) {
  Shown s;
  s.window = std::make_unique<ViewerWindow>();
  s.window->setReporter([lines = s.lines](const QString& line) { *lines << line; });
  s.window->open(argument, folder.string());
  s.window->show();
  return s;
}

TEST(MovieViewerWindow, AFileItCannotShowGetsAMessageSayingWhy) {
  test::TempDir dir;
  fs::create_directory(dir / "a folder");
  test::writeFile(dir / "-empty.mov", "");
  // Not empty, yet no picture or movie, so this goes further than the empty file does.
  test::writeFile(dir / "noise.mov", std::string(4096, '\x5a'));
  struct Case {
    std::string argument;
    QString says;
  };
  std::vector<Case> cases = {
      {"-missing clip.mov", "does not exist"},
      {"", "does not exist"},
      {"a folder", "is not a file"},
      {"-empty.mov", "cannot be shown"},
      {"noise.mov", "cannot be shown"},
  };
  // Root can read a file of mode 0, so under root this case would not give the expected message.
  if (::geteuid() != 0) {  // the owner of everything reads everything
    test::writeFile(dir / "locked.mov", "x");
    ::chmod((dir / "locked.mov").c_str(), 0);
    cases.push_back({"locked.mov", "cannot be read"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    Shown s = show(c.argument, dir.path());
    EXPECT_EQ(s.window->shows(), ViewerWindow::Shows::Message);
    EXPECT_TRUE(s.window->message().contains(c.says)) << s.window->message().toStdString();
    // With an empty argument the joined path would be the folder itself, not a file's name to look
    // for in the message.
    if (!c.argument.empty()) {
      EXPECT_TRUE(s.window->message().contains(QString::fromStdString((dir / c.argument).string())))
          << "the message names the file";
    }
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(s.said().size(), 1);
    EXPECT_EQ(s.said()[0], "error " + s.window->message());
    EXPECT_EQ(s.window->windowTitle(), WindowTitleFor(FileNameOf(c.argument)));
    // Space does nothing to a message.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // sendEvent returns only after the window has handled the key, so the count can be checked at
    // once.
    QApplication::sendEvent(s.window.get(), &space);
    EXPECT_EQ(s.said().size(), 1);
  }
}

TEST(MovieViewerWindow, APictureIsKnownByItsContent) {
  test::TempDir dir;
  // The copy has no extension, so its name gives no hint of the file's kind.
  fs::copy_file(test::mediaFile("picture.jpg"), dir / "-a picture");
  Shown s = show("-a picture", dir.path());
  EXPECT_EQ(s.window->shows(), ViewerWindow::Shows::Picture);
  EXPECT_EQ(s.said(), QStringList{"picture"});
  EXPECT_EQ(s.window->player(), nullptr) << "a picture needs no player";
}

TEST(MovieViewerWindow, SpaceAnywhereInTheWindowPausesAndPlaysTheMovie) {
  test::TempDir dir;
  fs::copy_file(test::mediaFile("clip.mpg"), dir / "-a clip.mpg");
  Shown s = show("-a clip.mpg", dir.path());
  // Stops here if the clip did not open as a movie, since the checks below use the player, which a
  // picture's window does not have.
  ASSERT_EQ(s.window->shows(), ViewerWindow::Shows::Movie) << s.window->message().toStdString();
  EXPECT_EQ(s.window->file(), QString::fromStdString((dir / "-a clip.mpg").string()));
  EXPECT_EQ(s.window->player()->ClipSource(), s.window->file());
  EXPECT_FALSE(s.window->paused());
  // The key goes to the player (the part with the focus) and to the window itself alike; each
  // press toggles once.
  QWidget* targets[] = {s.window->player(), s.window.get(), s.window->player()};
  // Three presses turn playing into paused, playing and paused. Were a key sent to the player also
  // handled a second time by the window, extra lines would appear in the report.
  for (QWidget* target : targets) {
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(target, &space);
  }
  EXPECT_EQ(s.said(), (QStringList{"playing", "paused", "playing", "paused"}));
  EXPECT_TRUE(s.window->paused());
  // A held key's repeats do not toggle again.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
  QApplication::sendEvent(s.window.get(), &repeat);
  EXPECT_EQ(s.said().size(), 4);
}

// The program itself: whatever its one argument looks like, it is the file.
TEST(MovieViewerProgram, TheOneArgumentIsAFileWhateverItLooksLike) {
  test::TempDir dir;
  // "-style" and "-platform" are options Qt's own application classes take out of the command
  // line. The first exists here as a clip and must play; the second does not exist and must be
  // reported as a missing file.
  fs::copy_file(test::mediaFile("clip.mpg"), dir / "-style");
  const QString folder = QString::fromStdString(dir.path().string());
  struct Case {
    QString argument;
    QString firstLine;
  };
  const Case cases[] = {
      {"-style", "playing"},
      {"-platform", "error The file \"" + folder + "/-platform\" does not exist."},
      {"--help", "error The file \"" + folder + "/--help\" does not exist."},
      {"-", "error The file \"" + folder + "/-\" does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument.toStdString());
    test::ViewerProcess viewer;
    ASSERT_TRUE(viewer.start(c.argument, folder, "offscreen"));
    // The empty prefix matches whatever line comes first, so a line written ahead of the expected
    // one fails the test.
    EXPECT_EQ(viewer.waitForLine(""), c.firstLine) << viewer.process.readAllStandardError().toStdString();
    EXPECT_EQ(viewer.process.state(), QProcess::Running) << "the window stays until it is closed";
  }
}

TEST(MovieViewerProgram, WithoutExactlyOneArgumentItSaysHowToUseIt) {
  test::TempDir dir;
  // One argument too few and one too many. Neither file exists, yet the usage text is expected
  // rather than a message about a missing file.
  for (const QStringList& args : {QStringList{}, QStringList{"a.mov", "b.mov"}}) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    p.start(qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroMovieViewer", args);
    // The exit code means something only once the process has ended; a viewer that opened a window
    // instead would run into this bound.
    ASSERT_TRUE(p.waitForFinished(test::kViewerWaitMs));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().startsWith("Usage: VyroMovieViewer FILE"));
  }
}

}  // namespace
}  // namespace vyro::movie_viewer
