#pragma once
#include <QString>
#include <QWidget>

#include "shell/windows.h"

// A stand-in for the audio-animation player until the show sequencer
// builds it; it keeps only what the other parts of the main window set and read of them.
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


}  // namespace vyro::show
