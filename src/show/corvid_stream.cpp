/*
 * Chooses the next audio-animation clip, works out its box and starts it through AnimationHost.
 * ShowMovie ties the steps together: ChooseClip updates the shared index, PlaceClip computes from
 * the layout and the clip's own values, and the host applies the result to the player. The last
 * random choice is kept between calls so that an immediate repeat can be avoided.
 */
#include "show/corvid_stream.h"

#include "store/audmovies.h"

#include <cmath>

namespace vyro::show {

namespace {

constexpr double DefaultWidth = 5550;
constexpr double DefaultHeight = 3232.5;
constexpr double NormalWidth = 3700;
constexpr double NormalHeight = 2155;
constexpr int MaxDraws = 5;

}  // namespace

ClipBox PlaceClip(const ClipBoxInputs& in) {
  ClipBox b;
  if (in.minimalDetails) {
    if (in.size > 0) {
      b.width = b.height = in.size;
    } else {
      b.width = DefaultWidth;
      b.height = DefaultHeight;
    }
    // A position of 0 means none is set, so the clip is centred. With a window height of 9000, the
    // default height and a Label10 of 300, top is 4500 - 1616.25 - 300 = 2583.75.
    b.top = in.yPos != 0 ? in.yPos : in.windowHeight / 2 - b.height / 2 - in.label10Height;
    b.left = in.xPos != 0 ? in.xPos : in.windowWidth / 2 - b.width / 2 + in.label5Left;
  } else {
    b.width = NormalWidth;
    b.height = NormalHeight;
    b.top = in.nameTop + 1.5 * in.nameHeight;
    // Centred between the marker and the right edge: a width of 12000 and a marker at 4000 give
    // 4000 + 4000 - 1850 = 6150.
    b.left = in.markerLeft + (in.windowWidth - in.markerLeft) / 2 - b.width / 2;
  }
  if (in.miniMode) {
    b.oversizeShown = false;
  } else if (!in.positionEditorVisible) {
    const bool oversize = b.left + b.width > in.windowWidth || b.top + b.height > in.oversizeTop;
    if (oversize) {
      b.fellBack = true;
      b.width = DefaultWidth;
      b.height = DefaultHeight;
      b.top = in.nameTop + 1.5 * in.nameHeight;
      b.left = in.windowWidth / 2 - DefaultWidth / 2 + in.label5Left;
    }
    b.oversizeShown = oversize;
  }
  return b;
}

int ChooseClip(int16_t& curAnimIdx, int16_t& lastRandomClip, int clipCount, bool randomOrder, RandomSource& random) {
  int draws = 0;
  if (randomOrder) {
    int counter = 0;
    while (curAnimIdx == lastRandomClip) {
      // Bounds the loop when a repeat cannot be avoided: with a single clip all five draws give 1,
      // and clip 1 plays again.
      if (++counter > MaxDraws) break;
      curAnimIdx = int16_t(std::floor(random.Next() * clipCount + 1));
      ++draws;
    }
    lastRandomClip = curAnimIdx;
  } else {
    curAnimIdx = int16_t(curAnimIdx + 1);
  }
  // Also brings back an index left too high after clips were removed.
  if (curAnimIdx > clipCount) curAnimIdx = 1;
  if (curAnimIdx <= 1) curAnimIdx = 1;
  return draws;
}

Variant RepairedClipSpeed(const Variant& playspeed) {
  Variant v = playspeed;
  if (v.toDouble() > 5) v = Variant::Long(1);
  if (v.toDouble() <= 0) v = Variant::Long(1);
  return v;
}

void CorvidStream::ShowMovie(bool /*value*/) {
  lastDraws_ = 0;
  if (host_.AnimsStopped() || host_.ClipCount() == 0 || !host_.ShowVids()) return;
  int16_t& cur = host_.CurAnimIdx();
  ClipBoxInputs layout = host_.Layout();
  // While the position editor is open the index stays, so the clip being placed is the one shown
  // again.
  if (!layout.positionEditorVisible)
    lastDraws_ = ChooseClip(cur, lastRandomClip_, host_.ClipCount(), host_.RandomOrder(), random_);
  AudMovies& clip = host_.Clip(cur);
  const std::string file = clip.Path() + clip.MovieName();
  const int16_t playCount = clip.PlayCount();
  host_.HideAndParkPlayer();
  host_.SetClipPlaying(true);
  layout.size = clip.Size();
  layout.xPos = clip.XPos();
  layout.yPos = clip.Ypos();
  const ClipBox box = PlaceClip(layout);
  host_.PlacePlayer(box);
  if (box.oversizeShown) host_.ShowOversize(*box.oversizeShown);
  host_.SetUpPlayer(file, clip.Playspeed(), clip.MoviePlayTime(), playCount);
  // Comes after the set-up, so this showing used the stored speed and the repaired one counts from
  // the next.
  clip.Playspeed(RepairedClipSpeed(clip.Playspeed()));
  if (host_.EditorVisible())
    host_.SetEditorCaption("Configure Audio Animation - Now playing clip - " + std::to_string(cur));
  host_.ShowAndPlay();
  // Without a file there is nothing to wait for; clearing the flag lets the next tick try another
  // clip.
  if (!host_.PlayerHoldsFile()) host_.SetClipPlaying(false);
}

}  // namespace vyro::show
