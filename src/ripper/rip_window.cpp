#include "ripper/rip_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/folders.h"
#include "base/plain_text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "ripper/frm_dir.h"
#include "ripper/mcibas_rip.h"
#include "ripper/rip_files.h"
#include "ripper/rip_clock.h"
#include "ripper/ripper_state.h"
#include "ripper/select_cd_to_wav.h"
#include "store/mod_file.h"

namespace vyro::ripper {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempName = "Vyrotmp.Wav";

QString q(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* place(W* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
  return w;
}

QLabel* label(QWidget* parent, const char* text, int x, int y, int w, int h) {
  return place(new PlainLabel(QString::fromUtf8(text), parent), x, y, w, h);
}

// The user's music folder, else the home folder, with "/" at its end.
std::string startFolder() {
  QString f = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  if (f.isEmpty() || !QFileInfo::exists(f)) f = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
  std::string s = f.toStdString();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// A WAV file that holds at least its header.
bool holdsWave(const std::string& path, std::string* why) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    if (why) *why = "the file was not written.";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  in.read(head, 12);
  if (size < 44 || std::string(head, 4) != "RIFF" || std::string(head + 8, 4) != "WAVE") {
    if (why) *why = "the file written is not a WAV file.";
    return false;
  }
  return true;
}

}  // namespace

Rip::Rip() {
  setObjectName("Rip");
  setWindowTitle(kProgramTitle);
  // A fixed frame that can be minimised but not maximised.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(692, 372);
  QFont font("Arial");
  font.setPointSizeF(7.5);
  setFont(font);

  Frame3 = place(new QGroupBox("Tracks to Convert", this), 8, 8, 440, 200);
  Fillist = place(new QListWidget(Frame3), 10, 20, 380, 140);
  Fillist->setObjectName("Fillist");
  Lbl_Blade = label(Frame3, "Step 1) Add Audio CD Tracks to Convert", 24, 70, 350, 24);
  QFont blade("Arial");
  blade.setPointSizeF(10.5);
  Lbl_Blade->setFont(blade);
  Command4 = place(new QPushButton(QString::fromUtf8("\u25B2"), Frame3), 396, 20, 34, 30);
  Command4->setToolTip("Move the selected track up");
  Command5 = place(new QPushButton(QString::fromUtf8("\u25BC"), Frame3), 396, 56, 34, 30);
  Command5->setToolTip("Move the selected track down");
  cmd_Addfile = place(new QPushButton("&Add and Remove Tracks", Frame3), 10, 166, 200, 26);

  Frame5 = place(new QGroupBox("Output Converted Wavs to", this), 8, 212, 440, 54);
  Label2 = place(new PlainLabel(Frame5), 10, 22, 380, 22);
  QFont bold("MS Sans Serif");
  bold.setPointSizeF(9.75);
  bold.setBold(true);
  Label2->setFont(bold);
  Label2->setText(q(startFolder()));
  Command1 = place(new QPushButton("...", Frame5), 396, 20, 34, 26);
  Command1->setToolTip("Choose the output folder");

  Frame7 = place(new QGroupBox("Progress", this), 456, 8, 228, 188);
  Fra_Track = place(new QGroupBox("Track", Frame7), 8, 18, 212, 58);
  label(Fra_Track, "Remaining", 8, 18, 100, 16);
  Lbl_TracRemain = label(Fra_Track, "", 110, 18, 96, 16);
  label(Fra_Track, "% Complete", 8, 36, 100, 16);
  Lbl_PctTrackComplete = label(Fra_Track, "", 110, 36, 96, 16);
  Fra_Batch = place(new QGroupBox("Batch", Frame7), 8, 80, 212, 82);
  label(Fra_Batch, "Total Conversions", 8, 18, 110, 16);
  Lbl_TotConvs = label(Fra_Batch, "", 120, 18, 86, 16);
  label(Fra_Batch, "Total Batch Time", 8, 38, 110, 16);
  Lbl_TotBatchTime = label(Fra_Batch, "", 120, 38, 86, 16);
  label(Fra_Batch, "Batch Time left", 8, 58, 110, 16);
  Lbl_TotBatchTimeLeft = label(Fra_Batch, "", 120, 58, 86, 16);
  Fra_Track->hide();
  Fra_Batch->hide();
  Label3 = label(Frame7, "Elapsed 0h:0m:0s", 8, 164, 212, 20);

  Label1 = label(this,
                 "Converted WAV files can be merged in a time-line editor to make a sound track for "
                 "movies, and converted to the compact MP3 format with freeware encoders such as LAME.",
                 456, 198, 228, 70);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignCenter);
  QFont hint("Arial");
  hint.setPointSizeF(8);
  Label1->setFont(hint);

  Frame6 = place(new QGroupBox("", this), 8, 272, 676, 50);
  Frame6->setStyleSheet("QGroupBox { color: red; font-weight: bold; }");
  ProgressBar1 = place(new QProgressBar(Frame6), 10, 22, 656, 18);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);

  Cmd_StartEnc = place(new QPushButton("&Start Convert", this), 8, 332, 150, 32);
  Command2 = place(new QPushButton("S&top Convert", this), 166, 332, 150, 32);
  Command2->setEnabled(false);
  Command6 = place(new QPushButton("Quit", this), 600, 332, 84, 32);

  Timer6.setInterval(300);
  Timer1.setInterval(500);

  connect(cmd_Addfile, &QPushButton::clicked, this, [this] { cmd_Addfile_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Fillist, &QListWidget::currentRowChanged, this, [this] { Fillist_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Cmd_StartEnc, &QPushButton::clicked, this, [this] { Cmd_StartEnc_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(&Timer6, &QTimer::timeout, this, [this] { Timer6_Timer(); });
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  Form_Activate();
}

Rip::~Rip() = default;

std::string Rip::Formattime(long seconds) { return ripper::Formattime(seconds); }

std::string Rip::OutputFolder() const {
  std::string f = Label2->text().toStdString();
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

std::string Rip::Status() const { return Frame6->title().toStdString(); }
void Rip::SetStatus(const std::string& text) { Frame6->setTitle(q(text)); }

void Rip::Form_Activate() {
  const bool jobs = gJobs.Count() > 0;
  if (!jobs) {
    SetStatus("No Files selected to Convert");
    ProgressBar1->setValue(0);
  }
  Cmd_StartEnc->setEnabled(jobs);
  Command4->setEnabled(jobs);
  Command5->setEnabled(jobs);
  Command1->setEnabled(true);
  Command6->setEnabled(true);
  cmd_Addfile->setEnabled(true);
  Command2->setEnabled(false);
}

void Rip::RebuildJobList() {
  Fillist->blockSignals(true);
  Fillist->clear();
  for (int i = 1; i <= gJobs.Count(); ++i) Fillist->addItem(q(JobLine(gJobs.Item(i))));
  Fillist->blockSignals(false);
  gBatchSeconds = BatchSeconds(gJobs);
  const bool jobs = gJobs.Count() > 0;
  Lbl_Blade->setVisible(!jobs);
  Fra_Track->setVisible(jobs);
  Fra_Batch->setVisible(jobs);
  if (jobs) {
    Lbl_TotConvs->setText(QString::number(gJobs.Count()));
    Lbl_TotBatchTime->setText(q(Formattime(gBatchSeconds)));
    Lbl_TotBatchTimeLeft->setText(q(Formattime(gBatchSeconds)));
    Fillist->setCurrentRow(0);
    Fillist_Click();
  }
  SetStatus(ListCaption(Fillist->count(), gBatchSeconds));
}

void Rip::Fillist_Click() {
  const int row = Fillist->currentRow();
  if (row < 0 || row >= gJobs.Count()) return;
  const WavestoProc& job = gJobs.Item(row + 1);
  Fillist->setToolTip(PlainToolTip(q(JobToolTip(job))));
  Lbl_TracRemain->setText(q(Formattime(job.TrackLength)));
  Lbl_PctTrackComplete->setText("0%");
}

void Rip::cmd_Addfile_Click() {
  SelectCDtoWAV dialog(this);
  dialog.exec();
  resumeFrom_ = 0;  // a changed list starts from its first job
  RebuildJobList();
  Form_Activate();
}

void Rip::Command1_Click() {
  frmDir dialog(*this);
  dialog.exec();
  Form_Activate();
}

void Rip::Command4_Click() {
  const int s = Fillist->currentRow();
  if (!MoveJob(gJobs, s, true)) return;
  Fillist->item(s)->setText(q(JobLine(gJobs.Item(s + 1))));
  Fillist->item(s - 1)->setText(q(JobLine(gJobs.Item(s))));
  Fillist->setCurrentRow(s - 1);
}

void Rip::Command5_Click() {
  const int s = Fillist->currentRow();
  if (!MoveJob(gJobs, s, false)) return;
  Fillist->item(s)->setText(q(JobLine(gJobs.Item(s + 1))));
  Fillist->item(s + 1)->setText(q(JobLine(gJobs.Item(s + 2))));
  Fillist->setCurrentRow(s + 1);
}

void Rip::quit() {
  if (saving_) {
    // The recorder finishes its save first (a bounded wait); then the program ends.
    quitPending_ = true;
    return;
  }
  // No reader thread outlives the window: every device closes first.
  mci::SendString("close all");
  gStopRecording = true;
  DoEvents();
  DoEvents();
  Timer1.stop();
  Timer6.stop();
  dialogs::EndProgram(0);
}

void Rip::Command6_Click() { quit(); }

void Rip::closeEvent(QCloseEvent* e) {
  if (saving_) {
    e->ignore();
    quit();
    return;
  }
  e->accept();
  quit();
}

void Rip::setBatchControls(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{Fillist, Command1, Command4, Command5, Command6, cmd_Addfile})
    w->setEnabled(!running);
  Cmd_StartEnc->setEnabled(!running && gJobs.Count() > 0);
  Command2->setEnabled(running);
}

void Rip::Cmd_StartEnc_Click() {
  if (gJobs.Count() == 0 || Timer6.isActive()) return;
  // Refused before anything records, not after the first track has played through.
  std::optional<std::string> why = UnsavableNameReason(OutputFolder());
  if (!why) why = UnwritableFolderReason(OutputFolder());
  if (why) {
    dialogs::MsgBox("The output folder \"" + OutputFolder() + "\" cannot be used: " + *why +
                        "\nPlease choose another output folder.",
                    dialogs::OKOnly + dialogs::Exclamation, "Vyro Conversion Error");
    return;
  }
  // After a Stop the batch goes on with the job that was stopped.
  const int first = resumeFrom_ > 0 && resumeFrom_ <= gJobs.Count() ? resumeFrom_ : 1;
  // Two tracks of the batch never write one file: the later would replace the earlier's unasked.
  if (const std::optional<std::string> shared = SharedOutputReason(gJobs, first)) {
    dialogs::MsgBox(*shared, dialogs::OKOnly + dialogs::Exclamation, "Vyro Conversion Error");
    return;
  }
  // The tracks' files replace files of their names only on the user's Yes; No starts nothing.
  std::vector<std::string> outputs;
  for (int i = first; i <= gJobs.Count(); ++i)
    if (IsCdTrack(gJobs.Item(i).InputFilename)) outputs.push_back(OutputFileOf(gJobs.Item(i), OutputFolder()));
  if (!dialogs::AskBeforeReplacing(outputs, kProgramTitle)) return;
  // What a killed ripper left in the folder goes before the folder is used again.
  RemoveStaleRipFiles(OutputFolder());
  setBatchControls(true);
  gTrackRecording = gTrackSaved = false;
  gBatchStart = RoundedNow();
  // The progress box speaks of this batch from its start: nothing of the batch before stays in it
  // when this one ends before its first progress tick (a track the drive refuses).
  Label3->setText(q("Elapsed " + Formattime(0)));
  Lbl_TotBatchTimeLeft->setText(q(Formattime(gBatchSeconds)));
  jobCounter_ = first - 1;
  converted_ = jobCounter_;
  skipped_.clear();
  resumeFrom_ = 0;
  Timer6.start();
}

void Rip::Timer6_Timer() {
  if (gTrackRecording) return;
  if (gTrackSaved) {
    gTrackRecording = true;
    gTrackSaved = false;
    SetStatus("Copying - Please Wait....");
    std::string why;
    if (!copyTrack(&why)) {
      // The batch ends before the box shows: no job starts while it is up.
      const std::string target = OutputFileOf(gJobs.Item(gCurJob), OutputFolder());
      endBatchKeepingList("Copying to " + ModFile::FileNameOf(target) + " failed - " +
                          std::to_string(converted_) + " Tracks Converted");
      dialogs::MsgBox("The converted track could not be copied to \"" + target + "\": " + why,
                      dialogs::OKOnly + dialogs::Exclamation, "Vyro Conversion Error");
      return;
    }
    ++converted_;
    Command2->setEnabled(true);
    gTrackRecording = false;
    return;
  }
  ++jobCounter_;
  if (jobCounter_ > gJobs.Count()) {
    finishBatch();
    return;
  }
  setBatchControls(true);
  gCurJob = jobCounter_;
  Fillist->setCurrentRow(gCurJob - 1);
  Fillist_Click();
  gStopRecording = false;
  const WavestoProc& job = gJobs.Item(gCurJob);
  if (!IsCdTrack(job.InputFilename)) {
    // Only CD tracks are recorded: this job is passed over and nothing is written for it.
    skipped_.push_back(ModFile::FileNameOf(job.InputFilename));
    SetStatus("Skipped " + ModFile::FileNameOf(job.InputFilename) + " - not an Audio CD track - Track " +
              std::to_string(gCurJob) + " Of " + std::to_string(gJobs.Count()));
    return;
  }
  const int channels = job.StereoRec ? 2 : 1;
  // Nothing of an earlier track may pass for this one.
  std::error_code ec;
  fs::remove(OutputFolder() + kTempName, ec);
  gTrackStart = RoundedNow();
  Timer1.setInterval(500);
  SetStatus("** RECORDING AUDIO ** " + std::to_string(ProgressBar1->value()) + "% Complete " + "Processing Track " +
            std::to_string(gCurJob) + " Of " + std::to_string(gJobs.Count()));
  gStopRecording = false;
  if (!gTrackRecording) {
    gTrackRecording = true;
    int bits = 16, rate = 44100;
    try {
      bits = std::stoi(job.BitsPerSample);
      rate = std::stoi(job.SamplesPerSec);
    } catch (const std::exception&) {
    }
    if (!SelectCDtoWAV::Recit(ProgramFolderText() + "VyroTmp.WAV", job.TrackLength, job.InputFilename, bits, rate,
                              channels, false)) {
      // The recording did not start; the recorder has said why.
      gTrackRecording = false;
      endBatchKeepingList("Recording " + ModFile::FileNameOf(job.InputFilename) + " failed - " +
                          std::to_string(converted_) + " Tracks Converted");
      return;
    }
    // The track's time runs from when it plays and records: starting the media engine can take a
    // while on a busy machine, and that time must not be taken from the track. Its clock starts
    // only then, too: no track time runs out while the recorder's box about a failed start is up.
    gTrackStart = RoundedNow();
    Timer1.start();
  }
}

void Rip::Timer1_Timer() {
  if (gCurJob < 1 || gCurJob > gJobs.Count()) {
    Timer1.stop();
    return;
  }
  const WavestoProc& job = gJobs.Item(gCurJob);
  const long elapsed = std::lround(std::nearbyint(clock().Now() - gTrackStart));
  // A track of no length is done at once (and has no percentage to divide out).
  const long percent = job.TrackLength > 0 ? std::lround(std::nearbyint(elapsed / (job.TrackLength / 100.0))) : 100;
  if (percent < 100) ProgressBar1->setValue(int(percent));
  const long remaining = job.TrackLength - elapsed;
  if (remaining <= 0) {
    Timer1.stop();
    std::string why;
    const bool saved = WriteWav(&why);
    if (!saved) {
      // The batch ends before the box shows: the job tick would otherwise go on while it is up.
      // The track goes by the name the user picked it by, as in the list.
      const std::string box = ModFile::FileNameOf(job.InputFilename) + " could not be saved to \"" + OutputFolder() +
                              kTempName + "\": " + why + "\nNothing was copied to \"" +
                              OutputFileOf(job, OutputFolder()) + "\".";
      endBatchKeepingList("Saving " + ModFile::FileNameOf(job.InputFilename) + " failed - " +
                          std::to_string(converted_) + " Tracks Converted");
      dialogs::MsgBox(box, dialogs::OKOnly + dialogs::Exclamation, "Vyro Conversion Error");
      return;
    }
    gTrackRecording = false;
    gTrackSaved = true;
    return;
  }
  Label3->setText(q("Elapsed " + Formattime(std::lround(std::nearbyint(clock().Now() - gBatchStart)))));
  const std::string status = "Converting " + ModFile::FileNameOf(job.InputFilename) + " - " +
                             std::to_string(ProgressBar1->value()) + "% Complete ";
  SetStatus(status);
  setWindowTitle(q("Vyro CD-Audio to WAV - " + status));
  Lbl_TotBatchTimeLeft->setText(q(Formattime(std::lround(std::nearbyint(gBatchSeconds - (clock().Now() - gBatchStart))))));
  Lbl_TracRemain->setText(q(Formattime(remaining)));
  Lbl_PctTrackComplete->setText(q(std::to_string(percent) + "%"));
}

bool Rip::WriteWav(std::string* error) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Command2->setEnabled(false);
  MCIbas::StopCD();
  DoEvents();
  SetStatus("Saving WAV File - Please Wait....");
  DoEvents();
  const std::string folder = OutputFolder();
  Label2->setText(q(folder));
  const std::string temp = folder + kTempName;
  DoEvents();
  mci::SendString("stop cdaudio");
  DoEvents();
  DoEvents();
  // The name is quoted: a folder may hold blanks. The window's events run while the recorder
  // waits for the drive; a Quit meanwhile waits for the save.
  saving_ = true;
  const int32_t rc = mci::SendString("save capture \"" + temp + "\"");
  saving_ = false;
  if (quitPending_) quit();
  std::string why;
  bool saved = rc == 0 && holdsWave(temp, &why);
  if (rc != 0) why = mci::ErrorText(rc);
  DoEvents();
  DoEvents();
  mci::SendString("close cdaudio");
  MCIbas::StopCD();
  gStopRecording = true;
  WaitUntil(RoundedNow() + 4);
  SetStatus(saved ? "Completed...." : "Saving failed....");
  DoEvents();
  DoEvents();
  QApplication::restoreOverrideCursor();
  Command2->setEnabled(true);
  if (!saved && error) *error = why;
  return saved;
}

bool Rip::copyTrack(std::string* error) {
  const std::string source = OutputFolder() + kTempName;
  const std::string target = OutputFileOf(gJobs.Item(gCurJob), OutputFolder());
  std::error_code ec;
  if (!fs::exists(source, ec)) {
    if (error) *error = "the recording \"" + source + "\" is missing.";
    return false;
  }
  return CopyRecording(source, target, error);
}

void Rip::finishBatch() {
  std::string skipped;
  for (const std::string& name : skipped_) skipped += (skipped.empty() ? "" : ", ") + name;
  if (converted_ == 0) {
    // Nothing was written: no completion is reported, and the list stays as it was. The box names
    // the jobs passed over; there is none when nothing was there to convert.
    endBatchKeepingList("No Files Converted");
    resumeFrom_ = 0;
    if (!skipped_.empty())
      dialogs::MsgBox("Nothing was converted: " + skipped +
                          (skipped_.size() == 1 ? " is not an Audio CD track." : " are not Audio CD tracks."),
                      dialogs::OKOnly + dialogs::Exclamation, "Vyro Conversion Error");
    return;
  }
  Timer1.stop();
  setBatchControls(false);
  Command2->setEnabled(false);
  Lbl_Blade->show();
  Fra_Track->hide();
  Fra_Batch->hide();
  Fillist->clear();
  gJobs.Clear();
  ProgressBar1->setValue(0);
  SetStatus("No Files selected");
  Cmd_StartEnc->setEnabled(false);
  Command6->setEnabled(true);
  dialogs::MsgBox(skipped.empty() ? "Conversion(s) completed"
                                  : "Conversion(s) completed\n\nNot converted, not being Audio CD tracks: " + skipped,
                  dialogs::OKOnly, "Vyro Conversion Complete");
  Timer6.stop();
  jobCounter_ = 0;
  resumeFrom_ = 0;
}

void Rip::endBatchKeepingList(const std::string& status) {
  Timer1.stop();
  Timer6.stop();
  gTrackRecording = gTrackSaved = false;
  resumeFrom_ = gCurJob;
  jobCounter_ = 0;
  ProgressBar1->setValue(0);
  setBatchControls(false);
  SetStatus(status);
}

void Rip::Command2_Click() {
  if (!Timer6.isActive()) return;
  if (gTrackRecording && Timer1.isActive()) {
    // A track records: it is saved into the temporary file only, and the batch ends.
    Timer1.stop();
    SetStatus("Aborting.....");
    gStopRecording = true;
    WaitUntil(RoundedNow() + 1);
    WriteWav();
    DoEvents();
    DoEvents();
    DoEvents();
    Timer1.stop();
    SetStatus("Deleting incomplete files....");
    WaitUntil(RoundedNow() + 1);
    endBatchKeepingList(std::to_string(gCurJob - 1) + " Tracks Converted in " + Lbl_TotBatchTime->text().toStdString());
    return;
  }
  // Between tracks: a saved track is still copied; no next job starts.
  gStopRecording = true;
  int next = jobCounter_ + 1;
  if (gTrackSaved) {
    Timer6_Timer();  // the copy step
    if (!Timer6.isActive()) return;  // the copy failed and ended the batch
  }
  endBatchKeepingList(std::to_string(std::max(0, next - 1)) + " Tracks Converted in " +
                      Lbl_TotBatchTime->text().toStdString());
  resumeFrom_ = next;
}

}  // namespace vyro::ripper
