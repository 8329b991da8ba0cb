// Web-page entries: the web window opened on the entry's address, in a preview and in a show.
#include "info/frm_vyro_web.h"
#include "info/info_state.h"
#include "platform/cd/cd.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "platform/webview/webview.h"
#include "playback/playback_state.h"
#include "shell/windows.h"
#include "show/show_state.h"

#include <QListWidget>

#include <fstream>
#include <gtest/gtest.h>

#include "support/main_window_fixture.h"

namespace vyro {
namespace {

class WebEntries : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    dlg_->onModal = [this](QDialog&) { mainVisibleAtOpen_.push_back(MainForm().isVisible()); };
  }
  void TearDown() override {
    frmVyroWeb().Unload();
    StartedWindowTest::TearDown();
  }
  void Entry(const std::string& path, const std::string& name) {
    gMovies.Clear();
    MainForm().filList->clear();
    Movie m;
    m.Path(path);
    m.MovieName(name);
    m.IsHTML(true);
    gMovies.Add(std::move(m));
    MainForm().filList->addItem(QString::fromStdString(name));
    MainForm().filList->setCurrentRow(0);
  }
  // The addresses the web window's browser was sent to.
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (const QString& c : web_->calls)
      if (c.startsWith("navigate ")) out.push_back(c.mid(9).toStdString());
    return out;
  }
  std::vector<bool> mainVisibleAtOpen_;
  webview::ScopedSimulation web_;
};

TEST_F(WebEntries, ThePageOpensWithThePreviewStoppedAndTheWindowHiddenMeanwhile) {
  Entry("", "https://example.com/page.htm");
  FrmFileOpen& w = MainForm();
  gSettings.HideVyroOnWebshow(true);
  w.Timer1.start();
  w.Timer5.start();
  w.ShowWeb();
  EXPECT_EQ(gWebURL, "https://example.com/page.htm");
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.com/page.htm"});
  EXPECT_EQ(mainVisibleAtOpen_, std::vector<bool>{false});
  EXPECT_TRUE(w.isVisible());  // shown again once the page is closed
  for (QTimer* t : {&w.Timer1, &w.Timer2, &w.Timer4, &w.Timer5}) EXPECT_FALSE(t->isActive());
  EXPECT_EQ(w.Med_Preview->ClipSource(), "");
  EXPECT_EQ(shell::Left(w.Med_Preview), 20000);
  EXPECT_FALSE(w.Lbl_Pos->isVisibleTo(&w));
  EXPECT_EQ(w.Lbl_Name->text(), "");
  EXPECT_EQ(Count("MsgBox"), 0);
}

TEST_F(WebEntries, NotHidingOrInMiniModeTheWindowStaysAndThePageIsOpenBesideIt) {
  struct Case {
    bool hide, mini;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    Entry("", "http://example.com/");
    gSettings.HideVyroOnWebshow(c.hide);
    gMiniMode = c.mini;
    web_->calls.clear();
    MainForm().ShowWeb();
    // Shown beside the main window, not modal.
    EXPECT_TRUE(mainVisibleAtOpen_.empty()) << c.hide << c.mini;
    EXPECT_TRUE(MainForm().isVisible());
    EXPECT_TRUE(frmVyroWeb().Visible());
    EXPECT_EQ(Opened(), std::vector<std::string>{"http://example.com/"});
  }
  gMiniMode = false;
  gSettings.HideVyroOnWebshow(false);
  // The next page unloads the window first: a fresh window, which refuses this address.
  web_->calls.clear();
  Entry("", "ftp://example.com/");
  MainForm().ShowWeb();
  EXPECT_TRUE(frmVyroWeb().Visible());
  EXPECT_TRUE(Opened().empty());
}

// A page open beside the main window goes when a CD track is previewed: the track plays without it.
TEST_F(WebEntries, ACdTrackPreviewedAfterAPageClosesTheWebWindow) {
  cd::ScopedSimulation discs;
  cd::SimulatedDisc disc;
  disc.trackStartFrames = {150, 13650};
  disc.leadOutFrame = 30000;
  discs->addDrive("/sim/cd0/", disc);
  mci::ScopedSimulation clock;  // made after the disc, so the device closes before the disc goes
  Entry("", "http://example.com/");
  gSettings.HideVyroOnWebshow(false);
  FrmFileOpen& f = MainForm();
  f.ShowWeb();
  ASSERT_TRUE(frmVyroWeb().Visible());
  AppendEntry("/sim/cd0/", "Track02.cda");
  f.CDIdentTried = true;
  f.PreviewMovie(2, true);
  EXPECT_TRUE(gCDPlaying);
  EXPECT_FALSE(frmVyroWeb().Loaded());
  mci::Reset();
}

// The address: the name alone when the trimmed folder is empty, else folder and name, however
// long the folder.
TEST_F(WebEntries, TheAddressOfAnEntry) {
  const std::string folder127 = "/" + std::string(125, 'a') + "/";
  const std::string folder200 = "/" + std::string(198, 'b') + "/";
  struct Case {
    std::string path, name, address;
  };
  const Case cases[] = {
      {"", " http://example.com/a.htm ", "http://example.com/a.htm"},
      {"   ", "http://example.com/b.htm", "http://example.com/b.htm"},
      {" /pages/ ", "index.html", "/pages/index.html"},
      {folder127, "p.html", folder127 + "p.html"},
      {folder200, "p.html", folder200 + "p.html"},
  };
  ASSERT_EQ(folder127.size(), 127u);
  for (const Case& c : cases) {
    Entry(c.path, c.name);
    MainForm().ShowWeb();
    EXPECT_EQ(gWebURL, c.address) << c.path << c.name;
  }
}

// The browser gets http, https and file addresses and local paths; anything else gets a message in
// the window and nothing is opened.
TEST_F(WebEntries, OnlyWebAndFileAddressesReachTheBrowser) {
  const std::string page = (dir_.path() / "page.HTML").string();
  std::ofstream(page) << "<p>x</p>";
  struct Case {
    std::string address;
    std::string opened;  // "" when nothing is opened
  };
  const Case cases[] = {
      {"http://example.com/x", "http://example.com/x"},
      {"HTTPS://example.com/", "HTTPS://example.com/"},
      {page, "file://" + page},
      {"file:///srv/a.htm", "file:///srv/a.htm"},
      {"ftp://example.com/x.htm", ""},
      {"javascript:alert(1)", ""},
      {"http://", ""},
      {"-help.html", ""},
  };
  for (const Case& c : cases) {
    web_->calls.clear();
    dlg_->calls.clear();
    Entry("", c.address);
    MainForm().ShowWeb();
    EXPECT_EQ(Opened(), c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened})
        << c.address;
    EXPECT_EQ(Count("MsgBox"), 0) << c.address;
    std::string why;
    EXPECT_EQ(WebAddressOpens(c.address, &why), !c.opened.empty()) << c.address;
    EXPECT_EQ(why.empty(), !c.opened.empty()) << c.address;
  }
}

// The hand-over is not modal (the show's tick goes on): the page shows in the web window, and the
// entry is done once the window leaves the screen.
TEST_F(WebEntries, InAShowTheEntryIsDoneOnceThePageCloses) {
  Entry("", "http://example.com/show.htm");
  gViewMode = 2;
  gShowClipDone = false;
  MainForm().TimePlayShow.start();
  MainForm().ShowWebPlshow(1);
  EXPECT_EQ(Opened(), std::vector<std::string>{"http://example.com/show.htm"});
  EXPECT_TRUE(frmVyroWeb().Visible());
  EXPECT_FALSE(gShowClipDone);
  EXPECT_EQ(gWebURL, "http://example.com/show.htm");
  info::LoadedWebWindow()->close();
  EXPECT_TRUE(gShowClipDone);
  MainForm().TimePlayShow.stop();
}

}  // namespace
}  // namespace vyro
