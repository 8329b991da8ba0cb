// The command timer's side of the window: the tick and what CommandTick needs of the window.
#include "shell/frm_file_open.h"
#include "platform/mediaplayer/engine.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>

namespace vyro {

// ---- The command timer -------------------------------------------------------------------------------------

void FrmFileOpen::SetMailbox(std::function<bool()> empty, std::function<std::string()> take) {
  mailboxEmpty_ = std::move(empty);
  mailboxTake_ = std::move(take);
}

void FrmFileOpen::Timer6_Timer() {
  // While a box, a dialog or a menu is open the tick waits: a file handed over by a second start,
  // and the next entry after a clip's end, come once the user has closed it.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
  // Until the start has run its last step the tick waits too: the start still adds the command
  // line's file and previews, and an import run in between would take their places in the
  // collection (and a box it showed would let the start's steps run inside it).
  if (SubMain::StartPending()) return;
  // While a player waits for its clip to open, the tick waits too: the next entry, or a file
  // handed over meanwhile, is opened once that clip has opened or been refused.
  if (media::OpenWaiting()) return;
  shell::CommandTick(PendingCommand, *this);
}

void FrmFileOpen::PumpEvents() { QCoreApplication::processEvents(); }
int FrmFileOpen::CurrentEntry() { return iCurMov(); }
int FrmFileOpen::PlaylistRows() { return filList->count(); }
int FrmFileOpen::EntryCount() { return gMovies.Count(); }
bool FrmFileOpen::ShowSliderChecked() { return Checked(menus::mnu_ShowSlider); }
bool FrmFileOpen::LoopCollectionsChecked() { return Checked(menus::mnu_LoopCollectionsOnPlayback); }
bool FrmFileOpen::LoopPreviewsChecked() { return Checked(menus::mnu_Looping); }
void FrmFileOpen::SelectRow(int row) { filList->setCurrentRow(row); }
void FrmFileOpen::PreviewMovie(int index) { PreviewMovie(int16_t(index), false); }
void FrmFileOpen::ShowSliderStuff() { ShowSliderStuff(false); }
void FrmFileOpen::PauseHotspot() { Lbl_PauseGraphic_Click(); }
void FrmFileOpen::PlayHotspot() { Lbl_PlayGraphic_Click(); }
bool FrmFileOpen::MailboxEmpty() { return !mailboxEmpty_ || mailboxEmpty_(); }
std::string FrmFileOpen::TakeMailbox() { return mailboxTake_ ? mailboxTake_() : std::string(); }

}  // namespace vyro
