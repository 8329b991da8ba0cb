// The entry details the shell asks for. Interim: the details panel replaces it.
#include "show/show_part.h"

#include "base/strings.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/mod_file.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace vyro::show {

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

}  // namespace vyro::show
