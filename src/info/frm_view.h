#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/controls.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace vyro {
class PictureBox;
class cLogo;
class System;
class SysInfo;
namespace media {
class MediaPlayer;
}
namespace info {

// frmView: one collection entry's properties, its notes and a small player of its own (entry
// mode); or, while gInfoViewMode is "SysInfo", the system information report (report mode). The
// mode is chosen at each activation. Opened modally (dialogs::ShowModal) on a fresh instance.
class frmView : public QDialog {
  Q_OBJECT
 public:
  explicit frmView(QWidget* parent = nullptr);
  ~frmView() override;

  // The events.
  void Form_Load();
  void Form_Resize();
  void Form_Activate();
  void Command1_Click();  // Done: stores the notes, closes
  void Label1_Click();    // Done of the report
  void Label27_Click();   // the notes' font dialog
  void Label28_Click();   // mute on and off
  // Fills the controls from entry Indexno, plainly (no player, no notes).
  void Initialize(int16_t Indexno);
  // The screen's size and colour depth as text.
  std::string GetDispdata();
  // Appends one block per drive to Text2, showing its progress in Text1.
  void Drives();
  // The report text as built at the last activation in report mode (without drive blocks).
  const std::string& ReportText() const { return report_; }

  // Where Drives() takes its roots from (the mounted file systems and the CD drives; tests give
  // folders of their own).
  std::function<std::vector<std::string>()> DriveRoots;

  // Controls.
  PictureBox* picLogo = nullptr;
  QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr,
            *Frame7 = nullptr, *Frame8 = nullptr;
  shell::Label* lblFileName = nullptr;
  shell::Label *Lbl_Dursec = nullptr, *Lbl_durfram = nullptr, *Lbl_Framsec = nullptr, *Lbl_Res = nullptr,
               *Lbl_Zoom = nullptr, *Lbl_Rate = nullptr, *lbl_Vol = nullptr, *lbl_Bal = nullptr,
               *Lbl_Playfullsc = nullptr;
  shell::Label *lblCreated = nullptr, *lblAccessed = nullptr, *lblModified = nullptr, *lblType = nullptr,
               *lblFileSize = nullptr;
  shell::Label *Lbl_Looped = nullptr, *Lbl_Markin = nullptr, *Lbl_Markout = nullptr;
  shell::Label *Lbl_RO = nullptr, *Lbl_Hidden = nullptr, *Lbl_System = nullptr, *Lbl_Archive = nullptr,
               *Lbl_Comp = nullptr;
  media::MediaPlayer* Med_Play = nullptr;
  QPlainTextEdit* Text2 = nullptr;  // the notes (and the report's scratch box)
  QPlainTextEdit* Text1 = nullptr;  // the report
  shell::Label *Label27 = nullptr, *Label28 = nullptr, *Label17 = nullptr, *Label1 = nullptr;
  QPushButton* Command1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void entryMode();
  void reportMode();
  void cdLookup(std::string& proposal);
  void pump(int times = 1);
  std::vector<shell::Label*> valueLabels() const;
  std::vector<shell::Label*> promptLabels_;

  std::string lineBreak_;
  std::unique_ptr<cLogo> logo_;
  std::unique_ptr<System> system_;
  std::unique_ptr<SysInfo> sysInfo_;
  std::string report_;
  bool activated_ = false;
};

}  // namespace info
}  // namespace vyro
