#include "platform/profile/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/text_encoding.h"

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

// The same with each line's text for look-ups.
template <class F>
bool ForEachLine(std::string_view all, F&& line) {
  size_t pos = 0;
  while (pos < all.size())
    if (!line(UpToNul(NextLine(all, pos)))) return false;
  return true;
}

// Storage blocks start small and double up to this size, so a small file costs little.
constexpr size_t kFirstBlockSize = 1024;
constexpr size_t kBlockSize = 64 * 1024;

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

Document::Document() { sections_.push_back(Section{}); }
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

void Document::NewBlock(size_t atLeast) {
  const size_t next = blocks_.empty() ? kFirstBlockSize : std::min(kBlockSize, std::max(blockSize_, kFirstBlockSize) * 2);
  const size_t size = std::max(next, atLeast);
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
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

void Document::Rehash(size_t slots) {
  size_t size = 16;
  while (size < slots) size *= 2;
  slots_.assign(size, Slot{});
  indexed_ = 0;
  const size_t mask = size - 1;
  for (size_t s = 1; s < sections_.size(); ++s) {
    const uint32_t h = NameHash(sections_[s].name);
    size_t i = h & mask;
    bool known = false;
    while (slots_[i].section != 0) {
      const Slot& slot = slots_[i];
      if (slot.hash == h && SameTrimmedName(sections_[slot.section - 1].name, sections_[s].name)) {
        known = true;
        break;
      }
      i = (i + 1) & mask;
    }
    sections_[s].first = !known;
    if (known) continue;  // the first section of a name is the one found
    slots_[i] = Slot{h, uint32_t(s + 1)};
    ++indexed_;
  }
}

void Document::Index(size_t sectionIndex) {
  if ((indexed_ + 1) * 2 > slots_.size()) {
    Rehash(std::max<size_t>(16, slots_.size() * 2));  // takes in every section, this one too
    return;
  }
  const std::string_view name = sections_[sectionIndex].name;
  const uint32_t h = NameHash(name);
  const size_t mask = slots_.size() - 1;
  size_t i = h & mask;
  while (slots_[i].section != 0) {
    const Slot& slot = slots_[i];
    if (slot.hash == h && SameTrimmedName(sections_[slot.section - 1].name, name)) {
      sections_[sectionIndex].first = false;
      return;
    }
    i = (i + 1) & mask;
  }
  sections_[sectionIndex].first = true;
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
    if (slot.hash == h && SameTrimmedName(sections_[slot.section - 1].name, name)) return slot.section - 1;
  }
  return npos;
}

Document Document::Parse(std::unique_ptr<char[]> data, size_t size, bool ascii) {
  Document d;
  d.blocks_.push_back(std::move(data));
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
  // Only the section headers are looked for: a line whose first character other than a blank is
  // "[" (a NUL or CR before it makes it no header). The lines between stay in the text, as read.
  if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
  source_ = all;
  sections_.reserve(all.size() / 160 + 8);  // a guess: sections of a few keys
  const char* const text = all.data();
  const size_t size = all.size();
  size_t bodyStart = 0;
  size_t pos = 0;
  std::string_view name;
  while (pos < size) {
    const void* hit = std::memchr(text + pos, '[', size - pos);
    if (!hit) break;
    const size_t at = size_t(static_cast<const char*>(hit) - text);
    size_t lineStart = at;
    while (lineStart > 0 && IsBlank(text[lineStart - 1])) --lineStart;
    if (lineStart > 0 && text[lineStart - 1] != '\n') {
      pos = at + 1;
      continue;
    }
    const void* nl = std::memchr(text + at, '\n', size - at);
    const size_t lineEnd = nl ? size_t(static_cast<const char*>(nl) - text) : size;
    std::string_view line = all.substr(lineStart, lineEnd - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ParseHeader(UpToNul(line), name);  // true: the line starts with blanks and "["
    sections_.back().body = all.substr(bodyStart, lineStart - bodyStart);
    sections_.back().raw = true;
    sections_.push_back(Section{line, name, {}, {}, false, false});
    bodyStart = pos = nl ? lineEnd + 1 : size;
  }
  sections_.back().body = all.substr(bodyStart);
  sections_.back().raw = true;
  if (!ascii && !IsValidUtf8(all)) DecodeSections();
  Rehash(sections_.size() * 2);
}

void Document::DecodeSections() {
  // Only the sections that hold a line that is not valid UTF-8 are looked at line by line; their
  // text as read stays for writing out.
  for (size_t i = 0; i < sections_.size(); ++i) {
    Section& s = sections_[i];
    if (i > 0 && !IsValidUtf8(s.header)) {
      adopted_.push_back(std::make_unique<std::string>(DecodeLines(UpToNul(s.header))));
      ParseHeader(*adopted_.back(), s.name);
    }
    if (!IsValidUtf8(s.body)) {
      rawBodies_.push_back(s.body);
      adopted_.push_back(std::make_unique<std::string>(DecodeLines(s.body)));
      s.body = *adopted_.back();
      s.decoded = uint32_t(rawBodies_.size());
    }
  }
}

template <class F>
bool Document::EachLine(const Section& section, F&& f) {
  if (section.raw) return ForEachLine(section.body, [&](std::string_view text) { return f(MakeLine(text)); });
  for (const Line& l : section.lines)
    if (!f(l)) return false;
  return true;
}

template <class F>
bool Document::EachOutput(const Section& section, F&& f) const {
  if (section.raw) return ForEachRawLine(section.decoded ? rawBodies_[section.decoded - 1] : section.body, f);
  for (const Line& l : section.lines)
    if (!f(l.raw ? rawLines_[l.raw - 1] : l.text)) return false;
  return true;
}

void Document::List(Section& section) {
  if (!section.raw) return;
  size_t count = 0;
  ForEachRawLine(section.body, [&](std::string_view) {
    ++count;
    return true;
  });
  LineList lines{AllocLines(std::max<size_t>(count, 1)), 0, uint32_t(std::max<size_t>(count, 1))};
  // The body as read has the same lines as the decoded one; a line whose text for look-ups is not
  // the line as read keeps the latter for writing out.
  const std::string_view asRead = section.decoded ? rawBodies_[section.decoded - 1] : section.body;
  size_t readPos = 0;
  ForEachRawLine(section.body, [&](std::string_view text) {
    const std::string_view read = readPos < asRead.size() ? NextLine(asRead, readPos) : std::string_view();
    Line l = MakeLine(UpToNul(text));
    if (read.size() != l.text.size() || (read.data() != l.text.data() && read != l.text)) {
      rawLines_.push_back(read);
      l.raw = uint32_t(rawLines_.size());
    }
    new (lines.data + lines.size) Line(l);
    ++lines.size;
    return true;
  });
  section.lines = lines;
  section.body = {};
  section.raw = false;
  section.decoded = 0;
}

size_t Document::TextSize() const {
  size_t size = 0;
  for (const Section& s : sections_) {
    if (&s != &sections_[0]) size += s.header.size() + 2;
    EachOutput(s, [&](std::string_view text) {
      size += text.size() + 2;
      return true;
    });
  }
  return size;
}

bool Document::WriteText(const std::function<bool(std::string_view)>& out) const {
  // A piece that stands in the parsed text followed by CR LF goes out with its line end, joined
  // to the pieces before it that end where it starts.
  const uintptr_t sourceBegin = uintptr_t(source_.data());
  const uintptr_t sourceEnd = sourceBegin + source_.size();
  const char* runBegin = nullptr;
  const char* runEnd = nullptr;
  auto flush = [&] {
    if (runBegin == runEnd) return true;
    const bool ok = out(std::string_view(runBegin, size_t(runEnd - runBegin)));
    runBegin = runEnd = nullptr;
    return ok;
  };
  auto put = [&](std::string_view text) {
    const uintptr_t at = uintptr_t(text.data());
    if (text.data() && at >= sourceBegin && at <= sourceEnd && sourceEnd - at >= text.size() + 2 &&
        text.data()[text.size()] == '\r' && text.data()[text.size() + 1] == '\n') {
      if (runEnd != text.data() && !flush()) return false;
      if (!runBegin) runBegin = text.data();
      runEnd = text.data() + text.size() + 2;
      return true;
    }
    return flush() && out(text) && out("\r\n");
  };
  for (const Section& s : sections_) {
    if (&s != &sections_[0] && !put(s.header)) return false;
    if (!EachOutput(s, put)) return false;
  }
  return flush();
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

void Document::KeysAt(size_t sectionIndex, std::vector<KeyView>& keys) const {
  keys.clear();
  if (sectionIndex >= sections_.size()) return;
  const Section* s = &sections_[sectionIndex];
  EachLine(*s, [&](const Line& l) {
    if (l.eq == Line::kNoEq) return true;
    std::string_view name = TrimView(l.text.substr(0, l.eq));
    if (!name.empty()) keys.push_back({name, TrimView(l.text.substr(l.eq + 1))});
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
  if (hint > 0 && hint < sections_.size() && sections_[hint].first &&
      SameTrimmedName(sections_[hint].name, TrimView(section)))
    return hint;
  return FindIndex(section);
}

void Document::Set(std::string_view section, std::string_view key, std::string_view value) {
  size_t index = SectionIndex(section);
  if (index == npos) {
    std::string header = "[" + std::string(TrimView(section)) + "]";
    std::string_view stored = Store(header);
    sections_.push_back(Section{stored, stored.substr(1, stored.size() - 2), {}, {}, false, false});
    Index(sections_.size() - 1);
    index = sections_.size() - 1;
  }
  SetIn(index, key, value);
}

void Document::SetIn(size_t sectionIndex, std::string_view key, std::string_view value) {
  Section& s = sections_.at(sectionIndex);
  List(s);
  std::string_view keyName = TrimView(key);
  for (Line& l : s.lines) {
    if (l.eq != Line::kNoEq && SameName(l.text.substr(0, l.eq), keyName)) {
      // The text before "=" (the key name and its padding) stays; "= " and the value follow.
      l = MakeLine(StoreKeyLine(l.text.substr(0, l.eq), value));
      return;
    }
  }
  // A new key: after the section's last non-blank line, its name padded to the column of "=" in
  // the section's last key line.
  size_t insertAt = s.lines.size;
  while (insertAt > 0 && TrimView(s.lines.data[insertAt - 1].text).empty()) --insertAt;
  size_t column = 0;
  for (size_t i = insertAt; i > 0; --i)
    if (s.lines.data[i - 1].eq != Line::kNoEq) {
      column = s.lines.data[i - 1].eq;
      break;
    }
  std::string prefix(keyName);
  if (prefix.size() < column) prefix.append(column - prefix.size(), ' ');
  const Line line = MakeLine(StoreKeyLine(prefix, value));
  InsertLine(s.lines, insertAt, line);
}

void Document::AppendSection(std::string_view name) {
  std::string header = "[" + std::string(name) + "]";
  std::string_view stored = Store(header);
  sections_.push_back(Section{stored, stored.substr(1, stored.size() - 2), {}, {}, false, false});
  Index(sections_.size() - 1);
}

void Document::ReserveSections(size_t sections) {
  sections_.reserve(sections_.size() + sections);
  if ((indexed_ + sections) * 2 > slots_.size()) Rehash((indexed_ + sections) * 2);
}

void Document::ReserveLines(size_t lines) {
  List(sections_.back());
  Grow(sections_.back().lines, size_t(sections_.back().lines.size) + lines);
}

void Document::AppendLine(std::string_view line) {
  List(sections_.back());
  const Line l = MakeLine(Store(line));
  PushLine(sections_.back().lines, l);
}

// ---------------------------------------------------------------------------------------------
// Files

namespace faults {
namespace {
Step gStep = Step::None;
int gCount = 0;
}  // namespace
void FailNextReplaces(Step step, int count) {
  gStep = step;
  gCount = count;
}
void Reset() {
  gStep = Step::None;
  gCount = 0;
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

std::string ErrnoText(const char* what, int err) {
  return std::string(what) + ": " + std::strerror(err);
}

// The file that a path names, following a symbolic link to its target.
std::string ResolveTarget(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  for (int hops = 0; hops < 16 && std::filesystem::is_symlink(p, ec); ++hops) {
    std::filesystem::path target = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p.string();
}

std::string FolderOfPath(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// The temporaries of a file are named ".", its name, "." and six letters or digits.
constexpr size_t kTempSuffix = 6;

std::string TempPrefix(const std::string& target) {
  return FolderOfPath(target) + "/." + std::filesystem::path(target).filename().string() + ".";
}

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

// A temporary file beside the target, locked by this process from before it has a name until it
// is closed.
class Temp {
 public:
  Temp() = default;
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
  ~Temp() { Discard(); }

  // Makes the file: without a name when `unnamed` and the file system allows, else under a fresh
  // temporary name. False with errno set when neither can be made.
  bool Create(const std::string& target, bool unnamed) {
    if (unnamed) {
      fd_ = ::open(FolderOfPath(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        ::flock(fd_, LOCK_EX | LOCK_NB);  // nobody else can reach it yet
        return true;
      }
    }
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = prefix + "XXXXXX";
      fd_ = ::mkstemp(path.data());
      if (fd_ < 0) return false;
      ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
      named_ = std::move(path);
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
  const std::string& path() const { return named_; }

  // Gives an unnamed file a temporary name beside the target. False when the system cannot link
  // it (no /proc, or a file system that refuses).
  bool Name(const std::string& target) {
    const std::string prefix = TempPrefix(target);
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = prefix + RandomSuffix();
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          (errno != EEXIST && ::linkat(fd_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)) {
        named_ = std::move(path);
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
    if (!named_.empty()) ::unlink(named_.c_str());
    named_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  std::string named_;
};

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

// Writes through a buffer to a descriptor; after `limit` bytes it refuses more, as a full disk
// would (the injected write fault).
class FdWriter {
 public:
  FdWriter(int fd, size_t limit) : fd_(fd), limit_(limit) { buffer_.reserve(kSize); }
  bool Append(std::string_view s) {
    while (!s.empty()) {
      if (written_ + buffer_.size() >= limit_) return Fail(ENOSPC);
      size_t take = std::min({s.size(), kSize - buffer_.size(), limit_ - written_ - buffer_.size()});
      buffer_.append(s.substr(0, take));
      s.remove_prefix(take);
      if (buffer_.size() == kSize && !Drain()) return false;
    }
    return true;
  }
  bool Finish() { return Drain(); }
  int error() const { return error_; }

 private:
  static constexpr size_t kSize = 256 * 1024;
  bool Fail(int err) {
    error_ = err;
    return false;
  }
  bool Drain() {
    size_t done = 0;
    while (done < buffer_.size()) {
      ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(errno);
      }
      done += size_t(n);
    }
    written_ += buffer_.size();
    buffer_.clear();
    return true;
  }
  int fd_;
  size_t limit_;
  size_t written_ = 0;
  int error_ = 0;
  std::string buffer_;
};

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error,
                 bool (*verify)(const std::string&, void*), void* context) {
  return ReplaceWith(path, bytes.size(), [&](const std::function<bool(std::string_view)>& out) { return out(bytes); },
                     error, verify, context);
}

bool ReplaceFile(const std::string& path, const Document& doc, std::string* error,
                 bool (*verify)(const std::string&, void*), void* context) {
  return ReplaceWith(path, doc.TextSize(),
                     [&](const std::function<bool(std::string_view)>& out) { return doc.WriteText(out); }, error,
                     verify, context);
}

bool MayReplace(const std::string& path, std::string* error) {
  const std::string target = ResolveTarget(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // made, or refused, later
  // An ordinary user is asked of the system, which knows access lists too; the super-user, whom
  // the system lets write anything, is held to the permission bits, so that a file made read-only
  // stays as it is for everyone.
  const bool may = ::geteuid() == 0 ? ModeLetsWrite(st) : ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
  if (!may && error) *error = ErrnoText(("the file " + target + " is read-only").c_str(), EACCES);
  return may;
}

bool ReplaceWith(const std::string& path, size_t size,
                 const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                 std::string* error, bool (*verify)(const std::string&, void*), void* context) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const faults::Step planned = faults::TakePlanned();
  const std::string target = ResolveTarget(path);
  std::string why;
  if (!MayReplace(target, &why)) return fail(why);
  if (planned == faults::Step::Create) return fail(ErrnoText("cannot create a temporary file", EACCES));

  // Keep an existing file's permission bits, and its owner where the system lets us; a new file
  // gets the usual bits for the user.
  struct stat st {};
  mode_t mode;
  const bool existed = ::stat(target.c_str(), &st) == 0;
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
    if (!temp.Create(target, unnamed))
      return fail(ErrnoText(("cannot create a temporary file in " + FolderOfPath(target)).c_str(), errno));
    if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
      (void)!::fchown(temp.fd(), st.st_uid, st.st_gid);
    ::fchmod(temp.fd(), mode);

    // An injected write fault stops half-way, as a full disk does.
    FdWriter writer(temp.fd(), planned == faults::Step::Write ? size / 2 : size_t(-1));
    if (!produce([&](std::string_view bytes) { return writer.Append(bytes); }) || !writer.Finish())
      return fail(ErrnoText("write failed", writer.error() ? writer.error() : EIO));
    if (planned == faults::Step::Flush) return fail(ErrnoText("flush failed", EIO));
    if (faults::gSync && ::fsync(temp.fd()) != 0) return fail(ErrnoText("flush failed", errno));
    if (temp.unnamed() && !temp.Name(target)) {
      if (unnamed) continue;
      return fail(ErrnoText("cannot name the temporary file", errno));
    }
    if (verify && !verify(temp.path(), context)) return fail("the written file did not read back correctly");
    if (planned == faults::Step::Rename) return fail(ErrnoText("rename failed", EACCES));
    if (::rename(temp.path().c_str(), target.c_str()) != 0) return fail(ErrnoText("rename failed", errno));
    temp.Keep();
    // Make the rename itself durable, then let the file go (and its lock with it).
    int dir = faults::gSync ? ::open(FolderOfPath(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }
  return fail(ErrnoText("cannot create a temporary file", EIO));  // not reached
}

bool CanWrite(const std::string& path) {
  if (faults::Planned()) return false;
  const std::string target = ResolveTarget(path);
  if (!MayReplace(target)) return false;
  Temp temp;
  return temp.Create(target, false);  // removed again as it goes
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string target = ResolveTarget(path);
  const std::string folder = FolderOfPath(target);
  const std::string prefix = "." + std::filesystem::path(target).filename().string() + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.size() != prefix.size() + kTempSuffix || name.substr(0, prefix.size()) != prefix ||
        !IsTempSuffix(name.substr(prefix.size())))
      continue;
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

// A file's bytes, read without filling the buffer first.
std::optional<Bytes> ReadBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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


}  // namespace

std::optional<std::string> ReadText(const std::string& path) {
  std::optional<Bytes> b = ReadBytes(path);
  if (!b) return std::nullopt;
  if (b->PlainUtf8()) return std::string(b->view());
  return DecodeFileText(b->view());
}

File::File(std::string path) : path_(std::move(path)) {
  if (std::optional<Bytes> b = ReadBytes(path_)) {
    existed_ = true;
    doc_ = Document::Parse(std::move(b->data), b->size, b->ascii);
  }
}

std::string File::ReadKey(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> v = doc_.Value(section, key);
  return v ? std::string(*v) : std::string();
}

void File::WriteKey(std::string_view section, std::string_view key, std::string_view value) {
  doc_.Set(section, key, value);
  pending_ = true;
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
  File f(path);
  f.WriteKey(section, key, value);
  return f.Flush(error);
}

}  // namespace vyro::profile
