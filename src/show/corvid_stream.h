#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "base/variant.h"

// The audio-animation presenter: it chooses the next animation clip, in list order or at random,
// places it beside the audio entry for the display mode and starts it, muted, in the animation
// player. The main window's animation timer (Timer4) drives it.
namespace vyro {

class AudMovies;

namespace show {

// The next number in [0, 1). The program uses an unseeded generator; tests script the numbers.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Next() = 0;
};

class ProgramRandom : public RandomSource {
 public:
  double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_;
};

// The size and place of a clip in twips, and what becomes of the "Anim Oversize" label.
struct ClipBoxInputs {
  bool miniMode = false;
  bool minimalDetails = false;         // "Show Minimal Details" ticked
  bool positionEditorVisible = false;  // Frm_Posit open
  double windowWidth = 0, windowHeight = 0;
  int32_t size = 0, xPos = 0, yPos = 0;  // the clip's own
  double nameTop = 0, nameHeight = 0;    // Lbl_Name
  double markerLeft = 0;                 // LblMarker
  double label5Left = 0;                 // Label5
  double label10Height = 0;              // Label10
  double oversizeTop = 0;                // Lbl_Oversize: the lowest line a clip may reach
};
struct ClipBox {
  double left = 0, top = 0, width = 0, height = 0;
  bool fellBack = false;               // oversize: the default box, the player hidden
  std::optional<bool> oversizeShown;   // unset: the label keeps its state
};
ClipBox PlaceClip(const ClipBoxInputs& in);

// The choice of the next clip. In random order at most 5 draws are made while the index equals the
// last random choice; in list order the index goes up by one; either way it wraps to 1. Returns
// the number of draws made.
int ChooseClip(int16_t& curAnimIdx, int16_t& lastRandomClip, int clipCount, bool randomOrder, RandomSource& random);

// A stored clip speed above 5, or of 0 or less, becomes 1 for the next showing.
Variant RepairedClipSpeed(const Variant& playspeed);

// What the presenter uses of the main window, the animation state and the animation player.
class AnimationHost {
 public:
  virtual ~AnimationHost() = default;
  virtual bool AnimsStopped() = 0;      // gAnimsStopped
  virtual bool ShowVids() = 0;          // Vyro2.ShowVids
  virtual bool RandomOrder() = 0;       // Vyro2.AnimMovRand
  virtual int ClipCount() = 0;
  virtual AudMovies& Clip(int index) = 0;  // fails outside 1..ClipCount()
  virtual int16_t& CurAnimIdx() = 0;       // gCurAnimIdx
  virtual void SetClipPlaying(bool playing) = 0;  // gAnimClipPlaying
  virtual ClipBoxInputs Layout() = 0;  // the window's geometry and modes (the clip's own values are filled in)
  virtual void ShowOversize(bool shown) = 0;
  virtual bool EditorVisible() = 0;    // frm_AudConfig shown
  virtual void SetEditorCaption(const std::string& caption) = 0;
  // The animation player.
  virtual void HideAndParkPlayer() = 0;  // hidden, Left 20000, the picture filling its box
  virtual void PlacePlayer(const ClipBox& box) = 0;
  // FileName, the bare picture with click events, frame units, position 0, the rate, the section
  // 0 to the play time, the play count, muted: in this order. A rate the player refuses fails.
  virtual void SetUpPlayer(const std::string& file, const Variant& rate, const Variant& playTime, int16_t playCount) = 0;
  virtual void ShowAndPlay() = 0;
  virtual bool PlayerHoldsFile() = 0;
};

class CorvidStream {
 public:
  explicit CorvidStream(AnimationHost& host, RandomSource& random) : host_(host), random_(random) {}
  // Assigning any value runs the presenter once; the value is ignored. A failing step ends the call
  // there (the failure goes to the caller); what was done stays done.
  void ShowMovie(bool value);
  bool ShowMovie() const { return showMovie_; }
  int16_t LastRandomClip() const { return lastRandomClip_; }
  int LastDraws() const { return lastDraws_; }

 private:
  AnimationHost& host_;
  RandomSource& random_;
  bool showMovie_ = false;
  int16_t lastRandomClip_ = 0;
  int lastDraws_ = 0;
};

}  // namespace show
}  // namespace vyro
