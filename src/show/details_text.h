#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/variant.h"

// The texts of the entry details panel and of the collection totals, from an entry's stored
// values. A value that cannot be read as a number shows "N/A", never the text of the entry shown
// before.
namespace vyro {

class Movie;
template <class T>
class Collection;

namespace show {

// Balance, stored plus 1000: 1000 shows "0", 1500 "0.5", 0 "-1".
std::string BalanceText(const Variant& balance);
// The section played: "All" while both ends are empty, else "2.5 - 10.0".
std::string ActiveSeqText(const Variant& loopStart, const Variant& loopEnd);
// A length in seconds as minutes and seconds: rounded to whole seconds once, then split, so
// 125 shows "2m 05s" and 59.6 shows "1m 00s". "N/A" for a value that is no number.
std::string DurationText(const Variant& durationTime);
// The same split with a colon, for a length the preview player has just reported: "2:05".
std::string DurationColonText(double seconds);
// Whether the stored length is a number not above 0, so the preview player's length replaces it.
bool DurationWantsPlayerLength(const Variant& durationTime);
// Frames: "N/A" when not above 0 or no number, else the whole number.
std::string FramesText(const Variant& durationFrames);
// The file size text in bytes as megabytes: "100.0 Mb" from 100 Mb on, "1.00 Mb" below, and
// "Unknown" for a size that shows as 0.00 Mb.
std::string SizeText(std::string_view size);
// Playspeed in tenths: 10 shows "1x", 5 "0.5x".
std::string SpeedText(int32_t playspeed);
// Volume attenuation: 0 shows "Full", else the number.
std::string VolumeText(int16_t volume);
std::string LoopedText(bool loopForever);
// A RealMedia clip's length in milliseconds: "125.5(s)"; "N/A" for a length not above 0.
std::string RealDurationText(double lengthMs);
std::string ResolutionText(double width, double height);  // "320 x 240"

// How the kind of the current entry fills Resolution and Zoom.
enum class DetailsKind {
  AudioOnly,  // CDA, MP3, WAV, WMA, SND, MID: Resolution and Zoom "N/A"
  Picture,    // MPG, PEG, ASF, ASX, AVI, WMV, M1V: the preview player's source size, stored
  RealMedia,  // RM: the RealMedia clip size, stored
  Other,
};
DetailsKind DetailsKindOf(std::string_view upperKind);

// The display-name label: the name cut to 79 characters; a name longer than 40 characters takes
// two lines at 8 points (its first 40 characters, a carriage return, the rest), else one line at
// 14 points.
struct NameCaption {
  std::string caption;
  int points = 14;
  bool twoLines = false;
};
NameCaption DisplayNameCaption(std::string_view name);

// What the players and the CD report about the media now loaded, for the details of an entry.
// A reading the player cannot give is left unset.
struct DetailsReadings {
  bool cdSelection = false;   // the playlist selection is an audio-CD track
  std::string cdStatusText;   // the CD position text, whose last 7 characters are the track's length
  std::string currentKind;    // upper-case kind of the current entry's MovieName
  bool previewHoldsFile = false;
  std::optional<double> previewDuration;
  std::optional<double> sourceWidth, sourceHeight;  // pixels of the preview player's picture
  std::string codec1;                               // description of the preview player's first codec
  std::optional<double> realLengthMs;               // the RealMedia control's clip
  std::optional<double> realWidth, realHeight;
};

// The ten value texts of the entry details, and what goes with them.
struct EntryDetailsTexts {
  std::string Lbl_Duro, Lbl_Frameo, Lbl_Speedo, Lbl_Sizeo, Lbl_Loopo, Lbl_Zoomo, Lbl_Volo, Lbl_Reso, Lbl_Balo,
      Lbl_Acto;
  std::optional<std::string> storeResolution;  // the current entry's Resolution becomes this
  std::optional<double> newDurationTime;       // the entry's DurationTime becomes the player's length
  bool sliderOff = false;                      // no length, or no picture: the slider is switched off
  bool hidePosition = false;                   // a web page shows no position text
};
EntryDetailsTexts DetailsOf(const Movie& e, const DetailsReadings& r);

// The collection totals: Total Frames ("000"), Total Time ("0.00" and " (s)"), Total Clips. Each
// entry's seconds come from DurationSeconds (a CD track's "03m 25s" counts 205 s; a text that
// cannot be read counts 0), its frames from the number its frame count starts with.
struct CollectionTotals {
  std::string frames;
  std::string time;
  std::string clips;
};
CollectionTotals TotalsOf(const Collection<Movie>& movies);

}  // namespace show
}  // namespace vyro
