// The media import the shell calls. Interim: the media import replaces it (classification,
// probing through the players, refusal of unplayable media).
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
namespace {

void AddOne(FrmFileOpen& f, const std::string& folder, const std::string& name) {
  if (InStr(name, "://") == 0 && !std::filesystem::is_regular_file(folder + name)) {
    dialogs::MsgBox("Cannot find " + folder + name, dialogs::Exclamation, "Vyro Viewer");
    return;
  }
  Movie m;
  if (InStr(name, "://") > 0) {
    m.Path("");
    m.MovieName(name);
  } else {
    m.Path(folder);
    m.MovieName(name);
  }
  m.IsDirty(true);
  Movie& added = gMovies.Add(std::move(m));
  Trace("added " + added.Path() + added.MovieName());
  f.filList->addItem(QString::fromStdString(
      PlayListRowText(added.AltName(), added.MovieName(), added.Path(), added.LoopForever())));
}

}  // namespace

void EditingPart::AddMoviesm(const std::string& FilesToAdd) {
  if (gStartupClipPlaying && w_.IntroEnder.isActive()) {
    // The clip ends first: its finishing tick runs inside the add.
    gStartupClipPlaying = false;
    w_.IntroEnder_Timer();
    w_.IntroEnder.stop();
    w_.StartupClipEndStep();
  }
  std::vector<std::string> parts;
  if (FilesToAdd.empty()) {
    dialogs::FileDialogRequest r;
    r.title = "Add Media to Collection";
    r.filter = "All Files (*.*)|*.*";
    r.multiSelect = true;
    r.initialFolder = gSettings.LoadFrom();
    const auto chosen = dialogs::current().openFile(r);
    if (!chosen || chosen->files.empty()) return;
    for (const std::string& f : chosen->files) AddOne(w_, ModFile::FolderOf(f), ModFile::FileNameOf(f));
  } else {
    parts = Split(FilesToAdd, std::string(1, '\0'));
    if (parts.size() > 1) {
      std::string folder = parts[0];
      if (!folder.empty() && folder.back() != '/') folder += '/';
      for (size_t i = 1; i < parts.size(); ++i)
        if (!parts[i].empty()) AddOne(w_, folder, parts[i]);
    } else if (InStr(FilesToAdd, "://") > 0) {
      AddOne(w_, "", FilesToAdd);
    } else {
      AddOne(w_, ModFile::FolderOf(FilesToAdd), ModFile::FileNameOf(FilesToAdd));
    }
  }
  w_.lbl_Novid->hide();
  w_.Timer2.stop();
  if (!w_.Checked(menus::mnu_AllDetOff) && w_.Checked(menus::mnu_Showfillist) && !gMiniMode) {
    w_.filList->show();
    w_.Label1->show();
  }
  w_.PreviewMovie(int16_t(gMovies.Count()), true);
  w_.CollectionTotTime();
}

}  // namespace vyro::editing
