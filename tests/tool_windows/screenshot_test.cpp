// The tools' windows on a real X display (run under Xvfb) with the real players: the tag editor on
// a copy of the generated MP3, the media finder after a search of a small tree (its first match
// playing in its own player), and the MPEG joiner; the About box, the entry's properties and the
// web pages' display options opened by the main window's commands. The screenshots go into the
// build tree.
#include "base/folders.h"
#include "join_check.h"
#include "info/frm_config.h"
#include "info/frm_view.h"
#include "info/web_opts.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/windows.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/still_screen.h"
#include "tool_windows/file_join.h"
#include "tool_windows/id3_editor.h"
#include "tool_windows/media_finder.h"
#include "tool_windows/modal.h"
#include "tools/mp3_file.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <set>

namespace vyro {
namespace {

namespace fs = std::filesystem;

QImage Grab(QWidget& w) {
  test::waitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 10000);
  test::waitForStillScreen(w.frameGeometry());
  return w.screen()->grabWindow(0, w.x(), w.y(), w.width(), w.height()).toImage();
}

// The number of distinct colours in a grid over the picture: a drawn window has many.
int Colours(const QImage& img) {
  std::set<QRgb> seen;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) seen.insert(img.pixel(x, y));
  return int(seen.size());
}

TEST(ToolsScreenshot, TagEditorFinderAndJoinerOnARealDisplay) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  menus::SetUnknownNameHandler(
      [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  const fs::path work = dir / "My Music";
  fs::create_directories(work / "clips");
  fs::copy_file(test::mediaFile("tone.mp3"), work / "tone copy.mp3");
  fs::copy_file(test::mediaFile("clip.mpg"), work / "clips" / "First Clip.MPG");
  fs::copy_file(test::mediaFile("clip.mpg"), work / "clips" / "second clip.mpg");
  fs::copy_file(test::mediaFile("clip.avi"), work / "clips" / "third.avi");
  Movie m;
  m.Path(work.string() + "/");
  m.MovieName("tone copy.mp3");
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  FrmFileOpen& f = MainForm();
  // The editor is for the current entry, as the menu offers it.
  f.filList->setCurrentRow(0);
  ASSERT_TRUE(test::waitFor([&] { return f.isEnabled(); }, 10000));

  QImage editor, finder, joiner;
  tool_windows::SetModalHook([&](QDialog& d) {
    auto* e = dynamic_cast<tool_windows::frmID3Edit*>(&d);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->txtTitle->text(), "Test Tone");
    EXPECT_TRUE(e->isEnabled());
    EXPECT_TRUE(e->cmdSave->isEnabled());
    e->txtAlbum->setText("Screenshot Album");
    e->txtAlbum->setModified(true);
    e->cboGenre->setCurrentIndex(52);
    editor = Grab(d);
    e->cmdSave->click();
  });
  f.mnu_ID3_Click();
  EXPECT_TRUE(editor.save("tools-id3-editor.png"));
  {
    cIDV3 saved;
    saved.Filename((work / "tone copy.mp3").string());
    EXPECT_EQ(saved.Album(), "Screenshot Album");
  }
  EXPECT_GT(Colours(editor), 20);

  tool_windows::SetModalHook([&](QDialog& d) {
    auto* w = dynamic_cast<tool_windows::FrmMediaFind*>(&d);
    ASSERT_NE(w, nullptr);
    w->Drive1->addItem(QString::fromStdString(work.string() + "/"));
    w->Drive1->setCurrentIndex(w->Drive1->count() - 1);
    w->Command1_Click();
    EXPECT_EQ(w->ResultCount(), 4);
    // A clicked clip plays in the finder's player.
    w->List2_Click(2);
    w->MediaPlayer1->show();
    w->MediaPlayer1->Play();
    test::waitFor([&] { return w->MediaPlayer1->PlayPosition() > 0.5; }, 10000);
    finder = Grab(d);
    w->Command3->click();
  });
  f.mnu_MediaFind_Click();
  EXPECT_TRUE(finder.save("tools-media-finder.png"));
  EXPECT_GT(Colours(finder), 50);

  gSettings.JoinSaveAs((work / "clips").string());
  dlg->queueInput("joined");
  tool_windows::SetModalHook([&](QDialog& d) {
    auto* j = dynamic_cast<tool_windows::FrmFileJoin*>(&d);
    ASSERT_NE(j, nullptr);
    j->SelectFiles({"First Clip.MPG", "second clip.mpg"});
    joiner = Grab(d);
    j->cmd_Next->click();
  });
  f.mnu_MpegJoin_Click();
  EXPECT_TRUE(joiner.save("tools-mpeg-joiner.png"));
  EXPECT_GT(Colours(joiner), 10);
  // One clip of both parts' length.
  EXPECT_NEAR(test::ProbeDuration(work / "clips" / "joined.mpg"), 2 * test::ProbeDuration(test::mediaFile("clip.mpg")),
              0.1);
  tool_windows::SetModalHook({});
  menus::SetUnknownNameHandler({});
  UnloadMainForm();
}

// The window as it shows on the display: its own native window, with what its children draw.
QImage GrabOwn(QWidget& w) {
  test::waitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 10000);
  test::waitForStillScreen(w.frameGeometry());
  return w.screen()->grabWindow(w.winId()).toImage();
}

TEST(ToolsScreenshot, AboutPropertiesAndDisplayOptionsFromTheMainWindow) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  // A fresh start, as the program's own: nothing left of another test's run.
  UnloadIconForm();
  Messenger().close();
  SetMainWindow(nullptr);
  ResetProgramState();
  gMovies.Clear();
  gSettings = Vyro2();
  gCollFile.clear();
  gStartupPending = false;
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  menus::SetUnknownNameHandler(
      [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  Movie m;
  m.Path(test::mediaDir().string() + "/");
  m.MovieName("clip.mpg");
  m.Notes(Variant(std::string("Made for the tests")));
  gMovies.Add(std::move(m));
  gSettings.NoofUses(12);
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(0);
  ASSERT_TRUE(test::waitFor([&] { return f.isEnabled(); }, 10000));

  // The About box after its real waits, the main window hidden behind it.
  QImage about;
  bool mainHidden = false;
  dlg->onModal = [&](QDialog& d) {
    auto* a = dynamic_cast<info::frmConfig*>(&d);
    ASSERT_NE(a, nullptr) << d.objectName().toStdString();
    mainHidden = !f.isVisible();
    ASSERT_TRUE(test::waitFor([&] { return a->Label1->y() == 0 && a->cmdOK->isEnabled(); }, 30000));
    EXPECT_TRUE(a->Label1->text().contains("0012")) << a->Label1->text().toStdString();
    about = GrabOwn(*a);
    a->cmdOK_MouseUp();
  };
  f.mnu_About_Click();
  EXPECT_TRUE(mainHidden);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(about.save("tools-about.png"));
  EXPECT_GT(Colours(about), 50);

  // The entry's properties, the clip playing in the window's own player.
  QImage properties;
  dlg->onModal = [&](QDialog& d) {
    auto* v = dynamic_cast<info::frmView*>(&d);
    ASSERT_NE(v, nullptr) << d.objectName().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return v->Med_Play->PlayPositionSeconds() > 0.3; }, 30000));
    EXPECT_EQ(v->Text2->toPlainText(), "Made for the tests");
    properties = GrabOwn(*v);
    v->Command1_Click();
  };
  f.Mnu_Properties_Click();
  EXPECT_TRUE(properties.save("tools-properties.png"));
  EXPECT_GT(Colours(properties), 50);
  EXPECT_EQ(f.Med_Preview->FileName().toStdString(), (test::mediaDir() / "clip.mpg").string());

  // The web pages' display options: 45 seconds.
  QImage options;
  dlg->onModal = [&](QDialog& d) {
    auto* o = dynamic_cast<info::WebOpts*>(&d);
    ASSERT_NE(o, nullptr) << d.objectName().toStdString();
    o->Option1_Click(1);
    o->Text1->setText("45");
    options = GrabOwn(*o);
    o->Command1_Click();
  };
  f.mnu_WebOptions_Click();
  EXPECT_TRUE(options.save("tools-web-options.png"));
  EXPECT_GT(Colours(options), 5);
  EXPECT_EQ(gSettings.DelayTimer(), 45);
  dlg->onModal = nullptr;
  menus::SetUnknownNameHandler({});
  UnloadMainForm();
}

}  // namespace
}  // namespace vyro
