// The media finder's search with its result list filled (the window's list model in a list view,
// offscreen) against `find ROOT ( -iname '*.avi' -o ... )` with the same six patterns, over a
// generated tree of 100,000 files, alternating, warm cache.
// Usage: tools_finder_bench [FILES] [ROUNDS]
#include "common/process_runs.h"
#include "tool_windows/media_finder.h"
#include "tools/media_search.h"

#include <QApplication>
#include <QListView>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using vyro::bench::MsSince;

namespace {

const std::vector<std::string> kPatterns = {"*.avi", "*.mpg", "*.mp3", "*.asf", "*.wav", "*.rm"};

// The finder's host as the window is: each folder's batch into the list through the window's
// filler, events at every pause.
struct ListHost : vyro::finder::SearchHost {
  vyro::tool_windows::ListFiller* filler;
  bool Stopped() override { return false; }
  void Searching(const std::string&) override {}
  void Found(std::vector<std::string>&& paths) override { filler->add(std::move(paths)); }
  void Pump() override { QCoreApplication::processEvents(); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long files = argc > 1 ? std::atol(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const fs::path root = fs::temp_directory_path() / ("vyro-finder-bench-" + std::to_string(getpid()));
  // 40 folders of 25 sub-folders of 100 files: every tenth a media file of one of the kinds, in
  // mixed case, the rest other files.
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

  auto ours = [&](long& count) {
    vyro::tool_windows::ResultList model;
    QListView view;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.resize(400, 300);
    view.show();
    ListHost host;
    const auto t0 = std::chrono::steady_clock::now();
    vyro::tool_windows::ListFiller filler(&view, &model);
    host.filler = &filler;
    vyro::finder::SearchFolder(rootText, kPatterns, host);
    filler.finish();
    QCoreApplication::processEvents();
    const double ms = MsSince(t0);
    count = model.rowCount();
    return ms;
  };
  long ourCount = 0;
  ours(ourCount);  // warm the cache
  const auto warm = vyro::bench::RunProgram(findArgv);
  std::vector<double> ourMs, findMs;
  long findCount = 0;
  for (int r = 0; r < rounds; ++r) {
    ourMs.push_back(ours(ourCount));
    const auto run = vyro::bench::RunProgram(findArgv);
    findMs.push_back(run.ms);
    findCount = long(std::count(run.out.begin(), run.out.end(), '\n'));
  }
  const double o = vyro::bench::Median(ourMs), f = vyro::bench::Median(findMs);
  std::printf("finder over %ld files (%s), %d rounds\n", made, root.c_str(), rounds);
  std::printf("  finder with its list filled: median %.1f ms, %ld matches\n", o, ourCount);
  std::printf("  find -iname x6 (whole process): median %.1f ms, %ld matches\n", f, findCount);
  std::printf("  ratio finder/find: %.2fx (goal at most 1.3x)\n", o / f);
  std::printf("  load average %s\n", vyro::bench::LoadAverage().c_str());
  (void)warm;
  fs::remove_all(root);
  return 0;
}
