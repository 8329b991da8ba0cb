/*
 * Runs the audio animation's timer tick and its on/off switch through a host interface and
 * references to shared flags. The switch clears the stop flag, sets the display flag and starts
 * the timer; later ticks check whether the current clip is over and, if so, ask for the next one.
 * Host calls wrapped in shell::Skip may fail without keeping the following steps from running.
 */
#include "show/animation_controls.h"

#include "platform/dialogs/dialogs.h"
#include "shell/skip.h"

#include <array>
#include <exception>

namespace vyro::show {

bool IsAnimationKind(std::string_view upperKind) {
  // "AIFF" and "MIDI" are longer than any kind a name gives (three characters at most).
  static constexpr std::array<std::string_view, 7> Kinds{"MP3", "WAV", "MID", "AIFF", "MIDI", "CDA", "RA"};
  for (std::string_view k : Kinds)
    if (k == upperKind) return true;
  return false;
}

void AnimationTick(AnimationFlags& f, AnimationControlsHost& h) {
  if (f.gAnimsStopped) shell::Skip([&] { h.EndAnim(); });
  shell::Skip([&] {
    if (h.ToggleCaption() == "Anim OFF") h.SetToggleCaption("Anim ON");
  });
  if (f.gAnimClipPlaying) {
    shell::Skip([&] {
      if (!h.PlayerMuted()) h.MutePlayer();
    });
    bool passed = true;  // a reading that fails counts as the end of the clip
    try {
      passed = h.PlayerPosition() > h.ClipPlayTime(f.gCurAnimIdx).toDouble();
    } catch (const dialogs::ProgramEnded&) {
      // Passed on, or the handler below would take the program's end for an unreadable position.
      throw;
    } catch (const std::exception&) {
    }
    if (!passed) {
      // At position 40 of a play time of 100 the clip goes on and the tick just returns. A
      // negative or failing second reading clears the flag, so the next tick moves on to another
      // clip.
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
    shell::Skip([&] { h.PumpEvents(); });
    shell::Skip([&] { h.ShowNextClip(); });
  }
}

void AnimationToggle(AnimationFlags& f, AnimationControlsHost& h) {
  if (h.EntryCount() == 0) {
    shell::Skip([&] { h.Timer4(false); });
    shell::Skip([&] { h.ParkAndEmptyPlayer(); });
    return;
  }
  if (h.ToggleCaption() == "Anim ON") {
    shell::Skip([&] { h.SetCDAutoAnim(false); });
    shell::Skip([&] { h.EndAnim(); });
    return;
  }
  if (f.gWarnNoAnims) {
    shell::Skip([&] {
      if (h.ClipCount() == 0) h.NoAnimationsBox();
    });
    f.gWarnNoAnims = false;
  }
  std::string kind;
  shell::Skip([&] { kind = h.CurrentKind(); });
  if (!IsAnimationKind(kind)) {
    shell::Skip([&] { h.ShowToggle(false); });
    return;
  }
  // This caption lasts until the first tick, which turns it into "Anim ON"; a click before that
  // tick switches on again.
  shell::Skip([&] { h.SetToggle("Anim OFF", true); });
  // Must be cleared before the timer runs, since a tick that finds it set calls EndAnim.
  f.gAnimsStopped = false;
  if (!h.MiniMode()) shell::Skip([&] { h.ShowToggle(true); });
  f.gAudioDisplayOn = true;
  shell::Skip([&] { h.PlayerFrameMode(); });
  shell::Skip([&] { h.SetCDAutoAnim(true); });
  shell::Skip([&] { h.Timer4(true); });
  if (h.MiniMode()) return;
  if (h.MinimalDetails()) shell::Skip([&] { h.HideEntryDetails(); });
}

}  // namespace vyro::show
