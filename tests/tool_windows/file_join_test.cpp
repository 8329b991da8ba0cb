// The MPEG joiner on generated MPEG files with names a shell would take apart.
#include "tool_windows/file_join.h"
#include "tools_fixture.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/windows.h"
#include "support/wait_for.h"
#include "tools/mpeg_join.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using tool_windows::FrmFileJoin;

// File names in the order the file list shows them (byte order).
const std::vector<std::string> kNames = {"$(touch pwned).mpg", "-lead.mpg", "a b.mpg", "p&q.mpg", "x;y.mpg"};

class MpegJoiner : public test::ToolsWindowTest {
 protected:
  void SetUp() override {
    ToolsWindowTest::SetUp();
    folder_ = (work_ / "join here").string();
    fs::create_directories(folder_);
    const std::string clip = test::readFile(media_ / "clip.mpg");
    for (size_t i = 0; i < kNames.size(); ++i) {
      // Each file differs from the others, so the order of the bytes shows.
      test::writeFile(fs::path(folder_) / kNames[i], clip + std::string(i + 1, char('0' + i)));
    }
    test::writeFile(fs::path(folder_) / "notes.txt", "not a clip");
    SetCollection({{media_.string() + "/", "clip.mpg"}});
    MainForm().show();
  }
  std::string Bytes(const std::string& name) { return test::readFile(fs::path(folder_) / name); }
  test::TempDir work_;
  std::string folder_;
};

TEST_F(MpegJoiner, JoinsTheSelectedFilesInListOrderWithNoShell) {
  gSettings.JoinSaveAs(folder_);
  RemoteControl().Show();
  bool remoteSeen = true, mainSeen = true;
  dlg_->queueInput("joined");
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    remoteSeen = RemoteControl().Visible();
    mainSeen = MainForm().isVisible();
    EXPECT_EQ(j.windowTitle().toStdString(), "Vyro Mpeg Joiner");
    EXPECT_EQ(j.dirList->Path(), folder_);
    // A remembered folder lists every file.
    std::vector<std::string> all = kNames;
    all.insert(all.begin() + 3, "notes.txt");
    EXPECT_EQ(j.Files(), all);
    EXPECT_FALSE(j.cmd_Next->isEnabled());
    // Clicked in another order than the list's.
    j.SelectFiles({"x;y.mpg", "a b.mpg", "-lead.mpg", "$(touch pwned).mpg", "p&q.mpg"});
    EXPECT_TRUE(j.cmd_Next->isEnabled());
    j.cmd_Next->click();
  });
  MainForm().mnu_MpegJoin_Click();
  EXPECT_FALSE(remoteSeen);
  EXPECT_FALSE(mainSeen);
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_TRUE(MainForm().isVisible());

  ASSERT_EQ(dlg_->calls.size(), 1u);
  EXPECT_EQ(dlg_->calls[0].kind, "InputBox");
  EXPECT_EQ(dlg_->calls[0].prompt, "Please enter the output filename");
  EXPECT_EQ(dlg_->calls[0].title, "Vyro Mpeg Join - New File name");
  std::string expected;
  std::string line = "Copy /b ";
  for (size_t i = 0; i < kNames.size(); ++i) {
    expected += Bytes(kNames[i]);
    line += (i ? "+" : "") + folder_ + "/" + kNames[i];
  }
  line += " " + folder_ + "/joined.mpg";
  EXPECT_EQ(Bytes("joined.mpg"), expected);
  EXPECT_EQ(test::readFile(prog_ / "VyroCopy.bat"), line + "\r\n");
  // Nothing ran: no program, no command in a name.
  EXPECT_TRUE(proc_->calls.empty());
  EXPECT_FALSE(fs::exists(fs::path(folder_) / "pwned"));
  EXPECT_FALSE(fs::exists(prog_ / "pwned"));
  EXPECT_EQ(gSettings.JoinSaveAs(), folder_);
}

TEST_F(MpegJoiner, FirstUseListsMpegsOnlyAndCancelRemembersTheFolderWithItsSlash) {
  gSettings.JoinSaveAs("");
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    EXPECT_EQ(j.Pattern(), "*.mp*");
    ASSERT_TRUE(j.dirList->SetPath(folder_));
    EXPECT_EQ(j.Files(), kNames);
    j.cmdExit->click();
  });
  MainForm().mnu_MpegJoin_Click();
  EXPECT_EQ(gSettings.JoinSaveAs(), folder_ + "/");
  EXPECT_TRUE(dlg_->calls.empty());
  EXPECT_TRUE(MainForm().isVisible());
}

TEST_F(MpegJoiner, AnEmptyNameKeepsTheWindowOpenAndJoinsNothing) {
  gSettings.JoinSaveAs(folder_);
  dlg_->queueInput(std::nullopt);
  dlg_->queueInput("");
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    j.SelectFiles({"a b.mpg"});
    j.cmd_Next->click();
    j.cmd_Next->click();
    EXPECT_TRUE(j.isVisible());
    j.cmdExit->click();
  });
  MainForm().mnu_MpegJoin_Click();
  EXPECT_EQ(dlg_->calls.size(), 2u);
  EXPECT_FALSE(fs::exists(prog_ / "VyroCopy.bat"));
}

TEST_F(MpegJoiner, AFailedJoinIsReportedAndLeavesNoOutput) {
  gSettings.JoinSaveAs(folder_);
  // An output that cannot be made (its folder does not exist).
  dlg_->queueInput("missing/out");
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    j.SelectFiles({"a b.mpg", "p&q.mpg"});
    j.cmd_Next->click();
  });
  MainForm().mnu_MpegJoin_Click();
  ASSERT_EQ(dlg_->calls.size(), 2u);
  EXPECT_EQ(dlg_->calls[1].title, "Vyro MPEG Joiner");
  EXPECT_NE(dlg_->calls[1].prompt.find(folder_ + "/missing/out.mpg"), std::string::npos) << dlg_->calls[1].prompt;
  EXPECT_NE(dlg_->calls[1].prompt.find("No output file was written."), std::string::npos);
  EXPECT_EQ(dlg_->calls[1].style, dialogs::OKOnly + dialogs::Exclamation);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder_)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left.size(), kNames.size() + 1);

  // A folder the user may not write (the super-user writes every folder).
  if (::geteuid() != 0) {
    ::chmod(folder_.c_str(), 0555);
    dlg_->calls.clear();
    dlg_->queueInput("out");
    Drive<FrmFileJoin>([&](FrmFileJoin& j) {
      j.SelectFiles({"a b.mpg"});
      j.cmd_Next->click();
    });
    MainForm().mnu_MpegJoin_Click();
    ::chmod(folder_.c_str(), 0755);
    ASSERT_EQ(dlg_->calls.size(), 2u);
    EXPECT_FALSE(fs::exists(fs::path(folder_) / "out.mpg"));
  }
}

// The joined file plays on libmpv past the end of its first part.
TEST(MpegJoinPlayback, TheJoinedClipPlaysPastTheFirstFilesEnd) {
  test::TempDir dir;
  // The two parts of one recording.
  test::writeFile(dir / "a b.mpg", test::readFile(test::mediaFile("clip.mpg")));
  test::writeFile(dir / "-c.mpg", test::readFile(test::mediaFile("clip_part2.mpg")));
  ASSERT_TRUE(mpegjoin::JoinFiles({(dir / "a b.mpg").string(), (dir / "-c.mpg").string()}, (dir / "j.mpg").string()).ok);
  media::mpvSettings().audioOutput = QStringLiteral("null");
  media::MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(QString::fromStdString((dir / "j.mpg").string()));
  ASSERT_TRUE(p.setPlayRate(4.0));
  double furthest = 0;
  bool ended = false;
  QObject::connect(&p, &media::MediaPlayer::ClipEnded, [&] { ended = true; });
  p.StartPlayback();
  ASSERT_TRUE(test::waitFor(
      [&] {
        furthest = std::max(furthest, p.PlayPositionSeconds());
        return ended || furthest > 3.0;
      },
      30000));
  EXPECT_GT(furthest, 2.5) << "the clip ended at " << furthest << " s";
}

}  // namespace
}  // namespace vyro
