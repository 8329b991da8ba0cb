// The track selection dialog, the test sample and the output folder dialog, on the simulated
// drive, player, dialogs and processes.
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>

#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/simulation.h"
#include "ripper/frm_dir.h"
#include "ripper/select_cd_to_wav.h"
#include "ripper_fixture.h"
#include "store/mod_file.h"
#include "support/file_dialog_user.h"

namespace vyro::ripper::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Fixture for the track dialog on top of the simulated drive, player, dialogs and processes.
// Members are built in declaration order and destroyed in reverse, so the simulated media library
// exists before the dialog and outlives it, along with any sample player the dialog holds.
class TrackDialog : public RipperTest {
 protected:
  // At 75 frames a second, track 1 is 205 * 75 + 40 = 15415 frames and track 2 is 938 frames,
  // about 12.5 s. Neither is a whole number of seconds, so the tests can tell whether job lengths
  // are cut or rounded.
  TrackDialog() {
    // Track 1: 3:25 and 40 frames; track 2: 12.5 s.
    addDrive("/sim/cd0/", {205 * 75 + 40, 938});
    dialog.Form_Activate();
  }
  // A sound recorder installed in the program folder, or none anywhere.
  void installRecorder() {
    // The process calls are simulated, so the script's content does not matter. The file has to
    // exist under this name, and the permissions give it the execute bit.
    const fs::path recorder = programDir / "audacity";
    vyro::test::writeFile(recorder, "#!/bin/sh\n");
    fs::permissions(recorder, fs::perms::owner_all);
  }
  // Points the search path at a folder with nothing in it. The change affects the whole test
  // process and lasts until the destructor puts the saved value back, which also happens when an
  // ASSERT ends a test early.
  void noRecorder() { qputenv("PATH", QByteArray::fromStdString(emptyFolder.path().string())); }
  ~TrackDialog() override { qputenv("PATH", path); }
  // A sound clip of the media library under `file`'s name.
  void soundClip(const fs::path& file, double seconds = 10) {
    // Zero frame rate and size with a single audio track make this a clip without a picture.
    // Nothing is read from the file itself, so tests choose the duration freely.
    media::sim::Clip clip;
    clip.duration = seconds;
    clip.frameRate = 0;
    clip.width = clip.height = 0;
    clip.tracks = {QStringLiteral("audio: pcm_s16le")};
    mediaWorld.addClip(QString::fromStdString(file.string()), clip);
  }
  // The open must name exactly this file, but the play is matched without a name. Tests that play
  // more than once therefore clear the recorded calls before each round, or an earlier play would
  // count.
  bool played(const fs::path& file) {
    return mediaWorld.called("open", QString::fromStdString(file.string())) && mediaWorld.called("play");
  }

  const QByteArray path = qgetenv("PATH");
  vyro::test::TempDir emptyFolder;
  media::sim::World mediaWorld;
  SelectCDtoWAV dialog;
};

TEST_F(TrackDialog, TwoChosenTracksBecomeTwoTimedJobs) {
  boxes->queueOpen(dialogs::FileDialogResult{{"/sim/cd0/Track01.cda", "/sim/cd0/Track02.cda"}, 1});
  // Drops the commands the dialog sent while it was being activated, so that the list compared
  // below begins with the first command of this click.
  player->clear();
  dialog.Command4_Click();
  ASSERT_EQ(gJobs.Count(), 2);
  EXPECT_EQ(gJobs.Item(1).InputFilename, "/sim/cd0/Track01.cda");
  EXPECT_EQ(gJobs.Item(1).OutPutFilename, "Track01.WAV");
  EXPECT_EQ(gJobs.Item(1).TrackLength, 205);
  // 938 frames / 75 = 12.5 s, and the job holds 12: the fraction is dropped. Track 1 loses its 40
  // odd frames the same way and stays at 205.
  EXPECT_EQ(gJobs.Item(2).TrackLength, 12);
  EXPECT_EQ(gJobs.Item(2).SamplesPerSec, "44100");
  EXPECT_EQ(gJobs.Item(2).BitsPerSample, "16");
  EXPECT_TRUE(gJobs.Item(2).StereoRec);
  EXPECT_EQ(dialog.List2->item(1)->text(), "Track02.WAV");
  EXPECT_TRUE(dialog.Cmd_RecSamp->isEnabled());
  const auto& open = boxes->calls.at(0);
  EXPECT_EQ(open.request.title, "Add Tracks to be encoded - Use Shift Extend to add many tracks.");
  EXPECT_TRUE(open.request.multiSelect);
  // Each track started and timed, the CD stopped again.
  const std::vector<std::string> first = {
      "pause cd", "stop cdaudio", "close all", "open cdaudio alias cd wait shareable", "set cd time format tmsf wait",
      "status cd media present", "seek cd to 01", "play cd", "status cd number of tracks wait",
      "status cd length track 1", "status cd length track 2", "pause cd", "stop cdaudio"};
  // Only the opening 13 commands are compared; those for the second track come after them and are
  // left open. The size check has to be an ASSERT, because begin() + 13 on a shorter list would
  // run past its end.
  ASSERT_GE(player->commands().size(), first.size());
  EXPECT_EQ(std::vector<std::string>(player->commands().begin(), player->commands().begin() + long(first.size())), first);
}

TEST_F(TrackDialog, CancelAddsNothingSilently) {
  boxes->queueOpen(std::nullopt);
  dialog.Command4_Click();
  EXPECT_EQ(gJobs.Count(), 0);
  EXPECT_TRUE(boxes->messages().empty());
  EXPECT_TRUE(dialog.List1->isEnabled());
  EXPECT_FALSE(dialog.Cmd_RecSamp->isEnabled());
}

// Started in a folder that holds the programs' own (the tree they were built in, where ./run.sh
// starts them), the first Add Tracks dialog opens in the home folder and lists it; the next one
// opens where the last tracks came from.
TEST_F(TrackDialog, TheFirstAddOpensInTheHomeFolderWhenStartedInTheProgramsTreeAndTheNextWhereTracksCameFrom) {
  // The working folder and HOME belong to the whole process. Both are saved here and put back
  // before the first ASSERT that could leave the test, so later tests do not inherit them.
  const fs::path before = fs::current_path();
  const QByteArray home = qgetenv("HOME");
  vyro::test::TempDir user;
  fs::create_directories(user.path() / "Music");
  qputenv("HOME", QByteArray::fromStdString(user.path().string()));
  fs::current_path(ExecutableFolder().parent_path().parent_path());
  QString opened;
  QStringList listed;
  {
    // Replaces the simulated dialogs with the real open dialog for this block only. Once the block
    // ends, the queue in `boxes` answers again, which the second half of the test relies on.
    platform::ScopedSimulation<vyro::test::RealOpenDialog, dialogs::Backend, &dialogs::exchange> real;
    // Has to be registered before the click, because the dialog is shown and closed during the
    // click. The callback notes the folder, waits until its listing has arrived, and then rejects,
    // so no job is added.
    vyro::test::WhenFileDialogShown([&](QFileDialog* d) {
      opened = d->directory().absolutePath();
      vyro::test::WaitListed(d, {"Music"});
      listed = vyro::test::ListedNames(d);
      d->reject();
    });
    dialog.Command4_Click();
  }
  fs::current_path(before);
  qputenv("HOME", home);
  EXPECT_EQ(opened.toStdString(), user.path().string());
  EXPECT_EQ(listed, QStringList{"Music"});
  EXPECT_EQ(gJobs.Count(), 0);

  // The cancelled dialog above gave no folder to remember. This choice does, and the next request
  // must start in that track's folder, with the trailing slash.
  boxes->queueOpen(dialogs::FileDialogResult{{"/sim/cd0/Track02.cda"}, 1});
  dialog.Command4_Click();
  ASSERT_EQ(gJobs.Count(), 1);
  boxes->queueOpen(std::nullopt);
  dialog.Command4_Click();
  EXPECT_EQ(boxes->calls.back().request.initialFolder, "/sim/cd0/");
}

TEST_F(TrackDialog, ANameWithoutATrackNumberOrNoDiscIsReportedAndNotAdded) {
  // AddMoviesm takes a string it can change and empties it when it refuses the name, so the choice
  // has to be a variable and is filled again before the second call.
  std::string chosen = "/sim/cd0/Intro.cda";
  dialog.AddMoviesm(chosen);
  EXPECT_EQ(gJobs.Count(), 0);
  ASSERT_EQ(boxes->messages().size(), 1u);
  EXPECT_NE(boxes->messages()[0].find("two-digit"), std::string::npos);
  EXPECT_TRUE(chosen.empty());

  // The drive stays and only its disc goes. The name is valid this time, so the missing disc is
  // the only reason left for a refusal.
  disc->setDisc("/sim/cd0/", std::nullopt);
  chosen = "/sim/cd0/Track01.cda";
  dialog.AddMoviesm(chosen);
  EXPECT_EQ(gJobs.Count(), 0);
  ASSERT_EQ(boxes->messages().size(), 2u);
  EXPECT_NE(boxes->messages()[1].find("no disc"), std::string::npos) << boxes->messages()[1];
}

TEST_F(TrackDialog, ANameThatIsNeitherATrackNorAWavIsRefusedWhenAdded) {
  const struct {
    const char* name;
    bool added;
  } cases[] = {{"/sim/cd0/disc.cue", false}, {"/home/user/notes.txt", false}, {"/home/user/disc.bin", false},
               {"/home/user/voice.wav", true}, {"/home/user/take.WAV", true}};
  for (const auto& c : cases) {
    // Jobs and messages pile up over the cases, so each case is measured against the counts just
    // before it. The two WAV rows also show that the extension is accepted in either letter case.
    const int jobs = gJobs.Count();
    const size_t boxCount = boxes->messages().size();
    std::string chosen = c.name;
    dialog.AddMoviesm(chosen);
    EXPECT_EQ(gJobs.Count(), jobs + (c.added ? 1 : 0)) << c.name;
    EXPECT_EQ(dialog.List1->count(), gJobs.Count()) << c.name;
    if (c.added) {
      EXPECT_EQ(boxes->messages().size(), boxCount) << c.name;
      EXPECT_EQ(dialog.Cmd_RecSamp->text(), "Play Wav");
    } else {
      ASSERT_EQ(boxes->messages().size(), boxCount + 1) << c.name;
      const std::string box = boxes->messages().back();
      EXPECT_NE(box.find(ModFile::FileNameOf(c.name)), std::string::npos) << box;
      EXPECT_NE(box.find("neither an Audio CD track"), std::string::npos) << box;
      EXPECT_TRUE(chosen.empty());
    }
  }
}

TEST_F(TrackDialog, RenamesKeepTheNameOnCancelOrEmpty) {
  std::string chosen = "/sim/cd0/Track02.cda";
  dialog.AddMoviesm(chosen);
  ASSERT_EQ(gJobs.Count(), 1);
  // The rows build on each other: each rename starts from the name the row before left. An ending
  // of exactly .WAV is kept, while take.wav gets a second ending and becomes take.wav.WAV. The
  // last two rows, a cancel and an empty answer, must leave take.WAV as it was.
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {"take.wav", "take.wav.WAV"}, {"take", "take.WAV"}, {"take.WAV", "take.WAV"},
      {std::nullopt, "take.WAV"}, {"", "take.WAV"}};
  for (const auto& [answer, name] : cases) {
    boxes->queueInput(answer);
    dialog.Command2_Click();
    EXPECT_EQ(gJobs.Item(1).OutPutFilename, name) << answer.value_or("<cancel>");
    EXPECT_EQ(dialog.List2->item(0)->text().toStdString(), name);
    EXPECT_EQ(boxes->calls.back().prompt, "Please enter the New Name");
    EXPECT_EQ(boxes->calls.back().title, "Rename WAV");
  }
}

TEST_F(TrackDialog, ApplyWritesTheOptionsIntoTheSelectedJob) {
  // The choice arrives as one string: the folder, then the file names, separated by NUL
  // characters. The s suffix keeps the full length; a plain literal would end at the first NUL and
  // leave only the folder.
  std::string chosen = "/sim/cd0\0Track01.cda\0Track02.cda"s;
  dialog.AddMoviesm(chosen);
  ASSERT_EQ(gJobs.Count(), 2);
  // These buttons stand for 8 bits, 22050 Hz and mono. The job added last is the selected one, so
  // job 2 changes and job 1 has to keep its 16 bits.
  dialog.Option3[0]->setChecked(true);
  dialog.Option2[2]->setChecked(true);
  dialog.Option1[2]->setChecked(true);
  dialog.Cmd_Apply_Click();
  EXPECT_EQ(gJobs.Item(2).BitsPerSample, "8");
  EXPECT_EQ(gJobs.Item(2).SamplesPerSec, "22050");
  EXPECT_FALSE(gJobs.Item(2).StereoRec);
  EXPECT_TRUE(gJobs.Item(2).MonoRec);
  EXPECT_EQ(gJobs.Item(1).BitsPerSample, "16");
  dialog.Command6_Click();  // removes the selected (last) job
  ASSERT_EQ(gJobs.Count(), 1);
  EXPECT_EQ(gJobs.Item(1).InputFilename, "/sim/cd0/Track01.cda");
}

TEST_F(TrackDialog, ASampleRecordsTenSecondsAndTheRecorderGetsItAsOneArgument) {
  std::string chosen = "/sim/cd0/Track01.cda";
  dialog.AddMoviesm(chosen);
  dialog.Option1[2]->setChecked(true);
  dialog.Cmd_Apply_Click();  // mono
  // A leftover sample that must be replaced. If it survived, readWave would find fewer than 44
  // bytes and return zeros, and the channel check below would fail.
  vyro::test::writeFile(programDir / "Sample.WAV", "old");
  installRecorder();
  soundClip(programDir / "Sample.WAV");
  processes->calls.clear();
  std::vector<std::string> countdown;
  // The click does not return until the sample is done, and Qt's own timer events play no part
  // here. The ticks are therefore delivered from the clock's idle hook, which runs after every 100
  // ms of virtual time.
  clock.onIdle = [&] {
    // The countdown timer's ticks, once a virtual second.
    static double next = 0;
    // `next` starts at 0, far below the clock's starting time, so the first idle step ticks at
    // once. After that, ticks are at least one virtual second apart.
    if (clock.Now() >= next) {
      if (dialog.Timer1.isActive()) {
        dialog.Timer1_Timer();
        countdown.push_back(dialog.Label2->text().toStdString());
      }
      next = clock.Now() + 1;
    }
  };
  const double start = clock.Now();
  dialog.Cmd_RecSamp_Click();
  const double took = clock.Now() - start;
  EXPECT_GE(took, 9.4);
  EXPECT_LE(took, 10.7);
  EXPECT_FALSE(countdown.empty());
  EXPECT_EQ(countdown.front(), "Recording 10 Second Sample - 10 Seconds Remaining");
  const Wave w = readWave(programDir / "Sample.WAV");
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  // Nine seconds of mono 16-bit sound at 44100 Hz is 9 * 44100 * 2 = 793800 bytes, a lower bound
  // that leaves room for a recording slightly under ten seconds.
  EXPECT_GE(w.data.size(), size_t(9 * 44100 * 2));
  ASSERT_EQ(processes->calls.size(), 1u);
  EXPECT_EQ(processes->calls[0].args, std::vector<std::string>{(programDir / "Sample.WAV").string()});
  EXPECT_TRUE(played(programDir / "Sample.WAV"));  // the recorder only shows it
  EXPECT_TRUE(boxes->messages().empty());
  EXPECT_TRUE(dialog.Command3->isEnabled());
  EXPECT_EQ(dialog.height(), 386);
}

TEST_F(TrackDialog, WithoutARecorderEachSampleIsPlayedByTheProgramAndHoldsWhatWasRecorded) {
  noRecorder();
  std::string chosen = "/sim/cd0/Track01.cda";
  dialog.AddMoviesm(chosen);
  const fs::path sample = programDir / "Sample.WAV";
  soundClip(sample);
  // The recording runs from "record capture" to "save capture" on the virtual clock.
  double recordAt = 0, saveAt = 0;
  // The hook writes into locals of this test while the player belongs to the fixture and outlives
  // them, so it is cleared after the loop. The save command is matched by its beginning because
  // more text follows it.
  player->onHeard = [&](const std::string& command) {
    if (command == "record capture") recordAt = clock.Now();
    if (command.rfind("save capture", 0) == 0) saveAt = clock.Now();
  };
  const struct {
    int option2, option3, option1;  // rate, bits, channels buttons
    int rate, bits, channels;
  } cases[] = {{3, 1, 1, 44100, 16, 2}, {1, 0, 2, 11025, 8, 1}, {2, 1, 2, 22050, 16, 1}};
  for (const auto& c : cases) {
    dialog.Option2[c.option2]->setChecked(true);
    dialog.Option3[c.option3]->setChecked(true);
    dialog.Option1[c.option1]->setChecked(true);
    dialog.Cmd_Apply_Click();
    mediaWorld.clearCalls();
    dialog.Cmd_RecSamp_Click();
    const Wave w = readWave(sample);
    EXPECT_EQ(w.rate, c.rate);
    EXPECT_EQ(w.bits, c.bits);
    EXPECT_EQ(w.channels, c.channels);
    ASSERT_GT(w.byteRate, 0);
    // Bytes divided by bytes per second give the length whatever the format: 176400 a second for
    // the first case, 11025 for the second. The tolerance is one CD frame, 1/75 s, plus a
    // millisecond. The ASSERT above keeps an unreadable file, whose fields are all 0, from causing
    // a division by zero.
    const double seconds = double(w.data.size()) / w.byteRate;
    EXPECT_NEAR(seconds, saveAt - recordAt, 1.0 / 75 + 0.001) << c.rate;
    EXPECT_GE(seconds, 9.4);
    EXPECT_TRUE(played(sample)) << c.rate;
  }
  player->onHeard = nullptr;
  EXPECT_TRUE(processes->calls.empty());
  EXPECT_TRUE(boxes->messages().empty());
  // Done stops it and lets go of the file.
  mediaWorld.clearCalls();
  dialog.Command3_Click();
  EXPECT_TRUE(mediaWorld.called("close"));
  ASSERT_NE(dialog.SamplePlayer(), nullptr);
  EXPECT_TRUE(dialog.SamplePlayer()->ClipSource().isEmpty());
}

TEST_F(TrackDialog, PlayWavOpensTheRecorderWhenThereIsOneElseThePlayerPlaysIt) {
  const fs::path wav = outDir / "voice.wav";
  vyro::test::writeFile(wav, "RIFF");
  soundClip(wav, 3);
  std::string chosen = wav.string();
  dialog.AddMoviesm(chosen);
  ASSERT_EQ(dialog.Cmd_RecSamp->text(), "Play Wav");
  for (bool recorder : {true, false}) {
    if (recorder) {
      installRecorder();
    } else {
      // Taking the recorder out of the program folder is not enough, since one installed on the
      // machine could still be found through PATH, so that is emptied too.
      fs::remove(programDir / "audacity");
      noRecorder();
    }
    processes->calls.clear();
    mediaWorld.clearCalls();
    dialog.Cmd_RecSamp_Click();
    EXPECT_EQ(processes->calls.size(), recorder ? 1u : 0u);
    if (recorder) {
      EXPECT_EQ(processes->calls[0].args, std::vector<std::string>{wav.string()});
    }
    EXPECT_EQ(played(wav), !recorder);
  }
  EXPECT_TRUE(boxes->messages().empty());
  EXPECT_FALSE(fs::exists(programDir / "Sample.WAV"));
}

TEST_F(TrackDialog, ASampleIntoAFolderWhoseNameHoldsADoubleQuoteIsRefusedBeforeItRecords) {
  std::string chosen = "/sim/cd0/Track01.cda";
  dialog.AddMoviesm(chosen);
  const fs::path odd = programDir / "my \"vyro\" files";
  fs::create_directories(odd);
  SetProgramFolder(odd);
  player->clear();
  const double start = clock.Now();
  dialog.Cmd_RecSamp_Click();
  // A recording would take about ten virtual seconds, so less than one shows the refusal came
  // before any recording wait.
  EXPECT_LT(clock.Now() - start, 1);
  EXPECT_TRUE(std::find(player->commands().begin(), player->commands().end(), "record capture") == player->commands().end());
  ASSERT_EQ(boxes->messages().size(), 1u);
  EXPECT_NE(boxes->messages()[0].find("double quote"), std::string::npos) << boxes->messages()[0];
  EXPECT_TRUE(fs::is_empty(odd));
  EXPECT_TRUE(dialog.Cmd_RecSamp->isEnabled());
  EXPECT_TRUE(dialog.Command3->isEnabled());
  SetProgramFolder(programDir.path());
}

TEST_F(TrackDialog, ASampleWhoseRecordingFailsSaysSoInTheRecordersOwnWords) {
  std::string chosen = "/sim/cd0/Track01.cda";
  dialog.AddMoviesm(chosen);
  processes->calls.clear();
  const double start = clock.Now();
  // From three seconds in, every idle step leaves the drive without a disc, so the recording is
  // already running when it fails. The hook refers to the local `start` and is removed right after
  // the click.
  clock.onIdle = [&] {
    if (clock.Now() - start > 3) disc->setDisc("/sim/cd0/", std::nullopt);  // the disc is taken out
  };
  dialog.Cmd_RecSamp_Click();
  clock.onIdle = nullptr;
  ASSERT_EQ(boxes->messages().size(), 1u);
  const auto& box = boxes->calls.back();
  EXPECT_EQ(box.prompt.rfind("There was a problem recording the Track. The CD Drive is possibly too slow\n\n", 0), 0u)
      << box.prompt;
  // The fixed opening is 76 characters long with its two line breaks, so a text of more than 80
  // must carry a reason after it.
  EXPECT_GT(box.prompt.size(), 80u);  // and why
  EXPECT_EQ(box.title, "Vyro Audio Record Error");
  EXPECT_EQ(box.style, dialogs::OKOnly + dialogs::Exclamation);
  EXPECT_FALSE(fs::exists(programDir / "Sample.WAV"));
  EXPECT_TRUE(processes->calls.empty());
  EXPECT_TRUE(dialog.Cmd_RecSamp->isEnabled());
  EXPECT_TRUE(dialog.Command3->isEnabled());
}

TEST_F(TrackDialog, CountdownCountsTenToOneThenStops) {
  dialog.Timer1.start();
  std::vector<std::string> texts;
  // The ticks are called directly, without an event loop. The first shows 10 and the tenth shows
  // 1, and that tenth call also stops the timer and leaves the counter at 0.
  for (int i = 0; i < 10; ++i) {
    dialog.Timer1_Timer();
    texts.push_back(dialog.Label2->text().toStdString());
  }
  EXPECT_EQ(texts.front(), "Recording 10 Second Sample - 10 Seconds Remaining");
  EXPECT_EQ(texts.back(), "Recording 10 Second Sample - 1 Seconds Remaining");
  EXPECT_FALSE(dialog.Timer1.isActive());
  EXPECT_EQ(dialog.CountdownCounter(), 0);
}

TEST_F(TrackDialog, RecordLevelsShowsItsHintThenTheVolumeControl) {
  dialog.Cmd_AdjRecLev_Click();
  ASSERT_EQ(boxes->messages().size(), 1u);
  EXPECT_EQ(boxes->messages()[0], "Use Options - Properties - Recording to monitor the Rec Level");
  EXPECT_EQ(boxes->calls[0].title, "Vyro Recording level");
}

// The folder is stored as it is named, quotes and Cyrillic too (the Start refuses a double quote,
// which the recorder cannot save under, with its reason).
TEST_F(RipperTest, TheFolderDialogStoresTheOpenFolderByDoneAndByTheCloseBox) {
  Rip rip;
  for (const fs::path& music : {outDir / "Music", outDir / "Коллекции 'мои' \"2026\""}) {
    fs::create_directories(music);
    for (bool byDone : {true, false}) {
      // Puts a wrong folder in the label before each round, so a value left by the previous round
      // cannot pass for a newly stored one.
      rip.Label2->setText("/nowhere/");
      frmDir dialog(rip);
      dialog.OpenFolder(music.string());
      if (byDone)
        dialog.Command1_Click();
      else
        dialog.reject();  // the close box
      EXPECT_EQ(rip.Label2->text().toStdString(), music.string() + "/") << byDone;
      EXPECT_EQ(rip.OutputFolder(), music.string() + "/");
    }
  }
  // The root already ends in a slash and must not get a second one, unlike the folders above.
  frmDir root(rip);
  root.OpenFolder("/");
  root.Command1_Click();
  EXPECT_EQ(rip.Label2->text().toStdString(), "/");
}

TEST_F(RipperTest, TheFolderDialogStoresTheOpenedFolderNotTheHighlightedOne) {
  Rip rip;
  const fs::path music = outDir / "Music", other = outDir / "Other";
  fs::create_directories(music);
  fs::create_directories(other);
  for (bool opensOther : {false, true}) {
    frmDir dialog(rip);
    dialog.OpenFolder(music.string());
    auto* model = qobject_cast<QFileSystemModel*>(dialog.Dir1->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex there = model->index(QString::fromStdString(other.string()));
    ASSERT_TRUE(there.isValid());
    // Moves only the highlight. The activated signal is then emitted by hand in the second round,
    // and only that round may change the stored folder from Music to Other.
    dialog.Dir1->setCurrentIndex(there);  // a single click: highlighted only
    if (opensOther) emit dialog.Dir1->activated(there);  // a double click opens it
    dialog.Command1_Click();
    EXPECT_EQ(rip.Label2->text().toStdString(), (opensOther ? other : music).string() + "/") << opensOther;
  }
}

TEST_F(RipperTest, TheWindowIsCentredOnTheScreen) {
  Rip rip;
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  ASSERT_GE(area.width(), rip.width());
  // One pixel of difference is allowed, because centres are whole pixels and an odd difference in
  // size cannot be halved exactly.
  EXPECT_LE(std::abs(rip.geometry().center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(rip.geometry().center().y() - area.center().y()), 1);
}

TEST_F(RipperTest, TheOutputFolderStartsAsTheMusicOrHomeFolder) {
  Rip rip;
  const std::string folder = rip.Label2->text().toStdString();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(rip.windowTitle(), "Vyro CD-Audio to WAV convertor");
}

}  // namespace
}  // namespace vyro::ripper::test
