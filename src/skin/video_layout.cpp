/*
 * Works out where the players, labels and playlist go, and touches no widget. The file name or the
 * true-RM flag gives a kind, the kind gives a class, and Layout::Run() turns class and details
 * mode into boxes plus an ordered list of player steps. The caller carries the plan out
 * afterwards. Later parts of Run() can overwrite earlier ones, so their order matters. The place
 * of the empty area's prompt is computed apart from this.
 */
#include "skin/video_layout.h"

#include "base/strings.h"
#include "skin/whole_twips.h"
#include "store/mod_file.h"

#include <algorithm>
#include <array>

namespace vyro::skin {
namespace {

// Boxes of minimal details for entries without their own geometry.
constexpr int MinimalRealEntryWidth = 6290;
constexpr int MinimalRealEntryHeight = 4310;
constexpr int MinimalRealEntryTop = 800;
constexpr int MinimalRealByExtensionWidth = 6290;
constexpr double MinimalRealByExtensionHeight = 3663.5;
constexpr int MinimalMediaWidth = 6660;
constexpr int MinimalMediaHeight = 3879;

// Upper case to match KindOf(). No extension stands in two lists, so the order of the tests in
// ClassOf() does not change a result.
constexpr std::array AudioKinds{"MP3", "WAV", "MID"};
constexpr std::array RealKinds{"RM", "RA", "RAM", "SWF", "RMX", "ROB", "RMM", "RMJ", "RT", "SMI", "RP", "SDP"};
constexpr std::array MediaKinds{"ASF", "ASX", "MPG", "AVI", "MOV", "M1V", "MP2", "WMA"};

template <size_t N>
bool OneOf(std::string_view kind, const std::array<const char*, N>& kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return kind == k; });
}

// Assigns a box to a player the way a control takes it: whole twips, no negative size.
void Assign(Placement& p, double left, double top, double width, double height) {
  p.left = WholeTwips(left);
  p.top = WholeTwips(top);
  p.width = NonNegative(WholeTwips(width));
  p.height = NonNegative(WholeTwips(height));
}

// Serves one Run(): the plan is a member that the steps add to, and the input is held by reference
// and must outlive the object.
class Layout {
 public:
  explicit Layout(const VideoLayoutInput& in) : in_(in), minimal_(in.mode == DetailsMode::Minimal) {}

  VideoLayoutPlan Run() {
    Panels();
    const std::string kind = KindOf(in_.currentName, in_.currentIsTrueRM);
    plan_.kindClass = ClassOf(kind);
    // Turned off only when both the current and the laid-out entry are true RM; the audio and
    // RealMedia extensions get the MediaPlayer box as well.
    bool mediaBox = true;
    switch (plan_.kindClass) {
      case KindClass::Audio: Audio(); break;
      case KindClass::RealMediaByExtension: RealByExtension(); break;
      case KindClass::MediaPlayer: break;
      case KindClass::RealMediaEntry:
        if (in_.entryIsTrueRM) {
          RealEntry();
          mediaBox = false;
        }
        break;
      case KindClass::Other: Other(); break;
    }
    if (mediaBox) MediaPlayerBox();
    // Last, because it may park boxes that were assigned above.
    CommonEnd();
    return plan_;
  }

 private:
  // Centred between LblMarker and the window's right edge.
  double SpanCentredLeft(int width) const {
    // With the marker at 3000, the window 12000 wide and a box of 4000, this is 3000 + 4500 - 2000
    // = 5500, which leaves 2500 on both sides.
    return in_.markerLeft + (in_.windowWidth - in_.markerLeft) / 2 - width / 2.0;
  }
  // The name label's top plus one and a half of its heights.
  double BelowNameTop() const { return in_.nameHeight + in_.nameTop + in_.nameHeight / 2; }
  // Reads both optionals unchecked, so Assign() has to fill the box first.
  void CentreNameOver(const Placement& p) { plan_.nameLeft = WholeTwips(*p.left + *p.width / 2.0 - in_.nameWidth / 2); }
  bool OwnGeometry() const { return in_.own.dispChange; }

  void Set(int member, PlayerStep::Value value) {
    plan_.steps.push_back({PlayerStep::Op::Set, Player::MedPreview, member, value});
  }
  void CallReal(int member, PlayerStep::Value value = {}) {
    plan_.steps.push_back({PlayerStep::Op::Call, Player::RealAudio1, member, value});
  }
  void RealStep(PlayerStep::Op op) { plan_.steps.push_back({op, Player::RealAudio1, 0, {}}); }

  void Panels() {
    plan_.detailsShown = !minimal_;
    plan_.lblPosVisible = !minimal_ && in_.showPlaylist;
    plan_.filListVisible = !minimal_ && in_.showPlaylist;
  }

  void Audio() {
    plan_.audioCaption = true;
    plan_.realAudio1.left = ParkedLeft;
    if (!in_.cdAutoAnim) return;
    plan_.anim = AnimChange::Start;
    if (!in_.miniMode) plan_.label2Visible = true;
  }

  void Other() {
    plan_.anim = AnimChange::Stop;
    plan_.label2Visible = false;
  }

  void RealByExtension() {
    Placement& ra = plan_.realAudio1;
    if (!minimal_) {
      Assign(ra, SpanCentredLeft(NormalBoxWidth), NormalBoxTop, NormalBoxWidth, NormalBoxHeight);
      CentreNameOver(ra);
    } else if (OwnGeometry()) {
      Assign(ra, in_.own.xpos, in_.own.ypos, in_.own.dsize, in_.own.vsize);
      CentreNameOver(ra);
      plan_.streamInfoTop = MinimalStreamInfoTop;
    } else {
      const int width = MinimalRealByExtensionWidth;
      // Centred on the whole window, not on the span right of the marker as in normal details.
      Assign(ra, in_.windowWidth / 2 - width / 2.0, BelowNameTop(), width, MinimalRealByExtensionHeight);
      plan_.nameVisible = false;
    }
  }

  void RealEntry() {
    Placement& ra = plan_.realAudio1;
    if (!minimal_) {
      const TwipsSize size = in_.rmNatural;
      // The width is clamped for centring too, since Assign() would store a negative one as 0.
      Assign(ra, SpanCentredLeft(NonNegative(size.width)), NormalBoxTop, size.width, size.height);
      CentreNameOver(ra);
      CallReal(277, true);
      return;
    }
    if (OwnGeometry()) {
      Assign(ra, in_.own.xpos, in_.own.ypos, in_.own.dsize, in_.own.vsize);
      CallReal(277, true);
      CentreNameOver(ra);
    } else {
      // Hidden while it is paused and resized, then shown and started again.
      RealStep(PlayerStep::Op::Hide);
      CallReal(201);
      RealStep(PlayerStep::Op::MessagePass);
      const int width = MinimalRealEntryWidth;
      // The box sits right of the centre by label5Left / 1.5: in a 12000 window with label5Left
      // 900 the left is 6000 - 3145 + 600 = 3455.
      Assign(ra, in_.windowWidth / 2 - width / 2.0 + in_.label5Left / 1.5, MinimalRealEntryTop, width,
             MinimalRealEntryHeight);
      CallReal(277, true);
      RealStep(PlayerStep::Op::Show);
      CallReal(257);
      plan_.nameVisible = false;
    }
    plan_.focusWindow = true;
  }

  void MediaPlayerBox() {
    Placement& mp = plan_.medPreview;
    if (!minimal_) {
      const TwipsSize size = in_.wmNatural;
      Assign(mp, SpanCentredLeft(NonNegative(size.width)), NormalBoxTop, size.width, size.height);
      // Replaces the name place that RealByExtension() may have set, so the name ends up over this
      // box.
      CentreNameOver(mp);
    } else if (OwnGeometry()) {
      Assign(mp, in_.own.xpos, in_.own.ypos, in_.own.dsize, in_.own.dsize);
      CentreNameOver(mp);
      plan_.streamInfoTop = MinimalStreamInfoTop;
    } else {
      Assign(mp, in_.label5Left + in_.label5Width, BelowNameTop(), MinimalMediaWidth, MinimalMediaHeight);
      plan_.nameVisible = false;
    }
    Set(32, 0);
    Set(23, false);
    if (!minimal_) Set(1021, false);
    Set(1025, false);
    Set(1108, false);
    Set(27, false);
    Set(29, false);
    Set(1107, false);
    Set(1014, true);
    if (!in_.isStream) Set(1020, false);
  }

  void CommonEnd() {
    if (plan_.filListVisible) plan_.filListHeight = PlaylistHeight;
    if (!in_.entryIsTrueRM) {
      // playspeed is in tenths: 10 is sent as 1.0 and 5 as 0.5.
      Set(1028, in_.playspeed / 10.0);
      Set(1017, true);
      Set(1030, in_.playCount);
      Set(1025, false);
    }
    plan_.showSlider = !minimal_;
    // RealAudio sound files leave the video area empty, flagged or not.
    if (UCase(ModFile::ExtensionOf(in_.currentName)) == "RA") {
      // These replace the boxes set earlier, but a nameLeft already worked out from the old box
      // stays.
      plan_.medPreview.visible = false;
      plan_.medPreview.left = ParkedLeft;
      plan_.realAudio1.left = ParkedLeft;
    }
  }

  const VideoLayoutInput& in_;
  const bool minimal_;
  VideoLayoutPlan plan_;
};

}  // namespace

std::string KindOf(std::string_view movieName, bool isTrueRM) {
  // The flag wins over the extension: a flagged clip.avi gives ISRM, not AVI.
  if (isTrueRM) return "ISRM";
  return UCase(ModFile::ExtensionOf(movieName));
}

KindClass ClassOf(std::string_view kind) {
  if (OneOf(kind, AudioKinds)) return KindClass::Audio;
  if (OneOf(kind, RealKinds)) return KindClass::RealMediaByExtension;
  if (OneOf(kind, MediaKinds)) return KindClass::MediaPlayer;
  if (kind == "ISRM") return KindClass::RealMediaEntry;
  return KindClass::Other;
}

VideoLayoutPlan VideoLayout(const VideoLayoutInput& in) { return Layout(in).Run(); }

PromptPlace NoVideoPromptPlace(const NoVideoPromptInput& in) {
  PromptPlace place;
  if (in.playlistVisible && in.entries > 0)
    place.left = WholeTwips(in.playlistLeft + in.playlistWidth);
  else
    place.left = WholeTwips(in.windowWidth / 2 - in.promptWidth / 2);
  // One and a half prompt heights above the middle: a window height of 8000 and a prompt of 400
  // give 4000 - 600 = 3400.
  place.top = WholeTwips(in.windowHeight / 2 - (in.promptHeight / 2 + in.promptHeight));
  return place;
}

}  // namespace vyro::skin
