// The one place that knows every part of the main window: it makes the parts when the window is
// made and deletes them with it, and defines ResetProgramState() over every folder's values.
#include "shell/frm_file_open.h"
#include "shell/store_calls.h"
#include "shell/program_state.h"

#include "editing/editing_part.h"
#include "editing/editing_state.h"
#include "editing/import_part.h"
#include "editing/import_state.h"
#include "info/info_part.h"
#include "info/info_state.h"
#include "playback/playback_state.h"
#include "playback/preview_part.h"
#include "remote/remote_part.h"
#include "remote/remote_state.h"
#include "settings_windows/settings_part.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/controls.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "show/show_part.h"
#include "show/show_state.h"
#include "skin/skin_part.h"
#include "skin/skin_state.h"
#include "store/logo.h"
#include "tool_windows/tool_windows_state.h"
#include "tool_windows/tools_part.h"
#include "transport/transport_part.h"
#include "transport/transport_state.h"

namespace vyro {

FrmFileOpen::FrmFileOpen(QWidget* parent) : QWidget(parent) {
  initFrame();
  // The controls, in the window's stacking order (a control made later lies over the ones before
  // it): the playlist is the first control that takes the focus; the side menu words, which may
  // reach over the playlist's edge, come after it; the players lie over everything.
  editing_ = std::make_unique<editing::EditingPart>(*this);
  import_ = std::make_unique<editing::ImportPart>(*this);
  show_ = std::make_unique<show::ShowPart>(*this);
  transport_ = std::make_unique<transport::TransportPart>(*this);
  skin_ = std::make_unique<skin::SkinPart>(*this);
  buildShellControls();
  settings_ = std::make_unique<settings_windows::SettingsPart>(*this);
  remote_ = std::make_unique<remote::RemotePart>(*this);
  info_ = std::make_unique<info::InfoPart>(*this);
  tools_ = std::make_unique<tool_windows::ToolsPart>(*this);
  preview_ = std::make_unique<playback::PreviewPart>(*this);
  buildMenus();
  // Then the handlers, once every control and menu entry exists.
  connectShellHandlers();
  editing_->Connect();
  import_->Connect();
  show_->Connect();
  transport_->Connect();
  skin_->Connect();
  settings_->Connect();
  remote_->Connect();
  info_->Connect();
  tools_->Connect();
  preview_->Connect();
  applyGeometry();
}

// The parts go before the controls they connected to.
FrmFileOpen::~FrmFileOpen() { releaseFrame(); }

void ResetProgramState() {
  ResetShellState();
  SubMain::ForgetStart();
  shell::ResetCollectionFolder();
  ResetPlaybackState();
  ResetTransportState();
  ResetEditingState();
  ResetImportState();
  ResetShowState();
  ResetSkinState();
  ResetSettingsWindowsState();
  ResetRemoteState();
  ResetInfoState();
  ResetToolWindowsState();
}

}  // namespace vyro
