// The import on the real players (libmpv): files picked in the open dialog are measured by the
// media player or the RealMedia control, and what neither can open is refused with its box.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "support/libmpv_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QListWidget>
#include <QPixmap>
#include <gtest/gtest.h>

namespace vyro {
namespace {

class ImportOnLibmpv : public test::LibmpvWindowTest {
 protected:
  void BeforeWindow() override {
    gCollFile = "Untitled.INI";
    // The start-up's probe of the RealMedia player, as the program runs it.
    gRealPlayerAvailable = realplayer::RealPlayer::available();
  }
};

TEST_F(ImportOnLibmpv, PlayableFilesAreMeasuredAndTheRestRefused) {
  FrmFileOpen& f = MainForm();
  std::vector<std::string> chosen;
  for (const char* name : {"clip.mpg", "tone.mp3", "clip.rm", "truncated.mpg", "x.mpg"})
    chosen.push_back(test::mediaFile(name).string());
  dlg_->queueOpen(dialogs::FileDialogResult{chosen, 2});
  f.AddMoviesm("");

  ASSERT_EQ(gMovies.Count(), 3);
  ASSERT_EQ(f.filList->count(), 3);
  const Movie& clip = gMovies.Item(1);
  EXPECT_EQ(clip.MovieName(), "clip.mpg");
  EXPECT_EQ(clip.Path(), test::mediaDir().string() + "/");
  EXPECT_NEAR(clip.DurationTime().toDouble(), 2.0, 0.1);
  EXPECT_NEAR(clip.DurationFrames().toDouble(), 50, 2);
  EXPECT_EQ(clip.Resolution().toString(), "320x240");
  EXPECT_FALSE(clip.IsTrueRM());
  const Movie& tone = gMovies.Item(2);
  EXPECT_EQ(tone.MovieName(), "tone.mp3");
  EXPECT_NEAR(tone.DurationTime().toDouble(), 2.0, 0.1);
  EXPECT_EQ(tone.Resolution().toString(), "0x0");
  EXPECT_FALSE(tone.IsTrueRM());
  const Movie& rm = gMovies.Item(3);
  EXPECT_EQ(rm.MovieName(), "clip.rm");
  EXPECT_TRUE(rm.IsTrueRM());
  EXPECT_NEAR(std::stod(rm.DurationTime().toString()), 2.0, 0.1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(gMovies.Item(i).Orderinplaylist(), i);

  std::vector<std::string> titles;
  for (const auto& c : dlg_->calls)
    if (c.kind == "MsgBox") titles.push_back(c.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Movie not added to collection", "Movie not added to collection",
                                              "Media not added to collection"}));
  EXPECT_EQ(dlg_->calls.back().prompt, "These files were not added to the collection:\r\n" + chosen[3] + "\r\n" +
                                           chosen[4] + "\r\n");
  // The last entry is current and shown.
  EXPECT_EQ(f.iCurMov(), 3);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(f.Timer1.isActive());

  // Under a real display, the window after the import as a picture.
  const QByteArray shots = qgetenv("VYRO_SCREENSHOT_DIR");
  if (!shots.isEmpty()) {
    f.filList->setCurrentRow(0);
    f.PreviewMovie(1, true);
    f.show();
    for (int i = 0; i < 50; ++i) {
      QCoreApplication::processEvents();
      f.Med_Preview->waitUntilSettled(20);
    }
    f.grab().save(QString::fromLocal8Bit(shots) + "/import.png");
  }
}

// Files whose names are not UTF-8, dropped as a file manager drops them (file: addresses whose
// bytes are %-escaped), on the window and on the playlist: each is added under its own bytes and
// measured by the player.
TEST_F(ImportOnLibmpv, DroppedFilesWhoseNamesAreNotUtf8AreAddedUnderTheirBytes) {
  FrmFileOpen& f = MainForm();
  const std::filesystem::path folder = dir_.path() / "dropped";
  std::filesystem::create_directories(folder);
  const std::string names[] = {"bad\xff\xfename.mp3", "caf\xe9 \x80.mp3"};
  for (const std::string& n : names) std::filesystem::copy_file(test::mediaFile("tone.mp3"), folder / n);
  QWidget* targets[] = {&f, f.filList->viewport()};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "on the window" : "on the playlist");
    QMimeData data;
    data.setData("text/uri-list", "file://" + QByteArray::fromStdString((folder / names[i]).string()).toPercentEncoding("/") + "\r\n");
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(targets[i], &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(targets[i], &dropped);
    ASSERT_TRUE(test::waitFor([&] { return gMovies.Count() == i + 1 && f.isEnabled(); }, 60000))
        << "entries: " << gMovies.Count() << ", enabled: " << f.isEnabled() << ", boxes: " << [&] {
             std::string boxes;
             for (const auto& c : dlg_->calls) boxes += c.kind + " \"" + c.prompt + "\"; ";
             return boxes;
           }();
    const Movie& m = gMovies.Item(i + 1);
    EXPECT_EQ(m.Path() + m.MovieName(), (folder / names[i]).string());
    EXPECT_NEAR(m.DurationTime().toDouble(), 2.0, 0.1);
  }
}

// Clips whose length the media library only guesses when it opens them (from the bit rate of what
// it has read by then, a figure the player refines as it reads on): the entry gets the whole
// clip's length, the same however far the player had read when the import measured it.
TEST_F(ImportOnLibmpv, AClipWhoseLengthTheLibraryGuessesGetsItsWholeLength) {
  struct Case {
    const char* name;
    double seconds;
    double within;  // a picture's time, or an MP3 frame's (the encoder's padding)
    double frames;  // 0: no picture
  };
  for (const Case& c : {Case{"raw.m1v", 3.0, 0.04, 75}, Case{"vbr_plain.mp3", 3.0, 0.053, 0}}) {
    SCOPED_TRACE(c.name);
    gMovies.Clear();
    MainForm().filList->clear();
    dlg_->queueOpen(dialogs::FileDialogResult{{test::mediaFile(c.name).string()}, 2});
    MainForm().AddMoviesm("");
    ASSERT_EQ(gMovies.Count(), 1);
    const Movie& m = gMovies.Item(1);
    EXPECT_NEAR(m.DurationTime().toDouble(), c.seconds, c.within);
    EXPECT_NEAR(m.LoopEnd().toDouble(), c.seconds, c.within);
    if (c.frames > 0) {
      EXPECT_EQ(m.DurationFrames().toDouble(), c.frames);
    }
  }
}

TEST_F(ImportOnLibmpv, ADamagedFileIsRefusedWhileTheBusyClockPlays) {
  // The icon window's busy clock plays in a player of its own, started before the import's: the
  // media library's decoders then write their complaints to the clock's player only, and the
  // import still tells the truncated clip.
  // The window shows as the busy indicator (its clock plays only where it shows), as a skin load
  // keeps it up.
  frmIcon& icon = IconForm();
  icon.show();
  gSkinLoading = true;
  icon.Connecting(true, false);
  struct Back {
    ~Back() { gSkinLoading = false; }
  } back;
  const QString clock = QString::fromStdString(ProgramFolderText() + "clock.m1v");
  auto clockPlays = [&] {
    const media::MediaPlayer* p = IconFormLoaded() ? IconForm().MediaPlayer1 : nullptr;
    return p && p->ClipSource() == clock && p->PlayPosition() > 0.1;
  };
  ASSERT_TRUE(test::waitFor(clockPlays));

  FrmFileOpen& f = MainForm();
  const std::vector<std::string> chosen{test::mediaFile("truncated.mpg").string(), test::mediaFile("clip.mpg").string()};
  dlg_->queueOpen(dialogs::FileDialogResult{chosen, 2});
  f.AddMoviesm("");

  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(gMovies.Item(1).MovieName(), "clip.mpg");
  EXPECT_NEAR(gMovies.Item(1).DurationTime().toDouble(), 2.0, 0.1);
  ASSERT_FALSE(dlg_->calls.empty());
  EXPECT_EQ(dlg_->calls.back().prompt, "These files were not added to the collection:\r\n" + chosen[0] + "\r\n");
  // The clock played on.
  ASSERT_TRUE(IconFormLoaded() && IconForm().MediaPlayer1);
  EXPECT_EQ(IconForm().MediaPlayer1->ClipSource(), clock);
}

}  // namespace
}  // namespace vyro
