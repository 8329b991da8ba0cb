#pragma once
// The length of a local clip whose length the media library only guesses when it opens it: a raw
// picture or sound stream, an MP3 without a frame-count header. The library guesses from the bit
// rate of what it has read, and a player's figure grows as it reads on, so a figure taken right
// after the open would depend on how far the player had got: on how loaded the machine is. This
// read goes through the whole file's packets (not decoding them) and takes the time at which the
// last one ends.
#include "base/sanitizer_build.h"
#include "platform/mediaplayer/bounded_read.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vyro::media {

// The bounds of one read. Past kLengthScanBytes of packets the length is told from the time
// reached there in proportion to the file's size (the same figure for the same file); past
// kLengthReadTime (a file system that answers slowly) nothing is told.
inline constexpr int64_t kLengthScanBytes = int64_t(256) << 20;
inline constexpr std::chrono::milliseconds kLengthReadTime{10000 * kOwnWorkBoundFactor};

// The clip's length in seconds, from its first picture (from its start where it has none) to the
// end of its last packet, for a file whose length the library guesses from its bit rate; nullopt
// for a file whose length the library reads from the file itself (a player's figure is then the
// clip's length), for one it cannot read, and for one not read within the bounds (or stopped by
// `*stop`).
std::optional<double> GuessedLengthReadThrough(const std::string& path, const std::atomic<bool>* stop = nullptr,
                                               std::chrono::steady_clock::time_point deadline =
                                                   std::chrono::steady_clock::now() + kLengthReadTime);

// GuessedLengthReadThrough on a thread of its own, for an import that opens the clip meanwhile.
class LengthRead {
 public:
  LengthRead() noexcept = default;  // no read
  explicit LengthRead(const std::string& path);
  // Waits for the answer (within the read's bound) and lets the read go; nullopt as above, and
  // for no read.
  std::optional<double> take() { return read_.take().value_or(std::nullopt); }

 private:
  BoundedRead<std::optional<double>> read_;
};

}  // namespace vyro::media
