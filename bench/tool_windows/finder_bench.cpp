// The media finder's search as the user pays for it: the finder window shown over the main window,
// its "&Search Drive" handler timed from the click until the handler returns with the list filled,
// the caption set and the window's pending paints done. Against it `find ROOT ( -iname '*.avi' -o
// ... )` with the same six patterns, run as a whole process. Over a generated tree of 100,000
// files, alternating rounds, warm cache, medians. The finder's preview player is simulated (the
// files are empty; its opening is not the search).
// Usage: tools_finder_bench [FILES] [ROUNDS]
#include "base/folders.h"
#include "common/process_runs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "tool_windows/media_finder.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace fs = std::filesystem;
using vyro::bench::MsSince;

namespace {

const std::vector<std::string> kPatterns = {"*.avi", "*.mpg", "*.mp3", "*.asf", "*.wav", "*.rm"};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long files = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const fs::path base = dir.path().toStdString();
  // The main window on a fresh program folder, its dialogs, processes and players simulated.
  const fs::path prog = base / "prog", run = base / "run";
  fs::create_directories(prog);
  fs::create_directories(run);
  ::chmod(run.c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run.string()));
  vyro::dialogs::ScopedSimulation dlg;
  vyro::process::ScopedSimulation proc;
  vyro::media::sim::World world;
  vyro::SetProgramFolder(prog.string());
  vyro::SeedProgramFolder();

  // 40 folders of 25 sub-folders of 100 files: six in ten a media file of one of the kinds, in
  // mixed case, the rest other files.
  const fs::path root = base / "tree";
  const char* kinds[] = {".avi", ".MPG", ".mp3", ".Asf", ".wav", ".RM", ".txt", ".jpg", ".doc", ".dat"};
  long made = 0;
  for (int a = 0; made < files; ++a)
    for (int b = 0; b < 25 && made < files; ++b) {
      const fs::path folder = root / ("folder " + std::to_string(a)) / ("sub" + std::to_string(b));
      fs::create_directories(folder);
      for (int c = 0; c < 100 && made < files; ++c, ++made)
        std::ofstream(folder / ("file" + std::to_string(c) + kinds[(c * 7 + b) % 10]));
    }
  const std::string rootText = root.string() + "/";
  std::vector<std::string> findArgv = {"/usr/bin/find", rootText, "("};
  for (size_t i = 0; i < kPatterns.size(); ++i) {
    if (i) findArgv.push_back("-o");
    findArgv.push_back("-iname");
    findArgv.push_back(kPatterns[i]);
  }
  findArgv.push_back(")");

  vyro::FrmFileOpen& main = vyro::MainForm();
  auto* finderWindow = new vyro::tool_windows::FrmMediaFind(main);
  vyro::tool_windows::FrmMediaFind& finder = *finderWindow;
  finder.Form_Load();
  finder.show();
  finder.Drive1->addItem(QString::fromStdString(rootText));
  finder.Drive1->setCurrentIndex(finder.Drive1->count() - 1);
  QCoreApplication::processEvents();

  auto ours = [&](long& count) {
    const auto t0 = std::chrono::steady_clock::now();
    finder.Command1_Click();
    QCoreApplication::processEvents();
    const double ms = MsSince(t0);
    count = finder.ResultCount();
    return ms;
  };
  long ourCount = 0, findCount = 0;
  // Warm the cache (and the window) on both sides.
  ours(ourCount);
  vyro::bench::RunProgram(findArgv);
  const std::string loadBefore = vyro::bench::LoadAverage();
  std::vector<double> ourMs, findMs;
  for (int r = 0; r < rounds; ++r) {
    const auto run = vyro::bench::RunProgram(findArgv);
    findMs.push_back(run.ms);
    findCount = long(std::count(run.out.begin(), run.out.end(), '\n'));
    ourMs.push_back(ours(ourCount));
  }
  const double o = vyro::bench::Median(ourMs), f = vyro::bench::Median(findMs);
  std::printf("finder over %ld files, %d rounds alternating, load average %s (before) %s (after)\n", made,
              rounds, loadBefore.c_str(), vyro::bench::LoadAverage().c_str());
  std::printf("  finder, Search Drive with the list filled: median %.1f ms, %ld matches\n", o, ourCount);
  std::printf("  find -iname x6 (whole process):            median %.1f ms, %ld matches\n", f, findCount);
  std::printf("  ratio finder/find: %.2fx (goal at most 1.3x: %s)\n", o / f, o <= 1.3 * f ? "met" : "not met");
  std::fflush(stdout);
  delete finderWindow;
  vyro::UnloadMainForm();
  return ourCount == findCount ? 0 : 1;
}
