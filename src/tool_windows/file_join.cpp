#include "tool_windows/file_join.h"

#include "tool_windows/modal.h"
#include "tool_windows/tools_part.h"

#include "base/folders.h"
#include "base/plain_text.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/cd_audio.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "tools/media_search.h"
#include "tools/mpeg_join.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vyro::tool_windows {

namespace {

// A row's folder path or file name, as the bytes the file system gave (a name need not be UTF-8).
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }
std::string Bytes(const QVariant& v) {
  const QByteArray b = v.toByteArray();
  return std::string(b.constData(), size_t(b.size()));
}
// A name as the lists show it: UTF-8, with a mark in place of a byte that is not.
QString Shown(const std::string& name) { return QString::fromUtf8(name.data(), qsizetype(name.size())); }

std::string ParentOf(const std::string& path) {
  if (path == "/") return "/";
  const size_t slash = path.rfind('/');
  if (slash == 0 || slash == std::string::npos) return "/";
  return path.substr(0, slash);
}

std::string Normalised(std::string p) {
  std::string out;
  for (char c : p)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

bool IsReadableFolder(const std::string& p) {
  struct stat st {};
  return !p.empty() && p.front() == '/' && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(p.c_str(), R_OK | X_OK) == 0;
}

// Names in a folder, sorted, that are folders (or files).
std::vector<std::string> Entries(const std::string& folder, bool folders) {
  std::vector<std::string> out;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st {};
    const std::string full = (folder == "/" ? "/" : folder + "/") + n;
    if (::stat(full.c_str(), &st) != 0) continue;
    if (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) out.push_back(n);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// ---- The folder chooser ----------------------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemActivated, this, [this] { OpenHighlighted(); });
}

bool FolderList::SetPath(const std::string& folder) {
  const std::string p = Normalised(folder);
  if (!IsReadableFolder(p)) return false;
  path_ = p;
  clear();
  // The ancestors, "/" first, each indented one step more; then the open folder's sub-folders.
  std::vector<std::string> chain;
  for (std::string a = p;; a = ParentOf(a)) {
    chain.insert(chain.begin(), a);
    if (a == "/") break;
  }
  int depth = 0;
  int current = 0;
  for (const std::string& a : chain) {
    const std::string label = a == "/" ? "/" : a.substr(a.rfind('/') + 1);
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + Shown(label), this);
    item->setData(kPathRole, Bytes(a));
    current = count() - 1;
    ++depth;
  }
  for (const std::string& sub : Entries(p, true)) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + Shown(sub), this);
    item->setData(kPathRole, Bytes(p == "/" ? "/" + sub : p + "/" + sub));
  }
  setCurrentRow(current);
  emit Changed();
  return true;
}

void FolderList::OpenHighlighted() {
  QListWidgetItem* item = currentItem();
  if (!item) return;
  const std::string target = Bytes(item->data(kPathRole));
  if (target != path_) SetPath(target);
}

void FolderList::focusOutEvent(QFocusEvent* e) {
  QListWidget::focusOutEvent(e);
  OpenHighlighted();
}

// ---- The window -----------------------------------------------------------------------------------

FrmFileJoin::FrmFileJoin(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmFileJoin");
  setWindowTitle("Vyro Mpeg Joiner - Select MPEGS to Join");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsX(7245), TwipsToPixelsY(3285));
  setStyleSheet("QDialog { background: #c0c0c0; }");
  QFont f("MS Sans Serif", 8);
  f.setBold(true);
  setFont(f);

  dirList = new FolderList(this);
  PlaceTwips(dirList, 120, 120, 3360, 2340);
  filList = new QListWidget(this);
  filList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PlaceTwips(filList, 3600, 120, 3480, 2340);
  txtSearchSpec = new QLineEdit("*.mp*", this);
  txtSearchSpec->hide();
  lblCriteria = new PlainLabel("Search For:", this);
  lblCriteria->hide();
  Label1 = new PlainLabel("Use Shift or Control to Multi-select Mpegs", this);
  PlaceTwips(Label1, 120, 2580, 3960, 300);
  cmd_Next = new QPushButton("&Join", this);
  cmd_Next->setDefault(true);
  PlaceTwips(cmd_Next, 4320, 2580, 1260, 405);
  cmdExit = new QPushButton("&Cancel", this);
  PlaceTwips(cmdExit, 5760, 2580, 1260, 405);
  // Nothing is selected yet: there is nothing to join.
  cmd_Next->setEnabled(false);

  connect(dirList, &FolderList::Changed, this, [this] { dirList_Change(); });
  connect(filList, &QListWidget::itemSelectionChanged, this, [this] { filList_Click(); });
  connect(cmd_Next, &QPushButton::clicked, this, [this] { cmd_Next_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  connect(txtSearchSpec, &QLineEdit::textChanged, this, [this](const QString& t) {
    pattern_ = t.toStdString();
    fillFiles();
  });
}

void FrmFileJoin::Form_Load() {
  if (const QScreen* s = QApplication::primaryScreen()) {
    const QRect g = s->availableGeometry();
    move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
  }
  setWindowTitle("Vyro Mpeg Joiner");
}

void FrmFileJoin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!activated_) Form_Activate();
}

void FrmFileJoin::Form_Activate() {
  activated_ = true;
  // The settings name the program folder until the joiner is first used: the start fills the
  // unset folder in with it. That hidden data folder is no folder of the user's MPEGs.
  const std::string remembered = gSettings.JoinSaveAs();
  if (!remembered.empty() && !IsProgramFolder(remembered)) {
    pattern_.assign(1, '*');
    if (dirList->SetPath(remembered)) return;
  } else {
    pattern_ = txtSearchSpec->text().toStdString();
    filList->resize(filList->width(), dirList->height());
  }
  // A remembered folder that cannot be opened (or the first use): the home folder, else the
  // current one, else "/".
  char cwd[4096];
  if (!dirList->SetPath(HomeFolder().string()) && !(::getcwd(cwd, sizeof cwd) && dirList->SetPath(cwd)))
    dirList->SetPath("/");
}

void FrmFileJoin::dirList_Change() {
  // What a killed join left in the folder goes when the folder is used again.
  if (!dirList->Path().empty()) mpegjoin::RemoveStaleTemporaries(dirList->Path());
  fillFiles();
}

void FrmFileJoin::fillFiles() {
  filList->clear();
  if (dirList->Path().empty()) return;
  for (const std::string& name : Entries(dirList->Path(), false)) {
    // A join under way elsewhere is not a source.
    if (mpegjoin::IsTemporaryName(name)) continue;
    if (!finder::Matches(name, pattern_.empty() ? "*" : pattern_)) continue;
    auto* item = new QListWidgetItem(Shown(name), filList);
    item->setData(kNameRole, Bytes(name));
  }
  filList_Click();
}

void FrmFileJoin::filList_Click() { cmd_Next->setEnabled(!filList->selectedItems().isEmpty()); }

std::vector<std::string> FrmFileJoin::Files() const {
  std::vector<std::string> out;
  for (int i = 0; i < filList->count(); ++i) out.push_back(Bytes(filList->item(i)->data(kNameRole)));
  return out;
}

void FrmFileJoin::SelectFiles(const std::vector<std::string>& names) {
  filList->clearSelection();
  for (int i = 0; i < filList->count(); ++i)
    if (std::find(names.begin(), names.end(), Bytes(filList->item(i)->data(kNameRole))) != names.end())
      filList->item(i)->setSelected(true);
}

void FrmFileJoin::cmd_Next_Click() {
  const std::string folder = dirList->Path();
  gSettings.JoinSaveAs(folder);
  const char* const prompt = "Please enter the output filename";
  const char* const title = "Vyro Mpeg Join - New File name";
  std::optional<std::string> answer = dialogs::InputBox(prompt, title);
  if (!answer || answer->empty()) return;

  std::vector<std::string> names;
  for (int i = 0; i < filList->count(); ++i)
    if (filList->item(i)->isSelected()) names.push_back(Bytes(filList->item(i)->data(kNameRole)));
  if (names.empty()) return;
  const std::string base = folder == "/" ? "/" : folder + "/";
  // The name goes into the chosen folder: a name with a folder in it is refused as typed. A file
  // of the name (with ".mpg" added) is replaced only on the user's Yes. Either way the name is
  // asked for again, with what was typed.
  for (;;) {
    if (answer->find('/') != std::string::npos)
      dialogs::MsgBox("Please type a file name without a folder: the joined file is written to the folder chosen "
                      "here, " + folder + ".\nThe name typed was: " + *answer,
                      dialogs::OKOnly + dialogs::Exclamation, title);
    else if (dialogs::AskBeforeReplacing({base + mpegjoin::OutputName(*answer)}, title))
      break;
    answer = dialogs::InputBox(prompt, title, *answer);
    if (!answer || answer->empty()) return;
  }

  mpegjoin::WriteRecord(mpegjoin::RecordFile(), mpegjoin::CopyLine(folder, names, *answer));

  std::vector<std::string> sources;
  for (const std::string& n : names) sources.push_back(base + n);
  const std::string output = base + mpegjoin::OutputName(*answer);
  // While the join runs, the window's events run: "&Cancel" (or the close box) stops it.
  joining_ = true;
  stopRequested_ = cancelRequested_ = false;
  cmd_Next->setEnabled(false);
  dirList->setEnabled(false);
  filList->setEnabled(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const mpegjoin::Result r = mpegjoin::JoinFiles(sources, output, [this] {
    QCoreApplication::processEvents();
    return !stopRequested_;
  });
  QApplication::restoreOverrideCursor();
  joining_ = false;
  dirList->setEnabled(true);
  filList->setEnabled(true);
  filList_Click();
  if (r.stopped) {
    // Nothing was written; the window closes as the button or the close box says.
    if (cancelRequested_)
      cmdExit_Click();
    else
      QDialog::reject();
    return;
  }
  if (!r.ok)
    dialogs::MsgBox("Vyro could not join the MPEGS: " + r.file + "\r\n" + r.reason +
                        "\r\nNo output file was written.",
                    dialogs::OKOnly + dialogs::Exclamation, "Vyro MPEG Joiner");
  accept();
}

void FrmFileJoin::cmdExit_Click() {
  if (joining_) {
    stopRequested_ = cancelRequested_ = true;
    return;
  }
  const std::string folder = dirList->Path();
  gSettings.JoinSaveAs(folder.empty() || folder.back() == '/' ? folder : folder + "/");
  QDialog::reject();
}

void FrmFileJoin::reject() {
  // The close box and Escape stop a join under way; the window closes once it has stopped.
  if (joining_) {
    stopRequested_ = true;
    return;
  }
  QDialog::reject();
}

// ---- The menu command ------------------------------------------------------------------------------

void ToolsPart::mnu_MpegJoin_Click() {
  w_.EndAnim();
  // The remote's animation, when it runs, stays on screen.
  MCIbas::StopCD();
  w_.ClearRM();
  w_.Med_previewClear();
  w_.hide();
  // Once the main window is hidden (see HideRemote in launchers.cpp).
  bool remoteHidden = false;
  if (RemoteControl().Visible()) {
    RemoteControl().Hide();
    w_.SetChecked(menus::mnu_Easy, true);
    remoteHidden = true;
  }
  QCoreApplication::processEvents();
  {
    FrmFileJoin joiner(&w_);
    joiner.Form_Load();
    ShowModal(joiner);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  w_.show();
  if (gMovies.Count() > 0) w_.PreviewMovie(w_.iCurMov(), false);
  if (remoteHidden) RemoteControl().Show();
}

}  // namespace vyro::tool_windows
