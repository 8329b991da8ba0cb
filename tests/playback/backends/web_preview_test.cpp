// Web-page entries: the web window opened on the entry's address, in a preview and in a show.
#include "info/info_state.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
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
    proc_->onOpen = [this](const std::string&) {
      mainVisibleAtOpen_.push_back(MainForm().isVisible());
      return true;
    };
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
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (const auto& c : proc_->calls)
      if (c.kind == "open") out.push_back(c.program + (c.args.empty() ? "" : c.args.front()));
    return out;
  }
  std::vector<bool> mainVisibleAtOpen_;
};

TEST_F(WebEntries, ThePageOpensWithThePreviewStoppedAndTheWindowHiddenMeanwhile) {
  Entry("", "https://example.com/page.htm");
  FrmFileOpen& w = MainForm();
  gSettings.HideVyroOnWebshow(true);
  w.Timer1.start();
  w.Timer5.start();
  w.ShowWeb();
  EXPECT_EQ(gWebURL, "https://example.com/page.htm");
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_NE(Opened()[0].find("https://example.com/page.htm"), std::string::npos);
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
    mainVisibleAtOpen_.clear();
    MainForm().ShowWeb();
    EXPECT_EQ(mainVisibleAtOpen_, std::vector<bool>{true}) << c.hide << c.mini;
    EXPECT_TRUE(frmVyroWeb().Visible());
  }
  gMiniMode = false;
  // The next page unloads the window first.
  Entry("", "ftp://example.com/");
  MainForm().ShowWeb();
  EXPECT_FALSE(frmVyroWeb().Visible());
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

// The browser gets http and https addresses and local .htm and .html files; anything else is a
// message and nothing is started.
TEST_F(WebEntries, OnlyWebAddressesAndLocalPagesReachTheBrowser) {
  const std::string page = (dir_.path() / "page.HTML").string();
  std::ofstream(page) << "<p>x</p>";
  struct Case {
    std::string address;
    bool opens;
  };
  const Case cases[] = {
      {"http://example.com/x", true},  {"HTTPS://example.com/", true}, {page, true},
      {"ftp://example.com/x.htm", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {(dir_.path() / "missing.htm").string(), false}, {"/etc/passwd", false}, {"http://", false},
      {"-help.html", false},
  };
  for (const Case& c : cases) {
    proc_->calls.clear();
    dlg_->calls.clear();
    Entry("", c.address);
    MainForm().ShowWeb();
    EXPECT_EQ(Opened().size(), c.opens ? 1u : 0u) << c.address;
    EXPECT_EQ(Count("MsgBox"), c.opens ? 0 : 1) << c.address;
    std::string why;
    EXPECT_EQ(WebAddressOpens(c.address, &why), c.opens) << c.address;
    EXPECT_EQ(why.empty(), c.opens) << c.address;
  }
}

// The hand-over is not modal (the show's tick goes on); the browser takes the page at once, so the
// window has left the screen and the show moves on.
TEST_F(WebEntries, InAShowTheEntryIsDoneOnceThePageCloses) {
  Entry("", "http://example.com/show.htm");
  gViewMode = 2;
  gShowClipDone = false;
  MainForm().ShowWebPlshow(1);
  EXPECT_EQ(Opened().size(), 1u);
  EXPECT_TRUE(gShowClipDone);
  EXPECT_FALSE(frmVyroWeb().Visible());
  EXPECT_EQ(gWebURL, "http://example.com/show.htm");
}

}  // namespace
}  // namespace vyro
