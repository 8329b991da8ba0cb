#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "shell/command_poll.h"
#include "shell/controls.h"
#include "store/main_window.h"
#include "tools/cd_titles.h"

class QAction;
class QListWidget;
class QMenu;

namespace vyro {
class PictureBox;
class cLogo;
namespace media {
class MediaPlayer;
}
namespace realplayer {
class RealPlayer;
}
namespace skin {
class SpriteBoard;
}
using shell::Label;

// The main window of the player: borderless, painted with a skin, holding the playlist, the
// preview players, the details panels, the painted toolbar with its hot spots, and six hidden
// menus that appear only as pop-ups. Its members are grouped by the part of the program that
// specifies them; each group is defined in that part's folder.
class FrmFileOpen : public QWidget, public MainWindow, public CdTitlesWindow, private shell::CommandHost {
  Q_OBJECT
 public:
  explicit FrmFileOpen(QWidget* parent = nullptr);
  ~FrmFileOpen() override;

  // ---- Frame, start-up and shell (src/shell) ---------------------------------------------------
  int16_t iCurMov();
  void NextMovie();
  void OnTop(int16_t OnOff);
  void DisabAll(int16_t Disab);
  void DisableMainMenus(int16_t OnOff);
  void RoundedShape(bool on);
  bool RoundedShapeOn() const { return rounded_; }
  void PutIconintaskbar(bool Showit);

  // The close command (Label16; File > Exit and Alt+X) and the minimise command (Label19).
  void Label16_Click();
  void Label19_Click();

  // Loading and activation.
  void Form_Load();
  void Form_Activate();

  // The command and messenger poll (Timer6), and the end-of-clip command players post in it.
  void Timer6_Timer();
  std::string PendingCommand;

  // The start-up clip.
  void ShowStartupVid(int16_t Iscmdline);
  void IntroEnder_Timer();
  void StartupClipEndStep();
  // Set when the start-up appended its clip; the finishing tick removes only such an entry.
  bool StartupClipAdded = false;

  // The Alt-letter table and the key-up handler.
  void KeyCommandCntrl(int KeycodeIn);
  void Form_KeyUp(int KeyCode, int Shift);

  // Display modes and the resize handler.
  void Lbl_MiniMode_Click();
  void Form_Resize();
  void Lbl_MinMax_Click();
  void Lbl_MinDets_Click();
  void Lbl_MinDets_DblClick();
  void Lbl_SliderMiniMode_Click();
  bool SizeSwitchFlag = false;

  // Details panels, side menu bar and links.
  void DetailCaption_Click(Label* caption);
  void Label3_Click();
  void SideMenu_Click(Label* label);
  void Lbl_StreamInfo_Click();
  void Lbl_Volume_DblClick();

  // The window's size and state in twips and the program's numbers (0 normal, 1 minimised,
  // 2 maximised); every change runs the resize handler at once.
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetWidth(double twips);
  void SetHeight(double twips);
  void SetSize(double widthTwips, double heightTwips);
  double Left() const;
  double Top() const;
  void Move(double leftTwips, double topTwips);
  int WindowState() const { return windowState_; }
  void SetWindowState(int state);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  void SetSizableBorder(bool sizable);
  bool SizableBorder() const { return sizable_; }

  // Drag state.
  float DragOffsetX = 0, DragOffsetY = 0;
  bool MarkInDragging = false, MarkOutDragging = false;

  // ---- Skins, sprites and colours (src/skin) --------------------------------------------------
  void skins(int16_t Defaultskin, int16_t Rebuildbuts, std::string SkinPath, int16_t ShowMe);
  void BuildButton(const std::string& ButtonType) override;
  void BuildAllButs(int16_t FrameControlsToo);
  void ReposAllLabels(int16_t MinMode);
  // NewColor is read after an unset strip colour has been defaulted, so passing gStripColour itself
  // paints from the default.
  void FadBorder(const std::string& StringIn, const int32_t& NewColor);
  void Cupdisptextcol(int16_t Resetcol);
  void SetDefTitleCol();
  void mnu_Display_Click();
  void mnu_Defaultcols_Click();
  void mnu_Skin_Click();
  void mnu_DefaultSkin_Click();
  void mnu_Plastique_Click();
  std::string ButtonState() const;
  bool PlayAllLit() const;
  void SetPlayAllLit(bool lit);
  // The window's persistent image, in pixels.
  const QImage& Picture() const { return image_; }

  // Layout and view members the shell calls (interim until the layout issue builds them).
  void CollDetsONOFF(int16_t OnOff);
  void FraDetsONOFF(int16_t OnOff);
  void PosNoVid();
  void CollectionTotTime() override;
  void Det1MouseOver();
  void Det2MouseOver();
  void HighlightColldets();
  void mnu_AllDetOff_Click();
  void ResizeincSlider();
  void mnu_Easy_Click();
  void mnu_StayOnTop_Click();
  void Mnu_Audio_Click();
  void ToggleCheck(QAction* a);

  // ---- Members of other parts of the program the shell calls (interim) -----------------------
  // Preview (playback).
  int16_t PreviewMovie(int16_t Indexno, bool IsForced);
  void ClearRM() override;
  void Med_previewClear() override;
  bool IsASFASXStream();
  // Transport.
  void KeyCommand(int KeyChar);
  void ShowSliderStuff(bool ReSizeMarks);
  void NonLoaded();
  void ShowSliderMiniMode();
  void Lbl_PlayGraphic_Click();
  void Lbl_PauseGraphic_Click();
  void RealAudio1_ClipRewound();  // the RealMedia player's end event
  // Editing.
  void AddMoviesm(const std::string& FilesToAdd) override;
  void Med_Preview_EndOfStream();  // the preview player's end-of-media event
  void Mnu_AddMovie_Click();
  void mnu_LoadShow_Click();
  void mnu_New_Click();
  void mnu_SaveShow_Click();
  void mnu_Remove_Click();
  void mnu_Advmovie_Click();
  void mnu_RetMovie_Click();
  void mnu_SectionName_Click();
  // Show and status.
  void EndAnim();
  void EnabledMenus();
  void Updatecoldets();
  void DisableAll();
  void EnableAll();
  void Label22_Click();
  // Settings windows, information and tools.
  void mnu_Settings_Click();
  void mnu_Position_Click();
  void mnu_VyroHlp_Click();
  void mnu_Volume_Click();
  void Mnu_Exit_Click() { Label16_Click(); }
  // Menu-opening steps.
  void mnu_Dummy_Click();
  void mnu_Dummy353_Click();
  void MenuOpening();

  // ---- Controls ---------------------------------------------------------------------------------
  QListWidget* filList = nullptr;
  media::MediaPlayer* Med_Preview = nullptr;
  realplayer::RealPlayer* RealAudio1 = nullptr;
  PictureBox* picLogo = nullptr;
  Label* Img_Toolbar = nullptr;
  Label *Label1 = nullptr, *lbl_Novid = nullptr, *Label2 = nullptr, *Lbl_Name = nullptr, *Lbl_Pos = nullptr,
        *Lbl_StreamInfo = nullptr, *Lbl_Buff = nullptr, *LblMarker = nullptr, *Lbl_Oversize = nullptr;
  // Details: the ten clip captions and their values, the collection details.
  Label *Lbl_Zoom = nullptr, *Lbl_Volume = nullptr, *Lbl_Res = nullptr, *lbl_Bal = nullptr, *Lbl_Active = nullptr,
        *Lbl_Duration = nullptr, *Lbl_Frames = nullptr, *Label14 = nullptr, *Lbl_Size = nullptr, *Lbl_Looped = nullptr;
  Label *Lbl_Zoomo = nullptr, *Lbl_Volo = nullptr, *Lbl_Reso = nullptr, *Lbl_Balo = nullptr, *Lbl_Acto = nullptr,
        *Lbl_Duro = nullptr, *Lbl_Frameo = nullptr, *Lbl_Speedo = nullptr, *Lbl_Sizeo = nullptr, *Lbl_Loopo = nullptr;
  Label *Label13 = nullptr, *Label20 = nullptr, *Label18 = nullptr, *Label17 = nullptr, *Label15 = nullptr,
        *Label12 = nullptr, *Label11 = nullptr;
  // Side menu bar.
  Label *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
  // Hot spots.
  Label *Lbl_PlayGraphic = nullptr, *Lbl_PauseGraphic = nullptr, *Lbl_Volgraphic = nullptr, *Lbl_Rew5d = nullptr,
        *Lbl_Snglfrbackdummy = nullptr, *Lbl_F1Dummy = nullptr, *Lbl_Adv5dummy = nullptr, *lbl_Speed025 = nullptr,
        *Lbl_Speed05 = nullptr, *Lbl_Speed02 = nullptr, *Label3 = nullptr, *Label22 = nullptr, *Lbl_MinDets = nullptr,
        *Lbl_MinMax = nullptr, *Lbl_SliderMiniMode = nullptr, *Lbl_MiniMode = nullptr, *Label19 = nullptr,
        *Label16 = nullptr;
  // Slider and marks (laid out by the transport; the shell hides and shows them).
  Label *Img_MarkIn = nullptr, *Img_MarkOut = nullptr, *Img_Mark1 = nullptr, *Img_Mark2 = nullptr,
        *Img_Mark3 = nullptr, *ImageBlob = nullptr, *Lbl_Line = nullptr, *Picture4 = nullptr;
  Label *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr;
  // Timers: 1 status, 2 prompt pulse, 4 animation, 5 slider, 6 command poll, 7 reverse play,
  // 8 step repeat, and the start-up clip's end.
  QTimer Timer1, Timer2, Timer4, Timer5, Timer6, Timer7, Timer8, IntroEnder;

  // The six hidden menus and their entries, by name ("mnu_AllDetOff", ...).
  QMenu *mnu_Dummy = nullptr, *mnu_Media = nullptr, *Mnu_Dummy46 = nullptr, *mnu_Extractor = nullptr,
        *mnu_Dummy353 = nullptr, *mnu_Help = nullptr;
  QAction* Action(const std::string& name) const;
  bool Checked(const std::string& name) const;
  void SetChecked(const std::string& name, bool on);
  bool MenuEnabled(const std::string& name) const;
  // Every label of the window by name (for layouts that place them by name).
  Label* LabelNamed(std::string_view name) const;
  // A popup pops up through this hook (tests replace it; the program shows the menu at the mouse).
  std::function<void(QMenu*)> PopupHook;

  // The MainWindow interface of the store.
  void filList_AddItem(const std::string& text) override;
  int filList_ListIndex() override;
  void lbl_Novid_SetCaption(const std::string& caption) override;
  void frmreq_ShowModal() override;
  void frmVyroWeb_ShowModal(const std::string& gWebURL) override;
  void Med_Preview_Pause() override;
  void Med_Preview_SetAutoCodecDownload(bool on) override;

  // The playlist calls of the CD title update.
  void filList_Clear() override;
  void filList_Refresh() override;
  void filList_SetListIndex(int row) override;
  // The cached disc entry of a disc identifier, its lines each ended by CR LF; "" when none.
  std::string locRead(const std::string& discId);

  // The mailbox of the messenger window (Frm_WinMsg.Text1).
  void SetMailbox(std::function<bool()> empty, std::function<std::string()> take);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class FrmFileOpenTestAccess;
  void buildControls();
  void buildMenus();
  Label* makeLabel(const char* name, const QString& caption, double l, double t, double w, double h);
  void applyGeometry();
  void resizeImage();
  void popup(QMenu* menu);
  // Dragging on the background and the toolbar strip.
  void dragDown(int button, double xTwips, double yTwips);
  void dragMove(bool background);
  void dragUp();
  void backgroundRightClick(int shift);
  void toolbarRightClick(int shift);
  void toolbarDoubleClick();
  void lostFocus();
  // The rest of the close after the question (its last two steps).
  void closeFinalSteps(bool hideRemote);
  void stopPlayersForClose();
  void miniEnter();
  // Stops the remote's animation (setting "mnu_AniRC" to `animationMenuChecked` when it ran) and
  // empties and hides the clouds window.
  void StopAnimations(bool animationMenuChecked);
  void miniReturn();
  double screenWidthTwips() const;
  double screenHeightTwips() const;
  // CommandHost.
  void PumpEvents() override;
  int CurrentEntry() override;
  int PlaylistRows() override;
  int EntryCount() override;
  bool ShowSliderChecked() override;
  bool LoopCollectionsChecked() override;
  bool LoopPreviewsChecked() override;
  void SelectRow(int row) override;
  void PreviewMovie(int index) override;
  void ShowSliderStuff() override;
  void PauseHotspot() override;
  void PlayHotspot() override;
  bool MailboxEmpty() override;
  std::string TakeMailbox() override;

  QImage image_;
  std::unique_ptr<skin::SpriteBoard> sprites_;
  std::unique_ptr<cLogo> logo_;
  std::map<std::string, QAction*, std::less<>> actions_;
  std::map<std::string, Label*, std::less<>> labels_;
  std::function<bool()> mailboxEmpty_;
  std::function<std::string()> mailboxTake_;
  double width_ = 8430, height_ = 6150;
  int windowState_ = 0;
  std::string caption_;
  bool sizable_ = false;
  bool rounded_ = false;
  bool inResize_ = false;
  bool applyingGeometry_ = false;
  bool loaded_ = false;
};

// The main window, created on first use; the icon window; whether each exists.
FrmFileOpen& MainForm();
bool MainFormLoaded();
void UnloadMainForm();

}  // namespace vyro
