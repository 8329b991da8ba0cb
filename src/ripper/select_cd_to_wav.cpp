/*
 * Builds the job list from chosen track files, edits how each job is recorded, and sends the
 * recording commands for both samples and batch tracks. Chosen names pass through AddMoviesm into
 * the shared gJobs; the two lists mirror it, row r standing for job r + 1. The radio buttons only
 * show the selected job: their state reaches a job through writeOptions, when a track is added or
 * an Apply button is pressed. Recit starts the CD track and RecordWave captures it; a sample is
 * also waited out and saved there, while a batch track is left recording for the ripper window to
 * end.
 */
#include "ripper/select_cd_to_wav.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "base/folders.h"
#include "base/plain_text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mci/mci.h"
#include "platform/process/process.h"
#include "ripper/mcibas_rip.h"
#include "ripper/rip_files.h"
#include "ripper/rip_clock.h"
#include "ripper/ripper_state.h"
#include "store/mod_file.h"

namespace vyro::ripper {

namespace fs = std::filesystem;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* place(W* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
  return w;
}

// Cuts blanks only; tabs and line ends stay. A text of nothing but blanks needs the early return,
// as substr would throw on npos.
std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Reads a leading decimal number, so "22050" gives 22050. An empty, non-numeric or too large text
// makes stol throw and gives the fallback, so a job whose options were never written still yields
// usable values.
long number(const std::string& s, long fallback) {
  try {
    return std::stol(s);
  } catch (const std::exception&) {
    return fallback;
  }
}

// The program of a role from the process table: the one found, else its first name (whose start
// then fails with the reason).
std::string toolProgram(process::Tool t) {
  if (auto found = process::Locate(t)) return *found;
  const auto names = process::CandidateNames(t);
  return names.empty() ? std::string() : names.front();
}

constexpr const char* kRecordingTitle = "Vyro Recording";

// At 15 twips to the pixel, 6228 gives 415.2 and 5796 gives 386.4, cut to whole pixels. Label2
// spans 368 to 408: the designed height hides it, the recording height shows it whole, and the
// height after a sample shows its top 18 pixels.
constexpr int kDesignedHeight = 364;
constexpr int kRecordingHeight = 415;  // 6228 twips: the countdown shows below the buttons
constexpr int kAfterSampleHeight = 386;  // 5796 twips

}  // namespace

SelectCDtoWAV::SelectCDtoWAV(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectCDtoWAV");
  setWindowTitle("Vyro - Add CD-Audio Files to Convert");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(514, kDesignedHeight);
  QFont font("Arial");
  font.setPointSizeF(7.5);
  setFont(font);

  auto* top = place(new QGroupBox("Track to Convert to WAV Format", this), 6, 4, 502, 178);
  auto* sel = place(new QGroupBox("Track Selection", top), 6, 16, 232, 156);
  List1 = place(new QListWidget(sel), 6, 18, 220, 100);
  Command4 = place(new QPushButton("Add track", sel), 6, 124, 106, 26);
  Command6 = place(new QPushButton("Remove Track", sel), 120, 124, 106, 26);
  Label1 = place(new PlainLabel(">", top), 242, 70, 16, 24);
  QFont arrow("MS Sans Serif");
  arrow.setPointSizeF(13.5);
  arrow.setBold(true);
  Label1->setFont(arrow);
  auto* names = place(new QGroupBox("WAV File name", top), 262, 16, 232, 156);
  List2 = place(new QListWidget(names), 6, 18, 220, 100);
  Command2 = place(new QPushButton("Change WAV File name", names), 6, 124, 220, 26);

  auto* params = place(new QGroupBox("CD-Audio Recording Parameters", this), 6, 186, 502, 100);
  // Radio buttons exclude each other within one parent, so each option group needs its own box.
  // Option1 and Option2 are addressed from 1, Option3 from 0.
  FraChannels = place(new QGroupBox("Channels", params), 6, 16, 100, 78);
  Option1[1] = place(new QRadioButton("Stereo", FraChannels), 8, 20, 86, 20);
  Option1[2] = place(new QRadioButton("Mono", FraChannels), 8, 44, 86, 20);
  FraRate = place(new QGroupBox("Samples Per Sec", params), 112, 16, 110, 78);
  // The rate captions are data: writeOptions stores them as SamplesPerSec and ShowOpts compares
  // them as numbers, so they must stay plain digits.
  Option2[1] = place(new QRadioButton("11025", FraRate), 8, 16, 96, 18);
  Option2[2] = place(new QRadioButton("22050", FraRate), 8, 36, 96, 18);
  Option2[3] = place(new QRadioButton("44100", FraRate), 8, 56, 96, 18);
  FraBits = place(new QGroupBox("Bits Per Sample", params), 228, 16, 110, 78);
  Option3[0] = place(new QRadioButton("8 Bits", FraBits), 8, 20, 96, 20);
  Option3[1] = place(new QRadioButton("16 Bits", FraBits), 8, 44, 96, 20);
  FraSettings = place(new QGroupBox("Settings", params), 344, 16, 152, 78);
  Cmd_Apply = place(new QPushButton("Apply", FraSettings), 8, 18, 136, 24);
  Command7 = place(new QPushButton("Apply to All", FraSettings), 8, 46, 136, 24);

  auto* bottom = place(new QGroupBox("", this), 6, 290, 502, 68);
  Cmd_AdjRecLev = place(new QPushButton("Adjust Record Levels", bottom), 8, 20, 150, 32);
  Cmd_RecSamp = place(new QPushButton("Record Sample Wav", bottom), 166, 20, 150, 32);
  Cmd_RecSamp->setEnabled(false);
  Command3 = place(new QPushButton("Done", bottom), 404, 20, 90, 32);
  Label2 = place(new PlainLabel("", this), 6, 368, 502, 40);
  Label2->setAlignment(Qt::AlignCenter);
  QFont red("Arial");
  red.setPointSizeF(13.5);
  red.setBold(true);
  Label2->setFont(red);
  Label2->setStyleSheet("color: red;");
  Timer1.setInterval(1000);

  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  // itemClicked comes from a mouse click, not from setCurrentRow. The two handlers can therefore
  // set each other's row without calling each other back, and code that selects a row must call
  // List1_Click itself.
  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
  connect(Cmd_Apply, &QPushButton::clicked, this, [this] { Cmd_Apply_Click(); });
  connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
  connect(Cmd_RecSamp, &QPushButton::clicked, this, [this] { Cmd_RecSamp_Click(); });
  connect(Cmd_AdjRecLev, &QPushButton::clicked, this, [this] { Cmd_AdjRecLev_Click(); });
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  // setChecked does not raise clicked either, so showing a job's options leaves Apply alone; the
  // user's own choice enables it.
  for (QRadioButton* b : {Option1[1], Option1[2], Option2[1], Option2[2], Option2[3], Option3[0], Option3[1]})
    connect(b, &QRadioButton::clicked, this, [this] { EnableApply(); });
}

void SelectCDtoWAV::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

// The defaults 44100, stereo and 16 bits are set first and stand while there is no job; with jobs,
// RebuildLists then shows the last job's options over them.
void SelectCDtoWAV::Form_Activate() {
  Option2[3]->setChecked(true);
  Option1[1]->setChecked(true);
  Option3[1]->setChecked(true);
  RebuildLists();
}

void SelectCDtoWAV::setOptionsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{FraChannels, FraRate, FraBits, FraSettings, Cmd_AdjRecLev,
                                                    Option1[1], Option1[2], Option2[1], Option2[2], Option2[3],
                                                    Option3[0], Option3[1]})
    w->setEnabled(on);
}

// AddMoviesm locks both lists with this, because it handles events while they are being filled.
void SelectCDtoWAV::setListsEnabled(bool on) {
  List1->setEnabled(on);
  List2->setEnabled(on);
}

// Stores the radio buttons in the job, numbers as text. If no rate were checked, the job would
// keep the SamplesPerSec it had. MonoRec is derived from StereoRec so that the two stay opposite.
void SelectCDtoWAV::writeOptions(WavestoProc& job) const {
  job.BitsPerSample = Option3[0]->isChecked() ? "8" : "16";
  for (int i = 1; i <= 3; ++i)
    if (Option2[i]->isChecked()) job.SamplesPerSec = Option2[i]->text().toStdString();
  job.StereoRec = Option1[1]->isChecked();
  job.MonoRec = !job.StereoRec;
}

// An empty text makes AddMoviesm show the open dialog; a caller that passes names gets no dialog.
void SelectCDtoWAV::Command4_Click() {
  std::string none;
  AddMoviesm(none);
}

// Checks each name in turn and appends it to gJobs and both lists. An exception, a cancelled
// dialog included, ends the run: names before the failing one stay added, that one and the later
// ones are not. With folder "/dev/sr0/" and name "Track07.cda", the job reads
// "/dev/sr0/Track07.cda", writes "Track07.WAV" and plays track "07".
void SelectCDtoWAV::AddMoviesm(std::string& FilesToAdd) {
  // Ends the busy state after an exception and empties the caller's text, which a successful run
  // leaves filled.
  auto failed = [&] {
    setListsEnabled(true);
    Cmd_RecSamp->setEnabled(gJobs.Count() > 0);
    QApplication::restoreOverrideCursor();
    FilesToAdd.clear();
  };
  bool cursor = false;
  try {
    if (FilesToAdd.empty()) {
      dialogs::FileDialogRequest r;
      r.title = "Add Tracks to be encoded - Use Shift Extend to add many tracks.";
      r.filter = "Audio CD Files (*.CDA)|*.CDA";
      r.multiSelect = true;
      // The folder the last tracks came from; at first, the working folder unless that is the
      // programs' own.
      r.initialFolder = gTrackFolder.empty() ? WorkingStartFolder().string() : gTrackFolder;
      const dialogs::FileDialogResult chosen = dialogs::ShowOpen(r);  // a cancel raises
      FilesToAdd = ChosenNamesText(chosen.files);
      DoEvents();
    }
    setListsEnabled(false);
    const SplitNames split = SplitChosenNames(FilesToAdd);
    // An answer without names must not replace the folder in which the next dialog opens.
    if (!split.names.empty()) gTrackFolder = trim(split.folder);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // From here on a failure also stops the CD; a cancelled dialog comes earlier and sends the
    // drive nothing.
    cursor = true;
    for (const std::string& name : split.names) {
      WavestoProc job;
      job.InputFilename = trim(split.folder) + name;
      job.OutPutFilename = DefaultOutputName(job.InputFilename);
      if (IsCdTrack(job.InputFilename)) {
        const std::optional<std::string> track = TrackTextOf(job.InputFilename);
        if (!track) {
          dialogs::MsgBox("\"" + name + "\" cannot be added: the name of a CD track ends in its two-digit number (Track07.cda).",
                          dialogs::OKOnly + dialogs::Exclamation, "Vyro - Add CD-Audio Files to Convert");
          throw std::runtime_error("no track number");
        }
        // The drive must be chosen first, since the CD commands below carry a track number at
        // most, not a path.
        mci::UseDrive(job.InputFilename);
        MCIbas::StopCD();
        // A track that cannot be started (its box has said why) is not added.
        if (!MCIbas::PlayCDTrackForRip(*track)) throw std::runtime_error("the track does not start");
        // The answer comes back in this text and must be the length in whole seconds. Were it
        // still "D", stol would throw and the track would not be added.
        std::string text = "D";
        MCIbas::CDStatusForRip(text, std::stoi(*track));
        job.TrackLength = int32_t(std::stol(text));
        MCIbas::StopCD();
        writeOptions(job);
        Cmd_RecSamp->setText("Record Sample Wav");
        setOptionsEnabled(true);
      } else if (IsWaveFile(job.InputFilename)) {
        // A WAV file gets no length or recording options here. It can be played from this dialog,
        // but the batch passes over it.
        Cmd_RecSamp->setText("Play Wav");
        setOptionsEnabled(false);
      } else {
        // Nothing else can be recorded or played here: taken in, it would only pass for a job.
        dialogs::MsgBox("\"" + name + "\" cannot be added: it is neither an Audio CD track (TrackNN.cda) nor a WAV file.",
                        dialogs::OKOnly + dialogs::Exclamation, "Vyro - Add CD-Audio Files to Convert");
        throw std::runtime_error("not a track");
      }
      // Add stores a copy, so the local job may end with this round of the loop.
      gJobs.Add(job);
      List1->addItem(q(trim(job.InputFilename)));
      List2->addItem(q(DefaultOutputName(job.InputFilename)));
      List1->setCurrentRow(List1->count() - 1);
      List2->setCurrentRow(List2->count() - 1);
      List1_Click();
      DoEvents();
    }
    QApplication::restoreOverrideCursor();
    setListsEnabled(true);
    Cmd_RecSamp->setEnabled(gJobs.Count() > 0);
  } catch (const std::exception&) {
    if (cursor) MCIbas::StopCD();
    failed();
  }
}

// Refills both lists from gJobs and selects the last job, whichever was selected before. Without
// jobs the lists stay empty, the radio buttons keep their state and the sample button is disabled.
void SelectCDtoWAV::RebuildLists() {
  List1->clear();
  List2->clear();
  for (int i = 1; i <= gJobs.Count(); ++i) {
    List1->addItem(q(trim(gJobs.Item(i).InputFilename)));
    List2->addItem(q(gJobs.Item(i).OutPutFilename));
  }
  if (gJobs.Count() > 0) {
    List1->setCurrentRow(List1->count() - 1);
    List2->setCurrentRow(List2->count() - 1);
    List1_Click();
    ShowOpts(List1->currentRow() + 1);
  }
  Cmd_RecSamp->setEnabled(gJobs.Count() > 0);
  DoEvents();
}

// Shows job WavNo, counted from 1; a number outside the list does nothing. Unreadable bits count
// as 16, and a rate matching no caption leaves the rate buttons as they were. A job with "22050"
// checks Option2[2].
void SelectCDtoWAV::ShowOpts(int WavNo) {
  if (WavNo < 1 || WavNo > gJobs.Count()) return;
  const WavestoProc& job = gJobs.Item(WavNo);
  (number(job.BitsPerSample, 16) == 8 ? Option3[0] : Option3[1])->setChecked(true);
  const long rate = number(job.SamplesPerSec, 0);
  for (int i = 1; i <= 3; ++i)
    if (Option2[i]->text().toLong() == rate) Option2[i]->setChecked(true);
  (job.StereoRec ? Option1[1] : Option1[2])->setChecked(true);
  DoEvents();
}

// Row -1 means that nothing is selected, so there is no job to write to.
void SelectCDtoWAV::UpdateOpts() {
  const int row = List1->currentRow();
  if (gJobs.Count() == 0 || row < 0) return;
  writeOptions(gJobs.Item(row + 1));
}

void SelectCDtoWAV::EnableApply() { Cmd_Apply->setEnabled(true); }

// Changed options reach a job only here or in Command7_Click. Selecting another row first loads
// that job's options over them, and the change is lost.
void SelectCDtoWAV::Cmd_Apply_Click() {
  UpdateOpts();
  Cmd_Apply->setEnabled(false);
}

void SelectCDtoWAV::Command7_Click() {
  for (int i = 1; i <= gJobs.Count(); ++i) writeOptions(gJobs.Item(i));
}

// Done stays disabled until the lists are rebuilt: RebuildLists handles events, and a click on
// Done would close the dialog in the middle of it.
void SelectCDtoWAV::Command6_Click() {
  Command3->setEnabled(false);
  const int row = List1->currentRow();
  if (gJobs.Count() > 0 && row >= 0) {
    gJobs.Remove(row + 1);
    RebuildLists();
  }
  Command3->setEnabled(true);
}

// Only the job is changed; the rebuild then brings the new name into List2.
void SelectCDtoWAV::Command2_Click() {
  const int row = List2->currentRow();
  if (gJobs.Count() == 0 || row < 0) return;
  // A cancel or an empty answer leaves the name as it was.
  if (auto name = RenamedOutput(dialogs::InputBox("Please enter the New Name", "Rename WAV")))
    gJobs.Item(row + 1).OutPutFilename = *name;
  RebuildLists();
}

// Track and sample playback end before the dialog closes. The jobs need no handing over, as they
// already stand in gJobs.
void SelectCDtoWAV::Command3_Click() {
  MCIbas::StopCD();
  stopWave();
  accept();
}

// Brings List2, the radio buttons and the available controls into line with the selected job. The
// caption set here also decides whether Cmd_RecSamp_Click plays or records, so "Play Wav" must
// read the same in both places.
void SelectCDtoWAV::List1_Click() {
  const int row = List1->currentRow();
  if (row < 0 || row >= gJobs.Count()) return;
  List2->setCurrentRow(row);
  ShowOpts(row + 1);
  Cmd_Apply->setEnabled(false);
  const std::string kind = ModFile::ExtensionOf(gJobs.Item(row + 1).InputFilename);
  std::string upper = kind;
  // toupper accepts only unsigned char values and EOF; a char of a non-ASCII name can be negative
  // and must be cast first.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  bool e;
  if (upper == "CDA") {
    Cmd_RecSamp->setText("Record Sample Wav");
    e = true;
  } else if (upper == "WAV") {
    Cmd_RecSamp->setText("Play Wav");
    e = false;
  } else {
    return;
  }
  setOptionsEnabled(e);
  Cmd_Apply->setEnabled(e);
  Command7->setEnabled(e);
}

void SelectCDtoWAV::List2_Click() {
  const int row = List2->currentRow();
  if (row < 0 || row >= gJobs.Count()) return;
  List1->setCurrentRow(row);
  ShowOpts(row + 1);
  Cmd_Apply->setEnabled(false);
}

void SelectCDtoWAV::sampleButtonsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{Cmd_RecSamp, Command3, Command4, Command6, Command2, Command7, Cmd_Apply})
    w->setEnabled(on);
}

// The error_code form of remove does not throw, so a sample file that is missing or cannot be
// removed is passed over.
void SelectCDtoWAV::KillSampFile() {
  for (const auto& n : SampleNames()) {
    std::error_code ec;
    fs::remove(ProgramFolder() / n, ec);
  }
}

// Gives the first sample name without a file in the program folder. If files of all the names
// remain, the last name is used again.
std::string SelectCDtoWAV::SampleName() {
  return PickSampleName([](const std::string& n) {
    std::error_code ec;
    return fs::exists(ProgramFolder() / n, ec);
  });
}

// Tells whether a recorder is installed, not whether it started. After a failed start its box has
// been shown, and true keeps the "Play Wav" branch from playing the file as well.
bool SelectCDtoWAV::openInRecorder(const std::string& file) {
  const std::optional<std::string> recorder = process::Locate(process::Tool::SoundRecorder);
  if (!recorder) return false;
  // The recorder gets the file as one argument; no keystroke goes to any window.
  const process::StartResult r = process::Start(*recorder, {file});
  if (!r.started)
    dialogs::MsgBox("The sound recorder could not be started for \"" + file + "\": " + r.error + ".",
                    dialogs::OKOnly + dialogs::Exclamation, kRecordingTitle);
  return true;
}

void SelectCDtoWAV::playWave(const std::string& file) {
  if (!samplePlayer_) {
    // Made on first use and kept for later files; the dialog is its parent and deletes it.
    samplePlayer_ = new media::MediaPlayer(this);
    samplePlayer_->setObjectName("SamplePlayer");
    samplePlayer_->setStartOnLoad(false);
    samplePlayer_->hide();
  }
  samplePlayer_->setClipSource(q(file));
  // A source that reads back empty after being set means that the player refused the file.
  if (samplePlayer_->ClipSource().isEmpty()) {
    dialogs::MsgBox("\"" + file + "\" cannot be played: " + samplePlayer_->PlayerErrorText().toStdString(),
                    dialogs::OKOnly + dialogs::Exclamation, kRecordingTitle);
    return;
  }
  samplePlayer_->StartPlayback();
}

void SelectCDtoWAV::stopWave() {
  if (!samplePlayer_) return;
  samplePlayer_->StopPlayback();
  samplePlayer_->setClipSource({});
}

void SelectCDtoWAV::Cmd_RecSamp_Click() {
  const int row = List1->currentRow();
  if (row < 0 || row >= gJobs.Count()) return;
  const WavestoProc& job = gJobs.Item(row + 1);
  if (Cmd_RecSamp->text() == "Play Wav") {
    // Where no sound recorder is installed, the program plays the file itself.
    if (!openInRecorder(job.InputFilename)) {
      stopWave();
      playWave(job.InputFilename);
    }
    return;
  }
  // Refused before anything records, not after the ten seconds.
  const std::string file = (ProgramFolder() / SampleNames().front()).string();
  // One name stands for all the samples here, as they share the program folder.
  if (const auto why = UnsavableNameReason(file)) {
    dialogs::MsgBox("A sample cannot be recorded into the program folder \"" + ProgramFolderText() + "\": " + *why,
                    dialogs::OKOnly + dialogs::Exclamation, "Vyro Audio Record Error");
    return;
  }
  sampleButtonsEnabled(false);
  // The job's values are read before recording starts, because events are handled while it runs.
  const int bits = int(number(job.BitsPerSample, 16));
  const std::string input = job.InputFilename;
  const long rate = number(job.SamplesPerSec, 44100);
  const int channels = job.StereoRec ? 2 : 1;
  // Playback ends and the clip is cleared before KillSampFile removes the file that may have been
  // playing.
  stopWave();
  setFixedHeight(kRecordingHeight);
  counter_ = 0;
  Timer1.start();
  RemoveStaleRipFiles(ProgramFolderText());
  // Old samples must go before SampleName looks for a free name. If the first file cannot be
  // removed, the second name is used.
  KillSampFile();
  const std::string sampleFile = (ProgramFolder() / SampleName()).string();
  // Ending a batch track leaves this flag set, and a set flag ends the sample's wait early.
  gStopRecording = false;
  // A failed recording has shown its own message.
  const bool saved = Recit(sampleFile, 10, input, bits, rate, channels, true);
  setFixedHeight(kAfterSampleHeight);
  for (int i = 0; i < 150; ++i) DoEvents();
  std::error_code ec;
  if (saved && fs::exists(sampleFile, ec)) {
    // The recorder (when installed) shows the sample; no recorder plays a file it is given, so the
    // program plays it.
    openInRecorder(sampleFile);
    playWave(sampleFile);
  }
  sampleButtonsEnabled(true);
}

void SelectCDtoWAV::Cmd_AdjRecLev_Click() {
  dialogs::MsgBox("Use Options - Properties - Recording to monitor the Rec Level", dialogs::OKOnly,
                  "Vyro Recording level");
  process::Start(toolProgram(process::Tool::VolumeControl));
}

// Ticks once a second. Ten ticks show the texts for 0 to 9; the tenth raises counter_ to 10, which
// resets it and stops the timer, matching the 10 seconds given to Recit.
void SelectCDtoWAV::Timer1_Timer() {
  Label2->setText(q(CountdownText(counter_)));
  ++counter_;
  if (counter_ == 10) {
    counter_ = 0;
    Timer1.stop();
  }
}

// Serves the sample button and the ripper window's batch. The CD track starts first, the capture
// second. For a sample, true means that the file was saved; for a batch track, only that recording
// has begun.
bool SelectCDtoWAV::Recit(const std::string& FileToSaveAs, long TimeToRec, const std::string& TrackToRec,
                          int BitsPerSample, long SamplesPerSec, int StereoorMono, bool IS_Sample, std::string* error) {
  // Without a two-digit track number, the last two characters of the file name are used. A shorter
  // name is taken whole, since size() - 2 would wrap to a huge position and substr would throw.
  const std::string track = TrackTextOf(TrackToRec).value_or(ModFile::FileNameOf(TrackToRec).substr(
      ModFile::FileNameOf(TrackToRec).size() >= 2 ? ModFile::FileNameOf(TrackToRec).size() - 2 : 0));
  DoEvents();
  DoEvents();
  // The track plays on the drive it lies in.
  mci::UseDrive(TrackToRec);
  // A track the drive refuses (its box has said why) records nothing: no silence is recorded and
  // no track time is waited out for it.
  if (!MCIbas::PlayCDTrackForRip(track)) {
    if (error) *error = "the CD device did not start " + ModFile::FileNameOf(TrackToRec);
    return false;
  }
  DoEvents();
  DoEvents();
  return RecordWave(FileToSaveAs, TimeToRec, BitsPerSample, SamplesPerSec, StereoorMono, IS_Sample, error);
}

// With IsSample false this returns while the capture still runs, using neither TimeToRec nor the
// file name: Rip::Timer1_Timer counts the track's time and Rip::WriteWav saves the capture. A
// sample is waited out and saved, and the CD stopped, before the return.
bool SelectCDtoWAV::RecordWave(const std::string& FilenametoSaveas, long TimeToRec, int BitsPerSample,
                               long SamplesPerSec, int Channels, bool IsSample, std::string* error) {
  // The first command that fails ends the recording, with its reason.
  std::string why;
  // Once why is filled, later commands are not sent: if setting the rate fails, the channels,
  // record and save commands are dropped and the box gives the first cause. This relies on
  // ErrorText returning a non-empty text for a failure code.
  auto send = [&why](const std::string& command) {
    if (!why.empty()) return;
    if (const int32_t rc = mci::SendString(command)) why = mci::ErrorText(rc);
  };
  // Rip::WriteWav saves the batch track under this same alias, so the two must agree.
  send("open new Type waveaudio Alias capture");
  send("set capture bitspersample " + std::to_string(BitsPerSample));
  send("set capture samplespersec " + std::to_string(SamplesPerSec));
  send("set capture channels " + std::to_string(Channels));
  send("record capture");
  // Taken after the record command, so that time spent opening the device does not shorten the
  // sample: a start at 100 waits until 110.
  const double start = RoundedNow();
  if (IsSample) {
    if (why.empty()) WaitUntil(start + double(TimeToRec), &gStopRecording);
    send("save capture \"" + FilenametoSaveas + "\"");
    DoEvents();
    DoEvents();
    // Sent directly instead of through send, so that the CD is stopped even when an earlier
    // command failed.
    mci::SendString("stop cdaudio");
    mci::SendString("close cdaudio");
    MCIbas::StopCD();
  }
  if (why.empty()) return true;
  dialogs::MsgBox("There was a problem recording the Track. The CD Drive is possibly too slow\n\n" + why,
                  dialogs::OKOnly + dialogs::Exclamation, "Vyro Audio Record Error");
  if (error) *error = why;
  return false;
}

}  // namespace vyro::ripper
