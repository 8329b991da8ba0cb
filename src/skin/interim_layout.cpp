// Layout and view members of the main window that the shell calls. Interim: the least each must
// do for the shell; the layout and view preferences replace them.
#include "skin/skin_part.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QAction>
#include <QListWidget>

namespace vyro::skin {

void SkinPart::mnu_AllDetOff_Click() {
  if (gMovies.Count() == 0) return;
  if (w_.Checked(menus::mnu_AllDetOff)) {
    w_.SetChecked(menus::mnu_AllDetOff, false);
    FraDetsONOFF(-1);
    CollDetsONOFF(-1);
    if (w_.Checked(menus::mnu_Showfillist)) {
      w_.filList->show();
      w_.Label1->show();
    }
    w_.Lbl_Name->show();
    w_.Lbl_Pos->show();
    if (!gMiniMode && shell::Left(w_.Med_Preview) < 20000)
      shell::SetTwipsGeometry(w_.Med_Preview, 3540 + (w_.Width() - 3540) / 2 - 3700 / 2.0, 1076, 3700, 2155);
    w_.Lbl_MinDets->setToolTipText("Minimum Details Mode - dbl click to Position");
    return;
  }
  const int cur = w_.iCurMov();
  if (cur >= 1 && cur <= gMovies.Count() && gMovies.Item(cur).IsHTML()) return;
  FraDetsONOFF(0);
  for (Label* l : {w_.Label13, w_.Label20, w_.Label18, w_.Label17, w_.Label15, w_.Label12, w_.Label11}) l->hide();
  w_.filList->hide();
  w_.Label1->hide();
  w_.Lbl_Name->hide();
  w_.Lbl_Pos->hide();
  if (!gMiniMode && shell::Left(w_.Med_Preview) < 20000)
    shell::SetTwipsGeometry(w_.Med_Preview, shell::Left(w_.Label5) + shell::Width(w_.Label5) + 200, 700, 6660, 3879);
  w_.SetChecked(menus::mnu_AllDetOff, true);
  w_.Lbl_MinDets->setToolTipText("Normal Details Mode");
}

void SkinPart::Label22_MouseMove() {
  if (!PlayAllLit()) BuildButton("PLAYALLB");
}

}  // namespace vyro::skin
