// The media finder's search as the user pays for it: the finder window shown over the main window,
// its "&Search Drive" handler timed from the click until the handler returns with the list filled,
// the caption set and the window's pending paints done. Against it `find ROOT ( -iname '*.avi' -o
// ... )` with the patterns the finder searches for (taken from the finder window itself), run as a
// whole process. Over a generated tree of 100,000
// files, alternating rounds, warm cache, medians. The finder's preview player is simulated (the
// files are empty; its opening is not the search). Then Stop pressed during the search: how soon
// the search has ended after the click.
// Usage: tools_finder_bench [FILES] [ROUNDS]
#include "base/folders.h"
#include "common/process_runs.h"
#include "common/scratch_folder.h"
#include "common/usage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "tool_windows/media_finder.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vyro::bench::MsSince;

namespace {

// find as a whole process, timed from just before its start to its end, its output read through a
// pipe. Started with posix_spawn, not fork: a fork of this large process would put a copy-on-write
// fault on every page of ours that the next search writes, and would itself be slower than find's
// own start, so both sides would be measured wrong.
struct FindRun {
  double ms = 0;
  long lines = 0;
};

FindRun RunFind(const std::vector<std::string>& argv) {
  FindRun r;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.lines += long(std::count(buf, buf + n, '\n'));
  ::close(fds[0]);
  int status = 0;
  if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0]);
    std::exit(1);
  }
  r.ms = MsSince(t0);
  return r;
}

}  // namespace

constexpr const char* kUsage =
    "usage: tools_finder_bench [FILES] [ROUNDS]\n"
    "Times the media finder's search over a generated tree of FILES files (100,000 unless told)\n"
    "against find, ROUNDS alternating rounds (7 unless told), medians; then Stop during a search.\n"
    "  --help  print this and end\n";

int main(int argc, char** argv) {
  if (vyro::bench::HelpAsked(argc, argv, kUsage)) return 0;
  const auto given = vyro::bench::Numbers(argc, argv, "ww", kUsage);
  if (!given) return 2;
  // Before the application starts its threads.
  vyro::bench::ScratchFolder dir("vyro-finder-bench");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long files = given->size() > 0 ? long(std::clamp((*given)[0], 1.0, 1e8)) : 100000;
  const int rounds = given->size() > 1 ? int(std::clamp((*given)[1], 1.0, 100000.0)) : 7;

  const fs::path base = dir.path();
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

  // 40 folders of 25 sub-folders of 100 files: seven in ten a media file of one of the kinds, in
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

  vyro::FrmFileOpen& main = vyro::MainForm();
  auto* finderWindow = new vyro::tool_windows::FrmMediaFind(main);
  vyro::tool_windows::FrmMediaFind& finder = *finderWindow;
  finder.Form_Load();
  finder.show();
  // find looks for what the finder looks for with the kinds ticked as it opens.
  const std::vector<std::string> patterns = finder.SearchPatterns();
  std::vector<std::string> findArgv = {"/usr/bin/find", rootText, "("};
  for (size_t i = 0; i < patterns.size(); ++i) {
    if (i) findArgv.push_back("-o");
    findArgv.push_back("-iname");
    findArgv.push_back(patterns[i]);
  }
  findArgv.push_back(")");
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
  RunFind(findArgv);
  const std::string loadBefore = vyro::bench::LoadAverage();
  std::vector<double> ourMs, findMs;
  for (int r = 0; r < rounds; ++r) {
    const FindRun run = RunFind(findArgv);
    findMs.push_back(run.ms);
    findCount = run.lines;
    ourMs.push_back(ours(ourCount));
  }
  // Stop pressed while the search runs (a timer's click, as the event loop delivers a user's):
  // the time from the click until the search has ended.
  std::vector<double> stopMs;
  long stoppedCount = 0;
  for (int r = 0; r < rounds; ++r) {
    std::chrono::steady_clock::time_point clicked{};
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [&] {
      clicked = std::chrono::steady_clock::now();
      finder.Command2->click();
    });
    stop.start(5 + 5 * (r % 5));
    finder.Command1_Click();
    stop.stop();
    if (clicked == std::chrono::steady_clock::time_point{}) continue;  // the search ended first
    stopMs.push_back(MsSince(clicked));
    stoppedCount = finder.ResultCount();
  }
  const double o = vyro::bench::Median(ourMs), f = vyro::bench::Median(findMs);
  std::printf("finder over %ld files, %d rounds alternating, load average %s (before) %s (after)\n", made,
              rounds, loadBefore.c_str(), vyro::bench::LoadAverage().c_str());
  std::printf("  finder, Search Drive with the list filled: median %.1f ms, %ld matches\n", o, ourCount);
  std::printf("  find -iname x%-2zu (whole process):           median %.1f ms, %ld matches\n", patterns.size(), f,
              findCount);
  std::printf("  ratio finder/find: %.2fx (goal at most 1.3x: %s)\n", o / f, o <= 1.3 * f ? "met" : "not met");
  if (stopMs.empty())
    std::printf("  Stop during the search: not measured, every search had ended before the click\n");
  else
    std::printf("  Stop during the search: ended %.1f ms after the click (median of %zu), the last with %ld matches listed\n",
                vyro::bench::Median(stopMs), stopMs.size(), stoppedCount);
  std::fflush(stdout);
  delete finderWindow;
  vyro::UnloadMainForm();
  return ourCount == findCount ? 0 : 1;
}
