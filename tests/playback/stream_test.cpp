// Streams, local files and the section on the simulated players, with the waits running on the
// players' virtual time: the captions of the connection, the box after the three waits, a
// sound-only stream, the playlist rule, and the section read in seconds whatever the unit.
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/preview_fixture.h"

#include <QListWidget>

#include <algorithm>

namespace vyro {
namespace {

using Captions = std::vector<std::string>;

const char* const kStreamBox =
    "The Clip could not be played.\r\n\r\nPossible causes are either not being connected to the Internet\r\n"
    "or a slow internet connection \\ host site. \r\nAdditionally, the Clip may no longer exist on the server.\r\n\r\n"
    "If the movie does not play in the next few seconds \r\ncheck your connection or the URL.";

class Streams : public test::PreviewTest {
 protected:
  // Previews the address as the first of two entries; returns the virtual milliseconds it took.
  int64_t PreviewAddress(const std::string& address) {
    SetEntries({Address(address), Local("clip.avi")});
    captions.clear();
    world_.clearCalls();
    const int64_t start = world_.now();
    Preview(1);
    return world_.now() - start;
  }
  int Boxes() {
    int n = 0;
    for (const auto& c : dlg_->calls) n += c.kind == "MsgBox" && c.title == "Vyro - Error Playing Stream";
    return n;
  }
};

// Five seconds before a day's end: the waits measure their own elapsed time on the monotonic
// clock, so the turn of the day changes nothing.
TEST_F(Streams, AStreamWithAPictureAndNoLengthGetsTheBoxAfterThreeWaitsOfNineSeconds) {
  clockOrigin = 86'395'000;
  media::sim::Clip clip;
  clip.durationDelayMs = -1;
  clip.buffering = {{0, 40}};
  world_.addClip("http://127.0.0.1/never.asf", clip);
  const int64_t took = PreviewAddress("http://127.0.0.1/never.asf");
  EXPECT_GE(took, 27000);
  EXPECT_LT(took, 27200);
  EXPECT_EQ(captions, (Captions{"Locating Server....", "Connecting...", "Buffering Progress = 40%",
                                "Multi Stream Progress = 40%"}));
  ASSERT_EQ(Boxes(), 1);
  EXPECT_EQ(dlg_->calls.back().prompt, kStreamBox);
  EXPECT_EQ(dlg_->calls.back().style, dialogs::OKOnly + dialogs::Information);
  FrmFileOpen& f = MainForm();
  EXPECT_FALSE(f.Checked(menus::mnu_ShowSlider));
  EXPECT_TRUE(f.lbl_Novid->text().isEmpty());
  EXPECT_FALSE(f.lbl_Novid->isVisible());
  EXPECT_FALSE(f.Timer2.isActive());
  // The player holds the address and no failure: it is started, as the stream may still come.
  EXPECT_EQ(f.Med_Preview->ClipSource(), "http://127.0.0.1/never.asf");
  const int engine = static_cast<media::sim::SimEngine*>(f.Med_Preview->engine())->number();
  EXPECT_TRUE(std::any_of(world_.calls().begin(), world_.calls().end(),
                          [&](const media::sim::Call& c) { return c.engine == engine && c.op == "play"; }));
}

TEST_F(Streams, TheCaptionsFollowTheConnectionAndTheBufferingInOrder) {
  media::sim::Clip clip;
  clip.durationDelayMs = 200;
  clip.tracks = {"video: mpeg1video"};
  clip.buffering = {{0, 20}, {500, 60}, {1000, 100}};
  world_.addClip("http://127.0.0.1/live.asf", clip);
  PreviewAddress("http://127.0.0.1/live.asf");
  EXPECT_EQ(captions, (Captions{"Locating Server....", "Connecting...", "Buffering Progress = 20%",
                                "Buffering Progress = 60%"}));
  EXPECT_EQ(Boxes(), 0);
  FrmFileOpen& f = MainForm();
  EXPECT_FALSE(f.Lbl_StreamInfo->isHidden());
  EXPECT_TRUE(f.lbl_Novid->text().isEmpty());
  EXPECT_EQ(RunningTimers(), (std::set<std::string>{"Timer1", "Timer6"}));
  // Option 1045 is kept, and does nothing else.
  EXPECT_FALSE(f.Med_Preview->option(1045));
}

TEST_F(Streams, ASoundOnlyStreamWorksWithoutAKnownLength) {
  media::sim::Clip radio;
  radio.durationDelayMs = -1;
  radio.width = radio.height = 0;
  radio.frameRate = 0;
  radio.tracks = {"audio: mp3"};
  world_.addClip("http://127.0.0.1/radio.mp3", radio);
  const int64_t took = PreviewAddress("http://127.0.0.1/radio.mp3");
  EXPECT_GE(took, 9000);
  EXPECT_LT(took, 9200);
  EXPECT_EQ(Boxes(), 0);
  EXPECT_FALSE(MainForm().Lbl_StreamInfo->isHidden());
  EXPECT_EQ(RunningTimers(), (std::set<std::string>{"Timer1", "Timer6"}));
}

TEST_F(Streams, AnAddressThatDoesNotOpenGetsTheBoxAtOnce) {
  const int64_t took = PreviewAddress("ftp://127.0.0.1/clip.mpg");
  EXPECT_LT(took, 100);
  EXPECT_EQ(Boxes(), 1);
  EXPECT_TRUE(MainForm().Med_Preview->ClipSource().isEmpty());
  EXPECT_TRUE(MainForm().filList->isEnabled());
}

TEST_F(Streams, AnAddressThatFailsWhileAwaitedGetsTheBoxWithoutWaitingOnNothing) {
  media::sim::Clip refused;
  refused.openDelayMs = 300;
  refused.failsToOpen = true;
  world_.addClip("http://127.0.0.1/refused.mpg", refused);
  const int64_t took = PreviewAddress("http://127.0.0.1/refused.mpg");
  EXPECT_LT(took, 1000);
  EXPECT_EQ(Boxes(), 1);
  EXPECT_TRUE(MainForm().Med_Preview->ClipSource().isEmpty());
}

// A playlist is a name of kind "ASX"; "asx" in a folder or inside a name makes no playlist.
TEST_F(Streams, OnlyANameOfKindAsxWaitsForItsPlaylistsLength) {
  const struct {
    const char* folder;
    const char* name;
    bool playlist;
  } cases[] = {
      {"asx", "clip.mpg", false},
      {"media", "clipasx.mpg", false},
      {"ASXfiles", "ASXclip.avi", false},
      {"media", "list.asx", true},
      {"media", "LIST.ASX", true},
  };
  FrmFileOpen& f = MainForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Movie m;
    m.Path(std::string("/") + c.folder + "/");
    m.MovieName(c.name);
    SetEntries({m, Local("clip.avi")});
    f.filList->setCurrentRow(0);
    f.Med_Preview->setClipSource("");
    const int64_t start = world_.now();
    f.WaitForValidDuration();
    const int64_t waited = world_.now() - start;
    if (c.playlist) {
      EXPECT_GE(waited, 2000);
      EXPECT_LT(waited, 2100);
    } else {
      EXPECT_EQ(waited, 0);
    }
  }
}

TEST_F(Streams, ALocalFileWhoseFolderHoldsAsxIsNoPlaylist) {
  const std::string full = "/video/asx/clip.mpg";
  media::sim::Clip clip;
  clip.duration = 3;
  world_.addClip(QString::fromStdString(full), clip);
  Movie m;
  m.Path("/video/asx/");
  m.MovieName("clip.mpg");
  SetEntries({m, Local("clip.avi")});
  const int64_t start = world_.now();
  Preview(1);
  EXPECT_EQ(world_.now() - start, 0);
  EXPECT_FALSE(MainForm().Med_Preview->CodecDownloadAllowed());
  EXPECT_EQ(MainForm().Med_Preview->ClipSource().toStdString(), full);
}

// The transport leaves the player counting in frames; the entry's section is stored and applied in
// seconds all the same, and the unit stays as it was.
TEST_F(Streams, TheSectionIsReadAndSetInSecondsWhateverTheUnit) {
  FrmFileOpen& f = MainForm();
  SetEntries({Local("clip.mpg"), Local("clip.avi")});
  f.Med_Preview->setPositionUnit(1);
  Preview(1);
  const Movie& m = gMovies.Item(1);
  EXPECT_DOUBLE_EQ(m.LoopEnd().toDouble(), 4.0);
  EXPECT_DOUBLE_EQ(f.Med_Preview->SpanEnd(), 4.0);

  // SectionToPlay alone: a length not yet known is stored, a negative start becomes 0.
  Movie& e = gMovies.Item(1);
  e.LoopEnd(Variant::Double(0));
  e.LoopStart(Variant::Double(-1));
  f.Med_Preview->PausePlayback();
  f.Med_Preview->setPositionUnit(1);
  f.SectionToPlay(1);
  EXPECT_DOUBLE_EQ(e.LoopEnd().toDouble(), 4.0);
  EXPECT_DOUBLE_EQ(e.LoopStart().toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(f.Med_Preview->SpanStart(), 0.0);
  EXPECT_DOUBLE_EQ(f.Med_Preview->SpanEnd(), 4.0);
  EXPECT_EQ(f.Med_Preview->PositionUnit(), 1);

  // A section of 1.5 to 3 seconds stands at 1.5 seconds.
  e.LoopStart(Variant::Double(1.5));
  e.LoopEnd(Variant::Double(3));
  f.SectionToPlay(1);
  EXPECT_DOUBLE_EQ(f.Med_Preview->SpanStart(), 1.5);
  EXPECT_DOUBLE_EQ(f.Med_Preview->SpanEnd(), 3.0);
  EXPECT_DOUBLE_EQ(f.Med_Preview->PlayPositionSeconds(), 1.5);
}

TEST_F(Streams, ReleasingThePlayerParksItAndClearsItsFile) {
  FrmFileOpen& f = MainForm();
  f.Med_Preview->setClipSource("");
  shell::SetLeft(f.Med_Preview, 100);
  f.Med_previewClear();
  EXPECT_EQ(shell::Left(f.Med_Preview), 20000);
  world_.clearCalls();
  f.Med_previewClear();
  EXPECT_FALSE(world_.called("open"));

  f.Med_Preview->setClipSource(QString::fromStdString(test::mediaDir().string() + "/clip.mpg"));
  f.Med_previewClear();
  EXPECT_TRUE(f.Med_Preview->ClipSource().isEmpty());
  EXPECT_FALSE(f.Med_Preview->StartOnLoad());
}

TEST_F(Streams, IsASFASXStreamTestsOnlyTheCurrentEntrysName) {
  FrmFileOpen& f = MainForm();
  SetEntries({});
  EXPECT_FALSE(f.IsASFASXStream());
  Movie folderOnly;
  folderOnly.Path("http://host/");
  folderOnly.MovieName("clip.mpg");
  SetEntries({Address("mms://host/live"), folderOnly});
  f.filList->setCurrentRow(0);
  EXPECT_TRUE(f.IsASFASXStream());
  f.filList->setCurrentRow(1);
  EXPECT_FALSE(f.IsASFASXStream());
}

}  // namespace
}  // namespace vyro
