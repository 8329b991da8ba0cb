#pragma once
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <string>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;

namespace vyro {
class FrmFileOpen;
class Movie;
namespace media {
class MediaPlayer;
}
namespace realplayer {
class RealPlayer;
}
namespace shell {
class Label;
}
namespace settings_windows {

// Frm_Fullsc: the notice that a RealMedia clip will play full screen in the show.
class FrmFullsc : public QDialog {
 public:
  explicit FrmFullsc(QWidget* parent);
  void Command1_Click();  // OK: hides the window, which ends its modal showing
  QLabel *Label1 = nullptr, *Label2 = nullptr;
  QPushButton* Command1 = nullptr;
};

// Custsize: the media settings window. It plays the entry gCurMovieIdx alone, on a black screen,
// with its zoom, pan, speed, stepping and looping tools, and writes every setting into the entry
// at once. Geometry is twips in screen coordinates (the window covers the screen).
class Custsize : public QDialog {
 public:
  explicit Custsize(FrmFileOpen& main);
  ~Custsize() override;

  // ---- Load and activation
  void Form_Load();
  void Form_Activate();
  // The screen's size in twips (read when the window loads).
  double ScreenWidth() const { return screenW_; }
  double ScreenHeight() const { return screenH_; }
  // True once Done (or activation) has closed the window: waits stop and touch no player.
  bool Closed() const { return closed_; }

  // ---- Toolbar and frames
  void CreateToolBar();
  void LoadStepImages();
  void Toolbar1_ButtonClick(const std::string& caption);
  int ToolbarButtons() const;
  double ButtonWidth() const { return buttonWidth_; }
  bool ToolbarButtonEnabled(int index) const;  // 1-based
  void Done();
  void Form_Click();
  void Form_MouseUp(int button);
  void Lbl_AudOnly_Click();
  void Lbl_AudOnly_MouseUp(int button);
  void Med1_MouseUp(int button);
  // A release over a frame (Fra_Tools, Fra_Zoom, Fra_Rate, Frame2, Fra_Section, Fra_Position,
  // Frame4) with its button and shift state.
  void Frame_MouseUp(QWidget* frame, int button, int shift);
  // Fra_Tools dragged over the background: its top-left corner goes to (x, y) twips.
  void Fra_Tools_DragOver(double x, double y);

  // ---- Looping and marks
  void SelectLoopOption();
  void Option1_Click(int index);
  void Image5_Click();   // mark in
  void Image6_Click();   // mark out
  void Lbl_Reset_Click();
  int SelectedLoopOption() const;  // -1 when none

  // ---- Zoom
  void Slider1_Change();
  void Slider1_GotFocus();
  void ResizeRM(double SizeTo, bool smaller);
  void ReSizeNorm(double SizeTo, bool smaller);
  void Cmd_Reset_Click();
  void PresetClick(int row);  // 0 25% .. 7 1K%, in the order of the frame
  // Sets Slider1 to `value` as code would: the change handling runs for a new value.
  void SetSlider1(int value);

  // ---- Pan, full screen, statistics
  void PanClick(int dx, int dy);  // -1/+1 left/right, -1/+1 up/down
  void Label13_Click();
  void Label25_Click();
  void Label13_MouseMove();
  void Label25_MouseMove();
  void LblFontOff();

  // ---- Speed
  void Sld_rate_Change();
  void SpeedPreset_Click(int value);  // 5, 10, 20 or 50
  void SetSld_rate(int value);

  // ---- Transport, stepping, position
  void Playit();
  void Stopit();
  void Lab8upd();
  void Img_Play_Click();
  void Image8_Click();
  // The step pictures: -10 Img_Rew5, -1 Img_Rew1, 1 Img_Frame, 10 Img_Frames5.
  void Step_MouseDown(int stepCount);
  void Step_MouseUp(int stepCount);
  void Step_Click(int stepCount);
  void Timer1_Timer();
  void Timer2_Timer();
  void Slider2_Scroll();
  void Slider2_MouseUp(double xTwips);

  // ---- State
  bool IsPlaying = false, IsFullScreen = false, AdvanceHeld = false, RewindHeld = false;
  int16_t StepCount = 0;
  int32_t BaseWidth = 0;

  // ---- Controls
  QFrame *Frame1 = nullptr, *Frame6 = nullptr;
  media::MediaPlayer* Med1 = nullptr;
  realplayer::RealPlayer* RealAudio1 = nullptr;
  QGroupBox *Fra_Tools = nullptr, *Fra_Zoom = nullptr, *Fra_Rate = nullptr, *Fra_Section = nullptr,
            *Frame2 = nullptr, *Fra_Position = nullptr, *Frame4 = nullptr;
  QToolBar* Toolbar1 = nullptr;
  QSlider *Slider1 = nullptr, *Sld_rate = nullptr, *Slider2 = nullptr;
  QPushButton *Cmd_25 = nullptr, *Cmd_50 = nullptr, *Cmd_Reset = nullptr, *Cmd_125 = nullptr, *Cmd_200 = nullptr,
              *Cmd_400 = nullptr, *Command7 = nullptr, *Command1 = nullptr;
  QPushButton *Command4 = nullptr, *Command3 = nullptr, *Command5 = nullptr, *Command6 = nullptr;
  shell::Label *Label4 = nullptr, *Label13 = nullptr, *Label25 = nullptr, *Image19 = nullptr, *Image18 = nullptr,
               *Image20 = nullptr, *Image21 = nullptr;
  shell::Label *Image17 = nullptr, *Label8 = nullptr;
  std::array<QRadioButton*, 4> Option1{};
  shell::Label *Image16 = nullptr, *Image7 = nullptr, *Label2 = nullptr, *Label6 = nullptr, *Image5 = nullptr,
               *Label3 = nullptr, *Label7 = nullptr, *Image6 = nullptr, *Lbl_Reset = nullptr, *Image1 = nullptr,
               *Label5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  shell::Label *Img_Rew5 = nullptr, *Img_Rew1 = nullptr, *Image8 = nullptr, *Img_Play = nullptr,
               *Img_Frame = nullptr, *Img_Frames5 = nullptr;
  shell::Label* Lbl_AudOnly = nullptr;
  QTimer Timer1, Timer2;
  FrmFullsc* Frm_Fullsc();  // made on first use, kept hidden after OK

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override {}

 private:
  void buildControls();
  void buildZoomFrame();
  void buildRateFrame();
  void buildSectionFrame();
  void connectHandlers();
  Movie* entry() const;          // gMovies(gCurMovieIdx), null when there is none
  Movie* selectedEntry() const;  // gMovies(SubMain.SelectedIndex)
  bool isStream() const;
  bool isRealMedia() const;
  std::string kind() const;
  bool isAudioKind() const;
  void loadRealMedia(Movie& m);
  void loadMediaPlayer(Movie& m);
  void centre(QWidget* w);
  void park(QWidget* w);
  void setRow(const std::string& text);
  std::string entryName() const;
  void compactLayout(bool compact);
  void refuseSection();
  void applyLoopOption(int index);
  void zoomTo(QWidget* box, QWidget* player, int value);
  void applyZoomRange();      // Slider1's range for BaseWidth, without a change event
  void fitFrame1ToPicture();  // Med1 at the clip's natural picture, Frame1 around it
  void placeZoomedMed1();     // Med1 at the top left of its zoomed frame, its size kept
  void fillFrame6();          // RealAudio1 as large as Frame6
  void showAudioOnly();       // the "Audio Playback" label in place of the picture, no zoom
  double duration() const;        // Med1's duration in seconds
  double position() const;        // Med1's position in seconds
  bool pumpAlive();               // one pass of the event loop; false once the window closed
  void repaintToolbar();
  QAction* toolbarAction(int index) const;

  FrmFileOpen& main_;
  QPointer<FrmFullsc> fullsc_;
  double screenW_ = 0, screenH_ = 0;
  bool closed_ = false;
  bool activatedSinceShow_ = false;
  int64_t boxClosedAt_ = -1;  // a message box over the window closed then (its return does not activate)
  bool loopSelecting_ = false;
  int loopOption_ = -1;
  bool toolsDragging_ = false;
  int lastSlider1_ = 0, lastSldRate_ = 1;
  double buttonWidth_ = 1050;  // twips; the captions fit in Linux's fonts
};

}  // namespace settings_windows
}  // namespace vyro
