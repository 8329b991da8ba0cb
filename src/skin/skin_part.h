#pragma once
#include <QObject>

#include <array>
#include <cstdint>
#include <string>

#include "art/sprites.h"
#include "skin/mini_fit.h"
#include "skin/video_layout.h"

namespace vyro {
class FrmFileOpen;
namespace shell {
class Label;
}
namespace skin {

class ControlsOverlay;

// The skins, the layout and the view preferences of the main window: the details panels, the hot
// spots over the painted buttons, the sprite buttons and the skin painted on the window's picture,
// the caption strip and display colours, the menus' opening steps and the Preferences commands.
class SkinPart : public QObject {
 public:
  // Makes the part's controls on `window`.
  explicit SkinPart(FrmFileOpen& window);
  // Takes the overlay away with the part: it watches controls that the window deletes only later,
  // when it is no longer a whole window to lay out.
  ~SkinPart() override;
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // Skins, sprites and colours (skins.cpp).
  void skins(int16_t Defaultskin, int16_t Rebuildbuts, std::string SkinPath, int16_t ShowMe);
  void BuildButton(const std::string& ButtonType);
  // The pointer over the Play Collection hot spot lights its button.
  void Label22_MouseMove();
  void BuildAllButs(int16_t FrameControlsToo);
  void ReposAllLabels(int16_t MinMode);
  void FadBorder(const std::string& StringIn, const int32_t& NewColor);
  void Cupdisptextcol(int16_t Resetcol);
  void SetDefTitleCol();
  void mnu_Display_Click();
  void mnu_Defaultcols_Click();
  void mnu_Skin_Click();
  void mnu_DefaultSkin_Click();
  void mnu_Plastique_Click();
  std::string ButtonState() const { return sprites_.ButtonState; }
  bool PlayAllLit() const { return sprites_.PlayAllLit; }
  void SetPlayAllLit(bool lit) { sprites_.PlayAllLit = lit; }

  // The menus' opening steps (menu_opening.cpp), and the File menu's closing.
  void mnu_Dummy_Click();
  void mnu_Dummy353_Click();
  void MenuOpening();
  void FileMenuClosed();

  // The video area (video_area.cpp).
  void PositionAndSize(int Indexno, bool IsStream);
  void SizeRM();
  void SizeWMStream();
  void PosNoVid();
  // The collection details' totals (collection_details.cpp).
  void CollectionTotTime();
  // Mini mode (mini_area.cpp).
  void ResizeincSlider();
  void ReposHeightWidth();

  // The details modes (details_modes.cpp).
  void mnu_AllDetOff_Click();

  // The details panels, their hover highlights and "Show Playlist" (details_panels.cpp).
  void CollDetsONOFF(int16_t OnOff);
  void FraDetsONOFF(int16_t OnOff);
  void Det1MouseOver();
  void Det2MouseOver();
  void HighlightColldets();
  void mnu_Showfillist_Click();

  // The Preferences menu's view and preference commands (view_commands.cpp).
  void mnu_Easy_Click();
  void mnu_LoopCollectionsOnPlayback_Click();
  void mnu_ShowSlider_Click();
  void mnu_SlidNotext_Click();
  void mnu_StayOnTop_Click();
  void mnu_AniRC_Click();
  void mnu_Looping_Click();
  void mnu_Movpref_Click();
  void mnu_DefZoom100_Click();
  void mnu_DefZoom200_Click();
  void mnu_DefZoom300_Click();
  void mnu_HideOnWeb_Click();
  void Mnu_Audio_Click();

 private:
  // The ten clip captions, their ten values and the seven labels of the collection details.
  std::array<shell::Label*, 10> ClipCaptions() const;
  std::array<shell::Label*, 10> ClipValues() const;
  std::array<shell::Label*, 7> CollectionLabels() const;
  // Checks one of the three default zoom entries, unchecks the others and stores the level.
  void defaultZoom(std::string_view name, const char* level);
  // The natural boxes of the clips loaded in RealAudio1 and Med_Preview.
  TwipsSize NaturalRM() const;
  TwipsSize NaturalWM() const;
  VideoLayoutInput LayoutInput(int Indexno, bool IsStream);
  MiniFitInput MiniFitOf() const;

  FrmFileOpen& w_;
  // The sprite painter of the window's picture; it keeps the play and pause buttons' state.
  art::SpriteBoard sprites_;
  // The File menu's opening held the command poll (Timer6), which its closing lets go on.
  bool commandPollHeld_ = false;
  // The window's picture over a player that reaches the buttons (a child of the window).
  ControlsOverlay* overlay_ = nullptr;
};

}  // namespace skin
}  // namespace vyro
