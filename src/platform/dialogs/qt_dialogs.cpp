// The real dialogs: Qt's message box, input dialog, file, colour, font and folder dialogs.
#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "base/colour.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"

namespace vyro::dialogs {

// list_choice.cpp
std::optional<int> ShowListChoice(const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>& items, int selected);

namespace {

QPointer<QWidget>& parentSlot() {
  static QPointer<QWidget> p;
  return p;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

QString titleOr(const std::string& title) {
  if (!title.empty()) return q(title);
  QString app = QCoreApplication::applicationName();
  return app.isEmpty() ? QStringLiteral("Vyro") : app;
}

QMessageBox::ButtonRole roleOf(Answer a) {
  // Only OK and Cancel carry the roles Qt takes an Escape button from; the escape answer of a
  // box is set explicitly below, so a Yes/No box cannot be closed without an answer.
  switch (a) {
    case OK: return QMessageBox::AcceptRole;
    case Yes: return QMessageBox::YesRole;
    case Cancel: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon iconOf(int32_t icon) {
  switch (icon) {
    case Critical: return QMessageBox::Critical;
    case Question: return QMessageBox::Question;
    case Exclamation: return QMessageBox::Warning;
    case Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The tracks of the discs in the drives, for the "Audio CD" place of the open dialog.
std::vector<std::string> pickCdTracks(QWidget* parent, bool multi) {
  std::vector<std::string> tracks = cd::AudioCdTracks();
  if (tracks.empty()) {
    QMessageBox::information(parent, QStringLiteral("Audio CD"),
                             QStringLiteral("There is no audio CD in any drive."));
    return {};
  }
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Audio CD"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* list = new QListWidget(&dlg);
  list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  for (auto& t : tracks) list->addItem(q(t));
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
  layout->addWidget(buttons);
  if (dlg.exec() != QDialog::Accepted) return {};
  std::vector<std::string> chosen;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) chosen.push_back(list->item(i)->text().toStdString());
  return chosen;
}

void prepareFileDialog(QFileDialog& dlg, const FileDialogRequest& r) {
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  if (!r.title.empty()) dlg.setWindowTitle(q(r.title));
  if (!r.initialFolder.empty() && QFileInfo(q(r.initialFolder)).isDir()) dlg.setDirectory(q(r.initialFolder));
  QStringList filters;
  for (auto& f : NameFiltersOf(r.filter)) filters << q(f);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
  }
  // The program's patterns ("*.Avi", "*.INI") were written for names whose case does not matter.
  dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
  if (!r.fileName.empty()) dlg.selectFile(q(r.fileName));
}

FileDialogResult resultOf(const QFileDialog& dlg) {
  FileDialogResult res;
  for (auto& f : dlg.selectedFiles()) res.files.push_back(QFileInfo(f).absoluteFilePath().toStdString());
  int idx = dlg.nameFilters().indexOf(dlg.selectedNameFilter());
  res.filterIndex = idx >= 0 ? idx + 1 : 1;
  return res;
}

class QtBackend : public Backend {
 public:
  Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override {
    BoxLayout l = LayoutOfStyle(style);
    QMessageBox box(parentWindow());
    box.setWindowTitle(titleOr(title));
    box.setText(q(prompt));
    box.setIcon(iconOf(l.icon));
    std::vector<std::pair<QAbstractButton*, Answer>> buttons;
    for (Answer a : l.buttons) buttons.emplace_back(box.addButton(q(ButtonText(a)), roleOf(a)), a);
    box.setDefaultButton(static_cast<QPushButton*>(buttons[size_t(l.defaultIndex)].first));
    if (l.escape) {
      for (auto& [b, a] : buttons)
        if (a == *l.escape) box.setEscapeButton(b);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, a] : buttons)
      if (b == clicked) return a;
    return l.escape ? *l.escape : l.buttons.front();
  }

  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override {
    QInputDialog dlg(parentWindow());
    dlg.setWindowTitle(titleOr(title));
    dlg.setLabelText(q(prompt));
    dlg.setTextValue(q(defaultText));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue().toStdString();
  }

  std::optional<FileDialogResult> openFile(const FileDialogRequest& r) override {
    QFileDialog dlg(parentWindow());
    prepareFileDialog(dlg, r);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles
                                  : (r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    // The "Audio CD" place: the tracks of the discs in the drives, which are no files on disk.
    std::vector<std::string> cdChoice;
    if (!cd::current().drives().empty()) {
      if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
        auto* cdButton = new QPushButton(QStringLiteral("Audio CD..."), &dlg);
        cdButton->setObjectName(QStringLiteral("audioCdPlace"));
        cdButton->setAutoDefault(false);
        grid->addWidget(cdButton, grid->rowCount(), 0, 1, grid->columnCount());
        QObject::connect(cdButton, &QPushButton::clicked, &dlg, [&dlg, &cdChoice, multi = r.multiSelect] {
          cdChoice = pickCdTracks(&dlg, multi);
          if (!cdChoice.empty()) static_cast<QDialog&>(dlg).done(QDialog::Accepted);
        });
      }
    }
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    if (!cdChoice.empty()) {
      FileDialogResult res;
      res.files = cdChoice;
      res.filterIndex = r.filterIndex;
      return res;
    }
    FileDialogResult res = resultOf(dlg);
    if (res.files.empty()) return std::nullopt;
    return res;
  }

  std::optional<FileDialogResult> saveFile(const FileDialogRequest& r) override {
    QFileDialog dlg(parentWindow());
    prepareFileDialog(dlg, r);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.mustExist);
    if (!r.defaultExtension.empty()) {
      std::string ext = r.defaultExtension;
      if (ext.front() == '.') ext.erase(0, 1);
      dlg.setDefaultSuffix(q(ext));
    }
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    FileDialogResult res = resultOf(dlg);
    if (res.files.empty()) return std::nullopt;
    return res;
  }

  std::optional<int32_t> chooseColour(int32_t initial) override {
    QColorDialog dlg(ToQColor(initial), parentWindow());
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return FromQColor(dlg.selectedColor());
  }

  std::optional<FontChoice> chooseFont(const FontChoice& initial) override {
    QFontDialog dlg(parentWindow());
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (!initial.name.empty()) {
      QFont f(q(initial.name));
      if (initial.size > 0) f.setPointSizeF(initial.size);
      f.setBold(initial.bold);
      f.setItalic(initial.italic);
      f.setUnderline(initial.underline);
      f.setStrikeOut(initial.strikeout);
      dlg.setCurrentFont(f);
    }
    // The font's colour, which Qt's font dialog lacks, from a button beside OK and Cancel.
    int32_t colour = initial.colour;
    if (auto* box = dlg.findChild<QDialogButtonBox*>()) {
      QPushButton* b = box->addButton(QStringLiteral("&Colour..."), QDialogButtonBox::ActionRole);
      b->setObjectName(QStringLiteral("fontColour"));
      QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, &colour] {
        QColor c = QColorDialog::getColor(ToQColor(colour), &dlg);
        if (c.isValid()) colour = FromQColor(c);
      });
    }
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    QFont f = dlg.selectedFont();
    FontChoice out;
    out.name = f.family().toStdString();
    out.size = f.pointSizeF() > 0 ? f.pointSizeF() : initial.size;
    out.bold = f.bold();
    out.italic = f.italic();
    out.underline = f.underline();
    out.strikeout = f.strikeOut();
    out.colour = colour;
    return out;
  }

  std::optional<std::string> chooseFolder(const std::string& title, const std::string& initial) override {
    QFileDialog dlg(parentWindow());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setWindowTitle(titleOr(title));
    if (!initial.empty() && QFileInfo(q(initial)).isDir()) dlg.setDirectory(q(initial));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return QFileInfo(dlg.selectedFiles().front()).absoluteFilePath().toStdString();
  }

  std::optional<int> chooseFromList(const std::string& title, const std::string& prompt,
                                    const std::vector<std::string>& items, int selected) override {
    return ShowListChoice(title, prompt, items, selected);
  }

  [[noreturn]] void endProgram(int code) override {
    // The windows the program holds go now, while the application object lives: the process's
    // exit handlers run after Qt's own have ended.
    if (OnApplicationThread()) RunApplicationEnd();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(code);
  }

  // In the running event loop the loop ends, and main returns, once the caller is back in it.
  void quitProgram(int code) override {
    if (!EventLoopRunning() || !OnApplicationThread()) endProgram(code);
    QCoreApplication::exit(code);
  }

 private:
  static bool OnApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
  }
};

}  // namespace

std::unique_ptr<Backend> MakeQtBackend() { return std::make_unique<QtBackend>(); }

void setParentWindow(QWidget* parent) { parentSlot() = parent; }
QWidget* parentWindow() { return parentSlot().data(); }

}  // namespace vyro::dialogs
