// A collection show on the real players and a real X display (run under Xvfb): clip.mpg, tone.mp3
// and clip.avi full screen one after another, back to the main window previewing entry 1; then
// tone.mp3 previewed with two animation clips that play one after the other, muted. The
// screenshots go into the build tree.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "show/frm_cover.h"
#include "playback/playback_state.h"
#include "show/show_state.h"
#include "store/audmovies.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/still_screen.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// The bound of every wait below: a show on a loaded machine, in the sanitizer build, plays several
// times slower than its clips' own time.
constexpr int kWaitMs = 60000;

QImage GrabScreen() {
  QCoreApplication::processEvents();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The share of sampled pixels that are not black.
double Lit(const QImage& img, const QRect& area) {
  int lit = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 4)
    for (int x = area.left(); x <= area.right(); x += 4, ++all) lit += qGray(img.pixel(x, y)) > 24;
  return all ? double(lit) / all : 0;
}

TEST(ShowScreenshot, AShowRunsFullScreenAndAnimationsFollowEachOtherOnATone) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  menus::SetUnknownNameHandler(
      [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  const fs::path media = test::mediaDir();
  for (const char* name : {"clip.mpg", "tone.mp3", "clip.avi"}) {
    Movie m;
    m.Path(media.string() + "/");
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  for (const char* name : {"clip.avi", "clip.mpg"}) {
    AudMovies a;
    a.Path(media.string() + "/");
    a.MovieName(name);
    a.MoviePlayTime(Variant::Long(5));  // frames: a fifth of a second of each, within the 2 s tone
    a.PlayCount(1);
    a.Playspeed(Variant::Long(1));
    gAudMovies.Add(std::move(a));
  }
  gSettings.NoofUses(40);
  gSettings.ShowVids(true);
  ASSERT_TRUE(SubMain::WriteINI(prog.string() + "/", "VyroView.INI"));
  gMovies.Clear();
  gAudMovies.Clear();
  gSettings = Vyro2();

  SubMain::Main({}, dir.path().string());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(test::waitFor([&] { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }, kWaitMs));
  ASSERT_EQ(f.filList->count(), 3);
  ASSERT_EQ(gAudMovies.Count(), 2);
  // The start finishes with the preview of entry 1.
  ASSERT_TRUE(test::waitFor([&] { return f.Med_Preview->FileName().endsWith("clip.mpg"); }, kWaitMs));
  // Play Collection pressed before the start is done waits for it; the show here starts at once.
  ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
  test::waitForStillScreen(f.frameGeometry(), kWaitMs);

  // ---- The show: each entry full screen in turn.
  f.Label22_Click();
  ASSERT_TRUE(f.TimePlayShow.isActive());
  std::vector<std::string> played;
  auto playing = [&]() -> std::string {
    show::frmCover* c = show::LoadedShowWindow();
    if (!c || !c->Visible() || c->Med_Saver->FileName().isEmpty()) return "";
    const std::string file = c->Med_Saver->FileName().toStdString();
    return file.substr(file.rfind('/') + 1);
  };
  auto note = [&] {
    const std::string p = playing();
    if (!p.empty() && (played.empty() || played.back() != p)) played.push_back(p);
    return false;
  };
  ASSERT_TRUE(test::waitFor([&] { note(); return playing() == "clip.mpg"; }, kWaitMs));
  ASSERT_TRUE(test::waitFor(
      [&] {
        show::frmCover* c = show::LoadedShowWindow();
        return !c || (c->windowHandle() && c->windowHandle()->isExposed());
      },
      kWaitMs));
  // The show window, held while it plays clip.mpg: the show may unload it when it moves on.
  const test::Held<show::frmCover> cover(show::LoadedShowWindow(), "the show window of clip.mpg");
  ASSERT_TRUE(cover) << "the show ended at entry " << gShowState.gCurMovieIdx << " at once; played "
                            << ::testing::PrintToString(played) << "; log: " << [&] {
                                 std::ifstream in(prog / "VyroError.Log");
                                 return std::string(std::istreambuf_iterator<char>(in), {});
                               }();
  EXPECT_EQ(cover->geometry(), QGuiApplication::primaryScreen()->geometry());
  ASSERT_TRUE(test::waitFor([&] { return cover->Med_Saver->PlayPositionSeconds() > 0.8; }, kWaitMs));
  ASSERT_TRUE(cover.is(show::LoadedShowWindow())) << "the show window went early";
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The picture in the middle, black around it: a loaded display shows the first frames later.
  QImage clip;
  test::waitFor([&] {
    clip = GrabScreen();
    return Lit(clip, cover->Med_Saver->geometry()) > 0.5 && Lit(clip, QRect(0, 0, screen.width(), 40)) < 0.02;
  }, kWaitMs);
  EXPECT_TRUE(clip.save("show-clip.png"));
  EXPECT_GT(Lit(clip, cover->Med_Saver->geometry()), 0.5);
  EXPECT_LT(Lit(clip, QRect(0, 0, screen.width(), 40)), 0.02);

  ASSERT_TRUE(test::waitFor([&] { note(); return playing() == "tone.mp3"; }, kWaitMs));
  const test::Held<show::frmCover> toneCover(show::LoadedShowWindow(), "the show window of tone.mp3");
  ASSERT_TRUE(toneCover);
  ASSERT_TRUE(test::waitFor([&] { return toneCover->Lbl_AudOnly->isVisible(); }, kWaitMs));
  QImage audio;
  test::waitFor([&] {
    audio = GrabScreen();
    return Lit(audio, toneCover->Lbl_AudOnly->geometry()) > 0.02 &&
           Lit(audio, QRect(0, 0, screen.width(), screen.height() / 4)) < 0.02;
  }, kWaitMs);
  EXPECT_TRUE(audio.save("show-audio.png"));
  EXPECT_GT(Lit(audio, toneCover->Lbl_AudOnly->geometry()), 0.02);
  EXPECT_LT(Lit(audio, QRect(0, 0, screen.width(), screen.height() / 4)), 0.02);

  ASSERT_TRUE(test::waitFor([&] { note(); return !f.TimePlayShow.isActive(); }, kWaitMs));
  EXPECT_EQ(played, (std::vector<std::string>{"clip.mpg", "tone.mp3", "clip.avi"}));
  ASSERT_TRUE(test::waitFor([&] { return f.isVisible(); }, kWaitMs));
  // "Loop Movie Previews" on: no preview's end moves the window on to the next entry (whose preview
  // would end the animations below), and the status timer keeps the tone repeating.
  f.SetChecked(menus::mnu_Looping, true);
  EXPECT_EQ(LoadedCover(), nullptr);
  EXPECT_EQ(f.filList->currentRow(), 0);
  EXPECT_TRUE(f.Med_Preview->FileName().endsWith("clip.mpg"));

  // ---- tone.mp3 previewed: the animation clips follow each other, muted.
  gSettings.CDAutoAnim(true);
  gSettings.ShowVids(true);
  f.filList->setCurrentRow(1);
  f.PreviewMovie(2, true);
  // The 2 s tone repeats, so a slow machine still sees two clips beside it.
  f.Med_Preview->setPlayCount(30000);
  std::vector<std::string> clips;
  bool alwaysMuted = true;
  QImage anim;  // the main window while the second clip plays
  test::waitFor(
      [&] {
        const QString file = f.Med_AudAnim->FileName();
        if (!file.isEmpty()) {
          alwaysMuted = alwaysMuted && f.Med_AudAnim->Mute();
          const std::string name = file.toStdString().substr(file.toStdString().rfind('/') + 1);
          if (clips.empty() || clips.back() != name) clips.push_back(name);
        }
        if (clips.size() == 2 && anim.isNull() && f.Med_AudAnim->PlayPositionSeconds() > 0.05) anim = f.grab().toImage();
        return clips.size() >= 3;
      },
      kWaitMs);
  ASSERT_GE(clips.size(), 2u) << ::testing::PrintToString(clips) << " timer " << f.Timer4.isActive() << " stopped "
                              << gAnimsStopped << " display " << gAudioDisplayOn << " playing " << gAnimClipPlaying
                              << " pos " << f.Med_AudAnim->CurrentPosition() << " toggle "
                              << f.Label2->text().toStdString() << " vids " << gSettings.ShowVids() << " pending " << f.PendingCommand;
  EXPECT_EQ(clips[0], "clip.avi");
  EXPECT_EQ(clips[1], "clip.mpg");
  EXPECT_TRUE(alwaysMuted);
  if (anim.isNull()) anim = f.grab().toImage();
  EXPECT_TRUE(anim.save("show-animation.png"));
  f.EndAnim();
  UnloadMainForm();
  menus::SetUnknownNameHandler({});
}

}  // namespace
}  // namespace vyro
