/*
 * Lets the user step the main window's player by frames and store the position reached as the
 * selected entry's loop start or end. Activation puts the player in the frames unit and starts a
 * timer; each tick refreshes the rate and the step choices, moves the player while an arrow is
 * held, and writes the player's position back into the label. The label is therefore both the
 * display and the starting number of the next step. Applying a mark switches the player to seconds
 * for as long as the mark is read and stored, then back to frames.
 */
#include "transport/frm_position.h"

#include "base/numeric.h"
#include "base/plain_text.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/duration.h"
#include "store/playlist.h"
#include "transport/direct_position.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace vyro::transport {

namespace {

// The collection counts from 1, so 0 or an index past the end means no entry. Callers must handle
// the null.
Movie* SelectedEntry() {
  const int i = SubMain::SelectedIndex();
  if (i < 1 || i > gMovies.Count()) return nullptr;
  return &gMovies.Item(i);
}

// No entry gives an empty text, which is not the "N/A" that closes the dialog on a tick.
std::string DurationText(const Movie* m) { return m ? m->DurationTime().toString() : std::string(); }

}  // namespace

FrmPosition::FrmPosition(FrmFileOpen& window) : QDialog(&window), w_(window) {
  setObjectName("Frm_Position");
  setWindowTitle("Direct Position");
  // A fixed dialog: no minimise or maximise button, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The main window stays usable while this is open, so the selected entry and the player's unit
  // can change between two ticks.
  setModal(false);
  setFixedSize(TwipsToPixelsX(3120), TwipsToPixelsY(3090));
  Frame1 = new QGroupBox("Position", this);
  shell::SetTwipsGeometry(Frame1, 0, 0, 3075, 1275);
  const char* whatto[3] = {"Set Markin Point", "Set Markout Point", "Position directly"};
  const double whattoTop[3] = {540, 840, 240};
  for (int i = 0; i < 3; ++i) {
    Opt_Whatto[i] = new QRadioButton(whatto[i], Frame1);
    shell::SetTwipsGeometry(Opt_Whatto[i], 180, whattoTop[i], 2800, 255);
  }
  Opt_Whatto[2]->setChecked(true);
  // Radio buttons exclude one another within one parent, so the separate frames keep the choice of
  // action and the choice of step size independent.
  Frame2 = new QGroupBox("Frame", this);
  shell::SetTwipsGeometry(Frame2, 0, 1320, 3075, 1275);
  Lbl_Pos = new PlainLabel(Frame2);
  Lbl_Pos->setObjectName("Lbl_Pos");
  shell::SetArialFont(Lbl_Pos, 12, true);
  shell::SetTwipsGeometry(Lbl_Pos, 180, 480, 1275, 435);
  Img_Up = new shell::Label(Frame2, "Img_Up", QStringLiteral("\u25B2"));
  shell::SetTwipsGeometry(Img_Up, 1500, 180, 480, 480);
  Img_Down = new shell::Label(Frame2, "Img_Down", QStringLiteral("\u25BC"));
  shell::SetTwipsGeometry(Img_Down, 1500, 720, 480, 480);
  const char* inc[3] = {"10ths", "100ths", "1000ths"};
  for (int i = 0; i < 3; ++i) {
    Opt_Increment[i] = new QRadioButton(inc[i], Frame2);
    shell::SetTwipsGeometry(Opt_Increment[i], 2040, 240 + 300 * i, 1000, 255);
  }
  Opt_Increment[0]->setChecked(true);
  Cmd_Done = new QPushButton("&Apply", this);
  shell::SetTwipsGeometry(Cmd_Done, 120, 2700, 1095, 315);
  Cmd_Cancel = new QPushButton("&Done", this);
  shell::SetTwipsGeometry(Cmd_Cancel, 1800, 2700, 1095, 315);
  // A held arrow steps up to ten times a second. The timer is only set up here; activation starts
  // it.
  Timer1.setInterval(100);

  connect(&Timer1, &QTimer::timeout, this, &FrmPosition::Timer1_Timer);
  connect(Img_Up, &shell::Label::MouseDown, this, [this] { Img_Up_MouseDown(); });
  connect(Img_Up, &shell::Label::MouseUp, this, [this] { Img_Up_MouseUp(); });
  connect(Img_Down, &shell::Label::MouseDown, this, [this] { Img_Down_MouseDown(); });
  connect(Img_Down, &shell::Label::MouseUp, this, [this] { Img_Down_MouseUp(); });
  connect(Cmd_Done, &QPushButton::clicked, this, [this] { Cmd_Done_Click(); });
  connect(Cmd_Cancel, &QPushButton::clicked, this, [this] { Cmd_Cancel_Click(); });
  // Centred on the screen when it opens.
  if (QScreen* s = QApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

FrmPosition::~FrmPosition() { Timer1.stop(); }

bool FrmPosition::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(e);
}

void FrmPosition::Close() {
  Timer1.stop();
  hide();
  w_.UnloadFrm_Position();
}

int FrmPosition::Increment() const {
  for (int i = 0; i < 3; ++i)
    if (Opt_Increment[i]->isChecked()) return i;
  return 0;
}

void FrmPosition::RefreshRate() {
  media::MediaPlayer* p = w_.Med_Preview;
  PlayerFrames = p->ClipDuration();
  // Without a usable length the last rate stays in force, so the caption and the step size keep
  // their values.
  if (auto r = FrameRateOf(PlayerFrames, DurationText(SelectedEntry()))) FrameRate = *r;
  const QString caption = QString::fromStdString(FrameCaption(FrameRate));
  if (Frame2->title() != caption) Frame2->setTitle(caption);
}

void FrmPosition::Form_Activate() {
  media::MediaPlayer* p = w_.Med_Preview;
  // The length is tested in whatever unit the player has now, and again below once it counts
  // frames, because a clip can have a length in seconds and none in frames.
  if (!(p->ClipDuration() > 0)) {
    Close();
    return;
  }
  p->setPositionUnit(1);
  // A clip with a length but no pictures (a sound file) has no frames to step through: the dialog
  // closes, as its first tick would, and the player goes on counting seconds, so that the position
  // text keeps the clip's length and the slider stays.
  if (!(p->ClipDuration() > 0)) {
    p->setPositionUnit(0);
    Close();
    return;
  }
  RefreshRate();
  Timer1.start();
  if (p->ClipSource().isEmpty()) {
    hide();
    return;
  }
  const double pos = p->PlayPosition();
  Lbl_Pos->setText(QString::fromStdString(ActivationLabel(pos)));
  p->setPlayPosition(pos);
}

void FrmPosition::Timer1_Timer() {
  media::MediaPlayer* p = w_.Med_Preview;
  const Movie* m = SelectedEntry();
  // This comes before any use of the rate or the position, and the return matters because Close
  // has the main window unload the dialog.
  if (TickCloses(p->ClipDuration(), DurationText(m))) {
    Close();
    return;
  }
  // The step sizes and the label are in frames, so a unit changed elsewhere since the last tick is
  // put back before anything is read.
  if (p->PositionUnit() != 1) p->setPositionUnit(1);
  RefreshRate();
  const IncrementOffer offer = OfferFor(FrameRate);
  const QString caption = QString::fromStdString(offer.caption);
  // The caption doubles as a record of which offer is in force, so the buttons are touched only
  // when the rate crosses 10 fps and the user's choice survives the other ticks.
  if (Opt_Increment[0]->text() != caption) {
    Opt_Increment[0]->setText(caption);
    Opt_Increment[1]->setEnabled(offer.othersEnabled);
    Opt_Increment[2]->setEnabled(offer.othersEnabled);
    // Disabling a radio button does not uncheck it. Without this, Increment could still return a
    // hundredth or thousandth that is no longer offered.
    if (!offer.othersEnabled) Opt_Increment[0]->setChecked(true);
  }
  const double d = StepFrames(FrameRate, Increment());
  // The step starts from the label, not from the player. At 30 fps, pressing up at 100 makes the
  // label 100.1, and the next tick asks for 101.1. The label is then overwritten with the position
  // the player reports.
  if (auto q = StepTarget(HoldUp, HoldDown, Val(Lbl_Pos->text().toStdString()), d, p->ClipDuration()))
    p->setPlayPosition(*q);
  Lbl_Pos->setText(QString::fromStdString(TickLabel(p->PlayPosition())));
}

void FrmPosition::Img_Up_MouseDown() {
  // Playback is paused so that the clip does not run on between steps. The press changes only the
  // label; the player moves on the next tick that finds the flag still set.
  w_.Med_Preview->PausePlayback();
  HoldUp = true;
  Lbl_Pos->setText(QString::fromStdString(PressLabel(Val(Lbl_Pos->text().toStdString()), true, Increment())));
}
void FrmPosition::Img_Up_MouseUp() { HoldUp = false; }
void FrmPosition::Img_Down_MouseDown() {
  w_.Med_Preview->PausePlayback();
  HoldDown = true;
  Lbl_Pos->setText(QString::fromStdString(PressLabel(Val(Lbl_Pos->text().toStdString()), false, Increment())));
}
void FrmPosition::Img_Down_MouseUp() { HoldDown = false; }

// Stores the player's position as one end of the section, then has the main window take up the new
// section. The order matters: the position is read only after the player is paused and switched to
// seconds, the unit in which the marks are kept.
void FrmPosition::ApplyMark(bool markOut) {
  media::MediaPlayer* p = w_.Med_Preview;
  shell::Label* mark = markOut ? w_.Img_MarkOut : w_.Img_MarkIn;
  // Centres the mark on the thumb's left edge: a thumb at 1000 with width 200 puts the mark at
  // 900.
  shell::SetLeft(mark, shell::Left(w_.ImageBlob) - shell::Width(w_.ImageBlob) / 2);
  p->PausePlayback();
  SwitchToSeconds([p] { return p->PositionUnit(); }, [p](int u) { p->setPositionUnit(u); },
                  [] { QCoreApplication::processEvents(); });
  const int index = SubMain::SelectedIndex();
  Movie* m = SelectedEntry();
  if (!m) return;
  const double seconds = p->PlayPosition();
  if (!markOut) {
    m->LoopStart(Variant::Double(seconds));
  } else {
    // An end at or before the start is refused, and the section runs to the clip's end.
    const MarkOutApply a = ApplyMarkOut(seconds, LeadingNumber(m->LoopStart().toString()), p->ClipDuration());
    // With a start of 12 seconds, a position of 10 in a 90 second clip brings up the box and
    // stores 90 as the end.
    if (a.refused)
      dialogs::MsgBox(std::string(MarkOutRefusedText), dialogs::Information + dialogs::OKOnly,
                      std::string(MarkOutRefusedTitle));
    m->LoopEnd(Variant::Double(a.loopEnd));
  }
  w_.SectionToPlay(int16_t(index));
  w_.ShowSliderStuff(false);
  // The dialog goes back to frames, which its label and steps count in.
  p->setPositionUnit(1);
  if (w_.Lbl_Acto->isVisible()) w_.Displaymovieinfo(int16_t(index));
  // This comes last because the preview can unload the dialog, so nothing after it may rely on the
  // dialog being open.
  if (markOut) w_.PreviewMovie(int16_t(index), false);
}

void FrmPosition::Cmd_Done_Click() {
  // "Position directly" has no branch, since the arrows have already moved the player.
  if (Opt_Whatto[0]->isChecked())
    ApplyMark(false);
  else if (Opt_Whatto[1]->isChecked())
    ApplyMark(true);
}

void FrmPosition::Cmd_Cancel_Click() {
  // Closing with this button also applies the selected mark.
  Cmd_Done_Click();
  // Apply with "Set Markout Point" previews the entry, and the preview has unloaded the dialog.
  if (!Unloaded) Close();
}

}  // namespace vyro::transport
