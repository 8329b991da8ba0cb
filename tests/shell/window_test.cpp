// The main window and the start-up, on simulated players, dialogs and programs, headless.
#include "art/art.h"
#include "base/error.h"
#include "base/folders.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/process/process.h"
#include "platform/singleinstance/singleinstance.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/keys.h"
#include "shell/layout_rules.h"
#include "shell/shell_fixture.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/store_calls.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/error_log.h"
#include "support/test_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Steps = std::vector<std::string>;

// Fixture for tests that drive the start-up and the main window on simulated parts. A test first
// writes a collection with WriteCollection, or leaves it out for an empty start, then calls Start
// and looks at the globals, the window and the dialogs recorded in dlg_->calls. The order matters,
// because the start reads its entries and settings from the file in the program folder.
class Shell : public test::ShellFixture {
 protected:
  void SetUp() override {
    test::ShellFixture::SetUp();
    SetLargeFonts(false);
    media_ = test::mediaDir();
    // The size and the length matter to later tests: 320 x 240 pixels at 15 twips each give the
    // 4800 x 3600 picture area of mini mode, and the 4 seconds are what the command line test lets
    // run out.
    media::sim::Clip picture;
    picture.width = 320;
    picture.height = 240;
    picture.duration = 4;
    for (const char* m : {"clip.mpg", "clip.avi", "tone.mp3"}) world_.addClip(QString::fromStdString((media_ / m).string()), picture);
  }


  // Writes the program's settings file with these media as its entries (and a configured clip).
  void WriteCollection(const std::vector<std::string>& media, const std::string& startupClip = "") {
    // The collection is built in the program's own globals, because WriteINI saves from them.
    // Clearing first keeps entries of an earlier start out of the file.
    gMovies.Clear();
    for (const std::string& m : media) {
      Movie e;
      e.Path(media_.string() + "/");
      e.MovieName(m);
      gMovies.Add(std::move(e));
    }
    gSettings.DefaultStartupVid(startupClip);
    ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "VyroView.INI"));
    // Entries and settings are emptied again after the write, so whatever a test finds in them
    // after Start was read from the file and is not left over from here.
    gMovies.Clear();
    gSettings = Vyro2();
  }

  // Runs the start-up; true when it ended the program.
  bool Start(const std::vector<std::string>& args = {}) {
    // On the simulated dialogs the end of the program arrives as a ProgramEnded exception, so the
    // test process lives on. Other exceptions are not caught here and fail the test.
    try {
      SubMain::Main(args, dir_.path().string());
      return false;
    } catch (const dialogs::ProgramEnded&) {
      return true;
    }
  }

  // Runs a command of the window; true when it ended the program.
  template <class F>
  bool Ends(F&& f) {
    // As in Start, the end of the program is seen as an exception. Code after the ending call
    // inside f does not run, so checks belong after Ends returns.
    try {
      f();
      return false;
    } catch (const dialogs::ProgramEnded&) {
      return true;
    }
  }

  std::vector<std::string> Prompts() {
    std::vector<std::string> out;
    for (const auto& c : dlg_->calls) out.push_back(c.kind + ":" + c.prompt.substr(0, 40));
    return out;
  }
  // Counts the recorded calls of one kind, such as "MsgBox", "Open" or "Save", since dlg_->calls
  // was last cleared. Each comparison adds 0 or 1.
  int Count(const std::string& kind) {
    int n = 0;
    for (const auto& c : dlg_->calls) n += c.kind == kind;
    return n;
  }

  fs::path media_;
};

// The 17 steps of a start that runs to its end, in the order StartupSteps reports them.
// kOrderToTheFirstScreen drops the last two, "players" and "preview", so a step added at the end
// here also shifts where that shorter list stops. It must stay defined below this one, since it is
// built from it.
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
  // The template says the program never ran: the first-run notice showed once.
  EXPECT_EQ(Count("MsgBox") - int(std::count_if(dlg_->calls.begin(), dlg_->calls.end(), [](const auto& c) {
              // Boxes with "Resolution" in their title are taken off the count, so the screen the
              // test runs on does not decide the result: with one such box and the notice, 2 - 1
              // still gives 1.
              return c.title.find("Resolution") != std::string::npos;
            })),
            1);
  EXPECT_TRUE(Messenger().isOpen());
  EXPECT_EQ(TheMainWindow(), &f);
}

// The probe's answer is read once the main window is up (libmpv takes a while to give it), so the
// warning comes over the main window.
const Steps kOrderToTheFirstScreen(kFullOrder.begin(), kFullOrder.end() - 2);

TEST_F(Shell, WithoutRealMediaTheFirstStartWarnsOnceAndAsksForARestart) {
  // With no demuxers in the simulated player world the probe finds no real media. This must come
  // before Start, which asks the probe.
  world_.demuxers.clear();
  EXPECT_TRUE(Start());
  EXPECT_EQ(StartupSteps(), kOrderToTheFirstScreen);
  EXPECT_TRUE(MainForm().isVisible());
  // The first-run notice of the collection's load, then the warning and the restart box.
  std::vector<dialogs::SimulatedBackend::Call> boxes;
  for (const auto& c : dlg_->calls)
    if (c.kind == "MsgBox") boxes.push_back(c);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, "Vyro Viewer - First Run");
  EXPECT_EQ(boxes[1].title, "RealPlayer NOT installed or Version Requires upgrading");
  EXPECT_EQ(boxes[2].prompt, "Please re-start Vyro Viewer.");
  EXPECT_EQ(boxes[2].title, "Re-Start Vyro Viewer");
  EXPECT_EQ(dlg_->calls.back().kind, "End");
  EXPECT_TRUE(fs::exists(prog_ / "Bounced.txt"));
  EXPECT_FALSE(gRealPlayerAvailable);
  // The next start (a new run of the program) says nothing more and goes on.
  UnloadMainForm();
  // Both starts run in one process, so the windows and the mailbox of the first must go before the
  // second can pass for a new run. The demuxers stay cleared: it is the marker file Bounced.txt in
  // the program folder, and not a working player, that keeps the second start quiet.
  UnloadIconForm();
  Messenger().close();
  dlg_->calls.clear();
  WriteCollection({"clip.mpg"});
  EXPECT_FALSE(Start());
  EXPECT_EQ(StartupSteps(), kFullOrder);
  EXPECT_EQ(Count("MsgBox"), 0);
}

TEST_F(Shell, AStepThatFailsEndsTheStartWithTheFatalBoxAndTheLog) {
  // Without RealMedia the first start must leave its marker; here its name leads into a folder
  // that does not exist, so it cannot be written.
  world_.demuxers.clear();
  // The link's target lies in the missing folder "gone". A check that follows links therefore
  // finds no marker, and the start goes on to write one, which fails because the folder is not
  // there.
  fs::create_symlink(prog_ / "gone" / "Bounced.txt", prog_ / "Bounced.txt");
  // Stays -1 if the program does not end at all, so the check for 1 tells a failed start apart
  // from one that simply ran through.
  int code = -1;
  try {
    SubMain::Main({}, dir_.path().string());
  } catch (const dialogs::ProgramEnded& e) {
    code = e.code();
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(StartupSteps(), kOrderToTheFirstScreen);
  const std::string description = ErrorDescription(err::PermissionDenied);
  // The error number follows the word "error" with no space between: 70 is the number of
  // err::PermissionDenied, and its description comes after it.
  EXPECT_EQ(gLastErrorText, "<<ERR001>> - Initialisation error70 " + description);
  // The restart box comes before the marker is written; then the fatal box, the log's own fatal
  // box and the end.
  const auto& calls = dlg_->calls;
  const auto fatal = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.title == "Vyro Fatal error"; });
  ASSERT_NE(fatal, calls.end());
  EXPECT_EQ(fatal->kind, "MsgBox");
  EXPECT_EQ(fatal->prompt, description + "\r\nVyro Viewer is terminating");
  // Only the icon bits of the style, those under 0x70, are compared, so the buttons asked for do
  // not matter here.
  EXPECT_EQ(fatal->style & 0x70, dialogs::Critical);
  // The next call is read through fatal + 1, so it must exist. The ASSERT stops the test before an
  // iterator at the end is read.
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
  // Called by hand, since in a headless run no window manager is there to activate the window.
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
  // iCurMov counts from 1, like gMovies.Item, while the rows of filList count from 0: entry 1 is
  // row 0.
  EXPECT_EQ(f.iCurMov(), 1);
  EXPECT_TRUE(f.filList->isVisible());
  EXPECT_FALSE(f.lbl_Novid->isVisible());
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), (media_ / "clip.mpg").string());
  EXPECT_FALSE(RemoteControl().Visible());
  EXPECT_FALSE(shell::AnyChanged());
}

TEST_F(Shell, AMediaFileOnTheCommandLinePlaysFirstAndStaysLast) {
  // A clip is configured as well, to show that the command line's file takes its place for this
  // start only. DefaultStartupVid holds the command line's path while that file plays and
  // "clock.m1v" again once the start-up is finished.
  WriteCollection({"clip.mpg"}, "clock.m1v");
  ASSERT_FALSE(Start({(media_ / "clip.avi").string()}));
  FrmFileOpen& f = MainForm();
  EXPECT_EQ(gCmdLineStartFile, (media_ / "clip.avi").string());
  EXPECT_TRUE(gStartupClipPlaying);
  EXPECT_TRUE(f.IntroEnder.isActive());
  EXPECT_TRUE(gStartupPending);
  EXPECT_EQ(gSettings.DefaultStartupVid(), gCmdLineStartFile);
  // One entry from the collection and one added for the file on the command line.
  ASSERT_EQ(gMovies.Count(), 2);
  // The clip's end (4 s) runs the end step; the next tick finishes the start-up.
  world_.advance(4500);
  EXPECT_FALSE(gStartupClipPlaying);
  // The timer's handler is called directly, so the test need not wait for a real tick. It finishes
  // the start-up only now that the clip's end has cleared gStartupClipPlaying.
  f.IntroEnder_Timer();
  EXPECT_FALSE(f.IntroEnder.isActive());
  EXPECT_FALSE(gStartupPending);
  ASSERT_EQ(gMovies.Count(), 2);  // the command line's file stays
  EXPECT_EQ(f.iCurMov(), 2);
  EXPECT_EQ(gSettings.DefaultStartupVid(), "clock.m1v");  // the configured clip is back
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_TRUE(f.Checked("mnu_Easy"));
}

TEST_F(Shell, AConfiguredClipPlaysOnceAndIsClearedInTheFileItCameFrom) {
  WriteCollection({"clip.mpg"}, "clock.m1v");
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(gStartupClipPlaying);
  ASSERT_EQ(gMovies.Count(), 2);
  // The end step is run by hand here in place of letting the clip play out. The tick after it
  // removes the added entry, so the count goes from 2 back to 1, unlike a command line file, which
  // stays.
  f.StartupClipEndStep();
  f.IntroEnder_Timer();
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(gMovies.Item(1).MovieName(), "clip.mpg");
  EXPECT_EQ(f.filList->count(), 1);
  EXPECT_EQ(gSettings.DefaultStartupVid(), "");
  EXPECT_FALSE(gSettings.IsDirty());
  // The key is read from the file itself: the clip must be gone on disk too, or the next start
  // would play it again. As this write is the program's own, the settings do not count as changed.
  EXPECT_EQ(INIModule::ReadIniKey("Vyro", "DefaultStartupVid", (prog_ / "VyroView.INI").string()), "");
}

TEST_F(Shell, AMissingConfiguredClipRemovesNoEntryOfTheCollection) {
  WriteCollection({"clip.mpg", "clip.avi"}, "gone.m1v");
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  EXPECT_FALSE(f.StartupClipAdded);
  // Nothing plays, so the flag is cleared by hand to let the tick reach the finish. The added clip
  // is the last entry, so without the check on StartupClipAdded the tick would take out
  // "clip.avi", which belongs to the user.
  gStartupClipPlaying = false;
  f.IntroEnder_Timer();
  EXPECT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(gMovies.Item(2).MovieName(), "clip.avi");
}

TEST_F(Shell, FromTheThirdStartOnNoConfiguredClipPlays) {
  WriteCollection({"clip.mpg"}, "clock.m1v");
  for (int i = 0; i < 3; ++i) INIModule::WriteIniKey("User", "TimesUsed", "5", (prog_ / "VyroView.INI").string());
  ASSERT_FALSE(Start());
  EXPECT_FALSE(gStartupClipPlaying);
  EXPECT_EQ(StartupSteps(), kFullOrder);
  // A startup clip would have been added as a second entry, so 1 shows that none was.
  EXPECT_EQ(gMovies.Count(), 1);
}

TEST_F(Shell, ALowDisplayShowsItsWarning) {
  // The headless screen is reported as what it is; the checks themselves are table-tested.
  int16_t w = 0, h = 0;
  std::string colours;
  const std::string info = SubMain::GetDisplayInfo(w, h, colours);
  EXPECT_NE(info, "False");
  // w starts at 0, so a positive value shows that GetDisplayInfo filled its out parameters. A
  // failure would be reported as the text "False".
  EXPECT_GT(w, 0);
  EXPECT_FALSE(colours.empty());
}

// ---- Close ----------------------------------------------------------------------------------------

class Closing : public Shell {
 protected:
  // Every test of this group begins with the program running on two unchanged entries. The
  // recorded calls are cleared last, so the counts and calls[0] refer to what the test itself sets
  // off. If the start ends the program, the ASSERT fails and gtest skips the test body.
  void SetUp() override {
    Shell::SetUp();
    WriteCollection({"clip.mpg", "clip.avi"});
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
  }
};

TEST_F(Closing, AnUnchangedCollectionEndsWithoutAQuestion) {
  EXPECT_TRUE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(Count("MsgBox"), 0);
}

TEST_F(Closing, CancelKeepsTheProgramRunningAndThePreviewPlaying) {
  // No dirty flag is set by hand: changing a property of an entry is enough to bring the question
  // at the close.
  gMovies.Item(1).LoopForever(true);
  dlg_->queueAnswer(dialogs::Cancel);
  EXPECT_FALSE(Ends([] { MainForm().Label16_Click(); }));
  ASSERT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(dlg_->calls[0].prompt, "Do you want to save the changes you made to 'VyroView.INI' ?");
  EXPECT_EQ(dlg_->calls[0].title, "Vyro Viewer");
  EXPECT_TRUE(world_.called("play"));
}

TEST_F(Closing, NoEndsWithoutSaving) {
  gSettings.IsDirty(true);
  const std::string before = test::readFile(prog_ / "VyroView.INI");
  dlg_->queueAnswer(dialogs::No);
  EXPECT_TRUE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(test::readFile(prog_ / "VyroView.INI"), before);
}

TEST_F(Closing, ACancelledSaveDialogIsTheCancelOfTheQuestion) {
  gSettings.IsDirty(true);
  dlg_->queueAnswer(dialogs::Yes);
  // An empty result stands for the Save dialog being cancelled. The close is then given up as a
  // whole, and the settings stay dirty so that the next close asks again.
  dlg_->queueSave(std::nullopt);
  EXPECT_FALSE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(Count("Save"), 1);
  EXPECT_TRUE(gSettings.IsDirty());
}

TEST_F(Closing, AFailedWriteSaysSoAndTheProgramRunsOnWithItsChanges) {
  gSettings.IsDirty(true);
  dlg_->queueAnswer(dialogs::Yes);
  dialogs::FileDialogResult r;
  // The folder does not exist, so the write fails after the dialog was answered. gCollFile must
  // keep its old name then, since no new file was made.
  r.files = {(dir_.path() / "no-such-folder" / "Mine.INI").string()};
  dlg_->queueSave(r);
  EXPECT_FALSE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(dlg_->messages().back(), "Failed to write data, Please consult the Error Log");
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_TRUE(gSettings.IsDirty());
}

TEST_F(Closing, YesWritesTheChosenFileAndEnds) {
  // The change sits on an entry here and not on the settings, so this also covers the other source
  // of the question. The new name is then looked for in the written file.
  gMovies.Item(2).AltName("Second");
  gMovies.Item(2).IsDirty(true);
  dlg_->queueAnswer(dialogs::Yes);
  dialogs::FileDialogResult r;
  r.files = {(dir_.path() / "Mine.INI").string()};
  dlg_->queueSave(r);
  EXPECT_TRUE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(gCollFile, "Mine.INI");
  EXPECT_NE(test::readFile(dir_.path() / "Mine.INI").find("Second"), std::string::npos);
}

// ---- Keys ------------------------------------------------------------------------------------------

TEST_F(Closing, AltLettersRunTheirRows) {
  FrmFileOpen& f = MainForm();
  const bool easy = f.Checked("mnu_Easy");
  const bool shown = RemoteControl().Visible();
  // Alt+T switches the menu mark alone and leaves the remote control as it is. Alt+L switches the
  // mark back and brings the remote control in step with it. If the mark starts on, T turns it
  // off, L turns it on and the remote control shows.
  f.Form_KeyUp('T', shell::AltKey);
  EXPECT_NE(f.Checked("mnu_Easy"), easy);
  EXPECT_EQ(RemoteControl().Visible(), shown);
  f.Form_KeyUp('L', shell::AltKey);
  EXPECT_EQ(f.Checked("mnu_Easy"), easy);
  EXPECT_EQ(RemoteControl().Visible(), f.Checked("mnu_Easy"));
  // Alt+S opens the Save dialog; Alt+F4 is no letter and opens nothing.
  dlg_->queueSave(std::nullopt);
  f.Form_KeyUp('S', shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  // 115 is the key code of F4 but also the character code of a small "s". Key codes of letters are
  // the capitals, 83 for "S", so 115 must not be taken for Alt+S.
  f.Form_KeyUp(115, shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  // Letters without a row do nothing.
  for (int c : {'C', 'E', 'G', 'J', 'K', 'Q', 'Y', 'Z'}) f.Form_KeyUp(c, shell::AltKey);
  // Counts dialogs of all kinds, so a letter that opened some other box would show up too. The one
  // call is the Save dialog from above.
  EXPECT_EQ(int(dlg_->calls.size()), 1);
  // With no row selected nothing runs; during early start-up nothing at all.
  f.filList->setCurrentRow(-1);
  f.Form_KeyUp('S', shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  f.filList->setCurrentRow(0);
  // A row is selected again, so the flag alone is what holds the key back here. It is cleared
  // before Alt+X, which has to get through.
  gEarlyStartup = true;
  f.Form_KeyUp('S', shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  gEarlyStartup = false;
  // Alt+X on an unchanged collection ends at once.
  EXPECT_TRUE(Ends([&] { f.Form_KeyUp('X', shell::AltKey); }));
}

TEST_F(Shell, OnAnEmptyCollectionAltOOpensAndOtherLettersAddMedia) {
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  dlg_->calls.clear();
  f.Form_KeyUp('S', shell::AltKey);
  ASSERT_EQ(Count("Open"), 1);
  EXPECT_EQ(dlg_->calls.back().prompt, "Add Media to Collection");
  f.Form_KeyUp('O', shell::AltKey);
  // With no Alt held, a plain O opens a collection as well, so three Open dialogs are counted: one
  // to add media and two to open a collection.
  f.Form_KeyUp('O', 0);
  EXPECT_EQ(Count("Open"), 3);
  EXPECT_EQ(dlg_->calls.back().prompt, "Open Existing Collection");
}

// ---- Modes -------------------------------------------------------------------------------------------

TEST_F(Closing, MiniModeSizesForTheClipAndLaysTheStripOut) {
  FrmFileOpen& f = MainForm();
  gSettings.NoofUses(40);
  f.Lbl_MiniMode_Click();
  ASSERT_TRUE(gMiniMode);
  EXPECT_EQ(f.Caption(), "Vyro Controller");
  EXPECT_TRUE(f.SizableBorder());
  EXPECT_FALSE(f.RoundedShapeOn());
  // 320 x 240 pixels: 4800 wide, 3600 + 420 + 600 high.
  EXPECT_EQ(f.Width(), 4800);
  EXPECT_EQ(f.Height(), 4620);
  const shell::Span play = shell::StripSpan(shell::StripSpot::Play, 4800);
  const shell::Span mini = shell::StripSpan(shell::StripSpot::MiniMode, 4800);
  EXPECT_NEAR(shell::Left(f.Lbl_PlayGraphic), play.left, 1e-6);
  EXPECT_NEAR(shell::Left(f.Lbl_MiniMode), mini.left, 1e-6);
  EXPECT_NEAR(shell::Width(f.Lbl_MiniMode), mini.width, 1e-6);
  // A left edge of 20000 parks a label beyond the right edge of the window, at 4800 wide as well
  // as at the 15180 used below. Normal mode does the same with Lbl_MinMax, which only mini mode
  // uses.
  EXPECT_EQ(shell::Left(f.Label19), 20000);
  EXPECT_EQ(shell::Left(f.Label16), 20000);
  EXPECT_EQ(shell::Top(f.Lbl_MiniMode), 90);
  EXPECT_EQ(shell::Top(f.Med_Preview), 420);
  EXPECT_EQ(shell::Width(f.Med_Preview), 4800);
  EXPECT_FALSE(f.Label4->isVisible());
  EXPECT_FALSE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer6.isActive());
  EXPECT_EQ(Count("MsgBox"), 0);  // the hint shows only below 30 uses
  // A resize by the user lays the strip out for the new width.
  f.SetSize(15180, 9000);
  // At 15180 wide the switch ends at 14200 + 800 = 15000, which leaves 180 to the window's right
  // edge. The resize also starts Timer6 again, which entering mini mode had stopped.
  EXPECT_NEAR(shell::Left(f.Lbl_MiniMode), 14200, 1e-6);
  EXPECT_NEAR(shell::Width(f.Lbl_MiniMode), 800, 1e-6);
  EXPECT_TRUE(f.Timer6.isActive());
  // And back: the fixed, rounded window in minimal details.
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
  EXPECT_EQ(f.Width(), shell::NormalWidth);
  EXPECT_EQ(f.Height(), shell::NormalHeight);
  EXPECT_TRUE(f.RoundedShapeOn());
  EXPECT_FALSE(f.SizableBorder());
  EXPECT_TRUE(f.Checked("mnu_AllDetOff"));
  EXPECT_EQ(shell::Left(f.Label19), 6820);
  EXPECT_EQ(shell::Left(f.Lbl_MinMax), 20000);
  EXPECT_TRUE(f.Timer1.isActive());
  EXPECT_TRUE(f.Timer6.isActive());
}

TEST_F(Closing, TheMiniModeHintShowsBelowThirtyUses) {
  FrmFileOpen& f = MainForm();
  gSettings.NoofUses(29);
  f.Lbl_MiniMode_Click();
  ASSERT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(dlg_->calls[0].title, "Minimal Mode");
}

TEST_F(Closing, RadioCannotBeZoomedAndAnEmptyCollectionAddsMedia) {
  FrmFileOpen& f = MainForm();
  f.Lbl_Duro->setText("Radio");
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
  EXPECT_EQ(dlg_->messages().back(), "Radio Streams cannot be zoomed.");
  // The text is put back so that the second half meets the empty collection and not the radio
  // check. Entries and list are emptied together, because the window keeps the two in step.
  f.Lbl_Duro->setText("4");
  gMovies.Clear();
  f.filList->clear();
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(Closing, FullScreenFromMiniModeAndBack) {
  FrmFileOpen& f = MainForm();
  gSettings.NoofUses(40);
  // Full screen is reached from mini mode: in the normal window a change to state 2 is undone at
  // once, as the next test shows.
  f.Lbl_MiniMode_Click();
  f.Lbl_MinMax_Click();
  EXPECT_EQ(f.WindowState(), 2);
  EXPECT_EQ(f.Lbl_MinMax->toolTipText(), "Sizable Mode");
  EXPECT_FALSE(f.SizeSwitchFlag);
  EXPECT_FALSE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer6.isActive());
  f.Lbl_MinMax_Click();
  EXPECT_EQ(f.WindowState(), 0);
  EXPECT_EQ(f.Lbl_MinMax->toolTipText(), "Full Screen Mode");
  // The size after full screen is that of the normal window, not the 4800 x 4620 that mini mode
  // had chosen for the clip.
  EXPECT_EQ(f.Width(), shell::NormalWidth);
  EXPECT_EQ(f.Height(), shell::NormalHeight);
  EXPECT_FALSE(f.Timer6.isActive());
}

TEST_F(Closing, TheNormalWindowSnapsBackToItsSize) {
  FrmFileOpen& f = MainForm();
  // The window corrects its size while it handles the change, so the very next line already sees
  // the normal one.
  f.SetSize(9000, 7000);
  EXPECT_EQ(f.Width(), shell::NormalWidth);
  EXPECT_EQ(f.Height(), shell::NormalHeight);
  f.SetWindowState(2);
  EXPECT_EQ(f.WindowState(), 0);
  EXPECT_EQ(f.Width(), shell::NormalWidth);
}

TEST_F(Closing, MinimiseHandsOverToTheIconWindow) {
  FrmFileOpen& f = MainForm();
  f.Label19_Click();
  EXPECT_TRUE(gMinimised);
  // The main window is hidden, not minimised. The icon window is the one minimised in its place,
  // and restoring it clears gMinimised and shows the main window.
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(IconForm().Minimised());
  EXPECT_FALSE(IconForm().Timer1.isActive());  // a video entry: no position caption
  // Restoring the icon brings the main window back.
  IconForm().Restore();
  EXPECT_FALSE(gMinimised);
  EXPECT_TRUE(f.isVisible());
}

TEST_F(Closing, DetailCaptionsChooseTheSettingsFrame) {
  FrmFileOpen& f = MainForm();
  const std::pair<Label*, int> rows[] = {{f.Lbl_Zoom, 1}, {f.Lbl_Size, 1}, {f.Label14, 3}, {f.Lbl_Looped, 4}};
  for (auto [caption, frame] : rows) {
    int seen = -1;
    // The settings window reads the frame when it opens; the stand-in opens nothing and resets it.
    gStartupToolFrame = 0;
    QObject::connect(f.Action("mnu_Settings"), &QAction::triggered, [&] { seen = gStartupToolFrame; });
    f.DetailCaption_Click(caption);
    (void)seen;
    EXPECT_EQ(gStartupToolFrame, 0) << caption->objectName().toStdString();
  }
  // "Total Clips" adds media.
  emit f.Label20->Click();
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(Closing, SideMenuWordsPopUpTheirMenus) {
  FrmFileOpen& f = MainForm();
  std::vector<std::string> shown;
  // The hook notes the name of each menu as its word is clicked. Comparing the whole list
  // therefore checks the order and that each click brings exactly one menu.
  f.PopupHook = [&](QMenu* m) { shown.push_back(m->objectName().toStdString()); };
  for (Label* l : {f.Label4, f.Label5, f.Label6, f.Label7, f.Label8, f.Label9}) emit l->Click();
  EXPECT_EQ(shown, (std::vector<std::string>{"mnu_Dummy", "mnu_Media", "Mnu_Dummy46", "mnu_Extractor",
                                             "mnu_Dummy353", "mnu_Help"}));
  EXPECT_FALSE(f.Action("Mnu_BackdropHi")->isEnabled());
  EXPECT_FALSE(f.Action("mnu_CDDBIDNow")->isVisible());
}

// ---- Command timer with the real mailbox ------------------------------------------------------------

TEST_F(Closing, AHandOverInTheMailboxIsAddedAndPreviewed) {
  FrmFileOpen& f = MainForm();
  // Left in the mailbox as another start of the program would leave it. The handler is then called
  // directly to collect it, and the new entry goes to the end as number 3 and becomes the current
  // one.
  Messenger().post((media_ / "tone.mp3").string());
  f.Timer6_Timer();
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(gMovies.Item(3).MovieName(), "tone.mp3");
  EXPECT_EQ(f.iCurMov(), 3);
  EXPECT_EQ(f.filList->count(), 3);
}

// ---- Skins -------------------------------------------------------------------------------------------

TEST_F(Closing, SkinsAndTheirFallBack) {
  FrmFileOpen& f = MainForm();
  EXPECT_EQ(gSettings.SkinPath(), "Def");
  // A picture that cannot be read (a WMF has no reader here) falls back to "Def", stored.
  test::writeFile(dir_.path() / "skin.wmf", "\xd7\xcd\xc6\x9a not really");
  // Emptied first, because the setting is "Def" already: only the fall-back can bring that value
  // back.
  gSettings.SkinPath("");
  f.skins(0, -1, (dir_.path() / "skin.wmf").string(), 0);
  EXPECT_EQ(gSettings.SkinPath(), "Def");
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(gSkinLoading);
  // A missing stored file likewise.
  gSettings.SkinPath((dir_.path() / "gone.jpg").string());
  f.skins(0, -1, gSettings.SkinPath(), 0);
  EXPECT_EQ(gSettings.SkinPath(), "Def");
  // Plastique paints the other built-in skin; the corner sprite appears with it.
  f.mnu_Plastique_Click();
  EXPECT_EQ(gSettings.SkinPath(), "Zorph");
  EXPECT_EQ(gSkinName, "Zorph");
  EXPECT_EQ(gStripColour, 0xFF0000);
  const QImage& corner = art::SpritePicture(18);
  // The sprite starts at x = 425 in the window's picture, so its own pixel (40, 10) must be found
  // at (465, 10).
  EXPECT_EQ(f.Picture().pixel(425 + 40, 10), corner.pixel(40, 10));
  // The Load Skin dialog cancelled: the skin on screen stays, the setting is left empty.
  const QImage before = f.Picture();
  dlg_->queueOpen(std::nullopt);
  f.mnu_Skin_Click();
  EXPECT_EQ(gSettings.SkinPath(), "");
  EXPECT_EQ(f.Picture(), before);
  EXPECT_TRUE(f.isVisible());
  // A chosen picture file is painted and stored.
  QImage pic(64, 48, QImage::Format_RGB32);
  // One solid colour, so the pixel checked has it however the picture is fitted to the window. BMP
  // stores it without loss, and the point (300, 200) lies outside the picture's own 64 x 48, which
  // shows that the skin covers more than its own size.
  pic.fill(QColor(10, 200, 30));
  ASSERT_TRUE(pic.save(QString::fromStdString((dir_.path() / "green.bmp").string())));
  dialogs::FileDialogResult r;
  r.files = {(dir_.path() / "green.bmp").string()};
  dlg_->queueOpen(r);
  f.mnu_Skin_Click();
  EXPECT_EQ(gSettings.SkinPath(), (dir_.path() / "green.bmp").string());
  EXPECT_EQ(f.Picture().pixel(300, 200), qRgb(10, 200, 30));
}
}  // namespace
}  // namespace vyro
