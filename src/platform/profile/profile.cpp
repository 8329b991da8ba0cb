#include "platform/profile/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "base/text_encoding.h"
#include "platform/paths/paths.h"

namespace vyro::profile {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  a = TrimView(a);
  b = TrimView(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// A section header: "[", the name, "]" (blanks allowed around the brackets). A line that starts
// with "[" but has no "]" takes the rest of the line as the name, as the old service did.
bool ParseHeader(std::string_view line, std::string_view& name) {
  std::string_view t = TrimView(line);
  if (t.empty() || t.front() != '[') return false;
  t.remove_prefix(1);
  size_t close = t.find(']');
  name = TrimView(close == std::string_view::npos ? t : t.substr(0, close));
  return true;
}

// The line of `all` that starts at `pos`, as read (without its line end: LF, or CR LF); `pos`
// moves to the next line.
std::string_view NextLine(std::string_view all, size_t& pos) {
  const void* nl = std::memchr(all.data() + pos, '\n', all.size() - pos);
  const size_t end = nl ? size_t(static_cast<const char*>(nl) - all.data()) : all.size();
  std::string_view text = all.substr(pos, end - pos);
  pos = nl ? end + 1 : all.size();
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

// A line's text for look-ups: a NUL ends it, as it ended the strings of the old service.
std::string_view UpToNul(std::string_view text) {
  if (const void* nul = std::memchr(text.data(), '\0', text.size()))
    return text.substr(0, size_t(static_cast<const char*>(nul) - text.data()));
  return text;
}

// Calls `line(text)` for each line of `all` as read (without its line end) in order, while it
// answers true; false when it stopped.
template <class F>
bool ForEachRawLine(std::string_view all, F&& line) {
  size_t pos = 0;
  while (pos < all.size())
    if (!line(NextLine(all, pos))) return false;
  return true;
}

// True when every line of `lines` ends in CR LF (none ends in LF alone, and the last has an end).
// Eight bytes at a time: a LF whose byte before is no CR.
bool CrLfThroughout(std::string_view lines) {
  if (lines.empty()) return true;
  if (lines.back() != '\n') return false;
  const char* p = lines.data();
  const size_t n = lines.size();
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull, kSeven = 0x7F7F7F7F7F7F7F7Full;
    // The high bit of each byte of `word` that equals `c`.
    auto equal = [](uint64_t word, char c) {
      const uint64_t x = word ^ (kLow * uint8_t(c));
      return ~(((x & kSeven) + kSeven) | x) & kHigh;
    };
    uint64_t before = 0;  // the byte before the word, in the low byte (none before the first)
    for (; i + 8 <= n; i += 8) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (equal(word, '\n') & ~equal((word << 8) | before, '\r')) return false;
      before = word >> 56;
    }
  }
  for (; i < n; ++i)
    if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) return false;
  return true;
}

// True when no byte of `s` is 0x80 or above.
bool IsAscii(const char* s, size_t n) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    any |= word;
  }
  for (; i < n; ++i) any |= uint8_t(s[i]);
  return (any & 0x8080808080808080ull) == 0;
}

// Storage blocks start small and double up to this size, so a small file costs little.
constexpr size_t kFirstBlockSize = 1024;
constexpr size_t kBlockSize = 64 * 1024;

// The piece of a file read at once: below the size for which the C library maps memory of its
// own, so that the pages it touches serve the program's later allocations.
constexpr size_t kPiece = 96 * 1024;

// Reads up to `size` bytes at `at`; the number read (fewer only at the end of the file), or -1.
ssize_t ReadAt(int fd, char* into, size_t size, uint64_t at) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done, off_t(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += size_t(n);
  }
  return ssize_t(done);
}

}  // namespace

std::string NormaliseName(std::string_view name) {
  std::string_view t = TrimView(name);
  std::string out(t);
  for (char& c : out) c = Lower(c);
  return out;
}

namespace {

// The hash of a trimmed name as NormaliseName would give it (FNV-1a over the lower-case bytes).
uint32_t NameHash(std::string_view trimmed) {
  uint32_t h = 2166136261u;
  for (char c : trimmed) {
    h ^= uint8_t(Lower(c));
    h *= 16777619u;
  }
  return h;
}

// Two trimmed names alike but for ASCII letter case.
bool SameTrimmedName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Document

// The open file a document was read from, and what it looked like then.
struct Document::FileSource {
  int fd = -1;
  uint64_t size = 0;
  struct timespec modified {};
  ~FileSource() {
    if (fd >= 0) ::close(fd);
  }
};

Document::Document() {
  sections_.push_back(Section{});
  sections_[0].flags = kRaw;
}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

void Document::BlockFree::operator()(char* p) const noexcept {
  if (large)
    FreeLargeArray(p, large);
  else
    delete[] p;
}

void Document::NewBlock(size_t atLeast) {
  const size_t next = blocks_.empty() ? kFirstBlockSize : std::min(kBlockSize, std::max(blockSize_, kFirstBlockSize) * 2);
  const size_t size = std::max(next, atLeast);
  if (size >= kLargeArrayBytes)
    blocks_.push_back(Block(static_cast<char*>(AllocateLargeArray(size)), BlockFree{size}));
  else
    blocks_.push_back(Block(std::make_unique_for_overwrite<char[]>(size).release()));
  blockSize_ = size;
  blockUsed_ = 0;
}

std::string_view Document::Store(std::string_view text) {
  if (text.empty()) return {};
  if (blocks_.empty() || blockSize_ - blockUsed_ < text.size()) {
    NewBlock(text.size());
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, text.data(), text.size());
  blockUsed_ += text.size();
  return {at, text.size()};
}

Document::Line* Document::AllocLines(size_t count) {
  // Blocks come from new[], aligned for any object; a line array starts at the next multiple of
  // its alignment.
  constexpr size_t align = alignof(Line);
  const size_t bytes = count * sizeof(Line);
  size_t at = (blockUsed_ + align - 1) & ~(align - 1);
  if (blocks_.empty() || at > blockSize_ || blockSize_ - at < bytes) {
    NewBlock(bytes);
    at = 0;
  }
  blockUsed_ = at + bytes;
  return reinterpret_cast<Line*>(blocks_.back().get() + at);
}

void Document::Grow(LineList& lines, size_t atLeast) {
  if (lines.capacity >= atLeast) return;
  const size_t capacity = std::max<size_t>({atLeast, size_t(lines.capacity) * 2, 8});
  Line* data = AllocLines(capacity);
  for (uint32_t i = 0; i < lines.size; ++i) new (data + i) Line(lines.data[i]);
  lines.data = data;  // the old array stays in the storage, unused
  lines.capacity = uint32_t(capacity);
}

void Document::PushLine(LineList& lines, const Line& line) {
  if (lines.size == lines.capacity) Grow(lines, size_t(lines.size) + 1);
  new (lines.data + lines.size) Line(line);
  ++lines.size;
}

void Document::InsertLine(LineList& lines, size_t at, const Line& line) {
  PushLine(lines, line);
  std::rotate(lines.data + at, lines.data + lines.size - 1, lines.data + lines.size);
}

Document::Line Document::MakeLine(std::string_view text) {
  Line l;
  l.text = text;
  const void* eq = text.empty() ? nullptr : std::memchr(text.data(), '=', text.size());
  if (eq) l.eq = uint32_t(static_cast<const char*>(eq) - text.data());
  return l;
}

void Document::Rehash(size_t sections) {
  // At most two thirds full.
  size_t size = 16;
  while (size * 2 < sections * 3) size *= 2;
  slots_.assign(size, Slot{});
  indexed_ = 0;
  const size_t mask = size - 1;
  for (size_t s = 1; s < sections_.size(); ++s) {
    const uint32_t h = NameHash(sections_[s].Name());
    size_t i = h & mask;
    bool known = false;
    while (slots_[i].section != 0) {
      const Slot& slot = slots_[i];
      if (slot.hash == h && SameTrimmedName(sections_[slot.section - 1].Name(), sections_[s].Name())) {
        known = true;
        break;
      }
      i = (i + 1) & mask;
    }
    if (known) {
      sections_[s].flags &= uint8_t(~kFirst);
      continue;  // the first section of a name is the one found
    }
    sections_[s].flags |= kFirst;
    slots_[i] = Slot{h, uint32_t(s + 1)};
    ++indexed_;
  }
}

void Document::Index(size_t sectionIndex) {
  if ((indexed_ + 1) * 3 > slots_.size() * 2) {
    Rehash(std::max<size_t>(16, slots_.size()));  // takes in every section, this one too
    return;
  }
  const std::string_view name = sections_[sectionIndex].Name();
  const uint32_t h = NameHash(name);
  const size_t mask = slots_.size() - 1;
  size_t i = h & mask;
  while (slots_[i].section != 0) {
    const Slot& slot = slots_[i];
    if (slot.hash == h && SameTrimmedName(sections_[slot.section - 1].Name(), name)) {
      sections_[sectionIndex].flags &= uint8_t(~kFirst);
      return;
    }
    i = (i + 1) & mask;
  }
  sections_[sectionIndex].flags |= kFirst;
  slots_[i] = Slot{h, uint32_t(sectionIndex + 1)};
  ++indexed_;
}

size_t Document::FindIndex(std::string_view section) const {
  if (slots_.empty()) return npos;
  const std::string_view name = TrimView(section);
  const uint32_t h = NameHash(name);
  const size_t mask = slots_.size() - 1;
  for (size_t i = h & mask; slots_[i].section != 0; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.hash == h && SameTrimmedName(sections_[slot.section - 1].Name(), name)) return slot.section - 1;
  }
  return npos;
}

// Finds the sections of a text that arrives in pieces, in order: only the section headers are
// looked for, a line whose first character other than a blank is "[" (a NUL or CR before it
// makes it no header). The lines between are not looked at: each section learns where they are.
class Document::Scanner {
 public:
  explicit Scanner(Document& doc) : doc_(doc) {}

  // Takes the lines of `piece` (which starts at `at` in the text, at the start of a line unless
  // Drop said otherwise) up to its last line end, or all of them with `last` (the text ends with
  // this piece); the answer is how many bytes it took (the caller hands over the rest again with
  // more text).
  size_t Take(const char* piece, size_t size, uint64_t at, bool last) {
    size_t limit = size;
    if (!last) {
      const void* end = ::memrchr(piece, '\n', size);
      limit = end ? size_t(static_cast<const char*>(end) - piece) + 1 : 0;
    }
    size_t pos = 0;
    if (continued_) {
      // The rest of a line whose start was dropped: no header.
      const void* end = std::memchr(piece, '\n', limit);
      pos = end ? size_t(static_cast<const char*>(end) - piece) + 1 : limit;
      if (end) continued_ = false;
    }
    while (pos < limit) {
      const void* hit = std::memchr(piece + pos, '[', limit - pos);
      if (!hit) break;
      const size_t bracket = size_t(static_cast<const char*>(hit) - piece);
      size_t lineStart = bracket;
      while (lineStart > pos && IsBlank(piece[lineStart - 1])) --lineStart;
      if (lineStart > 0 && piece[lineStart - 1] != '\n') {
        pos = bracket + 1;
        continue;
      }
      const void* nl = std::memchr(piece + bracket, '\n', limit - bracket);
      const size_t lineEnd = nl ? size_t(static_cast<const char*>(nl) - piece) : limit;
      std::string_view header(piece + lineStart, lineEnd - lineStart);
      uint8_t end = nl ? 1 : 0;
      if (!header.empty() && header.back() == '\r') {
        header.remove_suffix(1);
        end = uint8_t(end + 1);
      }
      doc_.sections_.back().size = at + lineStart - doc_.sections_.back().at;
      doc_.NewSection(header, at + (nl ? lineEnd + 1 : lineEnd), end);
      pos = nl ? lineEnd + 1 : limit;
    }
    if (last) doc_.sections_.back().size = at + size - doc_.sections_.back().at;
    return limit;
  }
  // Whether an unfinished line that starts so may still be a section header (it is kept whole).
  bool MayBecomeHeader(std::string_view start) const {
    if (continued_) return false;
    for (char c : start)
      if (!IsBlank(c)) return c == '[';
    return true;
  }
  // The start of a long unfinished line that is no header is not needed: the rest of the line
  // follows in the next piece.
  void Drop() { continued_ = true; }

 private:
  Document& doc_;
  bool continued_ = false;  // the next piece starts inside a line
};

void Document::NewSection(std::string_view header, uint64_t at, uint8_t headerEnd) {
  std::string_view name;
  ParseHeader(UpToNul(header), name);  // true: the line starts with blanks and "["
  if (!IsValidUtf8(header)) {
    adopted_.push_back(std::make_unique<std::string>(DecodeLines(UpToNul(header))));
    ParseHeader(*adopted_.back(), name);
  } else if (file_) {
    name = Store(name);  // the text read is not kept
  }
  Section s;
  s.name = name.data();
  s.nameSize = uint32_t(name.size());
  s.at = at;
  s.headerSize = uint32_t(header.size());
  s.headerEnd = headerEnd;
  s.flags = kRaw;
  sections_.push_back(s);
}

Document Document::Parse(std::unique_ptr<char[]> data, size_t size, bool ascii) {
  Document d;
  d.blocks_.push_back(Block(data.release()));
  d.blockSize_ = d.blockUsed_ = size;  // full: stored texts go to new blocks
  d.ParseInto(std::string_view(d.blocks_.back().get(), size), ascii);
  return d;
}

Document Document::Parse(std::string text) {
  Document d;
  d.adopted_.push_back(std::make_unique<std::string>(std::move(text)));
  d.ParseInto(*d.adopted_.back(), false);
  return d;
}

void Document::ParseInto(std::string_view all, bool ascii) {
  if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
  source_ = all;
  sections_.reserve(all.size() / 160 + 8);  // a guess: sections of a few keys
  Scanner scan(*this);
  scan.Take(all.data(), all.size(), 0, true);
  // The lines that are not valid UTF-8 get their decoded text for look-ups now: the text stays
  // in memory anyway.
  if (!ascii && !IsValidUtf8(all)) {
    for (Section& s : sections_) {
      const std::string_view lines = all.substr(s.at, s.size);
      if (IsValidUtf8(lines)) continue;
      adopted_.push_back(std::make_unique<std::string>(DecodeLines(lines)));
      texts_.push_back(*adopted_.back());
      s.aux = uint32_t(texts_.size());
    }
  }
  Rehash(sections_.size());
}

std::optional<Document> Document::Open(int fd) {
  auto file = std::make_unique<FileSource>();
  file->fd = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  file->size = uint64_t(st.st_size);
  file->modified = st.st_mtim;
  Document d;
  d.file_ = std::move(file);
  FileSource& source = *d.file_;
  // A guess: sections of a few keys, with names of a few words.
  const size_t sections = size_t(source.size / 160) + 8;
  d.sections_.reserve(sections);
  if (sections * 16 >= kLargeArrayBytes) d.NewBlock(sections * 16);
  Scanner scan(d);
  // The text goes through one buffer: the lines not yet ended move to its start, and a line that
  // fills it alone makes it larger.
  size_t capacity = kPiece;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  size_t held = 0;      // bytes in the buffer, from `heldAt` in the file
  uint64_t heldAt = 0;
  uint64_t readAt = 0;
  bool first = true;
  for (;;) {
    if (held == capacity) {
      if (scan.MayBecomeHeader(std::string_view(buffer.get(), held))) {
        auto bigger = std::make_unique_for_overwrite<char[]>(capacity * 2);
        std::memcpy(bigger.get(), buffer.get(), held);
        buffer = std::move(bigger);
        capacity *= 2;
      } else {
        // A long line of a section's lines: it can go.
        scan.Drop();
        heldAt += held;
        held = 0;
      }
    }
    const ssize_t n = ReadAt(fd, buffer.get() + held, capacity - held, readAt);
    if (n < 0) return std::nullopt;
    const bool last = n == 0 || readAt + uint64_t(n) >= source.size;
    size_t from = 0;
    if (first) {
      first = false;
      if (held + size_t(n) >= 3 && std::memcmp(buffer.get(), "\xEF\xBB\xBF", 3) == 0) {
        from = 3;
        d.sections_[0].at = 3;
      }
    }
    held += size_t(n);
    readAt += uint64_t(n);
    const size_t taken = from + scan.Take(buffer.get() + from, held - from, heldAt + from, last);
    if (last) break;
    std::memmove(buffer.get(), buffer.get() + taken, held - taken);
    held -= taken;
    heldAt += taken;
  }
  // The file grew or shrank while it was read: the document holds what was read.
  source.size = readAt;
  d.Rehash(d.sections_.size());
  return d;
}

std::string_view Document::RawText(const Section& section, uint64_t from, std::string& buffer) const {
  const uint64_t size = section.at + section.size - from;
  if (!file_) return source_.substr(size_t(from), size_t(size));
  buffer.resize(size_t(size));
  const ssize_t n = ReadAt(file_->fd, buffer.data(), buffer.size(), from);
  buffer.resize(n < 0 ? 0 : size_t(n));
  return buffer;
}

std::string_view Document::LookupLines(const Section& section) const {
  if (section.aux) return texts_[section.aux - 1];
  if (!file_) return source_.substr(size_t(section.at), size_t(section.size));
  // Read from the file once and kept, decoded where the lines need it.
  std::string buffer;
  std::string_view lines = RawText(section, section.at, buffer);
  if (!IsValidUtf8(lines)) {
    adopted_.push_back(std::make_unique<std::string>(DecodeLines(lines)));
    lines = *adopted_.back();
  } else {
    lines = const_cast<Document*>(this)->Store(lines);
  }
  texts_.push_back(lines);
  const_cast<Section&>(section).aux = uint32_t(texts_.size());
  return lines;
}

template <class F>
bool Document::EachLineOf(std::string_view lines, F&& f) {
  size_t pos = 0;
  while (pos < lines.size())
    if (!f(MakeLine(UpToNul(NextLine(lines, pos))))) return false;
  return true;
}

template <class F>
bool Document::EachLine(const Section& section, F&& f) const {
  if (section.flags & kRaw) return EachLineOf(LookupLines(section), f);
  for (const Line& l : LinesOf(section))
    if (!f(l)) return false;
  return true;
}

void Document::List(Section& section) {
  if (!(section.flags & kRaw)) return;
  // The lines as read, and their text for look-ups (the same lines, decoded where they need it);
  // a line whose text for look-ups is not the line as read keeps the latter for writing out.
  std::string buffer;
  std::string_view read = RawText(section, HeaderAt(section), buffer);
  if (file_) read = Store(read);
  const std::string_view header = read.substr(0, std::min<size_t>(section.headerSize, read.size()));
  const std::string_view asRead = read.substr(std::min<size_t>(section.at - HeaderAt(section), read.size()));
  const std::string_view text = section.aux ? texts_[section.aux - 1]
                                : !IsValidUtf8(asRead)
                                    ? std::string_view(*adopted_.emplace_back(std::make_unique<std::string>(DecodeLines(asRead))))
                                    : asRead;
  size_t count = 0;
  ForEachRawLine(text, [&](std::string_view) {
    ++count;
    return true;
  });
  LineList lines{AllocLines(std::max<size_t>(count, 1)), 0, uint32_t(std::max<size_t>(count, 1))};
  size_t readPos = 0;
  ForEachRawLine(text, [&](std::string_view t) {
    const std::string_view read = readPos < asRead.size() ? NextLine(asRead, readPos) : std::string_view();
    Line l = MakeLine(UpToNul(t));
    if (read.size() != l.text.size() || (read.data() != l.text.data() && read != l.text)) {
      rawLines_.push_back(read);
      l.raw = uint32_t(rawLines_.size());
    }
    new (lines.data + lines.size) Line(l);
    ++lines.size;
    return true;
  });
  lists_.push_back(Listed{lines, header});
  section.aux = uint32_t(lists_.size());
  section.flags = uint8_t(section.flags & kFirst);
}

bool Document::SourceChanged() const {
  if (!file_) return false;
  struct stat st {};
  return ::fstat(file_->fd, &st) != 0 || uint64_t(st.st_size) != file_->size ||
         st.st_mtim.tv_sec != file_->modified.tv_sec || st.st_mtim.tv_nsec != file_->modified.tv_nsec;
}

// Each piece of the text in order: `out.Range(at, size)` for bytes that stand in the source as
// they are to be written, `out.Line(text)` for a line to be followed by CR LF.
template <class Out>
bool Document::Emit(Out& out) const {
  Window window;  // the file, read in order
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (s.flags & kRaw) {
      // The header line and the lines, as read.
      const uint64_t start = HeaderAt(s), size = s.at + s.size - start;
      const std::string_view text =
          file_ ? window.Get(file_->fd, start, size) : source_.substr(size_t(start), size_t(size));
      if (text.size() < size) return false;  // the file is shorter than it was
      const std::string_view lines = text.substr(size_t(s.at - start));
      // A section whose header line and lines all end in CR LF goes out as it stands.
      if ((i == 0 || s.headerEnd == 2) && CrLfThroughout(lines)) {
        if (!out.Range(start, size)) return false;
        continue;
      }
      if (i > 0 && !out.Line(text.substr(0, s.headerSize))) return false;
      if (!ForEachRawLine(lines, [&](std::string_view line) { return out.Line(line); })) return false;
      continue;
    }
    if (i > 0 && !out.Line(lists_[s.aux - 1].header)) return false;
    for (const Line& l : LinesOf(s))
      if (!out.Line(l.raw ? rawLines_[l.raw - 1] : l.text)) return false;
  }
  return true;
}

namespace {

// Pieces of a document's text gathered into as few writes as the text allows: neighbouring
// ranges of the source (the text in memory, or the file) go out together, with the lines that
// stand in the text in memory followed by CR LF.
class Gather {
 public:
  Gather(Document::Sink& sink, std::string_view memory, int fd) : sink_(sink), memory_(memory), fd_(fd) {}
  bool Range(uint64_t at, uint64_t size) {
    if (size == 0) return true;
    if (runSize_ && runAt_ + runSize_ == at) {
      runSize_ += size;
      return true;
    }
    if (!Flush()) return false;
    runAt_ = at;
    runSize_ = size;
    return true;
  }
  bool Line(std::string_view text) {
    const char* const begin = memory_.data();
    if (fd_ < 0 && text.data() && text.data() >= begin && size_t(text.data() - begin) + text.size() + 2 <= memory_.size() &&
        text.data()[text.size()] == '\r' && text.data()[text.size() + 1] == '\n')
      return Range(uint64_t(text.data() - begin), text.size() + 2);
    return Flush() && sink_.Write(text) && sink_.Write("\r\n");
  }
  bool Flush() {
    if (runSize_ == 0) return true;
    const uint64_t at = runAt_, size = runSize_;
    runSize_ = 0;
    return fd_ < 0 ? sink_.Write(memory_.substr(size_t(at), size_t(size))) : sink_.Copy(fd_, at, size);
  }

 private:
  Document::Sink& sink_;
  std::string_view memory_;
  int fd_;
  uint64_t runAt_ = 0, runSize_ = 0;
};

// A sink that hands every piece to a function, reading ranges of a file in pieces.
class FunctionSink : public Document::Sink {
 public:
  explicit FunctionSink(const std::function<bool(std::string_view)>& out) : out_(out) {}
  bool Write(std::string_view bytes) override { return out_(bytes); }
  bool Copy(int fd, uint64_t at, uint64_t size) override {
    if (buffer_.empty()) buffer_.resize(kPiece);
    while (size > 0) {
      const ssize_t n = ReadAt(fd, buffer_.data(), size_t(std::min<uint64_t>(size, buffer_.size())), at);
      if (n <= 0) return false;
      if (!out_(std::string_view(buffer_.data(), size_t(n)))) return false;
      at += uint64_t(n);
      size -= uint64_t(n);
    }
    return true;
  }

 private:
  const std::function<bool(std::string_view)>& out_;
  std::string buffer_;
};

}  // namespace

bool Document::WriteTo(Sink& sink) const {
  if (SourceChanged()) return false;
  Gather gather(sink, source_, file_ ? file_->fd : -1);
  return Emit(gather) && gather.Flush();
}

bool Document::WriteText(const std::function<bool(std::string_view)>& out) const {
  FunctionSink sink(out);
  return WriteTo(sink);
}

size_t Document::TextSize() const {
  struct Count {
    size_t size = 0;
    bool Range(uint64_t, uint64_t n) {
      size += size_t(n);
      return true;
    }
    bool Line(std::string_view text) {
      size += text.size() + 2;
      return true;
    }
  } count;
  Emit(count);
  return count.size;
}

std::string Document::Text() const {
  std::string out;
  out.reserve(TextSize());
  WriteText([&](std::string_view part) {
    out.append(part);
    return true;
  });
  return out;
}

const Document::Section* Document::Find(std::string_view section) const {
  const size_t index = FindIndex(section);
  return index == npos ? nullptr : &sections_[index];
}

bool Document::HasSection(std::string_view section) const { return Find(section) != nullptr; }

std::vector<KeyView> Document::Keys(std::string_view section) const {
  std::vector<KeyView> keys;
  Keys(section, keys);
  return keys;
}

void Document::Keys(std::string_view section, std::vector<KeyView>& keys) const {
  KeysAt(FindIndex(section), keys);
}

namespace {

// The key of a line with "=" at `eq`: none for an empty name.
template <class LineT>
void AddKey(const LineT& l, std::vector<KeyView>& keys) {
  if (l.eq == LineT::kNoEq) return;
  std::string_view name = TrimView(l.text.substr(0, l.eq));
  if (!name.empty()) keys.push_back({name, TrimView(l.text.substr(l.eq + 1))});
}

}  // namespace

void Document::KeysAt(size_t sectionIndex, std::vector<KeyView>& keys) const {
  keys.clear();
  if (sectionIndex >= sections_.size()) return;
  EachLine(sections_[sectionIndex], [&](const Line& l) {
    AddKey(l, keys);
    return true;
  });
}

std::optional<std::string_view> Document::Value(std::string_view section,
                                                std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  std::optional<std::string_view> value;
  EachLine(*s, [&](const Line& l) {
    if (l.eq != Line::kNoEq && SameName(l.text.substr(0, l.eq), key)) value = TrimView(l.text.substr(l.eq + 1));
    return !value;
  });
  return value;
}

// ---- readers

std::string_view Document::Window::Get(int fd, uint64_t at, uint64_t size) {
  if (at < from || at + size > from + filled) {
    if (capacity < size || !data) {
      capacity = std::max<size_t>(kPiece, size_t(size));
      data = std::make_unique_for_overwrite<char[]>(capacity);
    }
    const ssize_t n = ReadAt(fd, data.get(), capacity, at);
    from = at;
    filled = n < 0 ? 0 : size_t(n);
  }
  return {data.get() + (at - from), size_t(std::min<uint64_t>(size, from + filled - at))};
}

Document::Reader::Reader(const Document& doc) : doc_(doc) {}
Document::Reader::~Reader() = default;

size_t Document::Reader::SectionIndex(std::string_view section) {
  const size_t index = doc_.SectionIndex(section, next_);
  if (index != npos) next_ = index + 1;
  return index;
}

std::string_view Document::Reader::LinesOf(size_t sectionIndex) {
  const Section& s = doc_.sections_[sectionIndex];
  if (s.aux || !doc_.file_) return doc_.LookupLines(s);  // in memory already: nothing is kept
  // From the window, which is read again from the section on when it does not hold it.
  std::string_view lines = window_.Get(doc_.file_->fd, s.at, s.size);
  if (!IsValidUtf8(lines)) {
    decoded_ = DecodeLines(lines);
    lines = decoded_;
  }
  return lines;
}

void Document::Reader::KeysAt(size_t sectionIndex, std::vector<KeyView>& keys) { ReadKeys(sectionIndex, keys, false); }

void Document::Reader::KeysAsReadAt(size_t sectionIndex, std::vector<KeyView>& keys) {
  ReadKeys(sectionIndex, keys, true);
}

void Document::Reader::ReadKeys(size_t sectionIndex, std::vector<KeyView>& keys, bool asRead) {
  keys.clear();
  if (sectionIndex >= doc_.sections_.size()) return;
  const Section& s = doc_.sections_[sectionIndex];
  auto add = [&](const Line& l) {
    AddKey(l, keys);
    return true;
  };
  if (s.flags & kRaw) {
    if (!asRead)
      EachLineOf(LinesOf(sectionIndex), add);
    else if (doc_.file_)
      EachLineOf(window_.Get(doc_.file_->fd, s.at, s.size), add);
    else
      EachLineOf(doc_.source_.substr(size_t(s.at), size_t(s.size)), add);
    return;
  }
  for (const Line& l : doc_.LinesOf(s)) add(asRead && l.raw ? MakeLine(UpToNul(doc_.rawLines_[l.raw - 1])) : l);
}

// ---- changes

std::string_view Document::StoreKeyLine(std::string_view prefix, std::string_view value) {
  // prefix, "= ", value, with CR and LF in the value turned into blanks.
  const size_t size = prefix.size() + 2 + value.size();
  if (blocks_.empty() || blockSize_ - blockUsed_ < size) {
    NewBlock(size);
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, prefix.data(), prefix.size());
  at[prefix.size()] = '=';
  at[prefix.size() + 1] = ' ';
  char* v = at + prefix.size() + 2;
  if (!value.empty()) std::memcpy(v, value.data(), value.size());
  for (size_t i = 0; i < value.size(); ++i)
    if (v[i] == '\r' || v[i] == '\n') v[i] = ' ';
  blockUsed_ += size;
  return {at, size};
}

size_t Document::SectionIndex(std::string_view section) const { return FindIndex(section); }

size_t Document::SectionIndex(std::string_view section, size_t hint) const {
  if (hint > 0 && hint < sections_.size() && (sections_[hint].flags & kFirst) &&
      SameTrimmedName(sections_[hint].Name(), TrimView(section)))
    return hint;
  return FindIndex(section);
}

bool Document::Set(std::string_view section, std::string_view key, std::string_view value) {
  size_t index = SectionIndex(section);
  if (index == npos) {
    AppendSection(TrimView(section));
    index = sections_.size() - 1;
  }
  return SetIn(index, key, value);
}

namespace {

// The value a key line written with `value` reads back: CR and LF as blanks, up to a NUL, trimmed.
bool ReadsBack(std::string_view current, std::string_view value) {
  value = TrimView(UpToNul(value));
  if (value.size() != current.size()) return false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i] == '\r' || value[i] == '\n' ? ' ' : value[i];
    if (c != current[i]) return false;
  }
  return true;
}

}  // namespace

bool Document::SetIn(size_t sectionIndex, std::string_view key, std::string_view value) {
  Section& s = sections_.at(sectionIndex);
  std::string_view keyName = TrimView(key);
  // A key that already reads the value stays as it was read.
  bool same = false;
  EachLine(s, [&](const Line& l) {
    if (l.eq == Line::kNoEq || !SameName(l.text.substr(0, l.eq), keyName)) return true;
    same = ReadsBack(TrimView(l.text.substr(l.eq + 1)), value);
    return false;
  });
  if (same) return false;
  List(s);
  LineList& lines = LinesOf(s);
  for (Line& l : lines) {
    if (l.eq != Line::kNoEq && SameName(l.text.substr(0, l.eq), keyName)) {
      // The text before "=" (the key name and its padding) stays; "= " and the value follow.
      l = MakeLine(StoreKeyLine(l.text.substr(0, l.eq), value));
      return true;
    }
  }
  // A new key: after the section's last non-blank line, its name padded to the column of "=" in
  // the section's last key line.
  size_t insertAt = lines.size;
  while (insertAt > 0 && TrimView(lines.data[insertAt - 1].text).empty()) --insertAt;
  size_t column = 0;
  for (size_t i = insertAt; i > 0; --i)
    if (lines.data[i - 1].eq != Line::kNoEq) {
      column = lines.data[i - 1].eq;
      break;
    }
  std::string prefix(keyName);
  if (prefix.size() < column) prefix.append(column - prefix.size(), ' ');
  const Line line = MakeLine(StoreKeyLine(prefix, value));
  InsertLine(lines, insertAt, line);
  return true;
}

void Document::AppendSection(std::string_view name) {
  std::string header = "[" + std::string(name) + "]";
  std::string_view stored = Store(header);
  Section s;
  s.name = stored.data() + 1;
  s.nameSize = uint32_t(stored.size() - 2);
  sections_.push_back(s);
  lists_.push_back(Listed{LineList{}, stored});
  sections_.back().aux = uint32_t(lists_.size());
  Index(sections_.size() - 1);
}

void Document::ReserveSections(size_t sections) {
  sections_.reserve(sections_.size() + sections);
  lists_.reserve(lists_.size() + sections);
  if ((indexed_ + sections) * 3 > slots_.size() * 2) Rehash(indexed_ + sections);
}

void Document::ReserveLines(size_t lines) {
  List(sections_.back());
  Grow(LinesOf(sections_.back()), size_t(LinesOf(sections_.back()).size) + lines);
}

void Document::AppendLine(std::string_view line) {
  List(sections_.back());
  const Line l = MakeLine(Store(line));
  PushLine(LinesOf(sections_.back()), l);
}

// ---------------------------------------------------------------------------------------------
// Files

namespace faults {
namespace {
Step gStep = Step::None;
int gCount = 0;
std::function<void()> gBeforeWrite;
}  // namespace
void FailNextReplaces(Step step, int count) {
  gStep = step;
  gCount = count;
}
void BeforeNextWrite(std::function<void()> step) { gBeforeWrite = std::move(step); }
void Reset() {
  gStep = Step::None;
  gCount = 0;
  gBeforeWrite = nullptr;
}
// Runs the step planned by BeforeNextWrite, once. (Only looked at when none is planned, so that
// writes on several threads share nothing.)
static void RunBeforeWrite() {
  if (!gBeforeWrite) return;
  const std::function<void()> step = std::exchange(gBeforeWrite, nullptr);
  step();
}
// The step at which the replace now starting is to fail (Step::None for none).
static Step TakePlanned() {
  if (gCount <= 0) return Step::None;
  Step s = gStep;
  if (--gCount == 0) gStep = Step::None;
  return s;
}
namespace {
bool gSync = true;
}  // namespace
void SkipDiskSync(bool skip) { gSync = !skip; }
namespace {
bool gNamed = false;
}  // namespace
void NamedTemporaries(bool named) { gNamed = named; }
// True when a replace is planned to fail: a write probe then fails as well.
static bool Planned() { return gCount > 0 && gStep != Step::None; }
}  // namespace faults

namespace {

using paths::ErrnoText;
using paths::Fd;
using paths::HeldPath;
using paths::Target;
using paths::Walk;

// The walk of a path that is to be written: what follows goes by the folder it holds. A path that
// is refused takes the write's planned fault with it.
std::optional<Target> WalkToWrite(const std::string& path, std::string* error) {
  std::optional<Target> t = Walk(path, error);
  if (t) faults::RunBeforeWrite();
  else faults::TakePlanned();
  return t;
}

// The temporaries of a file are named ".", its name, "." and six letters or digits.
constexpr size_t kTempSuffix = 6;

bool IsTempSuffix(std::string_view s) {
  if (s.size() != kTempSuffix) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[kTempSuffix] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
    // No random source: the clock and the process make a name; a name taken is tried again.
    uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (uint64_t(::getpid()) << 32);
    for (unsigned char& b : bytes) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      b = (unsigned char)(seed >> 56);
    }
  }
  std::string out;
  for (unsigned char b : bytes) out += kLetters[b % (sizeof kLetters - 1)];
  return out;
}

// A temporary file beside the target, in the folder held open for it, locked by this process from
// before it has a name until it is closed.
class Temp {
 public:
  Temp() = default;
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
  ~Temp() { Discard(); }

  // Makes the file in the folder held open on `folder` (the Temp does not own it, and must not
  // outlive it): without a name when `unnamed` and the file system allows, else under a fresh
  // temporary name, `prefix` and six letters or digits. False with errno set when neither can be
  // made.
  bool Create(int folder, const std::string& prefix, bool unnamed) {
    folder_ = folder;
    if (unnamed) {
      fd_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        ::flock(fd_, LOCK_EX | LOCK_NB);  // nobody else can reach it yet
        return true;
      }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = prefix + RandomSuffix();
      fd_ = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
      if (fd_ < 0 && errno == EEXIST) continue;
      if (fd_ < 0) return false;
      named_ = std::move(name);
      // Until the lock is taken, a load that cleans up may take the new file for a stale one and
      // remove it: then another name is tried. (A file system without locks lets it go unlocked.)
      const bool taken = ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      struct stat st {};
      if (!taken && ::fstat(fd_, &st) == 0 && st.st_nlink > 0) return true;
      named_.clear();  // the one who cleans up removes it, or has removed it
      Discard();
    }
    errno = EEXIST;
    return false;
  }

  int fd() const { return fd_; }
  bool unnamed() const { return fd_ >= 0 && named_.empty(); }
  // The temporary's name in its folder.
  const std::string& name() const { return named_; }

  // Gives an unnamed file a temporary name in its folder (`prefix` and six letters or digits).
  // False when the system cannot link it (no /proc, or a file system that refuses).
  bool Name(const std::string& prefix) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = prefix + RandomSuffix();
      if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          (errno != EEXIST && ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)) {
        named_ = std::move(name);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // The name now belongs to the target: closing no longer removes it.
  void Keep() { named_.clear(); }

  // Closes the file, which releases the lock; a named temporary is removed first.
  void Discard() {
    if (!named_.empty()) ::unlinkat(folder_, named_.c_str(), 0);
    named_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int folder_ = -1;
  int fd_ = -1;
  std::string named_;
};

// A folder held by an O_PATH descriptor, opened for reading (for its entries, or its flush).
Fd OpenHeldFolder(int folder) {
  return Fd(folder < 0 ? -1 : ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Whether the file's permission bits let the effective user write it, taken as they are for an
// ordinary user.
bool ModeLetsWrite(const struct stat& st) {
  const uid_t uid = ::geteuid();
  if (uid == st.st_uid) return st.st_mode & S_IWUSR;
  bool inGroup = ::getegid() == st.st_gid;
  if (!inGroup) {
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
      std::vector<gid_t> groups(static_cast<size_t>(n));
      const int got = ::getgroups(n, groups.data());
      for (int i = 0; i < got && !inGroup; ++i) inGroup = groups[size_t(i)] == st.st_gid;
    }
  }
  return st.st_mode & (inGroup ? S_IWGRP : S_IWOTH);
}

}  // namespace

namespace {

// Writes through a buffer to a descriptor, and copies ranges of other files into it; after
// `limit` bytes it refuses more, as a full disk would (the injected write fault).
class FdWriter : public Document::Sink {
 public:
  FdWriter(int fd, size_t limit) : fd_(fd), limit_(limit) {}
  bool Write(std::string_view s) override {
    while (!s.empty()) {
      if (written_ + buffer_.size() >= limit_) return Fail(ENOSPC);
      if (buffer_.empty() && s.size() >= kSize && limit_ - written_ >= s.size()) {
        // A large piece goes out as it is.
        if (!WriteAll(s.data(), s.size())) return false;
        written_ += s.size();
        return true;
      }
      if (buffer_.capacity() < kSize) buffer_.reserve(kSize);
      size_t take = std::min({s.size(), kSize - buffer_.size(), limit_ - written_ - buffer_.size()});
      buffer_.append(s.substr(0, take));
      s.remove_prefix(take);
      if (buffer_.size() == kSize && !Drain()) return false;
    }
    return true;
  }
  bool Copy(int from, uint64_t at, uint64_t size) override {
    if (!Drain()) return false;
    const bool cut = size > limit_ - written_;
    if (cut) size = limit_ - written_;
    // In the kernel where the file systems allow, else through the buffer.
    while (size > 0 && !slowCopy_) {
      loff_t offset = loff_t(at);
      const ssize_t n = ::copy_file_range(from, &offset, fd_, nullptr, size_t(std::min<uint64_t>(size, 1u << 30)), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
        slowCopy_ = true;
        break;
      }
      if (n < 0) return Fail(errno);
      if (n == 0) return Fail(EIO);  // the file is shorter than it was
      at += uint64_t(n);
      size -= uint64_t(n);
      written_ += size_t(n);
    }
    if (size > 0) {
      if (buffer_.size() < kSize) buffer_.resize(kSize);
      while (size > 0) {
        const ssize_t n = ReadAt(from, buffer_.data(), size_t(std::min<uint64_t>(size, kSize)), at);
        if (n < 0) return Fail(errno);
        if (n == 0) return Fail(EIO);
        if (!WriteAll(buffer_.data(), size_t(n))) return false;
        at += uint64_t(n);
        size -= uint64_t(n);
        written_ += size_t(n);
      }
      buffer_.clear();
    }
    return cut ? Fail(ENOSPC) : true;
  }
  bool Finish() { return Drain(); }
  int error() const { return error_; }

 private:
  static constexpr size_t kSize = kPiece;
  bool Fail(int err) {
    error_ = err;
    return false;
  }
  bool WriteAll(const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(fd_, data + done, size - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(errno);
      }
      done += size_t(n);
    }
    return true;
  }
  bool Drain() {
    if (!WriteAll(buffer_.data(), buffer_.size())) return false;
    written_ += buffer_.size();
    buffer_.clear();
    return true;
  }
  int fd_;
  size_t limit_;
  size_t written_ = 0;
  int error_ = 0;
  bool slowCopy_ = false;
  std::string buffer_;
};

// Removes the temporaries `prefix` and six letters or digits in the folder held open on `folder`
// that no replace holds (see RemoveStaleTemporariesIn).
void RemoveStaleIn(int folder, const std::string& prefix) {
  Fd opened = OpenHeldFolder(folder);
  DIR* dir = opened.get() < 0 ? nullptr : ::fdopendir(opened.get());
  if (!dir) return;
  (void)opened.release();  // the listing closes it
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTemporaryName(e->d_name, prefix)) continue;
    const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A temporary that a replace holds is in use; one nobody holds was left by a process that
    // ended before it was done. The name must still be that file when it goes: the replace may
    // have renamed it over the target meanwhile.
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlinkat(dirFd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// The name of a file's temporaries up to their six letters or digits: ".", its name and ".".
std::string TempNamePrefix(const Target& t) { return "." + t.name + "."; }

// UserMayWrite for a walked target: the file is looked at in the folder held for it.
bool UserMayWriteAt(const Target& t, std::string* error) {
  struct stat st {};
  if (t.folder.get() < 0 || ::fstatat(t.folder.get(), t.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(st.st_mode))
    return true;  // made, or refused, later
  // An ordinary user is asked of the system, which knows access lists too; the super-user, whom
  // the system lets write anything, is held to the permission bits, so that a file made read-only
  // stays as it is for everyone.
  const bool may = ::geteuid() == 0 ? ModeLetsWrite(st)
                                    : ::faccessat(t.folder.get(), t.name.c_str(), W_OK, AT_EACCESS) == 0;
  if (!may && error) *error = ErrnoText(("the file " + t.path + " is read-only").c_str(), EACCES);
  return may;
}

// The replace of a walked target with what `produce` writes (see ReplaceWith); the temporary,
// where it has a name, is `tempPrefix` and six letters or digits (the file's own temporaries' name
// when empty). Every step goes by the folder held since the walk.
bool ReplaceAt(const Target& t, size_t size, const std::function<bool(FdWriter&)>& produce, std::string* error,
               bool (*verify)(const std::string&, void*), void* context, const std::string& tempPrefix = {}) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const faults::Step planned = faults::TakePlanned();
  const std::string folder = t.folderPath();
  const std::string prefix = tempPrefix.empty() ? TempNamePrefix(t) : tempPrefix;
  std::string why;
  if (!UserMayWriteAt(t, &why)) return fail(why);
  if (planned == faults::Step::Create) return fail(ErrnoText("cannot create a temporary file", EACCES));
  if (t.folder.get() < 0) return fail(ErrnoText(("cannot create a temporary file in " + folder).c_str(), t.folderError));
  // What a replace of this file killed half-way left goes first, as a load of it removes it: a file
  // that is only ever written (a Save As target) would keep it for good. A tool that names its
  // temporaries has them removed under its own name only, never another program's ".name.XXXXXX".
  RemoveStaleIn(t.folder.get(), prefix);

  // Keep an existing file's permission bits, and its owner where the system lets us; a new file
  // gets the usual bits for the user.
  struct stat st {};
  mode_t mode;
  const bool existed = ::fstatat(t.folder.get(), t.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode);
  if (existed) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  // First without a name; when that file cannot be given a name after all, once more with one.
  for (bool unnamed : {!faults::gNamed, false}) {
    Temp temp;
    if (!temp.Create(t.folder.get(), prefix, unnamed))
      return fail(ErrnoText(("cannot create a temporary file in " + folder).c_str(), errno));
    if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
      (void)!::fchown(temp.fd(), st.st_uid, st.st_gid);
    ::fchmod(temp.fd(), mode);

    // An injected write fault stops half-way, as a full disk does.
    FdWriter writer(temp.fd(), planned == faults::Step::Write ? size / 2 : size_t(-1));
    if (!produce(writer) || !writer.Finish())
      return fail(ErrnoText("write failed", writer.error() ? writer.error() : EIO));
    if (planned == faults::Step::Flush) return fail(ErrnoText("flush failed", EIO));
    if (faults::gSync && ::fsync(temp.fd()) != 0) return fail(ErrnoText("flush failed", errno));
    if (temp.unnamed() && !temp.Name(prefix)) {
      if (unnamed) continue;
      return fail(ErrnoText("cannot name the temporary file", errno));
    }
    if (verify && !verify(HeldPath(t.folder.get(), folder, temp.name()), context))
      return fail("the written file did not read back correctly");
    if (planned == faults::Step::Rename) return fail(ErrnoText("rename failed", EACCES));
    if (::renameat(t.folder.get(), temp.name().c_str(), t.folder.get(), t.name.c_str()) != 0)
      return fail(ErrnoText("rename failed", errno));
    temp.Keep();
    // Make the rename itself durable, then let the file go (and its lock with it).
    if (faults::gSync) {
      const Fd dir = OpenHeldFolder(t.folder.get());
      if (dir.get() >= 0) ::fsync(dir.get());
    }
    return true;
  }
  return fail(ErrnoText("cannot create a temporary file", EIO));  // not reached
}

// The same for the path: walked first, its links held to the rule (see paths::Walk).
bool ReplaceUsing(const std::string& path, size_t size, const std::function<bool(FdWriter&)>& produce,
                  std::string* error, bool (*verify)(const std::string&, void*), void* context,
                  const std::string& tempPrefix = {}) {
  const std::optional<Target> t = WalkToWrite(path, error);
  return t && ReplaceAt(*t, size, produce, error, verify, context, tempPrefix);
}

// The replace of a walked target with a document's text (see ReplaceFile); `path` as the caller
// named it, for the message.
bool ReplaceDocumentAt(const Target& t, const std::string& path, const Document& doc, std::string* error,
                       bool (*verify)(const std::string&, void*), void* context) {
  // The size only matters to an injected write fault.
  const size_t size = faults::Planned() ? doc.TextSize() : 0;
  bool changed = false;  // the document's file changed since it was read
  const bool ok = ReplaceAt(
      t, size,
      [&](FdWriter& out) {
        if (doc.WriteTo(out)) return true;
        changed = out.error() == 0;
        return false;
      },
      error, verify, context);
  if (!ok && changed && error) *error = "the file " + path + " was changed by another program since it was read";
  return ok;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error,
                 bool (*verify)(const std::string&, void*), void* context) {
  return ReplaceUsing(path, bytes.size(), [&](FdWriter& out) { return out.Write(bytes); }, error, verify, context);
}

bool ReplaceFile(const std::string& path, const Document& doc, std::string* error,
                 bool (*verify)(const std::string&, void*), void* context) {
  const std::optional<Target> t = WalkToWrite(path, error);
  return t && ReplaceDocumentAt(*t, path, doc, error, verify, context);
}

bool ReplaceWith(const std::string& path, size_t size,
                 const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                 std::string* error, bool (*verify)(const std::string&, void*), void* context) {
  return ReplaceUsing(
      path, size,
      [&](FdWriter& out) { return produce([&](std::string_view bytes) { return out.Write(bytes); }); }, error,
      verify, context);
}

bool ReplaceWithTemporary(const std::string& path, const std::string& tempPrefix,
                          const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                          std::string* error) {
  return ReplaceUsing(
      path, 0, [&](FdWriter& out) { return produce([&](std::string_view bytes) { return out.Write(bytes); }); },
      error, nullptr, nullptr, tempPrefix);
}

bool UserMayWrite(const std::string& path, std::string* error) {
  const std::optional<Target> t = Walk(path, error);
  return t && UserMayWriteAt(*t, error);
}

bool CanWrite(const std::string& path) {
  if (faults::Planned()) return false;
  const std::optional<Target> t = Walk(path);
  if (!t || !UserMayWriteAt(*t, nullptr)) return false;
  Temp temp;
  return temp.Create(t->folder.get(), TempNamePrefix(*t), false);  // removed again as it goes
}

void RemoveStaleTemporaries(const std::string& path) {
  // A link that is not followed leads to no file of the program's.
  const std::optional<Target> t = Walk(path);
  if (t) RemoveStaleIn(t->folder.get(), TempNamePrefix(*t));
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + kTempSuffix && name.substr(0, prefix.size()) == prefix &&
         IsTempSuffix(name.substr(prefix.size()));
}

void RemoveStaleTemporariesIn(const std::string& folder, const std::string& prefix) {
  const std::optional<Target> t = Walk(folder);
  if (t) RemoveStaleIn(t->self.get(), prefix);
}

namespace {

struct Bytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  bool ascii = true;  // every byte below 0x80
  std::string_view view() const { return {data.get(), size}; }
  // Valid UTF-8 without a byte-order mark.
  bool PlainUtf8() const { return ascii || (!HasByteOrderMark(view()) && IsValidUtf8(view())); }
  static bool HasByteOrderMark(std::string_view s) { return s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF"; }
};

// The bytes of the file open on `fd`, which is closed after (nothing read from a folder).
std::optional<Bytes> ReadBytesFrom(int fd) {
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  Bytes b;
  size_t capacity = size_t(std::max<off_t>(st.st_size, 0)) + 1;
  b.data = std::make_unique_for_overwrite<char[]>(capacity);
  for (;;) {
    if (b.size == capacity) {  // the file grew, or is not a regular file
      size_t bigger = capacity * 2 + 65536;
      auto more = std::make_unique_for_overwrite<char[]>(bigger);
      std::memcpy(more.get(), b.data.get(), b.size);
      b.data = std::move(more);
      capacity = bigger;
    }
    // A piece at a time, each looked at for other than ASCII while it is still in the cache.
    constexpr size_t kPiece = 256 * 1024;
    ssize_t n = ::read(fd, b.data.get() + b.size, std::min(kPiece, capacity - b.size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (b.ascii) b.ascii = IsAscii(b.data.get() + b.size, size_t(n));
    b.size += size_t(n);
  }
  ::close(fd);
  return b;
}

// A file's bytes, read without filling the buffer first.
std::optional<Bytes> ReadBytes(const std::string& path) {
  return ReadBytesFrom(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// The document of the file open on `fd`, which it takes over: a regular file through
// Document::Open, anything else read whole. nullopt when it cannot be read.
std::optional<Document> ReadDocument(int fd) {
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return Document::Open(fd);
  std::optional<Bytes> b = ReadBytesFrom(fd);
  if (!b) return std::nullopt;
  return Document::Parse(std::move(b->data), b->size, b->ascii);
}

}  // namespace

std::optional<std::string> ReadText(const std::string& path) {
  std::optional<Bytes> b = ReadBytes(path);
  if (!b) return std::nullopt;
  if (b->PlainUtf8()) return std::string(b->view());
  return DecodeFileText(b->view());
}

File::File(std::string path) : path_(std::move(path)) {
  if (std::optional<Document> d = ReadDocument(::open(path_.c_str(), O_RDONLY | O_CLOEXEC))) {
    existed_ = true;
    doc_ = std::move(*d);
  }
}

std::string File::ReadKey(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> v = doc_.Value(section, key);
  return v ? std::string(*v) : std::string();
}

bool File::WriteKey(std::string_view section, std::string_view key, std::string_view value) {
  if (!doc_.Set(section, key, value)) return false;
  pending_ = true;
  return true;
}

bool File::Flush(std::string* error) {
  if (!pending_) return true;
  if (!ReplaceFile(path_, doc_, error)) return false;
  pending_ = false;
  return true;
}

std::string ReadKey(const std::string& path, std::string_view section, std::string_view key) {
  return File(path).ReadKey(section, key);
}

bool WriteKey(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value, std::string* error) {
  // The file is read, and replaced, in the folder that the walk of its path holds.
  const std::optional<Target> t = WalkToWrite(path, error);
  if (!t) return false;
  const int fd = t->folder.get() < 0 ? -1 : ::openat(t->folder.get(), t->name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  std::optional<Document> read = ReadDocument(fd);
  Document doc = read ? std::move(*read) : Document();
  if (!doc.Set(section, key, value)) return UserMayWriteAt(*t, error);
  return ReplaceDocumentAt(*t, path, doc, error, nullptr, nullptr);
}

}  // namespace vyro::profile
