// The CD player on libmpv. The sectors are read through platform/cd (a drive or a BIN/CUE image
// alike) and reach libmpv as a stream of raw 44.1 kHz 16-bit stereo samples through a stream
// protocol of our own, so the engine never opens the drive itself.
#include "base/shared_library.h"
#include "platform/cd/cd.h"
#include "platform/mci/capture.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mpv_engine.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <mutex>

VYRO_FORWARD(vyro::media::mpvLibrary(), int, mpv_stream_cb_add_ro,
             (mpv_handle* ctx, const char* protocol, void* user_data, mpv_stream_cb_open_ro_fn open_fn),
             (ctx, protocol, user_data, open_fn), MPV_ERROR_UNINITIALIZED)

namespace vyro::mci {

namespace {

// At 44,100 samples a second this gives 75 sectors a second, so 75 sectors make 176,400 bytes.
constexpr long kSectorBytes = 2352;    // one frame of CD audio: 588 stereo 16-bit samples
constexpr long kSectorsARead = 75;     // one second of sound a request to the drive
constexpr const char* kProtocol = "vyrocd";

// The part of a disc one play sounds.
struct Span {
  // Borrowed from the caller of play() and used later on libmpv's reading thread, so the backend
  // must outlive the streams made from this span.
  cd::Backend* discs = nullptr;
  std::string drive;
  long firstLsn = 0;
  long count = 0;  // sectors
};

class MpvPlayer;

// One opened stream: the sectors of a span, read a second at a time on libmpv's reading thread.
class SectorStream {
 public:
  // Takes its own copy of the span, so a later play() can replace the player's pending one while
  // this stream still reads.
  SectorStream(MpvPlayer& owner, Span span) : owner_(owner), span_(std::move(span)) {}

  int64_t size() const { return int64_t(span_.count) * kSectorBytes; }

  int64_t read(char* buf, uint64_t nbytes);

  // The end itself is a valid target: the next read() there returns 0. The cache is left alone,
  // because read() checks whether it covers the new position.
  int64_t seek(int64_t offset) {
    if (offset < 0 || offset > size()) return MPV_ERROR_GENERIC;
    pos_ = offset;
    return pos_;
  }

  // Called from another thread than the reader, hence the atomic flag. It is tested at the start
  // of read(), so a drive request already under way runs to its end first.
  void cancel() { cancelled_ = true; }

 private:
  MpvPlayer& owner_;
  Span span_;
  int64_t pos_ = 0;
  std::vector<uint8_t> cache_;
  long cacheFirst_ = -1;  // sector index (within the span) of cache_[0]
  std::atomic<bool> cancelled_{false};
};

// The caller's thread drives the engine and polls progress(); libmpv's threads come in through
// openStream() and readFailed(). Only the members under mutex_ are shared between the two sides.
class MpvPlayer : public Player {
 public:
  ~MpvPlayer() override { close(); }

  // `from` and `to` are disc frames, `to` exclusive. True means that the engine accepted the
  // request, not that sound has begun: a disc that cannot be opened or read shows up later, in the
  // error that progress() returns.
  bool play(cd::Backend& discs, const std::string& drive, long from, long to, std::string* error) override {
    if (!start(error)) return false;
    {
      std::lock_guard lock(mutex_);
      // Disc frames count the two-second lead-in, so frame 150 is sector 0. Playing 150 to 225
      // reads 75 sectors from sector 0, one second of sound.
      pending_ = Span{&discs, drive, from - 150, to - from};
      readError_.clear();
      // The number goes into the address, so each play has its own and openStream() can tell a
      // late request for a replaced span from the current one.
      ++spanNumber_;
    }
    const std::string uri = std::string(kProtocol) + "://" + std::to_string(spanNumber_);
    // A held engine would keep the new span silent.
    mpv_set_property_string(mpv_, "pause", "no");
    const char* cmd[] = {"loadfile", uri.c_str(), "replace", nullptr};
    mpv_node result{};
    int rc = mpv_command_ret(mpv_, cmd, &result);
    if (rc < 0) {
      if (error) *error = std::string("the media engine refused the disc: ") + mpv_error_string(rc) + ".";
      return false;
    }
    // "replace" also makes the previous entry end, and that event arrives after this call. The new
    // entry's id lets drainEvents() tell the two apart; without it the old end would finish the
    // new play.
    entryId_ = -1;
    if (result.format == MPV_FORMAT_NODE_MAP)
      for (int i = 0; i < result.u.list->num; ++i)
        if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
            result.u.list->values[i].format == MPV_FORMAT_INT64)
          entryId_ = result.u.list->values[i].u.int64;
    mpv_free_node_contents(&result);
    // The play state changes only after the command was accepted; a refused command leaves the
    // former span's frame and end state in place.
    from_ = from;
    to_ = to;
    frame_ = from;
    finished_ = false;
    endError_.clear();
    return true;
  }

  Progress progress() override {
    // Events come first, so that an end or an error already queued settles the result before the
    // engine is asked for a position.
    drainEvents();
    if (!finished_ && mpv_) {
      int eof = 0;
      if (mpv_get_property(mpv_, "eof-reached", MPV_FORMAT_FLAG, &eof) >= 0 && eof) {
        finished_ = true;
        frame_ = to_;
        return {frame_, finished_, endError_};
      }
      // While the stream is still loading there is no time position, and the last frame stands.
      // With from_ at 150, a time of 2.0 seconds gives frame 300; the clamp keeps rounding from
      // leaving the span.
      double t = 0;
      if (mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &t) >= 0 && t >= 0)
        frame_ = std::clamp(from_ + long(std::llround(t * cd::FramesPerSecond)), from_, to_);
    }
    return {frame_, finished_, endError_};
  }

  long pause() override {
    // The hold is set before the position is read, so the sound does not run on past the frame
    // returned.
    if (mpv_) mpv_set_property_string(mpv_, "pause", "yes");
    return progress().frame;
  }

  bool resume(std::string* error) override {
    // stop(), close() and a natural end all set finished_, so after them only a new play() brings
    // sound back.
    if (!mpv_ || finished_) {
      if (error) *error = "nothing is loaded to play on.";
      return false;
    }
    if (mpv_set_property_string(mpv_, "pause", "no") < 0) {
      if (error) *error = "the media engine did not go on.";
      return false;
    }
    return true;
  }

  void stop() override {
    if (!mpv_) return;
    const char* cmd[] = {"stop", nullptr};
    mpv_command(mpv_, cmd);
    // Set here because drainEvents() does not treat a stopped entry as finished; it also makes a
    // late end event of this entry count for nothing.
    finished_ = true;
  }

  void close() override {
    if (!mpv_) return;
    // Must come before any member goes away: an open stream holds a reference to this player and
    // may still lock mutex_ through readFailed(). A later play() starts a fresh engine.
    mpv_terminate_destroy(mpv_);  // waits for the reading thread: no stream outlives this
    mpv_ = nullptr;
    finished_ = true;
  }

  // libmpv opens the stream of the span asked for last.
  int openStream(const char* uri, mpv_stream_cb_info* info) {
    Span span;
    {
      std::lock_guard lock(mutex_);
      // After two quick plays, a late open of number 1 fails here instead of sounding span 2 under
      // the old entry.
      if (std::string(uri) != std::string(kProtocol) + "://" + std::to_string(spanNumber_) || !pending_.discs)
        return MPV_ERROR_LOADING_FAILED;
      span = pending_;
    }
    // libmpv owns the stream through the cookie once 0 is returned; close_fn is what deletes it.
    auto* s = new SectorStream(*this, std::move(span));
    info->cookie = s;
    info->read_fn = [](void* c, char* buf, uint64_t n) { return static_cast<SectorStream*>(c)->read(buf, n); };
    info->seek_fn = [](void* c, int64_t off) { return static_cast<SectorStream*>(c)->seek(off); };
    info->size_fn = [](void* c) { return static_cast<SectorStream*>(c)->size(); };
    info->close_fn = [](void* c) { delete static_cast<SectorStream*>(c); };
    info->cancel_fn = [](void* c) { static_cast<SectorStream*>(c)->cancel(); };
    return 0;
  }

  // Runs on the reading thread before read() returns -1, so the text is in place when the
  // resulting end event is handled.
  void readFailed(const std::string& why) {
    std::lock_guard lock(mutex_);
    readError_ = why;
  }

 private:
  // The engine is made at the first play and kept for later ones. Each failure leaves mpv_ null,
  // so the next play() tries again from the beginning.
  bool start(std::string* error) {
    if (mpv_) return true;
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start otherwise
    mpv_ = mpv_create();
    if (!mpv_) {
      if (error) *error = "the media engine library (libmpv) is not available: " + media::mpvLibrary().Error() + ".";
      return false;
    }
    const media::MpvSettings& s = media::mpvSettings();
    // Named strings, because the option calls below take pointers into them.
    const std::string ao = s.audioOutput.toStdString();
    const std::string pcm = s.pcmFile.toStdString();
    // The stream has no header, so sample format, rate and channels must be told to the raw
    // demuxer. "idle" keeps the engine alive between spans. These are set before mpv_initialize(),
    // as some options have no effect afterwards.
    for (auto [name, value] : {std::pair<const char*, const char*>{"config", "no"}, {"terminal", "no"},
                               {"msg-level", "all=no"}, {"idle", "yes"}, {"vo", "null"}, {"vid", "no"},
                               {"audio-display", "no"}, {"load-scripts", "no"}, {"ytdl", "no"},
                               {"input-default-bindings", "no"}, {"demuxer", "rawaudio"},
                               {"demuxer-rawaudio-format", "s16le"}, {"demuxer-rawaudio-rate", "44100"},
                               {"demuxer-rawaudio-channels", "2"}, {"ao", ao.c_str()}})
      mpv_set_option_string(mpv_, name, value);
    if (!pcm.empty()) mpv_set_option_string(mpv_, "ao-pcm-file", pcm.c_str());
    int rc = mpv_initialize(mpv_);
    if (rc >= 0) rc = mpv_stream_cb_add_ro(mpv_, kProtocol, this, [](void* self, char* uri, mpv_stream_cb_info* info) {
      return static_cast<MpvPlayer*>(self)->openStream(uri, info);
    });
    if (rc < 0) {
      if (error) *error = std::string("the media engine could not be started: ") + mpv_error_string(rc) + ".";
      mpv_terminate_destroy(mpv_);
      mpv_ = nullptr;
      return false;
    }
    return true;
  }

  void drainEvents() {
    if (!mpv_) return;
    for (;;) {
      // A timeout of 0 returns at once, so polling progress() does not block the caller.
      mpv_event* ev = mpv_wait_event(mpv_, 0);
      if (!ev || ev->event_id == MPV_EVENT_NONE) break;
      if (ev->event_id != MPV_EVENT_END_FILE || !ev->data) continue;
      const auto* end = static_cast<const mpv_event_end_file*>(ev->data);
      if (end->playlist_entry_id != entryId_ || finished_) continue;
      if (end->reason == MPV_END_FILE_REASON_EOF) {
        finished_ = true;
        frame_ = to_;
      } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
        finished_ = true;
        std::lock_guard lock(mutex_);
        // The disc's own message is preferred, since libmpv knows only that the stream failed.
        endError_ = !readError_.empty() ? readError_ : std::string("the media engine stopped: ") + mpv_error_string(end->error) + ".";
      }
    }
  }

  mpv_handle* mpv_ = nullptr;
  std::mutex mutex_;  // pending_, spanNumber_ and readError_, shared with libmpv's reading thread
  Span pending_;
  uint64_t spanNumber_ = 0;
  std::string readError_;
  int64_t entryId_ = -1;
  long from_ = 0, to_ = 0, frame_ = 0;
  bool finished_ = true;
  std::string endError_;
};

// Returns the bytes delivered, 0 at the span's end and -1 on failure or cancellation. It may
// deliver less than asked, as one call does not go past the cached second.
int64_t SectorStream::read(char* buf, uint64_t nbytes) {
  if (cancelled_) return -1;
  if (pos_ >= size() || nbytes == 0) return 0;
  if (capture::HoldsDrive()) {
    // The recorder reads the drive now: one reader at a time, so the player sounds silence.
    const int64_t n = std::min<int64_t>(int64_t(nbytes), size() - pos_);
    std::memset(buf, 0, size_t(n));
    // The position moves on through the silence, so the play clock keeps running and the sound
    // later returns further along the span.
    pos_ += n;
    return n;
  }
  const long sector = long(pos_ / kSectorBytes);
  // With sectors 0 to 74 cached, position 180000 lies in sector 76 and misses. The new cache
  // starts at sector 76, and the copy starts 1248 bytes into it.
  if (cacheFirst_ < 0 || sector < cacheFirst_ || sector >= cacheFirst_ + long(cache_.size() / kSectorBytes)) {
    // The last request is cut to the span: of 100 sectors, the one at sector 75 asks for 25.
    const long n = std::min(kSectorsARead, span_.count - sector);
    std::string why;
    if (!span_.discs->readAudio(span_.drive, span_.firstLsn + sector, n, cache_, &why) ||
        cache_.size() != size_t(n * kSectorBytes)) {
      // A short answer counts as a failure too; the cache is dropped so that no later read takes
      // its partial contents for whole sectors.
      cache_.clear();
      cacheFirst_ = -1;
      owner_.readFailed(why.empty() ? "the disc in " + span_.drive + " could not be read." : why);
      return -1;
    }
    cacheFirst_ = sector;
  }
  const int64_t offset = pos_ - int64_t(cacheFirst_) * kSectorBytes;
  const int64_t n = std::min<int64_t>(int64_t(nbytes), int64_t(cache_.size()) - offset);
  std::memcpy(buf, cache_.data() + offset, size_t(n));
  pos_ += n;
  return n;
}

}  // namespace

std::unique_ptr<Player> MakeMpvPlayer() { return std::make_unique<MpvPlayer>(); }

}  // namespace vyro::mci
