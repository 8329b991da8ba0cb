// The import in the main window on the simulated players: the open dialog, the names it gives, the
// classification and the probe of each entry, the refusals with their boxes, the ends of a call,
// and the stream and web-page commands.
#include "editing/import_rules.h"
#include "editing/import_state.h"
#include "tool_windows/tool_windows_state.h"

#include "base/folders.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/store_calls.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/error_log.h"
#include "store/message_window.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace vyro {
namespace {

using namespace std::string_literals;

// The program started on two entries; `folder_` holds files the simulated players know.
class ImportWindow : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    Prepare();
  }
  // The waits read the virtual clock; every pass lets 10 ms of it go by.
  void Prepare() {
    folder_ = dir_.path() / "media";
    std::filesystem::create_directories(folder_);
    MainForm().SetPreviewClock([this] { return world_.now(); }, [this] { world_.advance(10); });
    editing::SetImportClock([this] { return world_.now(); }, [this] { world_.advance(10); });
  }
  void TearDown() override {
    editing::SetImportClock({}, {});
    if (MainFormLoaded()) MainForm().SetPreviewClock({}, {});
    StartedWindowTest::TearDown();
  }
  // A file of a few bytes in `folder_`, known to the simulated players as `clip` when given.
  std::string File(const std::string& name, std::optional<media::sim::Clip> clip = media::sim::Clip{}) {
    const std::filesystem::path p = folder_ / name;
    std::ofstream(p) << "media";
    if (clip) world_.addClip(QString::fromStdString(p.string()), *clip);
    return p.string();
  }
  std::string Folder() const { return folder_.string() + "/"; }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& c : dlg_->calls)
      if (c.kind == "MsgBox") out.push_back(c.title);
    return out;
  }
  const dialogs::SimulatedBackend::Call* Last(const std::string& kind) {
    for (auto it = dlg_->calls.rbegin(); it != dlg_->calls.rend(); ++it)
      if (it->kind == kind) return &*it;
    return nullptr;
  }

  std::filesystem::path folder_;
};

TEST_F(ImportWindow, FilesChosenInTheDialogBecomeEntriesInItsOrder) {
  FrmFileOpen& f = MainForm();
  media::sim::Clip sound;
  sound.width = sound.height = 0;
  sound.frameRate = 0;
  const std::vector<std::string> chosen = {File("b clip.mpg"), File("a tone.mp3", sound), File("-c.avi")};
  dlg_->queueOpen(dialogs::FileDialogResult{chosen, 2});
  gSettings.CDAutoAnim(true);
  // The program folder is a hidden data folder: the dialog opens in the home folder instead.
  gSettings.LoadFrom(ProgramFolderText());
  f.AddMoviesm("");

  const auto* open = Last("Open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->request.title, "Add Media to Collection - Use Shift Extend to add many clips.");
  EXPECT_EQ(open->request.filter, editing::AddFilterText());
  EXPECT_EQ(open->request.filterIndex, 2);
  EXPECT_TRUE(open->request.multiSelect);
  EXPECT_EQ(open->request.initialFolder, QDir::homePath().toStdString() + "/");

  ASSERT_EQ(gMovies.Count(), 5);
  ASSERT_EQ(f.filList->count(), 5);
  const char* names[] = {"b clip.mpg", "a tone.mp3", "-c.avi"};
  for (int i = 0; i < 3; ++i) {
    const Movie& m = gMovies.Item(3 + i);
    EXPECT_EQ(m.MovieName(), names[i]);
    EXPECT_EQ(m.Path(), Folder());
    EXPECT_EQ(m.Orderinplaylist(), 3 + i);
    EXPECT_EQ(f.filList->item(2 + i)->text().toStdString(), names[i]);
    EXPECT_EQ(m.DurationTime().toDouble(), 2.0);
    EXPECT_EQ(m.LoopEnd().toDouble(), 2.0);
    EXPECT_EQ(m.LoopStart().toDouble(), 0.0);
    EXPECT_FALSE(m.LoopForever());
    EXPECT_FALSE(m.IsTrueRM());
  }
  EXPECT_EQ(gMovies.Item(3).DurationFrames().toDouble(), 50.0);
  EXPECT_EQ(gMovies.Item(3).Resolution().toString(), "320x240");
  EXPECT_EQ(gMovies.Item(4).Resolution().toString(), "0x0");
  EXPECT_EQ(gSettings.LoadFrom(), Folder());
  EXPECT_TRUE(gSettings.IsDirty());
  // The last entry is current and previewed; the call has undone its busy state.
  EXPECT_EQ(f.iCurMov(), 5);
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), chosen.back());
  EXPECT_FALSE(gAddingMedia);
  EXPECT_FALSE(gAddingWebPage);
  EXPECT_TRUE(gSettings.CDAutoAnim());
  EXPECT_TRUE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer2.isActive());
  EXPECT_TRUE(f.lbl_Novid->isHidden());
  EXPECT_TRUE(f.filList->isEnabled());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(Boxes().empty());
  // The next dialog opens where the last names came from.
  dlg_->queueOpen(std::nullopt);
  f.AddMoviesm("");
  EXPECT_EQ(Last("Open")->request.initialFolder, Folder());
}

TEST_F(ImportWindow, ACancelledDialogTakesTheErrorExit) {
  FrmFileOpen& f = MainForm();
  dlg_->queueOpen(std::nullopt);
  gSettings.CDAutoAnim(true);
  gAddingWebPage = true;
  f.AddMoviesm("");
  EXPECT_EQ(gMovies.Count(), 2);
  EXPECT_TRUE(gSettings.CDAutoAnim());
  EXPECT_FALSE(gAddingWebPage);
  EXPECT_FALSE(gAddingMedia);
  EXPECT_TRUE(f.lbl_Novid->isHidden());
  EXPECT_EQ(f.lbl_Novid->text().toStdString(), "Add Media - Right Click to Add Media");
  EXPECT_EQ(f.Med_Preview->toolTip().toStdString(), "Right Click to Add Media.");
  EXPECT_TRUE(f.filList->isEnabled());
  EXPECT_TRUE(f.mnu_Dummy->isEnabled());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImportWindow, RefusedNamesGoAndTheNextNameIsStillAdded) {
  FrmFileOpen& f = MainForm();
  media::sim::Clip broken;
  broken.failsToOpen = true;
  media::sim::Clip empty;
  empty.duration = 0;
  const std::string list = Folder() + "\0"s + "x.mpg" + "\0"s + "gone.rm" + "\0"s + "gone.html" + "\0"s +
                           "quiet.wav" + "\0"s + "silent.mp3" + "\0"s + "ok.mpg";
  File("x.mpg", broken);
  File("quiet.wav", empty);
  File("silent.mp3", empty);
  File("ok.mpg");
  f.AddMoviesm(list);
  // x.mpg cannot be played; the missing RealMedia and web files are refused before any player is
  // given them; the WAV file of zero length stays with its box, the MP3 one silently becomes a
  // RealMedia entry.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Movie not added to collection", "Movie not added to collection",
                                              "Movie not added to collection", "Zero length Clip",
                                              "Media not added to collection"}));
  EXPECT_EQ(dlg_->calls.back().prompt, "These files were not added to the collection:\r\n" + Folder() + "x.mpg\r\n" +
                                           Folder() + "gone.rm\r\n" + Folder() + "gone.html\r\n");
  ASSERT_EQ(gMovies.Count(), 5);
  EXPECT_EQ(gMovies.Item(3).MovieName(), "quiet.wav");
  EXPECT_FALSE(gMovies.Item(3).IsTrueRM());
  EXPECT_EQ(gMovies.Item(4).MovieName(), "silent.mp3");
  EXPECT_TRUE(gMovies.Item(4).IsTrueRM());
  EXPECT_EQ(gMovies.Item(5).MovieName(), "ok.mpg");
  EXPECT_EQ(gMovies.Item(5).Orderinplaylist(), 5);
  EXPECT_EQ(f.filList->count(), 5);
  EXPECT_EQ(f.iCurMov(), 5);
  EXPECT_FALSE(world_.called("open", QString::fromStdString(Folder() + "gone.rm")));
}

TEST_F(ImportWindow, PicturesNamedPngOrJpegAreStillPicturesLikeJpg) {
  // Each name, as the user types it into the dialog: the viewer is offered, as for any still
  // picture, and declining it refuses the picture with the still picture's box.
  FrmFileOpen& f = MainForm();
  int asked = 0;
  f.AskViewerQuestion = [&asked](QuestionFrm& q) {
    ++asked;
    q.Command2->click();
  };
  for (const char* name : {"photo.png", "photo.jpeg", "photo.jpg"}) {
    SCOPED_TRACE(name);
    dlg_->calls.clear();
    asked = 0;
    dlg_->queueOpen(dialogs::FileDialogResult{{File(name)}, 2});
    f.AddMoviesm("");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Image not added to collection", "Media not added to collection"}));
    EXPECT_EQ(gMovies.Count(), 2);
    EXPECT_FALSE(world_.called("open", QString::fromStdString(Folder() + name))) << "probed as a film";
  }
  f.AskViewerQuestion = {};
}

TEST_F(ImportWindow, AFailureMidImportTakesOutItsEntryLogsItAndGoesOn) {
  FrmFileOpen& f = MainForm();
  // A CD track whose name does not end in its number cannot be started: that name fails.
  const std::string list = Folder() + "\0"s + "TrackAB.cda" + "\0"s + "ok.mpg";
  File("ok.mpg");
  f.AddMoviesm(list);
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(gMovies.Item(3).MovieName(), "ok.mpg");
  EXPECT_EQ(f.filList->count(), 3);
  EXPECT_EQ(f.iCurMov(), 3);
  // The CD identification runs for the CD name and cannot reach the database (the window tests'
  // server refuses); then the one box naming the file not added.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Vyro CDDB Audio Identification Error",
                                               "Media not added to collection"}));
  EXPECT_NE(dlg_->calls.back().prompt.find("TrackAB.cda"), std::string::npos);
  EXPECT_NE(test::readFile(SubMain::ErrorLogPath()).find("TrackAB.cda"), std::string::npos);
  EXPECT_TRUE(f.Timer1.isActive());
}

TEST_F(ImportWindow, AddressesAreClassifiedByTheirKindAndTheCaller) {
  FrmFileOpen& f = MainForm();
  struct Case {
    std::string address;
    bool webPage;
    bool rm, html, qt;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9/live", false, true, false, false},
      {"http://127.0.0.1:9/live", true, false, true, false},
      {"http://127.0.0.1:9/page.html", false, false, true, false},
      {"rtsp://127.0.0.1:9/show.rm", false, true, false, false},
      {"http://127.0.0.1:9/radio.asf", false, false, false, false},
  };
  for (const Case& c : cases) {
    world_.addClip(QString::fromStdString(c.address), {});
    gAddingWebPage = c.webPage;
    const int before = gMovies.Count();
    f.AddMoviesm(c.address);
    ASSERT_EQ(gMovies.Count(), before + 1) << c.address;
    const Movie& m = gMovies.Item(gMovies.Count());
    EXPECT_EQ(m.MovieName(), c.address);
    EXPECT_EQ(m.Path(), "");
    EXPECT_EQ(m.IsTrueRM(), c.rm) << c.address;
    EXPECT_EQ(m.IsHTML(), c.html) << c.address;
    EXPECT_EQ(m.IsTrueQT4(), c.qt) << c.address;
    EXPECT_EQ(f.filList->item(f.filList->count() - 1)->text().toStdString(), c.address);
    EXPECT_EQ(gSettings.LoadFrom(), "/");
    EXPECT_FALSE(gAddingWebPage);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImportWindow, ALocalRealMediaFileIsMeasuredByTheRealMediaControl) {
  FrmFileOpen& f = MainForm();
  media::sim::Clip real;
  real.duration = 3.5;
  File("show.rm", real);
  // A clip whose length never becomes known: the wait gives up within its budget.
  media::sim::Clip endless;
  endless.durationDelayMs = -1;
  File("endless.rm", endless);
  f.RMEndCount = 4;
  const int64_t before = world_.now();
  f.AddMoviesm(Folder() + "\0"s + "show.rm" + "\0"s + "endless.rm");
  ASSERT_EQ(gMovies.Count(), 4);
  EXPECT_TRUE(gMovies.Item(3).IsTrueRM());
  EXPECT_EQ(gMovies.Item(3).DurationTime().toString(), "3.5");
  EXPECT_TRUE(gMovies.Item(4).IsTrueRM());
  EXPECT_EQ(gMovies.Item(4).DurationTime().toString(), "0");
  EXPECT_EQ(f.RMEndCount, 0);
  // About ten seconds of (virtual) waiting at most, whatever the count of polls.
  EXPECT_LE(world_.now() - before, 12000);
}

TEST_F(ImportWindow, ACdTrackGetsItsLengthAndTheDiscIsIdentifiedAfterTheLastName) {
  FrmFileOpen& f = MainForm();
  cd::ScopedSimulation discs;
  // Three tracks: 4:12, 1:00 and 0:30.
  cd::SimulatedDisc disc;
  disc.trackStartFrames = {150, 150 + 252 * 75, 150 + 312 * 75};
  disc.leadOutFrame = 150 + 342 * 75;
  discs->addDrive("/sim/cd0/", disc);
  {
    mci::ScopedSimulation clock;
    f.CDIdentTried = true;
    f.AddMoviesm("/sim/cd0\0Track01.cda\0Track02.cda"s);
    ASSERT_EQ(gMovies.Count(), 4);
    const Movie& t = gMovies.Item(3);
    EXPECT_EQ(t.MovieName(), "Track01.cda");
    EXPECT_EQ(t.Path(), "/sim/cd0/");
    EXPECT_EQ(t.DurationTime().toString(), "04m 12");
    EXPECT_EQ(t.LoopEnd().toString(), "04m 12");
    EXPECT_EQ(t.DurationFrames().toString(), "N/A");
    EXPECT_EQ(t.Resolution().toString(), "N/A");
    EXPECT_EQ(t.Size(), "N/A");
    EXPECT_EQ(gMovies.Item(4).DurationTime().toString(), "01m 00");
    // The identification ran (it sets the window's flag) once the names were done.
    EXPECT_TRUE(f.CDIdentTried);
    EXPECT_TRUE(gCDIdentDone);
    // The disc is not in the cache: the identification asks its question.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().front(), "Identify tracks");
    UnloadMainForm();
    mci::Reset();
  }
}

TEST_F(ImportWindow, TheDefaultZoomGoesToMediaPlayerEntriesOnly) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_DefZoom100, false);
  f.SetChecked(menus::mnu_DefZoom200, true);
  File("z.mpg");
  f.AddMoviesm(Folder() + "z.mpg");
  EXPECT_EQ(gMovies.Item(3).Playsize(), 8496);
  EXPECT_EQ(gMovies.Item(3).ZoomLevel().toString(), "200%");
  f.SetChecked(menus::mnu_DefZoom200, false);
  f.SetChecked(menus::mnu_DefZoom300, true);
  world_.addClip("http://127.0.0.1:9/live", {});
  f.AddMoviesm("http://127.0.0.1:9/live");
  EXPECT_EQ(gMovies.Item(4).Playsize(), 0);
  EXPECT_EQ(gMovies.Item(4).ZoomLevel().toString(), "100%");
}

TEST_F(ImportWindow, WhileTheStartupClipPlaysItsFinishingTickRunsFirst) {
  FrmFileOpen& f = MainForm();
  gStartupClipPlaying = true;
  f.IntroEnder.start();
  f.SetChecked(menus::mnu_ShowSlider, true);
  File("s.mpg");
  f.AddMoviesm(Folder() + "s.mpg");
  EXPECT_FALSE(gStartupClipPlaying);
  EXPECT_FALSE(f.IntroEnder.isActive());
  EXPECT_FALSE(f.Checked(menus::mnu_ShowSlider));
  EXPECT_EQ(gMovies.Item(gMovies.Count()).MovieName(), "s.mpg");
}

TEST_F(ImportWindow, TheStreamCommandHintsAsksAndRemembersTheAddress) {
  FrmFileOpen& f = MainForm();
  world_.addClip("http://127.0.0.1:9/live", {});
  gSettings.NoofUses(3);
  dlg_->queueInput("http://127.0.0.1:9/live");
  f.mnu_Stream_Click();
  ASSERT_GE(dlg_->calls.size(), 2u);
  EXPECT_EQ(dlg_->calls[0].title, "Vyro Stream hint");
  EXPECT_EQ(dlg_->calls[0].style, 0);
  EXPECT_EQ(dlg_->calls[1].kind, "InputBox");
  EXPECT_EQ(dlg_->calls[1].title, "View Internet Movie Stream");
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_TRUE(gMovies.Item(3).IsTrueRM());

  // From the 30th start on, no hint; the last address is offered again; a cancel clears it.
  gSettings.NoofUses(30);
  dlg_->calls.clear();
  dlg_->queueInput(std::nullopt);
  f.mnu_Stream_Click();
  ASSERT_EQ(dlg_->calls.size(), 1u);
  EXPECT_EQ(dlg_->calls[0].kind, "InputBox");
  EXPECT_EQ(gMovies.Count(), 3);
  dlg_->calls.clear();
  dlg_->queueInput(std::nullopt);
  f.mnu_Stream_Click();
  EXPECT_EQ(gMovies.Count(), 3);
}

TEST_F(ImportWindow, TheWebPageCommandAddsAWebPageOrNothing) {
  FrmFileOpen& f = MainForm();
  const QString previewed = f.Med_Preview->ClipSource();
  dlg_->queueInput(std::nullopt);
  f.mnu_AddWeb_Click();
  EXPECT_EQ(gMovies.Count(), 2);
  EXPECT_FALSE(gAddingWebPage);
  EXPECT_EQ(f.Med_Preview->ClipSource(), previewed);
  const auto* box = Last("InputBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->prompt, "Enter the URL          ");
  EXPECT_EQ(box->title, "Add Web page to Collection");

  dlg_->queueInput("http://127.0.0.1:9/live");
  f.mnu_AddWeb_Click();
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_TRUE(gMovies.Item(3).IsHTML());
  EXPECT_FALSE(gMovies.Item(3).IsTrueRM());
  EXPECT_FALSE(gAddingWebPage);
}

// Started on an empty collection.
class ImportIntoEmpty : public ImportWindow {
 protected:
  void SetUp() override {
    test::MainWindowTest::SetUp();
    WriteCollection({});
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
    Prepare();
  }
};

TEST_F(ImportIntoEmpty, ACancelShowsThePulsingPrompt) {
  FrmFileOpen& f = MainForm();
  dlg_->queueOpen(std::nullopt);
  f.AddMoviesm("");
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_FALSE(f.lbl_Novid->isHidden());
  EXPECT_EQ(f.lbl_Novid->text().toStdString(), "Right Click to Add Media");
  EXPECT_TRUE(f.Timer2.isActive());
  EXPECT_TRUE(f.filList->isHidden());
  EXPECT_EQ(f.Label12->text().toStdString(), "");
  EXPECT_EQ(f.Label15->text().toStdString(), "");
}

TEST_F(ImportIntoEmpty, EveryNameRefusedLeavesTheEmptyStateWithoutAFailure) {
  FrmFileOpen& f = MainForm();
  media::sim::Clip broken;
  broken.failsToOpen = true;
  File("bad.mpg", broken);
  f.AddMoviesm(Folder() + "bad.mpg");
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(f.filList->count(), 0);
  EXPECT_FALSE(f.lbl_Novid->isHidden());
  EXPECT_EQ(f.lbl_Novid->text().toStdString(), "Right Click to Add Media");
  EXPECT_TRUE(f.Timer2.isActive());
  EXPECT_TRUE(f.filList->isHidden());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), "");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Movie not added to collection", "Media not added to collection"}));
  // The next add works as on any empty collection.
  File("good.mpg");
  f.AddMoviesm(Folder() + "good.mpg");
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_TRUE(f.lbl_Novid->isHidden());
  EXPECT_FALSE(f.Timer2.isActive());
}

// The shipped example collection of streams loads without a report, each entry an address.
TEST_F(ImportIntoEmpty, TheShippedStreamsCollectionLoadsQuietly) {
  const std::filesystem::path streams = ProgramFolder() / "Streams.INI";
  ASSERT_TRUE(std::filesystem::exists(streams));
  ASSERT_TRUE(SubMain::IsValidCollection(streams.string()));
  shell::LoadCollection(streams.string());
  EXPECT_TRUE(dlg_->calls.empty());
  ASSERT_GE(gMovies.Count(), 3);
  for (const Movie& m : gMovies) {
    EXPECT_NE(m.MovieName().find("://"), std::string::npos) << m.MovieName();
    EXPECT_NE(m.MovieName().find(".example."), std::string::npos) << m.MovieName();
  }
}

// A named pipe under a clip's name that no program writes to: an open of it for reading waits for
// a writer. Runs `action`, and is false when it waited on the pipe: a guard beside it lets such a
// wait go (it opens the pipe's writing end) once the action has not returned within a bound far
// beyond any run of it.
template <class F>
bool RunsWithoutWaitingOn(const std::string& pipe, F&& action) {
  std::mutex m;
  std::condition_variable changed;
  bool done = false, waited = false;
  std::thread guard([&] {
    std::unique_lock<std::mutex> lock(m);
    if (changed.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) return;
    waited = true;
    while (!done) {
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails while no reader waits
      if (fd >= 0) ::close(fd);
      changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
    }
  });
  action();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  changed.notify_all();
  guard.join();
  return !waited;
}

// The program on the simulated players, started on a collection whose first entry is a named pipe.
class NamedPipeWindow : public test::MainWindowTest {};

TEST_F(NamedPipeWindow, APipeWithAClipsNameFirstInTheCollectionClickedOrAddedLeavesTheWindowAnswering) {
  const std::filesystem::path folder = dir_.path() / "pipes";
  std::filesystem::create_directories(folder);
  const std::string pipe = (folder / "x.mpg").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  gMovies.Clear();
  for (const auto& [path, name] : {std::pair{folder.string(), "x.mpg"}, std::pair{media_.string(), "clip.mpg"}}) {
    Movie e;
    e.Path(path + "/");
    e.MovieName(name);
    gMovies.Add(std::move(e));
  }
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "VyroView.INI"));
  gMovies.Clear();
  gSettings = Vyro2();

  // The start previews the first entry.
  EXPECT_TRUE(RunsWithoutWaitingOn(pipe, [&] {
    ASSERT_FALSE(Start());
    SubMain::FinishStart(60000);
  }));
  FrmFileOpen& f = MainForm();
  ASSERT_EQ(gMovies.Count(), 2);
  f.SetPreviewClock([this] { return world_.now(); }, [this] { world_.advance(10); });
  editing::SetImportClock([this] { return world_.now(); }, [this] { world_.advance(10); });
  struct Clocks {
    ~Clocks() {
      editing::SetImportClock({}, {});
      if (MainFormLoaded()) MainForm().SetPreviewClock({}, {});
    }
  } clocks;
  EXPECT_TRUE(f.Med_Preview->ClipSource().isEmpty() || f.Med_Preview->PlayerErrorCode() != 0)
      << "the pipe plays: " << f.Med_Preview->ClipSource().toStdString();

  // A click on another entry, then on the pipe's.
  f.filList->setCurrentRow(1);
  f.filList_MouseUp(1, 0);
  EXPECT_TRUE(RunsWithoutWaitingOn(pipe, [&] {
    f.filList->setCurrentRow(0);
    f.filList_MouseUp(1, 0);
  }));
  EXPECT_TRUE(f.Med_Preview->ClipSource().isEmpty() || f.Med_Preview->PlayerErrorCode() != 0)
      << "the pipe plays: " << f.Med_Preview->ClipSource().toStdString();

  // Added, as Add Media and a hand-over add it: refused as a file that does not play.
  dlg_->calls.clear();
  EXPECT_TRUE(RunsWithoutWaitingOn(pipe, [&] { f.AddMoviesm(pipe); }));
  EXPECT_EQ(gMovies.Count(), 2);
  ASSERT_FALSE(dlg_->calls.empty());
  EXPECT_EQ(dlg_->calls.back().title, "Media not added to collection");
  EXPECT_TRUE(f.isEnabled());
}

}  // namespace
}  // namespace vyro
