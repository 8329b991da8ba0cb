/*
 * Builds the slider, its marks and the position label on the main window, connects the window's
 * controls and timers to their handlers, and turns mouse events into drag steps. The labels and
 * timers are members of the window, which this part reaches through w_. Construction comes first
 * and Connect later, since Connect also uses controls that are not made here. A mouse event on a
 * slider control passes through eventFilter, which calls FollowPointer for moves and releases and
 * so repeats the drag handler until the control settles. The window's own members at the end
 * forward to the part, so callers need to know only the window.
 */
#include "transport/transport_part.h"

#include "base/colour.h"
#include "base/twips.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "transport/frm_position.h"
#include "transport/line_control.h"
#include "transport/transport_commands.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <vector>

namespace vyro::transport {

namespace {

// Enough steps to close a gap across the widest track many times over (each closes a fifteenth).
constexpr int kFollowSteps = 1000;

// The pictures of the thumb, the marks and the memo points: each a black-edged box or disc of
// its label's size on a clear ground. They are painted side by side on one sheet, one pixel
// apart, with one painter, and each label takes its part of the sheet.
struct Picture {
  // Not owned. Its current width and height decide the picture's size, so the label must have its
  // geometry before SetPictures runs.
  Label* label;
  QColor fill;
  bool round;
};

// Goes over the list three times: to measure, to paint and to cut. The painting and cutting passes
// must advance x by the same amount, or a label would receive part of its neighbour's picture.
void SetPictures(std::initializer_list<Picture> pictures) {
  std::vector<QSize> sizes;
  QSize sheetSize(0, 1);
  for (const Picture& pic : pictures) {
    // At least one pixel each way, so a tiny label still gets a picture. At 15 twips to the pixel
    // the thumb of 150 by 165 becomes 10 by 11 pixels.
    const QSize s(std::max(1, TwipsToPixelsX(shell::Width(pic.label))),
                  std::max(1, TwipsToPixelsY(shell::Height(pic.label))));
    sizes.push_back(s);
    // Widths add up with one spare pixel each and the tallest picture sets the height. At 15 twips
    // to the pixel the six pictures made below need 98 by 16 pixels.
    sheetSize = QSize(sheetSize.width() + s.width() + 1, std::max(sheetSize.height(), s.height()));
  }
  QImage sheet(sheetSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so without this the ground around the discs would show
  // leftovers.
  sheet.fill(Qt::transparent);
  QPainter p(&sheet);
  p.setPen(QPen(Qt::black, 1));
  int x = 0;
  auto size = sizes.begin();
  for (const Picture& pic : pictures) {
    const QSize s = *size++;
    // Set for each picture because the painter is shared: discs get smooth edges, boxes keep sharp
    // ones.
    p.setRenderHint(QPainter::Antialiasing, pic.round);
    p.setBrush(pic.fill);
    // The pen is one pixel wide and centred on the outline, so shapes are drawn one pixel smaller
    // than the label to keep the far edges inside. The half pixel puts the smoothed disc outline
    // on pixel centres.
    if (pic.round)
      p.drawEllipse(QRectF(x + 0.5, 0.5, s.width() - 1.0, s.height() - 1.0));
    else
      p.drawRect(QRectF(x, 0, s.width() - 1.0, s.height() - 1.0));
    x += s.width() + 1;
  }
  // The painter would otherwise stay active on the sheet until the function returns, while the
  // sheet is being copied below.
  p.end();
  x = 0;
  size = sizes.begin();
  for (const Picture& pic : pictures) {
    const QSize s = *size++;
    // The copy gives each label its own pixels, so the sheet can go away. NoOpaqueDetection skips
    // the search for transparent pixels and keeps the alpha channel.
    pic.label->setPixmap(QPixmap::fromImage(sheet.copy(QRect(QPoint(x, 0), s)), Qt::NoOpaqueDetection));
    // Lets the picture stretch with the label if its size changes later.
    pic.label->setScaledContents(true);
    x += s.width() + 1;
  }
}

}  // namespace

TransportPart::TransportPart(FrmFileOpen& window) : w_(window) {
  w_.Lbl_Pos = w_.MakeLabel("Lbl_Pos", "", 4150, 3500, 3200, 260);
  shell::SetArialFont(w_.Lbl_Pos, 8.25, false);
  w_.Lbl_Pos->setForeColour(Rgb(0xff, 0xff, 0xff));
  w_.Lbl_Pos->setToolTipText("Position in time of the current clip");
  w_.Line1 = new LineControl(&w_);
  w_.Line1->hide();
  // The slider's parts and the memo points, parked until the slider lays them out.
  struct Part {
    // The address of the window's pointer member, so that one loop can both make the label and
    // store it there.
    Label** ptr;
    const char* name;
    double width, height;
    const char* tip;
  };
  // The pointers are filled in here, so nothing may use these labels earlier. Each starts hidden
  // with its left edge at 20000 twips.
  for (const Part& p : std::initializer_list<Part>{
           {&w_.Img_MarkIn, "Img_MarkIn", 285, 60, "Mark IN - Drag to change"},
           {&w_.Img_MarkOut, "Img_MarkOut", 225, 60, "Mark Out - Drag to Change"},
           {&w_.Img_Mark1, "Img_Mark1", 240, 240, "Memo Point 1"},
           {&w_.Img_Mark2, "Img_Mark2", 240, 240, "Memo Point 2"},
           {&w_.Img_Mark3, "Img_Mark3", 240, 240, "Memo Point 3"},
           {&w_.ImageBlob, "ImageBlob", 150, 165, ""},
           {&w_.Lbl_Line, "Lbl_Line", 3492, 192, "Right Click to set Memos"},
           {&w_.Picture4, "Picture4", 1335, 255, ""},
           {&w_.Image1, "Image1", 200, 200, ""},
           {&w_.Image2, "Image2", 200, 200, ""},
           {&w_.Image3, "Image3", 200, 200, ""},
           {&w_.Image4, "Image4", 200, 200, ""}}) {
    *p.ptr = w_.MakeLabel(p.name, "", 20000, 0, p.width, p.height);
    (*p.ptr)->setToolTipText(p.tip);
    (*p.ptr)->hide();
  }
  // The thumb and Picture4 get their own top edges here; they stay parked at 20000 and keep the
  // sizes from the table.
  shell::SetTwipsGeometry(w_.ImageBlob, 20000, 3780, 150, 165);
  shell::SetTwipsGeometry(w_.Picture4, 20000, 3950, 1335, 255);
  const QColor memo(0x40, 0x80, 0xff);
  // Must follow the loop above, which makes and sizes the labels. The strip, Picture4 and Image1
  // to Image4 get no picture here.
  SetPictures({{w_.ImageBlob, QColor(0xc0, 0xc0, 0xc0), false},
               {w_.Img_MarkIn, QColor(99, 231, 24), false},
               {w_.Img_MarkOut, QColor(228, 227, 28), false},
               {w_.Img_Mark1, memo, true},
               {w_.Img_Mark2, memo, true},
               {w_.Img_Mark3, memo, true}});
  // Sets the periods only and starts no timer. The 100 ms of Timer7 match what ReverseIntervalMs
  // gives for normal speed, and Timer8 at 200 ms allows about five repeats a second.
  w_.Timer3.setInterval(250);
  w_.Timer5.setInterval(750);
  w_.Timer7.setInterval(100);
  w_.Timer8.setInterval(200);
}

// Defined here because the unique_ptr member needs the complete FrmPosition to delete it, and the
// header only declares that class.
TransportPart::~TransportPart() = default;

// Call it once: a second call would connect the signals again and run each handler twice per
// signal. Passing this as the receiver ends the connections when the part is destroyed.
void TransportPart::Connect() {
  connect(w_.RealAudio1, &realplayer::RealPlayer::ClipRewound, this, &TransportPart::RealAudio1_ClipRewound);
  connect(w_.RealAudio1, &realplayer::RealPlayer::ClipFinished, this, &TransportPart::RealAudio1_ClipFinished);
  connect(w_.Lbl_PlayGraphic, &Label::MouseUp, this, &TransportPart::Lbl_PlayGraphic_MouseUp);
  connect(w_.Lbl_PlayGraphic, &Label::Click, this, &TransportPart::Lbl_PlayGraphic_Click);
  connect(w_.Lbl_PauseGraphic, &Label::Click, this, &TransportPart::Lbl_PauseGraphic_Click);
  // The four step hotspots share their handlers. The label is captured by value, so each
  // connection keeps its own hotspot after the loop has moved on.
  for (Label* hotspot : {w_.Lbl_Rew5d, w_.Lbl_Snglfrbackdummy, w_.Lbl_F1Dummy, w_.Lbl_Adv5dummy}) {
    connect(hotspot, &Label::MouseDown, this, [this, hotspot] { StepHotspot_MouseDown(hotspot); });
    connect(hotspot, &Label::MouseUp, this, [this, hotspot] { StepHotspot_MouseUp(hotspot); });
    connect(hotspot, &Label::Click, this, [this, hotspot] { StepHotspot_Click(hotspot); });
  }
  for (Label* hotspot : {w_.lbl_Speed025, w_.Lbl_Speed05, w_.Lbl_Speed02})
    connect(hotspot, &Label::Click, this, [this, hotspot] { SpeedHotspot_Click(hotspot); });
  connect(w_.Lbl_Volgraphic, &Label::Click, this, &TransportPart::Lbl_Volgraphic_Click);
  connect(w_.Lbl_Line, &Label::Click, this, &TransportPart::Lbl_Line_Click);
  connect(w_.Picture4, &Label::Click, this, &TransportPart::Picture4_Click);
  // These connections go straight to the part, so a timeout does not pass through the window's
  // members of the same name.
  connect(&w_.Timer3, &QTimer::timeout, this, &TransportPart::Timer3_Timer);
  connect(&w_.Timer5, &QTimer::timeout, this, &TransportPart::Timer5_Timer);
  connect(&w_.Timer7, &QTimer::timeout, this, &TransportPart::Timer7_Timer);
  connect(&w_.Timer8, &QTimer::timeout, this, &TransportPart::Timer8_Timer);
  // The slider's controls report the pointer in twips from their own top left corner.
  for (Label* l : {w_.ImageBlob, w_.Img_MarkIn, w_.Img_MarkOut, w_.Lbl_Line, w_.Img_Mark1, w_.Img_Mark2, w_.Img_Mark3})
    l->installEventFilter(this);
}

// Takes x from the control's left edge and fixes the pointer's place once, before anything moves.
// With the control at 1000 and x at 150 the pointer is at 1150; if the first step brings the
// control to 1010, the next step receives 140.
double TransportPart::FollowPointer(shell::Label* control, double x, const std::function<void(double)>& step) {
  // A drag step moves the control only part of the way to the pointer, and the pointer's place is
  // read from the control, which has moved by then. The window system reports the pointer again to
  // a control that moves under it, so the steps follow each other until the control stands still
  // under the pointer (or at the track's end): a quick drag, which brings a single move event,
  // lands where it is let go.
  const double pointer = Left(control) + x;
  // Read before the first step, so that a step which moves nothing ends the loop at once.
  double last = Left(control);
  step(x);
  // The first step runs regardless; repeats need SlideFlag, so a handler that clears it stops the
  // drag. The step limit ends the loop even if the control never settles.
  for (int i = 0; i < kFollowSteps && w_.SlideFlag && Left(control) != last; ++i) {
    last = Left(control);
    step(pointer - last);
  }
  // Measured from the control's final place: pointer 1150 with the control at 1140 gives 10.
  return pointer - Left(control);
}

bool TransportPart::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  // Other events go on untouched, which also makes the cast to QMouseEvent below valid.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, e);
  auto* m = static_cast<QMouseEvent*>(e);
  // For a move Qt reports no single button, so the set of buttons held down is used; a press or
  // release names the button that caused it.
  const int button = type == QEvent::MouseMove ? shell::ButtonsOf(m->buttons()) : shell::ButtonsOf(m->button());
  const int shift = shell::ShiftOf(m->modifiers());
  const double x = PixelsToTwipsX(m->position().x()), y = PixelsToTwipsY(m->position().y());
  // Exceptions are stopped here because Qt does not support throwing out of an event handler into
  // its event loop.
  try {
    // A dragged control follows the pointer to where it is let go (see FollowPointer).
    const auto drag = [&](Label* control, auto down, auto move, auto up) {
      // Only X changes between repeated steps; button, shift state and Y stay those of the event
      // being handled.
      const auto step = [&](double px) { (this->*move)(button, shift, px, y); };
      if (type == QEvent::MouseButtonPress) (this->*down)(button, shift, x, y);
      if (type == QEvent::MouseMove) FollowPointer(control, x, step);
      // The control catches up with the pointer first, and only then does the release handler run,
      // with X counted from where the control now stands.
      if (type == QEvent::MouseButtonRelease) (this->*up)(button, shift, FollowPointer(control, x, step), y);
    };
    if (watched == w_.ImageBlob) {
      drag(w_.ImageBlob, &TransportPart::ImageBlob_MouseDown, &TransportPart::ImageBlob_MouseMove,
           &TransportPart::ImageBlob_MouseUp);
    } else if (watched == w_.Img_MarkIn) {
      drag(w_.Img_MarkIn, &TransportPart::MarkIn_MouseDown, &TransportPart::MarkIn_MouseMove,
           &TransportPart::MarkIn_MouseUp);
    } else if (watched == w_.Img_MarkOut) {
      drag(w_.Img_MarkOut, &TransportPart::MarkOut_MouseDown, &TransportPart::MarkOut_MouseMove,
           &TransportPart::MarkOut_MouseUp);
    } else if (watched == w_.Lbl_Line) {
      // The strip does not drag, so only the release matters here. Its Click signal is connected
      // separately and still arrives.
      if (type == QEvent::MouseButtonRelease) Lbl_Line_MouseUp(button, shift, x, y);
    } else if (type == QEvent::MouseButtonRelease) {
      // The cast relies on Connect: of the labels given this filter, only the three memo points
      // are left by now. A further label given the filter would end up here unless it gets its own
      // branch.
      Memo_MouseUp(static_cast<Label*>(watched), button, shift, x, y);
    }
  } catch (const std::exception&) {
    // A failing step of a slider handler is passed over.
  }
  // The base class returns false, so the label still receives the event after the handlers and can
  // raise its own signals.
  return QObject::eventFilter(watched, e);
}

}  // namespace vyro::transport

namespace vyro {

using transport::StepMember;

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::KeyCommand(int KeyChar) { transport_->KeyCommand(KeyChar); }
// This and the other forwards go through transport_, so the part must exist before the window's
// members are called.
void FrmFileOpen::ShowSliderStuff(bool ReSizeMarks) { transport_->ShowSliderStuff(ReSizeMarks); }
void FrmFileOpen::NonLoaded() { transport_->NonLoaded(); }
void FrmFileOpen::ShowSliderMiniMode() { transport_->ShowSliderMiniMode(); }
void FrmFileOpen::LayOutMiniTrack() { transport_->LayOutMiniTrack(); }
void FrmFileOpen::RealAudio1_ClipRewound() { transport_->RealAudio1_ClipRewound(); }
void FrmFileOpen::RealAudio1_ClipFinished() { transport_->RealAudio1_ClipFinished(); }
void FrmFileOpen::Lbl_PlayGraphic_Click() { transport_->Lbl_PlayGraphic_Click(); }
void FrmFileOpen::Lbl_PauseGraphic_Click() { transport_->Lbl_PauseGraphic_Click(); }
// Both arguments are passed on by reference, so a change made by the part reaches the caller.
void FrmFileOpen::SetposAsPct(int16_t& PctIn, std::string& Marker) { transport_->SetposAsPct(PctIn, Marker); }
int32_t FrmFileOpen::TimeAsPct() { return transport_->TimeAsPct(); }
double FrmFileOpen::TimeAsPctUnfmt(int32_t SecsIn) { return transport_->TimeAsPctUnfmt(SecsIn); }
std::optional<int32_t> FrmFileOpen::PosPctToSecs() { return transport_->PosPctToSecs(); }
std::optional<double> FrmFileOpen::PosPctToSecsMark(int16_t InOut) { return transport_->PosPctToSecsMark(InOut); }
// Runs a single tick on demand, whether or not the timer is active.
void FrmFileOpen::Timer5_Timer() { transport_->Timer5_Timer(); }
void FrmFileOpen::mnu_ShowSliderDummy() { transport_->mnu_ShowSliderDummy(); }
void FrmFileOpen::ImageBlob_MouseDown(int B, int S, double X, double Y) { transport_->ImageBlob_MouseDown(B, S, X, Y); }
// Runs one drag step only. Real mouse moves enter through eventFilter, where FollowPointer repeats
// the step until the control settles; a caller here gets no such repeat.
void FrmFileOpen::ImageBlob_MouseMove(int B, int S, double X, double Y) { transport_->ImageBlob_MouseMove(B, S, X, Y); }
void FrmFileOpen::ImageBlob_MouseUp(int B, int S, double X, double Y) { transport_->ImageBlob_MouseUp(B, S, X, Y); }
void FrmFileOpen::Lbl_Line_MouseUp(int B, int S, double X, double Y) { transport_->Lbl_Line_MouseUp(B, S, X, Y); }
void FrmFileOpen::Lbl_Line_Click() { transport_->Lbl_Line_Click(); }
void FrmFileOpen::Timer3_Timer() { transport_->Timer3_Timer(); }
void FrmFileOpen::Img_MarkIn_MouseDown(int B, int S, double X, double Y) { transport_->MarkIn_MouseDown(B, S, X, Y); }
void FrmFileOpen::Img_MarkIn_MouseMove(int B, int S, double X, double Y) { transport_->MarkIn_MouseMove(B, S, X, Y); }
void FrmFileOpen::Img_MarkIn_MouseUp(int B, int S, double X, double Y) { transport_->MarkIn_MouseUp(B, S, X, Y); }
void FrmFileOpen::Img_MarkOut_MouseDown(int B, int S, double X, double Y) { transport_->MarkOut_MouseDown(B, S, X, Y); }
void FrmFileOpen::Img_MarkOut_MouseMove(int B, int S, double X, double Y) { transport_->MarkOut_MouseMove(B, S, X, Y); }
void FrmFileOpen::Img_MarkOut_MouseUp(int B, int S, double X, double Y) { transport_->MarkOut_MouseUp(B, S, X, Y); }
// One member serves the three memo points, and the label passed in tells them apart.
void FrmFileOpen::Img_Mark_MouseUp(Label* Memo, int B, int S, double X, double Y) {
  transport_->Memo_MouseUp(Memo, B, S, X, Y);
}
void FrmFileOpen::Img_Play_Click() { transport_->Img_Play_Click(); }
void FrmFileOpen::Image8_Click() { transport_->Image8_Click(); }
bool FrmFileOpen::PreviewPlaying() { return transport_->PreviewPlaying(); }
// The four step members differ only in the StepMember they pass, so a change to stepping belongs
// in Step or in the step table.
void FrmFileOpen::Adv1() { transport_->Step(StepMember::Adv1); }
void FrmFileOpen::Adv5() { transport_->Step(StepMember::Adv5); }
void FrmFileOpen::Rew1() { transport_->Step(StepMember::Rew1); }
void FrmFileOpen::Rew5() { transport_->Step(StepMember::Rew5); }
void FrmFileOpen::StepHotspot_MouseDown(Label* Hotspot) { transport_->StepHotspot_MouseDown(Hotspot); }
void FrmFileOpen::StepHotspot_MouseUp(Label* Hotspot) { transport_->StepHotspot_MouseUp(Hotspot); }
void FrmFileOpen::StepHotspot_Click(Label* Hotspot) { transport_->StepHotspot_Click(Hotspot); }
void FrmFileOpen::Timer8_Timer() { transport_->Timer8_Timer(); }
void FrmFileOpen::SpeedHotspot_Click(Label* Hotspot) { transport_->SpeedHotspot_Click(Hotspot); }
void FrmFileOpen::Lbl_Volgraphic_Click() { transport_->Lbl_Volgraphic_Click(); }
void FrmFileOpen::ZoomFromRemote() { transport_->ZoomFromRemote(); }
void FrmFileOpen::Lbl_PlayGraphic_MouseUp(int Button, int Shift) { transport_->Lbl_PlayGraphic_MouseUp(Button, Shift); }
void FrmFileOpen::EnableReverse() { transport_->EnableReverse(); }
void FrmFileOpen::Timer7_Timer() { transport_->Timer7_Timer(); }
// Strin is a reference that is not const, so the caller must pass a named string and not a
// temporary.
void FrmFileOpen::DisplayDigital(Label* DisplayPic, std::string& Strin, int16_t RGB) {
  transport_->DisplayDigital(DisplayPic, Strin, RGB);
}
void FrmFileOpen::UpdateDigital(int16_t WhattoMove) { transport_->UpdateDigital(WhattoMove); }
void FrmFileOpen::Picture4_Click() { transport_->Picture4_Click(); }
transport::FrmPosition* FrmFileOpen::Frm_Position() { return transport_->Frm_Position(); }
void FrmFileOpen::UnloadFrm_Position() { transport_->UnloadFrm_Position(); }

}  // namespace vyro
