// The Tools menu's launchers: the programs they start, and what the main window and the remote do
// around them.
#include "tools_fixture.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "shell/shell_state.h"
#include "shell/windows.h"

#include <gtest/gtest.h>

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

TEST_F(Launchers, MenuEntriesRunTheirCommands) {
  Program("CorvidBuild");
  Program("audacity");
  for (auto name : {menus::mnu_AVIConvert, menus::mnu_WAVEdit}) {
    proc_->calls.clear();
    MainForm().Action(name)->trigger();
    EXPECT_EQ(proc_->calls.size(), 1u) << name;
  }
}

}  // namespace
}  // namespace vyro
