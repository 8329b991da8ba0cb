#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "shell/skip.h"

#include "base/colour.h"
#include "base/folders.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "platform/realplayer/realplayer.h"
#include "shell/icon_window.h"
#include "shell/keys.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/store_calls.h"
#include "shell/windows.h"
#include "art/art.h"
#include "art/hotspots.h"
#include "art/sprites.h"
#include "show/show_state.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/logo.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "tools/cddb_cache.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

namespace vyro {

using shell::SetTwipsGeometry;
namespace {

FrmFileOpen* theForm = nullptr;

// The program's key codes from Qt's: letters and digits are their characters; function keys
// 112-123; keypad digits 96-105; the arrows 37-40; Tab 9, Return 13, Escape 27, Space 32.
int KeyCodeOf(const QKeyEvent* e) {
  const int k = e->key();
  if (e->modifiers() & Qt::KeypadModifier && k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Control: return 17;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Alt: return 18;
    default: return k & 0xffff;
  }
}

}  // namespace

FrmFileOpen& MainForm() {
  if (!theForm) {
    theForm = new FrmFileOpen;
    theForm->Form_Load();
  }
  return *theForm;
}
bool MainFormLoaded() { return theForm != nullptr; }
void UnloadMainForm() {
  delete theForm;
  theForm = nullptr;
}

FrmFileOpen::FrmFileOpen(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmFileOpen");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
  setWindowIcon(art::ProgramIcon());
  setWindowTitle("Vyro Viewer");
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont f("Arial");
  f.setPointSizeF(14.25);
  setFont(f);
  sprites_ = std::make_unique<art::SpriteBoard>(&image_, [] { return gSettings.SkinPath(); }, [this] { update(); });
  logo_ = std::make_unique<cLogo>();
  Timer1.setInterval(900);
  Timer2.setInterval(940);
  Timer4.setInterval(650);
  Timer5.setInterval(750);
  Timer6.setInterval(650);
  Timer7.setInterval(120);
  Timer8.setInterval(200);
  IntroEnder.setInterval(400);
  connect(&Timer6, &QTimer::timeout, this, &FrmFileOpen::Timer6_Timer);
  connect(&IntroEnder, &QTimer::timeout, this, &FrmFileOpen::IntroEnder_Timer);
  connect(&Timer2, &QTimer::timeout, this, [this] {
    // The add-media prompt pulses over an empty collection.
    if (lbl_Novid) lbl_Novid->setVisible(!lbl_Novid->isVisible() || gMovies.Count() > 0);
  });
  buildControls();
  buildMenus();
  attachMenuHandlers();
  applyGeometry();
}

FrmFileOpen::~FrmFileOpen() {
  if (TheMainWindow() == this) SetMainWindow(nullptr);
  if (TheCdTitlesWindow() == this) SetCdTitlesWindow(nullptr);
  if (theForm == this) theForm = nullptr;
}

Label* FrmFileOpen::makeLabel(const char* name, const QString& caption, double l, double t, double w, double h) {
  auto* lab = new Label(this, name, caption);
  SetTwipsGeometry(lab, l, t, w, h);
  labels_[name] = lab;
  return lab;
}

Label* FrmFileOpen::LabelNamed(std::string_view name) const {
  const auto it = labels_.find(name);
  return it == labels_.end() ? nullptr : it->second;
}

void FrmFileOpen::buildControls() {
  auto font = [](Label* l, double pt, bool bold, bool italic = false) {
    QFont f("Arial");
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
  };
  // The caption strip along the left edge.
  picLogo = new PictureBox(this);
  picLogo->setObjectName("picLogo");
  {
    QFont f("Arial");
    f.setPointSizeF(16.5);
    f.setItalic(true);
    picLogo->setFont(f);
    QPalette p = picLogo->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    picLogo->setPalette(p);
  }
  SetTwipsGeometry(picLogo, 0, 0, 420, 6150);

  // The playlist.
  filList = new QListWidget(this);
  filList->setObjectName("filList");
  filList->setFrameShape(QFrame::NoFrame);
  filList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    QFont f("Arial");
    f.setPointSizeF(7.5);
    filList->setFont(f);
    filList->setStyleSheet("QListWidget { background: black; color: red; }"
                           "QListWidget::item:selected { background: #1d3a44; color: #a8f6ff; }");
  }
  SetTwipsGeometry(filList, 1200, 1076, 2220, 2610);
  filList->installEventFilter(this);
  filList->viewport()->installEventFilter(this);

  Label1 = makeLabel("Label1", "Playlist", 1200, 790, 2220, 260);
  font(Label1, 8.25, true);
  Label1->setForeColour(Rgb(0xc8, 0xd1, 0xdc));
  lbl_Novid = makeLabel("lbl_Novid", "Right Click to Add  Media", 3540, 2000, 4700, 400);
  font(lbl_Novid, 12, true);
  lbl_Novid->setAlignment(Qt::AlignCenter);
  lbl_Novid->setForeColour(Rgb(0x3f, 0xd0, 0xe0));
  lbl_Novid->hide();
  Label2 = makeLabel("Label2", "Anim ON", 7380, 3480, 800, 260);
  font(Label2, 8.25, true);
  Label2->setForeColour(Rgb(0xff, 0xff, 0xff));
  Label2->hide();
  Lbl_Name = makeLabel("Lbl_Name", "", 3540, 700, 4700, 330);
  font(Lbl_Name, 9, true);
  Lbl_Name->setAlignment(Qt::AlignCenter);
  Lbl_Name->setForeColour(Rgb(0xc8, 0xd1, 0xdc));
  Lbl_Pos = makeLabel("Lbl_Pos", "", 4150, 3500, 3200, 260);
  font(Lbl_Pos, 8.25, false);
  Lbl_Pos->setForeColour(Rgb(0xff, 0xff, 0xff));
  Lbl_StreamInfo = makeLabel("Lbl_StreamInfo", "Stream Info", 6720, 3500, 1200, 260);
  font(Lbl_StreamInfo, 8.25, true);
  Lbl_StreamInfo->setForeColour(Rgb(0xff, 0xff, 0xff));
  Lbl_StreamInfo->setToolTipText("Detailed Stream Info");
  Lbl_StreamInfo->hide();
  Lbl_Buff = makeLabel("Lbl_Buff", "", 6720, 3280, 1200, 260);
  Lbl_Buff->hide();
  LblMarker = makeLabel("LblMarker", ".", 3540, 3900, 60, 200);
  LblMarker->hide();
  Lbl_Oversize = makeLabel("Lbl_Oversize", "", 3540, 3700, 2000, 260);
  Lbl_Oversize->hide();

  // The details panels: captions grey Arial 7.5 bold, values blue Arial 9.
  struct Detail {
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
  const Detail details[] = {
      {&Lbl_Zoom, "Lbl_Zoom", "Zoom", 3720, 4080,
       "Level of Zoom applied to this movie when it is played - To adjust the Zoom level - Click here", &Lbl_Zoomo,
       "Lbl_Zoomo", 4860, "Zoom factor applied to this movie when being shown"},
      {&Lbl_Volume, "Lbl_Volume", "Volume", 3720, 4320, "Volume -  To adjust the audio properties - click here",
       &Lbl_Volo, "Lbl_Volo", 4860, "Volume - 0 = FULL -3500 =Off or Mute"},
      {&Lbl_Res, "Lbl_Res", "Resolution", 3720, 4560, "This is the resolution this clip was originally recorded at",
       &Lbl_Reso, "Lbl_Reso", 4860,
       "This is the source media resolution and the size the author wanted the movie to be shown at"},
      {&lbl_Bal, "lbl_Bal", "Balance", 3720, 4800, "Balance Bias - To adjust the audio properties - click here",
       &Lbl_Balo, "Lbl_Balo", 4860, "Balance Bias"},
      {&Lbl_Active, "Lbl_Active", "Active Seq", 3720, 5040,
       "Only these selected frames will be shown - To alter the selection - click here", &Lbl_Acto, "Lbl_Acto", 4860,
       "Only this range of frames will be shown when this movie is shown"},
      {&Lbl_Duration, "Lbl_Duration", "Duration", 6060, 4080,
       "Duration of current clip expressed in seconds - To adjust the movie length - click here", &Lbl_Duro,
       "Lbl_Duro", 7080, "Duration of current clip in seconds"},
      {&Lbl_Frames, "Lbl_Frames", "Frames", 6060, 4320,
       "Duration of current clip expressed in frames - To adjust the movie length - click here", &Lbl_Frameo,
       "Lbl_Frameo", 7080, "Total number of frames in this clip"},
      {&Label14, "Label14", "Speed", 6060, 4560,
       "Playback rate of Current Media - To adjust the speed of playback - click here", &Lbl_Speedo, "Lbl_Speedo",
       7080, "Playback speed"},
      {&Lbl_Size, "Lbl_Size", "Size", 6060, 4800, "Physical disk space this clip takes up", &Lbl_Sizeo, "Lbl_Sizeo",
       7080, "Physical Size of clip"},
      {&Lbl_Looped, "Lbl_Looped", "Looped", 6060, 5040, "Continually loop this clip - To adjust looping - Click here",
       &Lbl_Loopo, "Lbl_Loopo", 7080, "If the clip is looped or not"},
      {&Label20, "Label20", "Total Clips", 1200, 4320,
       "Total clips in this collection - Right click to add or remove clips", &Label15, "Label15", 2520,
       "Total number of clips in this collection"},
      {&Label18, "Label18", "Total Time", 1200, 4560, "Time for complete collection to be played  back to back",
       &Label12, "Label12", 2520, "Time for complete collection to be played  back to back"},
      {&Label17, "Label17", "Total Frames", 1200, 4800, "Total number of frames in this collection", &Label11,
       "Label11", 2520, "Total number of frames in this collection"},
  };
  for (const Detail& d : details) {
    Label* c = makeLabel(d.capName, d.text, d.cl, d.ct, d.vl - d.cl - 60, 240);
    font(c, 7.5, true);
    c->setForeColour(Rgb(0x80, 0x80, 0x80));
    c->setToolTipText(d.tip);
    *d.caption = c;
    Label* v = makeLabel(d.valName, "", d.vl, d.ct - 20, d.cl == 1200 ? 1000 : 1150, 260);
    font(v, 9, false);
    v->setForeColour(Rgb(0, 0, 0xff));
    v->setToolTipText(d.valTip);
    *d.value = v;
  }
  Label15->setText("None");
  Label13 = makeLabel("Label13", "Collection Details", 1200, 4080, 2200, 240);
  font(Label13, 7.5, true);
  Label13->setForeColour(Rgb(0xc0, 0xc0, 0xc0));
  Label13->setToolTipText("Details about the current Collection");

  // Side menu bar.
  const std::pair<Label**, const char*> side[] = {{&Label4, "File"},  {&Label5, "Media"}, {&Label6, "Create"},
                                                   {&Label7, "Tools"}, {&Label8, "Prefs"}, {&Label9, "Help"}};
  int i = 4;
  for (const auto& [ptr, text] : side) {
    const std::string name = "Label" + std::to_string(i++);
    Label* l = makeLabel(name.c_str(), text, 0, 0, 612, 312);
    font(l, name == "Label4" ? 10.5 : 9.75, true);
    l->setForeColour(Rgb(0xff, 0xff, 0xff));
    l->setCursor(Qt::PointingHandCursor);
    *ptr = l;
  }

  // Hot spots over the painted buttons.
  const std::pair<Label**, const char*> spots[] = {
      {&Lbl_PlayGraphic, "Lbl_PlayGraphic"},   {&Lbl_PauseGraphic, "Lbl_PauseGraphic"},
      {&Lbl_Volgraphic, "Lbl_Volgraphic"},     {&Lbl_Rew5d, "Lbl_Rew5d"},
      {&Lbl_Snglfrbackdummy, "Lbl_Snglfrbackdummy"}, {&Lbl_F1Dummy, "Lbl_F1Dummy"},
      {&Lbl_Adv5dummy, "Lbl_Adv5dummy"},       {&lbl_Speed025, "lbl_Speed025"},
      {&Lbl_Speed05, "Lbl_Speed05"},           {&Lbl_Speed02, "Lbl_Speed02"},
      {&Label3, "Label3"},                     {&Label22, "Label22"},
      {&Lbl_MinDets, "Lbl_MinDets"},           {&Lbl_MinMax, "Lbl_MinMax"},
      {&Lbl_SliderMiniMode, "Lbl_SliderMiniMode"}, {&Lbl_MiniMode, "Lbl_MiniMode"},
      {&Label19, "Label19"},                   {&Label16, "Label16"},
  };
  for (const auto& [ptr, name] : spots) {
    Label* l = makeLabel(name, "", 20000, 0, 400, 250);
    l->setToolTipText(std::string(art::DesignToolTip(name)));
    l->setCursor(Qt::PointingHandCursor);
    *ptr = l;
  }
  SetTwipsGeometry(Label3, 6120, 5520, 420, 405);
  Lbl_MinDets->setToolTipText("Minimum Details Mode - dbl click to Position");
  Lbl_MiniMode->setToolTipText("Free Zoom Mode");

  // The toolbar strip of mini mode and full screen, parked below the normal window.
  Img_Toolbar = makeLabel("Img_Toolbar", "", 0, 7440, 7500, 420);
  Img_Toolbar->setScaledContents(true);
  Img_Toolbar->setPixmap(QPixmap::fromImage(art::SkinPicture(art::pic::MiniToolbar)));
  Img_Toolbar->setToolTipText("DoubleClick The Toolbar for the Remote Control");
  Img_Toolbar->lower();

  // Slider parts and playlist buttons (the transport lays them out).
  for (auto [ptr, name] : std::initializer_list<std::pair<Label**, const char*>>{
           {&Img_MarkIn, "Img_MarkIn"}, {&Img_MarkOut, "Img_MarkOut"}, {&Img_Mark1, "Img_Mark1"},
           {&Img_Mark2, "Img_Mark2"}, {&Img_Mark3, "Img_Mark3"}, {&ImageBlob, "ImageBlob"},
           {&Lbl_Line, "Lbl_Line"}, {&Picture4, "Picture4"}, {&Image1, "Image1"}, {&Image2, "Image2"},
           {&Image3, "Image3"}, {&Image4, "Image4"}}) {
    *ptr = makeLabel(name, "", 20000, 0, 200, 200);
    (*ptr)->hide();
  }
  SetTwipsGeometry(ImageBlob, 20000, 3700, 180, 240);
  SetTwipsGeometry(Picture4, 20000, 3950, 900, 240);

  // The players.
  Med_Preview = new media::MediaPlayer(this);
  Med_Preview->setObjectName("Med_Preview");
  SetTwipsGeometry(Med_Preview, 20000, 1076, 3700, 2155);
  Med_Preview->hide();
  RealAudio1 = new realplayer::RealPlayer(this);
  RealAudio1->setObjectName("RealAudio1");
  SetTwipsGeometry(RealAudio1, 20000, 1076, 3700, 2155);
  RealAudio1->hide();

  // Handlers.
  connect(Med_Preview, &media::MediaPlayer::ClipEnded, this, &FrmFileOpen::Med_Preview_EndOfStream);
  connect(RealAudio1, &realplayer::RealPlayer::ClipRewound, this, &FrmFileOpen::RealAudio1_ClipRewound);
  connect(Label16, &Label::Click, this, &FrmFileOpen::Label16_Click);
  connect(Label19, &Label::Click, this, &FrmFileOpen::Label19_Click);
  connect(Lbl_MiniMode, &Label::Click, this, &FrmFileOpen::Lbl_MiniMode_Click);
  connect(Lbl_MinMax, &Label::Click, this, &FrmFileOpen::Lbl_MinMax_Click);
  connect(Lbl_MinDets, &Label::Click, this, &FrmFileOpen::Lbl_MinDets_Click);
  connect(Lbl_MinDets, &Label::DblClick, this, &FrmFileOpen::Lbl_MinDets_DblClick);
  connect(Lbl_SliderMiniMode, &Label::Click, this, &FrmFileOpen::Lbl_SliderMiniMode_Click);
  connect(Lbl_PlayGraphic, &Label::Click, this, &FrmFileOpen::Lbl_PlayGraphic_Click);
  connect(Lbl_PauseGraphic, &Label::Click, this, &FrmFileOpen::Lbl_PauseGraphic_Click);
  connect(Label22, &Label::Click, this, &FrmFileOpen::Label22_Click);
  connect(Label22, &Label::MouseMove, this, [this] {
    if (!PlayAllLit()) BuildButton("PLAYALLB");
  });
  connect(Label3, &Label::Click, this, &FrmFileOpen::Label3_Click);
  connect(Lbl_StreamInfo, &Label::Click, this, &FrmFileOpen::Lbl_StreamInfo_Click);
  connect(Lbl_Buff, &Label::Click, this, &FrmFileOpen::Lbl_StreamInfo_Click);
  connect(Lbl_Volume, &Label::DblClick, this, &FrmFileOpen::Lbl_Volume_DblClick);
  for (Label* c : {Lbl_Zoom, Lbl_Active, Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped})
    connect(c, &Label::Click, this, [this, c] { DetailCaption_Click(c); });
  connect(Label20, &Label::Click, this, &FrmFileOpen::Mnu_AddMovie_Click);
  for (Label* c : {Lbl_Zoom, Lbl_Volume, Lbl_Res, Lbl_Active})
    connect(c, &Label::MouseMove, this, &FrmFileOpen::Det1MouseOver);
  for (Label* c : {Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped})
    connect(c, &Label::MouseMove, this, &FrmFileOpen::Det2MouseOver);
  connect(Label20, &Label::MouseMove, this, &FrmFileOpen::HighlightColldets);
  for (Label* l : {Label4, Label5, Label6, Label7, Label8, Label9})
    connect(l, &Label::Click, this, [this, l] { SideMenu_Click(l); });
  // The toolbar strip moves the window like the background, and has its own right-click actions.
  connect(Img_Toolbar, &Label::MouseDown, this, [this](int button, int) {
    const QPoint p = mapFromGlobal(QCursor::pos());
    dragDown(button, PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()));
  });
  connect(Img_Toolbar, &Label::MouseMove, this, [this] { dragMove(false); });
  connect(Img_Toolbar, &Label::MouseUp, this, [this](int button, int shift) {
    if (button == 2) toolbarRightClick(shift);
    dragUp();
  });
  connect(Img_Toolbar, &Label::DblClick, this, &FrmFileOpen::toolbarDoubleClick);
  connect(filList, &QListWidget::itemDoubleClicked, this, [this] { PreviewMovie(iCurMov(), true); });
}

// ---- Geometry of the window ----------------------------------------------------------------------

double FrmFileOpen::screenWidthTwips() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? PixelsToTwipsX(s->geometry().width()) : 19200;
}
double FrmFileOpen::screenHeightTwips() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? PixelsToTwipsY(s->geometry().height()) : 12000;
}

void FrmFileOpen::resizeImage() {
  const QSize px(std::max(1, TwipsToPixelsX(width_)), std::max(1, TwipsToPixelsY(height_)));
  if (image_.size() == px) return;
  QImage next(px, QImage::Format_RGB32);
  next.fill(Qt::black);
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = next;
}

void FrmFileOpen::applyGeometry() {
  applyingGeometry_ = true;
  resizeImage();
  if (windowState_ == 2) {
    setGeometry(screen() ? screen()->geometry() : QRect(0, 0, 1280, 800));
  } else {
    resize(TwipsToPixelsX(width_), TwipsToPixelsY(height_));
  }
  applyingGeometry_ = false;
}

void FrmFileOpen::SetSize(double w, double h) {
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  applyGeometry();
  Form_Resize();
}
void FrmFileOpen::SetWidth(double twips) { SetSize(twips, height_); }
void FrmFileOpen::SetHeight(double twips) { SetSize(width_, twips); }
double FrmFileOpen::Left() const { return PixelsToTwipsX(x()); }
double FrmFileOpen::Top() const { return PixelsToTwipsY(y()); }
void FrmFileOpen::Move(double l, double t) { QWidget::move(TwipsToPixelsX(l), TwipsToPixelsY(t)); }

void FrmFileOpen::SetWindowState(int state) {
  if (state == windowState_) return;
  windowState_ = state;
  if (state == 2) {
    const QRect s = screen() ? screen()->geometry() : QRect(0, 0, 1280, 800);
    width_ = PixelsToTwipsX(s.width());
    height_ = PixelsToTwipsY(s.height());
  }
  applyGeometry();
  if (state == 1 && isVisible()) showMinimized();
  Form_Resize();
}

void FrmFileOpen::SetCaption(const std::string& c) {
  caption_ = c;
  setWindowTitle(QString::fromStdString(c.empty() ? "Vyro Viewer" : c));
}

void FrmFileOpen::SetSizableBorder(bool sizable) {
  if (sizable == sizable_) return;
  sizable_ = sizable;
  const bool shown = isVisible();
  Qt::WindowFlags f = Qt::Window | Qt::Tool;
  if (!sizable) f |= Qt::FramelessWindowHint;
  setWindowFlags(f);
  if (shown) show();
}

void FrmFileOpen::RoundedShape(bool on) {
  rounded_ = on;
  const shell::RegionBox box = shell::RoundedRegion(width_, height_, Screen().perPixelX, Screen().perPixelY);
  if (!on) {
    clearMask();
    return;
  }
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, box.right, box.bottom), 134 / 2.0, 90 / 2.0);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void FrmFileOpen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (gMiniMode) {
    p.drawImage(rect(), art::SkinPicture(art::pic::MiniBackground));
    return;
  }
  p.drawImage(0, 0, image_);
}

void FrmFileOpen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (applyingGeometry_ || inResize_) return;
  // The user sized the window (mini mode has a frame): take the new size and lay out again.
  const double w = PixelsToTwipsX(width()), h = PixelsToTwipsY(height());
  if (std::abs(w - width_) >= Screen().perPixelX || std::abs(h - height_) >= Screen().perPixelY) {
    width_ = w;
    height_ = h;
    resizeImage();
    Form_Resize();
  }
}

// ---- Menu handlers ---------------------------------------------------------------------------------

void FrmFileOpen::attachMenuHandlers() {
  using namespace menus;
  auto toggle = [this](std::string_view name) { return [this, name] { ToggleCheck(Action(name)); }; };
  SetMenuHandler(menus::mnu_Dummy, [this] { mnu_Dummy_Click(); });
  SetMenuHandler(menus::mnu_Media, [this] { MenuOpening(); });
  SetMenuHandler(menus::Mnu_Dummy46, [this] { MenuOpening(); });
  SetMenuHandler(menus::mnu_Extractor, [this] { MenuOpening(); });
  SetMenuHandler(menus::mnu_Dummy353, [this] { mnu_Dummy353_Click(); });
  SetMenuHandler(menus::mnu_Help, [this] { MenuOpening(); });
  SetMenuHandler(Mnu_AddMovie, [this] { Mnu_AddMovie_Click(); });
  SetMenuHandler(mnu_New, [this] { mnu_New_Click(); });
  SetMenuHandler(mnu_SaveShow, [this] { mnu_SaveShow_Click(); });
  SetMenuHandler(mnu_LoadShow, [this] { mnu_LoadShow_Click(); });
  SetMenuHandler(mnu_Remove, [this] { mnu_Remove_Click(); });
  SetMenuHandler(Mnu_PlayshwithMouse, [this] { Label22_Click(); });
  SetMenuHandler(Mnu_Exit, [this] { Mnu_Exit_Click(); });
  SetMenuHandler(mnu_Settings, [this] { mnu_Settings_Click(); });
  SetMenuHandler(mnu_SectionName, [this] { mnu_SectionName_Click(); });
  SetMenuHandler(mnu_Advmovie, [this] { mnu_Advmovie_Click(); });
  SetMenuHandler(mnu_RetMovie, [this] { mnu_RetMovie_Click(); });
  SetMenuHandler(mnu_CDTOWAV, [this] { Label19_Click(); });
  SetMenuHandler(mnu_AllDetOff, [this] { mnu_AllDetOff_Click(); });
  SetMenuHandler(mnu_Showfillist, [this] {
    ToggleCheck(Action(menus::mnu_Showfillist));
    filList->setVisible(Checked(menus::mnu_Showfillist) && gMovies.Count() > 0);
  });
  SetMenuHandler(mnu_Easy, [this] { mnu_Easy_Click(); });
  SetMenuHandler(mnu_LoopCollectionsOnPlayback, [this] {
    ToggleCheck(Action(menus::mnu_LoopCollectionsOnPlayback));
    gSettings.LoopCol(Checked(menus::mnu_LoopCollectionsOnPlayback));
  });
  SetMenuHandler(mnu_ShowSlider, toggle(mnu_ShowSlider));
  SetMenuHandler(mnu_SlidNotext, toggle(mnu_SlidNotext));
  SetMenuHandler(mnu_StayOnTop, [this] { mnu_StayOnTop_Click(); });
  SetMenuHandler(mnu_AniRC, toggle(mnu_AniRC));
  SetMenuHandler(mnu_Position, [this] { mnu_Position_Click(); });
  SetMenuHandler(mnu_Looping, [this] {
    ToggleCheck(Action(menus::mnu_Looping));
    gSettings.LoopPreviews(Checked(menus::mnu_Looping));
  });
  SetMenuHandler(mnu_Movpref, [this] {
    ToggleCheck(Action(menus::mnu_Movpref));
    gSettings.UseWMPfirst(Checked(menus::mnu_Movpref));
  });
  for (auto [n, v] : {std::pair{mnu_DefZoom100, "100"}, std::pair{mnu_DefZoom200, "200"},
                      std::pair{mnu_DefZoom300, "300"}}) {
    SetMenuHandler(n, [this, n, v] {
      for (std::string_view other : {menus::mnu_DefZoom100, menus::mnu_DefZoom200, menus::mnu_DefZoom300})
        SetChecked(other, other == n);
      gSettings.DefZoom(v);
    });
  }
  SetMenuHandler(mnu_HideOnWeb, [this] {
    ToggleCheck(Action(menus::mnu_HideOnWeb));
    gSettings.HideVyroOnWebshow(Checked(menus::mnu_HideOnWeb));
  });
  SetMenuHandler(mnu_Audio, [this] { Mnu_Audio_Click(); });
  SetMenuHandler(mnu_Volume, [this] { mnu_Volume_Click(); });
  SetMenuHandler(mnu_Display, [this] { mnu_Display_Click(); });
  SetMenuHandler(mnu_Defaultcols, [this] { mnu_Defaultcols_Click(); });
  SetMenuHandler(mnu_Skin, [this] { mnu_Skin_Click(); });
  SetMenuHandler(mnu_DefaultSkin, [this] { mnu_DefaultSkin_Click(); });
  SetMenuHandler(mnu_Plastique, [this] { mnu_Plastique_Click(); });
  SetMenuHandler(mnu_VyroHlp, [this] { mnu_VyroHlp_Click(); });
}

// ---- Load and activation -----------------------------------------------------------------------------

void FrmFileOpen::Form_Load() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  step([&] { SetSize(shell::NormalWidth, shell::NormalHeight); });
  step([&] { gWarnNoAnims = true; });
  step([&] { FadBorder(std::string(15, ' ') + "Vyroplex Viewer", gStripColour); });
  step([&] { SetChecked(menus::mnu_Movpref, gSettings.UseWMPfirst()); });
  step([&] { SetDefTitleCol(); });
  step([&] {
    SetChecked(menus::mnu_Looping, gSettings.LoopPreviews());
    SetChecked(menus::mnu_LoopCollectionsOnPlayback, gSettings.LoopCol());
  });
  step([&] {
    if (gCaptionColour == 0) gCaptionColour = 0x808080;
  });
  step([&] {
    const std::string z = Trim(gSettings.DefZoom());
    SetChecked(menus::mnu_DefZoom100, z != "200" && z != "300");
    SetChecked(menus::mnu_DefZoom200, z == "200");
    SetChecked(menus::mnu_DefZoom300, z == "300");
  });
  step([&] {
    Med_Preview->setDisplaySize(4);
    Med_Preview->setAutoSize(false);
  });
  step([&] { SetChecked(menus::mnu_Audio, false); });
  step([&] {
    Label15->setText("");
    Label11->setText("");
    Label12->setText("");
  });
  step([&] {
    int32_t colour = 0;
    ColourFromText(gSettings.DisplayColor(), colour);
    for (Label* l : {Label15, Label12, Label11, Lbl_Duro, Lbl_Frameo, Lbl_Speedo, Lbl_Sizeo, Lbl_Loopo, Lbl_Zoomo,
                     Lbl_Volo, Lbl_Reso, Lbl_Balo, Lbl_Acto})
      l->setForeColour(colour);
    QPalette p = filList->palette();
    filList->setStyleSheet(QString("QListWidget { background: black; color: %1; }"
                                   "QListWidget::item:selected { background: #1d3a44; color: #a8f6ff; }")
                               .arg(ToQColor(colour).name()));
  });
  step([&] { gSettings.ToolTipsOn(true); });
  step([&] {
    if (!gEarlyStartup) IconForm().Connecting(true, false);
  });
  step([&] {
    if (Trim(gSettings.SkinPath()).empty()) {
      gSkinName = "Def";
      gSettings.SkinPath("Def");
      skins(-1, -1, "", 0);
    } else {
      skins(0, -1, gSettings.SkinPath(), 0);
    }
  });
  step([&] { Action(menus::mnu_Position)->setEnabled(false); });
  step([&] { shell::SetLeft(LblMarker, 3540); });
  step([&] { ReposAllLabels(0); });
  step([&] { gSettings.HideVyroOnWebshow(true); });
  step([&] {
    // While the probe has not answered, the start-up reads the version once the window is up.
    if (gRealPlayerAvailable.settled() && gRealPlayerAvailable)
      gRealPlayerVersion = RealAudio1->RmVersion().toStdString();
  });
  SetMainWindow(this);
  SetCdTitlesWindow(this);
  loaded_ = true;
}

void FrmFileOpen::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      Form_Activate();
    else
      lostFocus();
  } else if (e->type() == QEvent::WindowStateChange) {
    const int state = isMinimized() ? 1 : windowState_ == 2 ? 2 : 0;
    if (state == 1 && windowState_ != 1) {
      windowState_ = 1;
      Form_Resize();
    } else if (state != 1 && windowState_ == 1) {
      windowState_ = 0;
      Form_Resize();
    }
  }
}

void FrmFileOpen::Form_Activate() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  step([&] { Timer6.start(); });
  step([&] {
    if (gMovies.Count() > 0) {
      Timer2.stop();
      lbl_Novid->hide();
    }
  });
  if (gStartupPending) {
    step([&] { Updatecoldets(); });
    return;
  }
  step([&] {
    if (!gMiniMode) {
      FadBorder(logo_->Caption(), gStripColour);
      Label1->setText(QString::fromStdString(ModFile::StripExtension(ModFile::FileNameOf(gCollFile)) + " Collection"));
      shell::SetTop(filList, 1076);
      shell::SetHeight(filList, 2610);
    }
  });
  step([&] {
    if (Checked(menus::mnu_Easy)) RemoteControl().Show();
  });
  step([&] {
    if (gMovies.Count() == 0) {
      Label2->hide();
    } else {
      const std::string kind = UCase(ModFile::ExtensionOf(gMovies.Item(iCurMov()).MovieName()));
      if ((kind == "CDA" || kind == "MP3" || kind == "WAV" || kind == "SND" || kind == "WMA" || kind == "MID") &&
          !gMiniMode)
        Label2->show();
    }
  });
  step([&] { Lbl_MiniMode->setToolTipText(gMiniMode ? "Normal Mode" : "Free Zoom Mode"); });
  step([&] {
    if (!gMiniMode) PutIconintaskbar(true);
  });
}

// ---- Public members --------------------------------------------------------------------------------

int16_t FrmFileOpen::iCurMov() { return int16_t(filList->currentRow() + 1); }

void FrmFileOpen::NextMovie() {
  const int row = filList->currentRow();
  if (gMovies.Count() > 1 && row + 1 < gMovies.Count()) {
    filList->setCurrentRow(row + 1);
    PreviewMovie(int16_t(row + 2), true);
  }
}

void FrmFileOpen::OnTop(int16_t OnOff) {
  const bool top = OnOff == -1;
  auto apply = [top](QWidget* w) {
    if (!w) return;
    const bool shown = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, top);
    if (shown) w->show();
  };
  apply(this);
  RemoteControl().SetOnTop(top);
  RemoteAnimation().SetOnTop(top);
}

void FrmFileOpen::DisabAll(int16_t Disab) {
  const bool enable = Disab == -1;
  if (enable)
    unsetCursor();
  else
    setCursor(Qt::WaitCursor);
  mnu_Dummy->setEnabled(enable);
  mnu_Dummy353->setEnabled(enable);
  for (Label* l : {Label4, Label5, Label6, Label7, Label8, Label9, Lbl_Volgraphic, Lbl_PlayGraphic, Lbl_PauseGraphic,
                   Lbl_Rew5d, Lbl_Snglfrbackdummy, Lbl_F1Dummy, Lbl_Adv5dummy, lbl_Speed025, Lbl_Speed05,
                   Lbl_Speed02, Label3, Label22, Label2, Lbl_Looped, Lbl_Size, Label14, Lbl_Frames, Lbl_Duration,
                   Lbl_Active, lbl_Bal, Lbl_Volume, Lbl_Zoom, Label20})
    l->setEnabled(enable);
  setEnabled(enable);
}

void FrmFileOpen::DisableMainMenus(int16_t OnOff) {
  const bool disable = OnOff == -1;
  for (QMenu* m : {mnu_Help, mnu_Dummy, mnu_Dummy353, mnu_Media, Mnu_Dummy46, mnu_Extractor}) m->setEnabled(!disable);
  if (disable) {
    if (RemoteControl().Visible()) RemoteControl().Hide();
  } else if (Checked(menus::mnu_Easy)) {
    RemoteControl().Show();
  }
}

// ---- Dragging and mouse actions ----------------------------------------------------------------------

void FrmFileOpen::dragDown(int button, double xTwips, double yTwips) {
  if (!(button & 1)) return;
  gWindowDragging = true;
  const double outerW = PixelsToTwipsX(frameGeometry().width()), innerW = PixelsToTwipsX(width());
  const double outerH = PixelsToTwipsY(frameGeometry().height()), innerH = PixelsToTwipsY(height());
  const int b = IntDiv(RoundHalfEven(outerW - innerW), 2);
  DragOffsetX = float(b + xTwips);
  DragOffsetY = float((outerH - innerH + yTwips) - b);
  grabMouse();
}

void FrmFileOpen::dragMove(bool background) {
  if (windowState_ == 2) return;
  if (gWindowDragging) {
    const QPoint p = QCursor::pos();
    Move(PixelsToTwipsX(p.x()) - DragOffsetX, PixelsToTwipsY(p.y()) - DragOffsetY);
  }
  if (background && PlayAllLit()) {
    BuildButton("PLAYALL");
    SetPlayAllLit(false);
  }
}

void FrmFileOpen::dragUp() {
  if (gWindowDragging) {
    releaseMouse();
    gWindowDragging = false;
  }
}

void FrmFileOpen::mousePressEvent(QMouseEvent* e) {
  dragDown(shell::ButtonsOf(e->buttons()), PixelsToTwipsX(e->position().x()), PixelsToTwipsY(e->position().y()));
}

void FrmFileOpen::mouseMoveEvent(QMouseEvent*) { dragMove(true); }

void FrmFileOpen::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) backgroundRightClick(shell::ShiftOf(e->modifiers()));
  dragUp();
}

void FrmFileOpen::backgroundRightClick(int shift) {
  if (gMiniMode) {
    if (shift == 1)
      Img_Toolbar->show();
    else
      RemoteControl().Show();
    return;
  }
  EnabledMenus();
  QCoreApplication::processEvents();
  EndAnim();
  popup(mnu_Dummy);
  QCoreApplication::processEvents();
}

void FrmFileOpen::toolbarRightClick(int shift) {
  if (shift == 1) {
    Img_Toolbar->hide();
    return;
  }
  if (Checked(menus::mnu_StayOnTop)) {
    OnTop(0);
    SetChecked(menus::mnu_StayOnTop, false);
  }
  if (RemoteControl().Visible())
    RemoteControl().Hide();
  else
    RemoteControl().Show();
}

void FrmFileOpen::toolbarDoubleClick() {
  if (RemoteControl().Visible()) {
    RemoteControl().Hide();
    return;
  }
  if (Checked(menus::mnu_StayOnTop)) {
    OnTop(0);
    SetChecked(menus::mnu_StayOnTop, false);
  }
  RemoteControl().Show();
}

void FrmFileOpen::lostFocus() {
  dragUp();
  MarkInDragging = false;
  MarkOutDragging = false;
}

// ---- Close and minimise --------------------------------------------------------------------------------

void FrmFileOpen::stopPlayersForClose() {
  gCDPlaying = false;  // the CD stop
  RealAudio1->RmStop();
  Med_Preview->PausePlayback();
}

void FrmFileOpen::closeFinalSteps(bool hideRemote) {
  if (hideRemote && RemoteControl().Visible()) RemoteControl().Hide();
  try {
    stopPlayersForClose();
    Med_Preview->setClipSource("");
    RealAudio1->setRmSource("");
  } catch (const std::exception&) {
  }
  hide();
  dialogs::EndProgram(0);
}

void FrmFileOpen::Label16_Click() {
  auto bracketed = [this](auto&& show) {
    if (Checked(menus::mnu_StayOnTop)) OnTop(0);
    auto r = show();
    if (Checked(menus::mnu_StayOnTop)) OnTop(-1);
    return r;
  };
  bool hideRemote = true;
  try {
    gAnimsStopped = true;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EndAnim();
    stopPlayersForClose();
    QCoreApplication::processEvents();
    if (shell::AnyChanged()) {
      const dialogs::Answer a = bracketed([] {
        return dialogs::MsgBox("Do you want to save the changes you made to '" + gCollFile + "' ?",
                               dialogs::YesNoCancel + dialogs::Question, "Vyro Viewer");
      });
      auto resume = [this] {
        if (!Med_Preview->ClipSource().isEmpty()) Med_Preview->StartPlayback();
      };
      if (a == dialogs::Cancel) {
        resume();
        return;
      }
      if (a == dialogs::Yes) {
        dialogs::FileDialogRequest r;
        r.filter = "All Files (*.*)|*.*|Collection Files(*.INI)|*.INI";
        r.filterIndex = 2;
        r.initialFolder = ProgramFolderText();
        r.mustExist = true;
        const auto chosen = bracketed([&] { return dialogs::current().saveFile(r); });
        // A cancelled Save dialog is the Cancel of the question: the program runs on.
        if (!chosen || chosen->files.empty()) {
          resume();
          return;
        }
        const std::string path = chosen->files.front();
        const std::string previous = gCollFile;
        gCollFile = ModFile::FileNameOf(path);
        if (!shell::WriteCollection(ModFile::FolderOf(path), ModFile::FileNameOf(path))) {
          gCollFile = previous;
          if (Checked(menus::mnu_StayOnTop)) OnTop(0);
          bracketed([] { return dialogs::MsgBox("Failed to write data, Please consult the Error Log"); });
          QCoreApplication::processEvents();
          // Nothing was saved: the program runs on with its changes.
          resume();
          return;
        }
        QCoreApplication::processEvents();
      }
    }
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    hideRemote = false;
  }
  closeFinalSteps(hideRemote);
}

void FrmFileOpen::closeEvent(QCloseEvent* e) {
  // The window manager's close button acts as the close hot spot.
  e->ignore();
  Label16_Click();
}

void FrmFileOpen::Label19_Click() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  step([&] { EndAnim(); });
  step([&] {
    if (!Timer1.isActive()) Timer1.start();
  });
  frmIcon& icon = IconForm();
  step([&] {
    icon.SetSize(2472, 2136);
    if (gSmallFonts) icon.HidePlayer();
    icon.show();
  });
  step([&] {
    if (!Med_Preview->ClipSource().isEmpty() || !RealAudio1->RmSource().isEmpty()) icon.Timer1.stop();
  });
  step([&] {
    icon.Minimise();
    hide();
    gMinimised = true;
  });
  if (gMovies.Count() == 0) return;
  step([&] {
    const std::string kind = UCase(ModFile::ExtensionOf(gMovies.Item(iCurMov()).MovieName()));
    if (kind == "MP3" || kind == "WAV" || kind == "MID" || kind == "CDA" || kind == "RA") {
      icon.Timer1.start();
      if (!Med_Preview->ClipSource().isEmpty()) Med_Preview->StartPlayback();
      if (!RealAudio1->RmSource().isEmpty()) RealAudio1->RmPlayPause();
    } else {
      icon.Timer1.stop();
    }
  });
}

void FrmFileOpen::PutIconintaskbar(bool Showit) {
  if (!Showit) return;
  try {
    frmIcon& icon = IconForm();
    icon.Timer1.stop();
    icon.show();
    icon.SetCaption("Vyro - " + Lbl_Name->text().toStdString());
    icon.Minimise();
  } catch (const std::exception&) {
  }
}

// ---- The store's interface to the window ----------------------------------------------------------------

void FrmFileOpen::filList_AddItem(const std::string& text) { filList->addItem(QString::fromStdString(text)); }
int FrmFileOpen::filList_ListIndex() { return filList->currentRow(); }
void FrmFileOpen::lbl_Novid_SetCaption(const std::string& caption) {
  lbl_Novid->setText(QString::fromStdString(caption));
}
void FrmFileOpen::frmreq_ShowModal() { ShowFirstRunNotice(); }
void FrmFileOpen::frmVyroWeb_ShowModal(const std::string& gWebURL) { process::OpenDocument(gWebURL); }
void FrmFileOpen::Med_Preview_Pause() { Med_Preview->PausePlayback(); }
void FrmFileOpen::Med_Preview_SetAutoCodecDownload(bool on) { Med_Preview->setCodecDownloadAllowed(on); }

// ---- The CD title update's calls of the window --------------------------------------------------------

void FrmFileOpen::filList_Clear() { filList->clear(); }
void FrmFileOpen::filList_Refresh() { filList->update(); }
void FrmFileOpen::filList_SetListIndex(int row) { filList->setCurrentRow(row); }
std::string FrmFileOpen::locRead(const std::string& discId) { return cddb::ReadDiscFile(discId); }

// ---- The command timer -------------------------------------------------------------------------------------

void FrmFileOpen::SetMailbox(std::function<bool()> empty, std::function<std::string()> take) {
  mailboxEmpty_ = std::move(empty);
  mailboxTake_ = std::move(take);
}

void FrmFileOpen::Timer6_Timer() { shell::CommandTick(PendingCommand, *this); }

void FrmFileOpen::PumpEvents() { QCoreApplication::processEvents(); }
int FrmFileOpen::CurrentEntry() { return iCurMov(); }
int FrmFileOpen::PlaylistRows() { return filList->count(); }
int FrmFileOpen::EntryCount() { return gMovies.Count(); }
bool FrmFileOpen::ShowSliderChecked() { return Checked(menus::mnu_ShowSlider); }
bool FrmFileOpen::LoopCollectionsChecked() { return Checked(menus::mnu_LoopCollectionsOnPlayback); }
bool FrmFileOpen::LoopPreviewsChecked() { return Checked(menus::mnu_Looping); }
void FrmFileOpen::SelectRow(int row) { filList->setCurrentRow(row); }
void FrmFileOpen::PreviewMovie(int index) { PreviewMovie(int16_t(index), false); }
void FrmFileOpen::ShowSliderStuff() { ShowSliderStuff(false); }
void FrmFileOpen::PauseHotspot() { Lbl_PauseGraphic_Click(); }
void FrmFileOpen::PlayHotspot() { Lbl_PlayGraphic_Click(); }
bool FrmFileOpen::MailboxEmpty() { return !mailboxEmpty_ || mailboxEmpty_(); }
std::string FrmFileOpen::TakeMailbox() { return mailboxTake_ ? mailboxTake_() : std::string(); }

// ---- Keys ------------------------------------------------------------------------------------------------

void FrmFileOpen::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;
  Form_KeyUp(KeyCodeOf(e), shell::ShiftOf(e->modifiers()));
}

bool FrmFileOpen::eventFilter(QObject* watched, QEvent* e) {
  // Key preview: a key released in the playlist reaches the window's handler first, then the
  // playlist's own.
  if ((watched == filList || watched == filList->viewport()) && e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->isAutoRepeat()) return false;
    const int code = KeyCodeOf(k), shift = shell::ShiftOf(k->modifiers());
    Form_KeyUp(code, shift);
    if (filList->count() == 0) return true;
    if (shift == shell::CtrlKey && code >= 'A' && code <= 'Z')
      KeyCommandCntrl(code);
    else if (code == 38 || code == 40)
      PreviewMovie(iCurMov(), true);
    else
      KeyCommand(code);
    return true;
  }
  if (watched == filList->viewport() && e->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton && filList->currentRow() >= 0) PreviewMovie(iCurMov(), true);
    if (m->button() == Qt::RightButton) backgroundRightClick(0);
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace vyro
