/*
 * Works out the editing commands' answers from the arguments given: dialog requests, row numbers,
 * titles and label texts. Nothing is remembered here between calls, and odd input mostly falls
 * back to a default, while CdTrackOfName raises an error. The cuts for titles, labels and stored
 * names go through FirstChars, which rests on OffsetOfChar, so they agree on what counts as one
 * character.
 */
#include "editing/editing_rules.h"

#include "base/error.h"
#include "base/folders.h"
#include "base/strings.h"
#include "shell/store_calls.h"
#include "store/mod_file.h"
#include "store/movie.h"

#include <algorithm>
#include <cctype>

namespace vyro::editing {

bool IsCollectionKind(std::string_view name) { return UCase(ModFile::ExtensionOf(name)) == "INI"; }

std::string PlaylistTitle(std::string_view collFile) {
  std::string name = ModFile::FileNameOf(collFile);
  try {
    name = ModFile::StripExtension(name);
  } catch (const Error&) {
    // A name too short to have an extension is shown as it is.
  }
  // The cut comes after the suffix is added, so a long name shortens the suffix first: a name of
  // 45 characters keeps only " Coll" of it.
  return FirstChars(name + " Collection", 50);
}

std::string DialogStartFolder(const std::string& folder, const std::string& home) {
  if (folder.empty() || IsProgramFolder(folder)) return home;
  return folder;
}

dialogs::FileDialogRequest OpenCollectionRequest(const std::string& startFolder) {
  dialogs::FileDialogRequest r;
  r.title = "Vyro - Open existing Collection";
  r.filter = "All Files (*.*)|*.*|Movie Collections(*.Ini)|*.INI";
  r.filterIndex = 2;
  r.fileName = "";
  r.initialFolder = startFolder;
  r.mustExist = true;
  return r;
}

dialogs::FileDialogRequest NewSaveRequest(const std::string& fileName, const std::string& startFolder) {
  dialogs::FileDialogRequest r;
  r.title = "Vyro - Save changes to Current Colllection";
  r.filter = "All Files (*.*)|*.*|Collection Files(*.INI)|*.INI";
  r.filterIndex = 2;
  r.fileName = fileName;
  r.initialFolder = startFolder;
  r.mustExist = true;
  r.askCreate = true;
  r.defaultExtension = shell::kCollectionExtension;
  return r;
}

dialogs::FileDialogRequest SaveAsRequest(const std::string& fileName, const std::string& startFolder) {
  dialogs::FileDialogRequest r;
  r.title = "Vyro - Save Collection";
  r.filter = "All Files (*.*)|*.*|INI Files(*.INI)|*.INI";
  r.filterIndex = 2;
  r.fileName = fileName;
  r.initialFolder = startFolder;
  r.mustExist = true;
  r.askCreate = true;
  r.defaultExtension = shell::kCollectionExtension;
  return r;
}

int DefZoomChoice(std::string_view defZoom) {
  const std::string z = Trim(defZoom);
  if (z == "200") return 200;
  if (z == "300") return 300;
  return 100;
}

int CdTrackOfName(const std::string& movieName) {
  const std::string two = Right(ModFile::StripExtension(movieName), 2);
  const std::string digits = Trim(two);
  // "Track 7.cda" leaves "7" after trimming and gives 7; "Track7.cda" leaves "k7" and raises the
  // error. The test also keeps std::stoi from meeting a text without digits.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
    throw Error(err::TypeMismatch, ErrorDescription(err::TypeMismatch));
  return std::stoi(digits);
}

std::string SaveChangesPrompt(const std::string& collFile) {
  return "Do you want to save the changes you made to '" + collFile + "' ?";
}

std::vector<std::string> DropOrder(std::vector<std::string> paths) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const std::string& a, const std::string& b) { return LCase(a) < LCase(b); });
  return paths;
}

EndOfClip EndOfClipCommand(int current, int rows) {
  // Entries count from 1 and list rows from 0, so the current entry's number is the next entry's
  // row: entry 3 of 5 gives row 3, the fourth entry. The last entry, or an empty playlist, gives
  // KILL.
  if (current < rows) return {current, "REDO"};
  return {-1, "KILL"};
}

int EntryThatPlayed(int previewed, int current, int rows) {
  return previewed >= 1 && previewed <= rows ? previewed : current;
}

int PreviewedAfterMove(int previewed, int a, int b) {
  if (previewed == a) return b;
  if (previewed == b) return a;
  return previewed;
}

int PreviewedAfterRemoval(int previewed, int removed) {
  if (previewed == removed) return 0;
  // Later entries move up one: with 5 previewed, removing 2 gives 4. A 0, for none, stays 0.
  return previewed > removed ? previewed - 1 : previewed;
}

// ---- Characters of UTF-8 texts

namespace {

// The byte offset of character `index` (from 0); the text's size when it has fewer.
size_t OffsetOfChar(std::string_view s, size_t index) {
  size_t i = 0, chars = 0;
  while (i < s.size() && chars < index) {
    // Steps over one byte, then over the continuation bytes (10xxxxxx) that follow it. In "aéb",
    // four bytes long, index 2 gives offset 3.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return i;
}

}  // namespace

size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string FirstChars(std::string_view s, size_t n) { return std::string(s.substr(0, OffsetOfChar(s, n))); }

std::string MidChars(std::string_view s, size_t start, size_t n) {
  // Positions are unsigned, so without this a start of 0 would wrap round at start - 1.
  if (start < 1) start = 1;
  const size_t from = OffsetOfChar(s, start - 1);
  const size_t to = OffsetOfChar(s, start - 1 + n);
  return std::string(s.substr(from, to - from));
}

NameLabel NameLabelOf(std::string_view shownName) {
  NameLabel l;
  const std::string text = Trim(FirstChars(shownName, 79));
  l.oneLine = text;
  if (CharCount(text) <= 40) {
    l.text = text;
    l.points = 14;
    l.twoLines = false;
  } else {
    // At most 39 characters are left for the second line, as the text was cut to 79; a name of 50
    // splits into 40 and 10.
    l.text = FirstChars(text, 40) + "\n" + MidChars(text, 41, 40);
    l.points = 8;
    l.twoLines = true;
  }
  return l;
}

std::string DisplayNameOf(std::string_view answer) { return FirstChars(answer, 40); }

void CopyProperties(const Movie& from, Movie& to) {
// VYRO_MOVIE_PROPERTIES applies this to each property in its list, so one added there is copied
// without a change here.
#define VYRO_COPY(name, T, dirty, getter) to.name(from.name());
  VYRO_MOVIE_PROPERTIES(VYRO_COPY)
#undef VYRO_COPY
}

}  // namespace vyro::editing
