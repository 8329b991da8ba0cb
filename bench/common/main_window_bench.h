#pragma once
// The main window set up for the benchmarks that time it on one clip.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "store/main_window.h"

#include <QByteArray>
#include <QFileInfo>
#include <QListWidget>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <sys/stat.h>

namespace vyro::bench {

// An entry of the collection for the clip at `path`.
inline Movie ClipEntry(const QString& path) {
  const QFileInfo clip(path);
  Movie m;
  m.Path(clip.absolutePath().toStdString() + "/");
  m.MovieName(clip.fileName().toStdString());
  return m;
}

// The main window as the program starts it, on a fresh program folder (seeded, with a private
// runtime folder) with its dialogs and processes simulated. The entries are added with
// AddEntry before the window is made by Open, which lists the first and selects it.
class FreshProgram {
 public:
  FreshProgram() {
    std::filesystem::create_directories(prog_);
    std::filesystem::create_directories(run_);
    ::chmod(run_.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run_));
    dialogs_.emplace();
    processes_.emplace();
    ResetProgramState();
    SetProgramFolder(prog_);
    SeedProgramFolder();
  }
  void AddEntry(Movie m) { gMovies.Add(std::move(m)); }
  FrmFileOpen& Open(const QString& listed) {
    gEarlyStartup = false;
    FrmFileOpen& f = MainForm();
    SetMainWindow(&f);
    f.filList->addItem(listed);
    f.filList->setCurrentRow(0);
    return f;
  }
  // Unloads the main window.
  static void Close() {
    SetMainWindow(nullptr);
    UnloadMainForm();
  }

 private:
  QTemporaryDir dir_;
  std::string prog_ = dir_.path().toStdString() + "/prog", run_ = dir_.path().toStdString() + "/run";
  std::optional<dialogs::ScopedSimulation> dialogs_;
  std::optional<process::ScopedSimulation> processes_;
};

// The shown main window on a temporary program folder with its dialogs simulated, listing
// `entries` entries of the clip.
inline FrmFileOpen& ShownMainWindow(const QTemporaryDir& folder, const QString& clip, int entries) {
  SetProgramFolder(folder.path().toStdString());
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());
  FrmFileOpen& f = MainForm();
  SetMainWindow(&f);
  f.show();
  for (int i = 0; i < entries; ++i) {
    Movie m = ClipEntry(clip);
    f.filList->addItem(QString::fromStdString(m.MovieName()));
    gMovies.Add(std::move(m));
  }
  return f;
}

}  // namespace vyro::bench
