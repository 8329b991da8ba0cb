// VyroCDRip's engine on the real backends: a BIN/CUE image registered as a drive, the CD device
// playing on libmpv (no sound device needed), the recorder reading through libcdio-paranoia, the
// real clock. The WAV files are checked against the image's PCM, soxi, cd-paranoia and sox.
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "base/folders.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "ripper/rip_window.h"
#include "ripper/ripper_state.h"
#include "ripper/select_cd_to_wav.h"
#include "support/cd_image.h"
#include "support/file_dialog_user.h"
#include "support/pipe_guard.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"

namespace vyro::ripper {
namespace {

namespace fs = std::filesystem;

std::string run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return "<did not finish>";
  if (exitCode) *exitCode = p.exitCode();
  return p.readAllStandardOutput().trimmed().toStdString();
}

std::vector<uint8_t> wavData(const fs::path& file) {
  const std::string b = test::readFile(file);
  size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = uint8_t(b[at + 4]) | (uint8_t(b[at + 5]) << 8) | (uint8_t(b[at + 6]) << 16) | (uint32_t(uint8_t(b[at + 7])) << 24);
    if (b.compare(at, 4, "data") == 0)
      return std::vector<uint8_t>(b.begin() + long(at + 8), b.begin() + long(at + 8 + std::min<size_t>(size, b.size() - at - 8)));
    at += 8 + size + (size & 1);
  }
  return {};
}

std::string soxi(const std::string& option, const fs::path& file) {
  return run("soxi", {QString::fromStdString(option), QString::fromStdString(file.string())});
}

class RealRip : public ::testing::Test {
 protected:
  RealRip() {
    ResetRipperState();
    media::mpvSettings().audioOutput = QStringLiteral("null");
    // Two short tracks: 3.2 s and 2.6 s.
    image = test::WriteCdImage(dir.path(), {240, 195});
    drive = (dir / "cdrom").string() + "/";
    cd::RegisterImage(drive, image.cue.string());
    fs::create_directories(out);
  }
  ~RealRip() override {
    mci::Reset();
    cd::UnregisterImage(drive);
    media::mpvSettings() = media::MpvSettings{};
    ResetRipperState();
  }

  // Adds both tracks through the track dialog (each timed on the drive), with the options given.
  void addTracks(bool eightBitMono) {
    SelectCDtoWAV dialog;
    dialog.Form_Activate();
    if (eightBitMono) {
      dialog.Option3[0]->setChecked(true);
      dialog.Option2[2]->setChecked(true);
      dialog.Option1[2]->setChecked(true);
    }
    std::string chosen = drive.substr(0, drive.size() - 1) + std::string(1, '\0') + "Track01.cda" +
                         std::string(1, '\0') + "Track02.cda";
    dialog.AddMoviesm(chosen);
    dialog.Command3_Click();
  }

  void ripAll() {
    Rip rip;
    rip.Label2->setText(QString::fromStdString(out.string() + "/"));
    rip.RebuildJobList();
    rip.Form_Activate();
    rip.Cmd_StartEnc_Click();
    ASSERT_TRUE(test::waitFor([&] { return !rip.Timer6.isActive(); }, 90000));
    EXPECT_EQ(boxes->messages(), std::vector<std::string>{"Conversion(s) completed"});
  }

  std::vector<uint8_t> trackPcm(int t) {
    return test::CdImagePcm(image, image.startFrames[size_t(t - 1)] - 150, image.trackFrames[size_t(t - 1)]);
  }

  // Track `t` ripped at 16 bits, 44100 a second, stereo: the image's PCM, as soxi and cd-paranoia
  // see it.
  void expectTrackAsRead(int t) {
    const fs::path wav = out / ("Track0" + std::to_string(t) + ".WAV");
    ASSERT_TRUE(fs::exists(wav)) << wav;
    EXPECT_TRUE(wavData(wav) == trackPcm(t)) << t;
    EXPECT_EQ(soxi("-c", wav), "2");
    EXPECT_EQ(soxi("-r", wav), "44100");
    EXPECT_EQ(soxi("-b", wav), "16");
    EXPECT_EQ(soxi("-s", wav), std::to_string(image.trackFrames[size_t(t - 1)] * 588));
    // cd-paranoia reads the same track of the image to the same bytes.
    const fs::path theirs = dir / ("paranoia" + std::to_string(t) + ".wav");
    int code = -1;
    run("cd-paranoia", {"-d", QString::fromStdString(image.cue.string()), "-w", QString::number(t),
                        QString::fromStdString(theirs.string())}, &code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(wavData(theirs) == wavData(wav)) << t;
  }

  test::TempDir dir;
  fs::path out = dir / "ripped tracks";
  test::CdImage image;
  std::string drive;
  dialogs::ScopedSimulation boxes;
  process::ScopedSimulation processes;
};

TEST_F(RealRip, SixteenBitStereoTracksAreTheImagesPcmAsSoxiAndCdParanoiaSee) {
  addTracks(false);
  ASSERT_EQ(gJobs.Count(), 2);
  EXPECT_EQ(gJobs.Item(1).TrackLength, 3);
  EXPECT_EQ(gJobs.Item(2).TrackLength, 2);
  ripAll();
  for (int t = 1; t <= 2; ++t) expectTrackAsRead(t);
}

// Tracks of 3, 4 and 5 s: the last runs to the end of the image's data, so it is listed as 5 s
// long and the batch as 12 s (the drive's length of the last track was one frame short: 4 s).
TEST_F(RealRip, TheLastTrackOfAnImageIsListedWithItsWholeLength) {
  test::TempDir discDir;
  const test::CdImage threeTracks = test::WriteCdImage(discDir.path(), {225, 300, 375});
  const std::string threeDrive = (discDir / "cdrom").string() + "/";
  cd::RegisterImage(threeDrive, threeTracks.cue.string());
  {
    SelectCDtoWAV dialog;
    dialog.Form_Activate();
    const std::string nul(1, '\0');
    std::string chosen = threeDrive.substr(0, threeDrive.size() - 1) + nul + "Track01.cda" + nul + "Track02.cda" + nul +
                         "Track03.cda";
    dialog.AddMoviesm(chosen);
    dialog.Command3_Click();
  }
  Rip rip;
  rip.RebuildJobList();
  ASSERT_EQ(rip.Fillist->count(), 3) << testing::PrintToString(boxes->messages());
  EXPECT_EQ(rip.Fillist->item(0)->text().toStdString().substr(0, 17), "Track01.cda 0m 3s");
  EXPECT_EQ(rip.Fillist->item(1)->text().toStdString().substr(0, 17), "Track02.cda 0m 4s");
  EXPECT_EQ(rip.Fillist->item(2)->text().toStdString().substr(0, 17), "Track03.cda 0m 5s");
  EXPECT_EQ(rip.Lbl_TotBatchTime->text().toStdString(), "0m 12s");
  cd::UnregisterImage(threeDrive);
}

// The user's way to an image: its CUE sheet picked in Qt's own Add Tracks dialog opens as a folder
// of tracks, and the track picked there is ripped.
TEST_F(RealRip, ATrackPickedInTheSheetsFolderOfTracksIsRippedToTheImagesPcm) {
  const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
  fs::create_directories(dir / "run");
  ::chmod((dir / "run").c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((dir / "run").string()));
  QStringList tracks;
  {
    platform::ScopedSimulation<test::RealOpenDialog, dialogs::Backend, &dialogs::exchange> user;
    SelectCDtoWAV dialog;
    dialog.Form_Activate();
    test::WhenFileDialogShown([&](QFileDialog* d) {
      // Typed, as a user who knows where the image is.
      test::TypeAndEnter(d, QString::fromStdString(image.cue.string()));
      test::WaitListed(d, {"Track01.cda", "Track02.cda"});
      tracks = test::ListedNames(d);
      test::DoubleClickName(d, "Track02.cda");
    });
    dialog.Command4_Click();
    dialog.Command3_Click();
    EXPECT_TRUE(user->messages().empty()) << testing::PrintToString(user->messages());
  }
  qputenv("XDG_RUNTIME_DIR", previousRuntime);
  EXPECT_EQ(tracks, (QStringList{"Track01.cda", "Track02.cda"}));
  ASSERT_EQ(gJobs.Count(), 1);
  EXPECT_EQ(gJobs.Item(1).InputFilename, image.cue.string() + "/Track02.cda");
  EXPECT_EQ(gJobs.Item(1).OutPutFilename, "Track02.WAV");
  EXPECT_EQ(gJobs.Item(1).TrackLength, 2);
  ripAll();
  expectTrackAsRead(2);
  EXPECT_FALSE(fs::exists(out / "Track01.WAV"));
  cd::UnregisterImage(image.cue.string() + "/");
}

// A sheet whose data file is a named pipe, picked in the Add Tracks dialog: a box says the image
// cannot be read as a disc, and the dialog goes on answering: a track of another image is added.
TEST_F(RealRip, ASheetWhoseDataIsANamedPipeIsRefusedInTheAddDialogWhichGoesOn) {
  const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
  fs::create_directories(dir / "run");
  ::chmod((dir / "run").c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((dir / "run").string()));
  const test::CdImage piped = test::WriteCdImage(dir.path(), {100}, "fifo");
  fs::remove(piped.bin);
  ASSERT_EQ(::mkfifo(piped.bin.c_str(), 0600), 0);
  QString box, stayedIn;
  {
    const test::PipeGuard guard({piped.bin});
    platform::ScopedSimulation<test::RealOpenDialog, dialogs::Backend, &dialogs::exchange> user;
    SelectCDtoWAV dialog;
    dialog.Form_Activate();
    test::WhenFileDialogShown([&](QFileDialog* d) {
      d->setDirectory(QString::fromStdString(dir.path().string()));  // where the user keeps the images
      test::WhenShown<QMessageBox>([&](QMessageBox* b) {
        box = b->text();
        b->accept();
      });
      test::DoubleClickName(d, "fifo.cue");
      stayedIn = d->directory().absolutePath();
      test::DoubleClickName(d, "disc.cue");
      test::WaitListed(d, {"Track01.cda", "Track02.cda"});
      test::DoubleClickName(d, "Track01.cda");
    });
    dialog.Command4_Click();
    dialog.Command3_Click();
    EXPECT_FALSE(guard.released()) << "the dialog read the image from the named pipe";
  }
  qputenv("XDG_RUNTIME_DIR", previousRuntime);
  EXPECT_EQ(box.toStdString(), "The CD image " + piped.cue.string() + " cannot be read as a disc: its data file "
                               "\"fifo.bin\" is not a regular file.");
  EXPECT_EQ(stayedIn.toStdString(), dir.path().string());
  ASSERT_EQ(gJobs.Count(), 1);
  EXPECT_EQ(gJobs.Item(1).InputFilename, image.cue.string() + "/Track01.cda");
  EXPECT_EQ(gJobs.Item(1).TrackLength, 3);
  cd::UnregisterImage(image.cue.string() + "/");
}

// Sheets whose data file lies outside their folder behind a link, picked in the Add Tracks dialog:
// the data file's own name a link out of the folder, or a folder on its name. Each is refused with
// the box a name written with ".." gets, nothing of the outside file is taken, and the dialog goes
// on: a track of another image is added.
TEST_F(RealRip, ASheetWhoseDataLiesOutsideItsFolderThroughALinkIsRefusedInTheAddDialog) {
  const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
  fs::create_directories(dir / "run");
  ::chmod((dir / "run").c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((dir / "run").string()));
  const fs::path img = dir / "img", outside = dir / "outside";
  fs::create_directories(img);
  fs::create_directories(outside);
  const test::CdImage secret = test::WriteCdImage(outside, {100}, "secret");
  fs::copy_file(secret.bin, outside / "d.bin");
  const std::string tracks = test::readFile(secret.cue).substr(std::string("FILE \"secret.bin\" BINARY\r\n").size());
  test::writeFile(img / "img.cue", "FILE \"link.bin\" BINARY\r\n" + tracks);
  fs::create_symlink("../outside/secret.bin", img / "link.bin");
  test::writeFile(img / "sub.cue", "FILE \"sub/d.bin\" BINARY\r\n" + tracks);
  fs::create_symlink("../outside", img / "sub");
  const test::CdImage good = test::WriteCdImage(img, {240}, "good");
  QStringList shown;
  {
    platform::ScopedSimulation<test::RealOpenDialog, dialogs::Backend, &dialogs::exchange> user;
    SelectCDtoWAV dialog;
    dialog.Form_Activate();
    test::WhenFileDialogShown([&](QFileDialog* d) {
      d->setDirectory(QString::fromStdString(img.string()));  // where the user keeps the images
      for (const char* sheet : {"img.cue", "sub.cue"}) {
        test::WhenShown<QMessageBox>([&](QMessageBox* b) {
          shown << b->text();
          b->accept();
        });
        test::DoubleClickName(d, sheet);
      }
      test::DoubleClickName(d, "good.cue");
      test::WaitListed(d, {"Track01.cda"});
      test::DoubleClickName(d, "Track01.cda");
    });
    dialog.Command4_Click();
    dialog.Command3_Click();
  }
  qputenv("XDG_RUNTIME_DIR", previousRuntime);
  auto refusal = [&](const std::string& sheet, const std::string& data) {
    return QString::fromStdString("The CD image " + (img / sheet).string() + " cannot be read as a disc: its data file \"" +
                                  data + "\" lies outside the sheet's folder.");
  };
  EXPECT_EQ(shown, (QStringList{refusal("img.cue", "link.bin"), refusal("sub.cue", "sub/d.bin")}));
  ASSERT_EQ(gJobs.Count(), 1);
  EXPECT_EQ(gJobs.Item(1).InputFilename, good.cue.string() + "/Track01.cda");
  EXPECT_EQ(gJobs.Item(1).TrackLength, 3);
  cd::UnregisterImage(good.cue.string() + "/");
}

// Tracks the CD device refuses to start are not added: the device's box says why, once, and the
// add ends there with no job for them (tracks added before stay). A sheet that puts track 2 past
// the end of its data gives no disc at all, and a data track is no sound.
TEST_F(RealRip, ATrackTheDeviceCannotStartIsRefusedOnceAndNotAdded) {
  cd::UnregisterImage(drive);
  struct Case {
    std::string sheet;  // the tracks, after the FILE line
    std::vector<std::string> chosen;
    std::string box;
    int jobs;
  };
  const Case cases[] = {
      {"  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:10:00\r\n"
       "  TRACK 03 AUDIO\r\n    INDEX 01 00:04:00\r\n",
       {"Track01.cda", "Track02.cda"}, "cannot be read as a disc: track 2 starts past the end of the disc.", 0},
      {"  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:03:15\r\n",
       {"Track02.cda", "Track01.cda", "Track02.cda"}, " holds data, not sound.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    ResetRipperState();
    boxes->calls.clear();
    fs::remove_all(dir / "odd");
    fs::create_directories(dir / "odd");
    image = test::WriteCdImage(dir / "odd", {240, 195}, "odd");
    test::writeFile(image.cue, "FILE \"odd.bin\" BINARY\r\n" + c.sheet);
    drive = image.cue.string() + "/";
    SelectCDtoWAV dialog;
    dialog.Form_Activate();
    std::string chosen = image.cue.string();
    for (const std::string& name : c.chosen) chosen += std::string(1, '\0') + name;
    dialog.AddMoviesm(chosen);
    dialog.Command3_Click();
    ASSERT_EQ(boxes->messages().size(), 1u) << testing::PrintToString(boxes->messages());
    EXPECT_NE(boxes->messages()[0].find(c.box), std::string::npos) << boxes->messages()[0];
    ASSERT_EQ(gJobs.Count(), c.jobs);
    for (int i = 1; i <= c.jobs; ++i) EXPECT_EQ(gJobs.Item(i).InputFilename, drive + c.chosen[size_t(i - 1)]);
    mci::Reset();
    cd::UnregisterImage(drive);
  }
}

// An image made elsewhere: its sheet names a data file of another name than its own.
TEST_F(RealRip, AnImageWhoseSheetNamesADataFileOfAnotherNameIsRippedSampleForSample) {
  cd::UnregisterImage(drive);
  fs::create_directories(dir / "album");
  image = test::WriteCdImage(dir / "album", {240, 195}, "album", "Album (Disc 1).bin");
  drive = image.cue.string() + "/";
  addTracks(false);
  ASSERT_EQ(gJobs.Count(), 2) << testing::PrintToString(boxes->messages());
  EXPECT_EQ(gJobs.Item(1).TrackLength, 3);
  ripAll();
  for (int t = 1; t <= 2; ++t) {
    const fs::path wav = out / ("Track0" + std::to_string(t) + ".WAV");
    EXPECT_TRUE(wavData(wav) == trackPcm(t)) << t;
    EXPECT_EQ(soxi("-s", wav), std::to_string(image.trackFrames[size_t(t - 1)] * 588));
  }
}

// Boxes that stay up while the user reads them, the window's events running meanwhile.
class ReadBoxes : public dialogs::SimulatedBackend {
 public:
  std::function<void()> whileUp;
  dialogs::Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override {
    const dialogs::Answer a = SimulatedBackend::messageBox(prompt, style, title);
    if (whileUp) whileUp();
    return a;
  }
};

// The output folder is checked at Start; one that goes while a track records is reported in one
// box, which no other box covers: the batch has ended before it shows.
TEST_F(RealRip, AnOutputFolderThatIsGoneIsRefusedAtStartAndOneThatGoesWhileATrackRecordsGivesOneBox) {
  addTracks(false);
  ASSERT_EQ(gJobs.Count(), 2);
  gJobs.Remove(1);  // the second track alone, as the user picked it
  Rip rip;
  rip.Label2->setText(QString::fromStdString(out.string() + "/"));
  rip.RebuildJobList();
  rip.Form_Activate();
  platform::ScopedSimulation<ReadBoxes, dialogs::Backend, &dialogs::exchange> shown;
  // While a box is up, the window's events run until its job tick has had two turns, or has ended.
  shown->whileUp = [&] {
    int ticks = 0;
    const QMetaObject::Connection counting = QObject::connect(&rip.Timer6, &QTimer::timeout, [&] { ++ticks; });
    test::waitFor([&] { return !rip.Timer6.isActive() || ticks >= 2; }, 60000);
    QObject::disconnect(counting);
  };

  fs::remove_all(out);
  rip.Cmd_StartEnc_Click();
  EXPECT_FALSE(rip.Timer6.isActive());
  EXPECT_EQ(shown->messages(), std::vector<std::string>{"The output folder \"" + out.string() +
                                                        "/\" cannot be used: it does not exist.\nPlease choose "
                                                        "another output folder."});
  std::string mode;
  mci::SendString("status cd mode", &mode, 30);
  EXPECT_NE(mode, "playing");

  shown->calls.clear();
  fs::create_directories(out);
  rip.Cmd_StartEnc_Click();
  ASSERT_TRUE(test::waitFor([&] { return rip.Timer1.isActive(); }, 60000));
  fs::remove_all(out);
  ASSERT_TRUE(test::waitFor([&] { return !rip.Timer6.isActive(); }, 90000));
  ASSERT_EQ(shown->messages().size(), 1u) << testing::PrintToString(shown->messages());
  const std::string box = shown->messages()[0];
  // The box names the track as it was picked.
  EXPECT_EQ(box.rfind("Track02.cda could not be saved to \"" + out.string() + "/Vyrotmp.Wav\": ", 0), 0u) << box;
  EXPECT_NE(box.find("Nothing was copied to \"" + out.string() + "/Track02.WAV\"."), std::string::npos) << box;
  EXPECT_NE(box.find("No such file or directory"), std::string::npos) << box;
  EXPECT_EQ(shown->calls[0].title, "Vyro Conversion Error");
  EXPECT_EQ(gJobs.Count(), 1);
  EXPECT_EQ(rip.Fillist->count(), 1);
  EXPECT_TRUE(rip.Cmd_StartEnc->isEnabled());
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(RealRip, EightBitMonoTracksHaveHalfTheSamplesAndFollowSoxsConversion) {
  addTracks(true);
  ASSERT_EQ(gJobs.Count(), 2);
  EXPECT_EQ(gJobs.Item(1).BitsPerSample, "8");
  ripAll();
  for (int t = 1; t <= 2; ++t) {
    const fs::path wav = out / ("Track0" + std::to_string(t) + ".WAV");
    ASSERT_TRUE(fs::exists(wav)) << wav;
    EXPECT_EQ(soxi("-c", wav), "1");
    EXPECT_EQ(soxi("-r", wav), "22050");
    EXPECT_EQ(soxi("-b", wav), "8");
    EXPECT_EQ(soxi("-s", wav), std::to_string(image.trackFrames[size_t(t - 1)] * 588 / 2));
    const std::vector<uint8_t> pcm = trackPcm(t);
    test::writeFile(dir / "track.raw", std::string(pcm.begin(), pcm.end()));
    const fs::path theirs = dir / "sox.wav";
    int code = -1;
    run("sox", {"-D", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2",
                QString::fromStdString((dir / "track.raw").string()), "-r", "22050", "-c", "1", "-b", "8",
                QString::fromStdString(theirs.string())}, &code);
    ASSERT_EQ(code, 0);
    const auto ours = wavData(wav), other = wavData(theirs);
    ASSERT_EQ(ours.size(), other.size());
    double sum = 0;
    for (size_t i = 0; i < ours.size(); ++i) sum += std::pow(double(ours[i]) - double(other[i]), 2);
    EXPECT_LT(std::sqrt(sum / double(ours.size())), 1.0) << t;
  }
}

// A test sample of a track shorter than the ten seconds holds the whole track, and the program
// plays it through its media library (libmpv, its sound written to a file here) where no sound
// recorder is installed.
TEST_F(RealRip, ASampleHoldsTheTrackAndIsPlayedThroughTheMediaLibrary) {
  const fs::path programFolder = dir / "program";
  fs::create_directories(programFolder);
  SetProgramFolder(programFolder);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(out.string()));  // no sound recorder anywhere
  const fs::path heard = dir / "heard.wav";
  media::mpvSettings().audioOutput = QStringLiteral("pcm");
  media::mpvSettings().pcmFile = QString::fromStdString(heard.string());
  {
    SelectCDtoWAV dialog;
    dialog.Form_Activate();
    std::string chosen = drive + "Track02.cda";
    dialog.AddMoviesm(chosen);
    ASSERT_EQ(gJobs.Count(), 1);
    dialog.Cmd_RecSamp_Click();
    ASSERT_NE(dialog.SamplePlayer(), nullptr);
    media::MediaPlayer& player = *dialog.SamplePlayer();
    bool ended = false;  // the player's events come through the event loop, none yet
    QObject::connect(&player, &media::MediaPlayer::ClipEnded, [&] { ended = true; });
    EXPECT_TRUE(boxes->messages().empty()) << boxes->messages().front();
    EXPECT_TRUE(processes->calls.empty());
    const fs::path sample = programFolder / "Sample.WAV";
    ASSERT_TRUE(fs::exists(sample));
    EXPECT_TRUE(wavData(sample) == trackPcm(2));
    EXPECT_EQ(player.ClipSource().toStdString(), sample.string());
    ASSERT_TRUE(test::waitFor([&] { return ended || player.PlayerErrorCode() != 0; }, 60000));
    EXPECT_EQ(player.PlayerErrorCode(), 0) << player.PlayerErrorText().toStdString();
  }  // the player's engine ends and closes its file
  // What the media library played is the sample, sample for sample (its file output may pad its
  // last write with less than a second of its buffer).
  const std::vector<uint8_t> played = wavData(heard), pcm = trackPcm(2);
  ASSERT_GE(played.size(), pcm.size());
  EXPECT_LT(played.size() - pcm.size(), 44100u * 4);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), played.begin()));
  qputenv("PATH", path);
  SetProgramFolder({});
}

}  // namespace
}  // namespace vyro::ripper
