#include "platform/dialogs/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <cstdint>
#include <optional>

#include "base/file_names.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/byte_names_model.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/message_box.h"

namespace vyro::dialogs {

QString CreateQuestion(const QString& name) {
  return name + QStringLiteral(" does not exist. Do you want to create it?");
}

namespace {

// While a question of the dialog is up, the keys pressed before it showed (the Enter pressed again
// while it was on its way) are no answer to it: they reach neither the box nor its buttons. It
// shows with its first picture. On X a key's time is the X server's: the box takes keys once it has
// read the server's time after that picture, and only those pressed from then on. Until a time is
// read (the server did not answer in time) it takes none and reads again a moment later, so a key
// pressed before the picture never answers it. Where keys carry no X server time (no X, as on Qt's
// offscreen platform) every key counts.
class KeysFromItsShowing : public QObject {
 public:
  explicit KeysFromItsShowing(QMessageBox& box)
      : box_(box), judged_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, [this] {
      if (!shown_ && box_.isVisible()) readTime();
    });
    qApp->installEventFilter(this);
  }
  ~KeysFromItsShowing() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!judged_) return false;
    if (watched == &box_ && e->type() == QEvent::Paint && !shown_ && !retry_.isActive()) readTime();
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride)
      return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &box_) return false;
    if (!shown_) return true;
    const auto* key = static_cast<QKeyEvent*>(e);
    // Times wrap around after 49 days: "before" is within half the range back.
    return int32_t(uint32_t(key->timestamp()) - *shown_) < 0;
  }

 private:
  static constexpr int kRetryMs = 100;

  void readTime() {
    shown_ = desktop::ServerTime();
    if (!shown_) retry_.start();
  }

  QMessageBox& box_;
  const bool judged_;
  std::optional<uint32_t> shown_;
  QTimer retry_;
};

int RunQuestion(QMessageBox& box) {
  KeysFromItsShowing keys(box);
  return box.exec();
}

}  // namespace

FileDialog::FileDialog(QWidget* parent) : QFileDialog(parent) {
  setOption(QFileDialog::DontUseNativeDialog);
  // The questions of a save are the dialog's own (below), asked about the name it hands back.
  setOption(QFileDialog::DontConfirmOverwrite);
}

void FileDialog::setSaveQuestions(bool askReplace, bool askCreate) {
  askReplace_ = askReplace;
  askCreate_ = askCreate;
}

QLineEdit* FileDialog::nameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

bool FileDialog::readsWholeText() const {
  const QLineEdit* edit = nameEdit();
  if (!edit || !edit->text().contains(QLatin1Char('"'))) return false;
  return fileMode() != QFileDialog::ExistingFiles || QFileInfo::exists(typedPath());
}

// The text typed as one name: in the dialog's folder unless it is a full path ("~" is the home
// folder), with the default suffix added as Qt adds it to a name without any ".".
QString FileDialog::typedPath() const {
  const QString text = nameEdit() ? nameEdit()->text() : QString();
  const QString inFolder = directory().absolutePath() + QLatin1Char('/') + text;
  QString path = inFolder;
  if (QDir::isAbsolutePath(text))
    path = text;
  else if (!QFileInfo::exists(inFolder) && (text == QLatin1String("~") || text.startsWith(QLatin1String("~/"))))
    path = QDir::homePath() + text.mid(1);
  if (defaultSuffix().isEmpty() || QFileInfo(path).isDir()) return path;
  return QString::fromStdString(WithDefaultExtension(path.toStdString(), defaultSuffix().toStdString()));
}

void FileDialog::listEveryName() {
  if (names_) return;
  names_ = new ByteNamesModel(this);
  setProxyModel(names_);
  for (const char* name : {"listView", "treeView"})
    if (QAbstractItemView* view = findChild<QAbstractItemView*>(QLatin1String(name))) view->installEventFilter(this);
}

QStringList FileDialog::chosenFiles() const {
  if (readsWholeText()) return {typedPath()};
  QStringList files = selectedFiles();
  if (names_)
    for (QString& f : files)
      if (std::optional<std::string> name = names_->NameOf(f)) f = NameToQString(*name);
  return files;
}

// The Delete key of the dialog's list deletes no stand-in for a name (the file would stay).
bool FileDialog::eventFilter(QObject* watched, QEvent* e) {
  if (names_ && e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Delete))
    if (auto* view = qobject_cast<QAbstractItemView*>(watched); view && view->selectionModel())
      for (const QModelIndex& row : view->selectionModel()->selectedRows())
        if (names_->IsStandIn(row)) {
          e->accept();
          return true;
        }
  return QFileDialog::eventFilter(watched, e);
}

void FileDialog::accept() {
  // ".." typed goes up a folder, as Qt does it.
  if (nameEdit() && nameEdit()->text() == QLatin1String("..")) {
    QFileDialog::accept();
    return;
  }
  if (acceptMode() == QFileDialog::AcceptSave) {
    acceptSave();
    return;
  }
  if (readsWholeText()) {
    acceptTyped();
    return;
  }
  QFileDialog::accept();
}

void FileDialog::acceptSave() {
  const QStringList files = chosenFiles();
  if (files.isEmpty()) return;
  const QFileInfo info(files.first());
  if (info.isDir()) {
    enterFolder(info.absoluteFilePath());
    return;
  }
  if (!QFileInfo(info.absolutePath()).isDir()) {
    warn(info.absolutePath() + QStringLiteral("\nFolder not found.\nPlease verify the correct folder name was given."));
    return;
  }
  if (info.exists()) {
    if (askReplace_ && !askYes(QString::fromStdString(ReplaceQuestion({info.fileName().toStdString()})), true, false))
      return;
  } else if (askCreate_ && !askYes(CreateQuestion(info.fileName()), false, true)) {
    return;
  }
  finish({info.absoluteFilePath()});
}

// A name typed with double quotes in an open or folder dialog: taken as Qt takes a name typed
// without them.
void FileDialog::acceptTyped() {
  const QString path = typedPath();
  const QFileInfo info(path);
  if (fileMode() == QFileDialog::Directory) {
    if (!info.exists())
      warn(info.fileName() + QStringLiteral("\nDirectory not found.\nPlease verify the correct directory name was given."));
    else if (info.isDir())
      finish({path});
    return;
  }
  if (info.isDir()) {
    enterFolder(info.absoluteFilePath());
    return;
  }
  if (!info.exists() && fileMode() != QFileDialog::AnyFile) {
    warn(info.fileName() + QStringLiteral("\nFile not found.\nPlease verify the correct file name was given."));
    return;
  }
  finish({path});
}

void FileDialog::finish(const QStringList& files) {
  emit filesSelected(files);
  if (files.size() == 1) emit fileSelected(files.first());
  QDialog::accept();
}

void FileDialog::enterFolder(const QString& folder) {
  setDirectory(folder);
  if (QLineEdit* edit = nameEdit()) edit->clear();
}

// A question in the dialog, its names shown as they are (never as markup) and fitted to the
// screen as in every other box: true on Yes.
bool FileDialog::askYes(const QString& text, bool warning, bool yesPreselected) {
  QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, windowTitle(), QString(),
                  QMessageBox::Yes | QMessageBox::No, this);
  SetFittedText(box, text);
  box.setDefaultButton(yesPreselected ? QMessageBox::Yes : QMessageBox::No);
  return RunQuestion(box) == QMessageBox::Yes;
}

void FileDialog::warn(const QString& text) {
  QMessageBox box(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
  SetFittedText(box, text);
  box.setDefaultButton(QMessageBox::Ok);
  RunQuestion(box);
}

}  // namespace vyro::dialogs
