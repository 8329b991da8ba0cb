// Status, menu and animation members the shell calls. Interim: the show sequencer, status display
// and audio animation replace them.
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "show/show_state.h"
#include "store/collection.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace vyro {

void FrmFileOpen::EndAnim() {
  gAnimsStopped = true;
  Label2->setText("Anim OFF");
  QFont f = Label2->font();
  f.setItalic(false);
  Label2->setFont(f);
  Timer4.stop();
}

void FrmFileOpen::EnabledMenus() {
  for (QMenu* m : {mnu_Help, mnu_Dummy, mnu_Dummy353, mnu_Media, Mnu_Dummy46, mnu_Extractor}) m->setEnabled(true);
  const bool any = filList->count() > 0;
  for (std::string_view name : {menus::mnu_AllDetOff, menus::mnu_Remove, menus::mnu_SaveShow, menus::mnu_Settings,
                                menus::mnu_SectionName, menus::mnu_Advmovie, menus::mnu_RetMovie,
                                menus::Mnu_PlayshwithMouse})
    Action(name)->setEnabled(any);
  for (std::string_view name : {menus::mnu_Extract, menus::Mnu_BackdropHi, menus::Mnu_Createscr})
    Action(name)->setEnabled(false);
}

void FrmFileOpen::Updatecoldets() {
  if (gMovies.Count() == 0) {
    Label15->setText("");
    Label12->setText("");
    Label11->setText("");
    return;
  }
  CollectionTotTime();
}

void FrmFileOpen::DisableAll() {
  for (Label* l : {Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped, Lbl_Zoom, Lbl_Volume, Lbl_Res, lbl_Bal,
                   Lbl_Active})
    l->setEnabled(false);
}

void FrmFileOpen::EnableAll() {
  for (Label* l : {Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped, Lbl_Zoom, Lbl_Volume, Lbl_Res, lbl_Bal,
                   Lbl_Active})
    l->setEnabled(true);
}

void FrmFileOpen::Label22_Click() {
  // Play Collection: the show sequencer plays it; until it is built the command does nothing.
}

}  // namespace vyro
