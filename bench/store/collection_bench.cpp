// Load and save of a generated collection of 10,000 entries and 250 clips: the time of each in
// all and per entry, and the peak memory of each. Each measurement runs in a fresh process (this
// program started again with "load" or "save"), so neither the other measurement's memory nor
// pages shared with a parent count against it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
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

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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
    m.Size("4");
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

// One measurement, in this process: the best of kRounds rounds of `work`, `between` run before
// each round outside the clock. Prints "best-ms cpu-ms peak-kb base-kb".
template <class Between, class Work>
int Measure(Between between, Work work) {
  double bestMs = 1e9, bestCpuMs = 1e9;
  const long baseKb = PeakKb();
  for (int round = 0; round < kRounds; ++round) {
    between();
    const double c0 = CpuMs();
    auto t0 = std::chrono::steady_clock::now();
    work();
    auto t1 = std::chrono::steady_clock::now();
    bestCpuMs = std::min(bestCpuMs, CpuMs() - c0);
    bestMs = std::min(bestMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::printf("%f %f %ld %ld\n", bestMs, bestCpuMs, PeakKb(), baseKb);
  return 0;
}

int Child(const std::string& what, const fs::path& dir) {
  SetProgramFolder(dir);
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());
  if (what == "save") {
    Fill(dir / "media");
    return Measure([] {},
                   [&] {
                     if (!SubMain::WriteINI(dir.string(), "Save.INI")) std::exit(2);
                   });
  }
  const std::string file = (dir / "Big.INI").string();
  return Measure(
      [] {
        gMovies.Clear();
        gAudMovies.Clear();
        gSettings = Vyro2();
      },
      [&] {
        SubMain::LoadCollectionIni(file);
        if (gMovies.Count() != kEntries || gAudMovies.Count() != kClips) std::exit(3);
      });
}

// Runs this program again as `what` and reads its figures.
bool RunChild(const char* self, const char* what, const fs::path& dir, double& ms, double& cpuMs, long& peakKb,
              long& baseKb) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const std::string d = dir.string();
    execl(self, self, what, d.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[256] = {};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(buf, "%lf %lf %ld %ld", &ms, &cpuMs, &peakKb, &baseKb) == 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return Child(argv[1], argv[2]);

  std::string pattern = (fs::temp_directory_path() / "vyro-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path dir = pattern;
  fs::create_directories(dir / "media");
  for (int i = 1; i <= kEntries; ++i) std::ofstream(dir / "media" / ("clip" + std::to_string(i) + ".mpg")) << "mpeg";
  SetProgramFolder(dir);
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());
  Fill(dir / "media");
  if (!SubMain::WriteINI(dir.string(), "Big.INI")) return 1;
  std::printf("collection: %d entries, %d clips, file %.1f MB\n", kEntries, kClips,
              double(fs::file_size(dir / "Big.INI")) / 1e6);

  const std::string self = fs::read_symlink("/proc/self/exe").string();
  int status = 0;
  for (const char* what : {"save", "load"}) {
    double ms = 0, cpuMs = 0;
    long peakKb = 0, baseKb = 0;
    if (!RunChild(self.c_str(), what, dir, ms, cpuMs, peakKb, baseKb)) {
      std::printf("%s: measurement failed\n", what);
      status = 1;
      continue;
    }
    std::printf("%s: %.1f ms in all (%.1f ms processor time), %.2f us per entry, peak memory %.1f MB "
                "(%.1f MB before the first round)\n",
                what, ms, cpuMs, ms * 1000 / kEntries, peakKb / 1024.0, baseKb / 1024.0);
  }
  fs::remove_all(dir);
  return status;
}
