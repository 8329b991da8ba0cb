#pragma once
// The ripper on the simulated drive, player, dialogs and processes, with a virtual clock.
#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <functional>

#include "base/folders.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "platform/process/process.h"
#include "ripper/rip_clock.h"
#include "ripper/rip_window.h"
#include "ripper/ripper_state.h"
#include "support/test_support.h"

namespace vyro::ripper::test {

// Time that tests move on; the simulated player's clock moves with it.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(mci::SimulatedPlayer& player) : player_(player) {}
  double Now() override { return t_; }
  void Idle() override {
    advance(100);
    if (onIdle) onIdle();
  }
  void advance(int ms) {
    t_ += ms / 1000.0;
    player_.advance(ms);
  }
  std::function<void()> onIdle;

 private:
  mci::SimulatedPlayer& player_;
  double t_ = 80000.4;  // an arbitrary start
};

// A recognisable sample pattern for each sector of a simulated disc, distinct per drive.
inline std::vector<uint8_t> discPcm(long sectors, int seed) {
  std::vector<uint8_t> pcm(size_t(sectors) * 2352);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t((i * 7 + i / 2352 * 13 + size_t(seed) * 101) & 0xFF);
  return pcm;
}

// A disc of tracks of the given lengths in frames (track 1 at frame 150).
inline cd::SimulatedDisc makeDisc(const std::vector<long>& frames, int seed = 1) {
  cd::SimulatedDisc d;
  long at = 150;
  for (long f : frames) {
    d.trackStartFrames.push_back(at);
    at += f;
  }
  d.leadOutFrame = at;
  d.pcm = discPcm(at - 150, seed);
  return d;
}

class RipperTest : public ::testing::Test {
 protected:
  RipperTest() : clock(player.sim()) {
    ResetRipperState();
    SetProgramFolder(programDir.path());
    SetClock(&clock);
    mci::Reset();
  }
  ~RipperTest() override {
    mci::Reset();
    SetClock(nullptr);
    ResetRipperState();
  }

  void addDrive(const std::string& folder, const std::vector<long>& frames, int seed = 1) {
    disc.sim().addDrive(folder, makeDisc(frames, seed));
  }

  WavestoProc job(const std::string& input, int length, const char* rate = "44100", const char* bits = "16",
                  bool stereo = true) {
    WavestoProc j;
    j.InputFilename = input;
    j.OutPutFilename = DefaultOutputName(input);
    j.TrackLength = length;
    j.SamplesPerSec = rate;
    j.BitsPerSample = bits;
    j.StereoRec = stereo;
    j.MonoRec = !stereo;
    return j;
  }

  // The window's two timers on the virtual clock, 100 ms a step, until `done` or `seconds` passed.
  bool run(Rip& rip, double seconds, const std::function<bool()>& done) {
    for (int step = 1; step <= int(seconds * 10); ++step) {
      clock.advance(100);
      if (step % 3 == 0 && rip.Timer6.isActive()) rip.Timer6_Timer();
      if (step % 5 == 0 && rip.Timer1.isActive()) rip.Timer1_Timer();
      if (onStep) onStep();
      if (done()) return true;
    }
    return false;
  }

  // The track's PCM on the simulated disc.
  std::vector<uint8_t> trackPcm(const cd::SimulatedDisc& d, int track) {
    const long from = d.trackStartFrames[size_t(track - 1)] - 150;
    const long to = (size_t(track) < d.trackStartFrames.size() ? d.trackStartFrames[size_t(track)] : d.leadOutFrame) - 150;
    return std::vector<uint8_t>(d.pcm.begin() + from * 2352, d.pcm.begin() + to * 2352);
  }

  vyro::test::TempDir programDir, outDir;
  cd::ScopedSimulation disc;
  mci::ScopedSimulation player;
  dialogs::ScopedSimulation boxes;
  process::ScopedSimulation processes;
  VirtualClock clock;
  std::function<void()> onStep;
};

// The sample bytes of a WAV file and its header fields.
struct Wave {
  int channels = 0, rate = 0, bits = 0, format = 0, byteRate = 0, blockAlign = 0;
  std::vector<uint8_t> data;
};
inline Wave readWave(const std::filesystem::path& file) {
  const std::string b = vyro::test::readFile(file);
  Wave w;
  auto u16 = [&](size_t at) { return int(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); };
  auto u32 = [&](size_t at) { return long(u16(at)) | (long(u16(at + 2)) << 16); };
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const long size = u32(at + 4);
    if (b.compare(at, 4, "fmt ") == 0) {
      w.format = u16(at + 8);
      w.channels = u16(at + 10);
      w.rate = int(u32(at + 12));
      w.byteRate = int(u32(at + 16));
      w.blockAlign = u16(at + 20);
      w.bits = u16(at + 22);
    } else if (b.compare(at, 4, "data") == 0) {
      w.data.assign(b.begin() + long(at + 8), b.begin() + long(at + 8) + size);
    }
    at += 8 + size_t(size) + size_t(size & 1);
  }
  return w;
}

}  // namespace vyro::ripper::test
