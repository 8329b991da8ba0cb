/*
 * Runs a black, screen-sized window in which one clip of the collection plays while its zoom,
 * speed and loop section are adjusted. The constructor builds the panels and wires them. Form_Load
 * then picks the entry and hands it to the RealMedia or the media player loader, and each
 * activation runs Form_Activate, which places the picture and starts playback. The toolbar panels
 * exchange their values with the Movie entry, and Done tidies the loop marks before hiding the
 * window. Positions are in twips, converted from pixels at the edges. Several steps process
 * pending events, so code after them checks through a QPointer and closed_ that the window still
 * stands.
 */
#include "settings_windows/custsize.h"

#include "base/colour.h"
#include "base/file_names.h"
#include "base/numeric.h"
#include "base/plain_text.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "settings_windows/settings_art.h"
#include "settings_windows/settings_hooks.h"
#include "settings_windows/settings_rules.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace vyro::settings_windows {

using shell::SetTwipsGeometry;

namespace {

// Colours are packed with red in the lowest byte, as kRed shows, the reverse of the order Qt uses
// in QRgb. They have to pass through ToQColor or setForeColour, not straight into a QColor.
constexpr int32_t kGrey = 0x00C0C0C0;
constexpr int32_t kWhite = 0x00FFFFFF;
constexpr int32_t kRed = 0x000000FF;

// Both Window and Base are set because plain frames paint with one role and entry-like widgets
// with the other. Without autoFillBackground a child widget would leave its background unpainted
// and show its parent.
void BlackFrame(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::Base, Qt::black);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

QGroupBox* ToolFrame(QWidget* parent, const char* name, const QString& caption, int32_t textColour, double points) {
  auto* g = new QGroupBox(caption, parent);
  g->setObjectName(name);
  BlackFrame(g);
  // Starts from the palette BlackFrame has just set, so the black background survives and just the
  // three text roles change.
  QPalette p = g->palette();
  p.setColor(QPalette::WindowText, ToQColor(textColour));
  p.setColor(QPalette::ButtonText, ToQColor(textColour));
  p.setColor(QPalette::Text, ToQColor(textColour));
  g->setPalette(p);
  shell::SetArialFont(g, points, true);
  g->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #606060; margin-top: 8px; } "
                                  "QGroupBox::title { subcontrol-origin: margin; left: 6px; }"));
  return g;
}

shell::Label* TextLabel(QWidget* parent, const char* name, const QString& text, int32_t colour, double l, double t,
                        double w, double h, double points = 8.25, bool bold = false) {
  auto* lab = new shell::Label(parent, name, text);
  lab->setForeColour(colour);
  shell::SetArialFont(lab, points, bold);
  SetTwipsGeometry(lab, l, t, w, h);
  return lab;
}

shell::Label* Picture(QWidget* parent, const char* name, const char* tip, double l, double t, double w, double h) {
  // Scaled contents make the pixmap fill the given box whatever its own size, so the art can be
  // set later without touching the geometry.
  auto* lab = new shell::Label(parent, name);
  lab->setScaledContents(true);
  lab->setToolTip(QString::fromUtf8(tip));
  SetTwipsGeometry(lab, l, t, w, h);
  return lab;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* tip, double l, double t,
                    double w, double h) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  // A null or empty tip leaves the button without a tooltip; the "1K%" preset relies on this.
  if (tip && *tip) b->setToolTip(QString::fromUtf8(tip));
  shell::SetArialFont(b, 9, true);
  // With no focus policy, a click on a button leaves the keyboard focus where it was, for instance
  // on a slider.
  b->setFocusPolicy(Qt::NoFocus);
  SetTwipsGeometry(b, l, t, w, h);
  return b;
}

}  // namespace

// ---- Frm_Fullsc --------------------------------------------------------------------------------

FrmFullsc::FrmFullsc(QWidget* parent) : QDialog(parent) {
  setObjectName("Frm_Fullsc");
  setWindowTitle("RealMedia Clip Fullscreen");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPixelsX(4680), TwipsToPixelsY(1740));
  Label1 = new PlainLabel("This RealMedia Clip will be displayed in Fullscreen when the collection is replayed.", this);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignCenter);
  shell::SetArialFont(Label1, 12, false);
  SetTwipsGeometry(Label1, 60, 60, 4575, 795);
  Label2 = new PlainLabel("(Right-click to Preview it)", this);
  Label2->setAlignment(Qt::AlignCenter);
  SetTwipsGeometry(Label2, 0, 960, 4635, 255);
  Command1 = new QPushButton("OK", this);
  SetTwipsGeometry(Command1, 1260, 1320, 1995, 375);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// Hides the notice instead of destroying it, so the one instance held by Frm_Fullsc() can be shown
// again.
void FrmFullsc::Command1_Click() { hide(); }

// ---- The window --------------------------------------------------------------------------------

Custsize::Custsize(FrmFileOpen& main) : QDialog(nullptr), main_(main) {
  setObjectName("Custsize");
  // Borderless, black, out of the task bar, over the whole screen.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setModal(true);
  BlackFrame(this);
  QScreen* s = QGuiApplication::primaryScreen();
  // With no primary screen the window falls back to 1024 by 768 pixels, so the later centring
  // still has a size to work from.
  const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
  setGeometry(g);
  // The screen size is kept in twips, the unit of the shell geometry calls. At 15 twips a pixel,
  // 1024 by 768 becomes 15360 by 11520.
  screenW_ = PixelsToTwipsX(g.width());
  screenH_ = PixelsToTwipsY(g.height());
  setMouseTracking(true);
  // The controls must exist before connectHandlers takes their pointers. The order also means that
  // ranges and values set while building reach no handler.
  buildControls();
  connectHandlers();
  Timer1.setInterval(600);
  Timer2.setInterval(150);
}

Custsize::~Custsize() {
  // Set first, so a handler that still runs during the teardown sees the window as closed.
  closed_ = true;
  Timer1.stop();
  Timer2.stop();
  // The players end before their widgets go (the media engine wants its surface until then).
  if (Med1) Med1->setClipSource(QString());
  if (RealAudio1) RealAudio1->setRmSource(QString());
}

void Custsize::buildControls() {
  // Each player lives inside its own frame: Med1 in Frame1 and RealAudio1 in Frame6. Moving or
  // hiding a frame therefore takes its player along, and the player's own position is relative to
  // that frame.
  Frame1 = new QFrame(this);
  Frame1->setObjectName("Frame1");
  BlackFrame(Frame1);
  SetTwipsGeometry(Frame1, 840, 435, 4455, 3375);
  Med1 = new media::MediaPlayer(Frame1);
  Med1->setObjectName("Med1");
  SetTwipsGeometry(Med1, 240, 240, 3135, 2295);
  Frame6 = new QFrame(this);
  Frame6->setObjectName("Frame6");
  BlackFrame(Frame6);
  SetTwipsGeometry(Frame6, 6240, 8940, 4455, 3375);
  RealAudio1 = new realplayer::RealPlayer(Frame6);
  RealAudio1->setObjectName("RealAudio1");
  SetTwipsGeometry(RealAudio1, 0, 0, 1992, 1452);

  Lbl_AudOnly = TextLabel(this, "Lbl_AudOnly", "Audio Playback", kWhite, 2700, 4680, 5604, 1260, 28.5, true);
  Lbl_AudOnly->setAlignment(Qt::AlignCenter);
  Lbl_AudOnly->hide();

  buildZoomFrame();
  buildRateFrame();
  buildSectionFrame();

  Fra_Tools = ToolFrame(this, "Fra_Tools", "Tools", kWhite, 9);
  Fra_Tools->setToolTip(
      "Right click to hide - right click again to re-display - Shift right Click turns on all tools");
  SetTwipsGeometry(Fra_Tools, 2190, 7395, 3495, 1215);
  Toolbar1 = new QToolBar(Fra_Tools);
  Toolbar1->setObjectName("Toolbar1");
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Toolbar1->setIconSize(QSize(28, 28));
  Toolbar1->setMovable(false);
  Toolbar1->setFloatable(false);
  Toolbar1->setContentsMargins(0, 0, 0, 0);
  // A QToolBar brings its own layout margins and spacing on top of the style sheet; both are
  // cleared so that the button widths add up to the width worked out in CreateToolBar.
  if (Toolbar1->layout()) {
    Toolbar1->layout()->setContentsMargins(0, 0, 0, 0);
    Toolbar1->layout()->setSpacing(0);
  }
  Toolbar1->setStyleSheet(QStringLiteral("QToolBar { background: black; border: none; spacing: 0px; } "
                                         "QToolButton { color: white; background: #202020; border: 1px solid #505050; "
                                         "font: bold 8pt 'Arial'; } QToolButton:disabled { color: #707070; }"));
  SetTwipsGeometry(Toolbar1, 120, 240, 3255, 885);
  Fra_Tools->raise();
}

void Custsize::buildZoomFrame() {
  Fra_Zoom = ToolFrame(this, "Fra_Zoom", "Zoom", kGrey, 8.25);
  Fra_Zoom->setToolTip("Zoom Controls - Right Click to hide");
  // This position is just a starting value. Both loaders place the panel again from the screen
  // size.
  SetTwipsGeometry(Fra_Zoom, -660, 6660, 9732, 855);
  Slider1 = new QSlider(Qt::Horizontal, Fra_Zoom);
  Slider1->setObjectName("Slider1");
  Slider1->setToolTip("Adjust the zoom level");
  // Qt sends move events without a pressed button only to widgets with mouse tracking on. The
  // event filter needs them from this slider, Cmd_25 and the frame, and the two labels need them
  // for their MouseMove signals.
  Slider1->setMouseTracking(true);
  SetTwipsGeometry(Slider1, 105, 240, 2250, 450);
  Slider1->setRange(0, 10);
  struct P {
    QPushButton** b;
    const char *name, *caption, *tip;
    double left, width;
  };
  // Each row holds the address of the member pointer to fill, so one loop both creates the button
  // and stores it. The buttons start 660 twips apart and most are 615 wide, which leaves a gap of
  // 45 twips, or 3 pixels at 96 dpi.
  const P presets[] = {{&Cmd_25, "Cmd_25", "25%", "25% normal size", 3360, 615},
                       {&Cmd_50, "Cmd_50", "50%", "50% normal size", 4020, 615},
                       {&Cmd_Reset, "Cmd_Reset", "100%", "100% - Normal size", 4680, 615},
                       {&Cmd_125, "Cmd_125", "125%", "125% normal size", 5340, 615},
                       {&Cmd_200, "Cmd_200", "200%", "200% normal size", 6000, 615},
                       {&Cmd_400, "Cmd_400", "400%", "400% normal size", 6660, 615},
                       {&Command7, "Command7", "800%", "800% normal size", 7320, 612},
                       {&Command1, "Command1", "1K%", "", 7980, 552}};
  for (const P& p : presets) *p.b = Button(Fra_Zoom, p.name, p.caption, p.tip, p.left, 270, p.width, 420);
  Cmd_25->setMouseTracking(true);
  Label4 = TextLabel(Fra_Zoom, "Label4", "Pan", kGrey, 8580, 120, 336, 216);
  Image19 = Picture(Fra_Zoom, "Image19", "", 8640, 360, 360, 228);
  Image18 = Picture(Fra_Zoom, "Image18", "", 9240, 360, 360, 228);
  Image20 = Picture(Fra_Zoom, "Image20", "", 9000, 180, 240, 288);
  Image21 = Picture(Fra_Zoom, "Image21", "", 9000, 480, 240, 288);
  Image19->setPixmap(QPixmap::fromImage(art::PanArrow(-1, 0)));
  Image18->setPixmap(QPixmap::fromImage(art::PanArrow(1, 0)));
  Image20->setPixmap(QPixmap::fromImage(art::PanArrow(0, -1)));
  Image21->setPixmap(QPixmap::fromImage(art::PanArrow(0, 1)));
  Label25 = TextLabel(Fra_Zoom, "Label25", "Stats", kWhite, 2436, 228, 600, 240);
  Label25->setToolTip("Movie statistics - Dropped Frames etc");
  Label13 = TextLabel(Fra_Zoom, "Label13", "Full Screen", kWhite, 2412, 516, 940, 240);
  Label13->setMouseTracking(true);
  Label25->setMouseTracking(true);
  Fra_Zoom->setMouseTracking(true);
  Fra_Zoom->hide();
}

void Custsize::buildRateFrame() {
  Fra_Rate = ToolFrame(this, "Fra_Rate", "Play Speed", kGrey, 8.25);
  Fra_Rate->setToolTip("Play speed controls - Right click to hide");
  SetTwipsGeometry(Fra_Rate, 5220, 60, 2292, 4320);
  Sld_rate = new QSlider(Qt::Vertical, Fra_Rate);
  Sld_rate->setObjectName("Sld_rate");
  // The slider counts in tenths of normal speed, as the preset buttons show: 5 is 0.5x, 10 is 1x,
  // 20 is 2x and 50 is 5x. The value 1 set below is a placeholder until loadMediaPlayer applies
  // the clip's stored speed.
  Sld_rate->setRange(kMinSpeed, kMaxSpeed);
  Sld_rate->setInvertedAppearance(true);  // 1 at the top, 50 at the bottom
  Sld_rate->setSingleStep(1);
  Sld_rate->setPageStep(1);
  Sld_rate->setTickPosition(QSlider::TicksRight);
  Sld_rate->setTickInterval(1);
  Sld_rate->setToolTip("Adjust the playback rate");
  Sld_rate->setValue(1);
  SetTwipsGeometry(Sld_rate, 120, 240, 510, 3480);
  Command4 = Button(Fra_Rate, "Command4", "0.5x", "half normal speed", 915, 450, 630, 330);
  Command3 = Button(Fra_Rate, "Command3", "1x", "Normal speed", 915, 825, 630, 330);
  Command5 = Button(Fra_Rate, "Command5", "2x", "Double speed", 915, 1530, 630, 330);
  Command6 = Button(Fra_Rate, "Command6", "5x", "Five times normal speed", 900, 3390, 630, 315);
  Image17 = Picture(Fra_Rate, "Image17", "Playspeed", 1668, 216, 384, 384);
  Frame2 = ToolFrame(Fra_Rate, "Frame2", "Time", kGrey, 8.25);
  SetTwipsGeometry(Frame2, 90, 3720, 2100, 480);
  Label8 = TextLabel(Frame2, "Label8", "", kWhite, 180, 225, 1800, 240, 9, true);
  Label8->setToolTip("Current Position");
  Fra_Rate->hide();
}

void Custsize::buildSectionFrame() {
  Fra_Section = ToolFrame(this, "Fra_Section", "Looping", kGrey, 8.25);
  Fra_Section->setToolTip("Looping controls - right click to hide");
  SetTwipsGeometry(Fra_Section, 9360, 2460, 3570, 4500);
  const char* texts[4] = {"Loop entire clip forever", "Play complete clip once", "Play section once",
                          "Loop section forever"};
  // The index is the option's number, not its place on screen: option 1 sits at the top (270),
  // followed by 0 (510), 2 (750) and 3 (990). Option1_Click and SelectedLoopOption work with the
  // index, so reordering the arrays would change what a choice means.
  const double tops[4] = {510, 270, 750, 990};
  const double widths[4] = {2055, 2175, 1935, 1935};
  for (int i = 0; i < 4; ++i) {
    Option1[i] = new QRadioButton(texts[i], Fra_Section);
    Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    Option1[i]->setStyleSheet(art::OptionsOnBlack());
    shell::SetArialFont(Option1[i], 8, false);
    Option1[i]->setFocusPolicy(Qt::NoFocus);
    SetTwipsGeometry(Option1[i], 600, tops[i], widths[i] + 400, 215);
  }
  Image16 = Picture(Fra_Section, "Image16", "More options available on Selecting Play or Loop Section.", 3216, 948,
                    180, 360);
  Image16->setPixmap(art::Transport("adv1"));
  Image7 = Picture(Fra_Section, "Image7", "Mark the start of the clip", 3030, 210, 480, 480);
  Label2 = TextLabel(Fra_Section, "Label2", "Mark IN", kWhite, 525, 1830, 900, 240, 8.25, true);
  Label2->setToolTip("Click the Green button to mark the clip start");
  Label6 = TextLabel(Fra_Section, "Label6", "", kRed, 1860, 1824, 972, 252, 8.25, true);
  Image5 = Picture(Fra_Section, "Image5", "Mark the start of the clip", 2955, 1695, 480, 465);
  Label3 = TextLabel(Fra_Section, "Label3", "Mark OUT", kWhite, 525, 2190, 900, 240, 8.25, true);
  Label3->setToolTip("Click the Red Button to mark the Clip End");
  Label7 = TextLabel(Fra_Section, "Label7", "", kRed, 1800, 2190, 975, 240, 8.25, true);
  Image6 = Picture(Fra_Section, "Image6", "Mark the End section of the clip", 2955, 2145, 480, 480);
  Lbl_Reset = TextLabel(Fra_Section, "Lbl_Reset", "Clear Mark IN \\ OUT", kWhite, 525, 2580, 1900, 240, 8.25, true);
  Lbl_Reset->setToolTip("Reset Loop Start & Loop End Positions");
  Image1 = Picture(Fra_Section, "Image1", "Mark the End section of the clip", 2955, 2595, 480, 480);
  Label5 = TextLabel(Fra_Section, "Label5", "", kWhite, 600, 1380, 2300, 240, 8.25, true);
  ProgressBar1 = new QProgressBar(Fra_Section);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setOrientation(Qt::Vertical);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setToolTip("Current Position in Movie");
  // No clip is known yet, so the range is empty; Qt draws a progress bar whose minimum and maximum
  // are both 0 as a busy indicator. Loading a clip for the media player gives it a real range.
  ProgressBar1->setRange(0, 0);
  SetTwipsGeometry(ProgressBar1, 80, 225, 360, 4070);
  Fra_Position = ToolFrame(Fra_Section, "Fra_Position", "Control", kGrey, 8.25);
  SetTwipsGeometry(Fra_Position, 495, 3048, 2895, 732);
  Img_Rew5 = Picture(Fra_Position, "Img_Rew5", "Rewind 5 Frames", 105, 180, 435, 510);
  Img_Rew1 = Picture(Fra_Position, "Img_Rew1", "Rewind 1 Frame", 525, 180, 435, 510);
  Image8 = Picture(Fra_Position, "Image8", "Pause", 915, 180, 495, 510);
  Img_Play = Picture(Fra_Position, "Img_Play", "Play", 1380, 180, 555, 510);
  Img_Frame = Picture(Fra_Position, "Img_Frame", "Advance 1 Frame", 1920, 180, 435, 510);
  Img_Frames5 = Picture(Fra_Position, "Img_Frames5", "Advance 5 Frames", 2355, 180, 435, 510);
  Frame4 = ToolFrame(Fra_Section, "Frame4", "Position", kGrey, 8.25);
  SetTwipsGeometry(Frame4, 480, 3840, 2910, 468);
  Slider2 = new QSlider(Qt::Horizontal, Frame4);
  Slider2->setObjectName("Slider2");
  Slider2->setRange(0, 0);
  SetTwipsGeometry(Slider2, 120, 180, 2715, 195);
  Fra_Section->hide();
}

void Custsize::connectHandlers() {
  connect(&Timer1, &QTimer::timeout, this, &Custsize::Timer1_Timer);
  connect(&Timer2, &QTimer::timeout, this, &Custsize::Timer2_Timer);
  connect(Slider1, &QSlider::valueChanged, this, [this](int v) {
    // The last handled value is remembered so that a change already accounted for does not run the
    // handler again. Code that alters the slider with its signals blocked has to update
    // lastSlider1_ itself, as applyZoomRange does.
    if (v == lastSlider1_) return;
    lastSlider1_ = v;
    Slider1_Change();
  });
  connect(Sld_rate, &QSlider::valueChanged, this, [this](int v) {
    if (v == lastSldRate_) return;
    lastSldRate_ = v;
    Sld_rate_Change();
  });
  connect(Slider2, &QSlider::sliderMoved, this, [this] { Slider2_Scroll(); });
  connect(Slider2, &QSlider::actionTriggered, this, [this](int action) {
    // Drags arrive through sliderMoved, so SliderMove is left out here to avoid handling them
    // twice. For keys and page clicks Qt emits actionTriggered before value() has changed, so the
    // scroll handler is put off until control returns to the event loop and reads the new value.
    if (action != QAbstractSlider::SliderMove) QTimer::singleShot(0, this, [this] { Slider2_Scroll(); });
  });
  // The number is the row handed to PresetClick and follows the buttons from left to right, 0 for
  // 25% up to 7 for 1K%.
  const std::pair<QPushButton*, int> presets[] = {{Cmd_25, 0},  {Cmd_50, 1},  {Cmd_Reset, 2},  {Cmd_125, 3},
                                                  {Cmd_200, 4}, {Cmd_400, 5}, {Command7, 6}, {Command1, 7}};
  for (auto [b, row] : presets) connect(b, &QPushButton::clicked, this, [this, row = row] { PresetClick(row); });
  const std::pair<QPushButton*, int> speeds[] = {{Command4, 5}, {Command3, 10}, {Command5, 20}, {Command6, 50}};
  for (auto [b, v] : speeds) connect(b, &QPushButton::clicked, this, [this, v = v] { SpeedPreset_Click(v); });
  connect(Image19, &shell::Label::Click, this, [this] { PanClick(-1, 0); });
  connect(Image18, &shell::Label::Click, this, [this] { PanClick(1, 0); });
  connect(Image20, &shell::Label::Click, this, [this] { PanClick(0, -1); });
  connect(Image21, &shell::Label::Click, this, [this] { PanClick(0, 1); });
  connect(Label13, &shell::Label::Click, this, [this] { Label13_Click(); });
  connect(Label25, &shell::Label::Click, this, [this] { Label25_Click(); });
  connect(Label13, &shell::Label::MouseMove, this, [this] { Label13_MouseMove(); });
  connect(Label25, &shell::Label::MouseMove, this, [this] { Label25_MouseMove(); });
  for (int i = 0; i < 4; ++i) connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  connect(Image5, &shell::Label::Click, this, [this] { Image5_Click(); });
  connect(Image6, &shell::Label::Click, this, [this] { Image6_Click(); });
  connect(Lbl_Reset, &shell::Label::Click, this, [this] { Lbl_Reset_Click(); });
  connect(Image1, &shell::Label::Click, this, [this] { Lbl_Reset_Click(); });
  connect(Img_Play, &shell::Label::Click, this, [this] { Img_Play_Click(); });
  connect(Image8, &shell::Label::Click, this, [this] { Image8_Click(); });
  // The sign gives the direction and the number the count handed to the three step handlers.
  // Press, release and click all carry the same count, so a held button and a single click can be
  // told apart while sharing one table.
  const std::pair<shell::Label*, int> steps[] = {{Img_Rew5, -10}, {Img_Rew1, -1}, {Img_Frame, 1}, {Img_Frames5, 10}};
  for (auto [pic, count] : steps) {
    connect(pic, &shell::Label::MouseDown, this, [this, c = count] { Step_MouseDown(c); });
    connect(pic, &shell::Label::MouseUp, this, [this, c = count] { Step_MouseUp(c); });
    connect(pic, &shell::Label::Click, this, [this, c = count] { Step_Click(c); });
  }
  connect(Lbl_AudOnly, &shell::Label::Click, this, [this] { Lbl_AudOnly_Click(); });
  connect(Lbl_AudOnly, &shell::Label::MouseUp, this, [this](int button, int) {
    // Buttons are numbered 1 for left and 2 for right here, as mouseReleaseEvent also shows when
    // it passes 2 for the right button.
    if (button == 2) Lbl_AudOnly_MouseUp(button);
  });
  connect(Med1, &media::MediaPlayer::ButtonReleased, this, [this](int button, int, int, int) { Med1_MouseUp(button); });
  // Frame2, Fra_Position and Frame4 are listed besides their outer panels because a mouse event
  // goes first to the innermost widget under the pointer. Slider1, Cmd_25 and Slider2 are watched
  // for moves, focus or releases but keep their normal behaviour.
  for (QWidget* f : {static_cast<QWidget*>(Fra_Tools), static_cast<QWidget*>(Fra_Zoom), static_cast<QWidget*>(Fra_Rate),
                     static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Fra_Section),
                     static_cast<QWidget*>(Fra_Position), static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Slider1),
                     static_cast<QWidget*>(Cmd_25), static_cast<QWidget*>(Slider2)})
    f->installEventFilter(this);
  Fra_Tools->setMouseTracking(true);
}

// ---- Helpers -----------------------------------------------------------------------------------

Movie* Custsize::entry() const {
  // gCurMovieIdx counts from 1. When it is out of range the selected list entry is used instead,
  // and the result is null when that is out of range too, so callers must test it. The pointer
  // refers to the collection's own item, so writes through it change the collection.
  if (gCurMovieIdx >= 1 && gCurMovieIdx <= gMovies.Count()) return &gMovies.Item(gCurMovieIdx);
  return selectedEntry();
}

Movie* Custsize::selectedEntry() const {
  const int i = SubMain::SelectedIndex();
  if (i >= 1 && i <= gMovies.Count()) return &gMovies.Item(i);
  return nullptr;
}

// Searches path and name joined together, so a "://" in either part makes the clip a stream. No
// entry counts as not a stream.
bool Custsize::isStream() const {
  const Movie* m = entry();
  return m && UCase(m->Path() + m->MovieName()).find("://") != std::string::npos;
}

bool Custsize::isRealMedia() const {
  const Movie* m = entry();
  return m && m->IsTrueRM();
}

std::string Custsize::kind() const {
  const Movie* m = entry();
  return m ? UCase(ModFile::ExtensionOf(m->MovieName())) : std::string();
}

// Decided by the extension alone, without looking into the file: "song.mp3" gives "MP3" and counts
// as audio. An extension not listed here is treated as having a picture.
bool Custsize::isAudioKind() const {
  const std::string k = kind();
  return k == "WAV" || k == "MP3" || k == "MID" || k == "SND" || k == "AU";
}

// Uses the widget's current size, so it has to run after the widget has been sized. On a screen
// 15360 twips wide, a widget of 4455 gets its left edge at 7680 - 2227.5 = 5452.5.
void Custsize::centre(QWidget* w) {
  shell::SetLeft(w, screenW_ / 2 - shell::Width(w) / 2);
  shell::SetTop(w, screenH_ / 2 - shell::Height(w) / 2);
}

// Moves a widget aside by its left edge alone, keeping its size, top and visibility. The width of
// a parked Frame1 can thus still be read as BaseWidth.
void Custsize::park(QWidget* w) { shell::SetLeft(w, 20000); }

void Custsize::applyZoomRange() {
  const SliderRange r = ZoomRange(BaseWidth);
  // Changing the range can clamp the value and emit valueChanged, which would zoom the picture in
  // the middle of loading. The signals are blocked for that reason, and lastSlider1_ is then
  // brought level with the clamped value.
  Slider1->blockSignals(true);
  Slider1->setRange(r.min, r.max);
  Slider1->setSingleStep(r.smallChange);
  Slider1->setPageStep(r.largeChange);
  Slider1->blockSignals(false);
  lastSlider1_ = Slider1->value();
}

void Custsize::fitFrame1ToPicture() {
  // The clip's natural picture; a clip without one keeps the player's laid-out box.
  if (Med1->ImageWidth() > 0 && Med1->ImageHeight() > 0) {
    shell::SetWidth(Med1, PixelsToTwipsX(Med1->ImageWidth()));
    shell::SetHeight(Med1, PixelsToTwipsY(Med1->ImageHeight()));
  }
  // The frame takes the player's size, and the player then goes to the frame's corner, so the two
  // cover the same area. BaseWidth is read from the frame afterwards.
  shell::SetWidth(Frame1, shell::Width(Med1));
  shell::SetHeight(Frame1, shell::Height(Med1));
  shell::SetTop(Med1, 0);
  shell::SetLeft(Med1, 0);
}

void Custsize::placeZoomedMed1() {
  Med1->setDisplaySize(4);
  shell::SetTop(Med1, 0);
  shell::SetLeft(Med1, 0);
  Med1->setAutoSize(false);
}

void Custsize::showAudioOnly() {
  shell::SetLeft(Lbl_AudOnly, IntDiv(Whole(screenW_), 2) - IntDiv(Whole(shell::Width(Lbl_AudOnly)), 2));
  Lbl_AudOnly->show();
  Lbl_AudOnly->raise();
  // Action 1 is Zoom, which has no use without a picture. CreateToolBar enables it again, so this
  // method must run after the toolbar is built.
  if (QAction* a = toolbarAction(1)) a->setEnabled(false);
  Fra_Zoom->hide();
}

void Custsize::fillFrame6() {
  shell::SetWidth(RealAudio1, shell::Width(Frame6));
  shell::SetHeight(RealAudio1, shell::Height(Frame6));
}

double Custsize::duration() const { return Med1->ClipDurationSeconds(); }
double Custsize::position() const { return Med1->PlayPositionSeconds(); }

bool Custsize::pumpAlive() {
  // An event handled inside Pump may close or even delete this window. The QPointer turns null on
  // deletion and is tested before closed_ is read; a caller that gets false must return without
  // touching any member.
  QPointer<Custsize> self(this);
  Pump();
  return self && !self->closed_;
}

QAction* Custsize::toolbarAction(int index) const {
  const QList<QAction*> a = Toolbar1->actions();
  // Positions count from 1, and one outside the toolbar gives null, as happens before
  // CreateToolBar has run.
  return index >= 1 && index <= a.size() ? a.at(index - 1) : nullptr;
}

int Custsize::ToolbarButtons() const { return int(Toolbar1->actions().size()); }

bool Custsize::ToolbarButtonEnabled(int index) const {
  QAction* a = toolbarAction(index);
  return a && a->isEnabled();
}

void Custsize::repaintToolbar() { Toolbar1->repaint(); }

FrmFullsc* Custsize::Frm_Fullsc() {
  // Made on first use and then reused. This window is its parent and so deletes it.
  if (!fullsc_) fullsc_ = new FrmFullsc(this);
  return fullsc_;
}

// ---- Load --------------------------------------------------------------------------------------

void Custsize::Form_Load() {
  IsPlaying = IsFullScreen = AdvanceHeld = RewindHeld = false;
  StepCount = 0;
  BaseWidth = 0;
  // Without clips or a list selection nothing is loaded, and neither is a "CDA" entry.
  // Form_Activate makes the same tests and closes the window in those cases.
  if (gMovies.Count() == 0 || main_.filList_ListIndex() < 0) return;
  Movie* m = entry();
  if (!m || UCase(ModFile::ExtensionOf(m->MovieName())) == "CDA") return;
  Step("Med1.Pause", [&] { Med1->Pause(); });
  // The old file is let go before either loader opens the new clip.
  Step("Med1.FileName", [&] { Med1->setFileName(QString()); });
  if (m->IsTrueRM()) loadRealMedia(*m);
  else loadMediaPlayer(*m);
}

void Custsize::loadRealMedia(Movie& m) {
  Step("R1", [&] {
    // The source is emptied first, so that setting the same name again still counts as a change of
    // source.
    RealAudio1->setRmSource(QString());
    RealAudio1->setRmSource(NameToQString(m.Path() + m.MovieName()));
  });
  Step("R2", [&] {
    CreateToolBar();
    LoadStepImages();
    shell::SetLeft(Fra_Tools, 0);
    shell::SetTop(Fra_Tools, 0);
  });
  Step("R3", [&] {
    Fra_Section->hide();
    Fra_Rate->hide();
    Fra_Zoom->show();
    shell::SetLeft(Fra_Zoom, screenW_ / 2 - shell::Width(Fra_Zoom) / 2);
    // Leaves half the panel's height free below it. With a screen of 11520 twips and a panel of
    // 855, the top is 11520 - 855 - 427.5 = 10237.5.
    shell::SetTop(Fra_Zoom, screenH_ - shell::Height(Fra_Zoom) - shell::Height(Fra_Zoom) / 2);
  });
  Step("R4", [&] {
    Frame1->hide();
    park(Frame1);
    Med1->hide();
    Med1->setFileName(QString());
  });
  Step("R5", [&] {
    shell::SetWidth(Frame6, shell::Width(RealAudio1));
    shell::SetHeight(Frame6, shell::Height(RealAudio1));
  });
  // Even for RealMedia the base comes from Frame1, which is parked and hidden by now but keeps its
  // width. It has to be set before applyZoomRange, which derives the slider's limits from it.
  BaseWidth = Whole(shell::Width(Frame1));
  Step("R7", [&] { applyZoomRange(); });
  Step("R8", [&] {
    // A stored size of 0 means that none was chosen yet, so the base width is written into the
    // entry and used from then on.
    if (m.Playsize() == 0) m.Playsize(BaseWidth);
    zoomTo(Frame6, RealAudio1, m.Playsize());
    RealAudio1->MainTainAspect(false);
    shell::SetTop(RealAudio1, 0);
    shell::SetLeft(RealAudio1, 0);
    SetSlider1(Whole(shell::Height(Frame6)));
  });
  Step("R9", [&] { RealAudio1->SetAutoplay(true); });
}

void Custsize::loadMediaPlayer(Movie& m) {
  const std::string name = m.Path() + m.MovieName();
  const bool stream = UCase(name).find("://") != std::string::npos;
  Step("M1", [&] {
    // The RealMedia player is hidden and emptied, so that just one of the two players holds a
    // clip.
    RealAudio1->hide();
    park(Frame6);
    Frame6->hide();
    RealAudio1->setRmSource(QString());
  });
  Step("M2", [&] {
    // A stream is given no file name at this point; Form_Activate opens it once the window is up.
    // A local file is opened now, because the steps below need its picture size and duration.
    if (stream) Med1->setOption(1020, true);
    else Med1->setFileName(NameToQString(name));
  });
  Step("M3", [&] {
    Med1->setAutoSize(true);
    // Shortens the panel to the height where the mark controls begin: the Mark IN picture starts
    // at 1695, while the four options end at 1205 and Label5 at 1620.
    shell::SetHeight(Fra_Section, 1695);
  });
  Step("M4", [&] { fitFrame1ToPicture(); });
  Step("M5", [&] {
    CreateToolBar();
    LoadStepImages();
    shell::SetLeft(Fra_Tools, 0);
    shell::SetTop(Fra_Tools, 0);
  });
  // The order of these steps matters: the frame has been fitted to the picture, so it can now be
  // centred, and its width becomes the base for the zoom range further down.
  Step("M6", [&] { centre(Frame1); });
  Step("M7", [&] {
    BaseWidth = Whole(shell::Width(Frame1));
    if (m.Playsize() == 0) m.Playsize(BaseWidth);
  });
  Step("M8", [&] {
    // The bar counts in milliseconds, so a clip of 12.5 seconds gets the range 0 to 12500. Slider2
    // below takes its range from the duration stored in the entry, not from the player.
    ProgressBar1->setRange(0, Whole(duration() * 1000));
    Med1->setAutoSize(false);
  });
  Step("M9", [&] {
    shell::SetTop(Fra_Section, 0);
    // Puts the panel in the top right corner: on a screen 15360 twips wide its left edge is 15360
    // - 3571 = 11789.
    shell::SetLeft(Fra_Section, screenW_ - (shell::Width(Fra_Section) + 1));
  });
  Step("M10", [&] {
    SetSld_rate(m.Playspeed());
    Med1->setPositionUnit(0);
  });
  Step("M11", [&] {
    const SliderRange r = PositionRange(m.DurationTime());
    Slider2->setRange(r.min, r.max);
    Slider2->setValue(0);
    Slider2->setSingleStep(r.smallChange);
    Slider2->setPageStep(r.largeChange);
  });
  Step("M12", [&] {
    Fra_Zoom->hide();
    shell::SetTop(Fra_Zoom, screenH_ - shell::Height(Fra_Zoom));
    shell::SetLeft(Fra_Zoom, screenW_ / 2 - shell::Width(Fra_Zoom) / 2);
  });
  Step("M13", [&] {
    shell::SetLeft(Fra_Rate, 0);
    // Places the panel at the lower left, leaving the height of the zoom panel free below it. On a
    // screen of 11520 twips the top is 11520 - 4320 - 855 = 6345.
    shell::SetTop(Fra_Rate, screenH_ - shell::Height(Fra_Rate) - shell::Height(Fra_Zoom));
  });
  Step("M14", [&] { applyZoomRange(); });
  Step("M15", [&] {
    zoomTo(Frame1, Med1, m.Playsize());
    placeZoomedMed1();
    SetSlider1(Whole(shell::Height(Frame1)));
  });
  Step("M16.1", [&] {
    const double loopEnd = m.LoopEnd().toDouble();
    // Applies the saved marks when the saved end differs from the one the player reports for the
    // clip. The end is written once more after the start and the seek, so the saved end stands
    // whatever those two did to the selection.
    if (loopEnd != Med1->SelectionEnd()) {
      Med1->setSelectionEnd(loopEnd);
      Label7->setText(QString::fromStdString(MarkText(Med1->SelectionEnd())));
      Label6->setText(QString::fromStdString(m.LoopStart().toString()));
      Med1->setSelectionStart(m.LoopStart().toDouble());
      Med1->setPlayPositionSeconds(Med1->SelectionStart());
      Med1->setSelectionEnd(loopEnd);
    }
  });
  Step("M16.2", [&] {
    // A negative start is stored as 0, which makes the next step skip it, since that step takes
    // starts above 0 alone. This step therefore has to come between the two.
    if (m.LoopStart().toDouble() < 0) m.LoopStart(Variant::Long(0));
  });
  Step("M16.3", [&] {
    // Covers the case the first step passes over: a clip looped from a later start to its natural
    // end has a matching end, but its start must still be applied.
    if (m.LoopStart().toDouble() > 0) {
      Med1->setSelectionStart(m.LoopStart().toDouble());
      Label6->setText(QString::fromStdString(MarkText(Med1->SelectionStart())));
      Label7->setText(QString::fromStdString(m.LoopEnd().toString()));
      Med1->setSelectionEnd(m.LoopEnd().toDouble());
      Med1->setPlayPositionSeconds(Med1->SelectionStart());
    }
  });
  Step("M17", [&] {
    // The caller may ask for one panel to be open at the start: 1 is zoom, 3 is speed, 4 is
    // looping, and another value opens none. The request is cleared after use, so the next load
    // starts with all three hidden.
    Fra_Zoom->setVisible(gStartupToolFrame == 1);
    Fra_Rate->setVisible(gStartupToolFrame == 3);
    Fra_Section->setVisible(gStartupToolFrame == 4);
    gStartupToolFrame = 0;
  });
  Step("M18", [&] {
    const int32_t colour = DisplayColourOf(gSettings.DisplayColor());
    for (shell::Label* l : {Label8, Label7, Label6, Label5}) l->setForeColour(colour);
  });
  // A stream has no file open yet, so playing it is left to Form_Activate. For a local file the
  // saved loop end is set again once Playit has run.
  if (!stream) {
    Step("M19.Playit", [&] { Playit(); });
    Step("M19.SelectionEnd", [&] { Med1->setSelectionEnd(m.LoopEnd().toDouble()); });
  }
  Step("M20", [&] { SelectLoopOption(); });
}

// ---- Activation --------------------------------------------------------------------------------

bool Custsize::event(QEvent* e) {
  // Coming back from a message box over the window is no activation.
  const bool afterBox = boxClosedAt_ >= 0 && NowMs() - boxClosedAt_ < 500;
  // The activation is put off to the event loop, so Form_Activate, which can process events and
  // close the window, does not run inside the delivery of this event. It can run many times for
  // one showing, so its steps must bear repeating.
  if (e->type() == QEvent::WindowActivate && isVisible() && !closed_ && !afterBox) {
    activatedSinceShow_ = true;
    QTimer::singleShot(0, this, [this] {
      if (!closed_) Form_Activate();
    });
  }
  return QDialog::event(e);
}

void Custsize::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Cleared on each showing. If a real activation arrives within the 50 ms, event() sets the flag
  // and the timer below does nothing; otherwise the timer sets it and activates the window itself.
  activatedSinceShow_ = false;
  // Without a window manager the window may never be activated: the first showing activates it
  // all the same.
  QTimer::singleShot(50, this, [this] {
    if (!activatedSinceShow_ && isVisible() && !closed_) {
      activatedSinceShow_ = true;
      Form_Activate();
    }
  });
}

void Custsize::Form_Activate() {
  // Closes without Done's work, so no loop marks are adjusted. Setting closed_ also makes
  // activations that are still queued do nothing.
  auto closeWindow = [this] {
    closed_ = true;
    Timer1.stop();
    Timer2.stop();
    hide();
  };
  if (gMovies.Count() == 0 || main_.filList_ListIndex() < 0) return closeWindow();
  Movie* m = entry();
  if (!m) return closeWindow();
  if (m->IsTrueRM()) {
    Step("A.RM.source", [&] {
      RealAudio1->setRmSource(NameToQString(m->Path().empty() ? m->MovieName() : m->Path() + m->MovieName()));
    });
    Step("A.RM.289", [&] { RealAudio1->displayCall(289); });
    Step("A.RM.frame", [&] {
      shell::SetWidth(Frame6, shell::Width(RealAudio1));
      shell::SetHeight(Frame6, shell::Height(RealAudio1));
      centre(Frame6);
    });
    BaseWidth = Whole(shell::Width(Frame1));
    Step("A.RM.play", [&] {
      RealAudio1->displayCall(275, true);
      RealAudio1->displayCall(277, true);
      RealAudio1->show();
      RealAudio1->RmRepeatMode(true);
      RealAudio1->RmPlay();
    });
    // A clip whose name holds "://" does not repeat, unlike a local one.
    Step("A.RM.231", [&] { RealAudio1->RmRepeat(UCase(m->MovieName()).find("://") == std::string::npos); });
    Step("A.RM.park", [&] {
      park(Med1);
      park(Frame1);
    });
    return;
  }
  Step("A.1", [&] {
    RealAudio1->hide();
    park(Frame6);
    RealAudio1->setRmSource(QString());
  });
  Step("A.2", [&] {
    if (m->PanLeft() != 0) shell::SetLeft(Frame1, m->PanLeft());
    if (m->PanUp() != 0) shell::SetTop(Frame1, m->PanUp());
  });
  const std::string upperName = UCase(m->MovieName());
  if (upperName.find("://") != std::string::npos) {
    Step("A.3", [&] {
      Med1->setOption(1020, true);
      Med1->setFileName(NameToQString(m->MovieName()));
    });
    QPointer<Custsize> self(this);
    // Playit may process events during which the window is closed or deleted. The QPointer is
    // taken before the call and tested first, since closed_ may not be read once the window is
    // gone.
    Step("A.3.Playit", [&] { Playit(); });
    if (!self || closed_) return;
  }
  // Reached with no file open, for example when loading left the player empty. A playlist that did
  // load is not opened a second time.
  if (upperName.find("ASX") != std::string::npos && Med1->FileName().isEmpty()) {
    Step("A.4", [&] { Med1->setFileName(NameToQString(m->Path() + m->MovieName())); });
    QPointer<Custsize> self(this);
    Step("A.4.Playit", [&] { Playit(); });
    if (!self || closed_) return;
  }
  if (kind() == "CDA") return closeWindow();
  IsPlaying = true;
  Step("A.6", [&] {
    // Centring comes first because it sets both axes; a saved pan then replaces the axis it
    // belongs to. A value of 0 means no pan was saved: with PanLeft 300 and PanUp 0 the frame
    // moves to left 300 and stays centred vertically.
    centre(Frame1);
    if (m->PanLeft() != 0) {
      shell::SetLeft(Frame1, m->PanLeft());
      shell::SetLeft(Med1, m->MedLeft());
    }
    if (m->PanUp() != 0) {
      shell::SetTop(Frame1, m->PanUp());
      shell::SetTop(Med1, m->MedUp());
    }
  });
  gPanStep = static_cast<int16_t>(PanStep(BaseWidth));
  // Four buttons make a complete toolbar. Fewer means that loading did not get as far as building
  // it, so it is made up for here, before showAudioOnly needs the Zoom action.
  if (ToolbarButtons() < 4) {
    Step("A.8", [&] {
      CreateToolBar();
      LoadStepImages();
    });
  }
  if (isAudioKind()) {
    park(Frame1);
    park(Med1);
    Step("A.9", [&] {
      showAudioOnly();
      repaintToolbar();
    });
    // Lets the "Audio Playback" label and the toolbar paint before playback starts, and gives up
    // if the window was closed meanwhile.
    if (!pumpAlive()) return;
    Step("A.9.play", [&] {
      if (!Med1->FileName().isEmpty()) Med1->Play();
    });
  } else {
    Lbl_AudOnly->hide();
    park(Lbl_AudOnly);
  }
}

// ---- Toolbar -----------------------------------------------------------------------------------

void Custsize::CreateToolBar() {
  struct B {
    const char *key, *caption, *tip;
  };
  // The order here fixes the positions used with toolbarAction: 1 Zoom, 2 Play Speed, 3 Loop\Edit,
  // 4 Done. The digits in the keys are part of the icon names and differ from the positions, as "4
  // - Looping" in third place shows. The captions also serve as the values Toolbar1_ButtonClick
  // compares, so a changed caption has to be changed there too.
  const B buttons[] = {{"1 - Zoom Controls", "Zoom", "Adjust the playback size"},
                       {"2 - Play Speed", "Play Speed", "Adjust Play speed"},
                       {"4 - Looping", "Loop\\Edit", "Select sections of the Movie"},
                       {"6 - Done", "Done", "Keep these settings"}};
  // The toolbar is built again on each load; without clearing it, the old buttons would stay in
  // front and the positions would refer to them.
  Toolbar1->clear();
  for (const B& b : buttons) {
    QAction* a = Toolbar1->addAction(art::ToolbarIcon(b.key), QString::fromUtf8(b.caption));
    a->setObjectName(QString::fromUtf8(b.key));
    a->setToolTip(QString::fromUtf8(b.tip));
    a->setStatusTip(QString::fromUtf8(b.tip));
    // Copied into a string that the handler captures by value, since the table is gone when the
    // button is clicked.
    const std::string caption = b.caption;
    connect(a, &QAction::triggered, this, [this, caption] { Toolbar1_ButtonClick(caption); });
  }
  for (QAction* a : Toolbar1->actions())
    if (QWidget* w = Toolbar1->widgetForAction(a)) w->setFixedWidth(TwipsToPixelsX(buttonWidth_));
  const Movie* m = entry();
  const bool stream = m && UCase(m->MovieName()).find("://") != std::string::npos;
  toolbarAction(1)->setEnabled(true);
  toolbarAction(4)->setEnabled(true);
  // Speed and looping are switched off for streams, and further down for RealMedia as well, which
  // leaves such clips with Zoom and Done.
  toolbarAction(2)->setEnabled(!stream);
  toolbarAction(3)->setEnabled(!stream);
  const ToolbarWidths widths = ToolbarWidthsFor(buttonWidth_, ToolbarButtons());
  shell::SetWidth(Toolbar1, widths.toolbar);
  shell::SetWidth(Fra_Tools, widths.frame);
  if (m && m->IsTrueRM()) {
    toolbarAction(2)->setEnabled(false);
    toolbarAction(3)->setEnabled(false);
  }
}

void Custsize::LoadStepImages() {
  Image17->setPixmap(art::SpeedPicture());
  Image7->setPixmap(art::LoopPicture());
  Image5->setPixmap(art::MarkIn());
  Image6->setPixmap(art::MarkOut());
  Image1->setPixmap(art::ClearMarks());
  Img_Play->setPixmap(art::Transport("play"));
  Img_Rew5->setPixmap(art::Transport("rew5"));
  Img_Rew1->setPixmap(art::Transport("rew1"));
  Image8->setPixmap(art::Transport("pause"));
  Img_Frame->setPixmap(art::Transport("adv1"));
  Img_Frames5->setPixmap(art::Transport("adv5"));
}

// Each of the first three buttons toggles its panel, judged by isHidden(). Values go to and come
// from the entry selected in the list; with none selected the panels still open and close, but
// nothing is stored or restored.
void Custsize::Toolbar1_ButtonClick(const std::string& caption) {
  Movie* m = selectedEntry();
  if (caption == "Zoom") {
    if (!Fra_Zoom->isHidden()) {
      Step("Zoom.store", [&] {
        // The size is stored when the panel closes and read back into the slider when it opens.
        if (m) m->Playsize(Slider1->value());
      });
      Fra_Zoom->hide();
    } else {
      Fra_Zoom->show();
      Fra_Zoom->raise();
      Fra_Zoom->repaint();
      Step("Zoom.slider", [&] {
        if (m) SetSlider1(m->Playsize());
      });
    }
  } else if (caption == "Play Speed") {
    Step("Speed.store", [&] {
      if (m) m->Playspeed(Sld_rate->value());
    });
    if (!Fra_Rate->isHidden()) {
      // Timer1 runs for the panels that show a moving position, so opening the speed or looping
      // panel starts it and closing one stops it.
      Timer1.stop();
      Fra_Rate->hide();
    } else {
      Fra_Rate->show();
      Fra_Rate->raise();
      Fra_Rate->repaint();
      Timer1.start();
      Step("Speed.slider", [&] {
        if (m) SetSld_rate(m->Playspeed());
      });
    }
  } else if (caption == "Loop\\Edit") {
    if (!Fra_Section->isHidden()) {
      Timer1.stop();
      Fra_Section->hide();
    } else {
      Fra_Section->show();
      Fra_Section->raise();
      Timer1.start();
      // Choosing the loop option may lead to the window being deleted, so the pointer is taken
      // before the call and tested before the toolbar is touched.
      QPointer<Custsize> self(this);
      Step("Loop.select", [&] { SelectLoopOption(); });
      if (!self) return;
      repaintToolbar();
      if (SelectedLoopOption() == 3 || SelectedLoopOption() < 0) {
        Fra_Section->show();
        Fra_Section->repaint();
      }
    }
  } else if (caption == "Done") {
    Done();
    // Returns without the repaint below, because Done processes events and the window may no
    // longer exist.
    return;
  } else {
    return;
  }
  repaintToolbar();
  pumpAlive();
}

void Custsize::Done() {
  // A second click on Done after the window has closed does nothing.
  if (closed_) return;
  Movie* m = entry();
  if (m && m->IsTrueRM()) {
    Step("Done.RM", [&] {
      RealAudio1->RmStop();
      // Repeats the stop and the emptying of the source at 10, 20 and so on up to 60, six times in
      // all, before the final emptying.
      for (int i = 1; i <= 60; ++i)
        if (i % 10 == 0) {
          RealAudio1->RmStop();
          RealAudio1->setRmSource(QString());
        }
      RealAudio1->setRmSource(QString());
    });
  } else if (m) {
    Step("Done.LoopEnd", [&] {
      // An end of 0 means that none was marked, so the clip's full length is stored. This must
      // come before the next step: with a start of 5, no end and a clip of 60 seconds, the end
      // becomes 60 and the section is kept, while an end still at 0 would look reversed and clear
      // the start.
      if (m->LoopEnd().toDouble() == 0) m->LoopEnd(Variant::Double(duration()));
    });
    Step("Done.Section", [&] {
      // A start behind the end makes no section, so both marks go back to the whole clip. The
      // numbers are taken from the text of the values by Val; equal marks are left as they are.
      if (Val(m->LoopStart().toString()) > Val(m->LoopEnd().toString())) {
        m->LoopStart(Variant::Long(0));
        m->LoopEnd(m->DurationTime());
        Med1->Pause();
        QPointer<Custsize> self(this);
        // Empties the file name and processes events until the player reports no file. The limit
        // of 10001 passes keeps a player that holds on to its file from blocking the window for
        // good, and self is tested before Med1 is read.
        for (int pass = 0; pass < 10001 && self && !Med1->FileName().isEmpty(); ++pass) {
          Med1->setFileName(QString());
          Pump();
        }
      }
    });
  }
  // Stopped before events are processed, so no tick reaches a handler while the window is closing.
  Timer1.stop();
  Timer2.stop();
  QPointer<Custsize> self(this);
  Pump();
  if (!self) return;
  closed_ = true;
  Med1->hide();
  hide();
}

// ---- Mouse -------------------------------------------------------------------------------------

void Custsize::Form_Click() { Fra_Tools->setVisible(Fra_Tools->isHidden()); }

void Custsize::Form_MouseUp(int button) {
  // A right click on the background shows the tools but does not hide them, while a left click
  // toggles them through Form_Click.
  if (button == 2) Fra_Tools->show();
}

void Custsize::Lbl_AudOnly_Click() { Fra_Tools->setVisible(Fra_Tools->isHidden()); }

void Custsize::Lbl_AudOnly_MouseUp(int button) {
  if (button == 2) Fra_Tools->setVisible(Fra_Tools->isHidden());
}

void Custsize::Med1_MouseUp(int button) {
  // A right click on the picture toggles the tools. isHidden() reports the panel's own state, so
  // its negation is what the panel should become.
  if (button == 2) Fra_Tools->setVisible(Fra_Tools->isHidden());
}

void Custsize::Frame_MouseUp(QWidget* frame, int button, int shift) {
  if (button == 2) {
    if (frame == Fra_Zoom) Fra_Zoom->hide();
    // A click on an inner frame counts for its outer panel, so the time box closes the whole speed
    // panel, and the control and position boxes close the looping panel.
    if (frame == Fra_Rate || frame == Frame2) Fra_Rate->hide();
    if (frame == Fra_Section || frame == Fra_Position || frame == Frame4) Fra_Section->hide();
    if (frame == Fra_Tools) {
      Fra_Section->hide();
      Fra_Rate->hide();
      Fra_Zoom->hide();
      Timer1.stop();
      Fra_Tools->hide();
    }
  }
  // Works for either button, as long as Shift is the one modifier held. It must follow the block
  // above, because a right click with Shift first hides the panels there and then shows them here.
  // RealMedia is left out, as its speed and looping tools are disabled.
  if (frame == Fra_Tools && shift == 1 && !isRealMedia()) {
    for (QWidget* f : {Fra_Tools, Fra_Section, Fra_Rate, Fra_Zoom}) {
      f->show();
      f->raise();
    }
  }
}

void Custsize::Fra_Tools_DragOver(double x, double y) {
  shell::SetTop(Fra_Tools, y);
  shell::SetLeft(Fra_Tools, x);
}

bool Custsize::eventFilter(QObject* watched, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w) return QDialog::eventFilter(watched, e);
  if (e->type() == QEvent::MouseMove) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (w == Fra_Tools && toolsDragging_) {
      // The position is taken from the global one because the event's own is relative to the
      // panel, which moves during the drag; using that would make the panel jump back and forth.
      // The panel's corner lands under the pointer.
      const QPoint p = mapFromGlobal(me->globalPosition().toPoint());
      Fra_Tools_DragOver(PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()));
      return true;
    }
    // These widgets lie around Label13 and Label25, so a move over them means that the pointer is
    // no longer on either label.
    if (w == Slider1 || w == Cmd_25 || w == Fra_Zoom) LblFontOff();
    return false;
  }
  if (e->type() == QEvent::MouseButtonPress && w == Fra_Tools) {
    auto* me = static_cast<QMouseEvent*>(e);
    // Just marks the start of a drag and lets the press through; the moves above do the work and
    // the release ends it.
    if (me->button() == Qt::LeftButton) toolsDragging_ = true;
    return false;
  }
  if (e->type() == QEvent::FocusIn && w == Slider1) {
    Slider1_GotFocus();
    return false;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (w == Slider2) {
      // The position is copied now because the event is gone when the timer fires. The delay lets
      // the slider finish its own handling of the release before Slider2_MouseUp runs.
      const double x = PixelsToTwipsX(me->position().x());
      QTimer::singleShot(0, this, [this, x] { Slider2_MouseUp(x); });
      return false;
    }
    // Passed on untouched: a swallowed release would leave the slider held down and the button
    // without its click.
    if (w == Slider1 || w == Cmd_25) return false;
    if (w == Fra_Tools) toolsDragging_ = false;
    Frame_MouseUp(w, shell::ButtonsOf(me->button()), shell::ShiftOf(me->modifiers()));
    // The release is consumed. If it went on to the window, a left click on a panel would reach
    // mouseReleaseEvent and toggle the tools.
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void Custsize::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Form_Click();
  else if (e->button() == Qt::RightButton) Form_MouseUp(2);
}

void Custsize::mouseMoveEvent(QMouseEvent* e) { QDialog::mouseMoveEvent(e); }

void Custsize::closeEvent(QCloseEvent* e) {
  // The window closes through Done only (Escape and the window system's close do nothing).
  e->ignore();
}

}  // namespace vyro::settings_windows
