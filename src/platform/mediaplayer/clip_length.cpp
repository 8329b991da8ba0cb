#include "platform/mediaplayer/clip_length.h"

#include "platform/mediaplayer/media_file.h"
#include "platform/mediaplayer/media_log.h"

#include <algorithm>
#include <memory>

namespace vyro::media {

namespace {

// A packet's time in seconds (its presentation time, else its decoding time), nullopt where it
// has neither.
std::optional<double> Seconds(int64_t ts, AVRational base) {
  if (ts == AV_NOPTS_VALUE) return std::nullopt;
  return double(ts) * base.num / base.den;
}

std::optional<double> ReadThrough(const std::string& path, const std::atomic<bool>* stop,
                                  std::chrono::steady_clock::time_point deadline) {
  MediaFile file;
  file.Bound(INT64_MAX, deadline, stop);
  std::string why;
  if (file.Open(path, nullptr, &why) < 0) return std::nullopt;
  AVFormatContext* f = file.ctx();
  if (avformat_find_stream_info(f, nullptr) < 0 || file.interrupted()) return std::nullopt;
  if (f->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
  // The clip's picture, where it has one: its length counts from the first picture, as a player
  // counts its positions, to the end of the last packet of any stream.
  int picture = -1;
  for (unsigned i = 0; i < f->nb_streams; ++i)
    if (f->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        !(f->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
      picture = int(i);
      break;
    }
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> pkt(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
  if (!pkt) return std::nullopt;
  std::optional<double> first, end;
  const int64_t start = file.bytesRead();
  int64_t through = start;  // where the packets read so far end in the file
  while (av_read_frame(f, pkt.get()) >= 0) {
    const AVStream* s = f->streams[pkt->stream_index];
    const std::optional<double> at = Seconds(pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts, s->time_base);
    if (at) {
      if (picture < 0 || pkt->stream_index == picture) first = first ? std::min(*first, *at) : *at;
      const double duration = pkt->duration > 0 ? double(pkt->duration) * s->time_base.num / s->time_base.den : 0;
      end = end ? std::max(*end, *at + duration) : *at + duration;
    }
    if (pkt->pos > 0) through = std::max(through, pkt->pos + pkt->size);
    av_packet_unref(pkt.get());
    if (file.bytesRead() - start >= kLengthScanBytes) {
      // The rest of a long file goes at the pace of what was read: the time reached, in proportion
      // to the bytes.
      if (!first || !end || through <= start) return std::nullopt;
      const double scale = double(file.size() - start) / double(through - start);
      return (*end - *first) * std::max(1.0, scale);
    }
  }
  if (file.interrupted() || file.readError() || !first || !end || *end <= *first) return std::nullopt;
  return *end - *first;
}

}  // namespace

std::optional<double> GuessedLengthReadThrough(const std::string& path, const std::atomic<bool>* stop,
                                               std::chrono::steady_clock::time_point deadline) {
  if (!MediaLibraryAvailable()) return std::nullopt;
  // The library's complaints about the file stay out of the terminal and the players' logs.
  LogCapture log;
  return ReadThrough(path, stop, deadline);
}

LengthRead::LengthRead(const std::string& path)
    : read_("length read", kLengthReadTime, [path](const std::atomic<bool>* stop, auto deadline) {
        return GuessedLengthReadThrough(path, stop, deadline);
      }) {}

}  // namespace vyro::media
