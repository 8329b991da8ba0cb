// Collection commands the shell calls. Interim: the collection editing and media import replace
// them (classification, probing through the players, refusal of unplayable media).
#include "editing/editing_part.h"

#include "base/folders.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/store_calls.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"

#include <QAction>
#include <QListWidget>

#include <algorithm>
#include <filesystem>

namespace vyro::editing {

void EditingPart::Med_Preview_EndOfStream() {
  if (gStartupClipPlaying) w_.StartupClipEndStep();
  if (w_.Checked(menus::mnu_Looping)) return;
  if (w_.iCurMov() >= w_.filList->count()) {
    w_.PendingCommand = "KILL";
  } else {
    w_.filList->setCurrentRow(w_.iCurMov());
    w_.PendingCommand = "REDO";
  }
}

void EditingPart::Mnu_AddMovie_Click() {
  w_.EndAnim();
  AddMoviesm("");
}

void EditingPart::mnu_LoadShow_Click() {
  dialogs::FileDialogRequest r;
  r.title = "Open Existing Collection";
  r.filter = "Collection Files(*.INI)|*.INI;*.ini|All Files (*.*)|*.*";
  r.initialFolder = ProgramFolderText();
  const auto chosen = dialogs::current().openFile(r);
  if (!chosen || chosen->files.empty()) return;
  gMovies.Clear();
  gAudMovies.Clear();
  w_.filList->clear();
  shell::LoadCollection(chosen->files.front());
  gCollFile = chosen->files.front();
  SubMain::FillPlayList();
  shell::ClearDirtyFlags();
  w_.CollectionTotTime();
  if (gMovies.Count() > 0) w_.PreviewMovie(1, true);
}

void EditingPart::mnu_New_Click() {
  if (shell::AnyChanged()) {
    const auto a = dialogs::MsgBox("Do you want to save the changes you made to '" + gCollFile + "' ?",
                                   dialogs::YesNoCancel + dialogs::Question, "Vyro Viewer");
    if (a == dialogs::Cancel) return;
    if (a == dialogs::Yes) {
      mnu_SaveShow_Click();
      if (shell::AnyChanged()) return;
    }
  }
  w_.ClearRM();
  w_.Med_Preview->setClipSource("");
  gMovies.Clear();
  w_.filList->clear();
  gCollFile = "Untitled.INI";
  w_.CollectionTotTime();
}

void EditingPart::mnu_SaveShow_Click() {
  dialogs::FileDialogRequest r;
  r.filter = "All Files (*.*)|*.*|Collection Files(*.INI)|*.INI";
  r.filterIndex = 2;
  r.initialFolder = ProgramFolderText();
  const auto chosen = dialogs::current().saveFile(r);
  if (!chosen || chosen->files.empty()) return;
  const std::string path = chosen->files.front();
  if (!shell::WriteCollection(ModFile::FolderOf(path), ModFile::FileNameOf(path))) {
    dialogs::MsgBox("Failed to write data, Please consult the Error Log");
    return;
  }
  gCollFile = path;
  shell::ClearDirtyFlags();
}

void EditingPart::mnu_Remove_Click() {
  const int cur = w_.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return;
  gMovies.Remove(cur);
  delete w_.filList->takeItem(cur - 1);
  gSettings.IsDirty(true);
  w_.CollectionTotTime();
  if (gMovies.Count() > 0) w_.PreviewMovie(int16_t(std::min(cur, gMovies.Count())), true);
}

void EditingPart::Removeit() {
  w_.EndAnim();
  w_.ClearRM();
  if (w_.filList->currentRow() < 0 && w_.filList->count() > 0) w_.filList->setCurrentRow(0);
  const int cur = w_.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return;
  gMovies.Remove(cur);
  delete w_.filList->takeItem(cur - 1);
  gSettings.IsDirty(true);
  w_.CollectionTotTime();
  if (gMovies.Count() == 0) {
    w_.lbl_Novid_SetCaption("Right Click to Add Media.");
    w_.lbl_Novid->show();
    return;
  }
  const int above = std::max(1, cur - 1);
  w_.filList->setCurrentRow(above - 1);
  if (!gStartupClipPlaying) w_.PreviewMovie(int16_t(above), true);
}

void EditingPart::mnu_Advmovie_Click() {
  const int cur = w_.iCurMov();
  if (cur <= 1 || cur > gMovies.Count()) return;
  Movie above = gMovies.Item(cur - 1);
  gMovies.Item(cur - 1) = gMovies.Item(cur);
  gMovies.Item(cur) = above;
  QListWidgetItem* row = w_.filList->takeItem(cur - 1);
  w_.filList->insertItem(cur - 2, row);
  w_.filList->setCurrentRow(cur - 2);
  gSettings.IsDirty(true);
}

void EditingPart::mnu_RetMovie_Click() {
  const int cur = w_.iCurMov();
  if (cur < 1 || cur >= gMovies.Count()) return;
  Movie below = gMovies.Item(cur + 1);
  gMovies.Item(cur + 1) = gMovies.Item(cur);
  gMovies.Item(cur) = below;
  QListWidgetItem* row = w_.filList->takeItem(cur - 1);
  w_.filList->insertItem(cur, row);
  w_.filList->setCurrentRow(cur);
  gSettings.IsDirty(true);
}

void EditingPart::mnu_SectionName_Click() {
  const int cur = w_.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return;
  Movie& m = gMovies.Item(cur);
  const auto name = dialogs::InputBox("Display name for this entry (empty for none)", "Change Display Name",
                                      m.AltName() == " " ? "" : m.AltName());
  if (!name) return;
  m.AltName(name->empty() ? " " : *name);
  m.IsDirty(true);
  w_.filList->item(cur - 1)->setText(
      QString::fromStdString(PlayListRowText(m.AltName(), m.MovieName(), m.Path(), m.LoopForever())));
}

}  // namespace vyro::editing
