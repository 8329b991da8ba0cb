/*
 * Gives the media library a local file to read through callbacks over a descriptor opened here,
 * and wraps the I/O context that such reads or writes go through. Open checks the file, builds the
 * format context around that I/O and has the library read the header; from then on the library
 * calls Read, Seek and Interrupt with the MediaFile as their opaque pointer. Bound goes before
 * Open, because the interrupt callback is installed there only when a deadline was set.
 */
#include "platform/mediaplayer/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vyro::media {

namespace {

constexpr int kBufferSize = 64 * 1024;

// Every file or address the library would open on a file's behalf is refused.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

AvIo::~AvIo() {
  // The buffer is freed through the context, because the library may have replaced the one Make
  // allocated.
  if (ctx_) {
    av_freep(&ctx_->buffer);
    avio_context_free(&ctx_);
  }
}

bool AvIo::Make(void* opaque, int (*read)(void*, uint8_t*, int), int (*write)(void*, AvioWriteBuffer, int),
                int64_t (*seek)(void*, int64_t, int)) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (buffer) ctx_ = avio_alloc_context(buffer, kBufferSize, write ? 1 : 0, opaque, read, write, seek);
  // A failed avio_alloc_context leaves the buffer with its caller; av_free takes null, so a failed
  // av_malloc ends here too.
  if (!ctx_) av_free(buffer);
  return ctx_ != nullptr;
}

MediaFile::~MediaFile() {
  // The context closes first, while the I/O and the descriptor it reads through still exist.
  if (ctx_) avformat_close_input(&ctx_);
  if (fd_ >= 0) ::close(fd_);
}

int MediaFile::Open(const std::string& path, const char* formats, std::string* why) {
  // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; it changes nothing for a
  // regular file.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    const int err = errno;
    *why = std::strerror(err);
    return AVERROR(err);
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    *why = std::strerror(err);
    return AVERROR(err);
  }
  size_ = st.st_size;
  if (!S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "it is not a file";
    return AVERROR(EINVAL);
  }
  ctx_ = avformat_alloc_context();
  if (!ctx_ || !io_.Make(this, &MediaFile::Read, nullptr, &MediaFile::Seek)) {
    *why = std::strerror(ENOMEM);
    return AVERROR(ENOMEM);
  }
  ctx_->pb = io_.get();
  // With this flag the library leaves pb alone when it closes the context, so AvIo remains its one
  // owner.
  ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // A demuxer opens another file or address either through the context's opener or as an input
  // of its own, which takes the context's protocols: both refuse.
  ctx_->io_open = &RefuseOpen;
  if (timed_) ctx_->interrupt_callback = {&MediaFile::Interrupt, this};
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "none", 0);
  if (formats) av_dict_set(&options, "format_whitelist", formats, 0);
  const int r = avformat_open_input(&ctx_, "", nullptr, &options);  // frees ctx_ on failure
  av_dict_free(&options);
  if (r < 0 && readError_) *why = std::strerror(readError_);
  return r;
}

void MediaFile::Bound(int64_t bytes, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* stop) {
  byteBound_ = bytes;
  deadline_ = deadline;
  timed_ = true;
  stop_ = stop;
}

bool MediaFile::interrupted() const {
  return (stop_ && stop_->load()) || (timed_ && std::chrono::steady_clock::now() >= deadline_);
}

int MediaFile::Interrupt(void* opaque) { return static_cast<MediaFile*>(opaque)->interrupted() ? 1 : 0; }

namespace {
std::atomic<void (*)()> readHook{nullptr};
}  // namespace

void SetReadHookForTests(void (*hook)()) { readHook = hook; }

int MediaFile::Read(void* opaque, uint8_t* buffer, int size) {
  auto* self = static_cast<MediaFile*>(opaque);
  if (self->interrupted()) return AVERROR_EXIT;
  // With a bound of 100000 and 65536 bytes read, 34464 are left and a 64 KB request is cut to
  // that. Bytes read again after a seek back count again.
  const int64_t left = self->byteBound_ - self->bytesRead_;
  if (left <= 0) {
    self->byteBoundReached_ = true;
    return AVERROR_EOF;
  }
  if (left < size) size = int(left);
  if (auto hook = readHook.load()) hook();
  ssize_t n;
  do n = ::read(self->fd_, buffer, size_t(size));
  while (n < 0 && errno == EINTR);
  if (n == 0) return AVERROR_EOF;
  if (n < 0) {
    self->readError_ = errno;
    return AVERROR(errno);
  }
  self->bytesRead_ += n;
  return int(n);
}

int64_t MediaFile::Seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<MediaFile*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat st {};
    return ::fstat(self->fd_, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
  }
  // AVSEEK_FORCE is the library's own flag and is masked out, since lseek would refuse it.
  const off_t at = ::lseek(self->fd_, off_t(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : int64_t(at);
}

}  // namespace vyro::media
