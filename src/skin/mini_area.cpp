// Mini mode: the current entry's player fills the window below the toolbar and the slider. The
// geometry comes from skin/mini_fit.h; these members read the window and apply it.
#include "skin/skin_part.h"

#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "skin/mini_fit.h"
#include "skin/video_layout.h"
#include "skin/whole_twips.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QCoreApplication>

namespace vyro::skin {

namespace {

// Writes the sides of a fit that hold a value and leaves the others as the control has them.
// Height and width are kept from going below 0, while top and left may be negative.
void ApplyFit(QWidget* w, const MiniFit& fit) {
  if (fit.height) shell::SetHeight(w, NonNegative(*fit.height));
  if (fit.top) shell::SetTop(w, *fit.top);
  if (fit.width) shell::SetWidth(w, NonNegative(*fit.width));
  if (fit.left) shell::SetLeft(w, *fit.left);
}

}  // namespace

// Reads the window anew at each call, so a fit made after a layout change sees the new places.
// Whether ImageBlob is shown and whether the slider entry is ticked are read separately, because
// the fits do not all test the same one.
MiniFitInput SkinPart::MiniFitOf() const {
  MiniFitInput in;
  in.windowWidth = w_.Width();
  in.windowHeight = w_.Height();
  in.toolbarTop = shell::Top(w_.Img_Toolbar);
  in.toolbarHeight = shell::Height(w_.Img_Toolbar);
  in.blobTop = shell::Top(w_.ImageBlob);
  in.blobHeight = shell::Height(w_.ImageBlob);
  in.blobVisible = shell::Shown(w_.ImageBlob);
  in.readoutHeight = shell::Height(w_.Picture4);
  in.sliderTicked = w_.Checked(menus::mnu_ShowSlider);
  return in;
}

// Takes one of three ways: a RealMedia entry, a selected CD track, or the media player for the
// rest. Does nothing outside mini mode.
void SkinPart::ResizeincSlider() {
  using shell::Skip;
  if (!gMiniMode) return;
  const int cur = w_.iCurMov();
  // Entries count from 1. An index out of range leaves m null, which passes over the RealMedia way
  // but not the two after it.
  const Movie* m = cur >= 1 && cur <= gMovies.Count() ? &gMovies.Item(cur) : nullptr;
  const bool local = m && !Trim(m->Path()).empty();
  if (m && m->IsTrueRM()) {
    Skip([&] {
      if (!w_.Med_Preview->ClipSource().isEmpty()) w_.Med_Preview->setClipSource("");
    });
    Skip([&] { shell::SetLeft(w_.Med_Preview, ParkedLeft); });
    // A local clip is paused before the fit and set going again after the repaint; with
    // SizeSwitchFlag set, both steps are left out.
    Skip([&] {
      if (!w_.SizeSwitchFlag && local && w_.RealAudio1->RmPausable()) w_.RealAudio1->RmPlayPause();
    });
    Skip([&] { ApplyFit(w_.RealAudio1, RealMediaMiniFit(MiniFitOf())); });
    if (!w_.SizeSwitchFlag) {
      Skip([&] { w_.repaint(); });
      Skip([&] {
        if (local && w_.RealAudio1->RmPlayable()) w_.RealAudio1->RmPlayPause();
      });
    }
    return;
  }
  if (SubMain::IsSelectedCDTrack()) {
    Skip([&] {
      w_.Med_Preview->setClipSource("");
      shell::SetLeft(w_.Med_Preview, ParkedLeft);
    });
    return;
  }
  // This first fit gives top and height only; ReposHeightWidth below may replace them and add left
  // and width, so it has to come later.
  Skip([&] { ApplyFit(w_.Med_Preview, MediaPlayerMiniFit(MiniFitOf())); });
  Skip([&] {
    if (RemoteControl().Visible()) {
      w_.SetChecked(menus::mnu_Easy, false);
      RemoteControl().Hide();
    }
  });
  Skip([&] { ReposHeightWidth(); });
  Skip([&] {
    if (w_.Checked(menus::mnu_ShowSlider)) w_.Timer5.start();
  });
  Skip([&] { w_.repaint(); });
}

void SkinPart::ReposHeightWidth() {
  using shell::Skip;
  const int cur = w_.iCurMov();
  if (cur < 1 || cur > gMovies.Count() || Trim(gMovies.Item(cur).Path()).empty()) return;
  // processEvents can run other handlers that change the player, so the clip source and duration
  // are tested after it.
  Skip([&] {
    w_.Med_Preview->PausePlayback();
    QCoreApplication::processEvents();
  });
  if (w_.Med_Preview->ClipSource().isEmpty()) return;
  if (!(w_.Med_Preview->Duration() > 0)) return;
  // The message pass may have run a fit of its own; this one starts again from the window.
  Skip([&] { ApplyFit(w_.Med_Preview, MediaPlayerRefit(MiniFitOf())); });
  Skip([&] { w_.Med_Preview->setDisplaySize(4); });
  Skip([&] { w_.Med_Preview->StartPlayback(); });
  Skip([&] { w_.Med_Preview->setDisplaySize(4); });
}

}  // namespace vyro::skin

namespace vyro {

void FrmFileOpen::ResizeincSlider() { skin_->ResizeincSlider(); }
void FrmFileOpen::ReposHeightWidth() { skin_->ReposHeightWidth(); }

}  // namespace vyro
