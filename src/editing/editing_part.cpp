#include "editing/editing_part.h"

#include "base/colour.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/keys.h"
#include "shell/menu_table.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace vyro::editing {

EditingPart::EditingPart(FrmFileOpen& window) : w_(window) {
  // The playlist.
  QListWidget* list = new QListWidget(&w_);
  w_.filList = list;
  list->setObjectName("filList");
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    QFont f("Arial");
    f.setPointSizeF(7.5);
    list->setFont(f);
    list->setStyleSheet("QListWidget { background: black; color: red; }"
                        "QListWidget::item:selected { background: #1d3a44; color: #a8f6ff; }");
  }
  shell::SetTwipsGeometry(list, 1200, 1076, 2220, 2610);
  w_.Label1 = w_.MakeLabel("Label1", "Playlist", 1200, 790, 2220, 260);
  shell::SetArialFont(w_.Label1, 8.25, true);
  w_.Label1->setForeColour(Rgb(0xc8, 0xd1, 0xdc));
}

void EditingPart::Connect() {
  w_.filList->installEventFilter(this);
  w_.filList->viewport()->installEventFilter(this);
  connect(w_.filList, &QListWidget::itemDoubleClicked, this, &EditingPart::filList_DblClick);
  connect(w_.Med_Preview, &media::MediaPlayer::ClipEnded, this, &EditingPart::Med_Preview_EndOfStream);
  w_.SetMenuHandler(menus::Mnu_AddMovie, [this] { Mnu_AddMovie_Click(); });
  w_.SetMenuHandler(menus::mnu_New, [this] { mnu_New_Click(); });
  w_.SetMenuHandler(menus::mnu_SaveShow, [this] { mnu_SaveShow_Click(); });
  w_.SetMenuHandler(menus::mnu_LoadShow, [this] { mnu_LoadShow_Click(); });
  w_.SetMenuHandler(menus::mnu_Remove, [this] { mnu_Remove_Click(); });
  w_.SetMenuHandler(menus::mnu_SectionName, [this] { mnu_SectionName_Click(); });
  w_.SetMenuHandler(menus::mnu_Advmovie, [this] { mnu_Advmovie_Click(); });
  w_.SetMenuHandler(menus::mnu_RetMovie, [this] { mnu_RetMovie_Click(); });
}

bool EditingPart::eventFilter(QObject* watched, QEvent* e) {
  QListWidget* list = w_.filList;
  if ((watched == list || watched == list->viewport()) && e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->isAutoRepeat()) return false;
    const std::optional<int> code = shell::KeyCodeOf(k);
    if (!code) return true;
    const int shift = shell::ShiftOf(k->modifiers());
    // Key preview: the window's handler sees the key first. A key it has already given to the
    // single-key table is not given to it again by the playlist's handler (Space would pause and
    // play again).
    w_.Form_KeyUp(*code, shift);
    const bool tableRan = shell::RouteMainKeyUp(*code, shift, list->count() == 0).route == shell::KeyRoute::KeyTable;
    filList_KeyUp(*code, shift, tableRan);
    return true;
  }
  if (watched == list->viewport() && e->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(e);
    filList_MouseUp(shell::ButtonsOf(m->button()), shell::ShiftOf(m->modifiers()));
  }
  return QObject::eventFilter(watched, e);
}

void EditingPart::filList_KeyUp(int KeyCode, int Shift, bool tableRan) {
  if (w_.filList->count() == 0) return;
  if (Shift == shell::CtrlKey && KeyCode >= 'A' && KeyCode <= 'Z')
    w_.KeyCommandCntrl(KeyCode);
  else if (KeyCode == 38 || KeyCode == 40)
    w_.PreviewMovie(w_.iCurMov(), true);
  else if (!tableRan)
    w_.KeyCommand(KeyCode);
}

void EditingPart::filList_MouseUp(int Button, int Shift) {
  if (Button == 1 && w_.filList->currentRow() >= 0) w_.PreviewMovie(w_.iCurMov(), true);
  if (Button == 2) w_.backgroundRightClick(0);
}

void EditingPart::filList_DblClick() { w_.PreviewMovie(w_.iCurMov(), true); }

}  // namespace vyro::editing

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::filList_KeyUp(int KeyCode, int Shift) { editing_->filList_KeyUp(KeyCode, Shift); }
void FrmFileOpen::filList_MouseUp(int Button, int Shift) { editing_->filList_MouseUp(Button, Shift); }
void FrmFileOpen::filList_DblClick() { editing_->filList_DblClick(); }
void FrmFileOpen::AddMoviesm(const std::string& FilesToAdd) { editing_->AddMoviesm(FilesToAdd); }
void FrmFileOpen::Med_Preview_EndOfStream() { editing_->Med_Preview_EndOfStream(); }
void FrmFileOpen::Mnu_AddMovie_Click() { editing_->Mnu_AddMovie_Click(); }
void FrmFileOpen::mnu_LoadShow_Click() { editing_->mnu_LoadShow_Click(); }
void FrmFileOpen::mnu_New_Click() { editing_->mnu_New_Click(); }
void FrmFileOpen::mnu_SaveShow_Click() { editing_->mnu_SaveShow_Click(); }
void FrmFileOpen::mnu_Remove_Click() { editing_->mnu_Remove_Click(); }
void FrmFileOpen::mnu_Advmovie_Click() { editing_->mnu_Advmovie_Click(); }
void FrmFileOpen::mnu_RetMovie_Click() { editing_->mnu_RetMovie_Click(); }
void FrmFileOpen::mnu_SectionName_Click() { editing_->mnu_SectionName_Click(); }
void FrmFileOpen::Removeit() { editing_->Removeit(); }

}  // namespace vyro
