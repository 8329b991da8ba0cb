/*
 * Builds a BIN and CUE pair of synthetic audio tracks and can compute the same samples again, so a
 * test can check what a reader delivered without reading the BIN back. Writer and CdImagePcm both
 * go through fillSector, whose output depends only on the track number and the sector within the
 * track, so they agree byte for byte. The WAV helpers serve the other side: they pull the samples
 * out of a recorded file and compare them.
 */
#include "support/cd_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace vyro::test {

namespace {

constexpr long kSectorBytes = 2352;
// 588 frames; 75 sectors hold 44100 of them, one second of sound.
constexpr long kSamplesPerSector = kSectorBytes / 4;  // stereo 16-bit frames

// A minute is 4500 frames and a second 75, so 4650 gives "01:02:00".
std::string msfText(long frames) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", frames / 4500, (frames / 75) % 60, frames % 75);
  return buf;
}

// One sector of track `track` (1-based) at sector `sectorInTrack` of that track.
void fillSector(uint8_t* out, int track, long sectorInTrack) {
  const double pitch = 220.0 * track;
  for (long i = 0; i < kSamplesPerSector; ++i) {
    // Counted from the start of the track, so the tone runs on without a jump between sectors.
    long n = sectorInTrack * kSamplesPerSector + i;
    auto left = int16_t(std::lround(8000.0 * std::sin(2 * std::numbers::pi * pitch * double(n) / 44100.0)));
    // The inverted left channel makes swapped channels show up in a comparison.
    auto right = int16_t(-left);
    out[i * 4 + 0] = uint8_t(left & 0xFF);
    out[i * 4 + 1] = uint8_t((left >> 8) & 0xFF);
    out[i * 4 + 2] = uint8_t(right & 0xFF);
    out[i * 4 + 3] = uint8_t((right >> 8) & 0xFF);
  }
}

}  // namespace

CdImage WriteCdImage(const std::filesystem::path& folder, const std::vector<long>& trackFrames,
                     const std::string& name, const std::string& dataName) {
  if (trackFrames.empty() || trackFrames.size() > 99) throw std::invalid_argument("a disc has 1 to 99 tracks");
  CdImage img;
  img.bin = folder / (dataName.empty() ? name + ".bin" : dataName);
  img.cue = folder / (name + ".cue");
  img.trackFrames = trackFrames;

  std::ofstream bin(img.bin, std::ios::binary | std::ios::trunc);
  std::ofstream cue(img.cue, std::ios::trunc);
  cue << "FILE \"" << img.bin.filename().string() << "\" BINARY\r\n";
  std::vector<uint8_t> sector(kSectorBytes);
  long offset = 0;  // in the BIN
  for (size_t t = 0; t < trackFrames.size(); ++t) {
    if (trackFrames[t] < 1) throw std::invalid_argument("a track has at least one frame");
    char line[64];
    std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\r\n", t + 1);
    // The sheet counts from the start of the BIN, the CdImage fields from 150: lengths {300, 150}
    // put track 2 at 00:04:00 here and at 450 in startFrames, with the lead-out at 600.
    cue << line << "    INDEX 01 " << msfText(offset) << "\r\n";
    img.startFrames.push_back(150 + offset);
    for (long s = 0; s < trackFrames[t]; ++s) {
      fillSector(sector.data(), int(t + 1), s);
      bin.write(reinterpret_cast<const char*>(sector.data()), kSectorBytes);
    }
    offset += trackFrames[t];
  }
  img.leadOutFrame = 150 + offset;
  bin.close();
  cue.close();
  // Tested after closing, so that a failed open, write or final flush all end up here.
  if (!bin || !cue) throw std::runtime_error("cannot write the CD image in " + folder.string());
  return img;
}

std::vector<uint8_t> CdImagePcm(const CdImage& image, long lsn, long count) {
  std::vector<uint8_t> out(size_t(count) * kSectorBytes);
  for (long i = 0; i < count; ++i) {
    long abs = 150 + lsn + i;
    // The search stops at the last track, so sectors past the lead-out continue its tone.
    size_t t = 0;
    while (t + 1 < image.startFrames.size() && abs >= image.startFrames[t + 1]) ++t;
    fillSector(out.data() + i * kSectorBytes, int(t + 1), abs - image.startFrames[t]);
  }
  return out;
}

std::vector<uint8_t> WavData(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Chunks begin after the 12-byte RIFF/WAVE header.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) return std::vector<uint8_t>(bytes.begin() + long(at + 8), bytes.end());
    // Chunks are padded to an even length: a size of 5 moves on by 14.
    at += 8 + size + (size & 1);
  }
  return {};
}

bool IsPlayedSound(const std::vector<uint8_t>& heard, const std::vector<uint8_t>& pcm) {
  // The size test comes first: it keeps the subtraction from wrapping and std::equal within
  // `heard`. 44100 bytes are a quarter second of 16-bit stereo at 44100 Hz.
  return heard.size() >= pcm.size() && heard.size() - pcm.size() < 44100u &&
         std::equal(pcm.begin(), pcm.end(), heard.begin());
}

}  // namespace vyro::test
