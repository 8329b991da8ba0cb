#include "store/collection_file.h"

#include <atomic>
#include <charconv>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "base/error.h"
#include "base/folders.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/system.h"
#include "store/collection.h"
#include "store/collection_template.h"
#include "store/error_log.h"
#include "store/file_analysis.h"
#include "store/main_window.h"
#include "store/message_window.h"
#include "store/mod_file.h"

// The reader of the collection file: single keys and sections, the checks of a file's "[Vyro]"
// section, and the load of a whole collection.
namespace vyro {

using namespace collection_template;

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

// The file test and analysis of an entry's file on the local file system: a file (not a folder)
// that is not hidden. It asks the file system only, so it is safe on several threads at once.
bool IsPlayableLocalFile(const std::string& path, FileFacts* facts) {
  system::BinaryKind kind = system::BinaryKind::NotProgram;
  const std::optional<system::FileInfo> info = system::QueryLocalFile(path, facts ? &kind : nullptr);
  if (!info || info->isDirectory) return false;
  const std::string name = ModFile::FileNameOf(path);
  if (name.empty() || name[0] == '.') return false;  // a hidden file is not taken
  if (facts) *facts = FileFactsOf(info, kind);
  return true;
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

class Loader {
 public:
  explicit Loader(std::string path) : file_(std::move(path)) {}
  ~Loader() {
    if (writer_.joinable()) writer_.join();
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  void Run();

 private:
  // ---- positions and conversions: a step that fails is skipped, and the failure is the
  // ---- current error until another one replaces it.
  std::optional<std::string_view> At(const KeyTable& t, size_t pos) {
    if (pos < 1 || pos > t.size()) {
      SetLastError(Error(err::SubscriptOutOfRange, ErrorDescription(err::SubscriptOutOfRange)));
      return std::nullopt;
    }
    return t[pos - 1].value;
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
  static bool Unset(std::optional<std::string_view> v) { return !v || v->empty(); }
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

  // The keys of a section into `into`. The sections are mostly asked for in file order, so the
  // one after the last found is tried first.
  const KeyTable& Section(std::string_view name, KeyTable& into);
  KeyTable Section(std::string_view name) {
    KeyTable t;
    Section(name, t);
    return t;
  }
  void WriteBack(const std::string& section, const std::string& key, const std::string& value) {
    file_.WriteKey(section, key, value);
  }
  // Puts the write-backs down, or waits for the writing started earlier to end: true when they
  // reached the file (or there were none). Only the error log default reports a failure; the
  // other write-backs fail silently and the load goes on.
  bool Flush() {
    if (writer_.joinable()) {
      writer_.join();
      return written_;
    }
    return file_.Flush();
  }
  // Starts putting the write-backs down beside the reading of clips and entries, which only read
  // the document: every write-back is made before them.
  void StartFlush() {
    if (!file_.pending()) return;
    try {
      writer_ = std::thread([this] { written_ = file_.Flush(); });
    } catch (const std::system_error&) {
      written_ = file_.Flush();
    }
  }

  [[noreturn]] void Fatal(const std::string& windowText, const std::string& heading, const std::string& logText);
  [[noreturn]] void NotCollection(std::string text, int number, const std::string& logText);

  void ReadVyro(const KeyTable& t);
  void ReadUser();
  void ReadFonts();
  void ReadDirectories();
  void ReadAudioAnimation();
  void ReadPrefs();
  void ReadClips();
  void ReadEntries();
  bool IsPlayableFile(const std::string& path, FileFacts* facts = nullptr);

  profile::File file_;
  // The facts of the files of the entries this load added, by position in gMovies, found by the
  // same query that checked the file is there.
  std::vector<std::optional<FileFacts>> facts_;
  std::thread writer_;  // the write-backs being put down
  bool written_ = true;  // what the writer's put-down came to
  size_t nextSection_ = 0;  // the section after the last one found
};

const KeyTable& Loader::Section(std::string_view name, KeyTable& into) {
  try {
    const profile::Document& doc = file_.document();
    const size_t index = doc.SectionIndex(name, nextSection_);
    if (index != profile::Document::npos) nextSection_ = index + 1;
    doc.KeysAt(index, into);
    return into;
  } catch (const std::bad_alloc&) {
    Error e(err::OutOfMemory, ErrorDescription(err::OutOfMemory));
    SetLastError(e);
    Flush();
    SubMain::LogError(LoadResString(177) + ErrnoText() + " " + ErrdescText(), true, false);
    dialogs::EndProgram(1);  // not reached: a fatal log ends the program
  }
}

void Loader::Fatal(const std::string& windowText, const std::string& heading, const std::string& logText) {
  Flush();
  SubMain::ShowMessageWindow(windowText, "Vyroplex Viewer", heading, 0);
  SubMain::LogError(logText, true, false);
  dialogs::EndProgram(1);  // not reached: a fatal log ends the program
}

void Loader::NotCollection(std::string text, int number, const std::string& logText) {
  Flush();
  SubMain::ReportInitError(text, int16_t(number), logText, true);
  dialogs::EndProgram(1);
}

void Loader::Run() {
  ClearLastError();
  // A save or write-back of this file that was killed half-way left its temporary file.
  profile::RemoveStaleTemporaries(file_.path());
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
  ReadClips();
  ReadEntries();
  Flush();
  const int n = gMovies.Count();
  for (int i = 1; i <= n; ++i) {
    if (size_t(i) < facts_.size() && facts_[size_t(i)])
      SubMain::ApplyFileFacts(int16_t(i), *facts_[size_t(i)]);
    else
      SubMain::AnalyseFile(int16_t(i));
  }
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
    // This write-back is put down at once: its own outcome decides the report (a full disk or a
    // read-only file fails it; the file then stays as it was).
    if (!Flush()) {
      std::string text = "Unable to write to disk or sharing violation (Non Fatal) - Please check the access rights. ";
      SubMain::ReportInitError(text, 17, LoadResString(170), false);
    }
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
bool Loader::IsPlayableFile(const std::string& path, FileFacts* facts) {
  if (system::IsAddress(path) || cd::IsInCdDrive(path)) return system::FindFileName(path).has_value();
  return IsPlayableLocalFile(path, facts);
}

void Loader::ReadClips() {
  const std::string programFolder = ProgramFolderText();
  for (int n = 1; n <= 250; ++n) {
    AudMovies clip;
    const KeyTable t = Section(NumberedName("AudMovie", n, "").view());
    if (t.empty()) break;
    if (auto v = At(t, 1)) clip.MovieName(Trim(*v));
    if (auto v = At(t, 2)) {
      std::string path = Trim(*v);
      clip.Path(EqualsNoCase(path, "CURRDIR") ? programFolder : path);
    }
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
    if (clip.Path().empty() || clip.Path().back() != '/') clip.Path(clip.Path() + "/");

    if (IsPlayableFile(clip.Path() + clip.MovieName())) {
      if (!Trim(clip.MovieName()).empty()) gAudMovies.Add(std::move(clip));
    } else {
      SubMain::LogError("<<ERR037>> - The File " + clip.Path() + clip.MovieName() +
                            " for use during Audio Playback has been moved and Vyro now no longer knows where "
                            "this file is. Vyro has therefore skipped this file from the load sequence.",
                        false, false);
    }
  }
}

// The file test and analysis of one entry's file on the local file system, as IsPlayableFile
// does it for a path that is neither an address nor inside a CD drive. Safe to run on several
// threads at once: it asks the file system only.
struct LocalProbe {
  bool done = false;      // false: not probed (the entry is tested the ordinary way)
  bool playable = false;
  FileFacts facts;
};

void ProbeLocalFile(const std::string& path, LocalProbe& probe) {
  probe.playable = IsPlayableLocalFile(path, &probe.facts);
  probe.done = true;
}

// Probes files on a few threads while the entries that name them are still being read: the
// reader hands over each entry's path (empty: nothing to probe) in order, the threads take them
// in batches as they come, and Finish waits for every probe.
class ProbeQueue {
 public:
  explicit ProbeQueue(size_t capacity) : paths_(capacity), probes_(capacity) {}
  ~ProbeQueue() { Finish(); }
  ProbeQueue(const ProbeQueue&) = delete;
  ProbeQueue& operator=(const ProbeQueue&) = delete;

  // The path of the next entry (capacity entries at most).
  void Add(std::string path) {
    const size_t n = added_;
    paths_[n] = std::move(path);
    added_ = n + 1;
    // The threads start once a first batch is read (a damaged file may end the reading before).
    if (added_ == kBatch) StartThreads();
    if (added_ % kBatch == 0 && !threads_.empty()) {
      published_.store(added_, std::memory_order_release);
      // Waiting threads are woken a few batches at a time.
      if (added_ % (4 * kBatch) == 0) published_.notify_all();
    }
  }
  // No more entries: probes the rest and waits for every probe.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    published_.store(added_ | kDone, std::memory_order_release);
    published_.notify_all();
    Work();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  // The probe of entry k (after Finish).
  LocalProbe& operator[](size_t k) { return probes_[k]; }

 private:
  static constexpr size_t kBatch = 64;
  static constexpr size_t kMinForThreads = 4 * kBatch;
  static constexpr size_t kDone = size_t(1) << (sizeof(size_t) * 8 - 1);

  void StartThreads() {
    const size_t capacity = paths_.size();
    if (capacity < kMinForThreads) return;
    const size_t wanted = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
    const size_t helpers = std::min(wanted, capacity / kMinForThreads + 1) - 1;
    threads_.reserve(helpers);
    try {
      for (size_t t = 0; t < helpers; ++t) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer helpers: Finish does the rest on the calling thread.
    }
  }

  void Work() {
    for (;;) {
      const size_t from = next_.fetch_add(kBatch);
      size_t ready = published_.load(std::memory_order_acquire);
      while (!(ready & kDone) && ready < from + kBatch) {
        published_.wait(ready, std::memory_order_acquire);
        ready = published_.load(std::memory_order_acquire);
      }
      const size_t end = std::min(from + kBatch, ready & ~kDone);
      if (from >= end) return;  // past the last entry
      for (size_t i = from; i < end; ++i) {
        if (paths_[i].empty()) continue;
        try {
          ProbeLocalFile(paths_[i], probes_[i]);
        } catch (...) {
          probes_[i] = LocalProbe{};  // tested again the ordinary way
        }
      }
    }
  }

  std::vector<std::string> paths_;
  std::vector<LocalProbe> probes_;
  size_t added_ = 0;                 // written by the reader only
  bool finished_ = false;
  std::atomic<size_t> published_{0};  // entries handed over; kDone once all are
  std::atomic<size_t> next_{0};       // the first entry not yet taken by a thread
  std::vector<std::thread> threads_;
};

void Loader::ReadEntries() {
  const std::string programFolder = ProgramFolderText();
  const int count = gSettings.MoviesInGroup();
  // First every entry's sections are read, up to the first damaged one, while the files of the
  // entries read so far are tested and analysed on other threads; then, in order, each entry is
  // kept or reported missing; last, a damaged entry ends the program, as it would have had the
  // entries been taken one by one.
  std::vector<std::unique_ptr<Movie>> read;
  read.reserve(size_t(std::max(count, 0)));
  // The file of each entry read, and whether it is an address (kept without a file test).
  std::vector<std::string> files;
  files.reserve(size_t(std::max(count, 0)));
  std::vector<char> isAddress;
  isAddress.reserve(size_t(std::max(count, 0)));
  ProbeQueue probes(size_t(std::max(count, 0)));
  std::function<void()> damaged;
  KeyTable main, audio, looping, display;
  // Without any CD drive no file lies in one.
  const bool anyCdDrive = !cd::current().drives().empty();
  for (int i = 1; i <= count && !damaged; ++i) {
    auto entry = std::make_unique<Movie>();
    Movie& m = *entry;
    Section(NumberedName("Movie", i, "Main").view(), main);
    if (main.empty()) {
      const std::string w = Body(LoadResString(172), "033 ");
      damaged = [this, w, log = w + "<<ERR033>> - " + LoadResString(173) + ErrnoText() + " " + ErrdescText()] {
        Fatal(w, "<<ERR033>> - " + LoadResString(173), log);
      };
      break;
    }
    if (auto v = At(main, 1)) m.MovieName(ModFile::FileNameOf(*v));
    if (auto v = At(main, 2)) {
      std::string path = Trim(*v);
      m.Path(path == "CURRDIR" ? programFolder : path);
    }
    int16_t i16 = 0;
    int32_t i32 = 0;
    bool b = false;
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

    Section(NumberedName("Movie", i, "Audio").view(), audio);
    if (audio.empty()) {
      const std::string w = Body("Corrupt Audio Descriptions. ", "034 ");
      damaged = [this, w, log = w + "<<ERR034>> - Corrupt Audio Failure " + ErrnoText() + " " + ErrdescText()] {
        Fatal(w, "<<ERR034>> - Corrupt Audio Failure ", log);
      };
      break;
    }
    if (ToWhole(At(audio, 1), i16)) m.volume(i16);
    if (auto v = General(At(audio, 2))) m.Balance(*v);

    Section(NumberedName("Movie", i, "Looping").view(), looping);
    if (looping.empty()) {
      const std::string w = Body("Corrupt Looping Descriptions. ", "035 ");
      damaged = [this, w, log = w + LoadResString(174) + ErrnoText() + " " + ErrdescText()] {
        Fatal(w, "<<ERR035>> - Corrupt Looping Failure ", log);
      };
      break;
    }
    if (auto v = General(At(looping, 1))) m.LoopEnd(*v);
    if (ToTruth(At(looping, 2), b)) m.LoopForever(b);
    if (ToTruth(At(looping, 3), b)) m.LoopOnce(b);
    if (auto v = General(At(looping, 4))) m.LoopStart(*v);
    if (auto v = General(At(looping, 5))) m.DurationFrames(*v);
    if (auto v = General(At(looping, 6))) m.DurationTime(*v);

    Section(NumberedName("Movie", i, "Display").view(), display);
    if (display.empty()) {
      const std::string w = Body(LoadResString(175), "036 ");
      damaged = [this, w, log = "<<ERR036>> - Corrupt Display Failure " + ErrnoText() + " " + ErrdescText() + w] {
        Fatal(w, "<<ERR036>> - Corrupt Display Failure ", log);
      };
      break;
    }
    if (auto v = General(At(display, 1))) m.ZoomLevel(*v);
    if (auto v = General(At(display, 2))) m.Resolution(*v);
    if (ToTruth(At(display, 3), b)) m.PlayFullScreen(b);
    if (ToWhole(At(display, 4), i32)) m.Playsize(i32);
    if (auto v = At(display, 5)) m.Size(std::string(*v));
    if (ToTruth(At(display, 6), b)) m.Displaytext(b);
    if (auto v = General(At(display, 7))) m.TexttoDisplay(*v);

    gStartupPending = true;
    // Addresses are kept without a file test; files on a CD drive are asked of the drive, here
    // on this thread; every other file is probed beside the reading.
    std::string file = m.Path() + m.MovieName();
    const bool address = m.MovieName().find("://") != std::string::npos;
    probes.Add(address || system::IsAddress(file) || (anyCdDrive && cd::IsInCdDrive(file)) ? std::string() : file);
    files.push_back(std::move(file));
    isAddress.push_back(address);
    read.push_back(std::move(entry));
  }
  probes.Finish();

  facts_.reserve(size_t(gMovies.Count()) + read.size() + 1);
  for (size_t k = 0; k < read.size(); ++k) {
    const std::string& file = files[k];
    FileFacts facts;  // stays empty for addresses and CD tracks, which are not analysed
    bool keep = true;
    if (!isAddress[k]) {
      if (probes[k].done) {
        keep = probes[k].playable;
        facts = std::move(probes[k].facts);
      } else {
        keep = IsPlayableFile(file, &facts);
      }
    }
    if (keep) {
      gMovies.Add(std::move(read[k]));
      if (facts.FType) {
        facts_.resize(size_t(gMovies.Count()) + 1);
        facts_[size_t(gMovies.Count())] = std::move(facts);
      }
    } else {
      dialogs::MsgBox("The File " + file +
                          " has been moved or no longer exists. Vyro has skipped this file from the load "
                          "sequence. This movie will no longer form part of this collection if saved.",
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
  Loader(path).Run();
}

}  // namespace SubMain
}  // namespace vyro
