#include "platform/mediaplayer/damage_check.h"

#include "platform/mediaplayer/media_file.h"
#include "platform/mediaplayer/media_log.h"

#include <algorithm>
#include <memory>

namespace vyro::media {

namespace {

// The packets read at most (the bytes and the time are bounded in damage_check.h): a player shows
// its first picture long before.
constexpr int kMaxPackets = 512;
// A program stream names its streams as their first packets come: once the first picture (or
// sound) has come, this many packets more are read for a stream of the other kind to turn up.
constexpr int kLateStreamPackets = 64;

// The first stream of one kind, and its decoder.
struct Track {
  explicit Track(AVMediaType k) : kind(k) {}
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;
  ~Track() { avcodec_free_context(&decoder); }

  AVMediaType kind;
  int stream = -1;
  AVCodecContext* decoder = nullptr;
  bool started = false;  // its first frame came
  bool dead = false;     // it cannot be decoded here: there is nothing to tell of it

  const char* what() const { return kind == AVMEDIA_TYPE_VIDEO ? "picture" : "sound"; }
  bool decoding() const { return stream >= 0 && !dead; }
  // Nothing more to wait for on this track.
  bool settled() const { return stream < 0 || started || dead; }

  // Takes the file's first stream of the kind once the file names one, and opens its decoder.
  void pick(const AVFormatContext* f) {
    if (stream >= 0) return;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
      const AVStream* s = f->streams[i];
      // A cover picture is no part of the clip's picture.
      if (s->codecpar->codec_type != kind || (s->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
      stream = int(i);
      const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
      decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
      if (!decoder || avcodec_parameters_to_context(decoder, s->codecpar) < 0) {
        dead = true;
        return;
      }
      decoder->thread_count = 1;
      // A decoder that meets damage says so, instead of hiding it and going on.
      decoder->err_recognition |= AV_EF_EXPLODE;
      if (avcodec_open2(decoder, codec, nullptr) < 0) dead = true;
      return;
    }
  }

  // Hands `pkt` (nullptr: the file ends) to the decoder and takes the frames it gives; what is
  // wrong, or "".
  std::string feed(const AVPacket* pkt, AVFrame* frame) {
    if (pkt && (pkt->flags & AV_PKT_FLAG_CORRUPT)) return std::string("the start of its ") + what() + " is cut short";
    int r = avcodec_send_packet(decoder, pkt);
    if (r >= 0 || r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
      while ((r = avcodec_receive_frame(decoder, frame)) >= 0) {
        av_frame_unref(frame);
        started = true;
      }
      if (r == AVERROR(EAGAIN)) return {};
      if (r == AVERROR_EOF) {
        dead = true;  // nothing more will come
        return {};
      }
    }
    if (Damage(r)) return std::string("the start of its ") + what() + " cannot be decoded";
    dead = true;
    return {};
  }

  // Whether a decoder's error tells damaged data (the others tell what this decoder or this
  // machine lacks).
  static bool Damage(int r) {
    return r != AVERROR(ENOMEM) && r != AVERROR(ENOSYS) && r != AVERROR_PATCHWELCOME &&
           r != AVERROR_DECODER_NOT_FOUND && r != AVERROR_EXPERIMENTAL;
  }
};

}  // namespace

namespace {

std::string DamageIn(const std::string& path, const std::atomic<bool>* stop,
                     std::chrono::steady_clock::time_point deadline) {
  MediaFile file;
  file.Bound(kDamageHeaderBytes, deadline, stop);
  std::string why;
  if (file.Open(path, nullptr, &why) < 0) return {};
  // Past the header, the scan for the first picture and sound has a bound of its own. Where the
  // scan reaches it, the file ends there for the demuxer and the decoders.
  const int64_t header = file.bytesRead();
  file.SetByteBound(header + kDamageScanBytes);
  // What reaching the bound tells: where most of what was read was packets, a start larger than
  // the bound, of which nothing can be told; otherwise the demuxer went through bytes that hold
  // none (a file whose picture stops short and then holds nothing, zeros or junk), and a picture
  // cut off there is damaged.
  int64_t bytes = 0;
  auto judged = [&](std::string damage) {
    if (file.interrupted() || (file.byteBoundReached() && 2 * bytes >= file.bytesRead() - header)) return std::string();
    return damage;
  };
  AVFormatContext* f = file.ctx();
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> pkt(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* p) { av_frame_free(&p); });
  if (!pkt || !frame) return {};
  Track video(AVMEDIA_TYPE_VIDEO), audio(AVMEDIA_TYPE_AUDIO);
  const bool streamsComeLate = (f->ctx_flags & AVFMTCTX_NOHEADER) != 0;
  int late = 0;
  for (int packets = 0; packets < kMaxPackets; ++packets) {
    if (av_read_frame(f, pkt.get()) < 0) break;  // the file's end, or the end of what can be read
    bytes += pkt->size;
    video.pick(f);
    audio.pick(f);
    // Until both have started, every packet of the two streams is decoded, as a player decodes
    // them before it shows the clip.
    const bool waiting = !video.settled() || !audio.settled();
    std::string damage;
    for (Track* t : {&video, &audio})
      if (waiting && t->decoding() && pkt->stream_index == t->stream) damage = t->feed(pkt.get(), frame.get());
    av_packet_unref(pkt.get());
    if (!damage.empty()) return judged(damage);
    if (!video.settled() || !audio.settled() || (video.stream < 0 && audio.stream < 0)) continue;
    if ((video.stream >= 0 && audio.stream >= 0) || !streamsComeLate || ++late > kLateStreamPackets) return {};
  }
  // Out of time, or let go: nothing to tell.
  if (file.interrupted()) return {};
  // The file ended before a first frame came: a frame the decoder still holds, or its failure.
  for (Track* t : {&video, &audio})
    if (!t->settled())
      if (std::string damage = t->feed(nullptr, frame.get()); !damage.empty()) return judged(damage);
  return {};
}

}  // namespace

namespace {

std::string CheckStart(const std::string& path, const std::atomic<bool>* stop,
                       std::chrono::steady_clock::time_point deadline) {
  if (!MediaLibraryAvailable()) return {};
  // The decoders' complaints about the clip are the check's own: they go with its answer, not to
  // the terminal or to a player's log.
  LogCapture log;
  const std::string damage = DamageIn(path, stop, deadline);
  return damage.empty() ? damage : log.Explained(damage);
}

}  // namespace

std::string DamageAtStart(const std::string& path, const std::atomic<bool>* stop) {
  return CheckStart(path, stop, std::chrono::steady_clock::now() + kDamageCheckTime);
}

DamageCheck::DamageCheck(const std::string& path)
    : read_("damage check", kDamageCheckTime, [path](const std::atomic<bool>* stop, auto deadline) {
        return CheckStart(path, stop, deadline);
      }) {}

}  // namespace vyro::media
