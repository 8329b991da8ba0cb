// Status, menu and animation members the shell calls. Interim: the show sequencer, status display
// and audio animation replace them.
#include "show/show_part.h"

#include "base/strings.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "show/interim_windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/mod_file.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace vyro::show {

void ShowPart::EndAnim() {
  gAnimsStopped = true;
  w_.Label2->setText("Anim OFF");
  QFont f = w_.Label2->font();
  f.setItalic(false);
  w_.Label2->setFont(f);
  w_.Timer4.stop();
}

void ShowPart::EnabledMenus() {
  for (QMenu* m : {w_.mnu_Help, w_.mnu_Dummy, w_.mnu_Dummy353, w_.mnu_Media, w_.Mnu_Dummy46, w_.mnu_Extractor})
    m->setEnabled(true);
  const bool any = w_.filList->count() > 0;
  for (std::string_view name : {menus::mnu_AllDetOff, menus::mnu_Remove, menus::mnu_SaveShow, menus::mnu_Settings,
                                menus::mnu_SectionName, menus::mnu_Advmovie, menus::mnu_RetMovie,
                                menus::Mnu_PlayshwithMouse})
    w_.Action(name)->setEnabled(any);
  for (std::string_view name : {menus::mnu_Extract, menus::Mnu_BackdropHi, menus::Mnu_Createscr})
    w_.Action(name)->setEnabled(false);
}

void ShowPart::Updatecoldets() {
  if (gMovies.Count() == 0) {
    w_.Label15->setText("");
    w_.Label12->setText("");
    w_.Label11->setText("");
    return;
  }
  w_.CollectionTotTime();
}

void ShowPart::DisableAll() {
  for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Lbl_Zoom, w_.Lbl_Volume,
                   w_.Lbl_Res, w_.lbl_Bal, w_.Lbl_Active})
    l->setEnabled(false);
}

void ShowPart::EnableAll() {
  for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Lbl_Zoom, w_.Lbl_Volume,
                   w_.Lbl_Res, w_.lbl_Bal, w_.Lbl_Active})
    l->setEnabled(true);
}

void ShowPart::Label22_Click() {
  // Play Collection: the show sequencer plays it; until it is built the command does nothing.
}

void ShowPart::Timer2_Timer() {
  // The add-media prompt pulses over an empty collection.
  if (w_.lbl_Novid) w_.lbl_Novid->setVisible(!w_.lbl_Novid->isVisible() || gMovies.Count() > 0);
}

void ShowPart::Displaymovieinfo(int16_t Indexno) {
  // The entry's name above the video; the clip details' values are the show's. What the details
  // modes rely on is which labels show.
  if (Indexno >= 1 && Indexno <= gMovies.Count()) {
    const Movie& m = gMovies.Item(Indexno);
    w_.Lbl_Name->setText(QString::fromStdString(m.AltName() != " " ? m.AltName() : m.MovieName()));
    if (!w_.Checked(menus::mnu_AllDetOff) && !gMiniMode) w_.Lbl_Name->show();
  }
  if (w_.Checked(menus::mnu_AllDetOff)) {
    w_.FraDetsONOFF(0);
    w_.Label1->hide();
  } else {
    w_.Label1->show();
    w_.FraDetsONOFF(-1);
  }
}

void ShowPart::Label2_Click() {
  if (w_.Label2->text() == "Anim ON") {
    gSettings.CDAutoAnim(false);
    w_.EndAnim();
    return;
  }
  std::string kind;
  try {
    kind = UCase(ModFile::ExtensionOf(gMovies.Item(w_.iCurMov()).MovieName()));
  } catch (const std::exception&) {
    return;
  }
  if (kind != "MP3" && kind != "WAV" && kind != "MID" && kind != "CDA" && kind != "RA") return;
  w_.Label2->setText("Anim OFF");
  QFont f = w_.Label2->font();
  f.setItalic(true);
  w_.Label2->setFont(f);
  if (!gMiniMode) w_.Label2->show();
  gSettings.CDAutoAnim(true);
  w_.Timer4.start();
}

}  // namespace vyro::show
