// The wave recorder's read and write of a 10-minute track of a BIN/CUE image, with the play clock
// run ahead at once (libcdio-paranoia reading, our WAV writer), against cd-paranoia reading the
// same track of the same image to a WAV file, in the same run.
//
//   ripper_capture_bench [ROUNDS] [MINUTES]   (defaults 3 and 10; the medians are compared)
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "common/scratch_folder.h"
#include "common/usage.h"
#include "platform/cd/cd.h"
#include "platform/mci/mci.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A one-track image of two tones, left and right of their own pitch, `frames` sectors long.
fs::path writeImage(const fs::path& dir, long frames) {
  std::ofstream bin(dir / "long.bin", std::ios::binary);
  std::vector<char> sector(2352);
  for (long f = 0; f < frames; ++f) {
    for (int i = 0; i < 588; ++i) {
      const double n = double(f * 588 + i);
      const auto l = int16_t(std::lround(9000 * std::sin(2 * std::numbers::pi * 440 * n / 44100)));
      const auto r = int16_t(std::lround(7000 * std::sin(2 * std::numbers::pi * 660 * n / 44100)));
      sector[size_t(i) * 4] = char(l & 0xFF);
      sector[size_t(i) * 4 + 1] = char((l >> 8) & 0xFF);
      sector[size_t(i) * 4 + 2] = char(r & 0xFF);
      sector[size_t(i) * 4 + 3] = char((r >> 8) & 0xFF);
    }
    bin.write(sector.data(), long(sector.size()));
  }
  std::ofstream cue(dir / "long.cue");
  cue << "FILE \"long.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
  return dir / "long.cue";
}

bool ok(const std::string& command) {
  const int32_t rc = vyro::mci::SendString(command);
  if (rc != 0) std::fprintf(stderr, "%s: %s\n", command.c_str(), vyro::mci::ErrorText(rc).c_str());
  return rc == 0;
}

// One recording of track 1 in the given format; the seconds from the save's start to its end.
double ours(vyro::mci::SimulatedPlayer& player, const std::string& drive, long frames, const fs::path& out, int bits,
            int rate, int channels) {
  vyro::mci::UseDrive(drive);
  ok("close all");
  ok("open cdaudio alias cd wait shareable");
  ok("set cd time format tmsf wait");
  ok("seek cd to 01");
  ok("play cd");
  ok("open new Type waveaudio Alias capture");
  ok("set capture bitspersample " + std::to_string(bits));
  ok("set capture samplespersec " + std::to_string(rate));
  ok("set capture channels " + std::to_string(channels));
  ok("record capture");
  player.advance(int(frames * 1000 / 75) + 1000);  // the play clock runs to the track's end at once
  ok("pause cd");
  const auto t0 = Clock::now();
  const bool saved = ok("save capture \"" + out.string() + "\"");
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  ok("close all");
  return saved ? s : -1;
}

// cd-paranoia as a whole process.
double theirs(const fs::path& cue, const fs::path& out) {
  std::vector<std::string> args = {"cd-paranoia", "-q", "-d", cue.string(), "-w", "1", out.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto t0 = Clock::now();
  if (posix_spawnp(&pid, "cd-paranoia", &actions, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

constexpr const char* kUsage =
    "usage: ripper_capture_bench [ROUNDS] [MINUTES]\n"
    "Times the wave recorder's read and write of a track of MINUTES (10 unless told) of a CD image\n"
    "against cd-paranoia reading the same track, ROUNDS rounds (3 unless told), medians.\n"
    "  --help  print this and end\n";

int main(int argc, char** argv) {
  if (vyro::bench::HelpAsked(argc, argv, kUsage)) return 0;
  const auto given = vyro::bench::Numbers(argc, argv, "wn", kUsage);
  if (!given) return 2;
  const int rounds = given->size() > 0 ? int(std::clamp((*given)[0], 1.0, 100000.0)) : 3;
  const double minutes = given->size() > 1 ? std::clamp((*given)[1], 0.05, 1000.0) : 10;
  const long frames = std::lround(minutes * 60 * 75);
  vyro::bench::ScratchFolder scratch("vyro-capture-bench");
  const fs::path& dir = scratch.path();
  const fs::path cue = writeImage(dir, frames);
  const std::string drive = (dir / "drive").string() + "/";
  vyro::cd::RegisterImage(drive, cue.string());
  std::vector<double> a, b, c;
  {
    vyro::mci::ScopedSimulation player;
    for (int r = 0; r < rounds; ++r) {
      // Alternated, so that neither side always finds the image in the cache first.
      b.push_back(theirs(cue, dir / "paranoia.wav"));
      a.push_back(ours(player.sim(), drive, frames, dir / "ours16.wav", 16, 44100, 2));
      c.push_back(ours(player.sim(), drive, frames, dir / "ours8.wav", 8, 22050, 1));
    }
    vyro::mci::Reset();
  }
  const bool same = [&] {
    std::ifstream x(dir / "ours16.wav", std::ios::binary), y(dir / "paranoia.wav", std::ios::binary);
    std::string p((std::istreambuf_iterator<char>(x)), {}), q((std::istreambuf_iterator<char>(y)), {});
    return p.size() > 44 && q.size() > 44 && p.substr(44) == q.substr(44);
  }();
  double load[3] = {};
  getloadavg(load, 3);
  std::printf("%g-minute track (%ld sectors), %d rounds, load average %.2f\n", minutes, frames, rounds, load[0]);
  std::printf("  cd-paranoia -w 1 (whole process)        median %.3f s\n", median(b));
  std::printf("  recorder 16-bit 44.1 kHz stereo (save)  median %.3f s  ratio %.2fx (goal at most 1.2x: %s)\n",
              median(a), median(a) / median(b), median(a) <= 1.2 * median(b) ? "met" : "not met");
  std::printf("  recorder 8-bit 22.05 kHz mono (save)    median %.3f s  ratio %.2fx\n", median(c), median(c) / median(b));
  std::printf("  16-bit samples equal cd-paranoia's: %s\n", same ? "yes" : "NO");
  std::fflush(stdout);
  vyro::cd::UnregisterImage(drive);
  return same ? 0 : 1;
}
