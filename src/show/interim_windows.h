#pragma once
#include <QString>
#include <QWidget>

#include "shell/windows.h"

// Stand-ins for the audio-animation player and the show's cover window until the show sequencer
// builds them; they keep only what the other parts of the main window set and read of them.
namespace vyro::show {

// Med_AudAnim: the audio-animation player of the main window. Parked and hidden; it keeps the name
// of the clip it was given.
class AudAnimPlayer : public QWidget {
 public:
  explicit AudAnimPlayer(QWidget* parent) : QWidget(parent) {}
  QString FileName() const { return fileName_; }
  void setFileName(const QString& name) { fileName_ = name; }

 private:
  QString fileName_;
};

// frmCover: the show's full-screen cover window. No show runs yet, so it never becomes visible.
class CoverWindow : public SubWindow {
 public:
  void Show() override {}
};

CoverWindow& frmCover();

}  // namespace vyro::show
