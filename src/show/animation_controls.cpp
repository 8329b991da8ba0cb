#include "show/animation_controls.h"

#include "platform/dialogs/dialogs.h"

#include <array>
#include <exception>

namespace vyro::show {

namespace {

template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
  }
}

}  // namespace

bool IsAnimationKind(std::string_view upperKind) {
  // "AIFF" and "MIDI" are longer than any kind a name gives (three characters at most).
  static constexpr std::array<std::string_view, 7> Kinds{"MP3", "WAV", "MID", "AIFF", "MIDI", "CDA", "RA"};
  for (std::string_view k : Kinds)
    if (k == upperKind) return true;
  return false;
}

void AnimationTick(AnimationFlags& f, AnimationControlsHost& h) {
  if (f.gAnimsStopped) Step([&] { h.EndAnim(); });
  Step([&] {
    if (h.ToggleCaption() == "Anim OFF") h.SetToggle("Anim ON", false);
  });
  if (f.gAnimClipPlaying) {
    Step([&] {
      if (!h.PlayerMuted()) h.MutePlayer();
    });
    bool passed = true;  // a reading that fails counts as the end of the clip
    try {
      passed = h.PlayerPosition() > h.ClipPlayTime(f.gCurAnimIdx).toDouble();
    } catch (const dialogs::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
    }
    if (!passed) {
      bool negative = true;
      try {
        negative = h.PlayerPosition() < 0;
      } catch (const dialogs::ProgramEnded&) {
        throw;
      } catch (const std::exception&) {
      }
      if (negative) f.gAnimClipPlaying = false;
      return;
    }
    f.gAnimClipPlaying = false;
  }
  if (f.gAudioDisplayOn) {
    Step([&] { h.PumpEvents(); });
    Step([&] { h.ShowNextClip(); });
  }
}

void AnimationToggle(AnimationFlags& f, AnimationControlsHost& h) {
  if (h.EntryCount() == 0) {
    Step([&] { h.Timer4(false); });
    Step([&] { h.ParkAndEmptyPlayer(); });
    return;
  }
  if (h.ToggleCaption() == "Anim ON") {
    Step([&] { h.SetCDAutoAnim(false); });
    Step([&] { h.EndAnim(); });
    return;
  }
  if (f.gWarnNoAnims) {
    Step([&] {
      if (h.ClipCount() == 0) h.NoAnimationsBox();
    });
    f.gWarnNoAnims = false;
  }
  std::string kind;
  Step([&] { kind = h.CurrentKind(); });
  if (!IsAnimationKind(kind)) {
    Step([&] { h.ShowToggle(false); });
    return;
  }
  Step([&] { h.SetToggle("Anim OFF", true); });
  f.gAnimsStopped = false;
  if (!h.MiniMode()) Step([&] { h.ShowToggle(true); });
  f.gAudioDisplayOn = true;
  Step([&] { h.PlayerFrameMode(); });
  Step([&] { h.SetCDAutoAnim(true); });
  Step([&] { h.Timer4(true); });
  if (h.MiniMode()) return;
  if (h.MinimalDetails()) Step([&] { h.HideEntryDetails(); });
}

}  // namespace vyro::show
