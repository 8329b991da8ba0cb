// The MPEG joiner's in-process join of two MPEG-1 program streams against the program a user would
// pick for the same job, `ffmpeg -f concat -c copy`, and `cat a b > out` as the floor (the bytes
// read and written, nothing parsed: no clip). Every side's output is synced to disk, as the
// joiner's is, and the time until then is what is measured; the sides take turns, warm cache.
// The clips are made at the start with ffmpeg (a second of generated picture and tone, MPEG-1
// video and layer II sound, repeated to the size asked for), under names with a blank and a
// leading "-". The benchmark's folder goes however it ends.
// Usage: tools_join_bench [MB_PER_FILE] [ROUNDS]   (defaults 100 and 7)
#include "common/process_runs.h"
#include "common/scratch_folder.h"
#include "common/usage.h"
#include "tools/mpeg_join.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vyro::bench::MsSince;

namespace {

// Runs a program to its end, its output to `out` (or nowhere); true when it ended well.
bool Run(const std::vector<std::string>& argv, const std::string& out = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    vyro::bench::EndWithParent();
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0 || null < 0) ::_exit(126);
    ::dup2(null, 0);
    ::dup2(fd, 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A clip's length in seconds as ffprobe measures it, or -1; ffprobe's answer goes through `scratch`.
double Length(const fs::path& clip, const fs::path& scratch) {
  if (!Run({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1",
            "file:" + clip.string()},
           scratch.string()))
    return -1;
  std::ifstream in(scratch);
  double d = -1;
  in >> d;
  return in ? d : -1;
}

// Puts a written file on the disk, and its name in its folder, as the joiner does with its own.
void Sync(const fs::path& file) {
  for (const fs::path& p : {file, file.parent_path()}) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
}

struct Side {
  const char* name;
  std::function<bool()> run;  // writes the side's output; false when it failed
  fs::path output;
  std::vector<double> ms;
};

}  // namespace

constexpr const char* kUsage =
    "usage: tools_join_bench [MB_PER_FILE] [ROUNDS]\n"
    "Times the MPEG joiner's join of two generated clips of MB_PER_FILE megabytes (100 unless told)\n"
    "against ffmpeg and cat, ROUNDS rounds taking turns (7 unless told), medians.\n"
    "  --help  print this and end\n";

int main(int argc, char** argv) {
  if (vyro::bench::HelpAsked(argc, argv, kUsage)) return 0;
  const auto given = vyro::bench::Numbers(argc, argv, "ww", kUsage);
  if (!given) return 2;
  const long mb = given->size() > 0 ? long(std::clamp((*given)[0], 1.0, 100000.0)) : 100;
  const int rounds = given->size() > 1 ? int(std::clamp((*given)[1], 1.0, 100000.0)) : 7;
  vyro::bench::ScratchFolder dir("vyro-join-bench");

  // One second of moving picture (noise keeps it from shrinking to nothing) and a tone, then that
  // second repeated, its timestamps running on, until a part has the size asked for.
  const fs::path seed = dir / "seed.mpg";
  if (!Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
            "testsrc=size=640x480:rate=25:duration=1", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=44100:duration=1", "-vf", "noise=alls=12:allf=t", "-c:v", "mpeg1video",
            "-q:v", "4", "-g", "12", "-c:a", "mp2", "-b:a", "192k", "-f", "mpeg", seed.string()})) {
    std::fprintf(stderr, "ffmpeg could not make the clips (is it installed?)\n");
    return 1;
  }
  const double seedMb = double(fs::file_size(seed)) / 1e6;
  const long repeats = std::max(1L, std::lround(double(mb) / seedMb));
  const fs::path a = dir / "a b.mpg", b = dir / "-c.mpg";
  if (!Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-stream_loop",
            std::to_string(repeats - 1), "-i", seed.string(), "-map", "0", "-c", "copy", "-f", "mpeg",
            "file:" + a.string()})) {
    std::fprintf(stderr, "ffmpeg could not make the clips\n");
    return 1;
  }
  fs::copy_file(a, b);
  fs::remove(seed);
  const double partLength = Length(a, dir / "length.txt");

  // ffmpeg's list of the parts, its names as they are.
  const fs::path list = dir / "parts.txt";
  {
    std::ofstream l(list);
    l << "ffconcat version 1.0\n";
    for (const fs::path& p : {a, b}) l << "file '" << p.string() << "'\n";
  }

  std::vector<Side> sides;
  sides.push_back({"joiner (in this process)", nullptr, dir / "joiner.mpg", {}});
  sides.push_back({"ffmpeg -f concat -c copy", nullptr, dir / "ffmpeg.mpg", {}});
  sides.push_back({"cat (the floor, no clip)", nullptr, dir / "cat.mpg", {}});
  std::string joinFailure;
  sides[0].run = [&] {
    const auto r = vyro::mpegjoin::JoinFiles({a.string(), b.string()}, sides[0].output.string());
    if (!r.ok) joinFailure = r.file + ": " + r.reason;
    return r.ok;
  };
  sides[1].run = [&] {
    const bool ok = Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "concat", "-safe",
                         "0", "-i", "file:" + list.string(), "-map", "0", "-c", "copy", "-f", "mpeg",
                         "file:" + sides[1].output.string()});
    Sync(sides[1].output);
    return ok;
  };
  sides[2].run = [&] {
    const bool ok = Run({"cat", a.string(), b.string()}, sides[2].output.string());
    Sync(sides[2].output);
    return ok;
  };

  // Warm the cache: one run of each first. Then each round in another order.
  for (Side& s : sides)
    if (!s.run()) {
      std::fprintf(stderr, "%s failed%s%s\n", s.name, joinFailure.empty() ? "" : ": ", joinFailure.c_str());
      return 1;
    }
  const std::string loadBefore = vyro::bench::LoadAverage();
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < sides.size(); ++i) {
      Side& s = sides[(i + size_t(r)) % sides.size()];
      fs::remove(s.output);
      const auto t0 = std::chrono::steady_clock::now();
      if (!s.run()) {
        std::fprintf(stderr, "%s failed%s%s\n", s.name, joinFailure.empty() ? "" : ": ", joinFailure.c_str());
        return 1;
      }
      s.ms.push_back(MsSince(t0));
    }

  std::printf("join of two MPEG-1 program streams of %.1f MB and %.1f s each, %d rounds taking turns, warm cache, "
              "every output synced to disk\n",
              double(fs::file_size(a)) / 1e6, partLength, rounds);
  std::printf("  folder %s, load average %s (before) %s (after)\n", dir.path().c_str(), loadBefore.c_str(),
              vyro::bench::LoadAverage().c_str());
  bool lengthsRight = true;
  for (Side& s : sides) {
    const double ms = vyro::bench::Median(s.ms), bytes = double(fs::file_size(s.output));
    std::printf("  %-26s median %8.1f ms, %6.0f MB/s, output %.1f MB", s.name, ms, bytes / 1e6 / (ms / 1e3), bytes / 1e6);
    if (&s != &sides.back()) {
      const double length = Length(s.output, dir / "length.txt");
      const bool right = std::fabs(length - 2 * partLength) < 0.2;
      lengthsRight = lengthsRight && right;
      std::printf(", %.2f s long%s", length, right ? "" : " (NOT the two parts' length)");
    }
    std::printf("\n");
  }
  const double ours = vyro::bench::Median(sides[0].ms), peer = vyro::bench::Median(sides[1].ms),
               floor = vyro::bench::Median(sides[2].ms);
  std::printf("  throughput ratio joiner/ffmpeg: %.2fx (goal at least 0.9x: %s); joiner/cat: %.2fx\n", peer / ours,
              peer / ours >= 0.9 ? "met" : "not met", floor / ours);
  std::fflush(stdout);
  return lengthsRight ? 0 : 1;
}
