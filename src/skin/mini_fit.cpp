#include "skin/mini_fit.h"

#include "skin/whole_twips.h"

namespace vyro::skin {

int FillHeight(double windowHeight, double top) {
  return NonNegative(WholeTwips(windowHeight) - WholeTwips(top));
}

namespace {

int Length(double v) { return NonNegative(WholeTwips(v)); }

}  // namespace

MiniFit RealMediaMiniFit(const MiniFitInput& in) {
  MiniFit fit;
  fit.left = 0;
  fit.width = Length(in.windowWidth);
  if (in.blobVisible) {
    fit.top = WholeTwips(in.blobTop + 2 * in.blobHeight);
    fit.height = FillHeight(in.windowHeight, *fit.top);
  } else {
    fit.top = WholeTwips(in.toolbarTop + in.toolbarHeight);
    fit.height = FillHeight(in.windowHeight, *fit.top);
  }
  return fit;
}

MiniFit MediaPlayerMiniFit(const MiniFitInput& in) {
  MiniFit fit;
  if (in.sliderTicked) {
    fit.top = WholeTwips(in.blobTop + in.blobHeight + in.readoutHeight);
    fit.height = FillHeight(in.windowHeight, *fit.top);
  } else {
    fit.top = WholeTwips(in.toolbarTop + in.toolbarHeight);
    fit.height = FillHeight(in.windowHeight, *fit.top);
  }
  return fit;
}

MiniFit MediaPlayerRefit(const MiniFitInput& in) {
  MiniFit fit;
  if (in.blobVisible) {
    fit.top = WholeTwips(in.blobTop + in.blobHeight + in.readoutHeight);
    fit.height = FillHeight(in.windowHeight, *fit.top);
  } else {
    fit.top = WholeTwips(in.toolbarHeight);
    fit.height = FillHeight(in.windowHeight, *fit.top);
  }
  fit.width = Length(in.windowWidth);
  fit.left = 0;
  return fit;
}

}  // namespace vyro::skin
