#pragma once
// Local files read, and streams written, through the media library (media_library.h) by callbacks
// of ours: the joiner and the check of a clip's start share them.
#include "platform/mediaplayer/media_library.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace vyro::media {

// The media library's reads or writes through callbacks of ours, with the buffer they go through.
class AvIo {
 public:
  AvIo() = default;
  AvIo(const AvIo&) = delete;
  AvIo& operator=(const AvIo&) = delete;
  ~AvIo();
  // False when there is no memory for it, or no media library.
  bool Make(void* opaque, int (*read)(void*, uint8_t*, int), int (*write)(void*, AvioWriteBuffer, int),
            int64_t (*seek)(void*, int64_t, int));
  AVIOContext* get() const { return ctx_; }

 private:
  AVIOContext* ctx_ = nullptr;
};

// For tests: a function that every read of a MediaFile's file calls first, on the reading thread,
// where a file system that does not answer would hold the read (nullptr: none).
void SetReadHookForTests(void (*hook)());

// One local file, read through a descriptor of its own: the name goes to the file system only,
// never to the media library, which would take "pipe:", "concat:" and the like in a name for its
// protocols; and the library may open no other file or address on the file's behalf (a playlist
// or a manifest naming others), so no content makes it read anything but this file.
class MediaFile {
 public:
  MediaFile() = default;
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;
  ~MediaFile();

  // Opens the file and reads its header, through the demuxers named in `formats` (the library's
  // names, comma separated; nullptr: any). Returns 0, or the library's error code; when the file
  // itself could not be opened or read, `why` says why in words (and stays as it was otherwise).
  int Open(const std::string& path, const char* formats, std::string* why);

  AVFormatContext* ctx() const { return ctx_; }
  // The errno of a failed read of the file, 0 when every read succeeded.
  int readError() const { return readError_; }

  // Bounds on the library's work on the file, set before Open (and the byte bound again at any
  // time): no read goes past `bytes` read in all, the file ending there for the library; and once
  // `deadline` has passed, or `*stop` is set, every read and every wait of the library fails with
  // AVERROR_EXIT.
  void Bound(int64_t bytes, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* stop);
  void SetByteBound(int64_t bytes) {
    byteBound_ = bytes;
    byteBoundReached_ = false;
  }
  // Bytes read of the file so far, and the file's size when it was opened.
  int64_t bytesRead() const { return bytesRead_; }
  int64_t size() const { return size_; }
  // Whether a read was cut short by the byte bound (since it was last set).
  bool byteBoundReached() const { return byteBoundReached_; }
  // Whether the deadline has passed or the stop is set.
  bool interrupted() const;

 private:
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
  static int Interrupt(void* opaque);

  int fd_ = -1;
  AvIo io_;  // goes after the context that reads through it
  AVFormatContext* ctx_ = nullptr;
  int readError_ = 0;
  int64_t bytesRead_ = 0;
  int64_t size_ = 0;
  int64_t byteBound_ = INT64_MAX;
  bool byteBoundReached_ = false;
  bool timed_ = false;
  std::chrono::steady_clock::time_point deadline_{};
  const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace vyro::media
