// The details modes on a real X display (run under Xvfb) with the real players: normal and minimal
// details for a video, a sound and a RealMedia entry; the trips through mini mode and full screen,
// which come back in minimal details with every control where minimal details put it, and from
// which one more Show Minimal Details gives back normal details exactly; mini mode with the slider;
// and a start with a clip named on the command line. The screenshots go into the build tree.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/still_screen.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

QImage Grab(QWidget& w) {
  QCoreApplication::processEvents();
  return w.screen()->grabWindow(0, w.x(), w.y(), w.width(), w.height()).toImage();
}

// The share of sampled pixels in `area` that are not near black.
double Lit(const QImage& img, QRect area) {
  area = area.intersected(img.rect());
  int lit = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) {
      ++all;
      lit += qGray(img.pixel(x, y)) > 24;
    }
  return all ? double(lit) / all : 0;
}

// Whether a control shows on the window and, when it does, where: for every named control.
struct Place {
  bool visible;
  QRect geometry;
  bool operator==(const Place&) const = default;
};
using Layout = std::map<std::string, Place>;

Layout LayoutOf(FrmFileOpen& f) {
  Layout out;
  for (QWidget* w : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    const std::string name = w->objectName().toStdString();
    if (name.empty()) continue;
    const bool shown = w->isVisibleTo(&f) && w->geometry().intersects(f.rect());
    out[name] = {shown, shown ? w->geometry() : QRect()};
  }
  return out;
}

std::string Differences(const Layout& want, const Layout& got) {
  std::ostringstream s;
  for (const auto& [name, p] : want) {
    const auto it = got.find(name);
    if (it == got.end()) {
      s << name << " missing\n";
      continue;
    }
    const Place& q = it->second;
    if (p == q) continue;
    const auto text = [](const Place& x) {
      std::ostringstream t;
      t << (x.visible ? "shown " : "hidden ") << x.geometry.x() << "," << x.geometry.y() << " "
        << x.geometry.width() << "x" << x.geometry.height();
      return t.str();
    };
    s << name << ": want " << text(p) << ", got " << text(q) << "\n";
  }
  return s.str();
}

class DetailsDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    prog_ = dir_.path() / "prog";
    const fs::path run = dir_.path() / "run";
    fs::create_directories(prog_);
    fs::create_directories(run);
    ::chmod(run.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run.string()));
    SetProgramFolder(prog_);
    SeedProgramFolder();
    menus::SetUnknownNameHandler(
        [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
    media_ = test::mediaDir();
  }
  void TearDown() override {
    UnloadMainForm();
    menus::SetUnknownNameHandler({});
    gMovies.Clear();
  }

  void WriteCollection(const std::vector<std::string>& names) {
    gMovies.Clear();
    for (const std::string& name : names) {
      Movie m;
      m.Path(media_.string() + "/");
      m.MovieName(name);
      gMovies.Add(std::move(m));
    }
    gSettings.NoofUses(40);
    ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "VyroView.INI"));
    gMovies.Clear();
    gSettings = Vyro2();
  }

  bool Exposed(FrmFileOpen& f) { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }

  // Plays the preview a moment and pauses it, so a picture stands in the player.
  void Picture(FrmFileOpen& f) {
    if (f.Med_Preview->ClipSource().isEmpty()) {
      // A RealMedia entry plays in RealAudio1.
      if (f.RealAudio1->RmSource().isEmpty()) return;
      f.RealAudio1->RmPlay();
      test::waitFor([&] { return f.RealAudio1->RmPosition() > 300; }, 10000);
      f.RealAudio1->RmPause();
      test::waitForStillScreen(f.frameGeometry());
      return;
    }
    const double at = f.Med_Preview->PlayPositionSeconds();
    f.Med_Preview->StartPlayback();
    test::waitFor([&] { return f.Med_Preview->PlayPositionSeconds() > at + 0.3; }, 10000);
    f.Med_Preview->PausePlayback();
    test::waitForStillScreen(f.frameGeometry());
  }

  void Save(FrmFileOpen& f, const std::string& name) {
    const QImage img = Grab(f);
    EXPECT_TRUE(img.save(QString::fromStdString(name))) << name;
  }

  test::TempDir dir_;
  fs::path prog_, media_;
  dialogs::ScopedSimulation dlg_;
};

TEST_F(DetailsDisplay, NormalAndMinimalDetailsAndTheTripsThroughMiniModeAndFullScreen) {
  WriteCollection({"clip.mpg", "tone.mp3", "clip.rm", "clip.avi"});
  gMovies.Clear();
  SubMain::Main({}, dir_.path().string());
  FrmFileOpen& f = MainForm();
  // The rest of the start follows from the event loop.
  ASSERT_TRUE(test::waitFor([&] { return Exposed(f) && !gStartupPending && f.iCurMov() == 1; }, 20000));
  ASSERT_EQ(f.filList->count(), 4);
  ASSERT_FALSE(f.Checked(menus::mnu_AllDetOff));
  const QPoint at = f.pos();

  // Each kind in normal and in minimal details and back. The layout that Show Minimal Details
  // gives back is the reference: a second trip gives back exactly the same.
  struct Kind {
    int index;
    const char* tag;
  };
  QRect minimalVideo;
  Layout normal;
  // The RealMedia entry as the load marks one that the RealMedia player takes.
  gMovies.Item(3).IsTrueRM(true);
  // The clips last two seconds; at a clip's end the collection moves on to the next entry, whose
  // layout is another one. Looping keeps each entry current however long the trips take.
  f.mnu_Looping_Click();
  ASSERT_TRUE(f.Checked(menus::mnu_Looping));
  for (const Kind& k : {Kind{2, "audio"}, Kind{3, "realmedia"}, Kind{1, "video"}}) {
    SCOPED_TRACE(k.tag);
    f.PreviewMovie(int16_t(k.index), true);
    f.mnu_AllDetOff_Click();
    f.mnu_AllDetOff_Click();
    ASSERT_FALSE(f.Checked(menus::mnu_AllDetOff));
    Picture(f);
    ASSERT_EQ(f.iCurMov(), k.index);
    const Layout normalHere = LayoutOf(f);
    Save(f, std::string("details-normal-") + k.tag + ".png");
    // The video box stays right of the playlist.
    QWidget* video = k.index == 3 ? static_cast<QWidget*>(f.RealAudio1) : f.Med_Preview;
    EXPECT_GE(video->geometry().left(), f.filList->geometry().right());
    f.mnu_AllDetOff_Click();
    ASSERT_TRUE(f.Checked(menus::mnu_AllDetOff));
    Picture(f);
    Save(f, std::string("details-minimal-") + k.tag + ".png");
    EXPECT_FALSE(f.filList->isVisible());
    EXPECT_FALSE(f.Lbl_Name->isVisible());
    EXPECT_FALSE(f.Lbl_Duration->isVisible());
    if (k.index == 1) minimalVideo = f.Med_Preview->geometry();
    f.mnu_AllDetOff_Click();
    ASSERT_FALSE(f.Checked(menus::mnu_AllDetOff));
    ASSERT_EQ(f.iCurMov(), k.index);
    EXPECT_EQ(Differences(normalHere, LayoutOf(f)), "");
    normal = normalHere;
  }

  // The trips: normal, mini, normal; and normal, mini, full screen, normal.
  for (bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen ? "through full screen" : "through mini mode");
    // The clip is short: start it again, so the collection does not move on to the next entry.
    f.PreviewMovie(1, true);
    f.Lbl_MiniMode_Click();
    ASSERT_TRUE(gMiniMode);
    ASSERT_TRUE(test::waitFor([&] { return Exposed(f); }, 10000));
    if (fullScreen) {
      f.Lbl_MinMax_Click();
      ASSERT_EQ(f.WindowState(), 2);
      test::waitFor([&] { return Exposed(f); }, 10000);
    }
    f.Lbl_MiniMode_Click();
    ASSERT_FALSE(gMiniMode);
    ASSERT_TRUE(test::waitFor([&] { return Exposed(f); }, 10000));
    Picture(f);
    // Minimal details: playlist, panels and name hidden, the video in its minimal box, the window
    // where it was.
    EXPECT_TRUE(f.Checked(menus::mnu_AllDetOff));
    EXPECT_FALSE(f.filList->isVisible());
    EXPECT_FALSE(f.Label1->isVisible());
    EXPECT_FALSE(f.Lbl_Name->isVisible());
    for (Label* l : {f.Lbl_Duration, f.Lbl_Duro, f.Label13, f.Label11}) EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(f.Med_Preview->geometry(), minimalVideo);
    ASSERT_EQ(f.iCurMov(), 1);
    EXPECT_EQ(f.pos(), at);
    Save(f, fullScreen ? "details-after-full-screen.png" : "details-after-mini.png");
    const QImage img = Grab(f);
    EXPECT_GT(Lit(img, f.Med_Preview->geometry()), 0.5) << "the video area is black";
    // The face is painted whole: the toolbar along the lower edge too.
    EXPECT_GT(Lit(img, QRect(f.width() - 260, f.height() - 50, 200, 30)), 0.3) << "the face is cut";

    f.mnu_AllDetOff_Click();
    ASSERT_FALSE(f.Checked(menus::mnu_AllDetOff));
    Picture(f);
    EXPECT_EQ(Differences(normal, LayoutOf(f)), "");
    Save(f, fullScreen ? "details-normal-after-full-screen.png" : "details-normal-after-mini.png");
  }

  // Mini mode with the slider: the picture ends at the window's lower edge.
  f.PreviewMovie(1, true);
  f.Lbl_MiniMode_Click();
  ASSERT_TRUE(test::waitFor([&] { return Exposed(f); }, 10000));
  f.Lbl_SliderMiniMode_Click();
  // The slider's own layout is the transport's; until it is built the thumb is shown here.
  f.ImageBlob->show();
  f.ResizeincSlider();
  Picture(f);
  Save(f, "details-mini-slider.png");
  const QRect video = f.Med_Preview->geometry();
  EXPECT_GT(video.top(), f.ImageBlob->geometry().bottom());
  EXPECT_EQ(video.bottom(), f.height() - 1);
  EXPECT_GT(Lit(Grab(f), video), 0.5) << "the video area is black";
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
}

TEST_F(DetailsDisplay, AClipNamedOnTheCommandLineShowsInMinimalDetailsThenInTheNormalWindow) {
  const fs::path clip = test::mediaFile("clip.mp4");
  WriteCollection({});
  SubMain::Main({clip.string()}, dir_.path().string());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(test::waitFor([&] { return Exposed(f); }, 10000));
  // While it plays: minimal details, the clip's picture in the video area.
  ASSERT_TRUE(test::waitFor([&] { return f.Med_Preview->PlayPositionSeconds() > 0.5; }, 10000));
  EXPECT_TRUE(f.Checked(menus::mnu_AllDetOff));
  EXPECT_FALSE(f.filList->isVisible());
  const QRect video = f.Med_Preview->geometry();
  EXPECT_TRUE(f.Med_Preview->isVisible());
  EXPECT_GT(video.width(), 0);
  const QImage playing = Grab(f);
  playing.save("details-command-line-playing.png");
  EXPECT_GT(Lit(playing, video), 0.5) << "the video area is black";

  // Then the clip is the collection's entry, previewed in the normal window.
  ASSERT_TRUE(test::waitFor([&] { return !gStartupClipPlaying && !f.IntroEnder.isActive(); }, 20000));
  ASSERT_TRUE(test::waitFor([&] { return Exposed(f); }, 10000));
  EXPECT_FALSE(f.Checked(menus::mnu_AllDetOff));
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(f.iCurMov(), 1);
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), clip.string());
  EXPECT_TRUE(f.filList->isVisible());
  EXPECT_TRUE(f.Label1->isVisible());
  EXPECT_TRUE(f.Lbl_Duration->isVisible());
  EXPECT_TRUE(f.Label15->isVisible());
  Picture(f);
  const QImage after = Grab(f);
  after.save("details-command-line-after.png");
  EXPECT_EQ(shell::Width(f.Med_Preview), 3700);
  EXPECT_GT(Lit(after, f.Med_Preview->geometry()), 0.5) << "the video area is black";
}

}  // namespace
}  // namespace vyro
