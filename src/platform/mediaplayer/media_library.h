#pragma once
// The media library's demuxers, decoders and muxers (libavformat, libavcodec and libavutil), opened the
// first time something reads or writes a container through them, not when the program starts.
// Each of their functions that the program calls is defined in media_library.cpp and looked up on
// its first call.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <string>

namespace vyro::media {

// The buffer an I/O context's write callback is given (read-only from libavformat 61 on).
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using AvioWriteBuffer = const uint8_t*;
#else
using AvioWriteBuffer = uint8_t*;
#endif

// Opens the three libraries; false when one of them cannot be opened.
bool MediaLibraryAvailable();
// Why they could not be opened, in words.
std::string MediaLibraryError();
// The address of a function of libavutil, or nullptr when it cannot be had (for the few that the
// program does not call by name: see media_log.cpp).
void* MediaUtilFunction(const char* name);

}  // namespace vyro::media
