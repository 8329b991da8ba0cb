// A joined clip on the main window's preview player, on libmpv: it plays through the end of its
// first part into the second one.
#include "join_check.h"
#include "platform/mediaplayer/media_log.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "support/libmpv_window_fixture.h"
#include "support/wait_for.h"
#include "tools/mpeg_join.h"

#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// 'r' or 'b' when the middle of the picture is mostly red or blue, else '?'.
char Colour(const QImage& shown) {
  if (shown.isNull()) return '?';
  long r = 0, g = 0, b = 0, n = 0;
  const QRect middle(shown.width() / 3, shown.height() / 3, shown.width() / 3, shown.height() / 3);
  for (int y = middle.top(); y <= middle.bottom(); y += 4)
    for (int x = middle.left(); x <= middle.right(); x += 4) {
      const QRgb c = shown.pixel(x, y);
      r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
    }
  if (n == 0) return '?';
  r /= n, g /= n, b /= n;
  if (r > 150 && g < 100 && b < 100) return 'r';
  if (b > 150 && r < 100 && g < 100) return 'b';
  return '?';
}

class JoinedClipPreview : public test::LibmpvWindowTest {};

TEST_F(JoinedClipPreview, PlaysPastTheFirstPartsEndAndShowsTheSecondPartsFrames) {
  test::TempDir work;
  const fs::path red = test::mediaFile("join_red.mpg"), blue = test::mediaFile("join_blue.mpg");
  const double redLength = test::ProbeDuration(red), blueLength = test::ProbeDuration(blue);
  const fs::path joined = work / "joined.mpg";
  const auto r = mpegjoin::JoinFiles({red.string(), blue.string()}, joined.string());
  ASSERT_TRUE(r.ok) << r.file << ": " << r.reason;
  EXPECT_NEAR(test::ProbeDuration(joined), redLength + blueLength, 0.1);

  // The joined clip, the collection's one entry, previewed as the main window does.
  Movie m;
  m.Path(work.path().string() + "/");
  m.MovieName("joined.mpg");
  gMovies.Add(std::move(m));
  FrmFileOpen& f = MainForm();
  SubMain::FillPlayList();
  f.filList->setCurrentRow(0);
  f.PreviewMovie(1, true);
  media::MediaPlayer* p = f.Med_Preview;
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->ClipSource().toStdString(), joined.string());
  EXPECT_NEAR(p->ClipDuration(), redLength + blueLength, 0.15);
  auto shown = [&] {
    p->waitUntilSettled(10000);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return Colour(p->grab().toImage().convertToFormat(QImage::Format_RGB32));
  };

  // Played (four times as fast) from its start: the position never jumps back, and it passes the
  // first part's end into the second part's pictures.
  p->PausePlayback();
  p->setPlayPositionSeconds(0);
  EXPECT_EQ(shown(), 'r');
  ASSERT_TRUE(p->setPlayRate(4.0));
  bool ended = false;
  QObject::connect(p, &media::MediaPlayer::ClipEnded, [&] { ended = true; });
  p->StartPlayback();
  double furthest = 0, fellBack = 0;
  const bool passed = test::waitFor(
      [&] {
        const double at = p->PlayPositionSeconds();
        fellBack = std::max(fellBack, furthest - at);
        furthest = std::max(furthest, at);
        return ended || furthest > redLength + 1.0;
      },
      60000);
  p->PausePlayback();
  ASSERT_TRUE(passed);
  EXPECT_GT(furthest, redLength + 1.0) << "the clip ended at " << furthest << " s";
  EXPECT_LT(fellBack, 0.5) << "the position went back";
  EXPECT_EQ(shown(), 'b');
}

// The join keeps the media library's messages to itself, and libmpv, which hears the library's
// messages in the same process, still hears every player's: a damaged clip is told as before,
// whether the join came before the first player or while one was open.
class JoinBesidePlayers : public ::testing::Test {
 protected:
  void SetUp() override {
    media::mpvSettings().audioOutput = QStringLiteral("null");
    media::mpvSettings().pcmFile.clear();
  }
  // A join of two clips: it succeeds and prints nothing.
  void Join() {
    ASSERT_TRUE(media::LogCapture::Works()) << "this program does not export av_log_set_callback";
    testing::internal::CaptureStderr();
    const auto r = mpegjoin::JoinFiles(
        {test::mediaFile("join_red.mpg").string(), test::mediaFile("join_blue.mpg").string()},
        (work_ / "joined.mpg").string());
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.ok) << r.file << ": " << r.reason;
    EXPECT_EQ(printed, "");
  }
  // A player told of a damaged clip, and one that plays a good clip.
  static void ExpectDamageTold(media::MediaPlayer& p) {
    p.setClipSource(QString::fromStdString(test::mediaFile("truncated.mpg").string()));
    EXPECT_EQ(p.ClipSource(), QString());
    EXPECT_TRUE(p.PlayerErrorText().contains(QLatin1String("damaged or incomplete"))) << p.PlayerErrorText().toStdString();
    p.setClipSource(QString::fromStdString(test::mediaFile("clip.mpg").string()));
    EXPECT_EQ(p.PlayerErrorCode(), 0) << p.PlayerErrorText().toStdString();
    EXPECT_TRUE(p.DurationKnown());
  }
  test::TempDir work_;
};

TEST_F(JoinBesidePlayers, AJoinBeforeTheFirstPlayer) {
  Join();
  media::MediaPlayer p;
  p.setStartOnLoad(false);
  ExpectDamageTold(p);
}

TEST_F(JoinBesidePlayers, AJoinWhileAPlayerIsOpen) {
  media::MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(QString::fromStdString(test::mediaFile("clip.mpg").string()));
  ASSERT_TRUE(p.DurationKnown());
  Join();
  ExpectDamageTold(p);
}

}  // namespace
}  // namespace vyro
