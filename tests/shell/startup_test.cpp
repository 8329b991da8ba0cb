// The start-up, its start-up clip and the window's activation, on simulated players, dialogs and
// programs, headless.
#include "base/error.h"
#include "info/frm_req.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/profile/profile.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/frm_file_open.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/store_calls.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/error_log.h"
#include "store/main_window.h"
#include "store/message_window.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Shell = test::MainWindowTest;

using Steps = std::vector<std::string>;

const Steps kFullOrder{"early",     "probe", "marker",     "handover", "icon",        "messenger",
                       "collfile",  "cmdline", "viewmode", "load",     "display",     "cleardirty",
                       "uses",      "fill",  "first-screen", "players", "preview"};

// ---- Start-up ---------------------------------------------------------------------------------------

TEST_F(Shell, FirstStartWithAnEmptyCollectionShowsThePromptAndTheRemote) {
  ASSERT_FALSE(Start());
  EXPECT_EQ(StartupSteps(), kFullOrder);
  FrmFileOpen& f = MainForm();
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(gEarlyStartup);
  EXPECT_FALSE(gStartupPending);
  EXPECT_EQ(gViewMode, 1);
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_EQ(f.lbl_Novid->text(), "Right Click to Add Media");
  EXPECT_TRUE(f.lbl_Novid->isVisible());
  EXPECT_FALSE(f.filList->isVisible());
  EXPECT_TRUE(f.Timer2.isActive());
  EXPECT_TRUE(RemoteControl().Visible());
  // The template says the program never ran: the first-run notice showed once, and no box.
  EXPECT_EQ(Count("Window"), 1);
  EXPECT_EQ(Count("MsgBox") - int(std::count_if(dlg_->calls.begin(), dlg_->calls.end(), [](const auto& c) {
              return c.title.find("Resolution") != std::string::npos;
            })),
            0);
  EXPECT_TRUE(Messenger().isOpen());
  EXPECT_EQ(TheMainWindow(), &f);
}

// The probe's answer is read once the main window is up (libmpv takes a while to give it), so the
// warning comes over the main window.
const Steps kOrderToTheFirstScreen(kFullOrder.begin(), kFullOrder.end() - 2);

TEST_F(Shell, WithoutRealMediaTheFirstStartWarnsOnceAndAsksForARestart) {
  world_.demuxers.clear();
  EXPECT_TRUE(Start());
  EXPECT_EQ(StartupSteps(), kOrderToTheFirstScreen);
  EXPECT_TRUE(MainForm().isVisible());
  // The first-run notice of the collection's load, then the warning and the restart box.
  std::vector<dialogs::SimulatedBackend::Call> boxes;
  for (const auto& c : dlg_->calls)
    if (c.kind == "MsgBox" || c.kind == "Window") boxes.push_back(c);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].kind, "Window");
  EXPECT_EQ(boxes[0].prompt, "frmreq");
  EXPECT_EQ(boxes[1].title, "RealPlayer NOT installed or Version Requires upgrading");
  EXPECT_EQ(boxes[2].prompt, "Please re-start Vyro Viewer.");
  EXPECT_EQ(boxes[2].title, "Re-Start Vyro Viewer");
  EXPECT_EQ(dlg_->calls.back().kind, "End");
  EXPECT_TRUE(fs::exists(prog_ / "Bounced.txt"));
  EXPECT_FALSE(gRealPlayerAvailable);
  // The next start (a new run of the program) says nothing more and goes on.
  UnloadMainForm();
  UnloadIconForm();
  Messenger().close();
  dlg_->calls.clear();
  WriteCollection({"clip.mpg"});
  EXPECT_FALSE(Start());
  EXPECT_EQ(StartupSteps(), kFullOrder);
  EXPECT_EQ(Count("MsgBox"), 0);
}

// The first start on the real media library, as a user's: the first-run notice comes during the
// collection's load, before the start asks its RealMedia probe (it asks once the main window is
// up), and its RealMedia line still says what the library answers. Quit on the notice ends the start.
class RealFirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    test::UseProgramFolders(dir_.path());
    gMovies.Clear();
    gAudMovies.Clear();
    gSettings = Vyro2();
    gCollFile.clear();
  }
  void TearDown() override {
    test::UnloadStartedProgram();
    gMovies.Clear();
    qputenv("XDG_RUNTIME_DIR", previousRuntime_);
  }
  test::TempDir dir_;
  QByteArray previousRuntime_;
  dialogs::ScopedSimulation dlg_;
  process::ScopedSimulation proc_;
  mixer::ScopedSimulation mixer_;
};

TEST_F(RealFirstStart, TheNoticeSaysRealMediaIsInstalledWhenTheLibraryReadsIt) {
  std::string line;
  dlg_->onModal = [&](QDialog& d) {
    auto* notice = qobject_cast<info::frmreq*>(&d);
    ASSERT_NE(notice, nullptr);
    test::waitFor([&] { return notice->Lbl_RMInstalled->text() == "Already Installed"; }, 30000);
    line = notice->Lbl_RMInstalled->text().toStdString();
    notice->Command3_Click();
  };
  bool ended = false;
  try {
    SubMain::Main({}, dir_.path().string());
  } catch (const dialogs::ProgramEnded&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(line, "Already Installed");
  EXPECT_TRUE(gRealPlayerAvailable);
  EXPECT_FALSE(gRealPlayerVersion.empty());
}

// The probe's answer held back, as libmpv loading on its thread: the window is up and the start
// returns; the rest waits for the answer without holding the event loop, and comes with it.
class HeldProbe {
 public:
  HeldProbe() : answer_(promise_.get_future().share()) {
    previous_ = SubMain::SetBackgroundProbe([this] { return answer_; });
  }
  ~HeldProbe() { SubMain::SetBackgroundProbe(previous_); }
  void Answer(bool yes) { promise_.set_value(yes); }

 private:
  std::promise<bool> promise_;
  std::shared_future<bool> answer_;
  SubMain::BackgroundProbe previous_;
};

TEST_F(Shell, TheRestOfTheStartWaitsForTheProbeWithoutHoldingTheWindow) {
  struct Case {
    bool realMedia;
    bool warnedBefore;  // the marker of an earlier warning is there
    Steps steps;
    std::vector<std::string> titles;  // the boxes that come with the answer
    bool ends;
  };
  const Case cases[] = {
      {true, false, kFullOrder, {}, false},
      {false, true, kFullOrder, {}, false},
      {false,
       false,
       kOrderToTheFirstScreen,
       {"RealPlayer NOT installed or Version Requires upgrading", "Re-Start Vyro Viewer"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.realMedia << c.warnedBefore);
    UnloadMainForm();
    UnloadIconForm();
    Messenger().close();
    fs::remove(prog_ / "Bounced.txt");
    if (c.warnedBefore) std::ofstream(prog_ / "Bounced.txt") << "\r\n";
    RemoteControl().Hide();
    HeldProbe probe;
    ASSERT_FALSE(Start());
    // The window is up and the event loop runs; nothing after the first screen has run.
    EXPECT_TRUE(MainForm().isVisible());
    EXPECT_TRUE(SubMain::StartPending());
    EXPECT_EQ(StartupSteps(), kOrderToTheFirstScreen);
    EXPECT_FALSE(SubMain::FinishStart(30));
    EXPECT_TRUE(SubMain::StartPending());
    EXPECT_FALSE(RemoteControl().Visible());
    dlg_->calls.clear();
    probe.Answer(c.realMedia);
    EXPECT_EQ(Ends([] { ASSERT_TRUE(SubMain::FinishStart(5000)); }), c.ends);
    EXPECT_FALSE(SubMain::StartPending());
    EXPECT_EQ(StartupSteps(), c.steps);
    std::vector<std::string> titles;
    for (const auto& call : dlg_->calls)
      if (call.kind == "MsgBox") titles.push_back(call.title);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(bool(gRealPlayerAvailable), c.realMedia);
    EXPECT_EQ(RemoteControl().Visible(), !c.ends);
  }
}

// A run that ends while its start still waits for the probe (a test's run, or a window that goes)
// takes the rest of that start with it: the rest, which holds the window, never runs on a window
// that has gone, and the next start runs on its own.
TEST_F(Shell, ARunEndedBeforeItsStartsRestRanLeavesNothingForTheNextStart) {
  WriteCollection({"clip.mpg"}, "");
  {
    HeldProbe probe;
    ASSERT_FALSE(Start());
    ASSERT_TRUE(SubMain::StartPending());
    test::EndProgramRun();
    // (Left pending, the rest would run at the poll's next look, on the window that went.)
    ASSERT_FALSE(SubMain::StartPending());
    probe.Answer(true);
  }
  WriteCollection({"clip.mpg"}, "");
  ASSERT_FALSE(Start());
  ASSERT_TRUE(SubMain::FinishStart(5000));
  EXPECT_FALSE(SubMain::StartPending());
  EXPECT_TRUE(MainForm().isVisible());
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(MainForm().filList->count(), 1);
}

TEST_F(Shell, AStepThatFailsEndsTheStartWithTheFatalBoxAndTheLog) {
  // Without RealMedia the first start must leave its marker; here its name leads into a folder
  // that does not exist, so it cannot be written.
  world_.demuxers.clear();
  fs::create_symlink(prog_ / "gone" / "Bounced.txt", prog_ / "Bounced.txt");
  int code = -1;
  try {
    SubMain::Main({}, dir_.path().string());
  } catch (const dialogs::ProgramEnded& e) {
    code = e.code();
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(StartupSteps(), kOrderToTheFirstScreen);
  const std::string description = ErrorDescription(err::PermissionDenied);
  EXPECT_EQ(gLastErrorText, "<<ERR001>> - Initialisation error70 " + description);
  // The restart box comes before the marker is written; then the fatal box, the log's own fatal
  // box and the end.
  const auto& calls = dlg_->calls;
  const auto fatal = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.title == "Vyro Fatal error"; });
  ASSERT_NE(fatal, calls.end());
  EXPECT_EQ(fatal->kind, "MsgBox");
  EXPECT_EQ(fatal->prompt, description + "\r\nVyro Viewer is terminating");
  EXPECT_EQ(fatal->style & 0x70, dialogs::Critical);
  ASSERT_LT(fatal + 1, calls.end());
  EXPECT_EQ((fatal + 1)->title, "Vyro Fatal Error");
  EXPECT_EQ(calls.back().kind, "End");
  // The failure is in the error log of the program folder.
  std::ifstream log(prog_ / "VyroError.Log");
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find(gLastErrorText), std::string::npos);
}

TEST_F(Shell, ActivationNamesThePlaylistAfterTheCollection) {
  WriteCollection({"clip.mpg"});
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  f.Form_Activate();
  EXPECT_EQ(f.Label1->text(), "VyroView Collection");
  EXPECT_TRUE(f.Timer6.isActive());
  EXPECT_EQ(f.Lbl_MiniMode->toolTipText(), "Free Zoom Mode");
}

TEST_F(Shell, StartWithACollectionPreviewsTheFirstEntry) {
  WriteCollection({"clip.mpg", "clip.avi", "tone.mp3"});
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(f.filList->count(), 3);
  EXPECT_EQ(f.iCurMov(), 1);
  EXPECT_TRUE(f.filList->isVisible());
  EXPECT_FALSE(f.lbl_Novid->isVisible());
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), (media_ / "clip.mpg").string());
  EXPECT_FALSE(RemoteControl().Visible());
  EXPECT_FALSE(shell::AnyChanged());
}

TEST_F(Shell, TheStartOpensThePreviewsFirstClipAheadAndNothingElse) {
  // The preview's engine opens the clip the start previews first beside the event loop: a local
  // entry the preview player shows; nothing when a start-up clip (or the command line's file)
  // plays first.
  struct Case {
    const char* name;
    std::vector<std::string> media;
    std::string startupClip;
    std::vector<std::string> args;
    std::string ahead;  // "" when nothing is opened ahead
  };
  const std::string clip = (media_ / "clip.mpg").string(), avi = (media_ / "clip.avi").string();
  for (const Case& c : {Case{"first entry", {"clip.mpg", "tone.mp3"}, "", {}, clip},
                        Case{"the command line's file, which plays as the start-up clip", {"clip.mpg"}, "", {avi}, ""},
                        Case{"a start-up clip", {"clip.mpg"}, "clock.m1v", {}, ""}}) {
    SCOPED_TRACE(c.name);
    WriteCollection(c.media, c.startupClip);
    ASSERT_FALSE(Start(c.args));
    auto* engine = dynamic_cast<media::sim::SimEngine*>(MainForm().Med_Preview->engine());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->preparedClip().toStdString(), c.ahead);
    // The next start from scratch, as the fixture's own.
    test::EndProgramRun();
    gMovies.Clear();
    gSettings = Vyro2();
    gCollFile.clear();
    gStartupPending = false;
  }
}

TEST_F(Shell, AMediaFileOnTheCommandLinePlaysFirstAndStaysLast) {
  WriteCollection({"clip.mpg"}, "clock.m1v");
  ASSERT_FALSE(Start({(media_ / "clip.avi").string()}));
  FrmFileOpen& f = MainForm();
  EXPECT_EQ(gCmdLineStartFile, (media_ / "clip.avi").string());
  EXPECT_TRUE(gStartupClipPlaying);
  EXPECT_TRUE(f.IntroEnder.isActive());
  EXPECT_TRUE(gStartupPending);
  EXPECT_EQ(gSettings.DefaultStartupVid(), gCmdLineStartFile);
  ASSERT_EQ(gMovies.Count(), 2);
  // The clip's end (4 s) runs the end step; the next tick finishes the start-up.
  world_.advance(4500);
  EXPECT_FALSE(gStartupClipPlaying);
  f.IntroEnder_Timer();
  EXPECT_FALSE(f.IntroEnder.isActive());
  EXPECT_FALSE(gStartupPending);
  ASSERT_EQ(gMovies.Count(), 2);  // the command line's file stays
  EXPECT_EQ(f.iCurMov(), 2);
  EXPECT_EQ(gSettings.DefaultStartupVid(), "clock.m1v");  // the configured clip is back
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_TRUE(f.Checked("mnu_Easy"));
}

// A file on the command line that the program refuses (a name with a blank that names no file, or a
// file that is not media) changes nothing: the start goes on as one without a file, on the entry it
// would show, with the playlist titled as that start titles it and nothing changed that a close
// would ask to save, and the settings keep their own start-up clip, so a save never names the
// refused file.
TEST_F(Shell, ARefusedFileOnTheCommandLineChangesNothing) {
  std::ofstream(dir_ / "notes.txt") << "not a clip\n";
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> entries;
    std::string configured;
  };
  const std::string missing = (dir_ / "no such clip.mpg").string(), text = (dir_ / "notes.txt").string();
  for (const Case& c : {Case{"a missing file, an empty collection", missing, {}, ""},
                        Case{"a missing file, a collection", missing, {"clip.mpg", "clip.avi"}, ""},
                        Case{"a file that is not media, an empty collection", text, {}, "clock.m1v"},
                        Case{"a file that is not media, a collection", text, {"clip.mpg", "clip.avi"}, "clock.m1v"}}) {
    SCOPED_TRACE(c.what);
    // The same start without the file (and without a start-up clip, which would still be playing),
    // as the one to compare with.
    const auto startFromScratch = [&] {
      test::EndProgramRun();
      prog_ = test::UseProgramFolders(dir_.path());
      gMovies.Clear();
      gSettings = Vyro2();
      gStartupPending = false;
    };
    WriteCollection(c.entries, "");
    ASSERT_FALSE(Start());
    ASSERT_TRUE(SubMain::FinishStart(30000));
    const std::string title = MainForm().Label1->text().toStdString();
    const bool titleShown = MainForm().Label1->isVisible();
    ASSERT_FALSE(shell::AnyChanged());
    startFromScratch();
    WriteCollection(c.entries, c.configured);
    ASSERT_FALSE(Start({c.file}));
    ASSERT_TRUE(SubMain::FinishStart(30000));
    FrmFileOpen& f = MainForm();
    EXPECT_EQ(f.Label1->text().toStdString(), title);
    EXPECT_EQ(f.Label1->isVisible(), titleShown);
    EXPECT_FALSE(shell::AnyChanged()) << "a close would ask to save changes nobody made";
    EXPECT_EQ(gSettings.DefaultStartupVid(), c.configured);
    EXPECT_FALSE(gStartupClipPlaying);
    EXPECT_FALSE(f.IntroEnder.isActive());
    EXPECT_FALSE(gStartupPending);
    EXPECT_EQ(gMovies.Count(), int(c.entries.size()));
    if (!c.entries.empty()) {
      EXPECT_EQ(f.iCurMov(), 1);
    }
    EXPECT_FALSE(f.Checked(menus::mnu_AllDetOff));
    ASSERT_TRUE(SubMain::WriteINI(dir_.path().string() + "/", "Saved.INI"));
    EXPECT_EQ(INIModule::ReadIniKey("Vyro", "DefaultStartupVid", (dir_ / "Saved.INI").string()), c.configured);
    startFromScratch();
  }
}

// A second start hands a file over while the start is still coming (the probe has not answered):
// the file waits until the start has added the command line's file, and neither is lost.
TEST_F(Shell, AHandOverDuringTheStartWaitsForTheCommandLinesFile) {
  WriteCollection({"clip.mpg"}, "");
  HeldProbe probe;
  ASSERT_FALSE(Start({(media_ / "clip.avi").string()}));
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(SubMain::StartPending());
  Messenger().post((media_ / "tone.mp3").string());
  f.Timer6_Timer();
  EXPECT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(f.filList->count(), 1);
  probe.Answer(true);
  ASSERT_TRUE(SubMain::FinishStart(5000));
  // The command line's file comes first. (The poll's own timer may already have ticked while the
  // rest of the start ran, on a slow machine, and added the handed-over file behind it.)
  ASSERT_GE(gMovies.Count(), 2);
  EXPECT_EQ(gMovies.Item(2).MovieName(), "clip.avi");
  // The next tick adds the handed-over file behind it, where no tick has yet.
  f.Timer6_Timer();
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(gMovies.Item(2).MovieName(), "clip.avi");
  EXPECT_EQ(gMovies.Item(3).MovieName(), "tone.mp3");
  EXPECT_EQ(f.filList->count(), 3);
  gStartupPending = false;
}

TEST_F(Shell, AConfiguredClipPlaysOnceAndIsClearedInTheFileItCameFrom) {
  WriteCollection({"clip.mpg"}, "clock.m1v");
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(gStartupClipPlaying);
  ASSERT_EQ(gMovies.Count(), 2);
  f.StartupClipEndStep();
  f.IntroEnder_Timer();
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(gMovies.Item(1).MovieName(), "clip.mpg");
  EXPECT_EQ(f.filList->count(), 1);
  EXPECT_EQ(gSettings.DefaultStartupVid(), "");
  EXPECT_FALSE(gSettings.IsDirty());
  EXPECT_EQ(INIModule::ReadIniKey("Vyro", "DefaultStartupVid", (prog_ / "VyroView.INI").string()), "");
}

TEST_F(Shell, AMissingConfiguredClipRemovesNoEntryOfTheCollection) {
  WriteCollection({"clip.mpg", "clip.avi"}, "gone.m1v");
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  EXPECT_FALSE(f.StartupClipAdded);
  gStartupClipPlaying = false;
  f.IntroEnder_Timer();
  EXPECT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(gMovies.Item(2).MovieName(), "clip.avi");
}

// A start on a saved collection, as a restart of the program: the playlist's title names the
// collection the start loaded, whether or not the window's activation came before the start ended.
TEST_F(Shell, ARestartTitlesThePlaylistWithTheLoadedCollection) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* title;
  };
  for (const Case& c : {Case{"the program's own collection", {}, "VyroView Collection"},
                        Case{"a collection named on the command line", {"Shows.INI"}, "Shows Collection"}}) {
    SCOPED_TRACE(c.what);
    WriteCollection({"clip.mpg", "clip.avi"});
    fs::copy_file(prog_ / "VyroView.INI", dir_ / "Shows.INI", fs::copy_options::overwrite_existing);
    for (int i = 0; i < 3; ++i) INIModule::WriteIniKey("User", "TimesUsed", "5", (prog_ / "VyroView.INI").string());
    ASSERT_FALSE(Start(c.args));
    ASSERT_TRUE(SubMain::FinishStart(30000));
    FrmFileOpen& f = MainForm();
    EXPECT_EQ(f.Label1->text().toStdString(), c.title);
    EXPECT_TRUE(f.Label1->isVisible());
    test::EndProgramRun();
    prog_ = test::UseProgramFolders(dir_.path());
  }
}

TEST_F(Shell, FromTheThirdStartOnNoConfiguredClipPlays) {
  WriteCollection({"clip.mpg"}, "clock.m1v");
  for (int i = 0; i < 3; ++i) INIModule::WriteIniKey("User", "TimesUsed", "5", (prog_ / "VyroView.INI").string());
  ASSERT_FALSE(Start());
  EXPECT_FALSE(gStartupClipPlaying);
  EXPECT_EQ(StartupSteps(), kFullOrder);
  EXPECT_EQ(gMovies.Count(), 1);
}

TEST_F(Shell, TheStartsWriteBacksReachTheFileAndAFailedOneIsReportedDuringTheStart) {
  // The start's write-backs (its use count, the error log's default) are in the file when the
  // start returns. A failure of the error log's default is reported during the start, and the
  // file stays as it was.
  const fs::path file = prog_ / "VyroView.INI";
  ScopedMessageCapture windows;
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the write fails" : "the write succeeds");
    WriteCollection({"clip.mpg"});
    ASSERT_TRUE(profile::WriteKey(file.string(), "Vyro", "ErrorLog", ""));
    const std::string before = test::readFile(file);
    const std::string uses = profile::ReadKey(file.string(), "User", "TimesUsed");
    fs::remove(prog_ / "VyroError.Log");
    if (fails) profile::faults::FailNextReplaces(profile::faults::Step::Rename, 2);
    ASSERT_FALSE(Start());
    const std::string log = test::readFile(prog_ / "VyroError.Log");
    profile::faults::Reset();
    if (fails) {
      EXPECT_NE(log.find("<<ERR17>>"), std::string::npos) << log;
      ASSERT_EQ(windows.shown.size(), 1u);
      EXPECT_EQ(windows.shown[0].heading, "<<ERR0017>> - ErrorLog  Failure ");
      EXPECT_EQ(test::readFile(file), before);
    } else {
      EXPECT_EQ(log.find("<<ERR17>>"), std::string::npos) << log;
      EXPECT_TRUE(windows.shown.empty());
      EXPECT_EQ(profile::ReadKey(file.string(), "User", "TimesUsed"), std::to_string(std::stoi(uses) + 1));
      EXPECT_EQ(profile::ReadKey(file.string(), "Vyro", "ErrorLog"), (prog_ / "VyroError.Log").string());
    }
    UnloadMainForm();
    UnloadIconForm();
    Messenger().close();
    windows.shown.clear();
  }
}

TEST_F(Shell, ALowDisplayShowsItsWarning) {
  // The headless screen is reported as what it is; the checks themselves are table-tested.
  int16_t w = 0, h = 0;
  std::string colours;
  const std::string info = SubMain::GetDisplayInfo(w, h, colours);
  EXPECT_NE(info, "False");
  EXPECT_GT(w, 0);
  EXPECT_FALSE(colours.empty());
}

}  // namespace
}  // namespace vyro
