#include "store/collection_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <charconv>
#include <cstring>
#include <functional>
#include <fstream>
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
#include "store/error_log.h"
#include "store/file_analysis.h"
#include "store/main_window.h"
#include "store/message_window.h"
#include "store/mod_file.h"

namespace vyro {

std::string ProgramVersionText() {
  return "Ver " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + " - Rev - " +
         std::to_string(kVersionRevision);
}

// ---------------------------------------------------------------------------------------------
// The template

namespace {

struct TemplateKey {
  const char* name;
  int width;
};
struct TemplateSection {
  const char* name;                   // the settings sections; "" for the numbered ones
  std::vector<TemplateKey> keys;
};

const std::vector<TemplateSection>& SettingsSections() {
  static const std::vector<TemplateSection> sections = {
      {"Vyro",
       {{"ProgramVersion", 21}, {"RunAs", 21}, {"ErrorLog", 21}, {"SoundCard", 21},
        {"DefaultStartupVid", 21}, {"MoviesInGroup", 21}, {"Support", 21}, {"DelayTimer", 21}}},
      {"User",
       {{"UserName", 21}, {"Organisation", 21}, {"ReplyTo", 21}, {"EMail", 21}, {"ShowSplash", 21},
        {"MuteAtStart", 21}, {"DisplayColor", 21}, {"AcceptedAgreement", 21}, {"TimesUsed", 21}}},
      {"Fonts", {{"Font", 21}, {"Size", 21}, {"Color", 21}, {"Style", 21}}},
      {"Directories", {{"JoinSaveAs", 22}, {"LoadFrom", 21}}},
      {"AudioAnimation",
       {{"AutoAnimation", 21}, {"AnimFullSC", 21}, {"ShowText", 21}, {"Random", 21}, {"ShowVids", 21}}},
      {"Prefs",
       {{"Skin", 21}, {"DefZoom", 21}, {"LoopCol", 21}, {"ShowPlayList", 21}, {"UseWMPfirst", 21},
        {"TitleDispClr", 21}, {"LoopPreviews", 21}, {"CDDBMode", 21}}},
  };
  return sections;
}

// The four sections of an entry ("Movie" i suffix) and the section of a clip ("AudMovie" i).
const TemplateSection& EntryMain() {
  static const TemplateSection s = {
      "Main",
      {{"MovieName", 16}, {"Path", 16}, {"Orderinplaylist", 16}, {"Notes", 16}, {"IsQT4", 16},
       {"PlaySpeed", 16}, {"AltName", 16}, {"DispChange", 16}, {"DSize", 16}, {"XPos", 16},
       {"YPos", 16}, {"IsTrueRM", 16}, {"VSize", 16}, {"IsHTML", 16}}};
  return s;
}
const TemplateSection& EntryAudio() {
  static const TemplateSection s = {"Audio", {{"Volume", 10}, {"Balance", 10}}};
  return s;
}
const TemplateSection& EntryLooping() {
  static const TemplateSection s = {
      "Looping",
      {{"LoopEnd", 15}, {"LoopForever", 15}, {"LoopOnce", 15}, {"LoopStart", 15},
       {"DurationFrames", 15}, {"DurationTime", 15}}};
  return s;
}
const TemplateSection& EntryDisplay() {
  static const TemplateSection s = {
      "Display",
      {{"ZoomLevel", 15}, {"Resolution", 15}, {"PlayFullScreen", 15}, {"Playsize", 15}, {"Size", 15},
       {"Displaytext", 15}, {"TexttoDisplay", 15}}};
  return s;
}
const TemplateSection& ClipSection() {
  static const TemplateSection s = {
      "",
      {{"MovieName", 16}, {"MoviePath", 16}, {"MoviePlayTime", 16}, {"MovieSpeed", 16},
       {"PlayCount", 16}, {"MovieZoom", 16}, {"LoopEnd", 16}, {"LoopStart", 16},
       {"PlayFullScreen", 16}, {"Size", 16}, {"XPos", 16}, {"YPos", 16}}};
  return s;
}

// The padded key lines of a section, made once.
std::vector<std::string> KeyLines(const TemplateSection& s) {
  std::vector<std::string> lines;
  for (const TemplateKey& k : s.keys) {
    std::string line = k.name;
    if (int(line.size()) < k.width) line.append(size_t(k.width) - line.size(), ' ');
    line += "= ";
    lines.push_back(std::move(line));
  }
  return lines;
}

void AppendTemplateSection(profile::Document& doc, const std::string& name,
                           const std::vector<std::string>& keyLines) {
  doc.AppendSection(name);
  doc.ReserveLines(keyLines.size() + 2);
  for (const std::string& line : keyLines) doc.AppendLine(line);
  doc.AppendLine("");
  doc.AppendLine("");
}

std::string EntrySectionName(int i, const char* part) { return "Movie" + std::to_string(i) + part; }
std::string ClipSectionName(int i) { return "AudMovie" + std::to_string(i); }

// Progress texts in the main window's prompt label, with pending events let run now and then so
// the label repaints (at most every 25 ms: a large collection is not slowed down by repaints).
class Progress {
 public:
  bool Active() const { return TheMainWindow() != nullptr; }
  void Show(const std::string& text) {
    MainWindow* w = TheMainWindow();
    if (!w) return;
    w->lbl_Novid_SetCaption(text);
    if (!clock_.isValid() || clock_.elapsed() >= 25) {
      QCoreApplication::processEvents();
      clock_.start();
    }
  }

 private:
  QElapsedTimer clock_;
};

}  // namespace

namespace {

struct TemplateLines {
  std::vector<std::vector<std::string>> settings;
  std::vector<std::string> main, audio, looping, display, clip;
};

const TemplateLines& Lines() {
  static const TemplateLines lines = [] {
    TemplateLines l;
    for (const TemplateSection& s : SettingsSections()) l.settings.push_back(KeyLines(s));
    l.main = KeyLines(EntryMain());
    l.audio = KeyLines(EntryAudio());
    l.looping = KeyLines(EntryLooping());
    l.display = KeyLines(EntryDisplay());
    l.clip = KeyLines(ClipSection());
    return l;
  }();
  return lines;
}

}  // namespace

profile::Document CollectionTemplate(int entries, int clips) {
  const TemplateLines& lines = Lines();
  profile::Document doc;
  doc.ReserveSections(SettingsSections().size() + 4 * size_t(std::max(entries, 0)) + size_t(std::max(clips, 0)));
  for (size_t s = 0; s < SettingsSections().size(); ++s)
    AppendTemplateSection(doc, SettingsSections()[s].name, lines.settings[s]);
  for (int i = 1; i <= entries; ++i) {
    AppendTemplateSection(doc, EntrySectionName(i, "Main"), lines.main);
    AppendTemplateSection(doc, EntrySectionName(i, "Audio"), lines.audio);
    AppendTemplateSection(doc, EntrySectionName(i, "Looping"), lines.looping);
    AppendTemplateSection(doc, EntrySectionName(i, "Display"), lines.display);
  }
  for (int i = 1; i <= clips; ++i) AppendTemplateSection(doc, ClipSectionName(i), lines.clip);
  doc.AppendLine("");
  return doc;
}

bool IsCollectionSection(const std::vector<profile::KeyView>& keys) {
  return keys.size() == 8 && keys[4].name == "DefaultStartupVid";
}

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
  if (keys.size() != 8) {
    flag = false;
    return "Unknown and Corrupt";
  }
  if (keys[4].name != "DefaultStartupVid") return "Unknown and Corrupt";
  std::string version(keys[0].value);
  flag = version.compare(0, 7, "Ver 3.1") != 0;
  return version;
}

void ClearDirtyFlags() {
  const int n = gMovies.Count();
  for (int i = 1; i <= n; ++i) gMovies(i).Let("IsDirty", Variant::Bool(false));
  gSettings.IsDirty(false);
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

void Loader::Run() {
  ClearLastError();
  // A save or write-back of this file that was killed half-way left its temporary file.
  profile::RemoveStaleTemporaries(file_.path());
  const KeyTable vyro = Section("Vyro");
  if (vyro.empty()) {
    std::string text = LoadResString(117) + LoadResString(118) + LoadResString(119) + LoadResString(120);
    Flush();
    SubMain::ReportInitError(text, 6, LoadResString(121), true);
    dialogs::EndProgram(1);
  }
  if (vyro.size() != 8) {
    std::string text = LoadResString(122) + "\r\n";
    Flush();
    SubMain::ReportInitError(text, 7, LoadResString(123), true);
    dialogs::EndProgram(1);
  }
  if (vyro[4].name != "DefaultStartupVid") {
    std::string text = LoadResString(122);
    Flush();
    SubMain::ReportInitError(text, 8, LoadResString(124), true);
    dialogs::EndProgram(1);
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

  std::optional<std::string_view> email = At(t, 4);
  if (Unset(email)) {
    gSettings.EMail("Unknown");
    WriteBack("User", "EMail", "Unknown");
  } else {
    gSettings.EMail(std::string(*email));
  }

  switch (TrueFalse(At(t, 6))) {
    case 1: gSettings.MuteAtStart(true); break;
    case 0: gSettings.MuteAtStart(false); break;
    default:
      gSettings.MuteAtStart(false);
      WriteBack("User", "MuteAtStart", "False");
  }

  std::optional<std::string_view> colour = At(t, 7);
  if (Unset(colour)) {
    gSettings.DisplayColor("&H00FF0000&");
    WriteBack("User", "DisplayColor", "&H00FF0000&");
  } else {
    gSettings.DisplayColor(std::string(*colour));
  }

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
  std::optional<std::string_view> colour = At(t, 3);
  if (Unset(colour)) {
    gSettings.TextColor("&H00FF0000&");
    WriteBack("Fonts", "Color", "&H00FF0000&");
  } else {
    gSettings.TextColor(std::string(*colour));
  }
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
  std::optional<std::string_view> join = At(t, 1);
  if (Unset(join)) {
    gSettings.JoinSaveAs(folder);
    WriteBack("Directories", "JoinSaveAs", folder);
  } else {
    gSettings.JoinSaveAs(std::string(*join));
  }
  std::optional<std::string_view> from = At(t, 2);
  if (Unset(from)) {
    gSettings.LoadFrom(folder);
    WriteBack("Directories", "LoadFrom", folder);
  } else {
    gSettings.LoadFrom(std::string(*from));
  }
}

void Loader::ReadAudioAnimation() {
  const KeyTable t = Section("AudioAnimation");
  if (t.empty())
    SubMain::LogError("<<ERR031>> - AudioAnimation Read Failure Errc=" + ErrnoText() + " Erd=" + ErrdescText() +
                          Body("INI Read Error", "031 "),
                      false, false);
  auto flag = [&](size_t pos, const char* key, void (Vyro2::*set)(const bool&)) {
    switch (TrueFalse(At(t, pos))) {
      case 1: (gSettings.*set)(true); break;
      case 0: (gSettings.*set)(false); break;
      default:
        (gSettings.*set)(true);
        WriteBack("AudioAnimation", key, "True");
    }
  };
  flag(1, "AutoAnimation", &Vyro2::CDAutoAnim);
  flag(4, "Random", &Vyro2::AnimMovRand);
  flag(5, "ShowVids", &Vyro2::ShowVids);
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
  switch (TrueFalse(At(t, 3))) {
    case 1: gSettings.LoopCol(true); break;
    case 0: gSettings.LoopCol(false); break;
    default:
      gSettings.LoopCol(false);
      WriteBack("Prefs", "LoopCol", "False");
  }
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
    const KeyTable t = Section(ClipSectionName(n));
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

// A numbered section's name in a buffer of its own: prefix, number, suffix.
class NumberedName {
 public:
  NumberedName(std::string_view prefix, int number, std::string_view suffix) {
    char* at = buffer_;
    std::memcpy(at, prefix.data(), prefix.size());
    at += prefix.size();
    at = std::to_chars(at, buffer_ + sizeof buffer_, number).ptr;
    std::memcpy(at, suffix.data(), suffix.size());
    size_ = size_t(at - buffer_) + suffix.size();
  }
  std::string_view view() const { return {buffer_, size_}; }

 private:
  char buffer_[40];  // the longest prefix and suffix are 8 and 7 characters
  size_t size_ = 0;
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

// ---------------------------------------------------------------------------------------------
// The writer

namespace {


}  // namespace

int CheckWrittenCollection(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 4;
  // "[Vyro]" is the first section: reading up to the next section is enough.
  std::string head, line;
  bool inVyro = false;
  while (std::getline(in, line)) {
    std::string_view t = line;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    if (!t.empty() && t.front() == '[') {
      if (inVyro) break;
      inVyro = true;
    }
    head += line;
    head += '\n';
  }
  std::vector<profile::KeyView> keys;
  profile::Document doc = profile::Document::Parse(head);
  keys = doc.Keys("Vyro");
  if (keys.empty()) return 4;
  if (keys.size() != 8) return 5;
  if (keys[4].name != "DefaultStartupVid") return 6;
  return 0;
}

namespace {

struct CheckResult {
  int warning = 0;
};

bool VerifyWritten(const std::string& tempPath, void* context) {
  auto* result = static_cast<CheckResult*>(context);
  result->warning = CheckWrittenCollection(tempPath);
  return result->warning == 0;
}

void LogReadBackWarning(int warning) {
  static const char* const heads[] = {
      "<<Warning004>> - WriteINI - Failed to retrieve written section value ",
      "<<Warning005>> - WriteINI - Failed to retrieve INI Items section value ",
      "<<Warning006>> - WriteINI - Failed to retrieve written Integrity value "};
  static const char* const reasons[] = {"Failed to read Written initialisation data - ",
                                        "Failed to read Written INI Items data - ",
                                        "Failed to read Written initialisation data - "};
  const int i = warning - 4;
  gLastErrorText = std::string(heads[i]) + std::to_string(LastError().number) + " " + LastError().description;
  SubMain::LogError(gLastErrorText + reasons[i] + "Close any other programs you may have open and try again." + "\r\n",
                    false, false);
}

// The collection's text: the template with every value filled in, written straight into one
// buffer. A value is cut at its first NUL and never breaks its line (CR and LF become blanks).
// Keys the template lacks (PanUp and PanLeft) follow the last key of their section, padded to the
// column of that key's "=".
class CollectionText {
 public:
  explicit CollectionText(std::string& out) : out_(out) {}

  // Starts a section of the given template key lines.
  CollectionText& Section(std::string_view name, const std::vector<std::string>& keyLines) {
    Header(name);
    keys_ = &keyLines;
    next_ = 0;
    return *this;
  }
  // The same for a numbered section: prefix, number, suffix.
  CollectionText& Section(std::string_view prefix, int number, std::string_view suffix,
                          const std::vector<std::string>& keyLines) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    (void)ec;
    out_ += '[';
    out_ += prefix;
    out_.append(digits, end);
    out_ += suffix;
    out_ += "]\r\n";
    keys_ = &keyLines;
    next_ = 0;
    column_ = 0;
    return *this;
  }
  // The value of the section's next template key.
  CollectionText& Text(std::string_view value) {
    const std::string& line = (*keys_)[next_++];
    out_ += line;
    column_ = line.size() - 2;  // the key lines end with "= "
    AppendValue(value);
    return *this;
  }
  CollectionText& Text(const std::string& value) { return Text(std::string_view(value)); }
  CollectionText& Text(const Variant& value) { return Text(std::string_view(value.toString())); }
  CollectionText& Truth(bool value) { return Text(value ? std::string_view("True") : std::string_view("False")); }
  CollectionText& Whole(long value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    return Text(std::string_view(digits, size_t(end - digits)));
  }
  // The section's next template key left empty.
  CollectionText& Empty() { return Text(std::string_view()); }
  // A key the template lacks, after the keys before it.
  CollectionText& Extra(std::string_view name, long value) {
    const size_t start = out_.size();
    out_ += name;
    if (name.size() < column_) out_.append(column_ - name.size(), ' ');
    column_ = out_.size() - start;
    out_ += "= ";
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    out_.append(digits, end);
    out_ += "\r\n";
    return *this;
  }
  // Ends the section: its remaining template keys empty, then the two blank lines.
  void End() {
    while (next_ < keys_->size()) Empty();
    out_ += "\r\n\r\n";
  }

 private:
  void Header(std::string_view name) {
    out_ += '[';
    out_ += name;
    out_ += "]\r\n";
    column_ = 0;
  }
  void AppendValue(std::string_view value) {
    const size_t nul = value.find('\0');
    if (nul != std::string_view::npos) value = value.substr(0, nul);
    const size_t start = out_.size();
    out_ += value;
    if (value.find_first_of("\r\n") != std::string_view::npos)
      for (size_t i = start; i < out_.size(); ++i)
        if (out_[i] == '\r' || out_[i] == '\n') out_[i] = ' ';
    out_ += "\r\n";
  }

  std::string& out_;
  const std::vector<std::string>* keys_ = nullptr;
  size_t next_ = 0;
  size_t column_ = 0;
};

// The whole text of the collection in memory, in the template's order of sections and keys.
std::string CollectionFileText(Progress& progress) {
  const TemplateLines& lines = Lines();
  const Vyro2& s = gSettings;
  const int n = gMovies.Count();
  const int clips = gAudMovies.Count();
  std::string out;
  out.reserve(4096 + size_t(n) * 1024 + size_t(clips) * 512);
  CollectionText text(out);

  text.Section("Vyro", lines.settings[0])
      .Text(s.ProgramVersion())
      .Text(s.RunMode())
      .Text(s.ErrorLog())
      .Text(s.SoundCard())
      .Text(s.DefaultStartupVid())
      .Whole(n)
      .Text(s.Support())
      .Whole(s.DelayTimer())
      .End();
  text.Section("User", lines.settings[1])
      .Text(s.UserName())
      .Text(s.Organisation())
      .Text(s.ReplyTo())
      .Text(s.EMail())
      .Truth(s.ShowSplash())
      .Truth(s.MuteAtStart())
      .Text(s.DisplayColor())
      .Truth(s.AcceptedAgreement())
      // The count the last load stored in its file, so that a save never takes the counter back.
      .Whole(s.TimesUsedInFile > 0 ? s.TimesUsedInFile : s.NoofUses())
      .End();
  text.Section("Fonts", lines.settings[2])
      .Text(s.TextFont())
      .Text(s.TextSize())
      .Text(s.TextColor())
      .Text(s.TextStyle())
      .End();
  text.Section("Directories", lines.settings[3]).Text(s.JoinSaveAs()).Text(s.LoadFrom()).End();
  text.Section("AudioAnimation", lines.settings[4])
      .Truth(s.CDAutoAnim())
      .Truth(s.AnimFS())
      .Truth(s.ShowAnimtext())
      .Truth(s.AnimMovRand())
      .Truth(s.ShowVids())
      .End();
  text.Section("Prefs", lines.settings[5])
      .Text(s.SkinPath())
      .Text(s.DefZoom())
      .Truth(s.LoopCol())
      .Truth(s.ShowPlayList())
      .Truth(s.UseWMPfirst())
      .Text(s.TitleDispClr())
      .Truth(s.LoopPreviews())
      .Truth(s.CDDBMode())
      .End();

  const std::string of = " of " + std::to_string(n);
  for (int i = 1; i <= n; ++i) {
    if (progress.Active()) progress.Show("Writing data for Movie - " + std::to_string(i) + of);
    Movie& m = gMovies(i);
    text.Section("Movie", i, "Main", lines.main)
        .Text(m.MovieName())
        .Text(m.Path())
        .Whole(m.Orderinplaylist())
        .Text(m.Notes())
        .Truth(m.IsTrueQT4())
        .Whole(m.Playspeed())
        .Text(m.AltName())
        .Truth(m.DispChange())
        .Whole(m.Dsize())
        .Whole(m.XPos())
        .Whole(m.Ypos())
        .Truth(m.IsTrueRM())
        .Whole(m.Vsize())
        .Truth(m.IsHTML())
        .Extra("PanUp", m.PanUp())
        .Extra("PanLeft", m.PanLeft())
        .End();
    text.Section("Movie", i, "Audio", lines.audio).Whole(m.volume()).Text(m.Balance()).End();
    text.Section("Movie", i, "Looping", lines.looping)
        .Text(m.LoopEnd())
        .Truth(m.LoopForever())
        .Truth(m.LoopOnce())
        .Text(m.LoopStart())
        .Text(m.DurationFrames())
        .Text(m.DurationTime())
        .End();
    text.Section("Movie", i, "Display", lines.display)
        .Text(m.ZoomLevel())
        .Text(m.Resolution())
        .Truth(m.PlayFullScreen())
        .Whole(m.Playsize())
        .Text(m.Size())
        .Truth(m.Displaytext())
        .Text(m.TexttoDisplay())
        .End();
  }
  for (int i = 1; i <= clips; ++i) {
    const AudMovies& c = gAudMovies(i);
    text.Section("AudMovie", i, "", lines.clip)
        .Text(c.MovieName())
        .Text(c.Path())
        .Text(c.MoviePlayTime())
        .Text(c.Playspeed())
        .Whole(c.PlayCount())
        .Text(c.ZoomLevel())
        .Text(c.LoopEnd())
        .Text(c.LoopStart())
        .Empty()  // PlayFullScreen is not written
        .Whole(c.Size())
        .Whole(c.XPos())
        .Whole(c.Ypos())
        .End();
  }
  out += "\r\n";
  return out;
}

}  // namespace

namespace SubMain {

bool WriteINI(const std::string& folderIn, const std::string& file) {
  // A folder is an absolute path here; an empty or relative one cannot be meant.
  if (folderIn.empty() || folderIn.front() != '/') {
    LogError("<<Warning001>> WriteINI - Bad input parameter of <" + folderIn + "> & <" + file +
                 "> passed to Iniwrite",
             false, false);
    return false;
  }
  if (file.empty()) {
    LogError("<<Warning002>> WriteINI - Bad input parameter of <" + folderIn + "> & <" + file +
                 "> passed to Iniwrite",
             false, false);
    return false;
  }
  std::string folder = folderIn;
  if (folder.back() != '/') folder += '/';
  const std::string path = folder + file;

  Progress progress;
  if (progress.Active()) {
    const int n = gMovies.Count();
    const std::string of = " of " + std::to_string(n);
    for (int i = 1; i <= n; ++i) progress.Show("Analysing Movie " + std::to_string(i) + of);
  }
  const std::string text = CollectionFileText(progress);

  CheckResult check;
  std::string error;
  if (!profile::ReplaceFile(path, text, &error, &VerifyWritten, &check)) {
    if (check.warning != 0) {
      LogReadBackWarning(check.warning);
    } else {
      LogError("<<Warning003>> >> - WriteINI - Failed to write - Probable cause is Access Permissions or Sharing "
               "Violation if the INI is being edited. Passed in values were <" +
                   folder + "> & <" + file + "> (" + error + ")",
               false, false);
    }
    return false;
  }
  gSettings.IsDirty(false);
  return true;
}

}  // namespace SubMain
}  // namespace vyro
