#include "store/collection_file.h"

#include <charconv>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "base/error.h"
#include "store/collection.h"
#include "store/collection_template.h"
#include "store/error_log.h"
#include "store/main_window.h"

// The writer of the collection file: the whole file from the template and the collection, in one
// atomic replace, read back before it takes the old file's place.
namespace vyro {

using namespace collection_template;

namespace {

// Progress texts in the main window's prompt label, with pending events let run now and then so
// the label repaints (at most every 25 ms: a large collection is not slowed down by repaints).
class Progress {
 public:
  bool Active() const { return TheMainWindow() != nullptr; }
  void Show(const std::string& text) {
    MainWindow* w = TheMainWindow();
    if (!w) return;
    w->lbl_Novid_SetCaption(text);
    if (!ran_ || std::chrono::steady_clock::now() - last_ >= std::chrono::milliseconds(25)) {
      RunPendingEvents();
      ran_ = true;
      last_ = std::chrono::steady_clock::now();
    }
  }

 private:
  bool ran_ = false;
  std::chrono::steady_clock::time_point last_;
};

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
  const profile::Document doc = profile::Document::Parse(std::move(head));
  return int(CheckHead(doc.Keys("Vyro")));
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

// The collection's text: the template with every value filled in, written straight into a
// buffer that goes to `sink` whenever a section ends with a piece's worth in it. A value is cut at
// its first NUL and never breaks its line (CR and LF become blanks). Keys the template lacks
// (PanUp and PanLeft) follow the last key of their section, padded to the column of that key's
// "=".
class CollectionText {
 public:
  explicit CollectionText(const std::function<bool(std::string_view)>& sink)
      : sink_(sink), capacity_(kPiece + 16 * 1024), buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}
  // Hands the rest of the text to the sink: false when the sink refused a piece.
  bool Finish() {
    Spill();
    return ok_;
  }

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
    return Section(NumberedName(prefix, number, suffix).view(), keyLines);
  }
  // The value of the section's next template key.
  CollectionText& Text(std::string_view value) {
    const std::string& line = (*keys_)[next_++];
    column_ = line.size() - 2;  // the key lines end with "= "
    char* at = Room(line.size() + value.size() + 2);
    std::memcpy(at, line.data(), line.size());
    at += line.size();
    // The value up to its first NUL, each CR and LF as a blank (values are short: one look at
    // each character while it is copied).
    size_t n = 0;
    for (; n < value.size(); ++n) {
      char c = value[n];
      if (static_cast<unsigned char>(c) <= '\r') {
        if (c == '\0') break;
        if (c == '\r' || c == '\n') c = ' ';
      }
      at[n] = c;
    }
    at[n] = '\r';
    at[n + 1] = '\n';
    size_ += line.size() + n + 2;
    return *this;
  }
  CollectionText& Text(const std::string& value) { return Text(std::string_view(value)); }
  CollectionText& Text(const Variant& value) {
    if (const std::string* text = value.heldText()) return Text(std::string_view(*text));
    return Text(std::string_view(value.toString()));
  }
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
    const size_t start = size_;
    Put(name);
    if (name.size() < column_) {
      const size_t pad = column_ - name.size();
      std::memset(Room(pad), ' ', pad);
      size_ += pad;
    }
    column_ = size_ - start;
    Put("= ");
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    Put(std::string_view(digits, size_t(end - digits)));
    Put("\r\n");
    return *this;
  }
  // Ends the section: its remaining template keys empty, then the two blank lines.
  void End() {
    while (next_ < keys_->size()) Empty();
    Put("\r\n\r\n");
    if (size_ >= kPiece) Spill();
  }
  // Text added after the last section.
  void Append(std::string_view text) { Put(text); }
  bool ok() const { return ok_; }

 private:
  // Room for `n` more bytes at the end of the buffer (their count is added by the caller).
  char* Room(size_t n) {
    if (capacity_ - size_ < n) {
      const size_t capacity = std::max(capacity_ * 2, size_ + n);
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
      std::memcpy(bigger.get(), buffer_.get(), size_);
      buffer_ = std::move(bigger);
      capacity_ = capacity;
    }
    return buffer_.get() + size_;
  }
  void Put(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  void Spill() {
    if (ok_ && size_ > 0) ok_ = sink_(std::string_view(buffer_.get(), size_));
    size_ = 0;
  }
  void Header(std::string_view name) {
    char* at = Room(name.size() + 4);
    at[0] = '[';
    std::memcpy(at + 1, name.data(), name.size());
    std::memcpy(at + 1 + name.size(), "]\r\n", 3);
    size_ += name.size() + 4;
    column_ = 0;
  }

  // What is handed to the sink at once: large enough that it is written as it is.
  static constexpr size_t kPiece = 96 * 1024;
  const std::function<bool(std::string_view)>& sink_;
  size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  bool ok_ = true;
  const std::vector<std::string>* keys_ = nullptr;
  size_t next_ = 0;
  size_t column_ = 0;
};

// The whole text of the collection, in the template's order of sections and keys, handed to
// `sink` in pieces; false when the sink refused one.
bool WriteCollectionText(Progress& progress, const std::function<bool(std::string_view)>& sink) {
  const TemplateLines& lines = Lines();
  const Vyro2& s = gSettings;
  const int n = gMovies.Count();
  const int clips = gAudMovies.Count();
  CollectionText text(sink);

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
  for (int i = 1; i <= n && text.ok(); ++i) {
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
  text.Append("\r\n");
  return text.Finish();
}

}  // namespace

namespace SubMain {

void ClearDirtyFlags() {
  const int n = gMovies.Count();
  for (int i = 1; i <= n; ++i) gMovies(i).Let("IsDirty", Variant::Bool(false));
  gSettings.IsDirty(false);
}

bool WriteINI(const std::string& folderIn, const std::string& file, std::string* reason) {
  const auto failed = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  // A folder is an absolute path here; an empty or relative one cannot be meant.
  if (folderIn.empty() || folderIn.front() != '/') {
    LogError("<<Warning001>> WriteINI - Bad input parameter of <" + folderIn + "> & <" + file +
                 "> passed to Iniwrite",
             false, false);
    return failed("the folder \"" + folderIn + "\" is not a full path");
  }
  if (file.empty()) {
    LogError("<<Warning002>> WriteINI - Bad input parameter of <" + folderIn + "> & <" + file +
                 "> passed to Iniwrite",
             false, false);
    return failed("no file name was given");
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
  // A write-back that a load left being put down reaches the file first.
  FinishWriteBacks();

  // The text goes to the file as it is made.
  CheckResult check;
  std::string error;
  if (!profile::ReplaceWith(
          path, 0, [&](const std::function<bool(std::string_view)>& out) { return WriteCollectionText(progress, out); },
          &error, &VerifyWritten, &check)) {
    if (check.warning != 0) {
      LogReadBackWarning(check.warning);
    } else {
      LogError("<<Warning003>> >> - WriteINI - Failed to write - Probable cause is Access Permissions or Sharing "
               "Violation if the INI is being edited. Passed in values were <" +
                   folder + "> & <" + file + "> (" + error + ")",
               false, false);
    }
    return failed(error);
  }
  gSettings.IsDirty(false);
  return true;
}

}  // namespace SubMain
}  // namespace vyro
