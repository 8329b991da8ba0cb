#include "tools/mp3_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vyro {
namespace {

// Where the header scan looks: a frame header must start within the file's first 5000 bytes.
constexpr int ScanLimit = 5000;
// The frame-count header ("Xing", or "Info" as encoders name it in a file of one bit rate) fills
// the first frame's audio data: it begins right after the frame's side information, 17 bytes after
// the 4-byte frame header in a single-channel MPEG-1 frame and 32 bytes after it in any other, and
// its frame count follows 8 bytes later.
constexpr int MonoXingOffset = 4 + 17;
constexpr int XingOffset = 4 + 32;
constexpr int XingCountFromTag = 8;

// MPEG-1 bit rates in kbit/s by layer (1 to 3) and index 0 to 14; index 0 is free format.
constexpr int16_t kBitRates[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
};
constexpr int32_t kSampleRates[3] = {44100, 48000, 32000};
constexpr const char* kModes[4] = {"Stereo", "Joint Stereo", "Dual Channel", "Single Channel"};
constexpr const char* kEmphasis[4] = {"None", "50/15", "Reserved", "CCITT J 17"};

// The bits at 1-based positions first..last of the 32-bit header, first byte first, most
// significant bit first.
uint32_t bits(uint32_t word, int first, int last) {
  int width = last - first + 1;
  return (word >> (32 - last)) & ((1u << width) - 1);
}

const char* yesNo(uint32_t bit) { return bit ? "Yes" : "No"; }

uint32_t wordOf(const unsigned char* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// The length in bytes of the MPEG-1 Layer III frame whose header is `word`, when it is one of the
// same stream as the first frame `first` (the same sync, version, layer and sample rate) and has a
// bit rate; 0 otherwise (free format, a reserved index, or any other bytes).
int frameLength(uint32_t word, uint32_t first) {
  // Sync, version and layer: FF FA or FF FB, as the header scan admits them.
  if ((word >> 17) != (0xFFFAu >> 1)) return 0;
  const uint32_t rate = bits(word, 21, 22);
  if (rate == 3 || rate != bits(first, 21, 22)) return 0;
  const uint32_t index = bits(word, 17, 20);
  if (index == 0 || index == 15) return 0;
  // 1152 samples a frame: 144 bytes per kbit/s per kHz, and the padding byte.
  return 144000 * kBitRates[2][index] / kSampleRates[rate] + int(bits(word, 23, 23));
}

// Counts the whole frames from the one at `at` on, each found where the one before ends, up to the
// first place that holds no frame of the stream (a tag, other bytes, the end of the file). A file
// of one bit rate and a file whose bit rate changes from frame to frame are both counted frame by
// frame; the bytes are read in large pieces.
int64_t countFrames(const cIDV3::Source& source, int64_t at, int64_t length) {
  const uint32_t first = [&] {
    unsigned char h[4] = {};
    return source.read(at, h, 4) == 4 ? wordOf(h) : 0u;
  }();
  std::vector<unsigned char> piece(1 << 16);
  int64_t pieceAt = 0, pieceLength = 0;
  int64_t count = 0;
  while (at + 4 <= length) {
    if (at < pieceAt || at + 4 > pieceAt + pieceLength) {
      pieceAt = at;
      pieceLength = int64_t(source.read(at, piece.data(), piece.size()));
      if (pieceLength < 4) break;
    }
    const int size = frameLength(wordOf(&piece[size_t(at - pieceAt)]), first);
    if (size == 0 || at + size > length) break;
    ++count;
    at += size;
  }
  return count;
}

}  // namespace

void cIDV3::ReadFrameHeader(const Source& source) {
  const int64_t length = source.length();
  if (length < 0) return;
  if (length <= std::numeric_limits<int32_t>::max()) fileBytes_ = int32_t(length);

  // The scan looks at offsets 0 to 4999 and the byte after each, so 5001 bytes at most.
  unsigned char head[ScanLimit + 1];
  size_t have = source.read(0, head, sizeof head);
  int64_t at = -1;
  for (size_t i = 0; i + 1 < have && i < size_t(ScanLimit); ++i) {
    if (head[i] == 0xFF && (head[i + 1] == 0xFA || head[i + 1] == 0xFB)) {
      at = int64_t(i);
      break;
    }
  }
  if (at < 0) return;

  unsigned char xing[XingOffset + XingCountFromTag + 4] = {};
  source.read(at, xing, sizeof xing);
  // The channel mode (bits 25-26 of the header, "Single Channel" is 3) says where the tag lies.
  const int tagAt = (xing[3] >> 6) == 3 ? MonoXingOffset : XingOffset;
  if (std::memcmp(xing + tagAt, "Xing", 4) == 0 || std::memcmp(xing + tagAt, "Info", 4) == 0) {
    const uint32_t count = wordOf(xing + tagAt + XingCountFromTag);
    if (count <= uint32_t(std::numeric_limits<int32_t>::max())) frames_ = int32_t(count);
  } else {
    // No header gives the count: the frames are counted where they lie.
    const int64_t count = countFrames(source, at, length);
    if (count <= std::numeric_limits<int32_t>::max()) frames_ = int32_t(count);
  }

  // Bytes past the end of the file read as zeros.
  unsigned char header[4] = {};
  std::memcpy(header, xing, 4);
  if (!DecodeHeader(header)) return;

  if (kbits_ > 0) {
    double s = std::floor(double(fileBytes_) * 8.0 / kbits_ / 1000.0);
    if (s <= std::numeric_limits<int16_t>::max()) seconds_ = int16_t(s);
  }

  std::string version = std::to_string(mpegVersion_);
  if (mpegVersion_ == 0) version.clear();  // the pattern "#.0" writes no digit for zero
  infoString_.reserve(200);
  infoString_ = "Size: " + std::to_string(fileBytes_) + " bytes\r\n";
  infoString_ += "Length: " + std::to_string(seconds_) + " seconds\r\n";
  infoString_ += "MPEG " + version + ".0 layer " + std::to_string(layerVersion_) + "\r\n";
  infoString_ += std::to_string(kbits_) + "kbit, " + std::to_string(frames_) + " frames\r\n";
  infoString_ += std::to_string(hz_) + "hz " + mode_ + "\r\n";
  infoString_ += "Private: " + privateBit_ + "\r\n";
  infoString_ += "CRCs: " + crcs_ + "\r\n";
  infoString_ += "Copyrighted: " + copyrighted_ + "\r\n";
  infoString_ += "Original: " + original_ + "\r\n";
  infoString_ += "Emphasis: " + emphasis_;
}

// Decodes the fields in their fixed order; false when decoding ends early (a version other than
// MPEG-1, or a version and layer without a bit-rate table).
bool cIDV3::DecodeHeader(const unsigned char header[4]) {
  uint32_t word = uint32_t(header[0]) << 24 | uint32_t(header[1]) << 16 |
                  uint32_t(header[2]) << 8 | header[3];
  static constexpr int16_t versions[4] = {25, 0, 2, 1};
  static constexpr int16_t layers[4] = {0, 3, 2, 1};
  mpegVersion_ = versions[bits(word, 12, 13)];
  layerVersion_ = layers[bits(word, 14, 15)];
  mode_ = kModes[bits(word, 25, 26)];
  channels_ = mode_ == "Single Channel" ? 1 : 2;
  emphasis_ = kEmphasis[bits(word, 31, 32)];

  if (mpegVersion_ != 1) {
    hz_ = 0;
    return false;
  }
  uint32_t rate = bits(word, 21, 22);
  if (rate < 3) hz_ = kSampleRates[rate];

  if (layerVersion_ < 1 || layerVersion_ > 3) {
    kbits_ = 1;
    return false;
  }
  uint32_t index = bits(word, 17, 20);
  if (index < 15) kbits_ = kBitRates[layerVersion_ - 1][index];

  original_ = yesNo(bits(word, 30, 30));
  copyrighted_ = yesNo(bits(word, 29, 29));
  privateBit_ = yesNo(bits(word, 24, 24));
  crcs_ = bits(word, 16, 16) ? "No" : "Yes";
  return true;
}

}  // namespace vyro
