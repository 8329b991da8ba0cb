#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_memory.h"

// Profile (INI) files: sections of "key = value" lines. A file is parsed once and served from
// memory; changes are written back as a whole through a temporary file in the same folder that is
// flushed and renamed over the old one, so a failed write leaves the old file as it was.
//
// Section and key names are matched without regard to ASCII letter case and surrounding blanks;
// values come back without surrounding blanks. A rewritten key keeps its place; a key new to its
// section joins the end of that section; a new section joins the end of the file.
//
// Each line is read on its own: as UTF-8 when it is valid UTF-8, else as Windows-1252; its text
// for look-ups ends at its first NUL. Lines end in CR LF or LF. A document is written with CR LF
// line ends; a line that nothing changed goes out with the bytes it was read with (an old code
// page, NULs and all), a new or changed line as UTF-8. A leading byte-order mark is dropped.
//
// A document read from a file holds only its section headers and their places in the file: the
// lines of a section are read from the file when they are asked for, and the sections that
// nothing changed are copied from the file when the document is written out. So a large file
// costs little memory, and a write-back that changes a few keys copies the rest of the file in
// the kernel.
namespace vyro::profile {

// One key of a section as it stands in the document: its name and value without surrounding
// blanks. The views stay valid until the document is changed or destroyed.
struct KeyView {
  std::string_view name;
  std::string_view value;
};

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Parses text as read from a file (see the rules above). Never fails: lines that are neither a
  // section header nor a key line are kept as they stand and take no part in look-ups.
  // The document keeps the text's storage (pass an rvalue to hand it over without a copy).
  static Document Parse(std::string text);
  // The same for `size` bytes in `data`, which the document takes over; `ascii` when the caller
  // knows that no byte is 0x80 or above (the text then needs no look for other code pages).
  static Document Parse(std::unique_ptr<char[]> data, size_t size, bool ascii = false);
  // Reads the regular file open on `fd`, which the document takes over (and closes): see above.
  // The file must keep its content while the document lives, as it does when it is replaced by a
  // rename; a document whose file changed in place refuses to be written out. nullopt when the
  // file cannot be read.
  static std::optional<Document> Open(int fd);
  // The document as text, every line ended by CR LF.
  std::string Text() const;
  // The same text handed to `out` in pieces, in order (false from `out` stops it), and its size.
  // Lines that stand unchanged in a parsed text with CR LF ends go out together.
  bool WriteText(const std::function<bool(std::string_view)>& out) const;
  size_t TextSize() const;

  // Where a document's text goes (see WriteTo): bytes, and ranges of the file it was read from.
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual bool Write(std::string_view bytes) = 0;
    // `size` bytes of the open file `fd` from `at`; false when they could not all be copied.
    virtual bool Copy(int fd, uint64_t at, uint64_t size) = 0;
  };
  // The text handed to `sink`; false when the sink refused or the document's file changed since
  // it was read.
  bool WriteTo(Sink& sink) const;

  bool HasSection(std::string_view section) const;
  // The keys of the first section of that name, in file order; empty when the section is missing
  // or holds no key. Keys with an empty name are not listed.
  std::vector<KeyView> Keys(std::string_view section) const;
  // The same into `keys` (its old content replaced), for callers that read many sections.
  void Keys(std::string_view section, std::vector<KeyView>& keys) const;
  // The value of the first key of that name in the first section of that name.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // Sets a key's value (see the rules above). CR and LF inside the value become blanks, so a value
  // never breaks its line. False, and nothing changed, when the key already reads that value.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // The same by section number (from SectionIndex), for callers that set many keys of one
  // section. SectionIndex gives npos for a missing section.
  static constexpr size_t npos = size_t(-1);
  size_t SectionIndex(std::string_view section) const;
  // The same, trying section number `hint` first: a reader that takes the sections in file order
  // passes the number after the last one it found.
  size_t SectionIndex(std::string_view section, size_t hint) const;
  // The keys of section number `sectionIndex` into `keys`, as Keys gives them (none for npos).
  void KeysAt(size_t sectionIndex, std::vector<KeyView>& keys) const;
  bool SetIn(size_t sectionIndex, std::string_view key, std::string_view value);

 private:
  // A piece of a file held in memory, read again where a range asked for lies outside it.
  struct Window {
    std::unique_ptr<char[]> data;
    size_t capacity = 0, filled = 0;
    uint64_t from = 0;  // where the piece starts in the file
    // The bytes [at, at + size) of the file open on `fd`, fewer where the file ends before; the
    // view stays valid until the next call.
    std::string_view Get(int fd, uint64_t at, uint64_t size);
  };

 public:
  // The look-ups above may keep in the document what they read from its file, so they are for one
  // thread at a time. A reader gives the same look-ups to one thread without keeping anything in
  // the document: several readers, on several threads, may read one document at once, also while
  // it is written out, as long as nothing changes it. The views a reader gives stay valid until
  // its next look-up.
  class Reader {
   public:
    explicit Reader(const Document& doc);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // The number of the first section of that name, trying the one after the last found first
    // (a reader that takes the sections in file order finds each at once); npos when missing.
    size_t SectionIndex(std::string_view section);
    void KeysAt(size_t sectionIndex, std::vector<KeyView>& keys);
    // The same keys, in the same order, as the file holds their bytes: a line read in another
    // code page gives its bytes here, not their reading (for a value that is bytes, a file's name).
    void KeysAsReadAt(size_t sectionIndex, std::vector<KeyView>& keys);

   private:
    std::string_view LinesOf(size_t sectionIndex);
    // KeysAt (asRead false) and KeysAsReadAt (true).
    void ReadKeys(size_t sectionIndex, std::vector<KeyView>& keys, bool asRead);
    const Document& doc_;
    size_t next_ = 0;
    Window window_;
    std::string decoded_;
  };

  // Building a document line by line (templates): a section header, then raw lines.
  void AppendSection(std::string_view name);
  void AppendLine(std::string_view line);   // to the last section (or before any section)
  // Room for `lines` more lines in the last section (a builder that knows its sizes).
  void ReserveLines(size_t lines);
  void ReserveSections(size_t sections);

  size_t SectionCount() const { return sections_.size(); }

 private:
  struct Line {
    std::string_view text;       // for look-ups: decoded, up to its first NUL, without line end
    uint32_t eq = kNoEq;         // position of '=' in text, or kNoEq
    uint32_t raw = 0;            // 0: the line goes out as `text`; else 1 + its number in
                                 // rawLines_, the bytes it was read with
    static constexpr uint32_t kNoEq = 0xFFFFFFFFu;
  };
  // The lines of a section: an array in the document's own storage (no allocation of its own).
  struct LineList {
    Line* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
    Line* begin() const { return data; }
    Line* end() const { return data + size; }
  };
  // A section of a parsed text stays raw, its lines read from the source (the text in memory, or
  // the file) when asked for, until a line is changed or added; then its lines are listed.
  // A section's header line as read (without its line end) is written out as it stands; a raw
  // section's stands in the source before its lines, a listed one's is kept with its lines.
  struct Section {
    const char* name = nullptr;  // trimmed name between the brackets, decoded
    uint64_t at = 0;             // raw: where its lines start in the source
    uint64_t size = 0;           // raw: the size of its lines as read, line ends included
    uint32_t nameSize = 0;
    uint32_t aux = 0;            // raw: 0, or 1 + the number in texts_ of its lines' text for
                                 // look-ups; listed: 1 + the number in lists_
    uint32_t headerSize = 0;     // raw: the size of its header line without its line end (0 for
                                 // the lines before the first section)
    uint8_t headerEnd = 0;       // raw: the size of the header line's end (0 at the end of the
                                 // text, 1 for LF, 2 for CR LF)
    uint8_t flags = 0;
    std::string_view Name() const { return {name, nameSize}; }
  };
  enum : uint8_t {
    kRaw = 1,
    kFirst = 2,  // the first section of its name (the one look-ups find)
  };
  struct Listed {
    LineList lines;
    std::string_view header;
  };
  // The index of section names: open addressing over the hash of the normalised name.
  struct Slot {
    uint32_t hash = 0;
    uint32_t section = 0;        // section number + 1; 0 for a free slot
  };
  struct FileSource;
  class Scanner;

  void NewBlock(size_t atLeast);
  std::string_view Store(std::string_view text);
  std::string_view StoreKeyLine(std::string_view prefix, std::string_view value);
  Line* AllocLines(size_t count);
  void Grow(LineList& lines, size_t atLeast);
  void PushLine(LineList& lines, const Line& line);
  void InsertLine(LineList& lines, size_t at, const Line& line);
  LineList& LinesOf(Section& section) { return lists_[section.aux - 1].lines; }
  const LineList& LinesOf(const Section& section) const { return lists_[section.aux - 1].lines; }
  // The start of a raw section's header line in the source.
  static uint64_t HeaderAt(const Section& s) { return s.at - s.headerEnd - s.headerSize; }
  void List(Section& section);
  // The bytes of a raw section as read from `from` (its header line's start, or its lines') to
  // the end of its lines: a view of the text in memory, or read from the file into `buffer`.
  std::string_view RawText(const Section& section, uint64_t from, std::string& buffer) const;
  // A raw section's lines for look-ups (decoded where they need it), kept in the document.
  std::string_view LookupLines(const Section& section) const;
  // Calls f(line) for each line of a section in order while f answers true; false when stopped.
  template <class F>
  bool EachLine(const Section& section, F&& f) const;
  template <class F>
  static bool EachLineOf(std::string_view lines, F&& f);
  template <class Out>
  bool Emit(Out& out) const;
  bool SourceChanged() const;
  const Section* Find(std::string_view section) const;
  size_t FindIndex(std::string_view section) const;
  void Index(size_t sectionIndex);
  void Rehash(size_t sections);
  static Line MakeLine(std::string_view text);
  void ParseInto(std::string_view all, bool ascii);
  void NewSection(std::string_view header, uint64_t at, uint8_t headerEnd);

  // A block of storage: from new[], or (`large` bytes) from AllocateLargeArray.
  struct BlockFree {
    size_t large = 0;
    void operator()(char* p) const noexcept;
  };
  using Block = std::unique_ptr<char[], BlockFree>;

  // Storage the views point into. Look-ups of a document read from a file keep what they read
  // here too, hence mutable.
  mutable std::deque<Block> blocks_;
  mutable size_t blockUsed_ = 0, blockSize_ = 0;
  mutable std::deque<std::unique_ptr<std::string>> adopted_;  // texts taken over by Parse, and
                                                              // decoded texts
  // sections_[0]: the lines before any header
  std::vector<Section, LargeArrayAllocator<Section>> sections_;
  std::string_view source_;                      // the parsed text, when it is in memory
  std::unique_ptr<FileSource> file_;             // the file, when the text is read from there
  mutable std::vector<std::string_view> texts_;  // raw sections' lines for look-ups in memory
  std::vector<Listed> lists_;                    // listed sections' lines and headers
  std::vector<std::string_view> rawLines_;       // lines as read, where they differ from
                                                 // their text for look-ups
  // A power of two in size, at most two thirds full.
  std::vector<Slot, LargeArrayAllocator<Slot>> slots_;
  size_t indexed_ = 0;                           // used slots
};

// The normalised form of a section or key name: trimmed, ASCII letters in lower case.
std::string NormaliseName(std::string_view name);

// Writes bytes to path atomically: a temporary file in the same folder, written whole, flushed
// to disk, checked by `verify` when given (it receives the temporary file's path and may refuse),
// then renamed over path. A path that is or passes through symbolic links has its target
// replaced, where the kernel's rule for protected links would follow each of them: another user's
// link in a folder that is sticky and writable by all (such as /tmp), as the path's last name or
// as one of its folders, is not followed, and nothing is written (see paths::Walk). The path is
// walked once: the folder that holds the file is held open from that walk to the rename, and every
// later step (the look at the old file, the temporary, the rename, the flush of the folder, the
// removal of stale temporaries) goes by it, never by the folder's name again, so a folder of the
// path swapped for a link meanwhile moves nothing. An existing
// file's permission bits are kept, and its owner where the system allows; a file that the user
// may not write (see UserMayWrite) is never replaced. On any failure the temporary file is removed,
// path is left as it was, `error` says why and the result is false.
//
// The temporary file is made without a name where the file system allows (it then cannot
// outlive the process) and is named `.<name>.XXXXXX` only for the moment before it takes path's
// place; where it cannot be made without a name it has that name from the start. The process
// holds a lock (flock) on it all along, so a process that was killed leaves only temporaries that
// nobody holds: RemoveStaleTemporaries removes them, and each replace of path does so first.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                 bool (*verify)(const std::string& tempPath, void* context) = nullptr,
                 void* context = nullptr);
// The same for a document's text, written out without building it in memory first.
bool ReplaceFile(const std::string& path, const Document& doc, std::string* error = nullptr,
                 bool (*verify)(const std::string& tempPath, void* context) = nullptr,
                 void* context = nullptr);
// The same for the bytes that `produce` hands to its sink (which answers false when the write
// fails), `size` of them, or 0 when the size is not known beforehand. (The size only tells the
// injected write fault where half-way is; with 0 it fails the first write.)
bool ReplaceWith(const std::string& path, size_t size,
                 const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                 std::string* error = nullptr, bool (*verify)(const std::string& tempPath, void* context) = nullptr,
                 void* context = nullptr);

// ReplaceWith for a file written by the program's own tools rather than kept by the program: its
// temporary, where it has a name, is called `tempPrefix` and six letters or digits (for example
// ".vyrojoin.XXXXXX"), so that RemoveStaleTemporariesIn finds those left in a folder whatever file
// they were to become.
bool ReplaceWithTemporary(const std::string& path, const std::string& tempPrefix,
                          const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                          std::string* error = nullptr);

// True when a file can be created in path's folder (and path, when it exists, may be replaced):
// probed by creating and removing a temporary file there. Only a probe: a write can still fail
// for want of room.
bool CanWrite(const std::string& path);

// False, with the reason in `error`, when path is a file that the user may not write, so that
// replacing it (which needs only the right to write its folder) would go around its read-only
// mode. A process of the super-user, which the system lets write anything, is held to the file's
// permission bits: those of the owner when it owns the file, of the group when it is in the
// file's group, else of others. A missing file may be created. A path through a link that is not
// followed (see ReplaceFile) may not be replaced.
bool UserMayWrite(const std::string& path, std::string* error = nullptr);

// Removes the temporaries `.<name>.XXXXXX` of path's file (name: its file name) in its folder that
// no replace holds: those left by a process killed while it replaced the file.
void RemoveStaleTemporaries(const std::string& path);
// The same for the temporaries `<prefix>XXXXXX` in `folder` (nothing where the folder is reached
// through a link that is not followed).
void RemoveStaleTemporariesIn(const std::string& folder, const std::string& prefix);
// Whether a file name is that of a temporary `<prefix>XXXXXX` (six letters or digits).
bool IsTemporaryName(std::string_view name, std::string_view prefix);

// Reads a file's text: UTF-8 when valid (a byte-order mark dropped), else Windows-1252. A
// missing or unreadable file gives nullopt.
std::optional<std::string> ReadText(const std::string& path);

// One profile file, read once: look-ups are served from memory; WriteKey changes the document in
// memory and Flush puts every change of the session down in one atomic replace.
class File {
 public:
  // Reads the file: a regular file through Document::Open, anything else whole into memory.
  explicit File(std::string path);
  const std::string& path() const { return path_; }
  bool existed() const { return existed_; }
  Document& document() { return doc_; }
  const Document& document() const { return doc_; }

  std::string ReadKey(std::string_view section, std::string_view key) const;  // "" when missing
  // Sets the key in memory; false when it already read that value (nothing to write).
  bool WriteKey(std::string_view section, std::string_view key, std::string_view value);
  bool pending() const { return pending_; }
  // Writes the pending changes; true when there were none or they were written.
  bool Flush(std::string* error = nullptr);

 private:
  std::string path_;
  bool existed_ = false;
  bool pending_ = false;
  Document doc_;
};

// Single-key access outside a load or save: the read parses the file; the write is one atomic
// replace of the whole file (the file is created when missing), or no write at all when the key
// already reads that value. The write returns false when the file could not be written, or, with
// nothing to write, when the user may not write it (see UserMayWrite); it reads the old file in the
// folder that it then writes (see ReplaceFile).
std::string ReadKey(const std::string& path, std::string_view section, std::string_view key);
bool WriteKey(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value, std::string* error = nullptr);

// Fault injection for tests: the next `count` replaces fail at the given step, as a full disk or a
// revoked permission would make them fail. Reset() clears any plan.
namespace faults {
enum class Step { None, Create, Write, Flush, Rename };
void FailNextReplaces(Step step, int count = 1);
// Runs `step` once, in the next replace (or single-key write), after its path has been walked and
// before anything is read or written there: a test changes the folders on the path as another
// user could at that moment. Reset() clears it.
void BeforeNextWrite(std::function<void()> step);
void Reset();
// Fuzzing on throwaway files: replaces skip the flush to disk (the data is still written whole
// and renamed). Reset() does not change this.
void SkipDiskSync(bool skip);
// Replaces make their temporary files named from the start, as on a file system that makes no
// unnamed files. Reset() does not change this.
void NamedTemporaries(bool named);
}  // namespace faults

}  // namespace vyro::profile
