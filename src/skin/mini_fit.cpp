/*
 * Works out where a mini-mode player sits, from plain numbers. Each fit chooses a top, and
 * FillFrom turns it into the height left below it.
 */
#include "skin/mini_fit.h"

#include "skin/whole_twips.h"

namespace vyro::skin {

// Both values are made whole before subtracting, so top and height add up to the whole window
// height: 6000 and 900 give 5100. A top of 6500 gives 0.
int FillHeight(double windowHeight, double top) {
  return NonNegative(WholeTwips(windowHeight) - WholeTwips(top));
}

namespace {

int Length(double v) { return NonNegative(WholeTwips(v)); }

// The player's top, in whole twips, and the height that fills from there to the window's lower edge.
void FillFrom(MiniFit& fit, const MiniFitInput& in, double top) {
  fit.top = WholeTwips(top);
  fit.height = FillHeight(in.windowHeight, *fit.top);
}

}  // namespace

MiniFit RealMediaMiniFit(const MiniFitInput& in) {
  MiniFit fit;
  fit.left = 0;
  fit.width = Length(in.windowWidth);
  // A shown blob at 600, 100 high, puts the top at 800.
  FillFrom(fit, in, in.blobVisible ? in.blobTop + 2 * in.blobHeight : in.toolbarTop + in.toolbarHeight);
  return fit;
}

MiniFit MediaPlayerMiniFit(const MiniFitInput& in) {
  MiniFit fit;
  FillFrom(fit, in,
           in.sliderTicked ? in.blobTop + in.blobHeight + in.readoutHeight : in.toolbarTop + in.toolbarHeight);
  return fit;
}

MiniFit MediaPlayerRefit(const MiniFitInput& in) {
  MiniFit fit;
  FillFrom(fit, in, in.blobVisible ? in.blobTop + in.blobHeight + in.readoutHeight : in.toolbarHeight);
  fit.width = Length(in.windowWidth);
  fit.left = 0;
  return fit;
}

}  // namespace vyro::skin
