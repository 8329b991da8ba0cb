// The window's side of the calls lower code makes on it: the collection store's MainWindow
// interface and the CD title update's playlist calls.
#include "shell/frm_file_open.h"

#include "info/info_state.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "tools/cddb_cache.h"

#include <QListWidget>

namespace vyro {

// ---- The store's interface to the window ----------------------------------------------------------------

void FrmFileOpen::filList_AddItem(const std::string& text) { filList->addItem(QString::fromStdString(text)); }
void FrmFileOpen::filList_AddItems(const std::vector<std::string>& texts) {
  QStringList rows;
  rows.reserve(qsizetype(texts.size()));
  for (const std::string& t : texts) rows.push_back(QString::fromStdString(t));
  filList->addItems(rows);
}
int FrmFileOpen::filList_ListIndex() { return filList->currentRow(); }
void FrmFileOpen::lbl_Novid_SetCaption(const std::string& caption) {
  lbl_Novid->setText(QString::fromStdString(caption));
}
void FrmFileOpen::frmreq_ShowModal() { ShowFirstRunNotice(); }
void FrmFileOpen::frmVyroWeb_ShowModal(const std::string& url) {
  gWebURL = url;
  frmVyroWeb().Show(true);
}
void FrmFileOpen::Med_Preview_Pause() { Med_Preview->PausePlayback(); }
void FrmFileOpen::Med_Preview_SetAutoCodecDownload(bool on) { Med_Preview->setCodecDownloadAllowed(on); }

// ---- The CD title update's calls of the window --------------------------------------------------------

void FrmFileOpen::filList_Clear() { filList->clear(); }
void FrmFileOpen::filList_Refresh() { filList->update(); }
void FrmFileOpen::filList_SetListIndex(int row) { filList->setCurrentRow(row); }
std::string FrmFileOpen::locRead(const std::string& discId) { return cddb::ReadDiscFile(discId); }

}  // namespace vyro
