#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/variant.h"

// The rules of the animation clip list editor (frm_AudConfig) that need no window: the list's
// bound, new clips, removal, the play-time and speed values, the two options and the tab captions.
// Every change to the list, to a clip or to an option marks the collection changed, so it is
// offered for saving.
namespace vyro {

class AudMovies;
class Vyro2;
template <class T>
class Collection;

namespace show {

// The collection file brings back at most this many clips; the editor refuses more.
inline constexpr int MaxAnimationClips = 250;
inline constexpr const char* TooManyClipsTitle = "Cannot add Animation";
std::string TooManyClipsText();

// Appends a clip for `file` (name and folder from the path, play time 2, play count 1, speed 1)
// and marks the collection changed. Nothing when the list is full: returns false.
bool AddClip(Collection<AudMovies>& clips, Vyro2& settings, std::string_view file);
// Takes clip `index` out (the clips behind it move up) and marks the collection changed.
void RemoveClip(Collection<AudMovies>& clips, Vyro2& settings, int index);
// A clip's play time or speed as the editor stores it; the collection is marked changed when the
// text differs from the value stored (the editor's bars store their value again as they are set).
void SetClipPlayTime(AudMovies& clip, Vyro2& settings, const std::string& text);
void SetClipSpeed(AudMovies& clip, Vyro2& settings, const std::string& text);
// The two animation options as the editor's boxes set them (random order, automatic start on
// audio-only entries); a change marks the collection changed.
void SetRandomOrder(Vyro2& settings, bool on);
void SetAutoLaunch(Vyro2& settings, bool on);

// "Clip - 3 dance.avi": the tab of clip `index`.
std::string ClipTabCaption(int index, std::string_view movieName);
std::vector<std::string> ClipTabCaptions(const Collection<AudMovies>& clips);

// The play-time box after typing: a text that is no number, or a number above the clip's length,
// becomes the length; a number below 1 (the bar's lowest value) becomes 1.
std::string TypedPlayTime(std::string_view text, double length);
// The play-time bar's value for a play-time text: the whole number, halves to even, at least 1.
int PlayTimeBarValue(std::string_view text);

// The speed label for a speed bar value (1..30): the value / 10 as text, "0.1" to "3".
std::string SpeedLabelText(int barValue);
// The speed bar's value for a stored speed: speed x 10 as a whole number, halves to even;
// nothing when it lies outside 1..30 or the speed is no number (the bar stays where it was).
std::optional<int> SpeedBarValue(const Variant& playspeed);

}  // namespace show
}  // namespace vyro
