/*
 * Lets the user pick the ripper's output folder from a combo box of places and a tree of folders.
 * Choosing a place and activating a tree row both end in OpenFolder, which records the path in
 * opened_; showOpened then makes the tree match it. The file system model loads in the background,
 * so showOpened runs again as folders on the way to opened_ arrive. Closing goes through done,
 * which writes the result to the owner's label.
 */
#include "ripper/frm_dir.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <initializer_list>

#include "ripper/rip_window.h"

namespace vyro::ripper {

namespace {

// Shows the open folder's row in bold, as the folder list marks its current folder.
class OpenFolderDelegate : public QStyledItemDelegate {
 public:
  // Holds references rather than copies, so the bold row follows opened_ without the delegate
  // being told.
  OpenFolderDelegate(QObject* parent, const QFileSystemModel& model, const QString& opened)
      : QStyledItemDelegate(parent), model_(model), opened_(opened) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (model_.filePath(index) == opened_) option->font.setBold(true);
  }

 private:
  const QFileSystemModel& model_;
  const QString& opened_;
};

}  // namespace

frmDir::frmDir(Rip& owner) : QDialog(&owner), owner_(owner) {
  setObjectName("frmDir");
  setWindowTitle("Select Output Folder");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(232, 272);
  QFont font("Arial");
  font.setPointSizeF(7.5);
  setFont(font);
  Drive1 = new QComboBox(this);
  Drive1->setGeometry(8, 8, 216, 24);
  QStringList places{"/", QDir::homePath()};
  // The root and home folder come first in the list, and a volume mounted at either is not listed
  // twice.
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady() && !places.contains(v.rootPath())) places << v.rootPath();
  // Filled before the signal is connected below; otherwise selecting the first entry would already
  // open "/".
  Drive1->addItems(places);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setRootPath("/");
  Dir1 = new QTreeView(this);
  Dir1->setGeometry(8, 38, 216, 192);
  Dir1->setModel(model_);
  Dir1->setItemDelegate(new OpenFolderDelegate(Dir1, *model_, opened_));
  for (int c = 1; c < model_->columnCount(); ++c) Dir1->hideColumn(c);
  Dir1->header()->hide();
  Command1 = new QPushButton("&Done", this);
  Command1->setGeometry(8, 238, 216, 26);
  connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // A double click (or Enter) opens the folder; a single click only highlights it.
  connect(Dir1, &QTreeView::activated, this,
          [this](const QModelIndex& i) { OpenFolder(model_->filePath(i).toStdString()); });
  // The folders are read in the background: the open folder is shown again as its way is read.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    // The added slash makes the prefix test stop at whole folder names: a load of "/home/a" must
    // not count as being on the way to "/home/ab".
    if (opened_ == path || opened_.startsWith(path.endsWith('/') ? path : path + '/')) showOpened();
  });
  // Comes last because it needs the model and the tree. If the owner's folder does not exist,
  // opened_ stays empty and CurrentFolder answers "/".
  OpenFolder(owner_.OutputFolder());
}

void frmDir::Drive1_Change() { OpenFolder(Drive1->currentText().toStdString()); }

void frmDir::OpenFolder(const std::string& folder) {
  QString f = QString::fromStdString(folder);
  // Drops a closing slash but keeps the root's own "/".
  if (f.size() > 1 && f.endsWith('/')) f.chop(1);
  // A folder that is gone leaves the open one as it was.
  if (!QDir(f).exists()) return;
  const QModelIndex i = model_->index(f);
  // Taken back from the model so that its spelling equals what the delegate compares for each row.
  opened_ = model_->filePath(i);
  Dir1->setCurrentIndex(i);
  showOpened();
}

void frmDir::showOpened() {
  const QModelIndex i = model_->index(opened_);
  // A row shows only when all its ancestors are expanded, so the loop climbs to the top.
  for (QModelIndex up = i.parent(); up.isValid(); up = up.parent()) Dir1->expand(up);
  Dir1->expand(i);
  Dir1->scrollTo(i, QAbstractItemView::PositionAtCenter);
  // The view does not know that the bold row depends on opened_, so the repaint is asked for here.
  Dir1->viewport()->update();
}

void frmDir::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Leaves the 8 pixel margin on both sides: a width of 232 gives controls of 216.
  for (QWidget* control : {static_cast<QWidget*>(Drive1), static_cast<QWidget*>(Dir1), static_cast<QWidget*>(Command1)})
    control->resize(width() - 16, control->height());
}

std::string frmDir::CurrentFolder() const { return opened_.isEmpty() ? std::string("/") : opened_.toStdString(); }

void frmDir::Command1_Click() {
  hide();
  done(Accepted);
}

void frmDir::done(int r) {
  // QDialog routes the button, Esc and the close box through here; the flag lets only the first
  // close write the label.
  if (!stored_) {
    stored_ = true;
    std::string f = CurrentFolder();
    if (f.empty() || f.back() != '/') f += '/';
    owner_.Label2->setText(QString::fromStdString(f));
  }
  QDialog::done(r);
}

}  // namespace vyro::ripper
