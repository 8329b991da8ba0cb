/*
 * Defines the functions of libavformat, libavcodec and libavutil that the program calls, so that
 * it links without those libraries and opens them at run time. Each forwarder names the library
 * that has the function, its signature, the arguments to pass on and a fallback result for when
 * the function cannot be had. Format, Codec and Util each hold one library for the whole process,
 * and MediaLibraryAvailable and MediaLibraryError tell callers beforehand whether all three can be
 * used. A forwarder and the library's header must agree on the signature, as both declare the same
 * C function.
 */
#include "platform/mediaplayer/media_library.h"

#include "base/shared_library.h"

namespace vyro::media {

namespace {

// The sonames follow the major versions of the interfaces this was built against.
SharedLibrary& Format() {
  // The static is built on the first call, and the language makes that safe when two threads
  // arrive together. A major version of 61 in the headers gives "libavformat.so.61"; another major
  // version could lay out the structures differently from what the program was compiled with.
  static SharedLibrary lib({"libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)});
  return lib;
}
SharedLibrary& Codec() {
  // The number is libavcodec's own: the three libraries count their major versions separately, so
  // one cannot be derived from another.
  static SharedLibrary lib({"libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR)});
  return lib;
}
SharedLibrary& Util() {
  // The functions here free memory that the other two libraries hand out, so this has to be the
  // same libavutil that those were linked with.
  static SharedLibrary lib({"libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR)});
  return lib;
}

}  // namespace

// Stops at the first library that is not available. libavutil comes first because the other two
// depend on it.
bool MediaLibraryAvailable() { return Util().Available() && Codec().Available() && Format().Available(); }

std::string MediaLibraryError() {
  // Goes in the same order as the check above, so the error names the library that stopped it; the
  // result is empty when all three are there.
  for (SharedLibrary* lib : {&Util(), &Codec(), &Format()})
    if (!lib->Available()) return "the media library cannot be opened: " + lib->Error();
  return {};
}

// Searches libavutil alone. The caller casts the address to the function's real type, which
// nothing here can check.
void* MediaUtilFunction(const char* name) { return Util().Symbol(name); }

}  // namespace vyro::media

namespace {

using vyro::media::Codec;
using vyro::media::Format;
using vyro::media::Util;
// Negative like the library's own error codes, so a caller that tests for a result below zero
// takes a missing function for an ordinary failure.
constexpr int kMissing = AVERROR(ENOSYS);

}  // namespace

// libavformat
VYRO_FORWARD(Format(), AVFormatContext*, avformat_alloc_context, (void), (), nullptr)
VYRO_FORWARD(Format(), int, avformat_open_input,
             (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
             (ps, url, fmt, options), kMissing)
VYRO_FORWARD(Format(), int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
             (ic, options), kMissing)
VYRO_FORWARD(Format(), void, avformat_close_input, (AVFormatContext * *s), (s), (void)0)
VYRO_FORWARD(Format(), int, avformat_alloc_output_context2,
             (AVFormatContext * *ctx, const AVOutputFormat* oformat, const char* format_name, const char* filename),
             (ctx, oformat, format_name, filename), kMissing)
VYRO_FORWARD(Format(), AVStream*, avformat_new_stream, (AVFormatContext * s, const AVCodec* c), (s, c), nullptr)
VYRO_FORWARD(Format(), void, avformat_free_context, (AVFormatContext * s), (s), (void)0)
VYRO_FORWARD(Format(), int, avformat_write_header, (AVFormatContext * s, AVDictionary** options), (s, options),
             kMissing)
VYRO_FORWARD(Format(), int, av_interleaved_write_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt), kMissing)
VYRO_FORWARD(Format(), int, av_write_trailer, (AVFormatContext * s), (s), kMissing)
VYRO_FORWARD(Format(), int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt), kMissing)
VYRO_FORWARD(Format(), AVIOContext*, avio_alloc_context,
             (unsigned char* buffer, int buffer_size, int write_flag, void* opaque,
              int (*read_packet)(void* opaque, uint8_t* buf, int buf_size),
              int (*write_packet)(void* opaque, vyro::media::AvioWriteBuffer buf, int buf_size),
              int64_t (*seek)(void* opaque, int64_t offset, int whence)),
             (buffer, buffer_size, write_flag, opaque, read_packet, write_packet, seek), nullptr)
VYRO_FORWARD(Format(), void, avio_context_free, (AVIOContext * *s), (s), (void)0)
VYRO_FORWARD(Format(), void, avio_flush, (AVIOContext * s), (s), (void)0)

// libavcodec
VYRO_FORWARD(Codec(), int, avcodec_parameters_copy, (AVCodecParameters * dst, const AVCodecParameters* src),
             (dst, src), kMissing)
VYRO_FORWARD(Codec(), AVPacket*, av_packet_alloc, (void), (), nullptr)
VYRO_FORWARD(Codec(), void, av_packet_free, (AVPacket * *pkt), (pkt), (void)0)
VYRO_FORWARD(Codec(), void, av_packet_unref, (AVPacket * pkt), (pkt), (void)0)
VYRO_FORWARD(Codec(), void, av_packet_rescale_ts, (AVPacket * pkt, AVRational tb_src, AVRational tb_dst),
             (pkt, tb_src, tb_dst), (void)0)
VYRO_FORWARD(Codec(), const char*, avcodec_get_name, (enum AVCodecID id), (id), "unknown")
VYRO_FORWARD(Codec(), const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id), nullptr)
VYRO_FORWARD(Codec(), AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec), nullptr)
VYRO_FORWARD(Codec(), void, avcodec_free_context, (AVCodecContext * *ctx), (ctx), (void)0)
VYRO_FORWARD(Codec(), int, avcodec_parameters_to_context, (AVCodecContext * ctx, const AVCodecParameters* par),
             (ctx, par), kMissing)
VYRO_FORWARD(Codec(), int, avcodec_open2, (AVCodecContext * ctx, const AVCodec* codec, AVDictionary** options),
             (ctx, codec, options), kMissing)
VYRO_FORWARD(Codec(), int, avcodec_send_packet, (AVCodecContext * ctx, const AVPacket* pkt), (ctx, pkt), kMissing)
VYRO_FORWARD(Codec(), int, avcodec_receive_frame, (AVCodecContext * ctx, AVFrame* frame), (ctx, frame), kMissing)

// libavutil
VYRO_FORWARD(Util(), void*, av_malloc, (size_t size), (size), nullptr)
VYRO_FORWARD(Util(), void, av_free, (void* ptr), (ptr), (void)0)
VYRO_FORWARD(Util(), void, av_freep, (void* ptr), (ptr), (void)0)
VYRO_FORWARD(Util(), int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq), 0)
VYRO_FORWARD(Util(), int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size),
             -1)
VYRO_FORWARD(Util(), int, av_dict_set, (AVDictionary * *pm, const char* key, const char* value, int flags),
             (pm, key, value, flags), kMissing)
VYRO_FORWARD(Util(), void, av_dict_free, (AVDictionary * *m), (m), (void)0)
VYRO_FORWARD(Util(), AVFrame*, av_frame_alloc, (void), (), nullptr)
VYRO_FORWARD(Util(), void, av_frame_free, (AVFrame * *frame), (frame), (void)0)
VYRO_FORWARD(Util(), void, av_frame_unref, (AVFrame * frame), (frame), (void)0)
