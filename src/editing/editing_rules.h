#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialogs.h"

// The collection editing's rules that need no window: the file dialogs of the collection
// commands, the playlist title, the order of a drop, the end-of-clip command, the name label's
// layout and the property-by-property exchange of two entries.
namespace vyro {
class Movie;
namespace editing {

// ---- Collection files

// True when `name` is a collection file by its kind: ExtensionOf in upper case is "INI".
bool IsCollectionKind(std::string_view name);

// The playlist title of the collection file `collFile`: its name without folder and extension,
// followed by " Collection", cut to its first 50 characters.
std::string PlaylistTitle(std::string_view collFile);

// The folder the Add Media dialog starts in: `folder`, or the user's home folder `home` when `folder`
// is empty or the program folder (see IsProgramFolder: a hidden data folder nobody browses to for
// media).
std::string DialogStartFolder(const std::string& folder, const std::string& home);

// The three dialogs of the collection commands (the dialog's "must exist" stands for its flags).
dialogs::FileDialogRequest OpenCollectionRequest(const std::string& startFolder);
dialogs::FileDialogRequest NewSaveRequest(const std::string& fileName, const std::string& startFolder);
dialogs::FileDialogRequest SaveAsRequest(const std::string& fileName, const std::string& startFolder);

// The default-zoom entry a collection's DefZoom text checks: 200, 300, or 100 for anything else.
int DefZoomChoice(std::string_view defZoom);

// The track of a CD entry's file name: the whole number in the last two characters of the name
// without its extension ("Track07.cda" gives 7). Raises Error(err::TypeMismatch) when they are no
// number.
int CdTrackOfName(const std::string& movieName);

// The question asked before a collection is replaced or emptied with unsaved changes.
std::string SaveChangesPrompt(const std::string& collFile);

// ---- Drops and playlist

// The order in which several dropped files are added: by full path, without regard to letter
// case; names equal but for case keep their order of the drop.
std::vector<std::string> DropOrder(std::vector<std::string> paths);

// What the end of a preview clip leaves for the command timer when previews do not loop:
// `current` is the current entry (0 for none), `rows` the playlist's rows. row: the row to
// select (-1: the selection stays); command: "REDO" or "KILL".
struct EndOfClip {
  int row = -1;
  std::string command;
  bool operator==(const EndOfClip&) const = default;
};
EndOfClip EndOfClipCommand(int current, int rows);
// The entry whose clip has ended: the one the preview last opened (`previewed`, from 1), which a
// key or a scroll may have left without the highlight; the highlighted `current` entry when none
// of the `rows` entries is known to be the one.
int EntryThatPlayed(int previewed, int current, int rows);
// The previewed entry's number after entries `a` and `b` exchanged their places.
int PreviewedAfterMove(int previewed, int a, int b);
// The previewed entry's number after entry `removed` left the collection: 0 when it was that one.
int PreviewedAfterRemoval(int previewed, int removed);

// ---- Display name and the name label

// The first `n` characters of a UTF-8 text (never cutting a character).
std::string FirstChars(std::string_view utf8, size_t n);
// Characters `start` (from 1) to `start + n - 1` of a UTF-8 text.
std::string MidChars(std::string_view utf8, size_t start, size_t n);
size_t CharCount(std::string_view utf8);

// The name label's text and type for an entry's shown name: cut to 79 characters and trimmed;
// up to 40 characters one line in 14 points, 330 twips high; longer, 8 points on two lines (the
// first 40 characters, a line break, the rest). `oneLine`: the text on one line (what a playlist
// row shows after a display name is removed).
struct NameLabel {
  std::string text;
  std::string oneLine;
  double points = 14;
  bool twoLines = false;
  bool operator==(const NameLabel&) const = default;
};
NameLabel NameLabelOf(std::string_view shownName);

// A display name as stored: the answer cut to its first 40 characters.
std::string DisplayNameOf(std::string_view answer);

// ---- Reordering

// Copies every one of the 51 properties of `from` into `to`, each through its getter and setter,
// in the entry's property order: setters that mark an entry changed do so here too.
void CopyProperties(const Movie& from, Movie& to);

}  // namespace editing
}  // namespace vyro
