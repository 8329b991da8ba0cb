#pragma once
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
class QuestionFrm;
namespace media {
class MediaPlayer;
}
namespace realplayer {
class RealPlayer;
}
// The window's parts, one per folder (src/<folder>/<name>_part.h). Only src/shell/parts.cpp, which
// makes and deletes them, knows them whole.
namespace playback {
class PreviewPart;
}
namespace transport {
class TransportPart;
class LineControl;
class FrmPosition;
}
namespace editing {
class EditingPart;
class ImportPart;
}
namespace show {
class ShowPart;
class frm_AudConfig;
}
namespace skin {
class SkinPart;
}
namespace settings_windows {
class SettingsPart;
}
namespace remote {
class RemotePart;
}
namespace info {
class InfoPart;
}
namespace tool_windows {
class ToolsPart;
}
using shell::Label;

// The main window of the player: borderless, painted with a skin, holding the playlist, the
// preview players, the details panels, the painted toolbar with its hot spots, and six hidden
// menus that appear only as pop-ups. Its members are grouped by the part of the program that owns
// them, one block per folder. The shell's block is the frame itself, defined in src/shell. Every
// other block belongs to that folder's part: the part makes the block's controls, connects their
// handlers and owns the state, and each member here is a one-line forward to it, defined in that
// folder. The parts reach each other only through these members.
class FrmFileOpen : public QWidget, public MainWindow, public CdTitlesWindow, private shell::CommandHost {
  Q_OBJECT
 public:
  // Both in src/shell/parts.cpp: they make and delete the parts.
  explicit FrmFileOpen(QWidget* parent = nullptr);
  ~FrmFileOpen() override;

  // ==== Frame, start-up and shell (src/shell) ===================================================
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
  // The activation that came while the start was pending left the icon window out of the task bar,
  // and none may follow: once the start is over, the icon window stands for the main window there.
  void TaskBarEntryAfterStart();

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
  // True while the full-screen switch runs: the mini-mode refit then neither pauses, repaints nor
  // resumes a RealMedia clip (the switch does so itself).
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
  // The right-click on the background (and on the playlist): the File menu, or in mini mode the
  // toolbar strip (with Shift) or the remote control.
  void backgroundRightClick(int shift);

  // The window's gradient caption object; it paints picLogo.
  cLogo& Logo() { return *logo_; }
  // The window's persistent image, in pixels: what the window shows, and what skins and sprites
  // paint on.
  const QImage& Picture() const { return image_; }
  QImage& PictureImage() { return image_; }

  // Controls of the frame: the caption strip, the layout anchor of the video area, the side menu
  // bar and the toolbar strip of mini mode and full screen.
  PictureBox* picLogo = nullptr;
  Label* LblMarker = nullptr;
  Label *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
        *Label9 = nullptr;
  Label* Img_Toolbar = nullptr;
  // Timers: 6 command poll, and the start-up clip's end.
  QTimer Timer6, IntroEnder;
  // Makes a label of the window, placed in twips, and knows it by name from then on.
  Label* MakeLabel(const char* name, const QString& caption, double l, double t, double w, double h);
  // Every label of the window by name (for layouts that place them by name).
  Label* LabelNamed(std::string_view name) const;

  // The six hidden menus. They are built from the menu table (shell/menu_table.h); each part
  // attaches the handlers of its own entries by name (a top-level menu's handler runs as it opens).
  // A name that is not in the table is reported (menus::ReportUnknownName) and reads as an entry
  // in no menu: unchecked and disabled.
  QMenu *mnu_Dummy = nullptr, *mnu_Media = nullptr, *Mnu_Dummy46 = nullptr, *mnu_Extractor = nullptr,
        *mnu_Dummy353 = nullptr, *mnu_Help = nullptr;
  QAction* Action(std::string_view name) const;
  bool Checked(std::string_view name) const;
  void SetChecked(std::string_view name, bool on);
  bool MenuEnabled(std::string_view name) const;
  void ToggleCheck(QAction* a);
  void SetMenuHandler(std::string_view name, std::function<void()> handler);
  // A popup pops up through this hook (tests replace it; the program shows the menu at the mouse).
  std::function<void(QMenu*)> PopupHook;

  // The MainWindow interface of the store.
  void filList_AddItem(const std::string& text) override;
  void filList_AddItems(const std::vector<std::string>& texts) override;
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

  // ==== Player back ends and preview (src/playback) =============================================
  int16_t PreviewMovie(int16_t Indexno, bool IsForced);
  void ClearRM() override;
  void Med_previewClear() override;
  bool IsASFASXStream();
  // One entry on the preview player: a local file, a stream with its waits, the audio display,
  // the entry's section, the playlist's duration wait (src/playback/media_preview.cpp).
  void ShowNormalWMP(int16_t Indexno);
  void ShowStreamWMP(int16_t Indexno);
  void AudioDisplayMode(const std::string& What);
  void SectionToPlay(int16_t Indexno);
  void WaitForValidDuration();
  // The outside movie viewer (src/playback/movie_viewer_calls.cpp). ExecuteAndWait starts a
  // program with an argument vector (never through a shell) and waits until it ends.
  void ExecuteAndWait(const std::string& program, const std::vector<std::string>& args);
  bool FindMovWindow(const std::string& FileNameToFind);
  bool PreviewQT4OnAdd(const std::string& FileToPlayIn);
  bool DidPlayAdd();
  // What the preview's waits read and do on each pass: a monotonic clock in milliseconds and one
  // pass of the event loop. Empty functions restore the steady clock and processEvents (tests put
  // the simulated players' virtual time here).
  void SetPreviewClock(std::function<int64_t()> nowMs, std::function<void()> pump);
  // Asks the viewer question (QuestionFrm, modally); tests answer by clicking its buttons.
  std::function<void(QuestionFrm&)> AskViewerQuestion;
  // Called with each step's name before the dispatcher runs it; a step whose hook throws is
  // skipped like any failing step (tests trace and fail steps through it).
  std::function<void(const std::string&)> PreviewStepHook;
  // Window state the dispatcher reads and clears: a show has been ticking (the show sets it), the
  // CD identification has run for this collection (the tools set it), ticks of the status refresh.
  bool ShowActive = false;
  bool CDIdentTried = false;
  int32_t StatusTick = 0;
  // The entry (from 1) the dispatcher last opened, which the preview player plays: the clip's end
  // moves on from it, wherever the playlist's highlight has gone meanwhile. 0: none. Moving and
  // removing entries keep it on its entry.
  int16_t PreviewedEntry = 0;
  QTimer TimePlayShow;
  // The players, the entry's name and the stream's information and buffering labels.
  media::MediaPlayer* Med_Preview = nullptr;
  realplayer::RealPlayer* RealAudio1 = nullptr;
  Label *Lbl_Name = nullptr, *Lbl_StreamInfo = nullptr, *Lbl_Buff = nullptr;
  // The RealMedia preview (src/playback/realmedia.cpp): the entry on RealAudio1, its clean start
  // and its steps of 5 and 1 seconds; RMEndCount counts the preview's end events (the transport's).
  void ShowRMFormat(int16_t Indexno);
  void RMSourceClip(const std::string& ClipName);
  void RealAudio1_Failed();  // the RealMedia player's failure event: says why the preview's clip failed
  void RMAdv5secs();
  void RMAdv1sec();
  void RmRew1Sec();
  void RMRew5Secs();
  int16_t RMEndCount = 0;
  // Web-page entries (src/playback/web_preview.cpp): the page in the web window, in a preview and
  // in a show.
  void ShowWeb();
  void ShowWebPlshow(int16_t MovieToShow);

  // ==== Transport, position slider and time display (src/transport) =============================
  void KeyCommand(int KeyChar);
  void ShowSliderStuff(bool ReSizeMarks);
  void NonLoaded();
  void ShowSliderMiniMode();
  // Mini mode's track and its click strip across the toolbar picture at its present width.
  void LayOutMiniTrack();
  void Lbl_PlayGraphic_Click();
  void Lbl_PauseGraphic_Click();
  void RealAudio1_ClipRewound();  // the RealMedia player's end event
  bool MarkInDragging = false, MarkOutDragging = false;
  // The position label, the slider and its marks, and the memo points.
  Label* Lbl_Pos = nullptr;
  Label *Img_MarkIn = nullptr, *Img_MarkOut = nullptr, *Img_Mark1 = nullptr, *Img_Mark2 = nullptr,
        *Img_Mark3 = nullptr, *ImageBlob = nullptr, *Lbl_Line = nullptr, *Picture4 = nullptr;
  Label *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr;
  // Timers: 5 slider, 7 reverse play, 8 step repeat.
  QTimer Timer5, Timer7, Timer8;
  // The slider's arithmetic and timer; its layout and switches.
  void SetposAsPct(int16_t& PctIn, std::string& Marker);
  int32_t TimeAsPct();
  double TimeAsPctUnfmt(int32_t SecsIn);
  std::optional<int32_t> PosPctToSecs();            // nullopt: the conversion failed
  std::optional<double> PosPctToSecsMark(int16_t InOut);
  void Timer5_Timer();
  void mnu_ShowSliderDummy();
  // Dragging and clicking the slider (X and Y in twips from the control's own top left corner).
  void ImageBlob_MouseDown(int Button, int Shift, double X, double Y);
  void ImageBlob_MouseMove(int Button, int Shift, double X, double Y);
  void ImageBlob_MouseUp(int Button, int Shift, double X, double Y);
  void Lbl_Line_MouseUp(int Button, int Shift, double X, double Y);
  void Lbl_Line_Click();
  void Timer3_Timer();
  void Img_MarkIn_MouseDown(int Button, int Shift, double X, double Y);
  void Img_MarkIn_MouseMove(int Button, int Shift, double X, double Y);
  void Img_MarkIn_MouseUp(int Button, int Shift, double X, double Y);
  void Img_MarkOut_MouseDown(int Button, int Shift, double X, double Y);
  void Img_MarkOut_MouseMove(int Button, int Shift, double X, double Y);
  void Img_MarkOut_MouseUp(int Button, int Shift, double X, double Y);
  void Img_Mark_MouseUp(Label* Memo, int Button, int Shift, double X, double Y);
  // The transport commands, the step family with its hold-to-repeat, the speeds and the volume.
  void Img_Play_Click();
  void Image8_Click();
  // Whether the preview plays now, as its player says: what the pause/play toggles decide on.
  bool PreviewPlaying();
  void Adv1();
  void Adv5();
  void Rew1();
  void Rew5();
  void StepHotspot_MouseDown(Label* Hotspot);
  void StepHotspot_MouseUp(Label* Hotspot);
  void StepHotspot_Click(Label* Hotspot);
  void Timer8_Timer();
  void SpeedHotspot_Click(Label* Hotspot);
  void Lbl_Volgraphic_Click();
  void ZoomFromRemote();
  void RealAudio1_ClipFinished();  // the start-up clip's end event
  // Reverse play.
  void Lbl_PlayGraphic_MouseUp(int Button, int Shift);
  void EnableReverse();
  void Timer7_Timer();
  // The digital readout.
  void DisplayDigital(Label* DisplayPic, std::string& Strin, int16_t RGB);
  void UpdateDigital(int16_t WhattoMove);
  void Picture4_Click();
  // The Direct Position dialog (made on first use; nullptr until then).
  transport::FrmPosition* Frm_Position();
  void UnloadFrm_Position();
  // The drag state of the thumb and the section marks, and the slider's flags.
  bool SlideFlag = false, MarkInFlag = false, MarkOutFlag = false, SliderShown = false, SweepDone = false,
       GlideDone = false;
  int32_t SlideGrabX = 0, SlidePixelTwips = 0, SlideLeft = 0, SlideNewLeft = 0;
  double SlideDownX = 0;
  bool HoldAdv1 = false, HoldAdv5 = false, HoldRew1 = false, HoldRew5 = false, HoldSpriteDrawn = false;
  // The track: a painted line.
  transport::LineControl* Line1 = nullptr;
  // Timer3: applies a drag to the player.
  QTimer Timer3;

  // ==== Collection editing and media import (src/editing) =======================================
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
  // The File menu's stream and web-page commands (src/editing/add_web_stream.cpp).
  void mnu_Stream_Click();
  void mnu_AddWeb_Click();
  // Removes the current entry at once, without a question, and previews the one above it.
  void Removeit();
  // The playlist's own handlers (a key released in it reaches Form_KeyUp first).
  void filList_KeyUp(int KeyCode, int Shift);
  void filList_MouseUp(int Button, int Shift);
  void filList_DblClick();
  // Files dropped on the window or on the playlist (full local paths, in the order of the drop).
  void Form_OLEDragDrop(const std::vector<std::string>& Files);
  void filList_OLEDragDrop(const std::vector<std::string>& Files);
  // The playlist buttons (move up, move down, remove, add), the right click on the add-media
  // prompt, and a mouse button released over the preview video.
  void Image1_Click();
  void Image2_Click();
  void Image3_Click();
  void Image4_Click();
  void lbl_Novid_MouseUp(int Button, int Shift);
  void Med_Preview_MouseUp(int Button);
  // The playlist and its title; PlaylistTitle() names the title after the collection file
  // (gCollFile), as every load and save of a collection does.
  QListWidget* filList = nullptr;
  Label* Label1 = nullptr;
  void PlaylistTitle();

  // ==== Show sequencer, status display and audio animation (src/show) ===========================
  void EndAnim();
  void EnabledMenus();
  void Updatecoldets();
  void DisableAll();
  void EnableAll();
  void Label22_Click();
  // The status timer's tick: the position text, the tool tips and the stream statistics.
  void Timer1_Timer();
  // The position text as the status timer writes it, brought up to date at once.
  void PositionTextNow();
  void Timer2_Timer();
  // Fills the clip details of entry Indexno (1-based).
  void Displaymovieinfo(int16_t Indexno);
  // The animation switch: "Anim ON" switches the audio animation off, any other caption on.
  void Label2_Click();
  // The collection show: its start (Label22_Click calls it) and the show timer's tick.
  void PlaySh();
  void TimePlayShow_Timer();
  // The animation timer, the "Anim Oversize" explanation and the clip list editor's menu entry.
  void Timer4_Timer();
  void Lbl_Oversize_Click();
  void mnu_AudConfigure_Click();
  // The clip list editor opens modally through this hook (tests replace it; the program runs it).
  std::function<void(show::frm_AudConfig&)> AudConfigHook;
  // The add-media prompt and the animation switch.
  Label *lbl_Novid = nullptr, *Label2 = nullptr;
  // The audio-animation player.
  media::MediaPlayer* Med_AudAnim = nullptr;
  // Timers: 1 status, 2 prompt pulse, 4 animation.
  QTimer Timer1, Timer2, Timer4;

  // ==== Skins, layout and view preferences (src/skin) ===========================================
  void skins(int16_t Defaultskin, int16_t Rebuildbuts, std::string SkinPath, int16_t ShowMe);
  void BuildButton(const std::string& ButtonType) override;
  void BuildAllButs(int16_t FrameControlsToo);
  void ReposAllLabels(int16_t MinMode);
  // NewColor is read after an unset strip colour has been defaulted, so passing gStripColour itself
  // paints from the default.
  void FadBorder(const std::string& StringIn, const int32_t& NewColor);
  void Cupdisptextcol(int16_t Resetcol);
  void SetDefTitleCol();
  std::string ButtonState() const;
  bool PlayAllLit() const;
  void SetPlayAllLit(bool lit);
  void CollDetsONOFF(int16_t OnOff);
  void FraDetsONOFF(int16_t OnOff);
  // Places the players and the details for the entry Indexno (1-based) as it is shown.
  void PositionAndSize(int Indexno, bool IsStream);
  // Give RealAudio1 / Med_Preview the natural box of their loaded clip.
  void SizeRM();
  void SizeWMStream();
  void PosNoVid();
  void CollectionTotTime() override;
  void Det1MouseOver();
  void Det2MouseOver();
  void HighlightColldets();
  // Mini mode: the current entry's player fills the window below the toolbar and the slider.
  void ResizeincSlider();
  void ReposHeightWidth();
  void Label22_MouseMove();
  // The menus' opening steps.
  void mnu_Dummy_Click();
  void mnu_Dummy353_Click();
  void MenuOpening();
  // The Preferences menu's commands.
  void mnu_AllDetOff_Click();
  void mnu_Showfillist_Click();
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
  void mnu_Display_Click();
  void mnu_Defaultcols_Click();
  void mnu_Skin_Click();
  void mnu_DefaultSkin_Click();
  void mnu_Plastique_Click();
  // The details panels: the ten clip captions and their values, the collection details.
  Label *Lbl_Zoom = nullptr, *Lbl_Volume = nullptr, *Lbl_Res = nullptr, *lbl_Bal = nullptr, *Lbl_Active = nullptr,
        *Lbl_Duration = nullptr, *Lbl_Frames = nullptr, *Label14 = nullptr, *Lbl_Size = nullptr, *Lbl_Looped = nullptr;
  Label *Lbl_Zoomo = nullptr, *Lbl_Volo = nullptr, *Lbl_Reso = nullptr, *Lbl_Balo = nullptr, *Lbl_Acto = nullptr,
        *Lbl_Duro = nullptr, *Lbl_Frameo = nullptr, *Lbl_Speedo = nullptr, *Lbl_Sizeo = nullptr, *Lbl_Loopo = nullptr;
  Label *Label13 = nullptr, *Label20 = nullptr, *Label18 = nullptr, *Label17 = nullptr, *Label15 = nullptr,
        *Label12 = nullptr, *Label11 = nullptr;
  Label* Lbl_Oversize = nullptr;
  // The hot spots over the painted buttons.
  Label *Lbl_PlayGraphic = nullptr, *Lbl_PauseGraphic = nullptr, *Lbl_Volgraphic = nullptr, *Lbl_Rew5d = nullptr,
        *Lbl_Snglfrbackdummy = nullptr, *Lbl_F1Dummy = nullptr, *Lbl_Adv5dummy = nullptr, *lbl_Speed025 = nullptr,
        *Lbl_Speed05 = nullptr, *Lbl_Speed02 = nullptr, *Label3 = nullptr, *Label22 = nullptr, *Lbl_MinDets = nullptr,
        *Lbl_MinMax = nullptr, *Lbl_SliderMiniMode = nullptr, *Lbl_MiniMode = nullptr, *Label19 = nullptr,
        *Label16 = nullptr;

  // ==== Media settings and positioning windows (src/settings_windows) ===========================
  void mnu_Settings_Click();
  void mnu_Position_Click();

  // ==== Remote control panel (src/remote) =======================================================
  // Stops the remote's animation (setting "mnu_AniRC" to `animationMenuChecked` when it ran) and
  // empties and hides the clouds window.
  void StopAnimations(bool animationMenuChecked);

  // ==== Information, web and about windows (src/info) ===========================================
  void mnu_VyroHlp_Click();
  void mnu_SystemInformation_Click();
  void mnu_DownNewstream_Click();
  void mnu_WebSkins_Click();
  // Shows the Stream Info window, modeless (the "Stream Info" link of a stream).
  void ShowStreamInfo();

  // ==== Media tools and the Tools menu (src/tool_windows) =======================================
  void mnu_Volume_Click();
  // The desktop's volume control, started beside the program (in a minimised window when asked).
  void StartVolumeControl(bool minimised);
  void Mnu_Exit_Click();
  void Mnu_PlayshwithMouse_Click();
  void mnu_CDTOWAV_Click();
  void mnu_AVIConvert_Click();
  void mnu_WAVEdit_Click();
  // The About box, the current entry's properties and the web pages' display options.
  void mnu_About_Click();
  void Mnu_Properties_Click();
  void mnu_WebOptions_Click();
  // The CD identification: the command (hidden entry mnu_CDDBIDNow; the preview, Play and the
  // import run it), the Media menu's entry, and the cached path's titles and their update.
  void mnu_CDDBIDNow_Click();
  void mnu_IDCDT_Click();
  bool locIdentifyCDAudio(const std::string& text);
  void locUpdateCDInfo();
  cddb::TitleTable TrackTitles;
  // The tag editor, the media finder and the MPEG joiner.
  void mnu_ID3_Click();
  void mnu_MediaFind_Click();
  void mnu_MpegJoin_Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void setVisible(bool visible) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  // The frame's steps of the constructor and the destructor (src/shell/parts.cpp runs them).
  void initFrame();
  void releaseFrame();
  void buildShellControls();
  void connectShellHandlers();
  void buildMenus();
  void fillMenus() const;
  void runMenuHandler(std::string_view name);
  void applyGeometry();
  void resizeImage();
  void popup(QMenu* menu);
  // Dragging on the background and the toolbar strip.
  void dragDown(int button, double xTwips, double yTwips);
  void dragMove(bool background);
  void dragUp();
  void toolbarRightClick(int shift);
  void toolbarDoubleClick();
  void lostFocus();
  // The rest of the close after the question (its last two steps).
  void closeFinalSteps(bool hideRemote);
  void stopPlayersForClose();
  void miniEnter();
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

  // The parts, in the order they make their controls.
  std::unique_ptr<editing::EditingPart> editing_;
  std::unique_ptr<editing::ImportPart> import_;
  std::unique_ptr<show::ShowPart> show_;
  std::unique_ptr<transport::TransportPart> transport_;
  std::unique_ptr<skin::SkinPart> skin_;
  std::unique_ptr<settings_windows::SettingsPart> settings_;
  std::unique_ptr<remote::RemotePart> remote_;
  std::unique_ptr<info::InfoPart> info_;
  std::unique_ptr<tool_windows::ToolsPart> tools_;
  std::unique_ptr<playback::PreviewPart> preview_;

  QImage image_;
  std::unique_ptr<cLogo> logo_;
  std::map<std::string, QAction*, std::less<>> actions_;
  // The entries (nullptr: a separator) each menu takes, in order, until the menus are first
  // needed: opened, or asked for by name.
  mutable std::vector<std::pair<QMenu*, QAction*>> menuFill_;
  std::map<std::string, std::function<void()>, std::less<>> menuHandlers_;
  mutable QAction* inert_ = nullptr;
  std::map<std::string, Label*, std::less<>> labels_;
  std::function<bool()> mailboxEmpty_;
  std::function<std::string()> mailboxTake_;
  double width_ = 8430, height_ = 6150;
  int windowState_ = 0;
  std::string caption_;
  bool sizable_ = false;
  // The frame the window system draws: the sizable border of the mini window, none while the
  // window is full screen (a maximised window's border lies beyond the screen's edges).
  bool framed_ = false;
  void applyFrame();
  // The window's outer top-left corner, in pixels, where the program or the user last put it: a
  // hidden window comes back there, whatever place the window system reported for it meanwhile.
  QPoint place_;
  bool placeSet_ = false;
  QPoint placeNow() const;
  void placeOnScreen();
  bool shownOnce_ = false;
  bool rounded_ = false;
  bool inResize_ = false;
  bool applyingGeometry_ = false;
  bool loaded_ = false;
  // The window whose keyboard arrivals the window watches (showEvent).
  QPointer<QWindow> watchedForKeyboard_;
};

// The main window, created on first use; the icon window; whether each exists.
FrmFileOpen& MainForm();
bool MainFormLoaded();
void UnloadMainForm();

}  // namespace vyro
