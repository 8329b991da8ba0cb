// The real dialogs: Qt's message box, input dialog, file, colour, font and folder dialogs.
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "base/colour.h"
#include "base/file_names.h"
#include "base/plain_text.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/file_dialog.h"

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

bool isTrackPattern(const std::string& pattern) {
  auto lower = [&](size_t i) { return std::tolower(static_cast<unsigned char>(pattern[i])); };
  return pattern.size() == 5 && pattern.compare(0, 2, "*.") == 0 && lower(2) == 'c' && lower(3) == 'd' && lower(4) == 'a';
}

// For each filter of a request, whether it lists CD tracks ("*.cda" in any case).
std::vector<bool> trackFilters(const FileDialogRequest& r) {
  std::vector<bool> out;
  for (const auto& patterns : FilterPatterns(r.filter))
    out.push_back(std::any_of(patterns.begin(), patterns.end(), isTrackPattern));
  return out;
}

// The dialog's places without any drive's folder of tracks (one left by a program that ended
// before it could take its places back).
QList<QUrl> standardPlaces(const QFileDialog& dlg) {
  QList<QUrl> places;
  for (const QUrl& u : dlg.sidebarUrls())
    if (!cd::IsInTrackFolders(u.toLocalFile().toStdString())) places << u;
  return places;
}

void prepareFileDialog(QFileDialog& dlg, const FileDialogRequest& r) {
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  ShowBoxesAsTyped(dlg);
  dlg.setSidebarUrls(standardPlaces(dlg));
  if (!r.title.empty()) dlg.setWindowTitle(q(r.title));
  if (!r.initialFolder.empty() && QFileInfo(q(r.initialFolder)).isDir()) dlg.setDirectory(q(r.initialFolder));
  QStringList filters;
  for (auto& f : NameFiltersOf(r.filter)) filters << q(f);
  // Where tracks are asked for, the filters that list them list CUE sheets too: a sheet chosen
  // opens its image as a folder of tracks.
  const std::vector<bool> tracks = trackFilters(r);
  for (int i = 0; i < filters.size() && i < int(tracks.size()); ++i)
    if (tracks[size_t(i)]) filters[i].insert(filters[i].lastIndexOf(')'), QStringLiteral(" *.cue"));
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
  }
  // The program's patterns ("*.Avi", "*.INI") were written for names whose case does not matter.
  dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
  if (!r.fileName.empty()) dlg.selectFile(q(r.fileName));
}

FileDialogResult resultOf(const FileDialog& dlg) {
  FileDialogResult res;
  // A track in a drive's folder of tracks is given by its drive's own path ("/dev/sr0/Track02.cda",
  // "/music/album.cue/Track02.cda"), which stays good when the program starts again.
  for (auto& f : dlg.chosenFiles()) res.files.push_back(cd::StablePath(QStringToName(QFileInfo(f).absoluteFilePath())));
  int idx = dlg.nameFilters().indexOf(dlg.selectedNameFilter());
  res.filterIndex = idx >= 0 ? idx + 1 : 1;
  return res;
}

// The open dialog where CD tracks are asked for. Each drive with an audio disc is a place of its
// side bar: a folder listing "TrackNN.cda" for each audio track. A CUE sheet chosen (opened, or
// typed) opens its image as such a folder instead of being taken, and becomes a place too.
class TrackFileDialog : public FileDialog {
 public:
  TrackFileDialog(QWidget* parent, const FileDialogRequest& r) : FileDialog(parent), tracks_(trackFilters(r)) {
    prepareFileDialog(*this, r);
    // The drives' folders made for the dialogs go when the program ends.
    AtApplicationEnd(&cd::ReleaseTrackFolders);
    showPlaces(cd::TrackFolders());
    // Qt starts where the last dialog was left, which may be a drive's folder: brought up to date.
    if (cd::IsInTrackFolders(directory().absolutePath().toStdString()))
      cd::TrackFolder(directory().absolutePath().toStdString());
    // A drive's folder brought up to date as it is entered: the disc may have changed.
    connect(this, &QFileDialog::directoryEntered, this, [](const QString& folder) {
      if (cd::IsInCdDrive(folder.toStdString())) cd::TrackFolder(folder.toStdString());
    });
    // Starting in a drive's folder (where the last tracks were added from): its folder of tracks;
    // for an image that is no longer there, the folder its sheet was in.
    if (!r.initialFolder.empty() && cd::IsInCdDrive(r.initialFolder)) {
      if (std::optional<std::string> folder = cd::TrackFolder(r.initialFolder)) {
        setDirectory(q(*folder));
      } else if (std::optional<std::string> image = cd::ImageFolderOf(r.initialFolder)) {
        const QString sheetFolder = QFileInfo(q(image->substr(0, image->size() - 1))).absolutePath();
        if (QFileInfo(sheetFolder).isDir()) setDirectory(sheetFolder);
      }
    }
  }

  // Qt keeps a file dialog's places for the next one: the drives' folders, which come and go,
  // are not kept.
  ~TrackFileDialog() override { setSidebarUrls(standardPlaces_); }

  void accept() override {
    for (const QString& f : chosenFiles()) {
      const std::string sheet = QStringToName(QFileInfo(f).absoluteFilePath());
      std::error_code error;
      if (cd::IsCueSheetName(sheet) && std::filesystem::is_regular_file(sheet, error)) {
        openImage(sheet);
        return;
      }
    }
    FileDialog::accept();
  }

 private:
  void openImage(const std::string& sheet) {
    std::string why;
    std::optional<std::string> folder;
    if (std::optional<std::string> drive = cd::OpenImage(sheet, &why)) folder = cd::TrackFolder(*drive, &why);
    if (!folder) {
      ShowMessageBox(this, q(why), OKOnly + Exclamation, windowTitle());
      return;
    }
    showPlaces(cd::TrackFolders());
    setDirectory(q(*folder));
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->clear();
    // The tracks show under a filter that lists them.
    const int shown = nameFilters().indexOf(selectedNameFilter());
    if (shown >= 0 && shown < int(tracks_.size()) && !tracks_[size_t(shown)]) {
      for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i]) {
          selectNameFilter(nameFilters()[int(i)]);
          break;
        }
    }
  }

  void showPlaces(const std::vector<std::string>& folders) {
    QList<QUrl> places = standardPlaces_;
    for (const std::string& f : folders) places << QUrl::fromLocalFile(q(f));
    setSidebarUrls(places);
  }

  std::vector<bool> tracks_;
  QList<QUrl> standardPlaces_ = standardPlaces(*this);
};

class QtBackend : public Backend {
 public:
  Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override {
    return ShowMessageBox(parentWindow(), q(prompt), style, titleOr(title));
  }

  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override {
    QInputDialog dlg(parentWindow());
    dlg.setWindowTitle(titleOr(title));
    dlg.setLabelText(q(prompt));
    if (auto* label = dlg.findChild<QLabel*>()) ShowAsTyped(*label);
    dlg.setTextValue(q(defaultText));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue().toStdString();
  }

  std::optional<FileDialogResult> openFile(const FileDialogRequest& r) override {
    const std::vector<bool> tracks = trackFilters(r);
    std::unique_ptr<FileDialog> dlg;
    if (std::find(tracks.begin(), tracks.end(), true) != tracks.end())
      dlg = std::make_unique<TrackFileDialog>(parentWindow(), r);
    else {
      dlg = std::make_unique<FileDialog>(parentWindow());
      prepareFileDialog(*dlg, r);
    }
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->listEveryName();
    dlg->setFileMode(r.multiSelect ? QFileDialog::ExistingFiles
                                   : (r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    if (dlg->exec() != QDialog::Accepted) return std::nullopt;
    FileDialogResult res = resultOf(*dlg);
    if (res.files.empty()) return std::nullopt;
    return res;
  }

  std::optional<FileDialogResult> saveFile(const FileDialogRequest& r) override {
    FileDialog dlg(parentWindow());
    prepareFileDialog(dlg, r);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setSaveQuestions(r.mustExist, r.askCreate);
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
    FileDialog dlg(parentWindow());
    ShowBoxesAsTyped(dlg);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setWindowTitle(titleOr(title));
    if (!initial.empty() && QFileInfo(q(initial)).isDir()) dlg.setDirectory(q(initial));
    if (dlg.exec() != QDialog::Accepted || dlg.chosenFiles().isEmpty()) return std::nullopt;
    return QFileInfo(dlg.chosenFiles().front()).absoluteFilePath().toStdString();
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
