// "Animate Remote Control" as a user meets it: the program on the real players and the real mixer
// layer (no sound card needed: the level meter reads the program's own players), its remote
// control shown under a real window manager (openbox on Xvfb), a sound file playing. The notes fly
// over the remote, then the clouds clip plays over it. What is checked is the screen's pixels.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "remote/effects.h"
#include "remote/frm_control.h"
#include "remote/remote_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/mouse.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::Click;
using namespace test::x11;

// What the screen shows over a window's own area.
QImage OnTheScreen(const QWidget& w) {
  QCoreApplication::processEvents();
  const QPoint at = Where(w).inner;
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), w.width(), w.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The share of pixels in which two pictures of one size differ.
double Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
  return double(n) / (a.width() * a.height());
}

int Lit(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) > 40;
  return n;
}

// The program on a sound file that plays on, with its remote control shown from the menu at the
// screen's left edge, under openbox: `wm` stacks the windows.
void StartWithTheRemote(WindowManager& wm, const fs::path& dir) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  if (!wm.start()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it stacks the windows";
  media::mpvSettings().audioOutput = QStringLiteral("null");
  const fs::path prog = test::UseProgramFolders(dir);
  Movie m;
  m.Path(test::mediaDir().string() + "/");
  m.MovieName("tone.mp3");
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
  gSettings.LoopPreviews(true);  // the two-second tone plays on
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir) ||
              test::waitFor([] { return MainForm().isVisible() && Mapped(MainForm()); }, 60000));
  ASSERT_TRUE(SubMain::FinishStart(30000));
  FrmFileOpen& f = MainForm();
  f.Move(6000, 4000);
  if (f.Checked(menus::mnu_Easy)) f.mnu_Easy_Click();
  f.mnu_Easy_Click();
  FrmControl& remote = RemoteWindow();
  ASSERT_TRUE(test::waitFor([&] { return remote.isVisible() && Mapped(remote); }, 30000));
  // Placed as the remote places itself (the animations stand at offsets from its place).
  remote.SetTwips(RemoteControlWindow::kLeft, 0);
  remote.SetTwips(RemoteControlWindow::kTop, PixelsToTwipsY(60));
  media::MediaPlayer* p = f.Med_Preview;
  ASSERT_TRUE(test::waitFor([&] { return !p->FileName().isEmpty(); }, 30000));
  p->StartPlayback();
  ASSERT_TRUE(test::waitFor([] { return media::PlayingPeakDecibels().has_value(); }, 30000));
}

void EndTheProgram() {
  ResetRemoteWindows();
  UnloadMainForm();
  gMovies.Clear();
  media::mpvSettings() = media::MpvSettings{};
}

// The notes started from the remote's animation button, running over the remote.
Effects& StartTheNotes(FrmControl& remote) {
  Click(remote.HotSpot("Lbl_AniRC"));
  Effects& notes = EffectsWindow();
  EXPECT_TRUE(test::waitFor([&] { return notes.isVisible() && Mapped(notes) && notes.framesDrawn > 3; }, 30000))
      << "frames drawn " << notes.framesDrawn << ", level " << notes.Level;
  return notes;
}

// What the screen shows of a window's own area, where the window's shape lets it show.
QImage InItsShape(const QWidget& w, QImage img) {
  const QRegion shape = w.mask().isEmpty() ? QRegion(w.rect()) : w.mask();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!shape.contains(QPoint(x, y))) img.setPixel(x, y, 0);
  return img;
}

TEST(RemoteAnimation, NotesAndThenCloudsShowOverTheRemoteWhileASoundFilePlays) {
  WindowManager wm;
  test::TempDir dir;
  dialogs::ScopedSimulation dlg;
  StartWithTheRemote(wm, dir.path());
  if (HasFatalFailure() || IsSkipped()) return;
  FrmControl& remote = RemoteWindow();

  // Notes: they are drawn from the sound's level, and the screen shows them over the remote.
  Effects& notes = StartTheNotes(remote);
  EXPECT_EQ(notes.MeterMode, 1);
  notes.Timer2.stop();  // the last frame stays on the screen
  const QImage drawn =
      InItsShape(notes, notes.picBackground.copy(0, 0, notes.width(), notes.height()).convertToFormat(QImage::Format_RGB32));
  EXPECT_GT(Lit(drawn), 0);  // notes, not only their black ground
  EXPECT_TRUE(test::waitFor([&] { return Differing(InItsShape(notes, OnTheScreen(notes)), drawn) < 0.02; }, 30000))
      << Differing(InItsShape(notes, OnTheScreen(notes)), drawn);
  notes.Timer2.start();

  // Clouds: the clip plays in its small window over the remote, not behind it.
  Click(remote.HotSpot("Lbl_AniRC"));
  Form1& clouds = CloudsWindowOf();
  ASSERT_TRUE(test::waitFor([&] { return clouds.isVisible() && Mapped(clouds); }, 30000));
  EXPECT_EQ(clouds.windowTitle(), "Form1");
  const QRect area(clouds.mapTo(&clouds, QPoint()), clouds.size());
  const QImage face = InItsShape(clouds, remote.grab(QRect(Where(clouds).inner - Where(remote).inner, clouds.size()))
                                             .toImage()
                                             .convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(test::waitFor(
      [&] {
        const QImage shown = InItsShape(clouds, OnTheScreen(clouds));
        return Differing(shown, face) > 0.5 && Lit(shown) > area.width() * area.height() / 4;
      },
      30000));
  EndTheProgram();
}

// The notes run over the remote where they always do, and leave its buttons uncovered: the Play
// button under them shows and takes its click, and the notes fly on.
TEST(RemoteAnimation, TheNotesLeaveTheRemotesPlayButtonInSightAndClickable) {
  WindowManager wm;
  test::TempDir dir;
  dialogs::ScopedSimulation dlg;
  StartWithTheRemote(wm, dir.path());
  if (HasFatalFailure() || IsSkipped()) return;
  FrmControl& remote = RemoteWindow();
  Effects& notes = StartTheNotes(remote);
  const QWidget* play = remote.HotSpot("Lbl_Play");
  const QRect playOnScreen(Where(remote).inner + play->pos(), play->size());
  const QRect notesOnScreen(Where(notes).inner, notes.size());
  ASSERT_TRUE(notesOnScreen.intersects(playOnScreen)) << "the notes stand away from the Play button";

  // The Play button as the remote's picture draws it, not the notes' black ground.
  const QImage face = remote.grab(play->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(test::waitFor(
      [&] {
        QCoreApplication::processEvents();
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, playOnScreen.x(), playOnScreen.y(), play->width(), play->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        return Differing(shown, face) < 0.02;
      },
      30000));

  // A click at its middle plays the paused tone and leaves the notes running.
  media::MediaPlayer* p = MainForm().Med_Preview;
  p->PausePlayback();
  ASSERT_TRUE(test::waitFor([&] { return p->engine()->paused(); }, 30000));
  ClickAt(playOnScreen.center());
  EXPECT_TRUE(test::waitFor([&] { return !p->engine()->paused(); }, 30000));
  EXPECT_TRUE(notes.isVisible());
  EXPECT_TRUE(notes.Timer2.isActive());
  EndTheProgram();
}

}  // namespace
}  // namespace vyro
