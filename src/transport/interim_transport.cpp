// Transport members the shell calls. Interim: the transport, slider and time display replace them.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "store/collection.h"

#include <QAction>
#include <QListWidget>

namespace vyro {

void FrmFileOpen::KeyCommand(int KeyChar) {
  if (gEarlyStartup || KeyChar == 9) return;
  if (gMovies.Count() == 0) {
    NonLoaded();
    return;
  }
  if (filList->currentRow() < 0 || KeyChar == 17) return;
  if (KeyChar == 32) Lbl_PauseGraphic_Click();
}

void FrmFileOpen::ShowSliderStuff(bool ReSizeMarks) {
  if (!Checked(menus::mnu_ShowSlider) && !ReSizeMarks)
    for (Label* l : {Lbl_Line, ImageBlob, Img_MarkIn, Img_MarkOut, Picture4}) l->hide();
}

void FrmFileOpen::NonLoaded() { Mnu_AddMovie_Click(); }

void FrmFileOpen::ShowSliderMiniMode() {
  Img_MarkIn->hide();
  Img_MarkOut->hide();
  if (Lbl_Duro->text() == "N/A" || Lbl_Duro->text() == "Radio") return;
  ToggleCheck(Action(menus::mnu_ShowSlider));
  gMiniMode = true;
  update();
  ShowSliderStuff(false);
}

void FrmFileOpen::RealAudio1_ClipRewound() {
  // The layer has no separate closed event: the end of a start-up clip ends it here.
  if (gStartupClipPlaying) StartupClipEndStep();
  if (Checked(menus::mnu_Looping)) return;
  RealAudio1->setRmViewFlag(false);
  if (RealAudio1->RmPosition() == 0 && iCurMov() < filList->count()) {
    filList->setCurrentRow(iCurMov());
    PendingCommand = "REDO";
  }
}

void FrmFileOpen::Lbl_PlayGraphic_Click() {
  if (gMovies.Count() == 0) {
    NonLoaded();
    return;
  }
  Med_Preview->StartPlayback();
  BuildButton("PLAYON");
}

void FrmFileOpen::Lbl_PauseGraphic_Click() {
  if (gMovies.Count() == 0) return;
  if (ButtonState() == "PLAYING") {
    Med_Preview->PausePlayback();
    BuildButton("PAUSEON");
  } else {
    Med_Preview->StartPlayback();
    BuildButton("PLAYON");
  }
}

}  // namespace vyro
