// Transport members the shell calls. Interim: the transport, slider and time display replace them.
#include "transport/transport_part.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "store/collection.h"

#include <QAction>
#include <QListWidget>

namespace vyro::transport {

void TransportPart::KeyCommand(int KeyChar) {
  if (gEarlyStartup || KeyChar == 9) return;
  // With an empty collection, a key that gets this far leads to the Add Movie handler through
  // NonLoaded.
  if (gMovies.Count() == 0) {
    w_.NonLoaded();
    return;
  }
  if (w_.filList->currentRow() < 0 || KeyChar == 17) return;
  if (KeyChar == 32) w_.Lbl_PauseGraphic_Click();
}

void TransportPart::ShowSliderStuff(bool ReSizeMarks) {
  if (!w_.Checked(menus::mnu_ShowSlider) && !ReSizeMarks)
    for (Label* l : {w_.Lbl_Line, w_.ImageBlob, w_.Img_MarkIn, w_.Img_MarkOut, w_.Picture4}) l->hide();
}

void TransportPart::NonLoaded() { w_.Mnu_AddMovie_Click(); }

// The marks go before the test on Lbl_Duro, so an "N/A" or "Radio" entry loses them although the
// rest is skipped. The menu check is toggled first because ShowSliderStuff(false) reads it to
// decide whether to hide the slider.
void TransportPart::ShowSliderMiniMode() {
  w_.Img_MarkIn->hide();
  w_.Img_MarkOut->hide();
  if (w_.Lbl_Duro->text() == "N/A" || w_.Lbl_Duro->text() == "Radio") return;
  w_.ToggleCheck(w_.Action(menus::mnu_ShowSlider));
  gMiniMode = true;
  w_.update();
  w_.ShowSliderStuff(false);
}

void TransportPart::RealAudio1_ClipRewound() {
  // The layer has no separate closed event: the end of a start-up clip ends it here.
  if (gStartupClipPlaying) w_.StartupClipEndStep();
  if (w_.Checked(menus::mnu_Looping)) return;
  w_.RealAudio1->setRmViewFlag(false);
  // iCurMov counts from 1 and rows from 0, so the same number selects the following entry: 2 of 3
  // selects row 2, the third. On the last entry the test fails and the selection stays.
  if (w_.RealAudio1->RmPosition() == 0 && w_.iCurMov() < w_.filList->count()) {
    w_.filList->setCurrentRow(w_.iCurMov());
    w_.PendingCommand = "REDO";
  }
}

void TransportPart::Lbl_PlayGraphic_Click() {
  if (gMovies.Count() == 0) {
    w_.NonLoaded();
    return;
  }
  w_.Med_Preview->StartPlayback();
  w_.BuildButton("PLAYON");
}

void TransportPart::Lbl_PauseGraphic_Click() {
  if (gMovies.Count() == 0) return;
  // The button's state decides here, not the player's; in a state other than "PLAYING" the click
  // starts playback.
  if (w_.ButtonState() == "PLAYING") {
    w_.Med_Preview->PausePlayback();
    w_.BuildButton("PAUSEON");
  } else {
    w_.Med_Preview->StartPlayback();
    w_.BuildButton("PLAYON");
  }
}

}  // namespace vyro::transport
