#pragma once
// The open dialog's list with every file of its folder, those whose names are not UTF-8 among them.
// Qt's own listing leaves such names out (it reads a name as text, and text cannot hold every byte),
// so each one gets a stand-in: a symbolic link in a private folder of the runtime folder, named as
// the user reads the name (its bytes that are no UTF-8 character as U+FFFD), listed at the end of
// the folder's own files. Whatever the dialog does with a stand-in row (select it, double-click it,
// open it) it does with the link, which leads to the file; `NameOf` gives back the name the link
// stands for as its bytes. The stand-ins can be neither renamed, moved nor deleted from the
// dialog, and their folder goes with the model.
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyro::dialogs {

class ByteNamesModel : public QAbstractProxyModel {
 public:
  explicit ByteNamesModel(QObject* parent = nullptr);
  ~ByteNamesModel() override;

  // The source is the dialog's QFileSystemModel.
  void setSourceModel(QAbstractItemModel* source) override;

  // The bytes of the name that a path of the dialog stands for, when it is a stand-in's path (the
  // file's full path, its folder and all); nullopt for every other path.
  std::optional<std::string> NameOf(const QString& path) const;
  // Whether a row of the list is a stand-in.
  bool IsStandIn(const QModelIndex& proxyIndex) const;

  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
  QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& proxyIndex, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& proxyIndex) const override;

 private:
  // A folder of the dialog whose list holds stand-ins, and the folder of its stand-ins.
  struct Merge {
    QPersistentModelIndex folder, standIns;
    QString folderPath, standInPath;
    std::string folderBytes, standInBytes;
    std::map<QString, std::string> nameOfLink;         // a link's name -> the name it stands for
    std::vector<QPersistentModelIndex> shown;          // the links the list shows, in its order
  };
  // A parent of rows as the source has it; every row of the list points to its parent's.
  struct Parent {
    QPersistentModelIndex source;
    bool top = false;  // the parent of the source's top rows
  };

  Parent* parentFor(const QModelIndex& sourceParent) const;
  // The merge whose folder (or stand-ins' folder) `folder` names is `sourceFolder`; null for none.
  Merge* mergeWith(QPersistentModelIndex Merge::*folder, const QModelIndex& sourceFolder) const;
  Merge* mergeOfFolder(const QModelIndex& sourceFolder) const;
  Merge* mergeOfStandIns(const QModelIndex& sourceFolder) const;
  Merge* mergeOfPath(const QString& folderPath) const;
  int ownRows(const Merge& m) const;
  int placeFor(const Merge& m, const QModelIndex& link) const;
  QString displayOf(const Merge& m, const QModelIndex& link) const;

  // Brings the stand-ins of a folder up to date with the folder as it is now.
  void syncFolder(const QString& folderPath);
  bool makeRoot();

  void connectSource();
  void rowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
  void rowsInserted(const QModelIndex& parent, int first, int last);
  void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
  void rowsRemoved(const QModelIndex& parent);
  void dataChangedInSource(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
  void layoutAboutToBeChangedInSource(QAbstractItemModel::LayoutChangeHint hint);
  void layoutChangedInSource(QAbstractItemModel::LayoutChangeHint hint);
  void resetStarts();
  void resetEnds();

  QPointer<QFileSystemModel> files_;
  std::string root_;  // the private folder of every stand-in folder; "" until one is needed
  std::vector<std::unique_ptr<Merge>> merges_;
  mutable QHash<const void*, Parent*> parents_;
  mutable std::vector<std::unique_ptr<Parent>> parentStore_;
  QModelIndexList layoutProxy_;
  QList<QPersistentModelIndex> layoutSource_;
  QFileSystemWatcher watcher_;  // the folder the dialog shows
  QString watched_;
};

}  // namespace vyro::dialogs
