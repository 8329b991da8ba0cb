// The main window's frame: its load and activation, its size and rounded shape, moving it by its
// background and its toolbar strip, the right-click actions, the close and minimise commands, and
// the public members the whole program calls on it.
#include "shell/frm_file_open.h"
#include "shell/skip.h"

#include "art/art.h"
#include "base/colour.h"
#include "base/folders.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mcibas.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "shell/controls.h"
#include "shell/icon_window.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/store_calls.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/logo.h"
#include "store/mod_file.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace vyro {
namespace {

FrmFileOpen* theForm = nullptr;

}  // namespace

FrmFileOpen& MainForm() {
  if (!theForm) {
    // The window lives as long as the application does, and no longer.
    dialogs::AtApplicationEnd(&UnloadMainForm);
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

void FrmFileOpen::initFrame() {
  setObjectName("FrmFileOpen");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
  setWindowIcon(art::ProgramIcon());
  setWindowTitle("Vyro Viewer");
  // The icon window stands for it in the task bar.
  shell::KeepOutOfTaskBar(this, /*takesKeyboard=*/true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont f("Arial");
  f.setPointSizeF(14.25);
  setFont(f);
  logo_ = std::make_unique<cLogo>();
  Timer6.setInterval(650);
  IntroEnder.setInterval(400);
}

void FrmFileOpen::releaseFrame() {
  if (TheMainWindow() == this) SetMainWindow(nullptr);
  if (TheCdTitlesWindow() == this) SetCdTitlesWindow(nullptr);
  if (theForm == this) theForm = nullptr;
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
  shell::ProvidePicturePages(next);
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
  // Full screen is asked of the window manager as such (the window's full-screen state): every
  // manager then gives the window the whole screen, over its own task bar, where some keep a
  // window merely as large as the screen inside the work area beside the task bar.
  const Qt::WindowStates states = windowState();
  if (windowState_ == 2) {
    setGeometry(screen() ? screen()->geometry() : QRect(0, 0, 1280, 800));
    if (!states.testFlag(Qt::WindowFullScreen)) setWindowState(states | Qt::WindowFullScreen);
  } else {
    if (states.testFlag(Qt::WindowFullScreen)) setWindowState(states & ~Qt::WindowFullScreen);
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
QPoint FrmFileOpen::placeNow() const {
  // Full screen covers the screen from its corner.
  if (windowState_ == 2) return screen() ? screen()->geometry().topLeft() : QPoint();
  return placeSet_ ? place_ : pos();
}
double FrmFileOpen::Left() const { return PixelsToTwipsX(placeNow().x()); }
double FrmFileOpen::Top() const { return PixelsToTwipsY(placeNow().y()); }
void FrmFileOpen::Move(double l, double t) {
  place_ = QPoint(TwipsToPixelsX(l), TwipsToPixelsY(t));
  placeSet_ = true;
  QWidget::move(place_);
  placeOnScreen();
}

void FrmFileOpen::placeOnScreen() {
  // The outer corner goes to the place even where the platform believes the window stands there
  // already: after a change of frame the window manager may have kept the bare window's corner.
  if (QWindow* handle = windowHandle(); handle && windowState_ != 2) handle->setFramePosition(place_);
}

void FrmFileOpen::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // The user moves the framed mini window by its frame. A place reported while the window has no
  // frame, or before the window manager has framed it, is the bare window's place inside its
  // frame, not where it is on the screen.
  const QWindow* handle = windowHandle();
  if (isVisible() && framed_ && windowState_ != 2 && handle && !handle->frameMargins().isNull()) {
    place_ = pos();
    placeSet_ = true;
  }
}

void FrmFileOpen::setVisible(bool visible) {
  const bool showing = visible && !isVisible() && windowState_ != 2 && placeSet_;
  if (showing && pos() != place_) QWidget::move(place_);
  QWidget::setVisible(visible);
  if (showing) placeOnScreen();
  // The first showing runs the resize handler, which gives the normal window its rounded shape.
  if (visible && !shownOnce_) {
    shownOnce_ = true;
    if (!gMiniMode) Form_Resize();
  }
}

void FrmFileOpen::SetWindowState(int state) {
  if (state == windowState_) return;
  windowState_ = state;
  if (state == 2) {
    applyFrame();  // full screen shows no frame
    const QRect s = screen() ? screen()->geometry() : QRect(0, 0, 1280, 800);
    width_ = PixelsToTwipsX(s.width());
    height_ = PixelsToTwipsY(s.height());
  }
  applyGeometry();
  if (state == 1 && isVisible()) showMinimized();
  Form_Resize();
  // Out of full screen: the frame that the resize handler asked for, in one change.
  applyFrame();
}

void FrmFileOpen::SetCaption(const std::string& c) {
  caption_ = c;
  setWindowTitle(QString::fromStdString(c.empty() ? "Vyro Viewer" : c));
}

void FrmFileOpen::SetSizableBorder(bool sizable) {
  sizable_ = sizable;
  applyFrame();
}

void FrmFileOpen::applyFrame() {
  const bool framed = sizable_ && windowState_ != 2;
  if (framed == framed_) return;
  framed_ = framed;
  const bool shown = isVisible();
  Qt::WindowFlags f = Qt::Window | Qt::Tool;
  if (!framed) f |= Qt::FramelessWindowHint;
  setWindowFlags(f);
  if (shown) show();
}

void FrmFileOpen::RoundedShape(bool on) {
  rounded_ = on;
  QRegion region;
  if (on) {
    const shell::RegionBox box = shell::RoundedRegion(width_, height_, Screen().perPixelX, Screen().perPixelY);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, box.right, box.bottom), 134 / 2.0, 90 / 2.0);
    region = QRegion(path.toFillPolygon().toPolygon());
    setMask(region);
  } else {
    clearMask();
  }
  // A window whose frame changed while it was hidden is made again when it is shown, and takes the
  // widget's shape then only if it has one: the window itself keeps the last shape given to it.
  if (QWindow* handle = windowHandle(); handle && !testAttribute(Qt::WA_WState_Created)) handle->setMask(region);
}

void FrmFileOpen::paintEvent(QPaintEvent* e) {
  // The pictures the window's first show did not need are painted ahead once it has been painted.
  static bool restAsked = false;
  if (!restAsked) {
    restAsked = true;
    QTimer::singleShot(0, [] { art::PaintTheRestAhead(); });
  }
  // The window's drawing surface, which the first paint writes all over, gets its pages in one call.
  static bool surfaceProvided = false;
  if (!surfaceProvided) {
    surfaceProvided = true;
    shell::ProvideSurfacePages(this);
  }
  QPainter p(this);
  if (gMiniMode) {
    p.drawImage(rect(), art::SkinPicture(art::pic::MiniBackground));
    return;
  }
  shell::CopyPicture(p, e->region(), image_);
}

void FrmFileOpen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (applyingGeometry_ || inResize_) return;
  // Outside mini mode the window has a fixed size and no frame: a size that arrives now is the
  // display's late echo of an earlier one (leaving mini mode while hidden), and taking it would
  // crop the painted face. The window keeps its own size.
  if (!gMiniMode) {
    if (size() != QSize(TwipsToPixelsX(width_), TwipsToPixelsY(height_)) && windowState_ != 2) applyGeometry();
    return;
  }
  // The user sized the window (mini mode has a frame): take the new size and lay out again.
  const double w = PixelsToTwipsX(width()), h = PixelsToTwipsY(height());
  if (std::abs(w - width_) >= Screen().perPixelX || std::abs(h - height_) >= Screen().perPixelY) {
    width_ = w;
    height_ = h;
    resizeImage();
    Form_Resize();
  }
}

// ---- Load and activation -----------------------------------------------------------------------------

void FrmFileOpen::Form_Load() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  step([&] { SetSize(shell::NormalWidth, shell::NormalHeight); });
  // The window starts centred on the screen, where a return from full screen puts it again.
  step([&] {
    const shell::Size at = shell::CentredOn(screenWidthTwips(), screenHeightTwips(), Width(), Height());
    Move(at.width, at.height);
  });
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
    shell::SetListColours(filList, ToQColor(colour));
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
    // An activation that arrives once the window is hidden is stale: its steps (the remote shown
    // again, the timers started) would undo the command that hid the window.
    if (isActiveWindow() && isVisible())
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

void FrmFileOpen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Qt drops a window's activation as it hides but keeps it as the window with the keyboard until
  // the X server says the keyboard left. Shown again before that word came (back from the task
  // bar, a collection opened), and handed the keyboard straight back by the window manager, the
  // window would hear of no change: it would stay inactive while it has the keyboard, without its
  // activation's steps (the icon window back in the task bar). Where the X server hands the normal
  // window the keyboard and Qt still names it as the window with it but no window as active, it
  // is made the active window again. Mini mode and full screen are left as they are: their frame
  // changes hide and show the window, and the remote control, shown over them, takes the first
  // activation that follows and hands it on.
  if (windowHandle() && windowHandle() != watchedForKeyboard_) {
    watchedForKeyboard_ = windowHandle();
    desktop::OnKeyboardArrival(windowHandle(), [this] {
      if (!gMiniMode && isVisible() && QGuiApplication::focusWindow() == windowHandle() &&
          !QApplication::activeWindow() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget())
        QApplication::setActiveWindow(this);
    });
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
      PlaylistTitle();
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

void FrmFileOpen::TaskBarEntryAfterStart() {
  if (!gStartupPending && isVisible() && !gMiniMode) PutIconintaskbar(true);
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
  MCIbas::StopCD();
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
  // The event loop ends once the close's handlers have returned into it, and main returns.
  dialogs::QuitProgram(0);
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
        r.fileName = shell::CollectionSaveName();
        r.initialFolder = shell::CollectionSaveFolder();
        r.mustExist = true;
        r.askCreate = true;
        r.defaultExtension = shell::kCollectionExtension;
        const auto chosen = bracketed([&] { return dialogs::current().saveFile(r); });
        // A cancelled Save dialog is the Cancel of the question: the program runs on.
        if (!chosen || chosen->files.empty()) {
          resume();
          return;
        }
        std::string why;
        if (!shell::SaveCollectionTo(chosen->files.front(), &why)) {
          if (Checked(menus::mnu_StayOnTop)) OnTop(0);
          bracketed([&] { return dialogs::MsgBox(shell::WriteFailedMessage(why)); });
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
    // Made visible minimised, as the next steps leave it: it never shows restored on the way.
    icon.ShowMinimised();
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
    icon.SetCaption("Vyro - " + Lbl_Name->text().toStdString());
    icon.ShowMinimised();
  } catch (const std::exception&) {
  }
}

}  // namespace vyro
