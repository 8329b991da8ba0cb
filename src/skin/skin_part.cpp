/*
 * Makes the labels of the details panels and the hot spots, wires them and the menus to their
 * handlers, and passes the window's calls on to the part. The constructor stores each label in a
 * pointer of the window, which the other members of the part then use. Connect hands those
 * pointers to the overlay and to the signal connections, so it can only follow the constructor.
 * The forwarding members at the end let callers work with the window alone, while the state stays
 * in the part and its sprite board.
 */
#include "skin/skin_part.h"

#include "art/hotspots.h"
#include "base/colour.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "skin/controls_overlay.h"
#include "shell/menu_table.h"
#include "store/collection.h"

#include <QMenu>

namespace vyro::skin {

// The skin path is given to the sprite board as a function, so a path changed in gSettings is seen
// at the next call. The last argument lets the board ask the window for a repaint.
SkinPart::SkinPart(FrmFileOpen& window)
    : w_(window),
      sprites_(&window.PictureImage(), [] { return gSettings.SkinPath(); }, [this] { w_.update(); }) {
  w_.Lbl_Oversize = w_.MakeLabel("Lbl_Oversize", "Anim Oversize", 3540, 3700, 2000, 260);
  shell::SetArialFont(w_.Lbl_Oversize, 7.5, true, true);
  w_.Lbl_Oversize->setForeColour(Rgb(0, 0xff, 0));
  w_.Lbl_Oversize->setToolTipText("Anim is Oversized or positioned off screen for this display mode");
  w_.Lbl_Oversize->hide();

  // The details panels: captions grey Arial 7.5 bold, values blue Arial 9.
  struct Detail {
    // One row describes a caption and its value. The two Label** fields hold addresses of the
    // window's pointers, which the loop below fills. There is one top for both, ct, and each has
    // its own left, cl and vl.
    Label** caption;
    const char* capName;
    const char* text;
    double cl, ct;
    const char* tip;
    Label** value;
    const char* valName;
    double vl;
    const char* valTip;
  };
  // Three columns, with captions at 3720, 6060 and 1200 and rows 240 twips apart. The clip columns
  // run from 4080 to 5040. The collection column starts one row lower, at 4320, because its
  // heading, Label13, takes the row at 4080.
  const Detail details[] = {
      {&w_.Lbl_Zoom, "Lbl_Zoom", "Zoom", 3720, 4080,
       "Level of Zoom applied to this movie when it is played - To adjust the Zoom level - Click here", &w_.Lbl_Zoomo,
       "Lbl_Zoomo", 4860, "Zoom factor applied to this movie when being shown"},
      {&w_.Lbl_Volume, "Lbl_Volume", "Volume", 3720, 4320, "Volume -  To adjust the audio properties - click here",
       &w_.Lbl_Volo, "Lbl_Volo", 4860, "Volume - 0 = FULL -3500 =Off or Mute"},
      {&w_.Lbl_Res, "Lbl_Res", "Resolution", 3720, 4560,
       "This is the resolution this clip was originally recorded at", &w_.Lbl_Reso, "Lbl_Reso", 4860,
       "This is the source media resolution and the size the author wanted the movie to be shown at"},
      {&w_.lbl_Bal, "lbl_Bal", "Balance", 3720, 4800, "Balance Bias - To adjust the audio properties - click here",
       &w_.Lbl_Balo, "Lbl_Balo", 4860, "Balance Bias"},
      {&w_.Lbl_Active, "Lbl_Active", "Active Seq", 3720, 5040,
       "Only these selected frames will be shown - To alter the selection - click here", &w_.Lbl_Acto, "Lbl_Acto",
       4860, "Only this range of frames will be shown when this movie is shown"},
      {&w_.Lbl_Duration, "Lbl_Duration", "Duration", 6060, 4080,
       "Duration of current clip expressed in seconds - To adjust the movie length - click here", &w_.Lbl_Duro,
       "Lbl_Duro", 7080, "Duration of current clip in seconds"},
      {&w_.Lbl_Frames, "Lbl_Frames", "Frames", 6060, 4320,
       "Duration of current clip expressed in frames - To adjust the movie length - click here", &w_.Lbl_Frameo,
       "Lbl_Frameo", 7080, "Total number of frames in this clip"},
      {&w_.Label14, "Label14", "Speed", 6060, 4560,
       "Playback rate of Current Media - To adjust the speed of playback - click here", &w_.Lbl_Speedo,
       "Lbl_Speedo", 7080, "Playback speed"},
      {&w_.Lbl_Size, "Lbl_Size", "Size", 6060, 4800, "Physical disk space this clip takes up", &w_.Lbl_Sizeo,
       "Lbl_Sizeo", 7080, "Physical Size of clip"},
      {&w_.Lbl_Looped, "Lbl_Looped", "Looped", 6060, 5040,
       "Continually loop this clip - To adjust looping - Click here", &w_.Lbl_Loopo, "Lbl_Loopo", 7080,
       "If the clip is looped or not"},
      {&w_.Label20, "Label20", "Total Clips", 1200, 4320,
       "Total clips in this collection - Right click to add or remove clips", &w_.Label15, "Label15", 2520,
       "Total number of clips in this collection"},
      {&w_.Label18, "Label18", "Total Time", 1200, 4560, "Time for complete collection to be played  back to back",
       &w_.Label12, "Label12", 2520, "Time for complete collection to be played  back to back"},
      {&w_.Label17, "Label17", "Total Frames", 1200, 4800, "Total number of frames in this collection",
       &w_.Label11, "Label11", 2520, "Total number of frames in this collection"},
  };
  for (const Detail& d : details) {
    // The caption ends 60 twips before its value: Zoom gets 4860 - 3720 - 60 = 1080, Duration 7080
    // - 6060 - 60 = 960.
    Label* c = w_.MakeLabel(d.capName, d.text, d.cl, d.ct, d.vl - d.cl - 60, 240);
    shell::SetArialFont(c, 7.5, true);
    c->setForeColour(Rgb(0x80, 0x80, 0x80));
    c->setToolTipText(d.tip);
    *d.caption = c;
    // The value sits 20 twips higher than its caption and is 20 taller, so both end on the same
    // line: for Zoom, 4060 + 260 and 4080 + 240 are both 4320. A caption left of 1200 marks the
    // collection column, whose values end at 2520 + 1000 = 3520, before the clip captions at 3720.
    // The values at 4860 end at 6010, before the captions at 6060.
    Label* v = w_.MakeLabel(d.valName, "", d.vl, d.ct - 20, d.cl == 1200 ? 1000 : 1150, 260);
    shell::SetArialFont(v, 9, false);
    v->setForeColour(Rgb(0, 0, 0xff));
    v->setToolTipText(d.valTip);
    *d.value = v;
  }
  // Has to follow the loop, which makes Label15 and gives it an empty text.
  w_.Label15->setText("None");
  w_.Label13 = w_.MakeLabel("Label13", "Collection Details", 1200, 4080, 2200, 240);
  shell::SetArialFont(w_.Label13, 7.5, true);
  w_.Label13->setForeColour(Rgb(0xc0, 0xc0, 0xc0));
  w_.Label13->setToolTipText("Details about the current Collection");

  // Hot spots over the painted buttons, parked until the layout places them.
  const std::pair<Label**, const char*> spots[] = {
      {&w_.Lbl_PlayGraphic, "Lbl_PlayGraphic"},   {&w_.Lbl_PauseGraphic, "Lbl_PauseGraphic"},
      {&w_.Lbl_Volgraphic, "Lbl_Volgraphic"},     {&w_.Lbl_Rew5d, "Lbl_Rew5d"},
      {&w_.Lbl_Snglfrbackdummy, "Lbl_Snglfrbackdummy"}, {&w_.Lbl_F1Dummy, "Lbl_F1Dummy"},
      {&w_.Lbl_Adv5dummy, "Lbl_Adv5dummy"},       {&w_.lbl_Speed025, "lbl_Speed025"},
      {&w_.Lbl_Speed05, "Lbl_Speed05"},           {&w_.Lbl_Speed02, "Lbl_Speed02"},
      {&w_.Label3, "Label3"},                     {&w_.Label22, "Label22"},
      {&w_.Lbl_MinDets, "Lbl_MinDets"},           {&w_.Lbl_MinMax, "Lbl_MinMax"},
      {&w_.Lbl_SliderMiniMode, "Lbl_SliderMiniMode"}, {&w_.Lbl_MiniMode, "Lbl_MiniMode"},
      {&w_.Label19, "Label19"},                   {&w_.Label16, "Label16"},
  };
  for (const auto& [ptr, name] : spots) {
    // The left of 20000 is the parking place. The label's name is also the key for its tool tip,
    // so renaming a label here changes which tip is looked up.
    Label* l = w_.MakeLabel(name, "", 20000, 0, 400, 250);
    l->setToolTipText(std::string(art::DesignToolTip(name)));
    l->setCursor(Qt::PointingHandCursor);
    *ptr = l;
  }
  // Label3 alone gets a place here already; the other hot spots stay parked.
  shell::SetTwipsGeometry(w_.Label3, 6120, 5520, 420, 405);
  overlay_ = new ControlsOverlay(w_);
  // These two tips replace the ones the loop looked up, so they must be set after it.
  w_.Lbl_MinDets->setToolTipText("Minimum Details Mode - dbl click to Position");
  w_.Lbl_MiniMode->setToolTipText("Free Zoom Mode");
}

SkinPart::~SkinPart() { delete overlay_; }

// The second group given to Watch holds the same 18 labels as the constructor's table of hot
// spots; a hot spot added there needs adding here too. The pointers are passed as they are now, so
// a control made after this call would not be watched.
void SkinPart::Connect() {
  overlay_->Watch({w_.Med_Preview, w_.RealAudio1, w_.Med_AudAnim},
                  {w_.Lbl_PlayGraphic, w_.Lbl_PauseGraphic, w_.Lbl_Volgraphic, w_.Lbl_Rew5d, w_.Lbl_Snglfrbackdummy,
                   w_.Lbl_F1Dummy, w_.Lbl_Adv5dummy, w_.lbl_Speed025, w_.Lbl_Speed05, w_.Lbl_Speed02, w_.Label3,
                   w_.Label22, w_.Lbl_MinDets, w_.Lbl_MinMax, w_.Lbl_SliderMiniMode, w_.Lbl_MiniMode, w_.Label19,
                   w_.Label16},
                  {w_.Label4, w_.Label5, w_.Label6, w_.Label7, w_.Label8, w_.Label9});
  // These captions light Zoom and Active Seq, or only return the right column and Label20 to the
  // caption colour when a CD track is selected.
  for (Label* c : {w_.Lbl_Zoom, w_.Lbl_Volume, w_.Lbl_Res, w_.Lbl_Active})
    connect(c, &Label::MouseMove, this, &SkinPart::Det1MouseOver);
  // The right column's captions light as a group, whichever of them the pointer is over.
  for (Label* c : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped})
    connect(c, &Label::MouseMove, this, &SkinPart::Det2MouseOver);
  // Mouse moves come in a stream; the handler returns at once when Label20 is already white.
  connect(w_.Label20, &Label::MouseMove, this, &SkinPart::HighlightColldets);
  connect(w_.Label22, &Label::MouseMove, this, &SkinPart::Label22_MouseMove);

  // The menus' opening steps.
  w_.SetMenuHandler(menus::mnu_Dummy, [this] { mnu_Dummy_Click(); });
  // The counterpart of mnu_Dummy_Click, which stops Timer6 and notes that it was running. Without
  // this connection the command poll would stay stopped after the File menu closes.
  connect(w_.mnu_Dummy, &QMenu::aboutToHide, this, &SkinPart::FileMenuClosed);
  // These four menus need only the common steps. The File and Preferences menus have handlers of
  // their own because they do more.
  for (std::string_view menu : {menus::mnu_Media, menus::Mnu_Dummy46, menus::mnu_Extractor, menus::mnu_Help})
    w_.SetMenuHandler(menu, [this] { MenuOpening(); });
  // Runs MenuOpening itself first, so the common steps must not be connected a second time.
  w_.SetMenuHandler(menus::mnu_Dummy353, [this] { mnu_Dummy353_Click(); });
  // The Preferences menu.
  w_.SetMenuHandler(menus::mnu_AllDetOff, [this] { mnu_AllDetOff_Click(); });
  // The handler flips the tick itself and then acts on the new state.
  w_.SetMenuHandler(menus::mnu_Showfillist, [this] { mnu_Showfillist_Click(); });
  w_.SetMenuHandler(menus::mnu_Easy, [this] { mnu_Easy_Click(); });
  w_.SetMenuHandler(menus::mnu_LoopCollectionsOnPlayback, [this] { mnu_LoopCollectionsOnPlayback_Click(); });
  w_.SetMenuHandler(menus::mnu_ShowSlider, [this] { mnu_ShowSlider_Click(); });
  w_.SetMenuHandler(menus::mnu_SlidNotext, [this] { mnu_SlidNotext_Click(); });
  w_.SetMenuHandler(menus::mnu_StayOnTop, [this] { mnu_StayOnTop_Click(); });
  w_.SetMenuHandler(menus::mnu_AniRC, [this] { mnu_AniRC_Click(); });
  w_.SetMenuHandler(menus::mnu_Looping, [this] { mnu_Looping_Click(); });
  w_.SetMenuHandler(menus::mnu_Movpref, [this] { mnu_Movpref_Click(); });
  w_.SetMenuHandler(menus::mnu_DefZoom100, [this] { mnu_DefZoom100_Click(); });
  w_.SetMenuHandler(menus::mnu_DefZoom200, [this] { mnu_DefZoom200_Click(); });
  w_.SetMenuHandler(menus::mnu_DefZoom300, [this] { mnu_DefZoom300_Click(); });
  w_.SetMenuHandler(menus::mnu_HideOnWeb, [this] { mnu_HideOnWeb_Click(); });
  w_.SetMenuHandler(menus::mnu_Audio, [this] { Mnu_Audio_Click(); });
  w_.SetMenuHandler(menus::mnu_Display, [this] { mnu_Display_Click(); });
  w_.SetMenuHandler(menus::mnu_Defaultcols, [this] { mnu_Defaultcols_Click(); });
  w_.SetMenuHandler(menus::mnu_Skin, [this] { mnu_Skin_Click(); });
  w_.SetMenuHandler(menus::mnu_DefaultSkin, [this] { mnu_DefaultSkin_Click(); });
  w_.SetMenuHandler(menus::mnu_Plastique, [this] { mnu_Plastique_Click(); });
}

}  // namespace vyro::skin

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::skins(int16_t Defaultskin, int16_t Rebuildbuts, std::string SkinPath, int16_t ShowMe) {
  // SkinPath arrives by value, so the string can be moved on instead of copied again.
  skin_->skins(Defaultskin, Rebuildbuts, std::move(SkinPath), ShowMe);
}
// This and the members below need skin_ to be set: they use it without a test.
void FrmFileOpen::BuildButton(const std::string& ButtonType) { skin_->BuildButton(ButtonType); }
void FrmFileOpen::BuildAllButs(int16_t FrameControlsToo) { skin_->BuildAllButs(FrameControlsToo); }
void FrmFileOpen::ReposAllLabels(int16_t MinMode) { skin_->ReposAllLabels(MinMode); }
void FrmFileOpen::FadBorder(const std::string& StringIn, const int32_t& NewColor) {
  skin_->FadBorder(StringIn, NewColor);
}
void FrmFileOpen::Cupdisptextcol(int16_t Resetcol) { skin_->Cupdisptextcol(Resetcol); }
void FrmFileOpen::SetDefTitleCol() { skin_->SetDefTitleCol(); }
// Gives a copy of the sprite board's state; changing the returned string does not affect the
// board.
std::string FrmFileOpen::ButtonState() const { return skin_->ButtonState(); }
bool FrmFileOpen::PlayAllLit() const { return skin_->PlayAllLit(); }
// Sets the flag only and draws nothing. While it is true, moving over Label22 does not build the
// button; once it is cleared, the next move does.
void FrmFileOpen::SetPlayAllLit(bool lit) { skin_->SetPlayAllLit(lit); }
// On is -1, and other values count as off, so passing 1 hides the collection labels. Does nothing
// while minimal details are ticked.
void FrmFileOpen::CollDetsONOFF(int16_t OnOff) { skin_->CollDetsONOFF(OnOff); }
// Takes -1 for on as well, but acts on the clip captions and values even while minimal details are
// ticked.
void FrmFileOpen::FraDetsONOFF(int16_t OnOff) { skin_->FraDetsONOFF(OnOff); }
// This and Det2MouseOver leave the colours alone when the collection is empty; HighlightColldets
// has no such test.
void FrmFileOpen::Det1MouseOver() { skin_->Det1MouseOver(); }
void FrmFileOpen::Det2MouseOver() { skin_->Det2MouseOver(); }
void FrmFileOpen::HighlightColldets() { skin_->HighlightColldets(); }
void FrmFileOpen::Label22_MouseMove() { skin_->Label22_MouseMove(); }
// A direct call also holds the command poll if it was running, and only FileMenuClosed starts it
// again from there.
void FrmFileOpen::mnu_Dummy_Click() { skin_->mnu_Dummy_Click(); }
void FrmFileOpen::mnu_Dummy353_Click() { skin_->mnu_Dummy353_Click(); }
void FrmFileOpen::MenuOpening() { skin_->MenuOpening(); }
void FrmFileOpen::mnu_AllDetOff_Click() { skin_->mnu_AllDetOff_Click(); }
// Each call flips the tick, so two calls in a row bring it back to where it was.
void FrmFileOpen::mnu_Showfillist_Click() { skin_->mnu_Showfillist_Click(); }
void FrmFileOpen::mnu_Easy_Click() { skin_->mnu_Easy_Click(); }
void FrmFileOpen::mnu_LoopCollectionsOnPlayback_Click() { skin_->mnu_LoopCollectionsOnPlayback_Click(); }
void FrmFileOpen::mnu_ShowSlider_Click() { skin_->mnu_ShowSlider_Click(); }
void FrmFileOpen::mnu_SlidNotext_Click() { skin_->mnu_SlidNotext_Click(); }
void FrmFileOpen::mnu_StayOnTop_Click() { skin_->mnu_StayOnTop_Click(); }
void FrmFileOpen::mnu_AniRC_Click() { skin_->mnu_AniRC_Click(); }
void FrmFileOpen::mnu_Looping_Click() { skin_->mnu_Looping_Click(); }
void FrmFileOpen::mnu_Movpref_Click() { skin_->mnu_Movpref_Click(); }
void FrmFileOpen::mnu_DefZoom100_Click() { skin_->mnu_DefZoom100_Click(); }
void FrmFileOpen::mnu_DefZoom200_Click() { skin_->mnu_DefZoom200_Click(); }
void FrmFileOpen::mnu_DefZoom300_Click() { skin_->mnu_DefZoom300_Click(); }
void FrmFileOpen::mnu_HideOnWeb_Click() { skin_->mnu_HideOnWeb_Click(); }
void FrmFileOpen::Mnu_Audio_Click() { skin_->Mnu_Audio_Click(); }
void FrmFileOpen::mnu_Display_Click() { skin_->mnu_Display_Click(); }
void FrmFileOpen::mnu_Defaultcols_Click() { skin_->mnu_Defaultcols_Click(); }
void FrmFileOpen::mnu_Skin_Click() { skin_->mnu_Skin_Click(); }
void FrmFileOpen::mnu_DefaultSkin_Click() { skin_->mnu_DefaultSkin_Click(); }
void FrmFileOpen::mnu_Plastique_Click() { skin_->mnu_Plastique_Click(); }

}  // namespace vyro
