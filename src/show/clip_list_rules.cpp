/*
 * Applies the clip list editor's rules to the collection and its settings, without touching a
 * window. Setters compare the new value with the stored one before writing it, because afterwards
 * the difference that marks the collection changed would be lost. The remaining functions turn
 * typed texts, bar positions and stored speeds into one another and keep them within range.
 */
#include "show/clip_list_rules.h"

#include "base/error.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "store/collection.h"
#include "store/mod_file.h"

#include <cmath>

namespace vyro::show {

std::string TooManyClipsText() {
  return "A collection holds at most " + std::to_string(MaxAnimationClips) +
         " animation clips.\r\nRemove a clip before adding another.";
}

bool AddClip(Collection<AudMovies>& clips, Vyro2& settings, std::string_view file) {
  // Checked before anything is built, so a refused clip leaves both list and settings untouched.
  if (clips.Count() >= MaxAnimationClips) return false;
  AudMovies clip;
  clip.MovieName(ModFile::FileNameOf(file));
  clip.Path(ModFile::FolderOf(file));
  clip.MoviePlayTime(Variant::Long(2));
  clip.PlayCount(1);
  clip.Playspeed(Variant::Long(1));
  clips.Add(std::move(clip));
  settings.IsDirty(true);
  return true;
}

void RemoveClip(Collection<AudMovies>& clips, Vyro2& settings, int index) {
  clips.Remove(index);
  settings.IsDirty(true);
}

void SetClipPlayTime(AudMovies& clip, Vyro2& settings, const std::string& text) {
  // The comparison is by text: a stored 2 against "2" is no change, but "2.0" is one, although the
  // number is equal.
  if (clip.MoviePlayTime().toString() != text) settings.IsDirty(true);
  clip.MoviePlayTime(Variant(text));
}

void SetClipSpeed(AudMovies& clip, Vyro2& settings, const std::string& text) {
  if (clip.Playspeed().toString() != text) settings.IsDirty(true);
  clip.Playspeed(Variant(text));
}

void SetRandomOrder(Vyro2& settings, bool on) {
  if (settings.AnimMovRand() != on) settings.IsDirty(true);
  settings.AnimMovRand(on);
}

void SetAutoLaunch(Vyro2& settings, bool on) {
  if (settings.CDAutoAnim() != on) settings.IsDirty(true);
  settings.CDAutoAnim(on);
}

std::string ClipTabCaption(int index, std::string_view movieName) {
  return "Clip - " + std::to_string(index) + " " + std::string(movieName);
}

std::vector<std::string> ClipTabCaptions(const Collection<AudMovies>& clips) {
  std::vector<std::string> captions;
  int i = 0;
  for (const AudMovies& c : clips) captions.push_back(ClipTabCaption(++i, c.MovieName()));
  return captions;
}

// With a length of 120, "abc" and "150" both give "120", "0" gives "1" and " 45 " gives "45".
std::string TypedPlayTime(std::string_view text, double length) {
  const std::string lengthText = NumberText(length);
  if (!IsNumeric(text)) return lengthText;
  const double value = Val(text);
  if (length < value) return lengthText;
  if (value < 1) return "1";
  return Trim(text);
}

int PlayTimeBarValue(std::string_view text) {
  double v = 1;
  try {
    v = Val(text);
  } catch (const Error&) {
  }
  const double whole = RoundHalfEven(v);
  // A text Val fails on keeps the starting value 1. "2.5" gives 2 and "3.5" gives 4; the upper
  // bound is applied before the cast, since a double too large for int has no defined conversion.
  return whole < 1 ? 1 : whole > 2147483647.0 ? 2147483647 : int(whole);
}

std::string SpeedLabelText(int barValue) { return NumberText(barValue / 10.0); }

std::optional<int> SpeedBarValue(const Variant& playspeed) {
  double speed = 0;
  try {
    speed = playspeed.toDouble();
  } catch (const Error&) {
    return std::nullopt;
  }
  if (!std::isfinite(speed)) return std::nullopt;
  // A speed of 1.25 becomes 12.5 and rounds to 12; 3.1 becomes 31 and gives nothing.
  const double bar = RoundHalfEven(speed * 10);
  if (bar < 1 || bar > 30) return std::nullopt;
  return int(bar);
}

}  // namespace vyro::show
