#pragma once
#include <QDialog>
#include <QTimer>

#include <string>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyro::media {
class MediaPlayer;
}

namespace vyro::ripper {

class WavestoProc;

// The track selection dialog: adds CD tracks as jobs (each timed on the drive), removes and renames
// them, sets their bits, rate and channels, records a test sample and opens the volume control.
// It also carries the recording routines Recit and RecordWave.
class SelectCDtoWAV : public QDialog {
 public:
  explicit SelectCDtoWAV(QWidget* parent = nullptr);

  QListWidget *List1, *List2;
  QPushButton *Command4, *Command6, *Command2, *Cmd_Apply, *Command7, *Cmd_AdjRecLev, *Cmd_RecSamp, *Command3;
  QGroupBox *FraChannels, *FraRate, *FraBits, *FraSettings;
  QRadioButton* Option1[3] = {};  // [1] Stereo, [2] Mono
  QRadioButton* Option2[4] = {};  // [1] 11025, [2] 22050, [3] 44100
  QRadioButton* Option3[2] = {};  // [0] 8 Bits, [1] 16 Bits
  QLabel *Label1, *Label2;
  QTimer Timer1;  // the sample's countdown, 1000 ms

  void Form_Activate();
  void Command4_Click();   // Add track
  void Command6_Click();   // Remove Track
  void Command2_Click();   // Change WAV File name
  void Command3_Click();   // Done
  void List1_Click();
  void List2_Click();
  void Cmd_Apply_Click();
  void Command7_Click();   // Apply to All
  void Cmd_RecSamp_Click();
  void Cmd_AdjRecLev_Click();
  void Timer1_Timer();

  // The add step: `FilesToAdd` is the chosen text ("folder NUL names", or one path); empty opens
  // the open dialog. Emptied on failure.
  void AddMoviesm(std::string& FilesToAdd);
  void RebuildLists();
  void ShowOpts(int WavNo);
  void UpdateOpts();
  void EnableApply();
  static void KillSampFile();
  // The sample file a new sample is recorded to (its name only).
  static std::string SampleName();

  // Starts track `TrackToRec` and records it. With `IS_Sample` the call waits `TimeToRec` seconds
  // (or until gStopRecording), saves into `FileToSaveAs` and stops the CD. Without it, it returns
  // as soon as the recording runs. A recording that fails (a command of the recorder, or the
  // sample's save) shows "There was a problem recording the Track..." with the reason, and gives
  // false with the reason in `error`.
  static bool Recit(const std::string& FileToSaveAs, long TimeToRec, const std::string& TrackToRec, int BitsPerSample,
                    long SamplesPerSec, int StereoorMono, bool IS_Sample, std::string* error = nullptr);
  static bool RecordWave(const std::string& FilenametoSaveas, long TimeToRec, int BitsPerSample, long SamplesPerSec,
                         int Channels, bool IsSample, std::string* error = nullptr);

  int CountdownCounter() const { return counter_; }
  // The player of samples and WAV files (made when first needed; null until then).
  media::MediaPlayer* SamplePlayer() const { return samplePlayer_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void setOptionsEnabled(bool on);
  void setListsEnabled(bool on);
  void sampleButtonsEnabled(bool on);
  void writeOptions(WavestoProc& job) const;
  // Starts the desktop's sound recorder on `file` when one is installed; false when none is.
  bool openInRecorder(const std::string& file);
  // Plays `file` through the program's own media library.
  void playWave(const std::string& file);
  // Stops what plays and lets go of its file.
  void stopWave();

  int counter_ = 0;
  media::MediaPlayer* samplePlayer_ = nullptr;
};

}  // namespace vyro::ripper
