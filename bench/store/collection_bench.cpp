// Load and save of a generated collection of 10,000 entries and 250 clips: the time of each in
// all and per entry, and the peak memory of each. Each measurement runs in a child process of its
// own, so the peak resident size of one does not hide in the other's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "store/collection.h"
#include "store/collection_file.h"

namespace fs = std::filesystem;
using namespace vyro;

namespace {

constexpr int kEntries = 10000;
constexpr int kClips = 250;
constexpr int kRounds = 5;

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void Fill(const fs::path& media) {
  gMovies.Clear();
  gAudMovies.Clear();
  gSettings = Vyro2();
  for (int i = 1; i <= kEntries; ++i) {
    Movie m;
    m.MovieName("clip" + std::to_string(i) + ".mpg");
    m.Path(media.string() + "/");
    m.Orderinplaylist(int16_t(i % 32000));
    m.Notes(Variant("Notes for entry " + std::to_string(i)));
    m.Playspeed(10);
    m.AltName(i % 3 == 0 ? "Display name " + std::to_string(i) : "");
    m.volume(int16_t(i % 500));
    m.Balance(Variant::Integer(1000));
    m.LoopEnd(Variant::Double(12.5));
    m.LoopStart(Variant::Double(1.25));
    m.DurationFrames(Variant::Long(750));
    m.DurationTime(Variant::Double(30.04));
    m.ZoomLevel(Variant("100%"));
    m.Resolution(Variant("352x288"));
    m.Size("1000");
    gMovies.Add(std::move(m));
  }
  for (int i = 1; i <= kClips; ++i) {
    AudMovies c;
    c.MovieName("clip" + std::to_string(i) + ".mpg");
    c.Path(media.string() + "/");
    c.MoviePlayTime(Variant::Integer(2));
    c.Playspeed(Variant::Integer(1));
    c.PlayCount(1);
    gAudMovies.Add(std::move(c));
  }
  gSettings.ProgramVersion(ProgramVersionText());
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Result {
  double bestMs = 0;     // wall-clock time of the best round
  double bestCpuMs = 0;  // processor time (user and system) of the best round
  long peakKb = 0;
  long baseKb = 0;
};

// Runs `work` kRounds times in a child process; the child reports its best time, its peak
// resident size and its size before the first round through a pipe.
template <class Setup, class Work>
Result Measure(Setup setup, Work work, std::function<void()> between = {}) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setup();
    Result r;
    r.baseKb = PeakKb();
    r.bestMs = 1e9;
    r.bestCpuMs = 1e9;
    for (int round = 0; round < kRounds; ++round) {
      if (between) between();
      const double c0 = CpuMs();
      auto t0 = std::chrono::steady_clock::now();
      work();
      auto t1 = std::chrono::steady_clock::now();
      r.bestCpuMs = std::min(r.bestCpuMs, CpuMs() - c0);
      r.bestMs = std::min(r.bestMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    r.peakKb = PeakKb();
    if (write(fds[1], &r, sizeof r) != sizeof r) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Result r;
  if (read(fds[0], &r, sizeof r) != sizeof r) {
    std::fprintf(stderr, "measurement failed\n");
    std::exit(1);
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return r;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/vyro-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  const fs::path media = dir / "media";
  fs::create_directories(media);
  for (int i = 1; i <= kEntries; ++i) std::ofstream(media / ("clip" + std::to_string(i) + ".mpg")) << "mpeg";
  SetProgramFolder(dir);
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());
  const std::string file = (dir / "Big.INI").string();

  // The file every load reads.
  Fill(media);
  if (!SubMain::WriteINI(dir.string(), "Big.INI")) return 1;
  const auto size = fs::file_size(file);

  Result save = Measure([&] { Fill(media); },
                        [&] {
                          if (!SubMain::WriteINI(dir.string(), "Save.INI")) std::exit(2);
                        });
  Result load = Measure(
      [&] {
        gMovies.Clear();
        gAudMovies.Clear();
      },
      [&] {
        SubMain::LoadCollectionIni(file);
        if (gMovies.Count() != kEntries || gAudMovies.Count() != kClips) std::exit(3);
      },
      [&] {
        gMovies.Clear();
        gAudMovies.Clear();
        gSettings = Vyro2();
      });

  std::printf("collection: %d entries, %d clips, file %.1f MB\n", kEntries, kClips, size / 1e6);
  for (const auto& [name, r] : {std::pair{"save", save}, std::pair{"load", load}})
    std::printf("%s: %.1f ms in all (%.1f ms processor time), %.2f us per entry, peak memory %.1f MB "
                "(%.1f MB before)\n",
                name, r.bestMs, r.bestCpuMs, r.bestMs * 1000 / kEntries, r.peakKb / 1024.0, r.baseKb / 1024.0);
  fs::remove_all(dir);
  return 0;
}
