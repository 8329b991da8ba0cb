// Web-page entries: the page of the entry in the web window, in a preview and in a show.
#include "base/strings.h"
#include "info/info_state.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "skin/skin_state.h"
#include "store/collection.h"

#include <QCoreApplication>

namespace vyro {
namespace {

// The address of an entry: its name alone when its folder is empty, else folder and name.
std::string addressOf(const Movie& m) {
  const std::string folder = Trim(m.Path());
  return folder.empty() ? Trim(m.MovieName()) : Trim(folder + m.MovieName());
}

}  // namespace

void FrmFileOpen::ShowWeb() {
  frmVyroWeb().Unload();  // a fresh window for each page
  Lbl_Name->setText("");
  if (!Med_Preview->ClipSource().isEmpty()) Med_Preview->PausePlayback();
  for (QTimer* t : {&Timer1, &Timer2, &Timer4, &Timer5}) t->stop();
  Med_Preview->setClipSource("");
  shell::SetLeft(Med_Preview, 20000);
  Med_Preview->hide();
  Lbl_Pos->hide();
  EndAnim();
  ShowSliderStuff(false);
  FadBorder("Vyro Web Page", gStripColour);
  Med_Preview->setClipSource("");
  Med_Preview->PausePlayback();
  QCoreApplication::processEvents();
  const int cur = iCurMov();
  gWebURL = cur >= 1 && cur <= gMovies.Count() ? addressOf(gMovies.Item(cur)) : "";
  const bool onTop = Checked(menus::mnu_StayOnTop);
  if (gMiniMode) {
    Med_Preview->setClipSource("");
    if (onTop) OnTop(0);
    frmVyroWeb().Show(false);
  } else if (gSettings.HideVyroOnWebshow()) {
    hide();
    if (onTop) OnTop(0);
    frmVyroWeb().Show(true);
    show();
    Med_Preview->setClipSource("");
  } else {
    frmVyroWeb().Show(false);
    Med_Preview->setClipSource("");
  }
}

void FrmFileOpen::ShowWebPlshow(int16_t MovieToShow) {
  frmVyroWeb().Unload();
  if (!Med_Preview->ClipSource().isEmpty()) Med_Preview->PausePlayback();
  ClearRM();
  for (QTimer* t : {&Timer1, &Timer2, &Timer4, &Timer5}) t->stop();
  UnloadCover();
  Med_Preview->setClipSource("");
  shell::SetLeft(Med_Preview, 20000);
  Med_Preview->hide();
  gWebURL = addressOf(gMovies.Item(MovieToShow));
  if (Checked(menus::mnu_StayOnTop)) OnTop(0);
  // Not modal: the show's tick goes on while the page shows. The web window raises gShowClipDone
  // whenever it leaves the screen during a show.
  frmVyroWeb().Show(false);
}

}  // namespace vyro
