/*
 * Adds rows for files with non-UTF-8 names to what a QFileSystemModel lists. syncFolder scans a
 * folder, brings a private directory of symbolic links in line with it, and has the source model
 * read that directory. The source's row signals for the links are then turned into rows placed
 * after the folder's own ones. mapToSource and mapFromSource translate between the two numberings,
 * relying on the merges in merges_ and on the Parent records that proxy indexes point to. A reset
 * of the source drops those records, and the shown folder is then synced again.
 */
#include "platform/dialogs/byte_names_model.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_names.h"
#include "base/text_encoding.h"
#include "platform/process/signal_group.h"
#include "platform/singleinstance/runtime_folder.h"

namespace vyro::dialogs {

namespace {

namespace fs = std::filesystem;

// The process id and mkdtemp's random letters follow this prefix, as in vyro-names.4242.Ab12Cd.
// RemoveLeftOvers reads the id from right behind it, so the name built in makeRoot and the parsing
// there must change together.
constexpr const char* kRootPrefix = "vyro-names.";

// The names of the regular files of a folder (links followed) that are not UTF-8, sorted.
std::vector<std::string> OddFileNames(const std::string& folder) {
  std::vector<std::string> out;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened gives an empty list, which syncFolder treats like a folder
  // without such names: links made earlier for it are removed.
  if (!dir) return out;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (IsValidUtf8(name)) continue;
    struct stat st {};
    // The lookup is relative to the open directory, so the odd bytes need not be joined into a
    // path. With flags 0 a link counts as what it leads to; a dangling link fails the call and is
    // left out, as are folders.
    if (::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) out.push_back(name);
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

// A stand-in's name: the name as the user reads it, with " (2)", " (3)"... before its extension
// where another stand-in of the folder reads the same.
QString LinkName(const std::string& bytes, const std::map<QString, std::string>& taken) {
  const QString shown = NameForDisplay(bytes);
  if (!taken.count(shown)) return shown;
  const qsizetype dot = shown.lastIndexOf(QLatin1Char('.'));
  for (int n = 2;; ++n) {
    const QString tag = QStringLiteral(" (%1)").arg(n);
    const QString name = dot > 0 ? shown.left(dot) + tag + shown.mid(dot) : shown + tag;
    if (!taken.count(name)) return name;
  }
}

// No second slash is put after the root folder "/", and an empty folder gives the name alone.
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A folder of stand-ins is read-only while the dialog shows it: the dialog offers no rename,
// move or delete of a stand-in.
void SetWritable(const std::string& folder, bool writable) { ::chmod(folder.c_str(), writable ? 0700 : 0500); }

// Entries of a folder with mode 0500 cannot be deleted, so each subfolder is made writable before
// remove_all runs. Symbolic links are skipped because chmod follows them and would change the mode
// of their target.
void RemoveTree(const std::string& root) {
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(root, error))
    if (e.is_directory(error) && !e.is_symlink(error)) SetWritable(e.path().string(), true);
  fs::remove_all(root, error);
}

// The folders of stand-ins that programs which have ended left behind.
void RemoveLeftOvers(const std::string& runtime) {
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(runtime, error)) {
    const std::string name = e.path().filename().string();
    // A link that carries the prefix is passed over too, so nothing is deleted through it.
    if (name.rfind(kRootPrefix, 0) != 0 || e.is_symlink(error) || !e.is_directory(error)) continue;
    // strtol stops at the dot behind the id: "vyro-names.4242.Ab12Cd" gives 4242. A name without
    // digits there gives 0.
    const long pid = std::strtol(name.c_str() + std::char_traits<char>::length(kRootPrefix), nullptr, 10);
    // Signal 0 delivers nothing and just asks whether the process exists. The folder goes when
    // errno is ESRCH, no such process; another error, such as missing permission, means that the
    // process may still run and its folder stays.
    if (process::IsStartedId(pid) && !process::SignalProcess(pid, 0) && errno == ESRCH) RemoveTree(e.path().string());
  }
}

}  // namespace

ByteNamesModel::ByteNamesModel(QObject* parent) : QAbstractProxyModel(parent) {
  // A report about a folder that the dialog has since left is ignored. files_ is a QPointer, so it
  // reads as null once the source model is destroyed.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
    if (files_ && folder == files_->rootPath()) syncFolder(folder);
  });
}

ByteNamesModel::~ByteNamesModel() {
  if (!root_.empty()) RemoveTree(root_);
}

void ByteNamesModel::setSourceModel(QAbstractItemModel* source) {
  // The old source must go quiet before the state its signals refer to is cleared.
  if (files_) disconnect(files_, nullptr, this, nullptr);
  beginResetModel();
  QAbstractProxyModel::setSourceModel(source);
  // A source that is not a QFileSystemModel leaves files_ null, and the list then answers as an
  // empty one.
  files_ = qobject_cast<QFileSystemModel*>(source);
  // Merges and Parent records hold indexes of the former source. They are cleared inside the
  // reset, since views ask for everything anew as soon as it ends.
  merges_.clear();
  parents_.clear();
  parentStore_.clear();
  endResetModel();
  if (!files_) return;
  // Connecting comes before the sync, because syncFolder can make the source fetch rows, and the
  // signals for those have to reach the handlers.
  connectSource();
  syncFolder(files_->rootPath());
}

void ByteNamesModel::connectSource() {
  QFileSystemModel* s = files_;
  connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this, &ByteNamesModel::rowsAboutToBeInserted);
  connect(s, &QAbstractItemModel::rowsInserted, this, &ByteNamesModel::rowsInserted);
  connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ByteNamesModel::rowsAboutToBeRemoved);
  connect(s, &QAbstractItemModel::rowsRemoved, this, &ByteNamesModel::rowsRemoved);
  connect(s, &QAbstractItemModel::dataChanged, this, &ByteNamesModel::dataChangedInSource);
  connect(s, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
  // The source's parent indexes mean nothing to a view of this model, so they are dropped. The
  // handler emits an empty list, which Qt takes as a change of the whole layout.
  connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this,
          [this](const QList<QPersistentModelIndex>&, LayoutChangeHint hint) { layoutAboutToBeChangedInSource(hint); });
  connect(s, &QAbstractItemModel::layoutChanged, this,
          [this](const QList<QPersistentModelIndex>&, LayoutChangeHint hint) { layoutChangedInSource(hint); });
  connect(s, &QAbstractItemModel::modelAboutToBeReset, this, &ByteNamesModel::resetStarts);
  connect(s, &QAbstractItemModel::modelReset, this, &ByteNamesModel::resetEnds);
  // A file system model moves no rows and has fixed columns; were it to, the list starts anew.
  connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, &ByteNamesModel::resetStarts);
  connect(s, &QAbstractItemModel::rowsMoved, this, &ByteNamesModel::resetEnds);
  connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, &ByteNamesModel::resetStarts);
  connect(s, &QAbstractItemModel::columnsInserted, this, &ByteNamesModel::resetEnds);
  connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, &ByteNamesModel::resetStarts);
  connect(s, &QAbstractItemModel::columnsRemoved, this, &ByteNamesModel::resetEnds);
  connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, &ByteNamesModel::resetStarts);
  connect(s, &QAbstractItemModel::columnsMoved, this, &ByteNamesModel::resetEnds);
  connect(s, &QFileSystemModel::rootPathChanged, this, [this](const QString& folder) { syncFolder(folder); });
}

// ---- The stand-ins ----------------------------------------------------------------------------

bool ByteNamesModel::makeRoot() {
  // One root serves every merge, so later calls keep the one that exists.
  if (!root_.empty()) return true;
  const std::string runtime = singleinstance::RuntimeFolder();
  if (runtime.empty()) return false;
  RemoveLeftOvers(runtime);
  std::string pattern = runtime + "/" + kRootPrefix + std::to_string(::getpid()) + ".XXXXXX";
  // mkdtemp creates the folder with mode 0700 and writes the final name over the X's, hence the
  // modifiable string. root_ is set after success alone, so a failed attempt is repeated at the
  // next call.
  if (!::mkdtemp(pattern.data())) return false;
  root_ = pattern;
  return true;
}

void ByteNamesModel::syncFolder(const QString& folderPath) {
  if (!files_ || folderPath.isEmpty()) return;
  // One folder is watched at a time, the one shown. The former path is taken off the watcher
  // before the new one is added.
  if (folderPath == files_->rootPath() && watched_ != folderPath) {
    if (!watched_.isEmpty()) watcher_.removePath(watched_);
    watched_ = folderPath;
    watcher_.addPath(folderPath);
  }
  // The system calls need the folder's path as bytes, while the source model is asked with the
  // QString; a merge keeps both forms.
  const std::string folderBytes = QStringToName(folderPath);
  const std::vector<std::string> names = OddFileNames(folderBytes);
  Merge* m = mergeOfPath(folderPath);
  if (!m) {
    // A folder without odd names costs no directory: the root is first made when a name needs it.
    if (names.empty() || !makeRoot()) return;
    auto made = std::make_unique<Merge>();
    made->folderPath = folderPath;
    made->folderBytes = folderBytes;
    made->standInBytes = root_ + "/" + std::to_string(merges_.size());
    made->standInPath = NameToQString(made->standInBytes);
    // On failure the unfinished merge is dropped before it reaches merges_, so the list stays as
    // it was.
    if (::mkdir(made->standInBytes.c_str(), 0700) != 0) return;
    m = made.get();
    merges_.push_back(std::move(made));
  }
  // The links of names that are gone go; a link for each name that came.
  SetWritable(m->standInBytes, true);
  // The loop below strikes out each name that already has a link, leaving just the names that lack
  // one. With links for a and b and a folder that now holds b and c, b's link stays, a's is
  // removed and {c} is left to be linked.
  std::set<std::string> wanted(names.begin(), names.end());
  for (auto it = m->nameOfLink.begin(); it != m->nameOfLink.end();) {
    if (wanted.erase(it->second)) {
      ++it;
      continue;
    }
    ::unlink(Joined(m->standInBytes, QStringToName(it->first)).c_str());
    it = m->nameOfLink.erase(it);
  }
  for (const std::string& name : wanted) {
    // The names of kept links count as taken, so a link keeps its name for as long as its file is
    // there, while a name freed above can be used again.
    const QString link = LinkName(name, m->nameOfLink);
    // The map records a link when it was really made. A name whose symlink call failed stays out
    // of the map and is tried again at the next sync.
    if (::symlink(Joined(folderBytes, name).c_str(), Joined(m->standInBytes, QStringToName(link)).c_str()) == 0)
      m->nameOfLink[link] = name;
  }
  SetWritable(m->standInBytes, false);
  // An attached merge is done here: the source model reports the links that came or went through
  // its row signals.
  if (m->folder.isValid()) return;
  // The folder's list takes in its stand-ins as the model reads their folder.
  const QModelIndex folder = files_->index(folderPath);
  const QModelIndex standIns = files_->index(m->standInPath);
  if (!folder.isValid() || !standIns.isValid()) return;
  // Both indexes have to be set before the call below, because rowsInserted finds the merge
  // through standIns and places its rows through folder.
  m->folder = folder;
  m->standIns = standIns;
  // Rows that the source had already read are not signalled again, so they are handed in directly:
  // three of them become rowsInserted(standIns, 0, 2).
  if (const int already = files_->rowCount(standIns); already > 0) rowsInserted(standIns, 0, already - 1);
  if (files_->canFetchMore(standIns)) files_->fetchMore(standIns);
}

std::optional<std::string> ByteNamesModel::NameOf(const QString& path) const {
  // Doubled slashes and "." or ".." parts would defeat the prefix comparison, so they are resolved
  // first.
  const QString clean = QDir::cleanPath(path);
  for (const auto& m : merges_) {
    const QString prefix = m->standInPath + QLatin1Char('/');
    if (!clean.startsWith(prefix)) continue;
    const auto it = m->nameOfLink.find(clean.mid(prefix.size()));
    if (it != m->nameOfLink.end()) return Joined(m->folderBytes, it->second);
  }
  return std::nullopt;
}

// ---- Where a row of the list is in the source ---------------------------------------------------

ByteNamesModel::Parent* ByteNamesModel::parentFor(const QModelIndex& sourceParent) const {
  // Rows hang below column 0, so an index of another column is brought to its sibling there and
  // leads to the same record.
  const QModelIndex first = sourceParent.isValid() ? sourceParent.siblingAtColumn(0) : QModelIndex();
  // Qt compares the internal pointer when it compares indexes. One shared Parent for each key
  // therefore makes two indexes for the same cell equal; the key of the top is null.
  const void* key = first.internalPointer();
  if (Parent* p = parents_.value(key)) {
    // A key of a parent that is gone may come back for another.
    if (key && p->source != first) p->source = first;
    return p;
  }
  auto made = std::make_unique<Parent>();
  made->source = first;
  made->top = !first.isValid();
  Parent* p = made.get();
  // Proxy indexes carry this address as a raw pointer. Holding the record through a unique_ptr
  // keeps the address when the vector grows, and records are freed just during a model reset.
  parentStore_.push_back(std::move(made));
  parents_.insert(key, p);
  return p;
}

ByteNamesModel::Merge* ByteNamesModel::mergeWith(QPersistentModelIndex Merge::*folder,
                                                  const QModelIndex& sourceFolder) const {
  // An invalid index equals the persistent index of a folder that has vanished, so without this
  // check and the isValid() below the source's top could be taken for such a merge.
  if (!sourceFolder.isValid()) return nullptr;
  const QModelIndex first = sourceFolder.siblingAtColumn(0);
  for (const auto& m : merges_)
    if (const QPersistentModelIndex& at = (*m).*folder; at.isValid() && at == first) return m.get();
  return nullptr;
}

ByteNamesModel::Merge* ByteNamesModel::mergeOfFolder(const QModelIndex& sourceFolder) const {
  return mergeWith(&Merge::folder, sourceFolder);
}

ByteNamesModel::Merge* ByteNamesModel::mergeOfStandIns(const QModelIndex& sourceFolder) const {
  return mergeWith(&Merge::standIns, sourceFolder);
}

ByteNamesModel::Merge* ByteNamesModel::mergeOfPath(const QString& folderPath) const {
  for (const auto& m : merges_)
    if (m->folderPath == folderPath && (m->folder.isValid() || !m->standIns.isValid())) return m.get();
  return nullptr;
}

int ByteNamesModel::ownRows(const Merge& m) const { return files_ ? files_->rowCount(m.folder) : 0; }

QString ByteNamesModel::displayOf(const Merge& m, const QModelIndex& link) const {
  // The text comes from the original bytes and not from the link's name, so LinkName's " (2)" is
  // not shown and two rows may read the same. A link missing from the map gives an empty string.
  const auto it = m.nameOfLink.find(link.siblingAtColumn(0).data(QFileSystemModel::FileNameRole).toString());
  return it == m.nameOfLink.end() ? QString() : NameForDisplay(it->second);
}

// Stand-ins are listed in the order of the names the user reads.
int ByteNamesModel::placeFor(const Merge& m, const QModelIndex& link) const {
  // The new link goes before the first shown name that is greater, ignoring case, and after equal
  // ones: "c" gets place 1 between "b" and "d".
  const QString name = displayOf(m, link);
  int place = 0;
  for (const QPersistentModelIndex& shown : m.shown) {
    if (QString::compare(displayOf(m, shown), name, Qt::CaseInsensitive) > 0) break;
    ++place;
  }
  return place;
}

QModelIndex ByteNamesModel::mapToSource(const QModelIndex& proxyIndex) const {
  if (!files_ || !proxyIndex.isValid()) return {};
  const auto* p = static_cast<const Parent*>(proxyIndex.internalPointer());
  // The top has an invalid source by nature, so the flag tells it from a parent that the source
  // has removed, whose rows lead nowhere.
  if (!p->top && !p->source.isValid()) return {};
  const QModelIndex parent = p->source;
  if (const Merge* m = mergeOfFolder(parent)) {
    const int own = ownRows(*m);
    if (proxyIndex.row() >= own) {
      const size_t k = size_t(proxyIndex.row() - own);
      if (k >= m->shown.size() || !m->shown[k].isValid()) return {};
      return QModelIndex(m->shown[k]).siblingAtColumn(proxyIndex.column());
    }
  }
  return files_->index(proxyIndex.row(), proxyIndex.column(), parent);
}

QModelIndex ByteNamesModel::mapFromSource(const QModelIndex& sourceIndex) const {
  if (!files_ || !sourceIndex.isValid()) return {};
  const QModelIndex parent = sourceIndex.parent();
  if (const Merge* m = mergeOfStandIns(parent)) {
    if (!m->folder.isValid()) return {};
    const QModelIndex first = sourceIndex.siblingAtColumn(0);
    // A link's row in its directory is not its row in the list, which is sorted by the readable
    // name, so its place is searched in shown. A link not taken in yet has no row and maps to an
    // invalid index.
    for (size_t k = 0; k < m->shown.size(); ++k)
      if (m->shown[k] == first)
        return createIndex(ownRows(*m) + int(k), sourceIndex.column(), parentFor(m->folder));
    return {};
  }
  return createIndex(sourceIndex.row(), sourceIndex.column(), parentFor(parent));
}

bool ByteNamesModel::IsStandIn(const QModelIndex& proxyIndex) const {
  // The model is checked before the cast, because the internal pointer of another model's index is
  // not a Parent.
  if (!files_ || !proxyIndex.isValid() || proxyIndex.model() != this) return false;
  const auto* p = static_cast<const Parent*>(proxyIndex.internalPointer());
  const Merge* m = mergeOfFolder(p->source);
  return m && proxyIndex.row() >= ownRows(*m);
}

QModelIndex ByteNamesModel::index(int row, int column, const QModelIndex& parent) const {
  if (!files_ || row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent)) return {};
  const QModelIndex source = mapToSource(parent);
  // An invalid source index would read as the top, so a parent that maps to nothing is stopped
  // here instead of yielding top rows.
  if (parent.isValid() && !source.isValid()) return {};
  return createIndex(row, column, parentFor(source));
}

QModelIndex ByteNamesModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const auto* p = static_cast<const Parent*>(child.internalPointer());
  if (p->top || !p->source.isValid()) return {};
  // The record holds the column 0 index, so the parent returned is in column 0 as well, whichever
  // column the child has.
  return mapFromSource(p->source);
}

int ByteNamesModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention children hang below column 0 alone.
  if (!files_ || parent.column() > 0) return 0;
  const QModelIndex source = mapToSource(parent);
  if (parent.isValid() && !source.isValid()) return 0;
  if (mergeOfStandIns(source)) return 0;  // its links are listed in their folder
  int rows = files_->rowCount(source);
  if (const Merge* m = mergeOfFolder(source)) rows += int(m->shown.size());
  return rows;
}

int ByteNamesModel::columnCount(const QModelIndex& parent) const {
  return files_ ? files_->columnCount(mapToSource(parent)) : 0;
}

bool ByteNamesModel::hasChildren(const QModelIndex& parent) const {
  if (!files_) return false;
  const QModelIndex source = mapToSource(parent);
  if (parent.isValid() && !source.isValid()) return false;
  if (mergeOfStandIns(source)) return false;
  const Merge* m = mergeOfFolder(source);
  return files_->hasChildren(source) || (m && !m->shown.empty());
}

bool ByteNamesModel::canFetchMore(const QModelIndex& parent) const {
  if (!files_) return false;
  const QModelIndex source = mapToSource(parent);
  const Merge* m = mergeOfFolder(source);
  return files_->canFetchMore(source) || (m && files_->canFetchMore(m->standIns));
}

void ByteNamesModel::fetchMore(const QModelIndex& parent) {
  if (!files_) return;
  const QModelIndex source = mapToSource(parent);
  if (files_->canFetchMore(source)) files_->fetchMore(source);
  if (const Merge* m = mergeOfFolder(source); m && files_->canFetchMore(m->standIns)) files_->fetchMore(m->standIns);
}

QVariant ByteNamesModel::data(const QModelIndex& proxyIndex, int role) const {
  if (!files_ || !proxyIndex.isValid()) return {};
  const QModelIndex source = mapToSource(proxyIndex);
  // The name is replaced for FileNameRole in any column and for display or editing in column 0.
  // Other roles describe the link, so the file path they give is the one NameOf takes.
  const bool name = role == QFileSystemModel::FileNameRole ||
                    (proxyIndex.column() == 0 && (role == Qt::DisplayRole || role == Qt::EditRole));
  if (name && IsStandIn(proxyIndex)) {
    const auto* p = static_cast<const Parent*>(proxyIndex.internalPointer());
    return displayOf(*mergeOfFolder(p->source), source);
  }
  return files_->data(source, role);
}

Qt::ItemFlags ByteNamesModel::flags(const QModelIndex& proxyIndex) const {
  if (!files_) return {};
  Qt::ItemFlags f = files_->flags(mapToSource(proxyIndex));
  // Editing would rename the link and dragging would act on the link, not on the file. The row can
  // still be selected.
  if (IsStandIn(proxyIndex)) f &= ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
  return f;
}

// ---- The source's changes, as the list's --------------------------------------------------------

void ByteNamesModel::rowsAboutToBeInserted(const QModelIndex& parent, int first, int last) {
  if (mergeOfStandIns(parent)) return;  // taken in one by one once they are there
  beginInsertRows(mapFromSource(parent), first, last);
}

void ByteNamesModel::rowsInserted(const QModelIndex& parent, int first, int last) {
  Merge* m = mergeOfStandIns(parent);
  if (!m) {
    endInsertRows();
    return;
  }
  if (!m->folder.isValid()) return;
  const QModelIndex folder = mapFromSource(m->folder);
  // Links that are neighbours in their directory can belong at different places of the list, so
  // each is announced as an insertion of its own, with shown changed between begin and end.
  for (int r = first; r <= last; ++r) {
    const QModelIndex link = files_->index(r, 0, parent);
    const int place = placeFor(*m, link), row = ownRows(*m) + place;
    beginInsertRows(folder, row, row);
    m->shown.insert(m->shown.begin() + place, QPersistentModelIndex(link));
    endInsertRows();
  }
}

void ByteNamesModel::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
  Merge* m = mergeOfStandIns(parent);
  if (!m) {
    beginRemoveRows(mapFromSource(parent), first, last);
    return;
  }
  // The links are taken out before the source removes them, while their indexes can still be
  // looked up. With the folder itself gone there are no rows to announce, and shown is just
  // cleaned up.
  const QModelIndex folder = m->folder.isValid() ? mapFromSource(m->folder) : QModelIndex();
  for (int r = last; r >= first; --r) {
    const QModelIndex link = files_->index(r, 0, parent);
    const auto it = std::find(m->shown.begin(), m->shown.end(), link);
    if (it == m->shown.end()) continue;
    if (!m->folder.isValid()) {
      m->shown.erase(it);
      continue;
    }
    const int row = ownRows(*m) + int(it - m->shown.begin());
    beginRemoveRows(folder, row, row);
    m->shown.erase(it);
    endRemoveRows();
  }
}

void ByteNamesModel::rowsRemoved(const QModelIndex& parent) {
  // These rows were already announced one by one in rowsAboutToBeRemoved, so no removal is open to
  // be ended.
  if (mergeOfStandIns(parent)) return;
  endRemoveRows();
  // A folder that went took its stand-ins' rows with it.
  for (const auto& m : merges_)
    if (!m->folder.isValid()) m->shown.clear();
}

void ByteNamesModel::dataChangedInSource(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QList<int>& roles) {
  const QModelIndex parent = topLeft.parent();
  if (mergeOfStandIns(parent)) {
    // A range of links may be scattered over the list, so each row gets its own signal; links not
    // shown yet are skipped.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
      const QModelIndex from = mapFromSource(files_->index(r, topLeft.column(), parent));
      if (from.isValid()) emit dataChanged(from, from.siblingAtColumn(bottomRight.column()), roles);
    }
    return;
  }
  emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
}

void ByteNamesModel::layoutAboutToBeChangedInSource(LayoutChangeHint hint) {
  // Qt wants this signal first, then the persistent indexes moved, then layoutChanged.
  emit layoutAboutToBeChanged({}, hint);
  layoutProxy_.clear();
  layoutSource_.clear();
  // Each index a view holds is paired with a persistent index of the source, which the source
  // moves along when it sorts. layoutChangedInSource maps it back to find the new row.
  for (const QModelIndex& i : persistentIndexList()) {
    layoutProxy_ << i;
    layoutSource_ << QPersistentModelIndex(mapToSource(i));
  }
}

void ByteNamesModel::layoutChangedInSource(LayoutChangeHint hint) {
  for (qsizetype i = 0; i < layoutProxy_.size(); ++i)
    changePersistentIndex(layoutProxy_[i], mapFromSource(layoutSource_[i]));
  layoutProxy_.clear();
  layoutSource_.clear();
  emit layoutChanged({}, hint);
}

void ByteNamesModel::resetStarts() { beginResetModel(); }

void ByteNamesModel::resetEnds() {
  for (const auto& m : merges_) m->shown.clear();
  parents_.clear();
  parentStore_.clear();
  endResetModel();
  // The sync may insert rows, and that is not allowed inside a reset, so it comes after the end of
  // it.
  if (files_) syncFolder(files_->rootPath());
}

}  // namespace vyro::dialogs
