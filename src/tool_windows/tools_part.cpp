/*
 * Routes the commands of the media tools to one ToolsPart object. A menu entry calls the handler
 * that Connect registered, while a call on the main window goes through its member of the same
 * name and on to tools_; both end in the same ToolsPart method. The code here keeps no state
 * beyond a reference to the window, whose menu check state decides whether the stay-on-top bracket
 * does anything.
 */
#include "tool_windows/tools_part.h"

#include "shell/frm_file_open.h"
#include "shell/menu_table.h"

namespace vyro::tool_windows {

ToolsPart::ToolsPart(FrmFileOpen& window) : w_(window) {}

void ToolsPart::Connect() {
  // Each handler captures this part by pointer, so the part has to outlive any menu click that can
  // still reach it.
  w_.SetMenuHandler(menus::Mnu_PlayshwithMouse, [this] { Mnu_PlayshwithMouse_Click(); });
  w_.SetMenuHandler(menus::Mnu_Exit, [this] { Mnu_Exit_Click(); });
  w_.SetMenuHandler(menus::mnu_CDTOWAV, [this] { mnu_CDTOWAV_Click(); });
  w_.SetMenuHandler(menus::mnu_Volume, [this] { mnu_Volume_Click(); });
  w_.SetMenuHandler(menus::mnu_AVIConvert, [this] { mnu_AVIConvert_Click(); });
  w_.SetMenuHandler(menus::mnu_WAVEdit, [this] { mnu_WAVEdit_Click(); });
  w_.SetMenuHandler(menus::mnu_About, [this] { mnu_About_Click(); });
  w_.SetMenuHandler(menus::Mnu_Properties, [this] { Mnu_Properties_Click(); });
  w_.SetMenuHandler(menus::mnu_WebOptions, [this] { mnu_WebOptions_Click(); });
  w_.SetMenuHandler(menus::mnu_CDDBIDNow, [this] { mnu_CDDBIDNow_Click(); });
  w_.SetMenuHandler(menus::mnu_IDCDT, [this] { mnu_IDCDT_Click(); });
  w_.SetMenuHandler(menus::mnu_ID3, [this] { mnu_ID3_Click(); });
  w_.SetMenuHandler(menus::mnu_MediaFind, [this] { mnu_MediaFind_Click(); });
  w_.SetMenuHandler(menus::mnu_MpegJoin, [this] { mnu_MpegJoin_Click(); });
}

void ToolsPart::bracketOff() {
  // The check mark is read afresh here and in bracketOn, and nothing is remembered between the
  // two: with the entry unchecked neither call touches the window.
  if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(0);
}

void ToolsPart::bracketOn() {
  if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(-1);
}

}  // namespace vyro::tool_windows

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::mnu_Volume_Click() { tools_->mnu_Volume_Click(); }
// These members need tools_ to be set already, as they pass straight through without testing it.
void FrmFileOpen::StartVolumeControl(bool minimised) { tools_->StartVolumeControl(minimised); }
void FrmFileOpen::Mnu_Exit_Click() { tools_->Mnu_Exit_Click(); }
void FrmFileOpen::Mnu_PlayshwithMouse_Click() { tools_->Mnu_PlayshwithMouse_Click(); }
void FrmFileOpen::mnu_CDTOWAV_Click() { tools_->mnu_CDTOWAV_Click(); }
void FrmFileOpen::mnu_AVIConvert_Click() { tools_->mnu_AVIConvert_Click(); }
void FrmFileOpen::mnu_WAVEdit_Click() { tools_->mnu_WAVEdit_Click(); }
void FrmFileOpen::mnu_About_Click() { tools_->mnu_About_Click(); }
void FrmFileOpen::Mnu_Properties_Click() { tools_->Mnu_Properties_Click(); }
void FrmFileOpen::mnu_WebOptions_Click() { tools_->mnu_WebOptions_Click(); }
void FrmFileOpen::mnu_CDDBIDNow_Click() { tools_->mnu_CDDBIDNow_Click(); }
void FrmFileOpen::mnu_IDCDT_Click() { tools_->mnu_IDCDT_Click(); }
bool FrmFileOpen::locIdentifyCDAudio(const std::string& text) { return tools_->locIdentifyCDAudio(text); }
void FrmFileOpen::locUpdateCDInfo() { tools_->locUpdateCDInfo(); }
void FrmFileOpen::mnu_ID3_Click() { tools_->mnu_ID3_Click(); }
void FrmFileOpen::mnu_MediaFind_Click() { tools_->mnu_MediaFind_Click(); }
void FrmFileOpen::mnu_MpegJoin_Click() { tools_->mnu_MpegJoin_Click(); }

}  // namespace vyro
