#pragma once
#include "skin/natural_size.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The video area's layout for a newly shown entry, with no window involved: which player goes
// where at what size, what is shown or hidden around it, and the players' switches in the order
// they are set. The window's PositionAndSize fills a VideoLayoutInput, calls VideoLayout and
// applies the result; PosNoVid does the same with NoVideoPromptPlace. All lengths are twips.
//
// What the window passes (VideoLayoutInput):
// - mode: Minimal while "Show Minimal Details" (mnu_AllDetOff) is ticked, else Normal;
// - showPlaylist: the tick of "Show Playlist" (mnu_Showfillist);
// - isStream: PositionAndSize's IsStream; miniMode: gMiniMode; cdAutoAnim: Vyro2.CDAutoAnim;
// - currentName, currentIsTrueRM: MovieName and IsTrueRM of the current entry (iCurMov). The kind
//   and its class come from these;
// - entryIsTrueRM, own, playspeed: IsTrueRM, the stored geometry (DispChange, Dsize, Vsize, XPos,
//   Ypos) and Playspeed of the entry Indexno, which the callers may pass before it is current;
// - playCount: the play count the preview gives the entry Indexno (show::PreviewPlayCount with the
//   tick of "Loop Movie Previews"): a looping entry, and every entry while previews loop, repeats
//   without end also where the layout runs without a fresh preview (the minimal-details switch);
// - the anchors: the window's Width, LblMarker.Left, Label5.Left and Label5.Width, and Lbl_Name's
//   Top, Height and Width;
// - rmNatural, wmNatural: SizeRM and SizeWMStream (skin/natural_size.h) of the clip loaded in
//   RealAudio1 and Med_Preview. Only one of them is used in a call, chosen by the class.
//
// What the window does with the result (VideoLayoutPlan), in this order:
// 1. FraDetsONOFF(detailsShown) and CollDetsONOFF(detailsShown); Lbl_Pos visible as lblPosVisible;
// 2. the audio caption: FadBorder("Vyro Viewer - Audio", gStripColour) when audioCaption;
// 3. anim Start: gAudioDisplayOn True, Label2 caption "Anim ON", Timer4 on, gAnimsStopped False;
//    anim Stop: Timer4 off, gAudioDisplayOn False, gAnimsStopped True; then Label2's visibility
//    when label2Visible has a value;
// 4. every value present in realAudio1 and medPreview (left, top, width, height, visible),
//    nameLeft and nameVisible for Lbl_Name, streamInfoTop for Lbl_StreamInfo; the values are the
//    controls' final ones (a parked player's left is 20000). No window message runs between
//    these and the steps, so nothing paints a state in between;
// 5. steps in order: Set through the player's dispatchSet, Call through its dispatchCall (with the
//    value as the one argument when there is one), Hide and Show on the player's widget,
//    MessagePass as one processEvents;
// 6. filList: height filListHeight when it has a value, visible as filListVisible, enabled;
//    ShowSliderStuff(False) when showSlider; the main window takes the keyboard focus when
//    focusWindow; then always BuildButton("PLAYON") and Timer1 on.
namespace vyro::skin {

inline constexpr int ParkedLeft = 20000;  // the left of a player that is not in use
inline constexpr int NormalBoxTop = 1076;
inline constexpr int PlaylistHeight = 2610;
inline constexpr int MinimalStreamInfoTop = 5100;

enum class DetailsMode { Normal, Minimal };

// The classes of kinds, tested in this order: the first that matches wins.
enum class KindClass {
  Audio,                 // MP3, WAV, MID
  RealMediaByExtension,  // RM, RA, RAM, SWF, RMX, ROB, RMM, RMJ, RT, SMI, RP, SDP
  MediaPlayer,           // ASF, ASX, MPG, AVI, MOV, M1V, MP2, WMA
  RealMediaEntry,        // ISRM: an entry flagged IsTrueRM, whatever its extension
  Other,                 // every other kind ("clip.mpeg" is PEG, "a.aiff" IFF, "a.midi" IDI)
};

// The kind of an entry: ExtensionOf its MovieName in upper case, or "ISRM" when it is flagged
// IsTrueRM.
std::string KindOf(std::string_view movieName, bool isTrueRM);
KindClass ClassOf(std::string_view kind);

// An entry's own stored geometry (the position-and-size editor's values); used in minimal
// details only, and only while dispChange is set. RealMedia boxes are dsize x vsize, media-player
// boxes dsize x dsize (square).
struct OwnGeometry {
  bool dispChange = false;
  int dsize = 0;
  int vsize = 0;
  int xpos = 0;
  int ypos = 0;
};

struct VideoLayoutInput {
  DetailsMode mode = DetailsMode::Normal;
  bool showPlaylist = true;
  bool isStream = false;
  bool miniMode = false;
  bool cdAutoAnim = false;

  std::string currentName;       // the current entry's MovieName
  bool currentIsTrueRM = false;  // the current entry's IsTrueRM

  bool entryIsTrueRM = false;  // the entry Indexno's IsTrueRM
  OwnGeometry own;             // the entry Indexno's geometry
  int playspeed = 10;          // the entry Indexno's Playspeed (rate x 10)
  int playCount = 0;           // the play count the preview gives the entry Indexno

  double windowWidth = 0;
  double markerLeft = 0;  // LblMarker.Left
  double label5Left = 0;
  double label5Width = 0;
  double nameTop = 0;  // Lbl_Name
  double nameHeight = 0;
  double nameWidth = 0;

  TwipsSize rmNatural{NormalBoxWidth, NormalBoxHeight};  // SizeRM of RealAudio1's clip
  TwipsSize wmNatural{NormalBoxWidth, NormalBoxHeight};  // SizeWMStream of Med_Preview's clip
};

// What the layout sets on a control; an empty value stays as it is. Widths and heights are never
// negative: a negative stored size comes out as 0.
struct Placement {
  std::optional<int> left, top, width, height;
  std::optional<bool> visible;
  bool operator==(const Placement&) const = default;
};

enum class Player { MedPreview, RealAudio1 };

// One step on a player: a member by number, hiding or showing it, or the one pass of pending
// window messages (processEvents) between two steps. Med_Preview's switches are property sets by
// number: 32 PositionUnit, 1017 StartOnLoad, 1028 PlayRate, 1030 RepeatCount, and display
// switches 23, 27, 29, 1014, 1020, 1021, 1025, 1107, 1108. RealAudio1's are calls: 201 play/pause
// toggle, 257 play, 277 with a truth value.
struct PlayerStep {
  enum class Op { Set, Call, MessagePass, Hide, Show };
  using Value = std::variant<std::monostate, bool, int, double>;
  Op op = Op::MessagePass;
  Player player = Player::MedPreview;
  int member = 0;
  Value value;
  bool operator==(const PlayerStep&) const = default;
};

enum class AnimChange { Untouched, Start, Stop };

struct VideoLayoutPlan {
  KindClass kindClass = KindClass::Other;
  bool detailsShown = true;    // FraDetsONOFF and CollDetsONOFF
  bool lblPosVisible = true;   // Lbl_Pos
  bool filListVisible = true;  // the playlist
  std::optional<int> filListHeight;
  bool audioCaption = false;
  AnimChange anim = AnimChange::Untouched;
  std::optional<bool> label2Visible;
  Placement realAudio1;
  Placement medPreview;
  std::optional<int> nameLeft;  // Lbl_Name
  std::optional<bool> nameVisible;
  std::optional<int> streamInfoTop;  // Lbl_StreamInfo
  bool focusWindow = false;
  bool showSlider = false;  // ShowSliderStuff(False)
  std::vector<PlayerStep> steps;
};

VideoLayoutPlan VideoLayout(const VideoLayoutInput& in);

// Where the prompt lbl_Novid goes in the empty video area: beside the playlist's right edge while
// the playlist is visible and the collection holds an entry, else centred across the window; its
// top is half the window height less one and a half prompt heights.
struct NoVideoPromptInput {
  double windowWidth = 0;
  double windowHeight = 0;
  bool playlistVisible = false;
  int entries = 0;
  double playlistLeft = 0;
  double playlistWidth = 0;
  double promptWidth = 0;
  double promptHeight = 0;
};
struct PromptPlace {
  int left = 0;
  int top = 0;
  bool operator==(const PromptPlace&) const = default;
};
PromptPlace NoVideoPromptPlace(const NoVideoPromptInput& in);

}  // namespace vyro::skin
