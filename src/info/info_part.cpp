#include "info/info_part.h"

#include "base/folders.h"
#include "info/frm_view.h"
#include "info/frm_stream_info.h"
#include "platform/realplayer/realplayer.h"
#include "info/info_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "info/step.h"

namespace vyro::info {

InfoPart::InfoPart(FrmFileOpen& window) : w_(window) {}

void InfoPart::Connect() {
  w_.SetMenuHandler(menus::mnu_VyroHlp, [this] { mnu_VyroHlp_Click(); });
  w_.SetMenuHandler(menus::mnu_SystemInformation, [this] { mnu_SystemInformation_Click(); });
  w_.SetMenuHandler(menus::mnu_DownNewstream, [this] { mnu_DownNewstream_Click(); });
  w_.SetMenuHandler(menus::mnu_WebSkins, [this] { mnu_WebSkins_Click(); });
}

namespace {

const char* const kMakerSite = "http://www.vyroplex.example";

std::string HelpPage() { return ProgramFolderText() + "Vyrohlp.htm"; }

void CannotLaunch() {
  dialogs::MsgBox("Vyro was not able to launch your Internet Browser.\r\nFor Vyro Help, open your Internet browser "
                  "and load the file \r\n" +
                      HelpPage() + "\r\n",
                  dialogs::OKOnly + dialogs::Exclamation, "Vyro - Cannot Launch Browser");
}

}  // namespace

// Pauses the preview when it holds a file, with the paused state of the buttons.
static void PausePreview(FrmFileOpen& w) {
  if (w.Med_Preview && !w.Med_Preview->ClipSource().isEmpty()) {
    w.Med_Preview->PausePlayback();
    w.BuildButton("PAUSEON");
  }
}

void InfoPart::mnu_DownNewstream_Click() { ShowMakerPage("/streams.htm", false); }

void InfoPart::mnu_VyroHlp_Click() {
  const bool onTop = w_.Checked(menus::mnu_StayOnTop);
  try {
    gWebURL = HelpPage();
    w_.Timer7.stop();
    PausePreview(w_);
    if (w_.RealAudio1 && !w_.RealAudio1->RmSource().isEmpty()) w_.RealAudio1->RmStop();
    if (onTop) w_.OnTop(0);
    frmVyroWeb().Unload();
    frmVyroWeb().Show(true);
    w_.show();
    if (onTop) w_.OnTop(-1);
    w_.PreviewMovie(w_.iCurMov(), false);
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (...) {
    if (onTop) w_.OnTop(0);
    CannotLaunch();
    if (onTop) w_.OnTop(-1);
    w_.show();
  }
}

void InfoPart::mnu_WebSkins_Click() { ShowMakerPage("/skins.htm", true); }

// One of the maker's pages in the web window, the preview paused and the main window kept out of
// the stay-on-top bracket meanwhile; `hideFirst` puts the main window away before.
void InfoPart::ShowMakerPage(const char* page, bool hideFirst) {
  const bool onTop = w_.Checked(menus::mnu_StayOnTop);
  try {
    gWebURL = std::string(kMakerSite) + page;
    if (hideFirst) w_.hide();
    PausePreview(w_);
    if (onTop) w_.OnTop(0);
    frmVyroWeb().Show(true);
    w_.show();
    if (onTop) w_.OnTop(-1);
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (...) {
    CannotLaunch();
    w_.show();
  }
}

void InfoPart::mnu_SystemInformation_Click() {
  // The reverse-play, status and command timers are off while the report is open, and back as
  // they were afterwards: the command poll carries the players' end-of-clip command and a second
  // start's hand-over.
  const bool t7 = w_.Timer7.isActive(), t1 = w_.Timer1.isActive(), t6 = w_.Timer6.isActive();
  w_.Timer7.stop();
  w_.Timer1.stop();
  w_.Timer6.stop();
  bool remote = false;
  Step([&] {
    remote = RemoteControl().Visible();
    if (remote) RemoteControl().Hide();
  });
  Step([&] { w_.EndAnim(); });
  Step([&] { w_.Med_Preview->PausePlayback(); });
  gInfoViewMode = "SysInfo";
  const bool onTop = w_.Checked(menus::mnu_StayOnTop);
  Step([&] {
    if (onTop) w_.OnTop(0);
  });
  Step([&] {
    frmView view(&w_);
    dialogs::ShowModal(view);
  });
  gInfoViewMode = "";
  Step([&] { w_.show(); });
  Step([&] {
    if (onTop) w_.OnTop(-1);
  });
  Step([&] {
    if (gMovies.Count() > 0 && !SubMain::IsSelectedCDTrack()) w_.Med_Preview->StartPlayback();
  });
  Step([&] {
    if (remote) RemoteControl().Show();
  });
  if (t7) w_.Timer7.start();
  if (t1) w_.Timer1.start();
  if (t6) w_.Timer6.start();
}

}  // namespace vyro::info

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::mnu_VyroHlp_Click() { info_->mnu_VyroHlp_Click(); }
void FrmFileOpen::mnu_SystemInformation_Click() { info_->mnu_SystemInformation_Click(); }
void FrmFileOpen::mnu_DownNewstream_Click() { info_->mnu_DownNewstream_Click(); }
void FrmFileOpen::mnu_WebSkins_Click() { info_->mnu_WebSkins_Click(); }
void FrmFileOpen::ShowStreamInfo() { info_->ShowStreamInfo(); }

}  // namespace vyro
