/*
 * Turns the text given to the import into a folder and names, sorts names into kinds, and builds
 * the dialog's filter and the message boxes. ImportCall drives it: files chosen in the dialog pass
 * through NameListsOfChosen into ParseNameList, then LocalKindOf or AddressKindOf sorts each name,
 * and for most entries ProbePathOfName picks how it is measured. The kind tables hold capitals and
 * compare exactly, so a kind has to come through KindOf first. Apart from constant tables the
 * functions keep nothing between calls; PollBudget does, counting the polls and time of one
 * import.
 */
#include "editing/import_rules.h"

#include "base/strings.h"
#include "store/mod_file.h"

#include <algorithm>
#include <array>

namespace vyro::editing {
namespace {

constexpr char kNul = '\0';

template <class Kinds>
bool InList(std::string_view kind, const Kinds& kinds) {
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}
// Needed beside InList because a template parameter cannot be deduced from a braced list.
bool In(std::string_view kind, std::initializer_list<std::string_view> kinds) { return InList(kind, kinds); }

// The kinds the RealMedia control plays.
constexpr std::array<std::string_view, 11> kRealKinds = {"RM", "RA", "RAM", "RMX", "ROB", "RMM",
                                                         "RMJ", "RT", "SMI", "RP", "SDP"};

}  // namespace

// Accepts three forms, tested in this order: folder NUL name NUL name, an address, and a plain
// path. "/media/a.avi" has its last slash at 6, so the cut is 7 and gives "/media/" and "a.avi".
NameList ParseNameList(std::string_view list) {
  NameList out;
  std::string folder;
  const size_t nul = list.find(kNul);
  if (nul != std::string_view::npos) {
    folder = std::string(list.substr(0, nul));
    size_t start = nul + 1;
    while (true) {
      const size_t next = list.find(kNul, start);
      if (next == std::string_view::npos) {
        // The last name has no NUL after it; a list that did end in NUL would yield an empty name
        // here.
        out.names.emplace_back(list.substr(start));
        break;
      }
      out.names.emplace_back(list.substr(start, next - start));
      start = next + 1;
    }
  } else if (list.find("://") != std::string_view::npos) {
    // An address stays whole; the split at the last slash below would tear it apart.
    out.names.emplace_back(list);
  } else {
    // The folder part with its final "/", and the text after it.
    const size_t slash = list.rfind('/');
    const size_t cut = slash == std::string_view::npos ? 0 : slash + 1;
    folder = std::string(list.substr(0, cut));
    out.names.emplace_back(list.substr(cut));
  }
  const std::string trimmed = Trim(folder);
  // AddName joins folder and name directly, so the folder must end in "/": "/media/disc" becomes
  // "/media/disc/". One that already does is kept untrimmed, since leading blanks may belong to
  // its name. An address has no folder and gets "/", which ClassifyAddress clears again.
  out.folder = (!trimmed.empty() && trimmed.back() == '/') ? folder : trimmed + "/";
  return out;
}

// Groups neighbouring files of one folder and keeps the chosen order: x and y from one folder,
// then z from another, give two lists. A folder that comes back later starts a new list. A single
// file is returned as its plain path, and no files give no lists.
std::vector<std::string> NameListsOfChosen(const std::vector<std::string>& files) {
  std::vector<std::string> lists;
  if (files.size() == 1) return {files.front()};
  std::string folder;
  for (const std::string& f : files) {
    const std::string here = ModFile::FolderOf(f);
    // The emptiness test matters when the first file's folder is itself empty: it would equal the
    // initial value, and back() would be called on an empty vector.
    if (lists.empty() || here != folder) {
      folder = here;
      lists.push_back(folder);
    }
    lists.back() += kNul;
    lists.back() += ModFile::FileNameOf(f);
  }
  return lists;
}

std::string KindOf(std::string_view name) { return UCase(ModFile::ExtensionOf(name)); }

bool IsInternetAddress(std::string_view path, std::string_view movieName) {
  return (std::string(path) + std::string(movieName)).find("://") != std::string::npos;
}

// RealMedia and Web make ClassifyLocal refuse a missing file at once; Other, which includes stills
// and MOV, goes on to CommonStep.
LocalKind LocalKindOf(std::string_view kind) {
  if (InList(kind, kRealKinds)) return LocalKind::RealMedia;
  if (In(kind, {"HTM", "SWF", "URL", "TML"})) return LocalKind::Web;
  return LocalKind::Other;
}

AddressKind AddressKindOf(std::string_view kind) {
  if (InList(kind, kRealKinds)) return AddressKind::RealMedia;
  if (In(kind, {"ASF", "ASX", "WMA"})) return AddressKind::MediaPlayer;
  if (In(kind, {"SWF", "HTM", "URL", "TML"})) return AddressKind::Web;
  if (kind == "MOV") return AddressKind::QuickTime;
  // For an unlisted kind ClassifyAddress decides by gAddingWebPage, and the entry is not probed.
  return AddressKind::Unlisted;
}

ProbePath ProbePathOf(std::string_view kind) {
  if (kind == "MOV") return ProbePath::QuickTime;
  if (In(kind, {"JPG", "FLI", "FLC", "GIF", "IFF", "TIF", "BMP", "ICO", "PCX", "TGA", "PIC"})) return ProbePath::Still;
  // These are the kinds of kRealKinds plus the four web kinds. A kind added there but not here
  // would fall through to the media player's probe, which can refuse the entry or overwrite its
  // length.
  if (In(kind, {"RM", "RA", "RAM", "SWF", "RMX", "ROB", "RMM", "RMJ", "RT", "SMI", "RP", "SDP", "HTM", "URL", "TML"}))
    return ProbePath::Complete;
  return ProbePath::MediaPlayer;
}

// Tests the full text after the last dot for PNG and JPEG, which ProbePathOf does not list. A dot
// followed by a slash belongs to a folder, as in "a.b/c", and is passed over.
ProbePath ProbePathOfName(std::string_view movieName) {
  const std::string name(movieName);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && name.find('/', dot) == std::string::npos) {
    const std::string extension = UCase(name.substr(dot + 1));
    if (extension == "PNG" || extension == "JPEG") return ProbePath::Still;
  }
  return ProbePathOf(KindOf(movieName));
}

bool IsSoundKind(std::string_view kind) { return In(kind, {"WMA", "WAV", "MP3", "CDA"}); }

// The order counts, because the dialog request carries a filter index beside this text.
const std::vector<std::pair<std::string, std::string>>& AddFilterPairs() {
  static const std::vector<std::pair<std::string, std::string>> pairs = {
      {"All Files (*.*)", "*.*"},
      {"All Movie Media (*.mpg;*.avi;*.mov;*.MP3;*.asf;*.asx;*.flc;*.fli;*.mpeg;*.rm;*.m1v;*.wav;*.wma;*.cda,*.htm,"
       "*.html,*.swf)",
       "*.mpg;*.avi;*.mov;*.MP3;*.mp2;*.asf;*.asx;*.flc;*.fli;*.mpeg;*.rm;*.m1v;*.wav;*.aiff;*.wma;*.wmv;*.cda;*.RA;"
       "*.RAM;*.SWF;*.RMX;*.RT;*.SMI;*.SMIL;*.RP;*.htm;*.html;*.SDP;*.mp4;*.m4v;*.mkv;*.webm;*.ogv;*.ogg;*.oga;"
       "*.opus;*.flac;*.m4a;*.aac;*.jpg;*.jpeg;*.png"},
      {"Avi Files(*.Avi)", "*.Avi"},
      {"Mpg Files (*.Mpg)", "*.Mpg;*.mpeg"},
      {"Mov Files (*.Mov)", "*.Mov"},
      {"MP3 Files (*.MP3)", "*.MP3"},
      {"MP2 Files (*.MP2)", "*.MP2"},
      {"Audio CD Files (*.CDA)", "*.CDA"},
      {"Aif Files (*.Aif)", "*.Aif"},
      {"Asf Files (*.Asf)", "*.Asf"},
      {"Asx Files (*.Asx)", "*.Asx"},
      {"Rm Files (*.rm)", "*.rm"},
      {"Wma Files (*.wma)", "*.wma"},
      {"Wmv Files (*.wmv)", "*.wmv"},
      {"Fli Files (*.Fli)", "*.Fli"},
      {"Flc Files (*.Flc)", "*.Flc"},
      {"Jpeg Files (*.jpg)", "*.jpg;*.jpeg"},
      {"Gif Files (*.Gif)", "*.Gif"},
      {"Tga Files (*.Tga)", "*.Tga"},
      {"Pcx Files (*.Pcx)", "*.Pcx"},
      {"M1v Files (*.M1v)", "*.M1v"},
      {"Mid Files (*.Mid)", "*.Mid"},
      {"Wav Files (*.Wav)", "*.Wav"},
      {"html Files (*.html)", "*.html;*.htm"},
      {"SWF Files (*.swf)", "*.swf"},
      {"QT Files (*.QT)", "*.QT"},
      {"RA Files (*.RA)", "*.RA"},
      {"RAM Files (*.Ram)", "*.Ram"},
      {"RMX Files (*.Rmx)", "*.Rmx"},
      {"ROB Files (*.Rob)", "*.Rob"},
      {"Rmm Files (*.Rmm)", "*.Rmm"},
      {"RMJ Files (*.Rmj)", "*.Rmj"},
      {"RT Files (*.RT)", "*.RT"},
      {"SMI Files (*.SMI)", "*.SMI"},
      {"SMIL Files (*.SMIL)", "*.SMIL"},
      {"SDP Files (*.SDP)", "*.SDP"},
      // What the media library plays beside the kinds above.
      {"MP4 Files (*.mp4)", "*.mp4;*.m4v"},
      {"Matroska and WebM Files (*.mkv)", "*.mkv;*.webm"},
      {"Ogg Files (*.ogg)", "*.ogg;*.ogv;*.oga;*.opus"},
      {"FLAC Files (*.flac)", "*.flac"},
      {"AAC Files (*.m4a)", "*.m4a;*.aac"},
      {"PNG Files (*.png)", "*.png"},
  };
  return pairs;
}

// Descriptions and patterns alternate between bars, with none at either end, so neither may
// contain a bar itself.
std::string AddFilterText() {
  std::string out;
  for (const auto& [description, pattern] : AddFilterPairs()) {
    if (!out.empty()) out += '|';
    out += description + '|' + pattern;
  }
  return out;
}

// Each row holds the title, then the two lines of text. Numbers outside 1 to 4 are clamped, so 0
// gives the first box and 9 the fourth. MediaPlayerProbe shows box 4 as a warning and keeps the
// entry.
Box RefusalBox(int number) {
  static const std::array<std::array<const char*, 3>, 4> boxes = {{
      {"Movie not added to collection", "Vyro could not play this Movie.",
       "The movie has not been added to the collection."},
      {"Image not added to collection", "Vyro could not play this Still image.",
       "The image has not been added to the collection."},
      {"Movie not added to collection", "Vyro could not add the movie to the collection.",
       "The movie could not be played."},
      {"Zero length Clip", "The duration of this clip is reported as Zero seconds.", "The clip may not play correctly."},
  }};
  const auto& b = boxes.at(size_t(std::clamp(number, 1, 4) - 1));
  return {std::string(b[1]) + "\r\n" + b[2] + "\r\n", b[0], 0 /*OK*/ + 48 /*exclamation*/};
}

Box SlowOpenBox(int seconds) {
  return {"Vyro could not add the movie to the collection.\r\nThe movie did not open within " +
              std::to_string(seconds) + " seconds.\r\n",
          "Movie not added to collection", 48};
}

Box TrackRefusalBox(const std::string& why) {
  return {why + "\r\nThe track has not been added to the collection.\r\n", "Track not added to collection", 48};
}

Box NotAddedBox(const std::vector<std::string>& files) {
  std::string text = "These files were not added to the collection:\r\n";
  for (const std::string& f : files) text += f + "\r\n";
  return {text, "Media not added to collection", 48};
}

Box StreamHintBox() {
  return {"You must Enter the full URL of the stream INCLUDING the extension \r\n"
          "i.e. http://news.example.com/video/live/newsclip.asx.\r\n"
          "Please see the help file for more info on this or open the \r\n"
          "supplied Streams.INI collection in the Vyro folder.\r\n",
          "Vyro Stream hint", 0};
}

// The clock starts at construction. start_ is read through now_, so the class must declare now_
// before start_, whatever the order written here.
PollBudget::PollBudget(std::function<int64_t()> nowMs) : now_(std::move(nowMs)), start_(now_()) {}

// Both limits are inclusive: the call numbered kMaxPolls still succeeds. ImportCall shares one
// budget between the start-up wait and its RealMedia length probes, so once the polls are used up,
// each later probe gives up at its first Spend.
bool PollBudget::Spend() {
  ++polls_;
  return polls_ <= kMaxPolls && now_() - start_ <= kMaxMs;
}

}  // namespace vyro::editing
