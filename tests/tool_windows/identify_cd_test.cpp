// The Identify CD command on the main window: a simulated drive, the local cache and a server on
// the loopback address.
#include "platform/cd/cd.h"
#include "platform/mci/mci.h"
#include "store/playlist.h"
#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "tool_windows/tool_windows_state.h"
#include "tools/cddb_cache.h"
#include "tools/cddb_client.h"
#include "tools/cddb_reply.h"
#include "tools/disc_id.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace vyro {
namespace {

using test::LoopbackHttpServer;

const char* kDrive = "/sim/cdrom/";

LoopbackHttpServer::Answer Text(const std::string& body) {
  LoopbackHttpServer::Answer a;
  a.body = body;
  return a;
}

// A disc entry naming three tracks, with a title split over three lines, a title line longer
// than 100 characters, and a continuation that repeats the title so far.
std::string EntryText() {
  const std::string longTitle(130, 'L');
  return "# xmcd\r\n"
         "DTITLE=Some Artist / Some Disc\r\n"
         "TTITLE0=Part one, \r\n"
         "TTITLE0=part two, \r\n"
         "TTITLE0=part three\r\n"
         "TTITLE1=" + longTitle + "\r\n"
         "TTITLE2=Echo\r\n"
         "TTITLE2=Echo\r\n"
         "EXTD=\r\n";
}

class IdentifyCd : public test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    drives_->addDrive(kDrive, cd::SimulatedDisc{{150, 18785, 30000}, 40000, {}});
    saved_ = cddb::Server();
    cddb::Server().host = server_.hostPort();
    cddb::Server().transfer.connectTimeoutMs = 2000;
    cddb::Server().transfer.totalTimeoutMs = 15000;
    ASSERT_FALSE(Start());
    CCd disc;
    disc.Init(kDrive);
    id_ = disc.DiscID();
    ASSERT_TRUE(cddb::IsValidDiscId(id_));
    server_.setHandler([this](const std::string& target) {
      ++requests_;
      if (target.find("cmd=cddb+query+") != std::string::npos) {
        if (failQueries_ > 0) {
          --failQueries_;
          LoopbackHttpServer::Answer a;
          a.status = 500;
          a.reason = "Server Error";
          return a;
        }
        return Text("200 rock " + id_ + " Some Artist / Some Disc\r\n");
      }
      if (target.find("cmd=cddb+read+rock+" + id_) != std::string::npos)
        return Text("210 rock " + id_ + " CD database entry follows (until terminating `.')\r\n" + EntryText() +
                    ".\r\n");
      return Text("500 Unrecognized command.\r\n");
    });
    dlg_->calls.clear();
  }
  void TearDown() override {
    mci::Reset();
    cddb::Server() = saved_;
    MainWindowTest::TearDown();
  }

  // The collection: the disc's three tracks, then a clip on the disk; `row` selected.
  void Collection(int row = 0) {
    FrmFileOpen& f = MainForm();
    gMovies.Clear();
    for (const char* name : {"Track01.cda", "Track02.cda", "Track03.cda"}) {
      Movie m;
      m.Path(kDrive);
      m.MovieName(name);
      gMovies.Add(std::move(m));
    }
    Movie clip;
    clip.Path(media_.string() + "/");
    clip.MovieName("clip.mpg");
    gMovies.Add(std::move(clip));
    f.filList->clear();
    SubMain::FillPlayList();
    f.filList->setCurrentRow(row);
    f.CDIdentTried = false;
    gCDIdentDone = false;
  }

  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 1; i <= 3; ++i) out.push_back(gMovies(i).AltName());
    return out;
  }
  int Questions() {
    int n = 0;
    for (const auto& c : dlg_->calls) n += c.kind == "MsgBox" && c.title == "Identify tracks";
    return n;
  }

  cd::ScopedSimulation drives_;
  mci::ScopedSimulation mciClock_;  // made after the drives, so it closes the device before they go
  LoopbackHttpServer server_;
  cddb::ServerSettings saved_;
  std::string id_;
  int requests_ = 0;
  int failQueries_ = 0;
};

std::vector<std::string> ExpectedTitles() {
  return {"Part one, part two, part three", std::string(130, 'L'), "EchoEcho"};
}

TEST_F(IdentifyCd, ACachedDiscNamesAllTracksWithoutAQuestion) {
  ASSERT_TRUE(cddb::WriteDiscFile(EntryText(), id_, "Some Artist", "Some Disc", "rock"));
  Collection(1);
  MainForm().mnu_CDDBIDNow_Click();
  EXPECT_TRUE(dlg_->calls.empty()) << Prompts().front();
  EXPECT_EQ(requests_, 0);
  EXPECT_EQ(Names(), ExpectedTitles());
  EXPECT_TRUE(gCDIdentDone);
  EXPECT_EQ(gDiscID, id_);
  // The playlist shows the titles, the current row kept.
  EXPECT_EQ(MainForm().filList->item(0)->text().toStdString(), ExpectedTitles()[0]);
  EXPECT_EQ(MainForm().filList->currentRow(), 1);
}

TEST_F(IdentifyCd, AnUncachedDiscAsksOnceAndNotAgainAfterNo) {
  Collection(0);
  const std::vector<std::string> before = Names();
  dlg_->queueAnswer(dialogs::No);
  MainForm().mnu_CDDBIDNow_Click();
  ASSERT_EQ(Questions(), 1);
  EXPECT_EQ(dlg_->calls[0].style, dialogs::YesNo);
  EXPECT_EQ(dlg_->calls[0].prompt,
            "Do you wish Vyro to Identify the tracks on the CD ?\r\nTo do this you must already be connected to "
            "the Internet.\r\nIf you are not connected - connect Now - then click Yes.");
  EXPECT_EQ(requests_, 0);
  // Previewing other tracks and the Media menu's entry ask nothing more.
  MainForm().filList->setCurrentRow(2);
  MainForm().PreviewMovie(3, false);
  MainForm().mnu_IDCDT_Click();
  MainForm().mnu_CDDBIDNow_Click();
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(requests_, 0);
  EXPECT_EQ(Names(), before);
}

TEST_F(IdentifyCd, ACollectionLoadedThroughOpenIsAskedAgain) {
  // The disc's tracks saved as a collection file, then asked about and refused.
  Collection(0);
  const std::filesystem::path file = dir_.path() / "disc.INI";
  ASSERT_TRUE(SubMain::WriteINI(dir_.path().string() + "/", "disc.INI"));
  dlg_->queueAnswer(dialogs::No);
  MainForm().mnu_CDDBIDNow_Click();
  ASSERT_EQ(Questions(), 1);
  MainForm().mnu_CDDBIDNow_Click();
  ASSERT_EQ(Questions(), 1);

  // Open loads it as the new collection, whose first track's preview asks again.
  for (int round = 2; round <= 3; ++round) {
    dlg_->calls.clear();
    dialogs::FileDialogResult chosen;
    chosen.files = {file.string()};
    chosen.filterIndex = 2;
    dlg_->queueOpen(chosen);
    // The first load's preview of a track also says, once, that the collection has no animations.
    if (round == 2) dlg_->queueAnswer(dialogs::OK);
    dlg_->queueAnswer(dialogs::No);
    MainForm().mnu_LoadShow_Click();
    ASSERT_EQ(Count("Open"), 1) << round;
    EXPECT_EQ(gMovies.Count(), 4) << round;
    EXPECT_EQ(Questions(), 1) << round << ": " << testing::PrintToString(Prompts());
    EXPECT_EQ(requests_, 0);
    EXPECT_TRUE(MainForm().CDIdentTried);
    EXPECT_TRUE(gCDIdentDone);
  }
}

TEST_F(IdentifyCd, PreviewAndPlayOfATrackRunTheCommand) {
  Collection(0);
  dlg_->queueAnswer(dialogs::No);
  MainForm().PreviewMovie(1, false);
  EXPECT_EQ(Questions(), 1);
  EXPECT_TRUE(MainForm().CDIdentTried);
  // Play on a track after the flag was cleared runs it again; the question stays answered.
  MainForm().CDIdentTried = false;
  MainForm().Img_Play_Click();
  EXPECT_TRUE(MainForm().CDIdentTried);
  EXPECT_EQ(Questions(), 1);
}

TEST_F(IdentifyCd, AnEntryOutsideACdDriveGetsTheBoxNamingItsFolder) {
  Collection(3);
  MainForm().mnu_CDDBIDNow_Click();
  ASSERT_EQ(dlg_->calls.size(), 1u);
  EXPECT_EQ(dlg_->calls[0].title, "Vyro CDDB Audio Identification Error");
  EXPECT_EQ(dlg_->calls[0].prompt,
            "Vyro Could not identify the disc in the " + media_.string() + "/ drive as an Audio CD");
  EXPECT_EQ(dlg_->calls[0].style, dialogs::OKOnly + dialogs::Exclamation);
  EXPECT_FALSE(gCDIdentDone);
  EXPECT_TRUE(MainForm().CDIdentTried);
  // The Media menu's entry shows it again, whether or not the collection has been asked.
  gCDIdentDone = true;
  MainForm().mnu_IDCDT_Click();
  EXPECT_EQ(dlg_->calls.size(), 2u);
}

TEST_F(IdentifyCd, TheOnlineRunIsTriedASecondTimeAndNamesTheTracks) {
  Collection(0);
  failQueries_ = 1;
  dlg_->queueAnswer(dialogs::Yes);
  MainForm().Timer1.start();
  MainForm().mnu_CDDBIDNow_Click();
  // The failed query, then the query and the read of the second attempt.
  ASSERT_EQ(server_.targets().size(), 3u);
  EXPECT_NE(server_.targets()[2].find("cmd=cddb+read+rock+" + id_), std::string::npos);
  EXPECT_EQ(Names(), ExpectedTitles());
  EXPECT_TRUE(cddb::IsCachedEntry(id_));
  EXPECT_FALSE(gCDOnline);
  EXPECT_TRUE(MainForm().Timer1.isActive());
}

TEST_F(IdentifyCd, CachedAndOnlineTitlesAreTheSame) {
  Collection(0);
  dlg_->queueAnswer(dialogs::Yes);
  MainForm().mnu_CDDBIDNow_Click();
  const std::vector<std::string> online = Names();
  ASSERT_EQ(online, ExpectedTitles());
  ASSERT_TRUE(cddb::IsCachedEntry(id_));

  // The next collection of the same disc is named from the cache.
  Collection(0);
  for (int i = 1; i <= 3; ++i) gMovies(i).AltName("");
  const int before = requests_;
  MainForm().mnu_CDDBIDNow_Click();
  EXPECT_EQ(requests_, before);
  EXPECT_EQ(Names(), online);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(MainForm().TrackTitles[size_t(i)], online[size_t(i - 1)]);
}

}  // namespace
}  // namespace vyro
