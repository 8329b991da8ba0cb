// The MPEG joiner's join against `cat a b > out` on the same two files, alternating, warm cache.
// Usage: tools_join_bench [MB_PER_FILE] [ROUNDS]
#include "common/process_runs.h"
#include "tools/mpeg_join.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using vyro::bench::MsSince;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double CatMs(const std::string& a, const std::string& b, const std::string& out) {
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    dup2(fd, 1);
    execlp("cat", "cat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "cat failed\n");
  return MsSince(t0);
}

}  // namespace

int main(int argc, char** argv) {
  const long mb = argc > 1 ? std::atol(argv[1]) : 200;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  const fs::path dir = fs::temp_directory_path() / ("vyro-join-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string a = (dir / "a b.mpg").string(), b = (dir / "-c.mpg").string();
  std::mt19937_64 rng(7);
  for (const std::string& f : {a, b}) {
    std::ofstream o(f, std::ios::binary);
    std::vector<uint64_t> block(1 << 17);
    for (long i = 0; i < mb * 8; ++i) {
      for (auto& x : block) x = rng();
      o.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 8));
    }
  }
  const std::string ours = (dir / "ours.mpg").string(), theirs = (dir / "cat.mpg").string();
  // Warm the cache: one run of each first.
  vyro::mpegjoin::JoinFiles({a, b}, ours);
  CatMs(a, b, theirs);
  std::vector<double> joinMs, catMs;
  for (int r = 0; r < rounds; ++r) {
    fs::remove(ours);
    fs::remove(theirs);
    auto t0 = std::chrono::steady_clock::now();
    const auto res = vyro::mpegjoin::JoinFiles({a, b}, ours);
    joinMs.push_back(MsSince(t0));
    if (!res.ok) std::fprintf(stderr, "join failed: %s %s\n", res.file.c_str(), res.reason.c_str());
    catMs.push_back(CatMs(a, b, theirs));
  }
  const double bytes = double(fs::file_size(ours));
  const bool same = fs::file_size(ours) == fs::file_size(theirs);
  const double j = Median(joinMs), c = Median(catMs);
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("join %ld MB + %ld MB, %d rounds, file system %s\n", mb, mb, rounds, dir.c_str());
  std::printf("  joiner: median %.1f ms (%.0f MB/s)\n", j, bytes / 1e6 / (j / 1e3));
  std::printf("  cat:    median %.1f ms (%.0f MB/s)\n", c, bytes / 1e6 / (c / 1e3));
  std::printf("  throughput ratio joiner/cat: %.2fx (goal at least 0.9x); outputs %s\n", c / j,
              same ? "of equal size" : "DIFFER");
  std::printf("  load average %.1f %.1f %.1f\n", load[0], load[1], load[2]);
  fs::remove_all(dir);
  return 0;
}
