// The collection totals (CollectionTotTime, run on every preview) against the load of the same
// collection, in the same process and the same run: the 10,000-entry collection of
// store_collection_bench (which this program asks to write it), each round a fresh process that
// loads the file, makes the main window (offscreen, simulated players and dialogs) and works out
// the totals, all files analysed again. Goal: the totals no slower than the load.
//   skin_totals_bench [ROUNDS]
// A round runs as this program started again:
//   skin_totals_bench --child FOLDER
// which loads FOLDER/pristine/Big.INI (copied first into FOLDER/work, outside the clock) and
// prints "load-ms first-totals-ms median-totals-ms entries".
#include <unistd.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/folders.h"
#include "common/process_runs.h"
#include "common/usage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/collection_file.h"

namespace fs = std::filesystem;
using namespace vyro;
using namespace vyro::bench;

namespace {

constexpr int kEntries = 10000;
constexpr int kTotalsRepeats = 5;

int Child(int argc, char** argv, const fs::path& folder) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const fs::path work = folder / "work";
  fs::create_directories(work);
  fs::copy_file(folder / "pristine" / "Big.INI", work / "Big.INI", fs::copy_options::overwrite_existing);
  SetProgramFolder(work);
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());
  process::install(std::make_unique<process::SimulatedBackend>());
  media::sim::World world;

  auto t0 = std::chrono::steady_clock::now();
  SubMain::LoadCollectionIni((work / "Big.INI").string());
  const double loadMs = MsSince(t0);

  FrmFileOpen& f = MainForm();
  f.show();
  QCoreApplication::processEvents();
  std::vector<double> totals;
  for (int i = 0; i < kTotalsRepeats; ++i) {
    t0 = std::chrono::steady_clock::now();
    f.CollectionTotTime();
    totals.push_back(MsSince(t0));
  }
  if (f.Label15->text() != QString::number(kEntries)) {
    std::fprintf(stderr, "the totals counted %s entries\n", qPrintable(f.Label15->text()));
    return 2;
  }
  std::printf("%f %f %f %d\n", loadMs, totals.front(), Median(totals), gMovies.Count());
  std::fflush(stdout);
  UnloadMainForm();
  return 0;
}

}  // namespace

constexpr const char* kUsage =
    "usage: skin_totals_bench [ROUNDS]\n"
    "Times the collection totals against the load of the same 10,000-entry collection, each round a\n"
    "fresh process, ROUNDS rounds (9 unless told), medians.\n"
    "  --help  print this and end\n";

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return Child(argc, argv, argv[2]);
  if (vyro::bench::HelpAsked(argc, argv, kUsage)) return 0;
  const auto given = vyro::bench::Numbers(argc, argv, "w", kUsage);
  if (!given) return 2;
  const int rounds = given->size() > 0 ? int(std::clamp((*given)[0], 1.0, 100000.0)) : 9;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::string pattern = (fs::temp_directory_path() / "vyro-totals-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path dir = pattern;
  // The collection and its media files, as the store's benchmark makes them.
  if (!RunProgram({(self.parent_path() / "store_collection_bench").string(), "--make", dir.string()}).ok) return 1;
  // A runtime folder of our own for the window's hand-over socket.
  const fs::path runtime = dir / "run";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  const std::string before = LoadAverage();
  std::vector<double> load, first, again;
  int status = 0;
  for (int round = 0; round < rounds; ++round) {
    const Run r = RunProgram({self.string(), "--child", dir.string()});
    double f[3] = {};
    int entries = 0;
    if (!r.ok || std::sscanf(r.out.c_str(), "%lf %lf %lf %d", &f[0], &f[1], &f[2], &entries) != 4 ||
        entries != kEntries) {
      std::fprintf(stderr, "round %d gave no figures (%s)\n", round, r.out.c_str());
      status = 1;
      continue;
    }
    load.push_back(f[0]);
    first.push_back(f[1]);
    again.push_back(f[2]);
  }
  fs::remove_all(dir);
  if (load.empty()) return 1;
  const double l = Median(load), t1 = Median(first), t = Median(again);
  std::printf("collection: %d entries; %zu rounds, medians; load average %s (before) %s (after)\n", kEntries,
              load.size(), before.c_str(), LoadAverage().c_str());
  std::printf("%-40s %9.1f ms\n", "load of the collection file", l);
  std::printf("%-40s %9.1f ms  %5.2fx the load  goal no slower: %s\n", "totals, first after the load", t1, t1 / l,
              t1 <= l ? "met" : "not met");
  std::printf("%-40s %9.1f ms  %5.2fx the load  goal no slower: %s\n", "totals, again (median of 5 a round)", t,
              t / l, t <= l ? "met" : "not met");
  return status;
}
