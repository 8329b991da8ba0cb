// Full screen (from mini mode), the minimal-details hot spot and the mini-mode slider switch.
#include "art/art.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QAction>
#include <QCoreApplication>

namespace vyro {
namespace {

using shell::Skip;

void CountedWait(int passes) {
  for (int i = 1; i <= passes; ++i)
    if (i % 10 == 0) QCoreApplication::processEvents();
}

}  // namespace

void FrmFileOpen::Lbl_MinMax_Click() {
  const int cur = iCurMov();
  Movie* m = cur >= 1 && cur <= gMovies.Count() ? &gMovies.Item(cur) : nullptr;
  const bool rm = m && m->IsTrueRM();
  const bool local = m && !Trim(m->Path()).empty();
  const bool localRm = rm && local;
  Skip([&] {
    for (Label* l : {Img_MarkIn, Img_MarkOut, Img_Mark1, Img_Mark2, Img_Mark3}) l->hide();
  });
  Skip([&] {
    if (!local) return;
    if (rm) {
      if (!RealAudio1->RmPlayable()) RealAudio1->RmPlayPause();
    } else if (!IsASFASXStream()) {
      Med_Preview->PausePlayback();
    }
  });
  Skip([&] { hide(); });
  Skip([&] { Img_Toolbar->show(); });
  SizeSwitchFlag = true;
  Timer1.stop();
  if (WindowState() == 2) {
    Skip([&] {
      if (localRm && RealAudio1->RmPausable()) RealAudio1->RmPlayPause();
    });
    Skip([&] {
      SetCaption("");
      SetSizableBorder(false);
    });
    Skip([&] {
      SetWindowState(0);
      Move(0, Top());
      SetSize(shell::NormalWidth, shell::NormalHeight);
    });
    // The window stays hidden until the end shows it once. Shown and hidden again in between, it
    // reached the window manager as a showing, a withdrawal and a second showing in quick
    // succession; a window manager still busy with the first dropped the second, and the window
    // never came back on the screen.
    Skip([&] {
      Img_Toolbar->show();
      SetSize(shell::NormalWidth, shell::NormalHeight);
    });
    Skip([&] {
      if (localRm && RealAudio1->RmPausable()) RealAudio1->RmPlayPause();
    });
    Skip([&] {
      const shell::Size at = shell::CentredOn(screenWidthTwips(), screenHeightTwips(), Width(), Height());
      Move(at.width, at.height);
    });
    Skip([&] { Img_Toolbar->setPixmap(QPixmap::fromImage(art::SkinPicture(art::pic::MiniToolbar))); });
    Skip([&] { Lbl_MinMax->setToolTipText("Full Screen Mode"); });
    // The sizable mini window is back, with its title.
    Skip([&] { SetCaption(shell::MiniCaption); });
    if (rm) CountedWait(30);
  } else {
    Skip([&] {
      if (localRm && RealAudio1->RmPausable()) RealAudio1->RmPlayPause();
    });
    Skip([&] { SetSizableBorder(false); });
    Skip([&] {
      const shell::Size s = shell::FullScreenSize(screenWidthTwips(), screenHeightTwips(), shell::Height(Img_Toolbar));
      SetSize(s.width, s.height);
    });
    Skip([&] { SetCaption(""); });
    Skip([&] {
      if (!IsASFASXStream()) Med_Preview->PausePlayback();
    });
    Skip([&] { Img_Toolbar->setPixmap(QPixmap::fromImage(art::SkinPicture(art::pic::Graph))); });
    Skip([&] { Lbl_MinMax->setToolTipText("Sizable Mode"); });
    Skip([&] { SetWindowState(2); });
    Skip([&] {
      if (Checked(menus::mnu_AllDetOff)) Lbl_Name->hide();
    });
    if (localRm) CountedWait(40);
  }
  Skip([&] { show(); });
  if (rm) {
    Skip([&] {
      RealAudio1->show();
      if (local && RealAudio1->RmPlayable()) RealAudio1->RmPlayPause();
    });
  } else {
    Skip([&] {
      if (SubMain::IsSelectedCDTrack() || Med_Preview->ClipSource().isEmpty()) return;
      Med_Preview->PausePlayback();
      QCoreApplication::processEvents();
      Med_Preview->StartPlayback();
      if (!IsASFASXStream()) Med_Preview->StartPlayback();
    });
  }
  SizeSwitchFlag = false;
  gAnimClipPlaying = false;
  Timer1.stop();
  Timer6.stop();
}

void FrmFileOpen::Lbl_MinDets_Click() {
  for (Label* l : {Img_Mark1, Img_Mark2, Img_Mark3}) l->hide();
  if (MenuEnabled(menus::mnu_AllDetOff)) mnu_AllDetOff_Click();
}

void FrmFileOpen::Lbl_MinDets_DblClick() {
  if (MenuEnabled(menus::mnu_AllDetOff) && Checked(menus::mnu_AllDetOff)) mnu_Position_Click();
}

void FrmFileOpen::Lbl_SliderMiniMode_Click() { ShowSliderMiniMode(); }

}  // namespace vyro
