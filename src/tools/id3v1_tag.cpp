/*
 * Reads, edits and writes the ID3v1 tag, the last 128 bytes of an MP3 file. Filename and LoadBytes
 * reset the fields and pass a Source to LoadFile, which copies the tag's fixed-width Latin-1
 * fields as they stand and then reads the frame header; field and setField convert between these
 * and UTF-8. Filename also remembers the file's device and inode, and WriteTag and ClearTag refuse
 * a file with another identity. After LoadBytes there is no file name, so both return false.
 */
#include "tools/mp3_file.h"

#include "base/text_encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vyro {
namespace {

// Marker 3, title, artist and album 30 each, year 4, comment 30, genre 1: 3 + 90 + 4 + 30 + 1 =
// 128.
constexpr int TagSize = 128;

// A file opened for the length of one operation.
class FileSource : public cIDV3::Source {
 public:
  FileSource(const std::string& path, bool write) {
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer; the fstat test
    // then leaves length_ at -1 for anything but a regular file, so ok() is false.
    fd_ = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
      length_ = st.st_size;
      identity_ = {st.st_dev, st.st_ino};
    }
  }
  ~FileSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool ok() const { return fd_ >= 0 && length_ >= 0; }
  // The device and inode of the file opened.
  cIDV3::Identity identity() const { return identity_; }
  int64_t length() const override { return length_; }
  size_t read(int64_t offset, void* buffer, size_t n) const override {
    if (offset < 0 || fd_ < 0) return 0;
    size_t got = 0;
    // pread may return less than was asked, so the loop runs on to the end of the file or an
    // error; callers must compare the count.
    while (got < n) {
      ssize_t r = ::pread(fd_, static_cast<char*>(buffer) + got, n - got, offset + int64_t(got));
      if (r <= 0) break;
      got += size_t(r);
    }
    return got;
  }
  bool write(int64_t offset, const void* data, size_t n) {
    size_t done = 0;
    while (done < n) {
      ssize_t w = ::pwrite(fd_, static_cast<const char*>(data) + done, n - done, offset + int64_t(done));
      // Bytes written before the failure stay in the file; WriteTag removes them after a failed
      // append.
      if (w <= 0) return false;
      done += size_t(w);
    }
    return true;
  }
  bool truncate(int64_t length) { return ::ftruncate(fd_, length) == 0; }

 private:
  int fd_ = -1;
  int64_t length_ = -1;
  cIDV3::Identity identity_;
};

class MemorySource : public cIDV3::Source {
 public:
  // Keeps only a view, so the bytes must outlive this object.
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  int64_t length() const override { return int64_t(bytes_.size()); }
  size_t read(int64_t offset, void* buffer, size_t n) const override {
    if (offset < 0 || uint64_t(offset) >= bytes_.size()) return 0;
    size_t count = std::min(n, bytes_.size() - size_t(offset));
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }

 private:
  std::string_view bytes_;
};

bool isMarker(const char* p) {
  // Lower-case letters are accepted when reading, while TagBytes writes the marker in capitals.
  auto up = [](char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); };
  return up(p[0]) == 'T' && up(p[1]) == 'A' && up(p[2]) == 'G';
}

// True when the source's last 128 bytes begin with the tag marker.
bool sourceHasTag(const cIDV3::Source& s, char tag[TagSize]) {
  // A shorter source would give a negative offset below.
  if (s.length() < TagSize) return false;
  return s.read(s.length() - TagSize, tag, TagSize) == size_t(TagSize) && isMarker(tag);
}

// A regular file whose length can be read.
bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

cIDV3::cIDV3() { ResetFields(); }

template <size_t N>
std::string cIDV3::field(const Field<N>& f) {
  size_t n = N;
  while (n > 0 && f[n - 1] == ' ') --n;
  return Latin1ToUtf8(std::string_view(f.data(), n));
}

template <size_t N>
void cIDV3::setField(Field<N>& f, std::string_view utf8) {
  // Converted before the cut, so N counts Latin-1 bytes and no multi-byte character is split.
  std::string latin1 = Utf8ToLatin1(utf8);
  f.fill(' ');
  std::memcpy(f.data(), latin1.data(), std::min(N, latin1.size()));
}

void cIDV3::ResetFields() {
  infoString_.clear();
  fileBytes_ = 0;
  seconds_ = 0;
  mpegVersion_ = 0;
  layerVersion_ = 0;
  kbits_ = 0;
  frames_ = 0;
  hz_ = 0;
  mode_.clear();
  privateBit_.clear();
  crcs_.clear();
  copyrighted_.clear();
  original_.clear();
  emphasis_.clear();
  channels_ = 0;
  title_.fill(' ');
  artist_.fill(' ');
  album_.fill(' ');
  comment_.fill(' ');
  year_.fill(' ');
  // "Other" in the genre table.
  genre_ = 12;
}

void cIDV3::Filename(const std::string& path) {
  ResetFields();
  filename_.clear();
  identity_ = {};
  if (path.empty()) return;
  // Opened first and asked what it is through the open file: one look-up of the name, not two.
  FileSource source(path, false);
  if (source.ok()) {
    filename_ = path;
    identity_ = source.identity();
    LoadFile(source);
    return;
  }
  if (!FileExists(path)) return;
  filename_ = path;
  // A file that cannot be opened reads as one without a header: only its length is known.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return;
  identity_ = {st.st_dev, st.st_ino};
  // A length above 2147483647 does not fit, and fileBytes_ stays 0.
  if (st.st_size <= std::numeric_limits<int32_t>::max()) fileBytes_ = int32_t(st.st_size);
}

bool cIDV3::SameFileAsRead() const {
  struct stat st;
  return !filename_.empty() && ::stat(filename_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         Identity{st.st_dev, st.st_ino} == identity_;
}

// A zero in byte 28 marks byte 29 as the track number. A blank comment has a space (32) there and
// so gives 0.
uint8_t cIDV3::Track() const { return comment_[28] == '\0' ? uint8_t(comment_[29]) : 0; }

void cIDV3::Comments(std::string_view text) {
  // Must be read before setField overwrites bytes 28 and 29. With track 5, a text of 30 characters
  // keeps its first 28.
  const uint8_t track = Track();
  setField(comment_, text);
  // An ID3v1.1 tag keeps its track number: the comment takes the 28 bytes before it.
  if (track != 0) {
    comment_[28] = '\0';
    comment_[29] = char(track);
  }
}

void cIDV3::LoadBytes(std::string_view bytes) {
  ResetFields();
  filename_.clear();
  LoadFile(MemorySource(bytes));
}

void cIDV3::LoadFile(const Source& source) {
  char tag[TagSize];
  if (sourceHasTag(source, tag)) {
    const char* p = tag + 3;
    std::memcpy(title_.data(), p, 30), p += 30;
    std::memcpy(artist_.data(), p, 30), p += 30;
    std::memcpy(album_.data(), p, 30), p += 30;
    std::memcpy(year_.data(), p, 4), p += 4;
    std::memcpy(comment_.data(), p, 30), p += 30;
    genre_ = uint8_t(*p);
  }
  ReadFrameHeader(source);
}

// Looks at the file as it is now, not at the fields in memory.
bool cIDV3::HasTag() const {
  if (!FileExists(filename_)) return false;
  FileSource source(filename_, false);
  char tag[TagSize];
  return source.ok() && sourceHasTag(source, tag);
}

std::string cIDV3::TagBytes() const {
  std::string t;
  t.reserve(TagSize);
  t += "TAG";
  t.append(title_.data(), 30);
  t.append(artist_.data(), 30);
  t.append(album_.data(), 30);
  t.append(year_.data(), 4);
  t.append(comment_.data(), 30);
  t += char(genre_);
  return t;
}

bool cIDV3::WriteTag() {
  if (!FileExists(filename_)) return false;
  FileSource file(filename_, true);
  // Only the file that was read: not another one put under its name since.
  if (!file.ok() || file.identity() != identity_) return false;
  char old[TagSize];
  const int64_t length = file.length();
  const bool replace = sourceHasTag(file, old);
  const std::string bytes = TagBytes();
  // A 5000-byte file with a tag is written at 4872 and keeps its size; one without is written at
  // 5000 and grows to 5128.
  if (file.write(replace ? length - TagSize : length, bytes.data(), bytes.size())) return true;
  // A tag that could not be appended whole is taken off again, so the file keeps its audio end.
  if (!replace) file.truncate(length);
  return false;
}

bool cIDV3::ClearTag() {
  if (!FileExists(filename_)) return false;
  FileSource file(filename_, true);
  char old[TagSize];
  if (!file.ok() || file.identity() != identity_ || !sourceHasTag(file, old)) return false;
  // The 127 zeros wipe the marker and the text fields but not the genre byte. The file keeps its
  // length, and the fields in memory stay as they are.
  const char zeros[TagSize - 1] = {};
  return file.write(file.length() - TagSize, zeros, sizeof zeros);
}

// The templates are defined in this file, so code elsewhere has to link to these instantiations; a
// Field of another width needs its own pair.
template std::string cIDV3::field<30>(const Field<30>&);
template std::string cIDV3::field<4>(const Field<4>&);
template void cIDV3::setField<30>(Field<30>&, std::string_view);
template void cIDV3::setField<4>(Field<4>&, std::string_view);

}  // namespace vyro
