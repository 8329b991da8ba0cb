#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The wave recorder's output: CD audio (44.1 kHz, 16-bit, stereo) converted to the format asked
// for, and the WAV file it is written to.
namespace vyro::mci {

struct WaveFormat {
  int bits = 16;      // 8 or 16
  int rate = 44100;   // 11025, 22050 or 44100
  int channels = 2;   // 1 or 2
  int blockAlign() const { return channels * bits / 8; }
  int byteRate() const { return rate * blockAlign(); }
};

// True for the formats the recorder makes.
bool IsRecordableFormat(const WaveFormat& f);

// CD audio (16-bit little-endian stereo at 44.1 kHz) in format `f`: stereo to mono as the mean of
// the two channels, 44.1 kHz to 22.05 or 11.025 kHz through a low-pass decimating filter, 16 to 8
// bits rounded to the nearest unsigned value. The result is the WAV file's sample data.
std::vector<uint8_t> ConvertCdAudio(std::vector<uint8_t> pcm, const WaveFormat& f);

// The header of a WAV file (RIFF, PCM format 1) whose data chunk holds `dataBytes` in format `f`.
std::string WaveFileHeader(const WaveFormat& f, size_t dataBytes);

// The name the recorder's and the ripper's files have while they are written, where the file
// system cannot write them unnamed: this and six letters or digits. A process killed meanwhile
// leaves such a file; the ripper removes those that nobody writes when it next uses the folder.
inline constexpr const char* kWaveTempPrefix = ".vyrorip.";

// Writes the WAV file into a temporary file of the same folder (unnamed where the file system
// allows, so that a killed process leaves nothing), then puts it in `path`'s place, so that
// `path` never holds half a file. False, with `error`, when it could not be written.
bool WriteWaveFile(const std::string& path, const WaveFormat& f, const std::vector<uint8_t>& data,
                   std::string* error);

}  // namespace vyro::mci
