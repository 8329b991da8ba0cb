// The playlist's keys and mouse, and files dropped on the window or on the playlist.
#include "editing/editing_part.h"
#include "editing/editing_rules.h"
#include "editing/editing_state.h"

#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/keys.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "transport/transport_commands.h"

#include <QCursor>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace vyro::editing {
namespace {

// The local files a drag carries (file: addresses only), as full paths in the file system's own
// bytes, in the order of the drag.
std::vector<std::string> LocalFilesOf(const QMimeData* data) {
  std::vector<std::string> out;
  if (!data || !data->hasUrls()) return out;
  for (const QUrl& u : data->urls()) {
    if (!u.isLocalFile() || u.toLocalFile().isEmpty()) continue;
    // The path's own bytes, its %-escapes decoded: a name need not be UTF-8, and toLocalFile
    // would make text of it.
    std::string path = QByteArray::fromPercentEncoding(u.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    if (!u.host().isEmpty()) path = "//" + u.host().toStdString() + path;
    out.push_back(std::move(path));
  }
  return out;
}

// A key released in a playlist with rows: Ctrl with a letter goes to the Alt-letter table, Up and
// Down preview the row the list has moved to, and the window's key-up handler sends Alt with a
// letter to the Alt-letter table too (see the routes below).
bool CtrlLetter(int keyCode, int shift) { return shift == shell::CtrlKey && keyCode >= 'A' && keyCode <= 'Z'; }
bool PreviewKey(int keyCode) { return keyCode == 38 || keyCode == 40; }
// Whether the release of the key runs a command of the single-key table.
bool ReleaseRunsKeyCommand(int keyCode, int shift) {
  if (shell::RouteMainKeyUp(keyCode, shift, false).route != shell::KeyRoute::KeyTable) return false;
  if (CtrlLetter(keyCode, shift) || PreviewKey(keyCode)) return false;
  return transport::HasKeyCommand(keyCode);
}

}  // namespace

bool EditingPart::eventFilter(QObject* watched, QEvent* e) {
  QListWidget* list = w_.filList;
  const QEvent::Type type = e->type();
  // Drops: on the playlist (its viewport takes them) or anywhere else on the window.
  if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
    const bool onList = watched == list->viewport() || watched == list;
    if (!onList && watched != &w_) return QObject::eventFilter(watched, e);
    auto* d = static_cast<QDropEvent*>(e);
    const std::vector<std::string> files = LocalFilesOf(d->mimeData());
    if (files.empty()) {
      d->ignore();
      return true;
    }
    d->setDropAction(Qt::CopyAction);
    d->accept();
    if (type == QEvent::Drop) {
      if (onList)
        filList_OLEDragDrop(files);
      else
        Form_OLEDragDrop(files);
    }
    return true;
  }
  if ((watched == list || watched == list->viewport()) && type == QEvent::KeyPress) {
    // A key whose release runs a command of the single-key table does that command only: the
    // list's own answer to the press (the highlight to the row that begins with the letter, the
    // keypad's digit or the comma) is held back, so the highlight stays on the entry that plays.
    auto* k = static_cast<QKeyEvent*>(e);
    const std::optional<int> code = shell::KeyCodeOf(k);
    if (code && list->count() > 0 && ReleaseRunsKeyCommand(*code, shell::ShiftOf(k->modifiers()))) return true;
  }
  if ((watched == list || watched == list->viewport()) && type == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->isAutoRepeat()) return true;
    const std::optional<int> code = shell::KeyCodeOf(k);
    if (!code) return true;
    const int shift = shell::ShiftOf(k->modifiers());
    // Each key acts once. The window's own handler takes the keys of an empty playlist and Alt
    // with a letter (its Alt-letter table); the playlist's handler takes every other key.
    const shell::KeyRoute route = shell::RouteMainKeyUp(*code, shift, list->count() == 0).route;
    if (list->count() == 0 || route == shell::KeyRoute::AltTable)
      w_.Form_KeyUp(*code, shift);
    else
      filList_KeyUp(*code, shift);
    return true;
  }
  if (watched == list->viewport() && type == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(e);
    // The list selects the row under the pointer on press; the release previews it.
    filList_MouseUp(shell::ButtonsOf(m->button()), shell::ShiftOf(m->modifiers()));
  }
  return QObject::eventFilter(watched, e);
}

void EditingPart::filList_KeyUp(int KeyCode, int Shift) {
  if (w_.filList->count() == 0) return;
  if (CtrlLetter(KeyCode, Shift)) {
    // Ctrl with a letter: the Alt-letter table (N, O and S are New, Open and Save As). Only
    // letters reach it.
    w_.KeyCommandCntrl(KeyCode);
  } else if (PreviewKey(KeyCode)) {
    // The list has already moved its selection.
    w_.PreviewMovie(w_.iCurMov(), true);
  } else {
    w_.KeyCommand(KeyCode);
  }
}

void EditingPart::PopupFileMenu() {
  if (w_.PopupHook)
    w_.PopupHook(w_.mnu_Dummy);
  else
    w_.mnu_Dummy->exec(QCursor::pos());
}

void EditingPart::filList_MouseUp(int Button, int /*Shift*/) {
  if (w_.filList->count() == 0) return;
  if (Button == 2) {
    w_.EndAnim();
    w_.EnabledMenus();
    // The command picked in the menu runs before the preview below.
    PopupFileMenu();
  }
  if (w_.filList->count() > 0) {
    w_.RMEndCount = -1;
    w_.PreviewMovie(w_.iCurMov(), true);
  }
}

void EditingPart::filList_DblClick() { w_.PreviewMovie(w_.iCurMov(), true); }

// ---- Drops

void EditingPart::Form_OLEDragDrop(const std::vector<std::string>& Files) { Drop(Files, true); }
void EditingPart::filList_OLEDragDrop(const std::vector<std::string>& Files) { Drop(Files, false); }

void EditingPart::AfterFailedDrop() {
  // Nothing the drop started has enabled the playlist and the File menu again: do it here, and
  // show the current entry again.
  shell::Skip([&] { w_.filList->setEnabled(true); });
  shell::Skip([&] { w_.mnu_Dummy->setEnabled(true); });
  shell::Skip([&] {
    if (gMovies.Count() > 0) w_.PreviewMovie(w_.iCurMov() > 0 ? w_.iCurMov() : int16_t(1), true);
  });
}

void EditingPart::Drop(const std::vector<std::string>& files, bool onWindow) {
  try {
    if (onWindow) gStartupClipPlaying = false;
    // Release the preview.
    w_.Med_Preview->setClipSource("");
    w_.Med_Preview->hide();
    w_.Lbl_Pos->hide();
    w_.filList->setEnabled(false);
    w_.mnu_Dummy->setEnabled(false);
    w_.EndAnim();
    const size_t n = files.size();
    if (n == 0) {
      AfterFailedDrop();
      return;
    }
    if (n == 1) {
      if (IsCollectionKind(files.front())) {
        gDroppedFile = files.front();
        w_.mnu_LoadShow_Click();
      } else {
        w_.AddMoviesm(files.front());
      }
      return;
    }
    // Several files: added in the order of their full paths, without regard to case; collection
    // files among them are added like any other file.
    for (const std::string& path : DropOrder(files)) w_.AddMoviesm(path);
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    if (onWindow)
      dialogs::MsgBox("The clip could not be added to the collection", dialogs::Exclamation, "Cannot add clip");
    AfterFailedDrop();
  }
}

}  // namespace vyro::editing
