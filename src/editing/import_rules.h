#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the media import without a window: the list of names a caller hands over, the kind
// of a name and what each kind is given, the open dialog's filter, the waits' budget and the boxes.
namespace vyro::editing {

// The names of one import call and the folder they lie in.
struct NameList {
  std::string folder;              // with its final "/"; "/" for an address
  std::vector<std::string> names;  // as given (blanks are trimmed when each entry is made)
};

// Splits a caller's list of names. Three forms:
// - a folder followed by names, each preceded by one NUL: the folder is the text before the first
//   NUL, every piece after it a name (an empty piece too);
// - an address (a name that contains "://"): itself, in the folder "";
// - one path: the text up to its last "/" and the rest (a name without "/" has the folder "").
// A folder that, trimmed, does not end with "/" becomes the trimmed folder followed by "/" (so an
// address gets "/", and the root "/" stays as it is).
NameList ParseNameList(std::string_view list);

// The files an open dialog chose (absolute paths) as lists of names: a single path as it is;
// several in one folder as that folder followed by NUL and each name. Files of different folders
// (the dialog gives one folder) make one list per run of files in one folder, in the given order.
std::vector<std::string> NameListsOfChosen(const std::vector<std::string>& files);

// The kind of a name: ModFile::ExtensionOf in upper case (".html" gives "TML", ".aiff" "IFF").
std::string KindOf(std::string_view name);

// An internet address: the entry's Path followed by its MovieName contains "://".
bool IsInternetAddress(std::string_view path, std::string_view movieName);

// What a local file of a kind is given before its probe.
enum class LocalKind { RealMedia, Web, Other };
LocalKind LocalKindOf(std::string_view kind);

// What an internet address of a kind is given; Unlisted is finished without a probe, as a web page
// when the caller adds a web page, else as RealMedia.
enum class AddressKind { RealMedia, MediaPlayer, Web, QuickTime, Unlisted };
AddressKind AddressKindOf(std::string_view kind);

// The probe an entry of a kind gets in the common step (CD tracks are told apart before).
enum class ProbePath { QuickTime, Still, Complete, MediaPlayer };
ProbePath ProbePathOf(std::string_view kind);
// The probe of an entry by its name: the kind's, except that the pictures the media library reads
// by a longer extension (".png", ".jpeg", which a kind of three letters cannot tell from ".mpeg")
// are still pictures like ".jpg".
ProbePath ProbePathOfName(std::string_view movieName);

// Kinds of sound only, which the start-up layout previews without enlarging the player.
bool IsSoundKind(std::string_view kind);

// The open dialog's filter: the 36 pairs of description and pattern, then the kinds the media
// library plays beside them (MP4, Matroska and WebM, Ogg, FLAC, AAC, PNG), every item separated
// from the next by "|". "All Movie Media" holds those kinds too, and "Jpeg Files" takes ".jpeg".
// The dialog opens on the second pair.
const std::vector<std::pair<std::string, std::string>>& AddFilterPairs();
std::string AddFilterText();
inline constexpr int kAddFilterIndex = 2;
inline constexpr const char* kAddDialogTitle = "Add Media to Collection - Use Shift Extend to add many clips.";

// A message box: its text, title and style (dialogs::Style values).
struct Box {
  std::string text;
  std::string title;
  int32_t style = 0;
};
// The refusal and warning boxes of an entry, numbered 1 to 4:
// 1 a QuickTime movie the viewer did not show, 2 a still picture the viewer did not show,
// 3 a file the media player cannot open, 4 a clip of zero length (kept).
Box RefusalBox(int number);
// The refusal of a file the media player let go because it did not open within `seconds`: it
// may well play, but it took too long.
Box SlowOpenBox(int seconds);
// The refusal of a CD track whose disc cannot be played: `why` says what is wrong with the drive,
// the image or the track.
Box TrackRefusalBox(const std::string& why);
// One box at the end of a call naming the files that were not added (each on its own line).
Box NotAddedBox(const std::vector<std::string>& files);
// The stream command's first-use hint and its input box.
Box StreamHintBox();
inline constexpr const char* kStreamPrompt =
    "Enter the Web Address INCLUDING the file extension                          ";
inline constexpr const char* kStreamTitle = "View Internet Movie Stream";
inline constexpr const char* kWebPrompt = "Enter the URL          ";
inline constexpr const char* kWebTitle = "Add Web page to Collection";
// The hint shows while the program has been started fewer times than this.
inline constexpr int32_t kHintUses = 30;

// The budget of one import call's waits: one counter that every poll of the call adds to (at most
// 10000 polls), and a deadline of about ten seconds from the call's start. Once either is spent,
// every further wait of the call gives up after its first test.
class PollBudget {
 public:
  static constexpr int kMaxPolls = 10000;
  static constexpr int64_t kMaxMs = 10000;
  // `nowMs`: a monotonic clock in milliseconds.
  explicit PollBudget(std::function<int64_t()> nowMs);
  // Counts one poll; false when the budget is spent (the poll is not to be made).
  bool Spend();
  int Polls() const { return polls_; }

 private:
  std::function<int64_t()> now_;
  int64_t start_;
  int polls_ = 0;
};

}  // namespace vyro::editing
