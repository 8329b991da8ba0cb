// A CD image as a user reaches it in VyroView: its CUE sheet picked in Qt's own Add dialog opens as
// a folder of tracks; a track taken from it is imported, played through the CD device on libmpv
// (read from the image through libcdio) and named from the CD database's cache; the collection
// keeps it by the sheet's folder, reopens and plays it in a later start, and says so when the image
// is gone.
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "playback/cd_audio.h"
#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/cd_image.h"
#include "support/file_dialog_user.h"
#include "support/libmpv_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "tools/cddb_cache.h"
#include "tools/disc_id.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace vyro {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

std::string query(const std::string& command) {
  std::string reply;
  mci::SendString(command, &reply, 30);
  return reply;
}

class CdImageImport : public test::LibmpvWindowTest {
 protected:
  void BeforeWindow() override {
    gCollFile = "Untitled.INI";
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    fs::create_directories(run_);
    ::chmod(run_.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run_.string()));
    fs::create_directories(discs_);
    // Two tracks: 1.5 s and 2 s.
    image_ = test::WriteCdImage(discs_, {113, 150}, "album");
  }
  void TearDown() override {
    mci::Reset();  // the engine and its reader end before the image goes
    LibmpvWindowTest::TearDown();
    cd::UnregisterImage(drive());
    media::mpvSettings() = media::MpvSettings{};
    qputenv("XDG_RUNTIME_DIR", previousRuntime_);
  }

  std::string drive() const { return image_.cue.string() + "/"; }
  std::vector<uint8_t> trackPcm(int t) const {
    return test::CdImagePcm(image_, image_.startFrames[size_t(t - 1)] - 150, image_.trackFrames[size_t(t - 1)]);
  }
  // What the CD device plays from now on goes into `wav`.
  void soundTo(const fs::path& wav) {
    media::mpvSettings().audioOutput = QStringLiteral("pcm");
    media::mpvSettings().pcmFile = QString::fromStdString(wav.string());
  }
  std::vector<std::string> boxes(const dialogs::SimulatedBackend& b) const {
    std::vector<std::string> out;
    for (const auto& c : b.calls)
      if (c.kind == "MsgBox") out.push_back(c.title + ": " + c.prompt);
    return out;
  }

  fs::path run_ = dir_.path() / "run";
  fs::path discs_ = dir_.path() / "discs";
  test::CdImage image_;
  QByteArray previousRuntime_;
};

TEST_F(CdImageImport, ATrackOfASheetPickedInTheAddDialogIsImportedPlayedAndNamed) {
  FrmFileOpen& f = MainForm();
  // The disc is in the CD database's cache (its identifier read from the image under another
  // folder, so that nothing of the image is open before the dialog).
  std::string id;
  {
    const std::string elsewhere = (dir_.path() / "probe").string() + "/";
    cd::RegisterImage(elsewhere, image_.cue.string());
    CCd disc;
    disc.Init(elsewhere);
    id = disc.DiscID();
    cd::UnregisterImage(elsewhere);
  }
  ASSERT_TRUE(cddb::IsValidDiscId(id)) << id;
  ASSERT_TRUE(cddb::WriteDiscFile("# xmcd\r\nDTITLE=Vyro Tests / Tones\r\nTTITLE0=Low Tone\r\nTTITLE1=High Tone\r\n"
                                  "EXTD=\r\n",
                                  id, "Vyro Tests", "Tones", "misc"));

  const fs::path heard = dir_.path() / "heard.wav";
  soundTo(heard);
  gSettings.LoadFrom(discs_.string() + "/");  // where the user last added from
  platform::ScopedSimulation<test::RealOpenDialog, dialogs::Backend, &dialogs::exchange> user;
  QString filter;
  QStringList sheets, tracks;
  test::WhenFileDialogShown([&](QFileDialog* d) {
    filter = d->selectedNameFilter();
    test::WaitListed(d, {"album.cue"});
    sheets = test::ListedNames(d);
    test::DoubleClickName(d, "album.cue");
    test::WaitListed(d, {"Track01.cda", "Track02.cda"});
    tracks = test::ListedNames(d);
    test::DoubleClickName(d, "Track02.cda");
  });
  f.AddMoviesm("");

  EXPECT_TRUE(filter.startsWith("All Movie Media (") && filter.endsWith(" *.cue)")) << filter.toStdString();
  EXPECT_EQ(sheets, QStringList{"album.cue"});  // the BIN beside it is no medium
  EXPECT_EQ(tracks, (QStringList{"Track01.cda", "Track02.cda"}));
  ASSERT_EQ(gMovies.Count(), 1) << testing::PrintToString(boxes(user.sim()));
  const Movie& m = gMovies.Item(1);
  EXPECT_EQ(m.MovieName(), "Track02.cda");
  EXPECT_EQ(m.Path(), drive());
  EXPECT_EQ(m.DurationTime().toString(), "00m 02");  // the last track runs to the end of the data
  EXPECT_EQ(m.Resolution().toString(), "N/A");
  EXPECT_EQ(gSettings.LoadFrom(), drive());
  // Named from the cache without a question.
  EXPECT_EQ(m.AltName(), "High Tone");
  EXPECT_TRUE(boxes(user.sim()).empty()) << testing::PrintToString(boxes(user.sim()));
  ASSERT_EQ(f.filList->count(), 1);
  EXPECT_EQ(f.filList->item(0)->text().toStdString(), "High Tone");

  // The preview plays the track from the image, sample for sample.
  EXPECT_TRUE(gCDPlaying);
  EXPECT_EQ(query("status cd position").substr(0, 2), "02");
  ASSERT_TRUE(test::waitFor([] { return query("status cd mode") == "stopped"; }, 60000));
  ASSERT_EQ(mci::SendString("close all"), mci::Ok);  // the engine closes the file
  const std::vector<uint8_t> sound = test::WavData(heard), pcm = trackPcm(2);
  EXPECT_TRUE(test::IsPlayedSound(sound, pcm)) << sound.size() << " bytes for " << pcm.size();
}

TEST_F(CdImageImport, ASavedTrackOfAnImageReopensInALaterStartAndIsReportedWhenTheImageIsGone) {
  FrmFileOpen& f = MainForm();
  f.AddMoviesm(image_.cue.string() + "\0Track01.cda"s);
  ASSERT_EQ(gMovies.Count(), 1);
  ASSERT_EQ(gMovies.Item(1).Path(), drive());
  const fs::path file = dir_.path() / "tones.INI";
  ASSERT_TRUE(SubMain::WriteINI(dir_.path().string() + "/", "tones.INI"));
  EXPECT_NE(test::readFile(file).find(drive()), std::string::npos);

  // A later start: nothing of the image is open; the collection file alone finds it.
  mci::Reset();
  cd::UnregisterImage(drive());
  auto open = [&] {
    dlg_->calls.clear();
    dialogs::FileDialogResult chosen;
    chosen.files = {file.string()};
    chosen.filterIndex = 2;
    dlg_->queueOpen(chosen);
    dlg_->queueAnswer(dialogs::No);  // the collection in the window is not saved
    f.mnu_LoadShow_Click();
  };
  open();
  ASSERT_EQ(gMovies.Count(), 1) << testing::PrintToString(boxes(dlg_.sim()));
  EXPECT_EQ(gMovies.Item(1).Path(), drive());
  EXPECT_EQ(gMovies.Item(1).DurationTime().toString(), "00m 01");
  ASSERT_EQ(f.filList->count(), 1);
  EXPECT_EQ(f.filList->item(0)->text().toStdString(), "Track01.cda");
  const auto listed = cd::current().drives();
  EXPECT_NE(std::find(listed.begin(), listed.end(), drive()), listed.end());
  // It plays: the device moves through track 1 of the image.
  f.PreviewMovie(1, true);
  EXPECT_TRUE(gCDPlaying);
  ASSERT_TRUE(test::waitFor([] {
    const std::string p = query("status cd position");
    return p.size() >= 8 && p.substr(0, 2) == "01" && p.substr(3, 5) != "00:00";
  }, 30000)) << query("status cd position");
  MCIbas::StopCD();
  mci::Reset();

  // The image is moved away: the track is left out, and the box says what is missing.
  fs::rename(image_.cue, discs_ / "moved.cue");
  cd::UnregisterImage(drive());
  open();
  EXPECT_EQ(gMovies.Count(), 0);
  const std::vector<std::string> shown = boxes(dlg_.sim());
  const std::string expected = "Vyro Warning ! - Missing Movie File: The File " + drive() +
                               "Track01.cda has been moved or no longer exists. Vyro has skipped this file from "
                               "the load sequence. This movie will no longer form part of this collection if "
                               "saved.\r\n\r\nThe CD image " + image_.cue.string() + " cannot be found.";
  EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << testing::PrintToString(shown);
}

}  // namespace
}  // namespace vyro
