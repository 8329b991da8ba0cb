#include "platform/mediaplayer/clip_join.h"

#include "platform/mediaplayer/media_file.h"
#include "platform/mediaplayer/media_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <tuple>

namespace vyro::media {

namespace {

constexpr AVRational kMicroseconds{1, AV_TIME_BASE};
// Packets between two questions to `goOn`.
constexpr int kPacketsPerPump = 256;

std::string AvError(int err) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(err, text, sizeof text) < 0 || !text[0]) return "error " + std::to_string(err);
  return text;
}

bool Carried(const AVStream* s) {
  const AVMediaType kind = s->codecpar->codec_type;
  if (kind == AVMEDIA_TYPE_AUDIO) return true;
  // A cover picture is a video stream of one frame that belongs to no timeline.
  return kind == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

const char* KindName(AVMediaType kind) { return kind == AVMEDIA_TYPE_VIDEO ? "video" : "audio"; }

// A part of the join, read with its streams' facts; false with the reason when it is no clip the
// joiner reads. Only the MPEG demuxers may read it.
bool OpenPart(MediaFile& part, const std::string& path, std::string* why) {
  int r = part.Open(path, "mpeg,mpegts,mpegvideo,mp3", why);
  if (r >= 0) r = avformat_find_stream_info(part.ctx(), nullptr);
  if (r >= 0) return true;
  if (why->empty())
    *why = part.readError() ? std::strerror(part.readError()) : "it is not an MPEG file the joiner can read (" + AvError(r) + ")";
  return false;
}

// The streams of a part that go into the result: its largest picture, and the first sound of the
// program that holds that picture (of the whole file when no program does, or when there is no
// picture); -1 where there is none.
struct Chosen {
  int video = -1;
  int audio = -1;
};

bool InProgram(const AVProgram* program, unsigned stream) {
  for (unsigned k = 0; k < program->nb_stream_indexes; ++k)
    if (program->stream_index[k] == stream) return true;
  return false;
}

Chosen Choose(const AVFormatContext* in) {
  Chosen c;
  int64_t largest = -1;
  for (unsigned i = 0; i < in->nb_streams; ++i) {
    const AVStream* s = in->streams[i];
    if (!Carried(s) || s->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    const int64_t area = int64_t(s->codecpar->width) * s->codecpar->height;
    if (area > largest) {
      largest = area;
      c.video = int(i);
    }
  }
  const AVProgram* program = nullptr;
  for (unsigned p = 0; c.video >= 0 && !program && p < in->nb_programs; ++p)
    if (InProgram(in->programs[p], unsigned(c.video))) program = in->programs[p];
  for (unsigned i = 0; i < in->nb_streams && c.audio < 0; ++i)
    if (Carried(in->streams[i]) && in->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
        (!program || InProgram(program, i)))
      c.audio = int(i);
  return c;
}

// The result's streams: which of them is the picture and which the sound (-1: none), and their
// coding, as the first part gave them.
struct Layout {
  int video = -1, audio = -1;
  AVCodecID videoCodec = AV_CODEC_ID_NONE, audioCodec = AV_CODEC_ID_NONE;
};

// Which of the result's streams each of a source's streams goes to (-1: left out).
std::vector<int> MapStreams(const AVFormatContext* in, const Chosen& c, const Layout& out) {
  std::vector<int> map(in->nb_streams, -1);
  if (c.video >= 0) map[size_t(c.video)] = out.video;
  if (c.audio >= 0) map[size_t(c.audio)] = out.audio;
  return map;
}

// The output, written through `write`.
class Output {
 public:
  explicit Output(const std::function<bool(std::string_view)>& write) : write_(write) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() {
    if (ctx_) avformat_free_context(ctx_);
  }

  bool Create() {
    if (avformat_alloc_output_context2(&ctx_, nullptr, "mpeg", nullptr) < 0 || !ctx_) return false;
    if (!io_.Make(this, nullptr, &Output::Write, nullptr)) return false;
    ctx_->pb = io_.get();
    ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // As much as a program stream may hold back between a packet's arrival and its time.
    ctx_->max_delay = AV_TIME_BASE * 7 / 10;
    return true;
  }

  AVFormatContext* ctx() const { return ctx_; }
  bool writeFailed() const { return failed_; }

 private:
  static int Write(void* opaque, AvioWriteBuffer data, int size) {
    auto* self = static_cast<Output*>(opaque);
    if (self->failed_ || !self->write_(std::string_view(reinterpret_cast<const char*>(data), size_t(size)))) {
      self->failed_ = true;
      return AVERROR(EIO);
    }
    return size;
  }

  const std::function<bool(std::string_view)>& write_;
  AvIo io_;  // goes after the context that writes through it
  AVFormatContext* ctx_ = nullptr;
  bool failed_ = false;
};

ClipJoinResult SourceFailure(const std::string& file, std::string reason) {
  ClipJoinResult r;
  r.status = ClipJoinResult::SourceFailed;
  r.file = file;
  r.reason = std::move(reason);
  return r;
}

}  // namespace

ClipJoinResult JoinClips(const std::vector<std::string>& sources, const std::function<bool(std::string_view)>& write,
                         const std::function<bool()>& goOn) {
  ClipJoinResult result;
  if (sources.empty()) return SourceFailure("", "no file was chosen");
  if (!MediaLibraryAvailable()) return SourceFailure(sources.front(), MediaLibraryError());
  // The library's messages are the join's own: they explain a failure, and go nowhere else.
  LogCapture log;
  auto goingOn = [&] {
    LogCapture::Pause others;
    return !goOn || goOn();
  };

  // Every source is looked at before anything is written: one that cannot be read, or whose
  // streams do not go with the first one's, stops the join before it starts.
  Layout layout;
  for (size_t k = 0; k < sources.size(); ++k) {
    MediaFile s;
    std::string why;
    log.Clear();
    if (!OpenPart(s, sources[k], &why)) return SourceFailure(sources[k], log.Explained(why));
    const AVFormatContext* in = s.ctx();
    const Chosen c = Choose(in);
    if (k == 0) {
      if (c.video < 0 && c.audio < 0) return SourceFailure(sources[k], "it holds no audio or video");
      // In the order the first part holds them.
      const bool videoFirst = c.video >= 0 && (c.audio < 0 || c.video < c.audio);
      if (c.video >= 0) {
        layout.video = videoFirst ? 0 : 1;
        layout.videoCodec = in->streams[c.video]->codecpar->codec_id;
      }
      if (c.audio >= 0) {
        layout.audio = videoFirst ? int(c.video >= 0) : 0;
        layout.audioCodec = in->streams[c.audio]->codecpar->codec_id;
      }
      continue;
    }
    bool any = false;
    for (const auto& [index, kind, outIndex, outCodec] :
         {std::tuple{c.video, AVMEDIA_TYPE_VIDEO, layout.video, layout.videoCodec},
          std::tuple{c.audio, AVMEDIA_TYPE_AUDIO, layout.audio, layout.audioCodec}}) {
      if (index < 0 || outIndex < 0) continue;
      any = true;
      const AVCodecID codec = in->streams[index]->codecpar->codec_id;
      if (codec != outCodec)
        return SourceFailure(sources[k], std::string("its ") + KindName(kind) + " (" + avcodec_get_name(codec) +
                                             ") is not coded as the first file's (" + avcodec_get_name(outCodec) + ")");
    }
    if (!any) return SourceFailure(sources[k], "it holds none of the kinds of stream the first file holds");
  }

  Output out(write);
  if (!out.Create()) return SourceFailure(sources.front(), std::strerror(ENOMEM));
  std::vector<int64_t> lastDts;
  int64_t endUs = AV_NOPTS_VALUE;  // where the result so far ends, in microseconds
  AVPacket* pkt = av_packet_alloc();
  if (!pkt) return SourceFailure(sources.front(), std::strerror(ENOMEM));
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packetOwner(pkt, [](AVPacket* p) { av_packet_free(&p); });

  auto writeFailure = [&](int err) {
    ClipJoinResult r;
    r.status = ClipJoinResult::WriteFailed;
    if (!out.writeFailed()) r.reason = log.Explained(AvError(err));
    return r;
  };

  for (size_t k = 0; k < sources.size(); ++k) {
    if (!goingOn()) {
      result.status = ClipJoinResult::Stopped;
      return result;
    }
    MediaFile s;
    std::string why;
    log.Clear();
    if (!OpenPart(s, sources[k], &why)) return SourceFailure(sources[k], log.Explained(why));
    AVFormatContext* in = s.ctx();
    const Chosen chosen = Choose(in);
    if (k == 0) {
      // The result's streams, in the layout's order.
      const int kept[2] = {layout.video == 0 ? chosen.video : chosen.audio,
                           layout.video == 0 ? chosen.audio : chosen.video};
      for (const int i : kept) {
        if (i < 0) continue;
        AVStream* os = avformat_new_stream(out.ctx(), nullptr);
        if (!os || avcodec_parameters_copy(os->codecpar, in->streams[i]->codecpar) < 0)
          return SourceFailure(sources[k], std::strerror(ENOMEM));
        os->codecpar->codec_tag = 0;
        os->time_base = in->streams[i]->time_base;
      }
      const int r = avformat_write_header(out.ctx(), nullptr);
      if (r < 0) {
        if (out.writeFailed()) return writeFailure(r);
        return SourceFailure(sources[k],
                             log.Explained("its audio or video cannot be carried in an MPEG file (" + AvError(r) + ")"));
      }
      lastDts.assign(out.ctx()->nb_streams, AV_NOPTS_VALUE);
    }
    const std::vector<int> map = MapStreams(in, chosen, layout);

    // This part starts where the one before it ended.
    int64_t startUs = in->start_time != AV_NOPTS_VALUE ? in->start_time : 0;
    const int64_t shiftUs = k == 0 || endUs == AV_NOPTS_VALUE ? 0 : endUs - startUs;

    for (int count = 1;; ++count) {
      if (count % kPacketsPerPump == 0 && !goingOn()) {
        result.status = ClipJoinResult::Stopped;
        return result;
      }
      const int r = av_read_frame(in, pkt);
      if (r < 0) {
        if (s.readError()) return SourceFailure(sources[k], std::strerror(s.readError()));
        break;  // the end of the part, or of what of it can be read
      }
      const int o = pkt->stream_index >= 0 && unsigned(pkt->stream_index) < map.size() ? map[size_t(pkt->stream_index)] : -1;
      if (o < 0) {
        av_packet_unref(pkt);
        continue;
      }
      const AVRational inBase = in->streams[pkt->stream_index]->time_base;
      const int64_t shift = av_rescale_q(shiftUs, kMicroseconds, inBase);
      if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += shift;
      if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += shift;
      const int64_t at = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
      if (at != AV_NOPTS_VALUE) {
        const int64_t until = av_rescale_q(at + std::max<int64_t>(pkt->duration, 0), inBase, kMicroseconds);
        endUs = endUs == AV_NOPTS_VALUE ? until : std::max(endUs, until);
      }
      AVStream* os = out.ctx()->streams[o];
      av_packet_rescale_ts(pkt, inBase, os->time_base);
      // Decoding times only go forward, also where two parts meet.
      if (pkt->dts != AV_NOPTS_VALUE) {
        int64_t& last = lastDts[size_t(o)];
        if (last != AV_NOPTS_VALUE && pkt->dts <= last) {
          pkt->dts = last + 1;
          if (pkt->pts != AV_NOPTS_VALUE && pkt->pts < pkt->dts) pkt->pts = pkt->dts;
        }
        last = pkt->dts;
      }
      pkt->stream_index = o;
      pkt->pos = -1;
      const int w = av_interleaved_write_frame(out.ctx(), pkt);  // takes the packet's data
      if (w < 0) return writeFailure(w);
    }
  }
  const int r = av_write_trailer(out.ctx());
  if (r < 0) return writeFailure(r);
  avio_flush(out.ctx()->pb);
  if (out.writeFailed()) return writeFailure(AVERROR(EIO));
  return result;
}

}  // namespace vyro::media
