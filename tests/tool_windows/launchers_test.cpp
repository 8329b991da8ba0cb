// The Tools menu's launchers: the programs they start, and what the main window and the remote do
// around them.
#include "tools_fixture.h"

#include "info/frm_config.h"
#include "info/frm_view.h"
#include "info/web_opts.h"
#include "platform/desktop/desktop.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/shell_state.h"
#include "shell/windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

class Launchers : public test::ToolsWindowTest {
 protected:
  // An executable of that name in the program folder, where the table looks first.
  std::string Program(const std::string& name) {
    const fs::path p = prog_ / name;
    test::writeFile(p, "#!/bin/sh\nexit 0\n");
    ::chmod(p.c_str(), 0755);
    return p.string();
  }
  // What the window looked like while a program was waited for.
  struct Seen {
    bool mainVisible = true;
    bool remoteVisible = true;
  };
  void RecordWhileWaiting() {
    proc_->onWait = [this](const process::SimulatedBackend::Call&) -> std::optional<int> {
      seen_.mainVisible = MainForm().isVisible();
      seen_.remoteVisible = RemoteControl().Visible();
      return 0;
    };
  }
  Seen seen_;
};

TEST_F(Launchers, TheRecorderOfTheTableOpensTheFileItIsGiven) {
  // The first candidate is a sound editor that opens a file named on its command line.
  ASSERT_FALSE(process::CandidateNames(process::Tool::SoundRecorder).empty());
  EXPECT_EQ(process::CandidateNames(process::Tool::SoundRecorder).front(), "audacity");
}

TEST_F(Launchers, TheConverterIsWaitedForWithNoArgumentBehindAHiddenWindowAndRemote) {
  const std::string converter = Program("CorvidBuild");
  SetCollection({{media_.string() + "/", "clip.mpg"}});
  MainForm().show();
  RemoteControl().Show();
  RecordWhileWaiting();
  MainForm().mnu_AVIConvert_Click();
  ASSERT_EQ(proc_->calls.size(), 1u);
  EXPECT_EQ(proc_->calls[0].kind, "wait");
  EXPECT_EQ(proc_->calls[0].program, converter);
  EXPECT_TRUE(proc_->calls[0].args.empty());
  EXPECT_FALSE(seen_.mainVisible);
  EXPECT_FALSE(seen_.remoteVisible);
  EXPECT_TRUE(MainForm().isVisible());
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_TRUE(MainForm().Checked(menus::mnu_Easy));
  // The current entry is previewed again.
  EXPECT_EQ(MainForm().Med_Preview->FileName().toStdString(), media_.string() + "/clip.mpg");
}

TEST_F(Launchers, AMissingConverterBringsTheWindowBackAtOnce) {
  SetCollection({{media_.string() + "/", "clip.mpg"}});
  MainForm().show();
  RemoteControl().Hide();  // as the user hides it: "Show Remote Control Unit" unchecked
  MainForm().SetChecked(menus::mnu_Easy, false);
  MainForm().mnu_AVIConvert_Click();
  EXPECT_TRUE(proc_->calls.empty());
  EXPECT_TRUE(MainForm().isVisible());
  EXPECT_FALSE(RemoteControl().Visible());
  EXPECT_TRUE(dlg_->calls.empty());
}

TEST_F(Launchers, TheRecorderGetsTheEntrysNameAsOneArgumentBlanksAndAll) {
  const std::string recorder = Program("audacity");
  test::TempDir dir;
  fs::create_directories(dir / "my clips");
  const std::string folder = (dir / "my clips").string() + "/";
  SetCollection({{folder, "a tone; $(x) &.wav"}});
  MainForm().show();
  RemoteControl().Show();
  RecordWhileWaiting();
  MainForm().mnu_WAVEdit_Click();
  ASSERT_EQ(proc_->calls.size(), 1u);
  EXPECT_EQ(proc_->calls[0].kind, "wait");
  EXPECT_EQ(proc_->calls[0].program, recorder);
  EXPECT_EQ(proc_->calls[0].args, std::vector<std::string>{folder + "a tone; $(x) &.wav"});
  EXPECT_FALSE(seen_.mainVisible);
  EXPECT_FALSE(seen_.remoteVisible);
  EXPECT_TRUE(MainForm().isVisible());
  EXPECT_TRUE(RemoteControl().Visible());

  // With an empty collection the recorder starts with no file.
  proc_->calls.clear();
  SetCollection({});
  MainForm().mnu_WAVEdit_Click();
  ASSERT_EQ(proc_->calls.size(), 1u);
  EXPECT_TRUE(proc_->calls[0].args.empty());
}

TEST_F(Launchers, TheRipperStartsBesideAMinimisedWindowAndTheVolumeControlBesideIt) {
  const std::string ripper = Program("VyroCDRip");
  const std::string mixer = Program("pavucontrol");
  SetCollection({{media_.string() + "/", "clip.mpg"}});
  MainForm().show();
  MainForm().mnu_CDTOWAV_Click();
  ASSERT_EQ(proc_->calls.size(), 1u);
  EXPECT_EQ(proc_->calls[0].kind, "start");
  EXPECT_EQ(proc_->calls[0].program, ripper);
  EXPECT_TRUE(proc_->calls[0].args.empty());
  EXPECT_TRUE(gMinimised);

  proc_->calls.clear();
  MainForm().mnu_Volume_Click();
  ASSERT_EQ(proc_->calls.size(), 1u);
  EXPECT_EQ(proc_->calls[0].kind, "start");
  EXPECT_EQ(proc_->calls[0].program, mixer);
}

// A double click on the "Volume" caption starts the volume control in a minimised window: once the
// program shows its window, the window manager is asked to minimise it. The menu entry starts it
// as it comes.
TEST_F(Launchers, ADoubleClickOnVolumeStartsTheVolumeControlMinimised) {
  const std::string mixer = Program("pavucontrol");
  desktop::ScopedSimulation desk;
  std::map<long, desktop::WindowId> windowOf;
  proc_->onStart = [&](const process::SimulatedBackend::Call&) {
    const long pid = 4200 + long(proc_->calls.size());
    windowOf[pid] = desk->addWindow("Volume Control", pid);
    return process::StartResult{true, pid, ""};
  };
  MainForm().mnu_Volume_Click();
  emit MainForm().Lbl_Volume->DblClick();
  ASSERT_EQ(proc_->calls.size(), 2u);
  for (const auto& c : proc_->calls) {
    EXPECT_EQ(c.kind, "start");
    EXPECT_EQ(c.program, mixer);
  }
  ASSERT_TRUE(test::waitFor([&] { return desk->window(windowOf[4202])->minimised; }, 20000));
  EXPECT_FALSE(desk->window(windowOf[4201])->minimised);
}

// Where no volume control is installed, or it does not start, the Volume Control command, the
// toolbar's volume button, Alt+V and a double click on "Volume" each say so in a box: nothing
// else would show.
TEST_F(Launchers, AVolumeControlThatIsMissingOrDoesNotStartIsReported) {
  SetCollection({{media_.string() + "/", "clip.mpg"}});  // Alt with a letter needs an entry
  test::TempDir emptyPath;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(emptyPath.path().string()));
  struct Way {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Way> ways = {
      {"the menu entry", [] { MainForm().Action(menus::mnu_Volume)->trigger(); }},
      {"the toolbar's volume button", [] { MainForm().Lbl_Volgraphic_Click(); }},
      {"Alt+V", [] { MainForm().KeyCommandCntrl('V'); }},
      {"a double click on Volume", [] { emit MainForm().Lbl_Volume->DblClick(); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    dlg_->calls.clear();
    w.run();
    EXPECT_TRUE(proc_->calls.empty());
    ASSERT_EQ(dlg_->messages().size(), 1u);
    EXPECT_EQ(dlg_->messages()[0],
              "No volume control is installed on this computer. Install pavucontrol or pavucontrol-qt to adjust "
              "the volume of its sound from here.");
    EXPECT_EQ(dlg_->calls.back().title, "Vyro Volume Control");
  }
  // Installed, but its start fails: the reason, ending in one full stop whether the starter's own
  // words end in one (as the program starter's do) or not.
  const std::string mixer = Program("pavucontrol");
  const std::string gone = "Cannot start \"" + mixer + "\": No such file or directory.";  // since it was found
  const std::string prefix = "The volume control \"" + mixer + "\" could not be started: ";
  const std::pair<std::string, std::string> failures[] = {
      {"permission denied", prefix + "permission denied."},
      {gone, prefix + gone},
  };
  for (const auto& [reason, box] : failures) {
    SCOPED_TRACE(reason);
    const std::string error = reason;
    proc_->onStart = [error](const process::SimulatedBackend::Call&) { return process::StartResult{false, 0, error}; };
    dlg_->calls.clear();
    MainForm().mnu_Volume_Click();
    ASSERT_EQ(dlg_->messages().size(), 1u);
    EXPECT_EQ(dlg_->messages()[0], box);
  }
  qputenv("PATH", path);
}

TEST_F(Launchers, MenuEntriesRunTheirCommands) {
  Program("CorvidBuild");
  Program("audacity");
  for (auto name : {menus::mnu_AVIConvert, menus::mnu_WAVEdit}) {
    proc_->calls.clear();
    MainForm().Action(name)->trigger();
    EXPECT_EQ(proc_->calls.size(), 1u) << name;
  }
  // The information part's windows, each shown modally once.
  SetCollection({{media_.string() + "/", "clip.mpg"}});
  const std::pair<std::string_view, const char*> windows[] = {
      {menus::mnu_About, "frmConfig"}, {menus::Mnu_Properties, "frmView"}, {menus::mnu_WebOptions, "WebOpts"}};
  for (const auto& [name, window] : windows) {
    std::vector<std::string> shown;
    dlg_->onModal = [&](QDialog& d) { shown.push_back(d.objectName().toStdString()); };
    MainForm().Action(name)->trigger();
    EXPECT_EQ(shown, std::vector<std::string>{window}) << name;
  }
  dlg_->onModal = nullptr;
}

// ---- The About box, the entry's properties and the web pages' display options ----------------------

class InfoWindowCommands : public Launchers {
 protected:
  void SetUp() override {
    Launchers::SetUp();
    SetCollection({{media_.string() + "/", "clip.mpg"}, {media_.string() + "/", "clip.avi"}}, 1);
    MainForm().PreviewMovie(2, false);
    MainForm().show();
    RemoteControl().Show();
    MainForm().SetChecked(menus::mnu_StayOnTop, true);
    MainForm().OnTop(-1);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    dlg_->onModal = nullptr;
    Launchers::TearDown();
  }
  bool MainOnTop() { return MainForm().windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  // The window the command showed, of the expected type; it fails the test for any other.
  template <class W>
  void WhileShown(std::function<void(W&)> check) {
    dlg_->onModal = [check, this](QDialog& d) {
      auto* w = dynamic_cast<W*>(&d);
      ASSERT_NE(w, nullptr) << "another window opened: " << d.objectName().toStdString();
      ++modalShows_;
      check(*w);
    };
  }
  // No window of that type is left behind.
  template <class W>
  int Left() {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) n += dynamic_cast<W*>(w) != nullptr;
    return n;
  }
};

TEST_F(InfoWindowCommands, AboutHidesTheMainWindowOutsideTheBracketAndLeavesTheTimersOff) {
  FrmFileOpen& f = MainForm();
  for (QTimer* t : {&f.Timer1, &f.Timer2, &f.Timer7}) t->start();
  ASSERT_FALSE(f.Med_Preview->FileName().isEmpty());
  bool mainVisible = true, remoteVisible = false, onTop = true, remoteOnTop = true, okShownDisabled = false;
  std::string texts;
  WhileShown<info::frmConfig>([&](info::frmConfig& a) {
    mainVisible = f.isVisible();
    remoteVisible = RemoteControl().Visible();
    onTop = MainOnTop();
    remoteOnTop = RemoteControl().OnTop();
    okShownDisabled = a.cmdOK->isVisibleTo(&a) && !a.cmdOK->isEnabled();
    // The box's waits on a virtual clock: each pass a tenth of a second.
    int64_t clock = 0;
    a.Clock = [&] { return clock; };
    a.Pump = [&] { clock += 100; };
    QCoreApplication::processEvents();  // the activation
    texts = a.Label1->text().toStdString();
    a.cmdOK_MouseUp();
  });
  world_.clearCalls();
  f.mnu_About_Click();
  EXPECT_EQ(modalShows_, 1);
  EXPECT_FALSE(mainVisible);
  EXPECT_TRUE(remoteVisible);  // the remote is left as it is
  EXPECT_FALSE(onTop);
  EXPECT_FALSE(remoteOnTop);
  EXPECT_TRUE(okShownDisabled);
  EXPECT_NE(texts.find("No of uses"), std::string::npos) << texts;
  EXPECT_EQ(Left<info::frmConfig>(), 0);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(MainOnTop());
  EXPECT_TRUE(RemoteControl().OnTop());
  // The status refresh, the prompt pulse and reverse play stay off; the preview plays again.
  EXPECT_FALSE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer2.isActive());
  EXPECT_FALSE(f.Timer7.isActive());
  EXPECT_TRUE(world_.called("pause"));
  EXPECT_EQ(world_.calls().back().op, "play");
}

TEST_F(InfoWindowCommands, PropertiesShowTheCurrentEntryAndPreviewItAgain) {
  FrmFileOpen& f = MainForm();
  f.Timer7.start();
  const std::string entry = media_.string() + "/clip.avi";
  std::string title, preview = "not seen";
  bool mainVisible = false, remoteVisible = false, previewHidden = false, onTop = true, reversePlay = true;
  WhileShown<info::frmView>([&](info::frmView& v) {
    QCoreApplication::processEvents();  // the activation
    title = v.windowTitle().toStdString();
    mainVisible = f.isVisible();
    remoteVisible = RemoteControl().Visible();
    preview = f.Med_Preview->FileName().toStdString();
    previewHidden = f.Med_Preview->isHidden();
    onTop = MainOnTop();
    reversePlay = f.Timer7.isActive();
    v.Command1_Click();
  });
  f.Mnu_Properties_Click();
  EXPECT_EQ(modalShows_, 1);
  EXPECT_EQ(gCurMovieIdx, 2);
  EXPECT_EQ(title, entry);
  // The window opens over the main window and the remote; the preview lets its file go.
  EXPECT_TRUE(mainVisible);
  EXPECT_TRUE(remoteVisible);
  EXPECT_EQ(preview, "");
  EXPECT_TRUE(previewHidden);
  EXPECT_FALSE(onTop);
  EXPECT_FALSE(reversePlay);
  EXPECT_EQ(Left<info::frmView>(), 0);
  EXPECT_TRUE(MainOnTop());
  EXPECT_EQ(f.Med_Preview->FileName().toStdString(), entry);
}

TEST_F(InfoWindowCommands, PropertiesOfAnOutsideViewersEntryDoNothing) {
  gMovies(2).IsTrueQT4(true);
  const QString preview = MainForm().Med_Preview->FileName();
  WhileShown<info::frmView>([](info::frmView&) {});
  MainForm().Mnu_Properties_Click();
  EXPECT_EQ(modalShows_, 0);
  EXPECT_EQ(MainForm().Med_Preview->FileName(), preview);
  // Nor does the command without a current entry.
  SetCollection({});
  MainForm().Mnu_Properties_Click();
  EXPECT_EQ(modalShows_, 0);
}

TEST_F(InfoWindowCommands, DisplayOptionsStoreThePagesTimeInsideTheBracket) {
  gSettings.DelayTimer(0);
  bool onTop = true, mainVisible = false;
  WhileShown<info::WebOpts>([&](info::WebOpts& o) {
    onTop = MainOnTop();
    mainVisible = MainForm().isVisible();
    o.Option1_Click(1);
    o.Text1->setText("45");
    o.Command1_Click();
  });
  MainForm().mnu_WebOptions_Click();
  EXPECT_EQ(modalShows_, 1);
  EXPECT_FALSE(onTop);
  EXPECT_TRUE(mainVisible);
  EXPECT_EQ(gSettings.DelayTimer(), 45);
  EXPECT_EQ(Left<info::WebOpts>(), 0);
  EXPECT_TRUE(MainOnTop());
}

}  // namespace
}  // namespace vyro
