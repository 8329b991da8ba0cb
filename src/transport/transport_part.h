#pragma once
#include <QObject>

namespace vyro {
class FrmFileOpen;
namespace transport {

// The transport, the position slider and the time display in the main window: the position label,
// the slider with its marks and memo points, the slider, reverse-play and step-repeat timers, the
// play and pause hot spots and the single-key command table.
class TransportPart : public QObject {
 public:
  // Makes the part's controls on `window` and sets its timers.
  explicit TransportPart(FrmFileOpen& window);
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // Interim (interim_transport.cpp): the transport, slider and time display replace them.
  void KeyCommand(int KeyChar);
  void ShowSliderStuff(bool ReSizeMarks);
  void NonLoaded();
  void ShowSliderMiniMode();
  void RealAudio1_ClipRewound();
  void Lbl_PlayGraphic_Click();
  void Lbl_PauseGraphic_Click();

 private:
  FrmFileOpen& w_;
};

}  // namespace transport
}  // namespace vyro
