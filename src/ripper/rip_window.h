#pragma once
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vyro::ripper {

inline constexpr const char* kProgramTitle = "Vyro CD-Audio to WAV convertor";

// The ripper's main window: the job list, the output folder, Start, Stop and Quit, and the job
// engine that records the jobs one after another. Every handler is public so tests call it.
class Rip : public QWidget {
 public:
  Rip();
  ~Rip() override;

  // Controls, under the program's names.
  QGroupBox *Frame3, *Frame5, *Frame6, *Frame7, *Fra_Track, *Fra_Batch;
  QListWidget* Fillist;
  QPushButton *cmd_Addfile, *Command4, *Command5, *Command1, *Cmd_StartEnc, *Command2, *Command6;
  QLabel *Label2, *Label3, *Label1, *Lbl_Blade;
  QLabel *Lbl_TracRemain, *Lbl_PctTrackComplete, *Lbl_TotConvs, *Lbl_TotBatchTime, *Lbl_TotBatchTimeLeft;
  QProgressBar* ProgressBar1;
  QTimer Timer6;  // the job tick, 300 ms
  QTimer Timer1;  // the track tick, 500 ms while a track records

  // The window's events.
  void Form_Activate();
  void cmd_Addfile_Click();
  void Command1_Click();
  void Command4_Click();
  void Command5_Click();
  void Fillist_Click();
  void Command6_Click();  // Quit
  void Cmd_StartEnc_Click();
  void Command2_Click();  // Stop
  void Timer6_Timer();
  void Timer1_Timer();
  // Ends the current track's recording: stops the CD and saves the capture into "Vyrotmp.Wav" of
  // the output folder. False, with `error`, when the save failed.
  bool WriteWav(std::string* error = nullptr);

  // Rebuilds the job list's lines from gJobs.
  void RebuildJobList();
  static std::string Formattime(long seconds);
  // The output folder (Label2), ending in "/".
  std::string OutputFolder() const;
  // The status caption (Frame6's title).
  std::string Status() const;
  void SetStatus(const std::string& text);
  // The job counter of the job tick.
  int JobCounter() const { return jobCounter_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void setBatchControls(bool running);
  void finishBatch();
  // Ends the batch at once, the list kept, with `status`: the engine is idle again.
  void endBatchKeepingList(const std::string& status);
  bool copyTrack(std::string* error);
  void quit();

  int jobCounter_ = 0;
  int resumeFrom_ = 0;  // after Stop: the job a later Start begins with
  bool saving_ = false;       // the recorder saves the track; the window's events run meanwhile
  bool quitPending_ = false;  // Quit or a close came during the save: carried out after it
  int converted_ = 0;   // tracks converted in this run of the batch
  std::vector<std::string> skipped_;  // the jobs of this run passed over: no CD tracks
};

}  // namespace vyro::ripper
