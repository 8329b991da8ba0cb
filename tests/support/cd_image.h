#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vyro::test {

// An audio CD image written by the tests: a BIN of raw 2352-byte sectors (16-bit little-endian
// stereo PCM) and its CUE sheet. Track 1 starts at sector 0 of the BIN, which a disc reader sees
// at absolute frame 150 (00:02:00), as on a pressed disc; the lead-out follows the last sector.
struct CdImage {
  std::filesystem::path bin;
  std::filesystem::path cue;
  std::vector<long> trackFrames;  // the length of each track, in frames (sectors)
  std::vector<long> startFrames;  // absolute start of each track (the first is 150)
  long leadOutFrame = 0;          // absolute
};

// Writes "<name>.bin" and "<name>.cue" into `folder` for audio tracks of the given lengths (each
// at least one frame). Each track holds a tone of its own pitch. With `dataName`, the sheet names
// that data file (in `folder`) instead of "<name>.bin".
CdImage WriteCdImage(const std::filesystem::path& folder, const std::vector<long>& trackFrames,
                     const std::string& name = "disc", const std::string& dataName = "");

// The bytes the image holds from sector `lsn` (absolute frame minus 150) for `count` sectors.
std::vector<uint8_t> CdImagePcm(const CdImage& image, long lsn, long count);

// The sample bytes of a WAV file: what follows the header of its "data" chunk, to the file's end.
std::vector<uint8_t> WavData(const std::filesystem::path& file);
// True when the sound the CD device played into a WAV file through libmpv is `pcm`, sample for
// sample. libmpv's file output (a push output) pads its last write at the end of a stream to a
// whole buffer, with whatever its buffer held before: less than a quarter of a second after the
// end, which is not the disc's.
bool IsPlayedSound(const std::vector<uint8_t>& heard, const std::vector<uint8_t>& pcm);

}  // namespace vyro::test
