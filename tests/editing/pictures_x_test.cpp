// Pictures and a movie shown by the outside viewer, on a 1024x768 screen, as a user meets them:
// VyroView under a real window manager (openbox on Xvfb), the real viewer on libmpv, Qt's own Add
// dialog, the viewer question and the box that asks whether the file showed; the buttons are
// clicked through the X server. A new collection of two pictures only (768x576 and 640x480), each
// viewed and confirmed with Yes, shows its rows in the playlist and its details, as one with a
// movie does; then a 320x240 movie joins it. Every viewer window that opens, on every road that
// opens one (the add's own look at the file, the preview after the add, a row's click, a start of
// the viewer with the file), stands inside the screen's work area, frame and all, once it has its
// size.
#include "movie_viewer/viewer_process.h"
#include "platform/desktop/desktop.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/message_window.h"
#include "support/file_dialog_user.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 60000;

QPoint Middle(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Another program's window as the X server shows it: its own area on the screen, and its frame
// (the window manager's _NET_FRAME_EXTENTS around it).
struct Shown {
  bool viewable = false;
  QRect area, frame;
};
Shown ShownOf(desktop::WindowId id) {
  Shown s;
  s.viewable = Viewable(id);
  s.area = AreaOf(id);
  const std::vector<uint32_t> e = Cardinals(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  s.frame = e.size() == 4 ? s.area.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3])) : QRect();
  return s;
}

// Whether a window of the viewer is on the screen.
bool AnyViewer() {
  for (const desktop::WindowInfo& w : desktop::TopLevelWindows())
    if (w.title.find(" - VyroPlayer Vyro") != std::string::npos) return true;
  return false;
}

// The viewers this program started that still run.
std::vector<long> RunningViewers() {
  std::vector<long> out;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::stol(name);
    const std::optional<test::ProcessStat> stat = test::StatOfProcess(pid);
    if (!stat || stat->parent != long(::getpid()) || stat->state == 'Z') continue;
    std::ifstream comm(e.path() / "comm");
    std::string command;
    if (std::getline(comm, command) && command == "VyroMovieViewer") out.push_back(pid);
  }
  return out;
}

// A viewer window the user saw: on which road it opened, for which file, and where its frame
// stood once the window had its size.
struct Seen {
  std::string road, file;
  QRect frame;
  bool inside = false;
};

// The user: answers the Add dialog with the next file's full path, the viewer question with Yes,
// the question whether the file showed with Yes, and looks at each viewer window that opens: once
// it has the picture's size, its frame is noted (inside the work area, or where it stood when the
// bound ran out) and the window is closed. Closing a viewer moves the clock the add reads on by the
// two seconds that make the add's look count as shown.
class User {
 public:
  User(std::map<std::string, QSize> sizes, int64_t& clock) : sizes_(std::move(sizes)), clock_(clock) {
    QObject::connect(&tick_, &QTimer::timeout, [this] { look(); });
    tick_.start(20);
  }

  std::vector<Seen> seen;
  std::vector<std::string> files;  // typed into the Add dialog, in turn
  std::string road;                // the road the main window takes now
  int boxes = 0, questions = 0;

  // What stands before the user now: the window that holds the program, each viewer window and
  // each viewer that runs, and what the user has done.
  std::string Standing() const {
    std::string out;
    if (QWidget* up = QApplication::activeModalWidget())
      out += std::string("the modal window ") + up->metaObject()->className() + " \"" +
             up->windowTitle().toStdString() + "\"" + (up->isVisible() ? "" : " (hidden)") +
             (up->isActiveWindow() ? " (active)" : " (inactive)") + (up == question_ || up == box_ ? " (clicked)" : "");
    else
      out += "no modal window";
    for (const desktop::WindowInfo& w : desktop::TopLevelWindows()) {
      if (w.title.find(" - VyroPlayer Vyro") == std::string::npos) continue;
      const Shown s = ShownOf(w.id);
      out += "; the viewer window \"" + w.title + "\" of process " + std::to_string(w.pid) + " at " + Text(s.area) +
             (s.viewable ? "" : " (not viewable)") + (s.frame.isNull() ? " (no frame)" : "") +
             (closed_.count(w.pid) ? " (closed)" : "");
    }
    for (long pid : RunningViewers()) out += "; the viewer process " + std::to_string(pid) + " runs";
    out += "; files left to type " + std::to_string(files.size()) + ", questions " + std::to_string(questions) +
           ", boxes " + std::to_string(boxes) + ", viewer windows seen " + std::to_string(seen.size());
    return out;
  }

 private:
  void look() {
    QWidget* up = QApplication::activeModalWidget();
    if (auto* d = qobject_cast<QFileDialog*>(up); d && d->isVisible() && d != dialog_ && !files.empty()) {
      dialog_ = d;
      const std::string file = files.front();
      files.erase(files.begin());
      test::TypeAndEnter(d, QString::fromStdString(file));
      return;
    }
    // A button is clicked once it stands where Qt has it on the X server (the window manager may
    // still place its window); the keyboard is not needed for a click.
    if (auto* q = qobject_cast<QuestionFrm*>(up); q && q != question_ && InPlace(*q->Command1)) {
      question_ = q;
      ++questions;
      ClickAt(ScreenPoint(*q->Command1, q->Command1->rect().center()));
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(up); box && box != box_) {
      QAbstractButton* yes = nullptr;
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::YesRole) yes = b;
      if (!yes || !InPlace(*yes)) return;
      box_ = box;
      ++boxes;
      // Yes, and the add previews its new entry.
      road = "the preview after the add";
      ClickAt(ScreenPoint(*yes, yes->rect().center()));
      return;
    }
    for (const auto& [file, size] : sizes_) {
      const std::string title = file + " - VyroPlayer Vyro";
      long pid = 0;
      desktop::WindowId id = 0;
      for (const desktop::WindowInfo& w : desktop::TopLevelWindows())
        if (w.title == title) id = w.id, pid = w.pid;
      if (!id || pid <= 0 || closed_.count(pid)) continue;
      const Shown s = ShownOf(id);
      if (!s.viewable || s.area.size() != size || s.frame.isNull()) continue;
      // Once it has its size, the window is given a bound to stand inside the work area.
      auto at = sized_.try_emplace(pid, QDeadlineTimer(30000)).first;
      const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
      const bool inside = area.contains(s.frame);
      if (!inside && !at->second.hasExpired()) continue;
      seen.push_back({road, file, s.frame, inside});
      sized_.erase(pid);
      closed_.insert(pid);
      ::kill(pid_t(pid), SIGTERM);
      clock_ += 2000;
    }
  }

  std::map<std::string, QSize> sizes_;
  int64_t& clock_;
  QTimer tick_;
  QPointer<QFileDialog> dialog_;
  QPointer<QuestionFrm> question_;
  QPointer<QMessageBox> box_;
  std::map<long, QDeadlineTimer> sized_;
  std::set<long> closed_;  // the viewers closed, by process (a new one may get a window id again)
};

class PicturesOnASmallScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed";
    prog_ = test::UseProgramFolders(dir_.path());
    fs::create_symlink(fs::path(qEnvironmentVariable("VYRO_BIN_DIR").toStdString()) / "VyroMovieViewer",
                       prog_ / "VyroMovieViewer");
    dlg_->realOpen = true;
    dlg_->realBoxTitles = {"Correct QuickTime Playback"};
    media_ = dir_.path() / "Pictures";
    fs::create_directories(media_);
    const QImage pattern(QString::fromStdString(test::mediaFile("picture.jpg").string()));
    ASSERT_TRUE(pattern.scaled(768, 576).save(QString::fromStdString((media_ / "big.jpg").string())));
    ASSERT_TRUE(pattern.scaled(640, 480).save(QString::fromStdString((media_ / "mid.jpg").string())));
    fs::copy_file(test::mediaFile("clip.mp4"), media_ / "small.mov");
    // A new collection; the movie goes to the viewer, not to the media player first.
    gSettings.NoofUses(40);
    gSettings.UseWMPfirst(false);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs));
    ASSERT_EQ(gMovies.Count(), 0);
    MainForm().SetPreviewClock([this] { return clock_; }, {});
  }
  void TearDown() override {
    if (MainFormLoaded()) test::EndProgramRun();
    gMovies.Clear();
  }

  FrmFileOpen& f() { return MainForm(); }
  bool Ready() {
    return f().isVisible() && f().windowHandle() && f().windowHandle()->isExposed() && f().isEnabled() &&
           !QApplication::activeModalWidget();
  }
  // File > Add Media to Collection, answered by the user; returns once the add has ended. The add
  // runs inside the menu's command: its dialog, question and box, and its wait for the viewer,
  // which ends only when the viewer does. When it has not ended within its bound, what stands then
  // is noted, and the viewers are ended and the windows that hold the command closed until it
  // returns, so that the test fails with what stood instead of hanging.
  void AddMedia(User& user, const std::string& name) {
    const size_t before = user.seen.size();
    user.files = {(media_ / name).string()};
    user.road = "the add's look";
    bool ended = false;
    std::string stuck;
    const QDeadlineTimer bound(2 * kWaitMs);
    QTimer unwind;
    QObject::connect(&unwind, &QTimer::timeout, [&] {
      if (ended || !bound.hasExpired()) return;
      if (stuck.empty()) stuck = user.Standing();
      for (long pid : RunningViewers()) ::kill(pid_t(pid), SIGTERM);
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    unwind.start(100);
    QTimer::singleShot(0, [&] {
      f().Action(menus::Mnu_AddMovie)->trigger();
      ended = true;
    });
    const bool done = test::waitFor([&] { return ended && Ready(); }, 2 * kWaitMs);
    ASSERT_TRUE(stuck.empty()) << "the add of " << name << " had not ended when its time ran out: " << stuck;
    ASSERT_TRUE(done) << "the add of " << name << "; " << user.Standing();
    // The add's own look at the file, and the preview of the new entry after it.
    ASSERT_TRUE(SeenCount(user, before + 2)) << "the viewer windows of the add of " << name;
  }
  // Waits until the user has seen `count` viewer windows.
  bool SeenCount(User& user, size_t count) {
    return test::waitFor([&] { return user.seen.size() >= count; }, kWaitMs);
  }

  test::TempDir dir_;
  fs::path prog_, media_;
  int64_t clock_ = 5'000'000;
  test::ScopedRealDialogs dlg_;
};

TEST_F(PicturesOnASmallScreen, APicturesOnlyCollectionShowsItsRowsAndEveryViewerStandsInsideTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768)) << "run on a 1024x768 screen";
  User user({{"big.jpg", {768, 576}}, {"mid.jpg", {640, 480}}, {"small.mov", {320, 240}}}, clock_);

  // A new collection of two pictures: each looked at through the viewer and confirmed with Yes,
  // then previewed again once it is in.
  ASSERT_NO_FATAL_FAILURE(AddMedia(user, "big.jpg"));
  ASSERT_NO_FATAL_FAILURE(AddMedia(user, "mid.jpg"));
  ASSERT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(user.questions, 2);
  EXPECT_EQ(user.boxes, 2);
  QListWidget* list = f().filList;
  EXPECT_TRUE(list->isVisible()) << "the playlist of a collection of pictures is not shown";
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), "big.jpg");
  EXPECT_EQ(list->item(1)->text().toStdString(), "mid.jpg");
  EXPECT_TRUE(f().Label13->isVisible()) << "the collection's details are not shown";
  EXPECT_TRUE(f().Label15->isVisible());
  EXPECT_EQ(f().Label15->text().toStdString(), "2");

  // The movie joins it.
  ASSERT_NO_FATAL_FAILURE(AddMedia(user, "small.mov"));
  ASSERT_EQ(gMovies.Count(), 3);

  // A row's click on each entry.
  user.road = "a row's click";
  for (int row = 0; row < 3; ++row) {
    // The viewer closed last has gone from the screen, so the click falls on the playlist.
    ASSERT_TRUE(
        test::waitFor([&] { return Ready() && list->isVisible() && list->isEnabled() && !AnyViewer(); }, kWaitMs));
    // The main window takes the keyboard back from the viewer's place first (a click on the
    // playlist's title), as a user's first click does.
    ClickAt(Middle(f().Label1));
    ASSERT_TRUE(test::waitFor([&] { return f().isActiveWindow(); }, kWaitMs));
    const size_t before = user.seen.size();
    // A click the window drops while another of the program's windows takes the activation
    // (a fault of its own, seen here now and then) is clicked again, as a user would.
    ASSERT_NE(list->currentRow(), row);
    for (int click = 0; click < 3 && list->currentRow() != row; ++click) {
      ClickAt(list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center()));
      test::waitFor([&] { return list->currentRow() == row; }, 5000);
    }
    const bool seen = SeenCount(user, before + 1);
    ASSERT_TRUE(seen) << "no viewer after a click on row " << row << "; the current row " << list->currentRow()
                      << ", the list enabled " << list->isEnabled() << ", the window active " << f().isActiveWindow();
  }

  // The viewer started with each file.
  user.road = "a start of the viewer";
  for (const char* name : {"big.jpg", "mid.jpg", "small.mov"}) {
    test::ViewerProcess viewer;
    const size_t before = user.seen.size();
    ASSERT_TRUE(viewer.start(name, QString::fromStdString(media_.string()), "xcb"));
    ASSERT_TRUE(SeenCount(user, before + 1)) << "the viewer of " << name << " never had its size";
  }

  std::map<std::string, int> roads;
  for (const Seen& s : user.seen) {
    ++roads[s.road];
    EXPECT_TRUE(s.inside) << s.road << ", " << s.file << ": the frame " << Text(s.frame) << " leaves the work area "
                          << Text(area);
  }
  std::string all;
  for (const Seen& s : user.seen) all += s.road + ": " + s.file + " at " + Text(s.frame) + "\n";
  SCOPED_TRACE(all);
  EXPECT_EQ(roads["the add's look"], 3);
  EXPECT_EQ(roads["the preview after the add"], 3);
  EXPECT_EQ(roads["a row's click"], 3);
  EXPECT_EQ(roads["a start of the viewer"], 3);
}

}  // namespace
}  // namespace vyro
