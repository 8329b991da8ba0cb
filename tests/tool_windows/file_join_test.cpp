// The MPEG joiner on generated MPEG files with names a shell would take apart.
#include "tool_windows/file_join.h"
#include "join_check.h"
#include "tools_fixture.h"

#include "base/folders.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/windows.h"
#include "support/child_program.h"
#include "support/wait_for.h"
#include "tools/mpeg_join.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::FilesIn;
using tool_windows::FrmFileJoin;

// File names in the order the file list shows them (byte order).
const std::vector<std::string> kNames = {"$(touch pwned).mpg", "-lead.mpg", "a b.mpg", "p&q.mpg", "x;y.mpg"};

class MpegJoiner : public test::ToolsWindowTest {
 protected:
  void SetUp() override {
    ToolsWindowTest::SetUp();
    folder_ = (work_ / "join here").string();
    fs::create_directories(folder_);
    // Red and blue clips in turn, so the order of the parts shows in the joined clip.
    for (size_t i = 0; i < kNames.size(); ++i) fs::copy_file(Part(i % 2 == 0 ? 'r' : 'b'), fs::path(folder_) / kNames[i]);
    test::writeFile(fs::path(folder_) / "notes.txt", "not a clip");
    SetCollection({{media_.string() + "/", "clip.mpg"}});
    MainForm().show();
  }
  static fs::path Part(char colour) { return test::mediaFile(colour == 'r' ? "join_red.mpg" : "join_blue.mpg"); }
  static double Length(char colour) {
    static const double red = test::ProbeDuration(Part('r')), blue = test::ProbeDuration(Part('b'));
    return colour == 'r' ? red : blue;
  }
  // Checks that `file` is the parts of these colours, one after the other, by its length and by
  // the frames in the middle of each part.
  void ExpectParts(const fs::path& file, const std::string& colours) {
    double length = 0;
    std::string seen;
    for (char c : colours) {
      seen += test::FrameColour(file, length + Length(c) / 2);
      length += Length(c);
    }
    EXPECT_NEAR(test::ProbeDuration(file), length, 0.05 * double(colours.size()));
    EXPECT_EQ(seen, colours);
  }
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
  std::string line = "Copy /b ";
  for (size_t i = 0; i < kNames.size(); ++i) line += (i ? "+" : "") + folder_ + "/" + kNames[i];
  line += " " + folder_ + "/joined.mpg";
  ExpectParts(fs::path(folder_) / "joined.mpg", "rbrbr");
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

// A start fills the joiner's unset folder in with the program folder. The first use still starts
// in the home folder and lists only its MPEGs, not every file of the program's data folder.
TEST_F(MpegJoiner, TheFirstUseAfterAStartListsOnlyTheMpegsOfTheHomeFolder) {
  ASSERT_TRUE(IsProgramFolder(gSettings.JoinSaveAs())) << gSettings.JoinSaveAs();
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(folder_));
  std::string shown;
  std::vector<std::string> listed;
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    shown = j.dirList->Path();
    listed = j.Files();
    j.cmdExit->click();
  });
  MainForm().mnu_MpegJoin_Click();
  qputenv("HOME", home);
  EXPECT_EQ(shown, folder_);
  EXPECT_EQ(listed, kNames);  // not notes.txt
  EXPECT_EQ(gSettings.JoinSaveAs(), folder_ + "/");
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
  // An output that cannot be made (its name is longer than a file name may be).
  const std::string tooLong(300, 'x');
  dlg_->queueInput(tooLong);
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    j.SelectFiles({"a b.mpg", "p&q.mpg"});
    j.cmd_Next->click();
  });
  MainForm().mnu_MpegJoin_Click();
  ASSERT_EQ(dlg_->calls.size(), 2u);
  EXPECT_EQ(dlg_->calls[1].title, "Vyro MPEG Joiner");
  EXPECT_NE(dlg_->calls[1].prompt.find(folder_ + "/" + tooLong + ".mpg"), std::string::npos) << dlg_->calls[1].prompt;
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

// The folder joined into is another user's link, in a folder open to all, to the user's private
// folder: the output is not written through it, the box names the link and where it leads, and
// the file of the output's name there keeps its bytes.
TEST_F(MpegJoiner, AnOutputThroughAnotherUsersFolderLinkIsNotWritten) {
  const fs::path shared = work_ / "shared";
  test::makeSharedFolder(shared);
  const fs::path secret = work_ / "private";
  fs::create_directories(secret);
  ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
  fs::copy_file(Part('r'), secret / "a.mpg");
  test::writeFile(secret / "notes.mpg", "my own notes\n");
  if (!test::linkOfUser(shared / "dir", secret)) GTEST_SKIP() << "links can be given to another user only by the super-user";
  gSettings.JoinSaveAs((shared / "dir").string());
  dlg_->queueInput("notes");
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    EXPECT_EQ(j.dirList->Path(), (shared / "dir").string());
    j.SelectFiles({"a.mpg"});
    j.cmd_Next->click();
  });
  MainForm().mnu_MpegJoin_Click();
  std::vector<std::string> boxes;
  for (const auto& c : dlg_->calls)
    if (c.kind == "MsgBox" && c.title == "Vyro MPEG Joiner") boxes.push_back(c.prompt);
  ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_NE(boxes[0].find((shared / "dir").string() + " is another user's link to " + secret.string()), std::string::npos)
      << boxes[0];
  EXPECT_NE(boxes[0].find("No output file was written."), std::string::npos) << boxes[0];
  EXPECT_EQ(test::readFile(secret / "notes.mpg"), "my own notes\n");
  EXPECT_EQ(FilesIn(secret), (std::vector<std::string>{"a.mpg", "notes.mpg"}));
}

TEST_F(MpegJoiner, ANameTypedWithItsExtensionGetsNoSecondOne) {
  gSettings.JoinSaveAs(folder_);
  for (const std::string typed : {"joined.mpg", "Joined.MPG"}) {
    dlg_->queueInput(typed);
    Drive<FrmFileJoin>([&](FrmFileJoin& j) {
      j.SelectFiles({"a b.mpg", "p&q.mpg"});
      j.cmd_Next->click();
    });
    MainForm().mnu_MpegJoin_Click();
    ExpectParts(fs::path(folder_) / typed, "rb");
    EXPECT_FALSE(fs::exists(fs::path(folder_) / (typed + ".mpg")));
    EXPECT_EQ(test::readFile(prog_ / "VyroCopy.bat"),
              "Copy /b " + folder_ + "/a b.mpg+" + folder_ + "/p&q.mpg " + folder_ + "/" + typed + "\r\n");
  }
}

// A folder and a name that hold double and single quotes and Cyrillic: the joined file is the name
// typed, in that folder, and nothing else is written.
TEST_F(MpegJoiner, AFolderAndANameWithQuotesAndCyrillicAreWrittenAsTyped) {
  const fs::path folder = work_ / "Коллекции 'мои' \"2026\"";
  fs::create_directories(folder);
  fs::copy_file(Part('r'), folder / "клип \"1\".mpg");
  fs::copy_file(Part('b'), folder / "клип '2'.mpg");
  gSettings.JoinSaveAs(folder.string());
  const std::string typed = "летняя \"2026\" 'x'";
  dlg_->queueInput(typed);
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    EXPECT_EQ(j.dirList->Path(), folder.string());
    j.SelectFiles({"клип \"1\".mpg", "клип '2'.mpg"});
    j.cmd_Next->click();
  });
  MainForm().mnu_MpegJoin_Click();
  EXPECT_TRUE(dlg_->messages().empty()) << dlg_->messages()[0];
  ExpectParts(folder / (typed + ".mpg"), "rb");
  size_t files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3u);
}

// The name typed without ".mpg" names a file that exists: the question the save dialog asks comes
// first, titled with the name's box; No asks for the name again and leaves the file; Yes replaces it.
TEST_F(MpegJoiner, AFileOfTheCompletedNameIsReplacedOnlyOnYes) {
  gSettings.JoinSaveAs(folder_);
  const fs::path old = fs::path(folder_) / "joined.mpg";
  test::writeFile(old, "an older clip");
  const std::string question = "joined.mpg already exists.\nDo you want to replace it?";
  struct Round {
    std::vector<std::optional<std::string>> names;  // typed into the name box, in turn
    std::vector<dialogs::Answer> answers;           // to the question, in turn
    std::vector<std::string> kinds;                 // the boxes shown, in order
    const char* written;                            // the file joined into, or nothing
  } rounds[] = {
      // No, then the name box cancelled: nothing is written.
      {{"joined", std::nullopt}, {dialogs::No}, {"InputBox", "MsgBox", "InputBox"}, nullptr},
      // No, then another name: the join goes there.
      {{"joined", "fresh"}, {dialogs::No}, {"InputBox", "MsgBox", "InputBox"}, "fresh.mpg"},
      // Yes: the file is replaced.
      {{"joined"}, {dialogs::Yes}, {"InputBox", "MsgBox"}, "joined.mpg"},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.written ? r.written : "nothing");
    dlg_->calls.clear();
    for (const auto& n : r.names) dlg_->queueInput(n);
    for (dialogs::Answer a : r.answers) dlg_->queueAnswer(a);
    Drive<FrmFileJoin>([&](FrmFileJoin& j) {
      j.SelectFiles({"a b.mpg", "p&q.mpg"});
      j.cmd_Next->click();
      if (j.isVisible()) j.cmdExit->click();
    });
    MainForm().mnu_MpegJoin_Click();
    std::vector<std::string> kinds;
    for (const auto& c : dlg_->calls) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, r.kinds);
    ASSERT_GE(dlg_->calls.size(), 2u);
    EXPECT_EQ(dlg_->calls[1].prompt, question);
    EXPECT_EQ(dlg_->calls[1].title, "Vyro Mpeg Join - New File name");
    EXPECT_EQ(dlg_->calls[1].style, dialogs::YesNo + dialogs::Exclamation + dialogs::DefaultButton2);
    if (r.written && std::string(r.written) == "joined.mpg")
      ExpectParts(old, "rb");
    else
      EXPECT_EQ(test::readFile(old), "an older clip");
    if (r.written && std::string(r.written) == "fresh.mpg") ExpectParts(fs::path(folder_) / "fresh.mpg", "rb");
  }
}

// The joined file goes into the chosen folder, so a name typed with a folder in it (a full path, or
// one with a sub-folder) is refused in a box that asks for a name without one and shows the name
// as typed, never joined to the chosen folder; the name box comes again and the next name joins.
TEST_F(MpegJoiner, ANameWithAFolderIsRefusedAsTypedAndAskedForAgain) {
  gSettings.JoinSaveAs(folder_);
  const fs::path elsewhere = work_ / "elsewhere";
  fs::create_directories(elsewhere);
  for (const std::string& typed : std::vector<std::string>{(elsewhere / "out").string(), std::string("elsewhere/out")}) {
    SCOPED_TRACE(typed);
    dlg_->calls.clear();
    dlg_->queueInput(typed);
    dlg_->queueInput("joined");
    Drive<FrmFileJoin>([&](FrmFileJoin& j) {
      j.SelectFiles({"a b.mpg", "p&q.mpg"});
      j.cmd_Next->click();
    });
    MainForm().mnu_MpegJoin_Click();
    std::vector<std::string> kinds;
    for (const auto& c : dlg_->calls) kinds.push_back(c.kind);
    ASSERT_EQ(kinds, (std::vector<std::string>{"InputBox", "MsgBox", "InputBox"}));
    const auto& box = dlg_->calls[1];
    EXPECT_NE(box.prompt.find("without a folder"), std::string::npos) << box.prompt;
    EXPECT_NE(box.prompt.find("The name typed was: " + typed), std::string::npos) << box.prompt;
    EXPECT_EQ(box.prompt.find(folder_ + "/" + typed), std::string::npos) << box.prompt;
    EXPECT_EQ(box.title, "Vyro Mpeg Join - New File name");
    EXPECT_EQ(box.style, dialogs::OKOnly + dialogs::Exclamation);
    ExpectParts(fs::path(folder_) / "joined.mpg", "rb");
    EXPECT_TRUE(FilesIn(elsewhere).empty());
    fs::remove(fs::path(folder_) / "joined.mpg");
  }
}

// Files the media library's program-stream muxer would abort on, or refuses: a transport stream of
// 40 programs joins as one program, alone or first; a sound no program stream holds is refused
// with the library's reason. The program goes on either way.
TEST_F(MpegJoiner, ATransportStreamOfManyProgramsJoinsAndAnUncarriableSoundIsRefusedWithItsReason) {
  ASSERT_TRUE(test::MakeManyProgramStream(fs::path(folder_) / "many.mpg", 40, 0));
  ASSERT_TRUE(test::MakeAacStream(fs::path(folder_) / "aac.mpg"));
  gSettings.JoinSaveAs(folder_);
  struct Case {
    std::vector<std::string> selected;
    std::string refusal;  // a text of the message; empty: the join succeeds
  } cases[] = {
      {{"many.mpg"}, ""},
      {{"many.mpg", "p&q.mpg"}, ""},
      {{"aac.mpg"}, "Unsupported audio codec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.size() == 2 ? "many.mpg first" : c.selected[0]);
    dlg_->calls.clear();
    dlg_->queueInput("joined");
    fs::remove(fs::path(folder_) / "joined.mpg");
    Drive<FrmFileJoin>([&](FrmFileJoin& j) {
      j.SelectFiles(c.selected);
      j.cmd_Next->click();
    });
    MainForm().mnu_MpegJoin_Click();
    EXPECT_TRUE(MainForm().isVisible());
    if (c.refusal.empty()) {
      EXPECT_EQ(dlg_->calls.size(), 1u);
      EXPECT_EQ(test::ProbeStreams(fs::path(folder_) / "joined.mpg").size(), 2u);
    } else {
      ASSERT_EQ(dlg_->calls.size(), 2u);
      EXPECT_NE(dlg_->calls[1].prompt.find(c.refusal), std::string::npos) << dlg_->calls[1].prompt;
      EXPECT_NE(dlg_->calls[1].prompt.find("No output file was written."), std::string::npos);
      EXPECT_FALSE(fs::exists(fs::path(folder_) / "joined.mpg"));
    }
  }
}

// Names are the file system's bytes: a folder or a file whose name is not UTF-8 is listed, opened
// and joined like any other.
TEST_F(MpegJoiner, NamesThatAreNotUtf8AreJoined) {
  const std::string sub = folder_ + "/old \xE9t\xE9";  // Latin-1
  fs::create_directory(sub);
  fs::copy_file(Part('b'), sub + "/caf\xE9.mpg");
  fs::copy_file(Part('r'), sub + "/z\xFF.mpg");
  gSettings.JoinSaveAs(folder_);
  dlg_->queueInput("joined");
  Drive<FrmFileJoin>([&](FrmFileJoin& j) {
    // The sub-folder is the row after the open folder's.
    const int row = j.dirList->currentRow() + 1;
    ASSERT_LT(row, j.dirList->count());
    j.dirList->setCurrentRow(row);
    j.dirList->OpenHighlighted();
    ASSERT_EQ(j.dirList->Path(), sub);
    EXPECT_EQ(j.Files(), (std::vector<std::string>{"caf\xE9.mpg", "z\xFF.mpg"}));
    j.SelectFiles({"caf\xE9.mpg", "z\xFF.mpg"});
    EXPECT_EQ(j.filList->selectedItems().size(), 2);
    j.cmd_Next->click();
  });
  MainForm().mnu_MpegJoin_Click();
  ASSERT_EQ(dlg_->calls.size(), 1u) << (dlg_->calls.empty() ? "" : dlg_->calls.back().prompt);
  // (ffprobe is handed names as text: the file is checked under a plain name.)
  ASSERT_TRUE(fs::exists(sub + "/joined.mpg"));
  fs::rename(sub + "/joined.mpg", work_ / "check.mpg");
  ExpectParts(work_ / "check.mpg", "br");
  EXPECT_EQ(gSettings.JoinSaveAs(), sub);
}

// "&Cancel" can be clicked while the join runs (and the close box used): the join stops, nothing
// is written, and the window closes as that button or the close box closes it.
TEST_F(MpegJoiner, CancelOrTheCloseBoxStopsAJoinUnderWay) {
  for (const bool closeBox : {false, true}) {
    gSettings.JoinSaveAs(folder_);
    dlg_->calls.clear();
    dlg_->queueInput("joined");
    bool joining = false, closed = false;
    Drive<FrmFileJoin>([&](FrmFileJoin& j) {
      j.SelectFiles(kNames);
      // The user's click, taken while the join runs.
      QTimer::singleShot(0, &j, [&] {
        joining = j.Joining();
        EXPECT_TRUE(j.cmdExit->isEnabled());
        if (closeBox)
          j.close();
        else
          j.cmdExit->click();
      });
      j.cmd_Next->click();
      closed = !j.isVisible();
    });
    MainForm().mnu_MpegJoin_Click();
    EXPECT_TRUE(joining) << "the click came after the join";
    EXPECT_TRUE(closed);
    EXPECT_EQ(dlg_->calls.size(), 1u) << "no box after a stop";
    std::vector<std::string> files = kNames;
    files.push_back("notes.txt");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(FilesIn(folder_), files) << "nothing written, no temporary left";
    // "&Cancel" remembers the folder with its "/"; the close box leaves what "&Join" stored.
    EXPECT_EQ(gSettings.JoinSaveAs(), closeBox ? folder_ : folder_ + "/");
    EXPECT_TRUE(MainForm().isVisible());
  }
}

// A join killed half-way leaves no file behind once the joiner opens the folder again, on a file
// system with unnamed temporary files and on one without; a temporary a join still holds stays, and
// is never offered as a source. A temporary an older joiner left behind goes too.
TEST_F(MpegJoiner, AKilledJoinLeavesNoStrayFileOnceTheFolderIsUsedAgain) {
  std::vector<std::string> sources;
  for (const std::string& n : kNames) sources.push_back(folder_ + "/" + n);
  std::vector<std::string> before = FilesIn(folder_);
  auto temporaries = [&] {
    std::vector<std::string> t;
    for (const std::string& f : FilesIn(folder_))
      if (f.rfind(".vyrojoin.", 0) == 0) t.push_back(f);
    return t;
  };
  // Opens the joiner on the folder as a user does; returns what its file list offers.
  auto openFolder = [&] {
    std::vector<std::string> listed;
    gSettings.JoinSaveAs(folder_);
    Drive<FrmFileJoin>([&](FrmFileJoin& j) {
      listed = j.Files();
      j.cmdExit->click();
    });
    MainForm().mnu_MpegJoin_Click();
    return listed;
  };
  for (const bool named : {false, true}) {
    // What a killed join of an older joiner left: a full-size hidden file that nothing holds.
    test::writeFile(fs::path(folder_) / ".vyrojoin.Ab12Cd", std::string(1 << 20, 'x'));
    std::vector<std::string> args = {folder_ + "/joined.mpg"};
    args.insert(args.end(), sources.begin(), sources.end());
    if (named) args.push_back("--named");
    test::ChildProgram join(VYRO_JOIN_KILL_PROGRAM, args);
    ASSERT_TRUE(join.started());
    ASSERT_TRUE(join.WaitFor("joining", std::chrono::seconds(60)));
    // While the join runs: its own temporary (named only where the file system has no unnamed
    // ones) stays, and the list offers none.
    std::vector<std::string> listed = openFolder();
    for (const std::string& f : listed) EXPECT_NE(f.rfind(".vyrojoin.", 0), 0u) << f;
    EXPECT_EQ(temporaries().size(), named ? 1u : 0u);
    join.Kill();
    openFolder();
    EXPECT_EQ(FilesIn(folder_), before) << (named ? "named" : "unnamed") << " temporaries";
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
