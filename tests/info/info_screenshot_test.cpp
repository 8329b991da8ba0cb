// The information windows on a real X display (run under Xvfb) with their real backends: the help
// page in Qt WebEngine (its title, a second page, Back and Forward), frmView playing a generated clip
// in its own player, and the About box after its waits. The screenshots go into the build tree.
#include "base/folders.h"
#include "info/frm_config.h"
#include "info/frm_view.h"
#include "info/frm_vyro_web.h"
#include "info/info_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/webview/webview.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>

namespace vyro {
namespace {

namespace fs = std::filesystem;

QImage Grab(QWidget& w) {
  QCoreApplication::processEvents();
  return w.screen()->grabWindow(0, w.x(), w.y(), w.width(), w.height()).toImage();
}

// The share of sampled pixels that differ from the top left one: a drawn window has many.
double Detail(const QImage& img) {
  int varied = 0, all = 0;
  const QRgb first = img.pixel(0, 0);
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3, ++all) varied += img.pixel(x, y) != first;
  return all ? double(varied) / all : 0;
}

class OnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    prog_ = test::UseProgramFolders(dir_.path());
  }
  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
};

TEST_F(OnDisplay, TheHelpPageInTheWebEngineThenBackAndForward) {
  const fs::path help = prog_ / "Vyrohlp.htm";
  ASSERT_TRUE(fs::exists(help)) << "the help page is shipped into the program folder";
  gWebURL = ProgramFolderText() + "Vyrohlp.htm";
  frmVyroWeb().Show(false);
  info::frmVyroWeb* w = info::LoadedWebWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Mode(), info::WebMode::Help);
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Vyro Viewer Help"; }, 60000))
      << w->windowTitle().toStdString();
  test::waitFor([] { return false; }, 1500);  // let the page paint
  const QImage page = Grab(*w);
  EXPECT_TRUE(page.save("info-help-page.png"));
  EXPECT_GT(Detail(page), 0.05);

  // Two pages of our own: A links to B.
  const fs::path a = dir_.path() / "a.htm", b = dir_.path() / "b.htm";
  std::ofstream(a) << "<html><head><title>Page A</title></head><body><a id='go' href='b.htm'>to B</a></body></html>";
  std::ofstream(b) << "<html><head><title>Page B</title></head><body><h1>B</h1></body></html>";
  w->cboAddress->setEditText(QString::fromStdString(a.string()));
  w->cboAddress_KeyPress(13);
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page A"; }, 30000)) << w->windowTitle().toStdString();
  // Then B, through the address box.
  w->cboAddress->setEditText(QString::fromStdString(b.string()));
  w->cboAddress_KeyPress(13);
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page B"; }, 30000)) << w->windowTitle().toStdString();
  EXPECT_EQ(w->History().front(), QUrl::fromLocalFile(QString::fromStdString(b.string())).toString().toStdString());
  w->tbToolBar_ButtonClick("Back");
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page A"; }, 30000)) << w->windowTitle().toStdString();
  w->tbToolBar_ButtonClick("Forward");
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page B"; }, 30000)) << w->windowTitle().toStdString();
  EXPECT_TRUE(Grab(*w).save("info-web-page-b.png"));

  // An address the window does not open: a message in the window, the window still usable.
  w->cboAddress->setEditText("ftp://example.com/file");
  w->cboAddress_KeyPress(13);
  EXPECT_FALSE(w->lblRefused->isHidden());
  EXPECT_TRUE(Grab(*w).save("info-web-refused.png"));
  frmVyroWeb().Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OnDisplay, PropertiesOfAGeneratedClipPlayingInItsOwnPlayer) {
  const fs::path media = test::mediaDir();
  Movie m;
  m.Path(media.string() + "/");
  m.MovieName("clip.mpg");
  m.FType("MPEG Movie");
  m.Size(std::to_string(fs::file_size(media / "clip.mpg")));
  m.DurationTime(Variant::Double(2));
  m.DurationFrames(Variant::Double(50));
  m.Notes(Variant(std::string("A test pattern\xC2\xAC~with a tone")));
  gMovies.Clear();
  gMovies.Add(std::move(m));
  gCurMovieIdx = 1;
  // The entry is the current one, as the Media Properties command leaves it.
  SetMainWindow(&MainForm());
  MainForm().filList->addItem("clip.mpg");
  MainForm().filList->setCurrentRow(0);
  gSettings.DisplayColor("&H0000FFFF&");
  bool playing = false;
  QImage shot;
  dlg_->onModal = [&](QDialog& d) {
    auto& v = static_cast<info::frmView&>(d);
    QCoreApplication::processEvents();
    playing = test::waitFor([&] { return v.Med_Play->PlayPositionSeconds() > 0.3; }, 30000);
    shot = Grab(v);
    v.Command1_Click();
  };
  info::frmView v;
  v.show();
  dialogs::ShowModal(v);
  EXPECT_TRUE(playing);
  EXPECT_TRUE(shot.save("info-properties.png"));
  EXPECT_GT(Detail(shot), 0.05);
  gMovies.Clear();
  SetMainWindow(nullptr);
  UnloadMainForm();
}

TEST_F(OnDisplay, TheAboutBoxAfterItsWaits) {
  gSettings.NoofUses(7);
  gSettings.UserName("Test User");
  info::frmConfig a;
  a.cmdOK->show();
  a.cmdOK->setEnabled(false);
  a.show();
  ASSERT_TRUE(test::waitFor([&] { return a.Label1->y() == 0 && a.Label1->x() < a.width(); }, 30000));
  EXPECT_TRUE(a.isVisible());
  EXPECT_TRUE(a.Label1->text().contains("0007"));
  const QImage shot = Grab(a);
  EXPECT_TRUE(shot.save("info-about.png"));
  EXPECT_GT(Detail(shot), 0.05);
  a.cmdOK_MouseUp();
  EXPECT_FALSE(a.isVisible());
}

}  // namespace
}  // namespace vyro

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
