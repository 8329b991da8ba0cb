#include "store/collection_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "base/error.h"
#include "base/folders.h"
#include "base/large_memory.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/system.h"
#include "store/batches.h"
#include "store/collection.h"
#include "store/collection_template.h"
#include "store/error_log.h"
#include "store/file_analysis.h"
#include "store/main_window.h"
#include "store/message_calls.h"
#include "store/mod_file.h"
#include "store/slot_pool.h"

// The reader of the collection file: single keys and sections, the checks of a file's "[Vyro]"
// section, and the load of a whole collection.
namespace vyro {

using namespace collection_template;

// ---------------------------------------------------------------------------------------------
// Documents let go beside the program

namespace {

// Threads that may outlast the load that started them; `atEnd` waits for them when the program
// ends through dialogs::EndProgram, and so does the end of the process.
class ThreadsToFinish {
 public:
  explicit ThreadsToFinish(void (*atEnd)()) : atEnd_(atEnd) {}
  ~ThreadsToFinish() { Finish(); }
  void Add(std::thread thread) {
    std::lock_guard<std::mutex> lock(mutex_);
    HookEnd();
    threads_.push_back(std::move(thread));
  }
  void Finish() {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
  }

 private:
  void HookEnd() {
    if (endHooked_) return;
    endHooked_ = true;
    dialogs::BeforeEnd(atEnd_);
  }

  void (*atEnd_)();
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  bool endHooked_ = false;
};

// The documents that loads read, let go beside the program: a large file's document holds
// megabytes, and the last handle of a file that the write-back replaced gives the file's space
// back to the file system, which takes milliseconds the caller need not wait for.
ThreadsToFinish& PendingReleases() {
  static ThreadsToFinish releases([] { PendingReleases().Finish(); });
  return releases;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Single keys and sections

namespace INIModule {

std::string ReadIniKey(const std::string& section, const std::string& key, const std::string& file) {
  return profile::ReadKey(file, section, key);
}

bool WriteIniKey(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file) {
  return profile::WriteKey(file, section, key, value);
}

}  // namespace INIModule

namespace SubMain {

bool ReadIniSection(const std::string& section, std::vector<IniKey>& table, const std::string& file) {
  profile::File f(file);
  std::vector<profile::KeyView> keys = f.document().Keys(section);
  if (keys.empty()) return false;
  table.clear();
  for (const profile::KeyView& k : keys) table.push_back({std::string(k.name), std::string(k.value)});
  return true;
}

bool IsValidCollection(const std::string& file) {
  profile::File f(file);
  return IsCollectionSection(f.document().Keys("Vyro"));
}

std::string GetCollectionVersion(const std::string& file, bool& flag) {
  profile::File f(file);
  std::vector<profile::KeyView> keys = f.document().Keys("Vyro");
  switch (CheckHead(keys)) {
    case HeadCheck::Valid: break;
    case HeadCheck::Misnamed: return "Unknown and Corrupt";
    default:
      flag = false;
      return "Unknown and Corrupt";
  }
  std::string version(keys[0].value);
  flag = version.compare(0, 7, "Ver 3.1") != 0;
  return version;
}

}  // namespace SubMain

// ---------------------------------------------------------------------------------------------
// The reader

namespace {

using KeyTable = std::vector<profile::KeyView>;

// The folder of the files last queried, kept open, so that the next file of the same folder is
// queried by its name alone (the files of a collection mostly share a few folders). One for each
// thread that tests files.
class LastFolder {
 public:
  LastFolder() = default;
  LastFolder(const LastFolder&) = delete;
  LastFolder& operator=(const LastFolder&) = delete;
  ~LastFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  // QueryLocalFile(path), asked through the folder where the path names one.
  std::optional<system::FileInfo> Query(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return system::QueryLocalFile(path);
    const std::string_view folder(path.data(), slash + 1);
    if (!opened_ || folder != folder_) {
      if (fd_ >= 0) ::close(fd_);
      folder_.assign(folder);
      fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      opened_ = true;
    }
    // A folder that cannot be opened: the path is asked as it stands, and fails or not on its own.
    if (fd_ < 0) return system::QueryLocalFile(path);
    return system::QueryLocalFileIn(fd_, path.c_str() + slash + 1);
  }

 private:
  std::string folder_;
  int fd_ = -1;
  bool opened_ = false;
};

// The file test of an entry's file on the local file system: a file (not a folder) that is not
// hidden; its facts when it is one. It asks the file system only, so it is safe on several threads
// at once (each with its own `folder`).
std::optional<system::FileInfo> PlayableLocalFile(const std::string& path, LastFolder& folder) {
  std::optional<system::FileInfo> info = folder.Query(path);
  if (!info || info->isDirectory) return std::nullopt;
  // A hidden file is not taken: its name starts with ".".
  const std::string_view name = ModFile::LastNameOf(path);
  if (name.empty() || name[0] == '.') return std::nullopt;
  return info;
}

// A file's name and folder as the collection holds them. A line that is not UTF-8 is read as
// Windows-1252, the code page of the old files; but a name on this system may be bytes that are
// not UTF-8, and the collection holds such a name as those bytes. Such a line's bytes are the name
// when they name a file that is there; otherwise its reading is, as for every other line.
struct FileNameAsRead {
  std::string name, folder;
};
bool HasHighBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}
// `keys` holds the section's keys as read (KeysAt); `name` and `folder` are their places in it.
bool MayBeBytes(const KeyTable& keys, size_t name, size_t folder) {
  return (name <= keys.size() && HasHighBytes(keys[name - 1].value)) ||
         (folder <= keys.size() && HasHighBytes(keys[folder - 1].value));
}
// The name and folder as the section's bytes have them, when they differ from `read` and name a
// file that is there.
std::optional<FileNameAsRead> NameByItsBytes(profile::Document::Reader& reader, size_t section, size_t name,
                                             size_t folder, const FileNameAsRead& read,
                                             const std::function<FileNameAsRead(std::string_view, std::string_view)>& take) {
  KeyTable bytes;
  reader.KeysAsReadAt(section, bytes);
  const std::string_view n = name <= bytes.size() ? bytes[name - 1].value : std::string_view();
  const std::string_view f = folder <= bytes.size() ? bytes[folder - 1].value : std::string_view();
  FileNameAsRead asBytes = take(n, f);
  if (asBytes.name == read.name && asBytes.folder == read.folder) return std::nullopt;
  const std::string file = asBytes.folder + asBytes.name;
  if (system::IsAddress(file) || ::access(file.c_str(), F_OK) != 0) return std::nullopt;
  return asBytes;
}

// The body of a report text: the text, the support line and the number to quote.
std::string Body(const std::string& text, const std::string& number) {
  return text + SupportLine() + " with Initialisation Error " + number + "as the subject header." + "\r\n";
}

std::string ErrnoText() { return std::to_string(LastError().number); }
std::string ErrdescText() { return LastError().description; }

bool IsPlainWhole(std::string_view t) {
  size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
  if (i == t.size() || t.size() - i > 9) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// ---- positions and conversions: a step that fails is skipped, and the failure is the current
// ---- error (of the thread) until another one replaces it.

std::optional<std::string_view> At(const KeyTable& t, size_t pos) {
  if (pos < 1 || pos > t.size()) {
    SetLastError(Error(err::SubscriptOutOfRange, ErrorDescription(err::SubscriptOutOfRange)));
    return std::nullopt;
  }
  return t[pos - 1].value;
}
// The failure of a conversion of an empty value (a key left empty, as the template leaves many),
// as the conversion itself would raise it, without raising it.
bool EmptyFails() {
  SetLastError(Error(err::TypeMismatch, ErrorDescription(err::TypeMismatch)));
  return false;
}
template <class Convert>
bool Try(Convert&& convert) {
  try {
    convert();
    return true;
  } catch (const Error& e) {
    SetLastError(e);
    return false;
  }
}
// Whole numbers of the given range: plain digits directly, anything else as the program's
// conversions read it (fractions to the nearest, halves to even).
template <class T>
bool ToWhole(std::optional<std::string_view> v, T& out) {
  if (!v) return false;
  if (v->empty()) return EmptyFails();
  if (IsPlainWhole(*v)) {
    long n = 0;
    std::from_chars(v->data(), v->data() + v->size(), n);
    if (n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max()) {
      out = T(n);
      return true;
    }
  }
  return Try([&] {
    Variant text{std::string(*v)};
    out = sizeof(T) == 2 ? T(text.toInteger()) : T(text.toLong());
  });
}
bool ToTruth(std::optional<std::string_view> v, bool& out) {
  if (!v) return false;
  if (v->empty()) return EmptyFails();
  if (EqualsNoCase(*v, "True") || EqualsNoCase(*v, "False")) {
    out = v->size() == 4;
    return true;
  }
  return Try([&] { out = Variant(std::string(*v)).toBool(); });
}
// The TRUE/FALSE test: 1 for "TRUE", 0 for "FALSE", -1 for anything else.
int TrueFalse(std::optional<std::string_view> v) {
  if (!v) return -1;
  std::string t = UCase(Trim(*v));
  return t == "TRUE" ? 1 : t == "FALSE" ? 0 : -1;
}
// A general value: the text as read; an empty value is unset and leaves the property alone.
std::optional<Variant> General(std::optional<std::string_view> v) {
  if (!v || v->empty()) return std::nullopt;
  return Variant(std::string(*v));
}
bool Unset(std::optional<std::string_view> v) { return !v || v->empty(); }

// ---- entries

// The four sections of an entry, in the order they are read and checked.
enum class EntryPart : uint8_t { Main = 1, Audio, Looping, Display };

// What the reading of one entry came to.
struct ReadEntry {
  std::unique_ptr<Movie> movie;
  EntryPart missing{};        // the first of its sections that is missing (the entry is damaged)
  bool address = false;       // its name is an address: kept without a file test
  bool probed = false;        // its file was tested (and analysed) beside the reading
  bool playable = false;      // what the test found
  std::exception_ptr failure;  // what the reading raised besides conversion errors
};

// Reads entry `i` with `reader` into `out`, as the load takes an entry: every section in turn,
// each value converted into its property. The conversions' errors are the thread's current
// error, as they would be on the load's own thread. Safe on several threads at once.
void ReadOneEntry(int i, profile::Document::Reader& reader, KeyTable& keys, const std::string& programFolder,
                  ReadEntry& out) {
  // The keys of one of the entry's sections; none when it is missing, which ends the entry.
  size_t index = profile::Document::npos;
  auto section = [&](std::string_view part, EntryPart which) -> const KeyTable* {
    index = reader.SectionIndex(NumberedName("Movie", i, part).view());
    reader.KeysAt(index, keys);
    if (!keys.empty()) return &keys;
    out.missing = which;
    return nullptr;
  };
  auto entry = std::make_unique<Movie>();
  Movie& m = *entry;
  int16_t i16 = 0;
  int32_t i32 = 0;
  bool b = false;

  const KeyTable* mainKeys = section("Main", EntryPart::Main);
  if (!mainKeys) return;
  const KeyTable& main = *mainKeys;
  if (auto v = At(main, 1)) m.MovieName(ModFile::FileNameOf(*v));
  if (auto v = At(main, 2)) {
    std::string path = Trim(*v);
    m.Path(path == "CURRDIR" ? programFolder : path);
  }
  const bool mayBeBytes = MayBeBytes(main, 1, 2);
  if (ToWhole(At(main, 3), i16)) m.Orderinplaylist(i16);
  if (auto v = General(At(main, 4))) m.Notes(*v);
  if (ToTruth(At(main, 5), b)) m.IsTrueQT4(b);
  if (ToWhole(At(main, 6), i32)) m.Playspeed(i32);
  if (auto v = At(main, 7); v && !v->empty()) {
    m.AltName(std::string(*v));
  } else {
    m.AltName(" ");
  }
  if (ToTruth(At(main, 8), b)) m.DispChange(b);
  if (ToWhole(At(main, 9), i32)) m.Dsize(i32);
  if (ToWhole(At(main, 10), i32)) m.XPos(i32);
  if (ToWhole(At(main, 11), i32)) m.Ypos(i32);
  if (ToTruth(At(main, 12), b)) m.IsTrueRM(b);
  if (ToWhole(At(main, 13), i32)) m.Vsize(i32);
  if (ToTruth(At(main, 14), b)) m.IsHTML(b);
  if (ToWhole(At(main, 15), i32)) m.PanUp(i32);
  if (ToWhole(At(main, 16), i32)) m.PanLeft(i32);
  if (mayBeBytes) {
    // The views of `main` go with the next look-up of the reader.
    const auto take = [&](std::string_view name, std::string_view folder) {
      const std::string path = Trim(folder);
      return FileNameAsRead{ModFile::FileNameOf(name), path == "CURRDIR" ? programFolder : path};
    };
    if (auto bytes = NameByItsBytes(reader, index, 1, 2, {m.MovieName(), m.Path()}, take)) {
      m.MovieName(bytes->name);
      m.Path(bytes->folder);
    }
  }

  const KeyTable* audioKeys = section("Audio", EntryPart::Audio);
  if (!audioKeys) return;
  const KeyTable& audio = *audioKeys;
  if (ToWhole(At(audio, 1), i16)) m.volume(i16);
  if (auto v = General(At(audio, 2))) m.Balance(*v);

  const KeyTable* loopingKeys = section("Looping", EntryPart::Looping);
  if (!loopingKeys) return;
  const KeyTable& looping = *loopingKeys;
  if (auto v = General(At(looping, 1))) m.LoopEnd(*v);
  if (ToTruth(At(looping, 2), b)) m.LoopForever(b);
  if (ToTruth(At(looping, 3), b)) m.LoopOnce(b);
  if (auto v = General(At(looping, 4))) m.LoopStart(*v);
  if (auto v = General(At(looping, 5))) m.DurationFrames(*v);
  if (auto v = General(At(looping, 6))) m.DurationTime(*v);

  const KeyTable* displayKeys = section("Display", EntryPart::Display);
  if (!displayKeys) return;
  const KeyTable& display = *displayKeys;
  if (auto v = General(At(display, 1))) m.ZoomLevel(*v);
  if (auto v = General(At(display, 2))) m.Resolution(*v);
  if (ToTruth(At(display, 3), b)) m.PlayFullScreen(b);
  if (ToWhole(At(display, 4), i32)) m.Playsize(i32);
  if (auto v = At(display, 5)) m.Size(std::string(*v));
  if (ToTruth(At(display, 6), b)) m.Displaytext(b);
  if (auto v = General(At(display, 7))) m.TexttoDisplay(*v);

  out.address = m.MovieName().find("://") != std::string::npos;
  out.movie = std::move(entry);
}

// The file test of an entry read, with the analysis of a file found written into the entry (the
// kind of program it holds is left to be read when it is first asked for: one status query here
// instead of four calls).
void ProbeEntry(ReadEntry& e, DateTexts& dates, LastFolder& folder) {
  const std::optional<system::FileInfo> info = PlayableLocalFile(e.movie->Path() + e.movie->MovieName(), folder);
  e.playable = info.has_value();
  if (e.playable) ApplyLocalFileInfo(*e.movie, *info, dates);
  e.probed = true;
}

using store::ForEachInBatches;

// The entries a thread of the load takes at least: reading and testing one costs 6-8 us, and a new
// thread with its own stack and memory costs the process milliseconds of processor time (its
// fresh pages above all), which a thousand entries read on two threads do not win back.
constexpr int kEntriesPerThread = 1024;
// The entries whose room is made in one piece of memory: room for more is made beside the clips.
constexpr size_t kEntriesPerRegion = store::SlotPool::kRegion / sizeof(Movie);
// The largest document that the load lets go itself: a thread costs about as much as letting go
// of a few hundred sections.
constexpr size_t kSectionsReleasedHere = 256;

class Loader {
 public:
  explicit Loader(std::string path) : file_(std::make_shared<profile::File>(std::move(path))) {}
  ~Loader() {
    if (writer_.joinable()) writer_.join();
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  void Run();
  // Lets the document go on a thread of its own (see PendingReleases), or here when it is small
  // enough to go faster than a thread starts, or when no thread can be made.
  void ReleaseLater() {
    if (file_->document().SectionCount() <= kSectionsReleasedHere) {
      file_.reset();
      return;
    }
    auto release = [file = std::move(file_)]() mutable { file.reset(); };
    try {
      PendingReleases().Add(std::thread(std::move(release)));
    } catch (const std::system_error&) {
    }
  }

 private:
  // A text setting: the value as read, or `fallback` (written back) when it is unset.
  void TextOr(std::optional<std::string_view> v, void (Vyro2::*set)(const std::string&), const char* section,
              const char* key, const std::string& fallback) {
    if (Unset(v)) {
      (gSettings.*set)(fallback);
      WriteBack(section, key, fallback);
    } else {
      (gSettings.*set)(std::string(*v));
    }
  }
  // A TRUE/FALSE setting: as read, or `fallback` (written back) for any other value.
  void FlagOr(std::optional<std::string_view> v, void (Vyro2::*set)(const bool&), const char* section,
              const char* key, bool fallback) {
    switch (TrueFalse(v)) {
      case 1: (gSettings.*set)(true); break;
      case 0: (gSettings.*set)(false); break;
      default:
        (gSettings.*set)(fallback);
        WriteBack(section, key, fallback ? "True" : "False");
    }
  }

  // The keys of a settings section into `into`. The sections are mostly asked for in file order,
  // so the one after the last found is tried first.
  const KeyTable& Section(std::string_view name, KeyTable& into);
  KeyTable Section(std::string_view name) {
    KeyTable t;
    Section(name, t);
    return t;
  }
  // A key set back into the file, when it does not read that value already.
  void WriteBack(const std::string& section, const std::string& key, const std::string& value) {
    file_->WriteKey(section, key, value);
  }
  // Puts the write-backs down, or waits for the writing started earlier to end: true when they
  // reached the file (or there were none). Only the error log default reports a failure; the
  // other write-backs fail silently and the load goes on.
  bool Flush() {
    flushed_ = true;
    if (writer_.joinable()) {
      writer_.join();
    } else {
      *written_ = file_->Flush();
    }
    return *written_;
  }
  // The put-down of the write-backs, to run beside the program: it holds the file and its outcome.
  auto PutDown() const {
    return [file = file_, written = written_] { *written = file->Flush(); };
  }
  // Starts putting the write-backs down beside the reading of clips and entries, which only read
  // the document: every write-back is made before them. The writing holds the file and its
  // outcome itself.
  void StartFlush() {
    if (!file_->pending()) return;
    flushed_ = true;
    try {
      writer_ = std::thread(PutDown());
    } catch (const std::system_error&) {
      *written_ = file_->Flush();
    }
  }
  // The error log default's write-back whose outcome is still to be reported: waits for it, and
  // reports error 17 when it failed, with the error that stood when it was made. Called before
  // anything else is reported, so the reports keep their order.
  void Settle();
  // The end of the load: the write-backs still being put down, which report nothing, are waited
  // for.
  void EndWriteBacks() {
    if (writer_.joinable()) writer_.join();
  }

  [[noreturn]] void Fatal(const std::string& windowText, const std::string& heading, const std::string& logText);
  [[noreturn]] void NotCollection(std::string text, int number, const std::string& logText);
  [[noreturn]] void OutOfMemory();

  void ReadVyro(const KeyTable& t);
  void ReadUser();
  void ReadFonts();
  void ReadDirectories();
  void ReadAudioAnimation();
  void ReadPrefs();
  void ReadClips();
  void ReadEntries();
  bool IsPlayableFile(const std::string& path);

  std::shared_ptr<profile::File> file_;  // shared with the write-back being put down
  std::thread writer_;  // the write-backs being put down
  std::shared_ptr<bool> written_ = std::make_shared<bool>(true);  // what the last put-down came to
  bool flushed_ = false;  // a put-down was made or started since the error log default was set
  size_t nextSection_ = 0;  // the settings section after the last one found
  // The error log default waits to be put down with the other settings' write-backs, and its
  // outcome to be reported; the error that stood when it was made.
  bool errorLogPending_ = false;
  LastErrorInfo errorLogError_;
  // The new entries of this load that were analysed beside the reading, by position in gMovies.
  std::vector<bool> analysed_;
  LastFolder lastFolder_;  // of the files this thread tested
};

const KeyTable& Loader::Section(std::string_view name, KeyTable& into) {
  try {
    const profile::Document& doc = file_->document();
    const size_t index = doc.SectionIndex(name, nextSection_);
    if (index != profile::Document::npos) nextSection_ = index + 1;
    doc.KeysAt(index, into);
    return into;
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void Loader::OutOfMemory() {
  Error e(err::OutOfMemory, ErrorDescription(err::OutOfMemory));
  SetLastError(e);
  Flush();
  Settle();
  SubMain::LogError(LoadResString(177) + ErrnoText() + " " + ErrdescText(), true, false);
  dialogs::EndProgram(1);  // not reached: a fatal log ends the program
}

void Loader::Fatal(const std::string& windowText, const std::string& heading, const std::string& logText) {
  Flush();
  Settle();
  SubMain::ShowMessageWindow(windowText, "Vyroplex Viewer", heading, 0);
  SubMain::LogError(logText, true, false);
  dialogs::EndProgram(1);  // not reached: a fatal log ends the program
}

void Loader::NotCollection(std::string text, int number, const std::string& logText) {
  Flush();
  SubMain::ReportInitError(text, int16_t(number), logText, true);
  dialogs::EndProgram(1);
}

void Loader::Settle() {
  if (!errorLogPending_) return;
  errorLogPending_ = false;
  const bool written = writer_.joinable() || !flushed_ ? Flush() : *written_;
  if (written) return;
  const LastErrorInfo now = LastError();
  LastError() = errorLogError_;
  std::string text = "Unable to write to disk or sharing violation (Non Fatal) - Please check the access rights. ";
  SubMain::ReportInitError(text, 17, LoadResString(170), false);
  LastError() = now;
}

void Loader::Run() {
  ClearLastError();
  // A save or write-back of this file that was killed half-way left its temporary file.
  profile::RemoveStaleTemporaries(file_->path());
  const KeyTable vyro = Section("Vyro");
  // A file that is no collection ends the program before anything of it is taken.
  switch (CheckHead(vyro)) {
    case HeadCheck::Valid: break;
    case HeadCheck::Missing:
      NotCollection(LoadResString(117) + LoadResString(118) + LoadResString(119) + LoadResString(120), 6,
                    LoadResString(121));
    case HeadCheck::WrongCount: NotCollection(LoadResString(122) + "\r\n", 7, LoadResString(123));
    case HeadCheck::Misnamed: NotCollection(LoadResString(122), 8, LoadResString(124));
  }
  ReadVyro(vyro);
  ReadUser();
  ReadFonts();
  ReadDirectories();
  ReadAudioAnimation();
  ReadPrefs();
  StartFlush();
  // The room for the entries is made ready for as many as the file says it holds and can hold
  // (four sections each): beside the clips when it takes more than one region, else here, in
  // less time than a thread takes to start.
  const size_t declared = std::min(size_t(std::max<int>(gSettings.MoviesInGroup(), 0)), file_->document().SectionCount() / 4);
  const size_t entries = declared + size_t(gMovies.Count());
  std::thread room;
  if (entries > kEntriesPerRegion) {
    try {
      room = std::thread([entries] { Movie::ReserveRoom(entries); });
    } catch (const std::system_error&) {
      Movie::ReserveRoom(entries);
    }
  } else {
    Movie::ReserveRoom(entries);
  }
  ReadClips();
  if (room.joinable()) room.join();
  ReadEntries();
  Settle();
  const int n = gMovies.Count();
  for (int i = 1; i <= n; ++i)
    if (!(size_t(i) < analysed_.size() && analysed_[size_t(i)])) SubMain::AnalyseFile(int16_t(i));
  EndWriteBacks();
}

void Loader::ReadVyro(const KeyTable& t) {
  // The version is always the program's own; a file never run shows the first-run window once.
  gSettings.ProgramVersion(ProgramVersionText());
  std::optional<std::string_view> version = At(t, 1);
  if (version && *version == "NOT RUN") {
    if (MainWindow* w = TheMainWindow()) w->frmreq_ShowModal();
    gSettings.ProgramVersion(ProgramVersionText());
    WriteBack("Vyro", "ProgramVersion", ProgramVersionText());
  }
  gSettings.RunMode("CREATOR");

  std::optional<std::string_view> log = At(t, 3);
  std::string logText = log ? Trim(*log) : std::string();
  if (logText.empty()) {
    logText = ProgramFolderText() + "VyroError.Log";
    gSettings.ErrorLog(logText);
    WriteBack("Vyro", "ErrorLog", logText);
    // This write-back's own outcome decides the report (a full disk or a read-only file fails
    // it; the file then stays as it was). When no other report can come before the end of the
    // settings, it goes down with the other settings' write-backs and is reported before anything
    // that follows; else it is put down at once.
    errorLogError_ = LastError();
    flushed_ = false;
    const profile::Document& doc = file_->document();
    bool quiet = true;
    for (const char* name : {"Fonts", "Directories", "AudioAnimation", "Prefs"})
      quiet = quiet && !doc.Keys(name).empty();
    errorLogPending_ = true;
    if (!quiet) Settle();
  } else {
    // Kept as read; the error log itself only appends to a ".log" file in a folder that exists.
    gSettings.ErrorLog(logText);
  }

  std::optional<std::string_view> startup = At(t, 5);
  std::string startupText = startup ? Trim(*startup) : std::string();
  gSettings.DefaultStartupVid(startupText == "NO DEFAULT" ? std::string() : startupText);

  // The number of entries; anything that is not a whole number of the entry range reads no entry.
  int16_t count = -1;
  std::optional<std::string_view> declared = At(t, 6);
  if (!(declared && IsNumeric(*declared) && ToWhole(declared, count))) count = -1;
  gSettings.MoviesInGroup(count);

  gSettings.Support(SupportLine());
  gSettings.DelayTimer(0);
}

void Loader::ReadUser() {
  const KeyTable t = Section("User");
  gSettings.ReplyTo(kReplyToAddress);
  gSettings.UserName("Unknown");
  gSettings.Organisation("Unknown");

  TextOr(At(t, 4), &Vyro2::EMail, "User", "EMail", "Unknown");
  FlagOr(At(t, 6), &Vyro2::MuteAtStart, "User", "MuteAtStart", false);
  TextOr(At(t, 7), &Vyro2::DisplayColor, "User", "DisplayColor", "&H00FF0000&");

  gSettings.AcceptedAgreement(true);
  WriteBack("User", "AcceptedAgreement", "True");

  // Every load counts one start in the file; the property keeps the count as it stood.
  std::optional<std::string_view> used = At(t, 9);
  int16_t uses = 0;
  if (used && IsNumeric(*used) && ToWhole(used, uses)) {
    gSettings.NoofUses(uses);
    gSettings.TimesUsedInFile = int32_t(uses) + 1;
    WriteBack("User", "TimesUsed", std::to_string(gSettings.TimesUsedInFile));
  } else {
    gSettings.NoofUses(0);
  }
  if (gSettings.NoofUses() < 1) {
    gSettings.NoofUses(1);
    gSettings.TimesUsedInFile = 1;
    WriteBack("User", "TimesUsed", "1");
  }
}

void Loader::ReadFonts() {
  const KeyTable t = Section("Fonts");
  if (t.empty()) {
    const std::string w = Body("Unable to write to disk or sharing violation (Non Fatal) - Please check the access rights. ", "031 ");
    SubMain::ShowMessageWindow(w, "Vyroplex Viewer", "<<ERR031>> - Font Read Failure ", 0);
    SubMain::LogError(LoadResString(171) + w, false, false);
  }
  if (std::optional<Variant> font = General(At(t, 1)); font && !font->toString().empty()) {
    gSettings.TextFont(*font);
  } else {
    gSettings.TextFont(Variant("Ariel"));
    WriteBack("Fonts", "Font", "Ariel");
  }
  if (std::optional<Variant> size = General(At(t, 2))) {
    gSettings.TextSize(*size);
  } else {
    gSettings.TextSize(Variant::Integer(10));
    WriteBack("Fonts", "Size", "10");
  }
  TextOr(At(t, 3), &Vyro2::TextColor, "Fonts", "Color", "&H00FF0000&");
  if (std::optional<Variant> style = General(At(t, 4))) {
    gSettings.TextStyle(*style);
  } else {
    gSettings.TextStyle(Variant("Regular"));
    WriteBack("Fonts", "Style", "Regular");
  }
}

void Loader::ReadDirectories() {
  const KeyTable t = Section("Directories");
  if (t.empty()) {
    const std::string w = Body("Unable to write to disk or sharing violation (Non Fatal) - Please check the access rights. ", "031 ");
    SubMain::ShowMessageWindow(w, "Vyroplex Viewer", "<<ERR031>> - Bmp Save Failure ", 0);
    SubMain::LogError("<<ERR031>> - Bmp Save Failure Errc=" + ErrnoText() + " Erd=" + ErrdescText() + w, false, false);
  }
  const std::string folder = ProgramFolder().string();
  TextOr(At(t, 1), &Vyro2::JoinSaveAs, "Directories", "JoinSaveAs", folder);
  TextOr(At(t, 2), &Vyro2::LoadFrom, "Directories", "LoadFrom", folder);
}

void Loader::ReadAudioAnimation() {
  const KeyTable t = Section("AudioAnimation");
  if (t.empty())
    SubMain::LogError("<<ERR031>> - AudioAnimation Read Failure Errc=" + ErrnoText() + " Erd=" + ErrdescText() +
                          Body("INI Read Error", "031 "),
                      false, false);
  FlagOr(At(t, 1), &Vyro2::CDAutoAnim, "AudioAnimation", "AutoAnimation", true);
  FlagOr(At(t, 4), &Vyro2::AnimMovRand, "AudioAnimation", "Random", true);
  FlagOr(At(t, 5), &Vyro2::ShowVids, "AudioAnimation", "ShowVids", true);
}

void Loader::ReadPrefs() {
  const KeyTable t = Section("Prefs");
  if (!t.empty()) {
    if (auto v = At(t, 1)) gSettings.SkinPath(std::string(*v));
    if (auto v = At(t, 2)) gSettings.DefZoom(std::string(*v));
    bool b = false;
    if (ToTruth(At(t, 4), b)) gSettings.ShowPlayList(b);
    if (ToTruth(At(t, 5), b)) gSettings.UseWMPfirst(b);
    if (auto v = At(t, 6)) gSettings.TitleDispClr(std::string(*v));
    if (ToTruth(At(t, 7), b)) gSettings.LoopPreviews(b);
    if (ToTruth(At(t, 8), b)) gSettings.CDDBMode(b);
  } else {
    SubMain::LogError("<<ERR031>> - Prefs Read Failure Errc=" + ErrnoText() + " Erd=" + ErrdescText() +
                          Body("INI Read Error", "131 "),
                      false, false);
    gSettings.SkinPath("");
    gSettings.DefZoom("100");
    gSettings.ShowPlayList(true);
    gSettings.UseWMPfirst(false);
    gSettings.TitleDispClr("65280");
    gSettings.LoopPreviews(true);
    gSettings.CDDBMode(false);
  }
  FlagOr(At(t, 3), &Vyro2::LoopCol, "Prefs", "LoopCol", false);
}

// A media file the collection can hold: found, and neither a folder nor hidden. Addresses and the
// tracks of a CD drive are answered by the look-up itself.
bool Loader::IsPlayableFile(const std::string& path) {
  if (system::IsAddress(path) || cd::IsInCdDrive(path)) return system::FindFileName(path).has_value();
  return PlayableLocalFile(path, lastFolder_).has_value();
}

void Loader::ReadClips() {
  // Read beside the write-back: through a reader, which keeps nothing in the document.
  profile::Document::Reader reader(file_->document());
  const std::string programFolder = ProgramFolderText();
  KeyTable t;
  for (int n = 1; n <= 250; ++n) {
    AudMovies clip;
    size_t index = profile::Document::npos;
    try {
      index = reader.SectionIndex(NumberedName("AudMovie", n, "").view());
      reader.KeysAt(index, t);
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    }
    if (t.empty()) break;
    if (auto v = At(t, 1)) clip.MovieName(Trim(*v));
    if (auto v = At(t, 2)) {
      std::string path = Trim(*v);
      clip.Path(EqualsNoCase(path, "CURRDIR") ? programFolder : path);
    }
    const bool mayBeBytes = MayBeBytes(t, 1, 2);
    if (auto v = General(At(t, 3))) clip.MoviePlayTime(*v);
    if (auto v = General(At(t, 4))) clip.Playspeed(*v);
    int16_t i16 = 0;
    if (ToWhole(At(t, 5), i16)) clip.PlayCount(i16);
    if (auto v = General(At(t, 6))) clip.ZoomLevel(*v);
    if (auto v = General(At(t, 7))) clip.LoopEnd(*v);
    if (auto v = General(At(t, 8))) clip.LoopStart(*v);
    bool b = false;
    if (ToTruth(At(t, 9), b)) clip.PlayFullScreen(b);
    int32_t i32 = 0;
    if (ToWhole(At(t, 10), i32)) clip.Size(i32);
    if (ToWhole(At(t, 11), i32)) clip.XPos(i32);
    if (ToWhole(At(t, 12), i32)) clip.Ypos(i32);
    if (mayBeBytes) {
      const auto take = [&](std::string_view name, std::string_view folder) {
        const std::string path = Trim(folder);
        std::string withSlash = EqualsNoCase(path, "CURRDIR") ? programFolder : path;
        if (withSlash.empty() || withSlash.back() != '/') withSlash += "/";
        return FileNameAsRead{Trim(name), withSlash};
      };
      std::string folder = clip.Path();
      if (folder.empty() || folder.back() != '/') folder += "/";
      if (auto bytes = NameByItsBytes(reader, index, 1, 2, {clip.MovieName(), folder}, take)) {
        clip.MovieName(bytes->name);
        clip.Path(bytes->folder);
      }
    }
    if (clip.Path().empty() || clip.Path().back() != '/') clip.Path(clip.Path() + "/");

    if (IsPlayableFile(clip.Path() + clip.MovieName())) {
      if (!Trim(clip.MovieName()).empty()) gAudMovies.Add(std::move(clip));
    } else {
      Settle();
      SubMain::LogError("<<ERR037>> - The File " + clip.Path() + clip.MovieName() +
                            " for use during Audio Playback has been moved and Vyro now no longer knows where "
                            "this file is. Vyro has therefore skipped this file from the load sequence.",
                        false, false);
    }
  }
}

void Loader::ReadEntries() {
  const std::string programFolder = ProgramFolderText();
  const int count = std::max<int>(gSettings.MoviesInGroup(), 0);
  // Without any CD drive no file lies in one: the entries' files are tested beside the reading.
  const bool anyCdDrive = count > 0 && !cd::current().drives().empty();

  // First the entries are read on a few threads, up to the first damaged one, each file tested
  // and analysed by the thread that read its entry; then, in order, each entry's errors become
  // this thread's, and it is kept or reported missing; last, a damaged entry ends the program, as
  // it would have had the entries been taken one by one on this thread.
  // Filled on several threads at once: whole regions rather than a fresh page at a time.
  std::vector<ReadEntry, LargeArrayAllocator<ReadEntry>> read(static_cast<size_t>(count));
  std::atomic<int> firstDamaged{INT_MAX};
  // The last error the reading of each entry raised, by entry (few entries raise one).
  std::mutex errorsMutex;
  std::vector<std::pair<int, LastErrorInfo>> errors;
  const profile::Document& doc = file_->document();
  const LastErrorInfo before = LastError();  // this thread reads entries too
  try {
    ForEachInBatches(
        count,
        [&] {
          return [&, reader = std::make_shared<profile::Document::Reader>(doc), keys = std::make_shared<KeyTable>(),
                  dates = std::make_shared<DateTexts>(), folder = std::make_shared<LastFolder>()](int k) {
            ReadEntry& e = read[size_t(k)];
            ClearLastError();
            try {
              ReadOneEntry(k + 1, *reader, *keys, programFolder, e);
            } catch (...) {
              e.movie.reset();
              e.failure = std::current_exception();
            }
            if (LastError().number != 0) {
              std::lock_guard<std::mutex> lock(errorsMutex);
              errors.emplace_back(k, LastError());
            }
            if (!e.movie) {
              int seen = firstDamaged.load();
              while (k < seen && !firstDamaged.compare_exchange_weak(seen, k)) {
              }
              return;
            }
            // A track of a CD image (a path in its sheet's folder) is asked of the image, below.
            const std::string file = e.movie->Path() + e.movie->MovieName();
            if (anyCdDrive || e.address || system::IsAddress(file) || cd::MayLieInImageFolder(file)) return;
            try {
              ProbeEntry(e, *dates, *folder);
            } catch (...) {
              e.probed = false;  // tested again the ordinary way
            }
          };
        },
        [&](int k) { return k < firstDamaged.load(std::memory_order_relaxed); }, kEntriesPerThread);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  LastError() = before;
  std::sort(errors.begin(), errors.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // In order: each entry's errors, then the damaged entry.
  const int readCount = std::min(count, firstDamaged.load());
  size_t nextError = 0;
  std::function<void()> damaged;
  for (int k = 0; k <= std::min(count - 1, readCount); ++k) {
    while (nextError < errors.size() && errors[nextError].first == k) LastError() = errors[nextError++].second;
    if (k < readCount) {
      gStartupPending = true;
      continue;
    }
    ReadEntry& e = read[size_t(k)];
    if (e.failure) {
      try {
        std::rethrow_exception(e.failure);
      } catch (const std::bad_alloc&) {
        OutOfMemory();
      }
    }
    switch (e.missing) {
      case EntryPart::Main: {
        const std::string w = Body(LoadResString(172), "033 ");
        damaged = [this, w, log = w + "<<ERR033>> - " + LoadResString(173) + ErrnoText() + " " + ErrdescText()] {
          Fatal(w, "<<ERR033>> - " + LoadResString(173), log);
        };
        break;
      }
      case EntryPart::Audio: {
        const std::string w = Body("Corrupt Audio Descriptions. ", "034 ");
        damaged = [this, w, log = w + "<<ERR034>> - Corrupt Audio Failure " + ErrnoText() + " " + ErrdescText()] {
          Fatal(w, "<<ERR034>> - Corrupt Audio Failure ", log);
        };
        break;
      }
      case EntryPart::Looping: {
        const std::string w = Body("Corrupt Looping Descriptions. ", "035 ");
        damaged = [this, w, log = w + LoadResString(174) + ErrnoText() + " " + ErrdescText()] {
          Fatal(w, "<<ERR035>> - Corrupt Looping Failure ", log);
        };
        break;
      }
      case EntryPart::Display: {
        const std::string w = Body(LoadResString(175), "036 ");
        damaged = [this, w, log = "<<ERR036>> - Corrupt Display Failure " + ErrnoText() + " " + ErrdescText() + w] {
          Fatal(w, "<<ERR036>> - Corrupt Display Failure ", log);
        };
        break;
      }
    }
  }

  // With a CD drive, the files on it are asked of the drive, here on this thread (below); every
  // other file is tested on a few threads.
  if (anyCdDrive) {
    std::vector<int> toProbe;
    for (int k = 0; k < readCount; ++k) {
      const ReadEntry& e = read[size_t(k)];
      const std::string file = e.movie->Path() + e.movie->MovieName();
      if (!e.address && !system::IsAddress(file) && !cd::IsInCdDrive(file)) toProbe.push_back(k);
    }
    try {
      ForEachInBatches(
          int(toProbe.size()),
          [&] {
            return [&, dates = std::make_shared<DateTexts>(), folder = std::make_shared<LastFolder>()](int j) {
              try {
                ProbeEntry(read[size_t(toProbe[size_t(j)])], *dates, *folder);
              } catch (...) {
                read[size_t(toProbe[size_t(j)])].probed = false;
              }
            };
          },
          [](int) { return true; }, kEntriesPerThread);
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    }
  }

  Settle();
  analysed_.assign(size_t(gMovies.Count() + readCount) + 1, false);
  for (int k = 0; k < readCount; ++k) {
    ReadEntry& e = read[size_t(k)];
    bool keep = true;
    if (!e.address) keep = e.probed ? e.playable : IsPlayableFile(e.movie->Path() + e.movie->MovieName());
    if (keep) {
      gMovies.Add(std::move(e.movie));
      analysed_[size_t(gMovies.Count())] = e.probed;  // its facts are in it already
    } else {
      const std::string file = e.movie->Path() + e.movie->MovieName();
      // A CD track: what is missing (the image, the disc, the track) is said too.
      const std::string why = cd::IsInCdDrive(file) ? cd::WhyNoTrack(file) : std::string();
      dialogs::MsgBox("The File " + file +
                          " has been moved or no longer exists. Vyro has skipped this file from the load "
                          "sequence. This movie will no longer form part of this collection if saved." +
                          (why.empty() ? std::string() : "\r\n\r\n" + why),
                      dialogs::OKOnly, "Vyro Warning ! - Missing Movie File");
      SubMain::LogError("<<ERR037>> - The File " + file +
                            " has been moved and Vyro now no longer knows where this file is. Vyro has "
                            "therefore skipped this file from the load sequence.",
                        false, false);
    }
  }
  if (damaged) damaged();
}

}  // namespace

namespace SubMain {

void LoadCollectionIni(const std::string& file) {
  std::string path = file;
  if (path.empty()) {
    if (!gCollFile.empty() && gCollFile.front() == '/')
      path = gCollFile;
    else
      path = ProgramFolderText() + gCollFile;
  }
  Loader loader(path);
  loader.Run();
  loader.ReleaseLater();
}

}  // namespace SubMain
}  // namespace vyro
