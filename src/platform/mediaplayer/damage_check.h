#pragma once
// Whether a local clip is damaged where it starts, told by the media library's own demuxer and
// decoders (media_library.h) from what they return, not from what they write to a log: the
// library's log goes to one place per process, which one player in it may have taken, while every
// player needs the answer for the clips it opens.
#include "base/sanitizer_build.h"
#include "platform/mediaplayer/bounded_read.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vyro::media {

// The bounds of one check. It reads at most this much of the file (past its header, at most
// kDamageScanBytes, where a clip's first picture and sound have long come), and its answer comes
// within kDamageCheckTime, however slowly the file comes: past either it tells what it found by
// then. A read the file system does not return from is not waited for (DamageCheck).
inline constexpr int64_t kDamageHeaderBytes = int64_t(48) << 20;
inline constexpr int64_t kDamageScanBytes = int64_t(4) << 20;
inline constexpr std::chrono::milliseconds kDamageCheckTime{2000 * kOwnWorkBoundFactor};

// Reads the start of the file at `path` and decodes its first picture and its first sound, as a
// player does before it shows the clip. Returns what is wrong with it in words ("the start of its
// picture cannot be decoded", with the library's own words after a colon where it gave any), or ""
// when it starts sound, or when the library cannot tell (a file it does not read at all is for the
// player to judge, and so is one whose start did not come within the time bound). A file whose
// first kDamageScanBytes past its header hold no start of the picture or the sound it names is
// damaged. Bounded as above; `stop`, when given, ends it early (with ""). The library's messages
// about the file stay out of the terminal and the players' logs (media_log.h).
std::string DamageAtStart(const std::string& path, const std::atomic<bool>* stop = nullptr);

// DamageAtStart on a thread of its own, for a player that opens the clip meanwhile (bounded_read.h:
// letting the check go stops it, and its owner waits for it no longer than the check's bound).
class DamageCheck {
 public:
  DamageCheck() noexcept = default;  // no check
  // Starts the check of `path`; not valid when no thread could be had.
  explicit DamageCheck(const std::string& path);

  bool valid() const { return read_.valid(); }
  // Whether it has come to its answer (false for no check).
  bool answered() const { return read_.answerNow().has_value(); }
  // Its answer once it has come to one, without waiting.
  std::optional<std::string> answerNow() const { return read_.answerNow(); }
  // Waits for its answer (no longer than the check's own bound from its start) and lets the check
  // go; "" for no check, and for one that had no answer by then.
  std::string take() { return read_.take().value_or(std::string()); }

 private:
  BoundedRead<std::string> read_;
};

}  // namespace vyro::media
