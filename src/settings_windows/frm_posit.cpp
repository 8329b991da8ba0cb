/*
 * Lets the user move and resize the player in the main window, which is the animation, the
 * RealMedia control or the media preview, depending on what is active. FigureMovie gathers the
 * present geometry, has FigureEditor work out the ranges and applies them to four scroll bars.
 * From then on each bar's handler changes the player directly, and most of them also store the
 * result in the current entry or clip and mark the settings as changed. The flags applying_ and
 * Loading hold the handlers back while the bars are being filled. Done stores the geometry for one
 * item or for the whole collection, then unloads the window through the handle at the end, which
 * creates it again when next needed.
 */
#include "settings_windows/frm_posit.h"

#include "base/colour.h"
#include "base/plain_text.h"
#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "settings_windows/settings_art.h"
#include "settings_windows/settings_hooks.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPolygon>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>

namespace vyro::settings_windows {

using shell::SetTwipsGeometry;

namespace {

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for accented letters.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Position and size are in twips, relative to the parent, which also owns the label.
QLabel* WhiteLabel(QWidget* parent, const char* name, const QString& text, double points, double l, double t,
                   double w, double h) {
  auto* lab = new PlainLabel(text, parent);
  lab->setObjectName(name);
  QFont f("MS Sans Serif");
  f.setPointSizeF(points);
  f.setBold(true);
  lab->setFont(f);
  lab->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  SetTwipsGeometry(lab, l, t, w, h);
  return lab;
}

// The range set here is a starting one, replaced when FigureMovie applies the bars.
QScrollBar* MakeBar(QWidget* parent, const char* name, Qt::Orientation o, double l, double t, double w, double h) {
  auto* b = new QScrollBar(o, parent);
  b->setObjectName(name);
  b->setRange(0, 32767);
  b->setSingleStep(1);
  b->setPageStep(1);
  SetTwipsGeometry(b, l, t, w, h);
  return b;
}

}  // namespace

// Builds the window with fixed twips positions. The headings and option texts given here are
// stand-bys until FigureMovie sets those for the current target.
FrmPosit::FrmPosit(FrmFileOpen& main) : QDialog(&main), main_(main) {
  setObjectName("Frm_Posit");
  setWindowTitle(QString(35, ' ') + "Position and Move");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setModal(false);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  setAutoFillBackground(true);
  resize(TwipsToPixelsX(5235), TwipsToPixelsY(3195));
  move(0, 0);

  picLogo = new PlainLabel(this);
  picLogo->setObjectName("picLogo");
  picLogo->setStyleSheet(QStringLiteral("background: #0000FF;"));
  picLogo->setToolTip("Position and size of the preview and the animation player");
  SetTwipsGeometry(picLogo, 0, 0, 435, 3195);

  Frame1 = new QFrame(this);
  Frame1->setObjectName("Frame1");
  SetTwipsGeometry(Frame1, 720, 60, 3972, 1752);
  Label4 = WhiteLabel(Frame1, "Label4", "Position and Size Animation", 12, 1320, 0, 2352, 252);
  Label4->adjustSize();
  Label3 = WhiteLabel(Frame1, "Label3", "X / Y Pos", 9.75, 720, 480, 924, 240);
  Label1 = WhiteLabel(Frame1, "Label1", " Size", 9.75, 2700, 480, 516, 240);
  HScroll2 = MakeBar(Frame1, "HScroll2", Qt::Horizontal, 600, 1320, 1272, 252);
  HScroll1 = MakeBar(Frame1, "HScroll1", Qt::Horizontal, 2460, 1320, 1332, 252);
  VScroll1 = MakeBar(Frame1, "VScroll1", Qt::Vertical, 2160, 600, 192, 972);
  // This bar belongs to the window itself, unlike the other three in Frame1, so its coordinates
  // count from the window's corner.
  VScroll2 = MakeBar(this, "VScroll2", Qt::Vertical, 1020, 660, 192, 972);

  Frame2 = new QGroupBox("Set For", this);
  Frame2->setObjectName("Frame2");
  Frame2->setStyleSheet(QStringLiteral("QGroupBox { color: white; background: black; border: 1px solid #808080; "
                                       "margin-top: 7px; } QGroupBox::title { subcontrol-origin: margin; left: 6px; } ") +
                        art::OptionsOnBlack());
  SetTwipsGeometry(Frame2, 660, 1860, 4332, 612);
  Option2[0] = new QRadioButton("Option1", Frame2);
  Option2[0]->setObjectName("Option2(0)");
  SetTwipsGeometry(Option2[0], 60, 240, 1932, 252);
  Option2[1] = new QRadioButton("Option1", Frame2);
  Option2[1]->setObjectName("Option2(1)");
  SetTwipsGeometry(Option2[1], 2100, 240, 2052, 252);
  Option2[0]->setChecked(true);

  Frame3 = new QFrame(this);
  Frame3->setObjectName("Frame3");
  SetTwipsGeometry(Frame3, 1800, 2580, 1692, 672);
  Command2 = new QPushButton("Done", Frame3);
  Command2->setObjectName("Command2");
  SetTwipsGeometry(Command2, 120, 120, 1212, 312);

  // The bars are connected after their ranges are set, so building the window does not move the
  // player.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
  connect(HScroll2, &QScrollBar::valueChanged, this, [this] { HScroll2_Change(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

FrmPosit::~FrmPosit() = default;

// ---- Targets -----------------------------------------------------------------------------------

FrmPosit::Target FrmPosit::target() const {
  // A running animation display takes precedence over the selected entry. With no entry selected
  // the answer is the media player, so callers still have to check currentEntry for null.
  if (gAudioDisplayOn) return Target::Animation;
  const Movie* m = currentEntry();
  return m && m->IsTrueRM() ? Target::RealMedia : Target::MediaPlayer;
}

QWidget* FrmPosit::player() const {
  switch (target()) {
    case Target::Animation: return main_.Med_AudAnim;
    case Target::RealMedia: return main_.RealAudio1;
    case Target::MediaPlayer: return main_.Med_Preview;
  }
  return nullptr;
}

// Indexes count from 1, and null means that nothing valid is selected. The pointer leads into the
// collection itself, so writing through it changes the stored entry.
Movie* FrmPosit::currentEntry() const {
  const int i = SubMain::SelectedIndex();
  return i >= 1 && i <= gMovies.Count() ? &gMovies.Item(i) : nullptr;
}

AudMovies* FrmPosit::currentClip() const {
  const int i = CurAnimIdx();
  return i >= 1 && i <= gAudMovies.Count() ? &gAudMovies.Item(i) : nullptr;
}

// An entry is not local if its name holds "://" or "ASX" anywhere, in upper or lower case. A file
// called "MyAsxTape.avi" would therefore count as not local too. Having no entry also gives false.
bool FrmPosit::localEntry() const {
  const Movie* m = currentEntry();
  if (!m) return false;
  const std::string name = Upper(m->MovieName());
  return name.find("://") == std::string::npos && name.find("ASX") == std::string::npos;
}

void FrmPosit::markDirty() { gSettings.IsDirty(true); }

// The player's left edge stays right of the main window's "Media" label.
void FrmPosit::leftEdgeRule() {
  // Pushes the player right if it has gone past the limit, and stores the corrected position. With
  // the label at 600 and 1200 wide the limit is 1800: a player at 1500 moves to 1800, while one at
  // 2000 is left alone and nothing is marked as changed.
  QWidget* p = player();
  if (!p || !main_.Label5) return;
  const double L = shell::Left(main_.Label5) + shell::Width(main_.Label5);
  if (shell::Left(p) >= L) return;
  shell::SetLeft(p, L);
  if (target() == Target::Animation) {
    if (AudMovies* c = currentClip()) {
      c->XPos(Whole(L));
      markDirty();
    }
  } else if (Movie* m = currentEntry()) {
    m->XPos(Whole(L));
    m->DispChange(true);
    markDirty();
  }
}

// ---- Activation and set-up ---------------------------------------------------------------------

bool FrmPosit::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && isVisible() && !unloaded_) {
    activatedSinceShow_ = true;
    // The set-up is put off until the activation event has been dealt with. The window may be
    // unloaded in between, hence the second test.
    QTimer::singleShot(0, this, [this] {
      if (!unloaded_) Form_Activate();
    });
  }
  if (e->type() == QEvent::WindowDeactivate) Form_LostFocus();
  return QDialog::event(e);
}

// Clears the flag for each showing and waits 50 ms for a real activation. The flag keeps this
// fallback from running the set-up a second time.
void FrmPosit::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  activatedSinceShow_ = false;
  // Without a window manager the window may never be activated: the first showing activates it.
  QTimer::singleShot(50, this, [this] {
    if (!activatedSinceShow_ && isVisible() && !unloaded_) {
      activatedSinceShow_ = true;
      Form_Activate();
    }
  });
}

// Quiets the other displays before the editor is filled: Timer6 rests until Form_Unload starts it
// again, and the two effect windows are stopped and hidden.
void FrmPosit::Form_Activate() {
  Step("Posit.Timer6", [&] { main_.Timer6.stop(); });
  Step("Posit.RoundedShape", [&] { SetRoundedShape(1); });
  Step("Posit.Anim", [&] {
    // The label's text serves as the state here, so changing that caption in the main window would
    // stop this branch from running.
    if (main_.Label2 && main_.Label2->text() == "Anim OFF") {
      gAnimsStopped = false;
      main_.Timer4.start();
    }
  });
  Step("Posit.Effects", [&] {
    if (RemoteAnimation().Visible()) {
      RemoteAnimation().Stopit();
      RemoteAnimation().Hide();
    }
  });
  Step("Posit.Form1", [&] {
    if (Clouds().Visible()) {
      Clouds().EmptyPlayer();
      Clouds().Hide();
    }
  });
  Step("Posit.FigureMovie", [&] { FigureMovie(); });
  // FigureMovie leaves Loading set for a RealMedia target; clearing it here lets the bars act for
  // that target too.
  Loading = false;
}

Bar FrmPosit::barOf(const QScrollBar* bar) const {
  Bar b;
  b.min = bar->minimum();
  b.max = bar->maximum();
  b.value = bar->value();
  b.smallChange = bar->singleStep();
  b.largeChange = bar->pageStep();
  // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
  // window is not yet on screen.
  b.visible = !bar->isHidden();
  return b;
}

// A set-up may give its limits in reverse, which a Qt bar does not accept, so 5000 to 1000 becomes
// 1000 to 5000. The range goes first because setValue clamps to the range in force.
void FrmPosit::applyBar(QScrollBar* bar, const Bar& b) {
  bar->setRange(std::min(b.min, b.max), std::max(b.min, b.max));
  bar->setValue(b.value);
  bar->setSingleStep(b.smallChange);
  bar->setPageStep(b.largeChange);
}

// Collects the state of the player, the entry or clip, the main window and the bars into one
// input, and applies what FigureEditor returns. It has to run again when the target changes, as
// the ranges and texts depend on it.
void FrmPosit::FigureMovie() {
  EditorInput in;
  const Target t = target();
  QWidget* p = player();
  in.target = t == Target::Animation   ? EditorInput::Target::Animation
              : t == Target::RealMedia ? EditorInput::Target::RealMedia
                                       : EditorInput::Target::MediaPlayer;
  AudMovies* clip = currentClip();
  Movie* m = currentEntry();
  in.clipStarted = CurAnimIdx() != 0 && clip;
  if (p) {
    in.left = shell::Left(p);
    in.top = shell::Top(p);
    in.width = shell::Width(p);
    in.height = shell::Height(p);
  }
  if (t == Target::Animation && clip) {
    in.size = clip->Size();
    in.xpos = clip->XPos();
    in.ypos = clip->Ypos();
  } else if (m) {
    in.vsize = m->Vsize();
    in.xpos = m->XPos();
    in.ypos = m->Ypos();
  }
  in.mainWidth = main_.Width();
  in.mainHeight = main_.Height();
  if (main_.Label5) {
    in.label5Left = shell::Left(main_.Label5);
    in.label5Width = shell::Width(main_.Label5);
    in.label5Height = shell::Height(main_.Label5);
  }
  if (Label* l10 = main_.LabelNamed("Label10")) in.label10Height = shell::Height(l10);
  in.hscroll1 = barOf(HScroll1);
  in.vscroll1 = barOf(VScroll1);
  in.hscroll2 = barOf(HScroll2);
  in.vscroll2 = barOf(VScroll2);
  const EditorSetup s = FigureEditor(in);

  // The bar's visibility is applied even when the set-up stops here; the rest of the window then
  // stays as it was.
  VScroll1->setVisible(s.vscroll1.visible);
  if (s.stopped) return;
  if (!s.heading.empty()) {
    Label4->setText(QString::fromStdString(s.heading));
    Label4->adjustSize();
  }
  if (s.headingColoured) {
    const QColor c = ToQColor(DisplayColourOf(gSettings.DisplayColor()));
    Label4->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.name()));
  }
  Option2[0]->setText(QString::fromStdString(s.optionThis));
  Option2[1]->setText(QString::fromStdString(s.optionAll));
  Loading = true;
  // With applying_ set, the bar handlers return at once, so setting four ranges and values neither
  // moves the player nor stores half-finished positions.
  applying_ = true;
  applyBar(HScroll1, s.hscroll1);
  applyBar(VScroll1, s.vscroll1);
  applyBar(HScroll2, s.hscroll2);
  applyBar(VScroll2, s.vscroll2);
  applying_ = false;
  // The player moves where the set-up moves it; values it keeps go into the entry or clip.
  if (p) SetTwipsGeometry(p, s.left, s.top, s.width, s.height);
  // A value is written just when the set-up supplies one. For a clip that can be the horizontal
  // position alone.
  if (t == Target::Animation) {
    if (clip && s.storeXPos) {
      clip->XPos(*s.storeXPos);
      markDirty();
    }
  } else if (m) {
    if (s.storeXPos) m->XPos(*s.storeXPos);
    if (s.storeYpos) m->Ypos(*s.storeYpos);
    if (s.storeVsize) m->Vsize(*s.storeVsize);
    if (s.storeDispChange) m->DispChange(true);
    // A changed display flag alone does not mark the settings as changed; a new position or size
    // does.
    if (s.storeXPos || s.storeYpos || s.storeVsize) markDirty();
  }
  if (t != Target::RealMedia) Loading = false;
}

// ---- Bars --------------------------------------------------------------------------------------

void FrmPosit::HScroll1_Change() {
  // This bar sets the size. Animation and media player become squares with sides of v, while
  // RealMedia takes just the width, its height being left to VScroll1.
  if (applying_) return;
  QWidget* p = player();
  if (!p) return;
  const int v = HScroll1->value();
  // The left limit is checked before and after the change, and for entries this happens even while
  // Loading is set.
  Step("HScroll1.left", [&] { leftEdgeRule(); });
  if (target() == Target::Animation) {
    if (!Loading) {
      Step("HScroll1.anim.size", [&] {
        shell::SetWidth(p, v);
        shell::SetHeight(p, v);
      });
      Step("HScroll1.anim.store", [&] {
        if (AudMovies* c = currentClip()) {
          c->Size(Whole(shell::Width(p)));
          markDirty();
        }
      });
      Step("HScroll1.left2", [&] { leftEdgeRule(); });
    }
    return;
  }
  if (!Loading) {
    Movie* m = currentEntry();
    const bool local = localEntry();
    // A local clip is paused during the resize and then played again, with the main window's
    // button set to match. Streams are resized as they run.
    if (local) Step("HScroll1.pause", [&] { main_.Med_Preview->Pause(); });
    if (target() == Target::MediaPlayer) {
      Step("HScroll1.size", [&] {
        shell::SetWidth(p, v);
        shell::SetHeight(p, v);
        // The width is set again after the height, so that v still holds if the player adjusted
        // its width to the new height.
        shell::SetWidth(p, v);
      });
      if (local) {
        Step("HScroll1.play", [&] {
          main_.Med_Preview->Play();
          main_.BuildButton("PLAYON");
        });
      }
    } else {
      Step("HScroll1.RM.size", [&] { shell::SetWidth(p, v); });
    }
    Step("HScroll1.store", [&] {
      if (!m) return;
      // The width is read back from the player, so the entry keeps the size that was really taken.
      m->Dsize(Whole(shell::Width(p)));
      m->DispChange(true);
      markDirty();
    });
  }
  Step("HScroll1.left2", [&] { leftEdgeRule(); });
}

void FrmPosit::HScroll2_Change() {
  // Sets the horizontal position. Unlike the size bar it does not apply the left limit itself; the
  // next size change does.
  if (applying_ || Loading) return;
  QWidget* p = player();
  if (!p) return;
  const int v = HScroll2->value();
  Step("HScroll2.move", [&] { shell::SetLeft(p, v); });
  Step("HScroll2.store", [&] {
    if (target() == Target::Animation) {
      if (AudMovies* c = currentClip()) {
        c->XPos(v);
        markDirty();
      }
    } else if (Movie* m = currentEntry()) {
      m->XPos(v);
      m->DispChange(true);
      markDirty();
    }
  });
}

// Sets the vertical position of whichever player is active and stores it. Events are pumped at the
// end even when Loading held the change back.
void FrmPosit::VScroll2_Change() {
  if (applying_) return;
  const QPointer<FrmPosit> self(this);
  if (!Loading) {
    QWidget* p = player();
    const int v = VScroll2->value();
    if (p) Step("VScroll2.move", [&] { shell::SetTop(p, v); });
    Step("VScroll2.store", [&] {
      if (target() == Target::Animation) {
        if (AudMovies* c = currentClip()) {
          c->Ypos(v);
          markDirty();
        }
      } else if (Movie* m = currentEntry()) {
        m->Ypos(v);
        m->DispChange(true);
        markDirty();
      }
    });
  }
  Pump();
}

// Sets the height alone. For RealMedia it is stored as the entry's Vsize; for the media player it
// just changes the picture on screen.
void FrmPosit::VScroll1_Change() {
  if (applying_) return;
  if (!Loading) {
    Movie* m = currentEntry();
    const int v = VScroll1->value();
    if (m && m->IsTrueRM()) {
      Step("VScroll1.RM", [&] {
        shell::SetHeight(main_.RealAudio1, v);
        main_.RealAudio1->displayCall(277, false);
        m->Vsize(Whole(shell::Height(main_.RealAudio1)));
        m->DispChange(true);
        markDirty();
      });
    } else {
      Step("VScroll1.media", [&] {
        main_.Med_Preview->setDisplaySize(4);
        shell::SetHeight(main_.Med_Preview, v);
        main_.Med_Preview->setDisplaySize(4);
      });
    }
  }
  Pump();
}

// ---- Done --------------------------------------------------------------------------------------

void FrmPosit::Command2_Click() {
  // The target and player are taken once at the start, so both steps below work on the same one.
  const Target t = target();
  QWidget* p = player();
  // Keeps the player's geometry in the current entry or clip ("this"); "all" first does the same,
  // so that it never copies a box that was never stored.
  auto storeThis = [&] {
    if (!p) return;
    if (t == Target::Animation) {
      if (AudMovies* c = currentClip()) {
        c->Size(Whole(shell::Width(p)));
        c->XPos(Whole(shell::Left(p)));
        c->Ypos(Whole(shell::Top(p)));
        markDirty();
      }
    } else if (Movie* m = currentEntry()) {
      m->Dsize(Whole(shell::Width(p)));
      m->XPos(Whole(shell::Left(p)));
      m->Ypos(Whole(shell::Top(p)));
      // Height is stored separately for RealMedia alone, since the other players are squares
      // described by one size.
      if (t == Target::RealMedia) m->Vsize(Whole(shell::Height(p)));
      markDirty();
    }
  };
  Step("Done.this", storeThis);
  if (Option2[1]->isChecked()) {
    Step("Done.all", [&] {
      if (t == Target::Animation) {
        const AudMovies* c = currentClip();
        if (!c) return;
        // The values are copied first because the loop also writes to the clip they come from.
        const AudMovies from = *c;
        for (int i = 1; i <= gAudMovies.Count(); ++i) {
          gAudMovies.Item(i).Size(from.Size());
          gAudMovies.Item(i).XPos(from.XPos());
          gAudMovies.Item(i).Ypos(from.Ypos());
        }
      } else {
        const Movie* m = currentEntry();
        if (!m) return;
        // Size and position go to all entries, whatever their kind. Vsize is not among them, so a
        // RealMedia height stays with its own entry.
        const int32_t dsize = m->Dsize(), x = m->XPos(), y = m->Ypos();
        for (int i = 1; i <= gMovies.Count(); ++i) {
          Movie& e = gMovies.Item(i);
          e.DispChange(true);
          e.Dsize(dsize);
          e.XPos(x);
          e.Ypos(y);
        }
      }
      markDirty();
    });
  }
  Step("Done.ASX", [&] {
    const Movie* m = currentEntry();
    // Path and name are searched together here, so an ASX in the folder name counts as well.
    if (m && Upper(m->Path() + m->MovieName()).find("ASX") != std::string::npos) {
      main_.WaitForValidDuration();
      main_.Med_Preview->show();
      main_.Med_Preview->Play();
    }
  });
  hide();
  // Unload deletes the window later, not at once, which matters because this code runs inside a
  // click of the window's own button.
  Frm_Posit().Unload();
}

void FrmPosit::Form_Unload() {
  // A second call does nothing, so Timer6 is started once. The flag also keeps delayed activations
  // from setting up a window that is going away.
  if (unloaded_) return;
  unloaded_ = true;
  main_.Timer6.start();
}

// ---- Shape and dragging ------------------------------------------------------------------------

void FrmPosit::SetRoundedShape(int32_t v) {
  // The size must match the one given to resize in the constructor, or the mask would cut the
  // window off or leave its corners square. The mask itself is in pixels, and the radii are half
  // the corner's width and height.
  region_ = EditorRegion(5235, 3195, Screen().perPixelX, Screen().perPixelY);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, region_.width, region_.height), kRegionCornerWidth / 2.0,
                      kRegionCornerHeight / 2.0);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
  roundedShape_ = v;
}

// Remembers where in the window the button went down, in twips. Grabbing the mouse keeps the moves
// coming when the pointer leaves the window.
void FrmPosit::Form_MouseDown(int button, double X, double Y) {
  if (button != 1) return;
  Dragging = true;
  DragOffsetX = static_cast<float>(X);
  DragOffsetY = static_cast<float>(Y);
  grabMouse();
}

void FrmPosit::Form_MouseMove() {
  if (!Dragging) return;
  // The global pointer position is used because positions inside the window shift as the window
  // moves. If it was gripped at 300, 150 and the pointer is now at 3000, 2000 twips, the window
  // goes to 2700, 1850.
  const QPoint c = QCursor::pos();
  const double left = PixelsToTwipsX(c.x()) - DragOffsetX, top = PixelsToTwipsY(c.y()) - DragOffsetY;
  move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void FrmPosit::Form_MouseUp() {
  // A release without a drag is ignored, so the mouse is let go just when it was grabbed here.
  if (!Dragging) return;
  releaseMouse();
  Dragging = false;
}

void FrmPosit::mousePressEvent(QMouseEvent* e) {
  Form_MouseDown(shell::ButtonsOf(e->button()), PixelsToTwipsX(e->position().x()), PixelsToTwipsY(e->position().y()));
}

void FrmPosit::mouseMoveEvent(QMouseEvent*) { Form_MouseMove(); }

void FrmPosit::mouseReleaseEvent(QMouseEvent*) { Form_MouseUp(); }

// ---- The handle --------------------------------------------------------------------------------

FrmPosit* PositionEditorWindow::load() {
  // The window is created on first use and again after an unload. The main form becomes its
  // parent.
  if (!window_) window_ = new FrmPosit(MainForm());
  return window_;
}

void PositionEditorWindow::Show() {
  FrmPosit* w = load();
  w->show();
  w->raise();
  w->activateWindow();
}

void PositionEditorWindow::ShowModal() {
  FrmPosit* w = load();
  w->setModal(true);
  settings_windows::ShowModal(*w);
  // Done unloads the window while it is still modal, which clears window_. That is why window_ is
  // tested here and w is not used again.
  if (window_) window_->setModal(false);
}

void PositionEditorWindow::Hide() {
  if (window_) window_->hide();
}

void PositionEditorWindow::Unload() {
  // window_ is cleared first, so a Show that comes before the delayed deletion creates a new
  // window instead of bringing back the old one.
  if (!window_) return;
  FrmPosit* w = window_;
  window_ = nullptr;
  w->hide();
  w->Form_Unload();
  w->deleteLater();
}

bool PositionEditorWindow::Visible() const { return window_ && window_->isVisible(); }

PositionEditorWindow& Frm_Posit() {
  // One handle serves the whole program and is created at the first call; the window behind it
  // comes and goes.
  static PositionEditorWindow handle;
  return handle;
}

}  // namespace vyro::settings_windows
