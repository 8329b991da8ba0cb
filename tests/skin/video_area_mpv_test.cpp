// The video area on the real players (libmpv) with the generated media: the normal-details box
// follows each clip's natural size as the player reports it.
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace vyro {
namespace {

class VideoAreaOnMpv : public test::MainWindowTest {
 protected:
  void SetUp() override {
    test::MainWindowTest::SetUp();
    // The players of this window play through libmpv (the fixture's simulation is put back after).
    media::setEngineFactory({});
    ASSERT_FALSE(media::customEngineFactory());
    WriteCollection({"clip.mpg", "small.mpg", "tone.mp3", "clip.rm", "small.rm"});
    ASSERT_FALSE(Start());
    // The start's rest (its preview of the first entry) runs now, not in the middle of an open
    // below, whose wait lets events run.
    ASSERT_TRUE(SubMain::FinishStart(30000));
  }
  QString Media(const char* name) const { return QString::fromStdString((media_ / name).string()); }
};

struct Box {
  double left, top, width, height;
};
Box BoxOf(const QWidget* w) { return {shell::Left(w), shell::Top(w), shell::Width(w), shell::Height(w)}; }

TEST_F(VideoAreaOnMpv, TheMediaPlayerBoxFollowsTheClipsNaturalSize) {
  FrmFileOpen& f = MainForm();
  const double marker = shell::Left(f.LblMarker);
  struct Case {
    int index;
    const char* file;
    int widthPx, heightPx;  // what libmpv reports
    double width, height;   // the box
  };
  const Case cases[] = {
      {1, "clip.mpg", 320, 240, 3700, 2155},   // 4800 x 3600 twips: the whole box
      {2, "small.mpg", 160, 120, 2400, 1800},  // fits: keeps its size
      {3, "tone.mp3", 0, 0, 3700, 2155},       // no picture: the whole box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    f.filList->setCurrentRow(c.index - 1);
    f.Med_Preview->setClipSource(Media(c.file));
    ASSERT_EQ(f.Med_Preview->ClipSource(), Media(c.file)) << f.Med_Preview->PlayerErrorText().toStdString();
    EXPECT_EQ(f.Med_Preview->dispatchGet(1001).toInt(), c.widthPx);
    EXPECT_EQ(f.Med_Preview->dispatchGet(1002).toInt(), c.heightPx);
    f.PositionAndSize(c.index, false);
    const Box b = BoxOf(f.Med_Preview);
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(b.top, 1076);
    EXPECT_EQ(b.left, std::nearbyint(marker + (f.Width() - marker) / 2 - c.width / 2));
  }
}

TEST_F(VideoAreaOnMpv, ARealMediaEntryIsSizedFromRealAudio1sClip) {
  FrmFileOpen& f = MainForm();
  if (!realplayer::RealPlayer::available()) GTEST_SKIP() << "this libmpv reads no RealMedia";
  struct Case {
    int index;
    const char* file;
    double width, height;
  };
  const Case cases[] = {{4, "clip.rm", 3700, 2155}, {5, "small.rm", 2400, 1680}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!std::filesystem::exists(media_ / c.file)) GTEST_SKIP() << "this ffmpeg writes no RealVideo";
    gMovies.Item(c.index).IsTrueRM(true);
    f.filList->setCurrentRow(c.index - 1);
    f.Med_Preview->setClipSource("");
    f.RealAudio1->setRmSource(Media(c.file));
    ASSERT_EQ(f.RealAudio1->RmSource(), Media(c.file)) << f.RealAudio1->errorText().toStdString();
    const size_t calls = f.RealAudio1->displayCalls().size();
    f.PositionAndSize(c.index, false);
    const Box b = BoxOf(f.RealAudio1);
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(b.top, 1076);
    ASSERT_EQ(f.RealAudio1->displayCalls().size(), calls + 1);
    EXPECT_EQ(f.RealAudio1->displayCalls().back().first, 277);
    // SizeRM alone gives the same box.
    shell::SetWidth(f.RealAudio1, 10);
    f.SizeRM();
    EXPECT_EQ(shell::Width(f.RealAudio1), c.width);
    EXPECT_EQ(shell::Height(f.RealAudio1), c.height);
  }
}

}  // namespace
}  // namespace vyro
