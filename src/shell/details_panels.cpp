// The details panels' caption shortcuts, the side menu bar and the stream link.
#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/skip.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QCoreApplication>
#include <QMenu>

namespace vyro {
namespace {

using shell::Skip;

}  // namespace

// Each caption maps to a number in gStartupToolFrame, which is stored before mnu_Settings_Click
// runs. An empty collection returns first, so no entry is looked up in it.
void FrmFileOpen::DetailCaption_Click(Label* caption) {
  if (gMovies.Count() == 0) return;
  // These two captions end the animation even when a check below then stops the click; Zoom, Size
  // and Looped end it only after the checks pass.
  if (caption == Lbl_Duration || caption == Lbl_Frames) EndAnim();
  if (SubMain::IsSelectedCDTrack()) return;
  const Movie& m = gMovies.Item(iCurMov());
  if (m.IsTrueQT4() || Lbl_Duro->text() == "Radio") return;
  if (caption == Lbl_Zoom || caption == Lbl_Size || caption == Lbl_Looped) EndAnim();
  DisableAll();
  // Zoom and Size give 1 and Label14 gives 3; any other caption, such as Looped or Duration, gives
  // 4.
  if (caption == Lbl_Zoom || caption == Lbl_Size)
    gStartupToolFrame = 1;
  else if (caption == Label14)
    gStartupToolFrame = 3;
  else
    gStartupToolFrame = 4;
  mnu_Settings_Click();
}

void FrmFileOpen::Label3_Click() {
  if (gMovies.Count() == 0) {
    NonLoaded();
    return;
  }
  // Starts true so that the click goes no further if the check below ends before it assigns a
  // result.
  bool leave = true;
  Skip([&] {
    const Movie& m = gMovies.Item(iCurMov());
    leave = SubMain::IsSelectedCDTrack() || Lbl_Duro->text() == "Radio" || m.IsTrueQT4() || m.IsHTML();
  });
  if (leave) return;
  Skip([&] { EndAnim(); });
  Skip([&] { gStartupToolFrame = 1; });
  Skip([&] { mnu_Settings_Click(); });
  Skip([&] {
    if (Checked(menus::mnu_AllDetOff)) {
      Timer1.stop();
      Lbl_Pos->hide();
      for (Label* l : {Image1, Image2, Image3, Image4}) l->hide();
    }
  });
}

void FrmFileOpen::SideMenu_Click(Label* label) {
  QMenu* menu = label == Label4   ? mnu_Dummy
                : label == Label5 ? mnu_Media
                : label == Label6 ? Mnu_Dummy46
                : label == Label7 ? mnu_Extractor
                : label == Label8 ? mnu_Dummy353
                                  : mnu_Help;
  // The audio animation holds still while the menu is up.
  Skip([&] {
    if (Med_AudAnim->isVisible()) Med_AudAnim->PausePlayback();
  });
  // Runs before the popup so that the menu opens with its items' states already updated.
  Skip([&] { EnabledMenus(); });
  Skip([&] { popup(menu); });
  if (label == Label9) QCoreApplication::processEvents();
  // The File menu resumes it only while the animation switch shows too.
  Skip([&] {
    // Visibility is tested afresh here, so an animation hidden since the pause is not started
    // again.
    if (Med_AudAnim->isVisible() && (label != Label4 || Label2->isVisible())) Med_AudAnim->StartPlayback();
  });
  if (label == Label9) QCoreApplication::processEvents();
}

void FrmFileOpen::Lbl_StreamInfo_Click() {
  // iCurMov is the list row plus one: no selected row gives 0, and valid entries run from 1 to
  // Count().
  const int cur = iCurMov();
  // With no current entry the link does nothing.
  if (cur < 1 || cur > gMovies.Count()) return;
  // Such an entry gets the player's own statistics and returns, leaving Timer1 and the stay-on-top
  // state alone.
  if (gMovies.Item(cur).IsTrueRM()) {
    RealAudio1->RmStatistics(true);
    return;
  }
  if (!Timer1.isActive()) Timer1.start();
  if (Checked(menus::mnu_StayOnTop)) OnTop(0);
  ShowStreamInfo();
}

void FrmFileOpen::Lbl_Volume_DblClick() { StartVolumeControl(true); }

}  // namespace vyro
