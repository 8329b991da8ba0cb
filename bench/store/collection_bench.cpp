// What the user pays for the collection file, measured on whole processes timed by the operating
// system, each against its peer in the same run (medians of rounds in which the programs take
// turns, the order reversed every other round):
//   - load + save of a generated collection of 10,000 entries and 250 clips in a fresh process, as
//     a start pays for it, against SimpleIni loading the same file, reading every key and saving it
//     the way the collection is saved (temporary file, flush to disk, rename over the old one);
//     with both sides flushing to disk, and for reference with neither flushing;
//   - reading and indexing the file alone (store_parse_only) against inih's bare parse;
//   - the peak memory of the load + save above the same run on an empty collection.
// Before each run the file is put back as generated (outside the clock), so every round starts
// from the same bytes. A peer that was not built (its package missing) is skipped.
//   store_collection_bench [ROUNDS]
//   store_collection_bench --against OTHER_STORE_COLLECTION_BENCH [--against ...] [ROUNDS]
// runs the same side of other builds (each its own store_collection_bench, which has the same
// --child) in the same turns, for telling builds apart in one run.
// Our side runs as this program started again:
//   store_collection_bench --child FOLDER FILE [--no-fsync]
// which loads FILE, saves it again under its own name and prints "load-ms save-ms entries" (its
// own timers, for the breakdown). For profiling that child on its own,
//   store_collection_bench --make FOLDER
// writes the collection (FOLDER/pristine/Big.INI, and Empty.INI) and its media files and ends.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/folders.h"
#include "common/process_runs.h"
#include "common/usage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/profile/profile.h"
#include "store/collection.h"
#include "store/collection_file.h"

namespace fs = std::filesystem;
using namespace vyro;
using namespace vyro::bench;

namespace {

constexpr const char* kUsage =
    "usage: store_collection_bench [--against OTHER_STORE_COLLECTION_BENCH]... [ROUNDS]\n"
    "       store_collection_bench --make FOLDER\n"
    "       store_collection_bench --child FOLDER FILE [--no-fsync]\n"
    "Times the load and save of a generated collection of 10,000 entries in a fresh process against\n"
    "SimpleIni, the bare read against inih, and the peak memory, the programs taking turns ROUNDS\n"
    "times (11 unless told), medians.\n"
    "  --against PROGRAM  another build's store_collection_bench: its load and save in the same turns\n"
    "                     (may be given again for more builds: other 1, other 2, ...)\n"
    "  --make FOLDER      write the collection (FOLDER/pristine/Big.INI, Empty.INI) and its media, and end\n"
    "  --child            one load and save of FILE in this process (the side that is timed)\n"
    "  --help             print this and end\n";

constexpr int kEntries = 10000;
constexpr int kClips = 250;

void Fill(const fs::path& media, int entries, int clips) {
  gMovies.Clear();
  gAudMovies.Clear();
  gSettings = Vyro2();
  for (int i = 1; i <= entries; ++i) {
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
  for (int i = 1; i <= clips; ++i) {
    AudMovies c;
    c.MovieName("clip" + std::to_string(i) + ".mpg");
    c.Path(media.string() + "/");
    c.MoviePlayTime(Variant::Integer(2));
    c.Playspeed(Variant::Integer(1));
    c.PlayCount(1);
    gAudMovies.Add(std::move(c));
  }
  gSettings.ProgramVersion(ProgramVersionText());
  gSettings.NoofUses(10);
}

// Our side: one load and one save in this fresh process.
int Child(const fs::path& folder, const fs::path& file, bool sync) {
  SetProgramFolder(folder);
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());
  if (!sync) profile::faults::SkipDiskSync(true);
  auto t0 = std::chrono::steady_clock::now();
  SubMain::LoadCollectionIni(file.string());
  const double loadMs = MsSince(t0);
  t0 = std::chrono::steady_clock::now();
  if (!SubMain::WriteINI(folder.string(), file.filename().string())) return 2;
  const double saveMs = MsSince(t0);
  std::printf("%f %f %d\n", loadMs, saveMs, gMovies.Count());
  return 0;
}

// Puts `from` back at `to`, flushed, so the run that follows finds the same bytes on disk.
bool Restore(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  const int fd = ::open(to.c_str(), O_RDONLY);
  if (fd < 0) return false;
  ::fsync(fd);
  ::close(fd);
  return true;
}

struct Job {
  std::string name;
  std::vector<std::string> argv;
  fs::path pristine, target;  // the file put back before each run (none when empty)
  std::vector<Run> runs;
  std::vector<double> Ms() const {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(r.ms);
    return v;
  }
  std::vector<double> Cpu() const {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(r.cpuMs);
    return v;
  }
  std::vector<double> PeakKb() const {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(double(r.peakKb));
    return v;
  }
  // Our children print "load-ms save-ms entries": field `i` of each run.
  std::vector<double> Field(int i) const {
    std::vector<double> v;
    for (const Run& r : runs) {
      double f[3] = {};
      if (std::sscanf(r.out.c_str(), "%lf %lf %lf", &f[0], &f[1], &f[2]) == 3) v.push_back(f[i]);
    }
    return v;
  }
  // What each run spent outside its load and save: the process's start and end.
  std::vector<double> Rest() const {
    std::vector<double> v;
    for (const Run& r : runs) {
      double f[3] = {};
      if (std::sscanf(r.out.c_str(), "%lf %lf %lf", &f[0], &f[1], &f[2]) == 3) v.push_back(r.ms - f[0] - f[1]);
    }
    return v;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
    return Child(argv[2], argv[3], !(argc > 4 && std::strcmp(argv[4], "--no-fsync") == 0));
  if (HelpAsked(argc, argv, kUsage)) return 0;
  std::string make;
  std::vector<std::string> against;
  std::optional<long> asked;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--make" || arg == "--against") {
      if (i + 1 >= argc) return WrongUse(arg + (arg == "--make" ? " names no folder" : " names no program"), kUsage);
      if (arg == "--make") make = argv[++i];
      else against.push_back(argv[++i]);
    } else if (asked || !(asked = WholeNumber(arg))) {
      return WrongUse("not an option or a number of rounds: " + arg, kUsage);
    }
  }
  for (std::string& other : against) {
    std::error_code ec;
    other = fs::absolute(other, ec).string();
    if (ec || !fs::is_regular_file(other) || ::access(other.c_str(), X_OK) != 0)
      return WrongUse("--against: not a program: " + other, kUsage);
  }
  const int rounds = asked ? int(std::clamp<long>(*asked, 1, 100000)) : 11;

  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path bin = self.parent_path();
  const bool makeOnly = !make.empty();
  fs::path dir;
  if (makeOnly) {
    dir = fs::absolute(make);
  } else {
    std::string pattern = (fs::temp_directory_path() / "vyro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    dir = pattern;
  }
  for (const char* sub : {"media", "pristine", "ours", "ours-fast", "ours-empty", "peer", "peer-fast"})
    fs::create_directories(dir / sub);
  // The other builds' sides, each with folders of its own: "other N" and "other N-fast".
  auto otherName = [](size_t n, bool fast) { return "other " + std::to_string(n + 1) + (fast ? "-fast" : ""); };
  for (size_t n = 0; n < against.size(); ++n)
    for (bool fast : {false, true}) fs::create_directories(dir / otherName(n, fast));
  for (int i = 1; i <= kEntries; ++i) std::ofstream(dir / "media" / ("clip" + std::to_string(i) + ".mpg")) << "mpeg";
  SetProgramFolder(dir / "pristine");
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());
  Fill(dir / "media", kEntries, kClips);
  if (!SubMain::WriteINI((dir / "pristine").string(), "Big.INI")) return 1;
  Fill(dir / "media", 0, 0);
  if (!SubMain::WriteINI((dir / "pristine").string(), "Empty.INI")) return 1;
  if (makeOnly) return 0;
  const fs::path big = dir / "pristine" / "Big.INI";
  const double fileMiB = double(fs::file_size(big)) / (1024.0 * 1024.0);

  const std::string simpleIni = (bin / "peer_simpleini").string(), inih = (bin / "peer_inih").string();
  const std::string parseOnly = (bin / "store_parse_only").string();
  const bool haveSimpleIni = fs::exists(simpleIni), haveInih = fs::exists(inih);
  const bool haveParse = fs::exists(parseOnly);
  auto child = [&](const fs::path& program, const std::string& sub, const char* file, bool sync) {
    std::vector<std::string> a{program.string(), "--child", (dir / sub).string(), (dir / sub / file).string()};
    if (!sync) a.push_back("--no-fsync");
    return a;
  };
  std::vector<Job> jobs;
  jobs.push_back({"ours", child(self, "ours", "Big.INI", true), big, dir / "ours" / "Big.INI", {}});
  jobs.push_back({"ours-fast", child(self, "ours-fast", "Big.INI", false), big, dir / "ours-fast" / "Big.INI", {}});
  jobs.push_back({"ours-empty", child(self, "ours-empty", "Empty.INI", true), dir / "pristine" / "Empty.INI",
                  dir / "ours-empty" / "Empty.INI", {}});
  for (size_t n = 0; n < against.size(); ++n)
    for (bool fast : {false, true}) {
      const std::string name = otherName(n, fast);
      jobs.push_back({name, child(against[n], name, "Big.INI", !fast), big, dir / name / "Big.INI", {}});
    }
  if (haveSimpleIni) {
    jobs.push_back({"peer", {simpleIni, (dir / "peer" / "Big.INI").string()}, big, dir / "peer" / "Big.INI", {}});
    jobs.push_back({"peer-fast", {simpleIni, (dir / "peer-fast" / "Big.INI").string(), "--no-fsync"}, big,
                    dir / "peer-fast" / "Big.INI", {}});
  }
  if (haveParse) jobs.push_back({"parse", {parseOnly, big.string()}, {}, {}, {}});
  if (haveInih) jobs.push_back({"inih", {inih, big.string()}, {}, {}, {}});

  const std::string loadBefore = LoadAverage();
  int status = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<Job*> order;
    for (Job& j : jobs) order.push_back(&j);
    if (round % 2) std::reverse(order.begin(), order.end());
    for (Job* j : order) {
      if (!j->pristine.empty() && !Restore(j->pristine, j->target)) {
        std::fprintf(stderr, "cannot put back %s\n", j->target.c_str());
        return 1;
      }
      Run r = RunProgram(j->argv);
      // Our load must have read every entry, or the figures mean nothing.
      int entries = -1;
      const bool wholeCollection = j->name == "ours" || j->name == "ours-fast" || j->name.rfind("other ", 0) == 0;
      if (r.ok && wholeCollection &&
          (std::sscanf(r.out.c_str(), "%*f %*f %d", &entries) != 1 || entries != kEntries)) {
        std::fprintf(stderr, "%s loaded %d entries, not %d\n", j->name.c_str(), entries, kEntries);
        r.ok = false;
      }
      if (!r.ok) status = 1;
      else j->runs.push_back(std::move(r));
    }
  }
  const std::string loadAfter = LoadAverage();
  auto find = [&](const std::string& name) -> const Job* {
    for (const Job& j : jobs)
      if (j.name == name && !j.runs.empty()) return &j;
    return nullptr;
  };

  std::printf("collection: %d entries, %d clips, file %.1f MiB; %d rounds, medians; load average %s "
              "(before) %s (after)\n",
              kEntries, kClips, fileMiB, rounds, loadBefore.c_str(), loadAfter.c_str());
  std::printf("%-44s %12s %22s %9s  %s\n", "work", "Vyro", "peer", "ratio", "goal");
  const Job *ours = find("ours"), *oursFast = find("ours-fast"), *empty = find("ours-empty");
  const Job *peer = find("peer"), *peerFast = find("peer-fast"), *parse = find("parse"), *bare = find("inih");
  auto speedRow = [](const std::string& what, const Job* o, const Job* p, const char* peerName, double goal,
                     const char* goalText) {
    if (!o) return;
    const double a = Median(o->Ms());
    if (!p) {
      std::printf("%-44s %9.1f ms %22s %9s  %s: %s not built\n", what.c_str(), a, "-", "-", goalText, peerName);
      return;
    }
    const double b = Median(p->Ms());
    const double ratio = b / a;
    if (goal <= 0)
      std::printf("%-44s %9.1f ms %12s %6.1f ms %8.2fx  %s\n", what.c_str(), a, peerName, b, ratio, goalText);
    else
      std::printf("%-44s %9.1f ms %12s %6.1f ms %8.2fx  %s: %s\n", what.c_str(), a, peerName, b, ratio, goalText,
                  ratio >= goal ? "met" : "not met");
  };
  speedRow("load + save, fresh process, durable", ours, peer, "SimpleIni", 8.0, "at least 8x faster");
  speedRow("load + save, fresh process, no fsync", oursFast, peerFast, "SimpleIni", 0, "(for reference)");
  for (size_t n = 0; n < against.size(); ++n) {
    const std::string other = otherName(n, false);
    speedRow(other + ": load + save, durable", find(other), peer, "SimpleIni", 0, "(another build)");
    speedRow(other + ": load + save, no fsync", find(otherName(n, true)), peerFast, "SimpleIni", 0, "(another build)");
  }
  speedRow("read and index alone, whole process", parse, bare, "inih", 1.0, "no slower");
  if (ours && empty) {
    const double aboveMiB = (Median(ours->PeakKb()) - Median(empty->PeakKb())) / 1024.0;
    std::printf("%-44s %9.1f MiB %21s %8.2fx  at most 2x the file: %s\n",
                "peak memory above the empty collection's", aboveMiB, "file", aboveMiB / fileMiB,
                aboveMiB <= 2 * fileMiB ? "met" : "not met");
  }
  std::printf("\nprocessor time (all threads), medians:\n");
  for (const Job& j : jobs)
    if (!j.runs.empty())
      std::printf("  %-12s %8.1f ms processor, %8.1f ms wall, peak %7.1f MiB (%zu runs)\n", j.name.c_str(),
                  Median(j.Cpu()), Median(j.Ms()), Median(j.PeakKb()) / 1024.0, j.runs.size());
  auto inside = [](const std::string& side, const Job* durable, const Job* fast) {
    if (durable)
      std::printf("%s inside the process, medians: load %.1f ms, save %.1f ms; the rest (start-up and "
                  "end of the process) %.1f ms, each run's own rest %.1f ms\n",
                  side.c_str(), Median(durable->Field(0)), Median(durable->Field(1)),
                  Median(durable->Ms()) - Median(durable->Field(0)) - Median(durable->Field(1)),
                  Median(durable->Rest()));
    if (fast)
      std::printf("the same without fsync: load %.1f ms, save %.1f ms; the rest %.1f ms, each run's own %.1f ms\n",
                  Median(fast->Field(0)), Median(fast->Field(1)),
                  Median(fast->Ms()) - Median(fast->Field(0)) - Median(fast->Field(1)), Median(fast->Rest()));
  };
  inside("our side", ours, oursFast);
  for (size_t n = 0; n < against.size(); ++n)
    inside(otherName(n, false) + " (" + against[n] + ")", find(otherName(n, false)), find(otherName(n, true)));
  fs::remove_all(dir);
  return status;
}
