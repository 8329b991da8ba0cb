// The stream and web-page commands of the File menu: each asks for an address and hands it to
// the import unchanged.
#include "editing/import_part.h"
#include "editing/import_rules.h"
#include "editing/import_state.h"

#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "store/collection.h"

namespace vyro::editing {

ImportPart::ImportPart(FrmFileOpen& window) : w_(window) {}

void ImportPart::Connect() {
  w_.SetMenuHandler(menus::mnu_Stream, [this] { mnu_Stream_Click(); });
  w_.SetMenuHandler(menus::mnu_AddWeb, [this] { mnu_AddWeb_Click(); });
}

void ImportPart::mnu_Stream_Click() {
  if (gSettings.NoofUses() < kHintUses) {
    const bool onTop = w_.Checked(menus::mnu_StayOnTop);
    if (onTop) w_.OnTop(0);
    const Box hint = StreamHintBox();
    dialogs::MsgBox(hint.text, hint.style, hint.title);
    // The check mark is read afresh rather than taken from onTop, so the window returns to the
    // topmost state only if the item is still checked once the box closes.
    if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(-1);
  }
  // The last address is offered as the default answer. An answer without a value becomes an empty
  // text, which is stored too, so the next prompt then starts blank.
  rememberedStream_ = dialogs::InputBox(kStreamPrompt, kStreamTitle, rememberedStream_).value_or("");
  if (rememberedStream_.empty()) return;
  const std::string address = rememberedStream_;
  w_.Med_Preview->PausePlayback();
  w_.Med_Preview->setClipSource("");
  w_.AddMoviesm(address);
}

void ImportPart::mnu_AddWeb_Click() {
  const std::string address = dialogs::InputBox(kWebPrompt, kWebTitle, "").value_or("");
  if (address.empty()) return;
  w_.Med_Preview->PausePlayback();
  w_.Med_Preview->setClipSource("");
  w_.ClearRM();
  // Set just before the import, so that it is in place when AddMoviesm runs, and after the empty
  // check, so a prompt left without an address leaves the flag as it was.
  gAddingWebPage = true;
  w_.AddMoviesm(address);
}

}  // namespace vyro::editing

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::mnu_Stream_Click() { import_->mnu_Stream_Click(); }
void FrmFileOpen::mnu_AddWeb_Click() { import_->mnu_AddWeb_Click(); }

}  // namespace vyro
