#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/variant.h"

// The audio animation's timer (Timer4, 650 ms) and its on/off switch (Label2), as steps over the
// animation state and a narrow interface of the main window.
namespace vyro::show {

// The animation state, bound to wherever the program keeps it.
struct AnimationFlags {
  bool& gAnimsStopped;
  bool& gAnimClipPlaying;
  bool& gAudioDisplayOn;
  bool& gWarnNoAnims;
  int16_t& gCurAnimIdx;
};

class AnimationControlsHost {
 public:
  virtual ~AnimationControlsHost() = default;
  virtual void EndAnim() = 0;
  virtual std::string ToggleCaption() = 0;  // Label2
  virtual void SetToggle(const std::string& caption, bool italic) = 0;
  virtual void SetToggleCaption(const std::string& caption) = 0;  // the italics stay
  virtual void ShowToggle(bool shown) = 0;
  virtual bool PlayerMuted() = 0;           // Med_AudAnim
  virtual void MutePlayer() = 0;
  virtual double PlayerPosition() = 0;      // frames; fails when it cannot be read
  virtual Variant ClipPlayTime(int index) = 0;  // MoviePlayTime of clip `index`; fails outside the list
  virtual void PlayerFrameMode() = 0;       // position unit 1
  virtual void ParkAndEmptyPlayer() = 0;    // Left 20000, FileName ""
  virtual void PumpEvents() = 0;
  virtual void ShowNextClip() = 0;          // gAnimPresenter.ShowMovie := True (made on first use)
  virtual void Timer4(bool on) = 0;
  virtual int EntryCount() = 0;
  virtual int ClipCount() = 0;
  virtual std::string CurrentKind() = 0;    // upper-case kind of the current entry, "" without one
  virtual void SetCDAutoAnim(bool on) = 0;  // Vyro2.CDAutoAnim
  virtual bool MiniMode() = 0;
  virtual bool MinimalDetails() = 0;
  virtual void HideEntryDetails() = 0;      // FraDetsONOFF(False)
  virtual void NoAnimationsBox() = 0;       // the "No Audio animations" box, inside the stay-on-top bracket
};

// The kinds of entries that get animations.
bool IsAnimationKind(std::string_view upperKind);

// One tick of the animation timer. Steps that fail are skipped; a failure to read the clip's
// position or play time counts as the end of the clip.
void AnimationTick(AnimationFlags& f, AnimationControlsHost& h);

// A click on the switch (also called by the audio set-ups after writing the caption they want
// reversed): "Anim ON" switches off, any other caption switches on for an audio entry.
void AnimationToggle(AnimationFlags& f, AnimationControlsHost& h);

}  // namespace vyro::show
