#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QEvent;

namespace vyro {
class FrmFileOpen;
namespace shell {
class Label;
}
namespace transport {

class FrmPosition;
enum class StepMember;
enum class SliderMode;

// The clock of the slider's short waits (the glide and the sweep wait just over 20 ms per step,
// letting pending events run). The program measures real time; tests install a virtual clock.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual int64_t NowMs() = 0;
  // Runs pending events once while waiting.
  virtual void Pump() = 0;
};
// Installs the clock for the whole program (nullptr: the real one); returns the previous one.
std::unique_ptr<WaitClock> ExchangeWaitClock(std::unique_ptr<WaitClock> clock);
WaitClock& CurrentWaitClock();

// The transport, the position slider and the time display in the main window: the position label,
// the slider with its marks and memo points, the slider, drag, reverse-play and step-repeat timers,
// the play, pause, step and speed hot spots, the single-key command table and the digital readout.
class TransportPart : public QObject {
 public:
  // Makes the part's controls on `window` and sets its timers.
  explicit TransportPart(FrmFileOpen& window);
  ~TransportPart() override;
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // ---- the slider's arithmetic and timer
  void SetposAsPct(int16_t& PctIn, std::string& Marker);
  int32_t TimeAsPct();
  double TimeAsPctUnfmt(int32_t SecsIn);
  std::optional<int32_t> PosPctToSecs();
  std::optional<double> PosPctToSecsMark(int16_t InOut);
  void Timer5_Timer();
  // ---- layout and switches
  void ShowSliderStuff(bool ReSizeMarks);
  void mnu_ShowSliderDummy();
  void ShowSliderMiniMode();
  void LayOutMiniTrack();
  // ---- dragging, clicking, marks and memo points
  void ImageBlob_MouseDown(int Button, int Shift, double X, double Y);
  void ImageBlob_MouseMove(int Button, int Shift, double X, double Y);
  void ImageBlob_MouseUp(int Button, int Shift, double X, double Y);
  void Lbl_Line_MouseUp(int Button, int Shift, double X, double Y);
  void Lbl_Line_Click();
  void Timer3_Timer();
  void MarkIn_MouseDown(int Button, int Shift, double X, double Y);
  void MarkIn_MouseMove(int Button, int Shift, double X, double Y);
  void MarkIn_MouseUp(int Button, int Shift, double X, double Y);
  void MarkOut_MouseDown(int Button, int Shift, double X, double Y);
  void MarkOut_MouseMove(int Button, int Shift, double X, double Y);
  void MarkOut_MouseUp(int Button, int Shift, double X, double Y);
  void Memo_MouseUp(shell::Label* Memo, int Button, int Shift, double X, double Y);
  // Places the next memo point at P; returns its number (1, 2 or 3).
  int PlaceMemo(double P);
  // ---- transport commands
  void Img_Play_Click();
  void Image8_Click();
  bool PreviewPlaying();
  void Step(StepMember m);
  void StepHotspot_MouseDown(shell::Label* Hotspot);
  void StepHotspot_MouseUp(shell::Label* Hotspot);
  void StepHotspot_Click(shell::Label* Hotspot);
  void Timer8_Timer();
  void SpeedHotspot_Click(shell::Label* Hotspot);
  void Lbl_Volgraphic_Click();
  void NonLoaded();
  void ZoomFromRemote();
  void Lbl_PlayGraphic_Click();
  void Lbl_PauseGraphic_Click();
  void RealAudio1_ClipRewound();
  void RealAudio1_ClipFinished();
  void KeyCommand(int KeyChar);
  // ---- reverse play
  void Lbl_PlayGraphic_MouseUp(int Button, int Shift);
  void EnableReverse();
  void Timer7_Timer();
  // ---- the readout
  void DisplayDigital(shell::Label* DisplayPic, std::string& Strin, int16_t RGB);
  void UpdateDigital(int16_t WhattoMove);
  void Picture4_Click();
  FrmPosition* Frm_Position();
  void UnloadFrm_Position();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The current entry's back end: a CD track, a media-player entry or a RealMedia entry.
  enum class Back { None, Cd, Media, Rm };
  Back BackEnd() const;
  bool EntryIsRm() const;
  // The current entry's length in seconds as the readers use it; nullopt: unknown.
  std::optional<double> LengthSeconds() const;
  // The release of the thumb (also run by the strip and the memo points).
  void Release(int Button, double X);
  // Runs the drag step `step` of a pressed control until the control stands still under the
  // pointer; returns the pointer's X from the control's left edge then.
  double FollowPointer(shell::Label* control, double x, const std::function<void(double)>& step);
  void WaitStep(int64_t startMs);
  void Pump();
  void Sweep();
  // The track and its click strip laid out for a display mode.
  void LayOutTrack(SliderMode mode);
  void SendSpaceToViewer();
  void StopAnimPlayer();
  void StartAnimPlayer();
  void RestoreTail();

  FrmFileOpen& w_;
  std::unique_ptr<FrmPosition> position_;
};

}  // namespace transport
}  // namespace vyro
