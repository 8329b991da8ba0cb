// The position slider in the main window: its arithmetic on the players, its timer, its layout and
// switches, dragging and clicking, the section marks and the memo points.
#include "transport/transport_part.h"

#include "base/colour.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "remote/effects.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/duration.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "transport/line_control.h"
#include "transport/slider_math.h"
#include "transport/transport_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vyro::transport {

namespace {

using shell::Height;
using shell::Left;
using shell::SetLeft;
using shell::SetTop;
using shell::Top;
using shell::Width;

// Reads the line's ends and height afresh at each call, because LayOutTrack can move the line
// between two uses; don't keep the result across a layout or a pump of events.
Track TrackOf(const LineControl* l) { return {l->X1(), l->X2(), l->Y1()}; }

// The sprites beside the remote control (Effects.Timer2) hold still while the thumb is dragged.
void SpritesTick(bool on) {
  // The test for a made window comes first, so EffectsWindow() is not asked for here before that
  // window exists.
  if (!EffectsWindowMade() || !EffectsWindow().Visible()) return;
  if (on)
    EffectsWindow().Timer2.start();
  else
    EffectsWindow().Timer2.stop();
}

// The audio animation's clip stops while a drag moves the preview, and plays on after it.
bool AnimationClipRuns(const FrmFileOpen& w) { return w.Timer4.isActive() && !w.Med_AudAnim->ClipSource().isEmpty(); }
void StopAnimationClip(FrmFileOpen& w) {
  if (AnimationClipRuns(w)) w.Med_AudAnim->StopPlayback();
}
void PlayAnimationClip(FrmFileOpen& w) {
  if (AnimationClipRuns(w)) w.Med_AudAnim->StartPlayback();
}

// The press and release handlers let pending window messages run (paints, timers, the players'
// events) while the user's own input waits its turn: a quick drag brings its move and release
// at once, and run inside the press, before it has taken the control, they would leave a drag
// going that nothing ends.
void LetMessagesRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Entries are numbered from 1 to Count. An index outside that range, as with an empty list, gives
// null, so callers test the result before using it.
Movie* Entry(FrmFileOpen& w) {
  const int i = w.iCurMov();
  if (i < 1 || i > gMovies.Count()) return nullptr;
  return &gMovies.Item(i);
}

// Counts milliseconds from its own construction, so readings mean something as differences between
// two calls on the same clock. Its Pump lets user input through as well, unlike LetMessagesRun, so
// mouse and menu handlers can run in the middle of a sweep or glide.
class RealClock : public WaitClock {
 public:
  RealClock() { t_.start(); }
  int64_t NowMs() override { return t_.elapsed(); }
  void Pump() override { QCoreApplication::processEvents(); }

 private:
  QElapsedTimer t_;
};

// Holds the one clock shared by all waits here. It is built on first use, and ExchangeWaitClock
// keeps the slot from becoming empty, so CurrentWaitClock can dereference it unchecked.
std::unique_ptr<WaitClock>& ClockSlot() {
  static std::unique_ptr<WaitClock> clock = std::make_unique<RealClock>();
  return clock;
}

}  // namespace

// Installs the given clock and hands the previous one back, so a caller can restore it later. A
// null argument installs a fresh RealClock instead of emptying the slot. After the swap the local
// variable owns the old clock.
std::unique_ptr<WaitClock> ExchangeWaitClock(std::unique_ptr<WaitClock> clock) {
  if (!clock) clock = std::make_unique<RealClock>();
  std::swap(clock, ClockSlot());
  return clock;
}
WaitClock& CurrentWaitClock() { return *ClockSlot(); }

void TransportPart::Pump() { CurrentWaitClock().Pump(); }

// Waits until more than 20 ms have passed since `startMs`, letting pending events run meanwhile.
// A clock that stands still ends the wait after a bounded number of passes.
void TransportPart::WaitStep(int64_t startMs) {
  WaitClock& c = CurrentWaitClock();
  // With a start of 1000, readings up to 1020 keep the loop going and 1021 ends it. Time already
  // spent since the start counts, so a slow step is followed by a shorter wait or by none.
  for (int passes = 0; c.NowMs() - startMs <= 20 && passes < 100000; ++passes) c.Pump();
}

// The order of the tests matters: without a current entry the answer is None even if a CD track is
// selected, and a CD track wins over the entry's own type. Whatever is neither CD nor RM falls to
// the media player.
TransportPart::Back TransportPart::BackEnd() const {
  const Movie* m = Entry(w_);
  if (!m) return Back::None;
  if (SubMain::IsSelectedCDTrack()) return Back::Cd;
  return m->IsTrueRM() ? Back::Rm : Back::Media;
}

bool TransportPart::EntryIsRm() const { return BackEnd() == Back::Rm; }

// The length in seconds, from the player that holds the entry: not from the position label, whose
// caption may still show frames or the previous entry's length, and not cut to whole seconds.
std::optional<double> TransportPart::LengthSeconds() const {
  const Movie* m = Entry(w_);
  switch (BackEnd()) {
    case Back::Cd: {
      if (!m) return std::nullopt;
      // A CD track's length comes from the entry's stored duration text, in whole seconds, and not
      // from a player. Text that yields no length makes the result empty, and the callers then
      // skip their seek.
      const std::optional<int32_t> whole = WholeSecondsOfCdTrack(m->DurationTime().toString());
      if (!whole) return std::nullopt;
      return double(*whole);
    }
    case Back::Rm: return LengthOfRm(w_.RealAudio1->RmLength());
    case Back::Media: return LengthOfClip(w_.Med_Preview->ClipDurationSeconds());
    case Back::None: break;
  }
  return std::nullopt;
}

// ---- arithmetic -------------------------------------------------------------------------------

void TransportPart::SetposAsPct(int16_t& PctIn, std::string& Marker) {
  // Both arguments are read and written: the caller gets back the percentage and marker as the
  // calculation settled them, so they must be variables. The marker picks the label to move, the
  // thumb unless it names one of the two marks.
  const Track t = TrackOf(w_.Line1);
  Label* target = w_.ImageBlob;
  const transport::Marker kind = NormaliseMarker(Marker);
  if (kind == transport::Marker::In) target = w_.Img_MarkIn;
  if (kind == transport::Marker::Out) target = w_.Img_MarkOut;
  // The namespace qualifier is needed, since the bare name would find this method itself. The
  // calculation takes the size of the label being moved, so the target has to be chosen before
  // this call.
  const Setpos s = transport::SetposAsPct(PctIn, Marker, t, Width(target), Height(target), w_.Med_Preview->PositionUnit());
  PctIn = s.pctIn;
  Marker = s.marker;
  // A mark is placed in one step and leaves here, without touching the thumb or the glide. When
  // the calculation gives no left edge, the mark is hidden.
  if (s.target != transport::Marker::Thumb) {
    if (s.left)
      SetLeft(target, *s.left);
    else
      target->hide();
    return;
  }
  if (s.top) SetTop(w_.ImageBlob, *s.top);
  // Until GlideDone is set, the thumb travels to its place in steps instead of jumping. A
  // rightward glide waits at each step and then sets the flag; a leftward one runs unpaced and
  // leaves it clear, so the next call glides again.
  if (!w_.GlideDone) {
    const Glide g = GlideSteps(Left(w_.ImageBlob), s.x);
    int counter = 0;
    for (double left : g.lefts) {
      ++counter;
      const int64_t start = CurrentWaitClock().NowMs();
      SetLeft(w_.ImageBlob, left);
      if (g.rightward) WaitStep(start);
      // Pending events run here, so other handlers may have changed the window by the time the
      // loop goes on.
      if (GlidePumpsAfter(counter)) Pump();
    }
    if (g.rightward) w_.GlideDone = true;
  }
  // Sets the exact position, whatever the last glide step was. Once the glide is done, this is the
  // whole move.
  SetLeft(w_.ImageBlob, s.x);
}

// Asks the player that holds the entry for its position and length and returns the share played,
// or 0 with no current entry. It also rewrites the thumb's tooltip, so calling it has a visible
// effect.
int32_t TransportPart::TimeAsPct() {
  switch (BackEnd()) {
    case Back::Cd: {
      // The status query also lets the playlist follow a disc that has played on.
      std::string text = "Y";
      // The text goes in as a request and is then used as the status: the same string becomes the
      // tooltip and is what CdTimeAsPct reads the position from.
      MCIbas::CDStatus(text, 0);
      w_.ImageBlob->setToolTipText(text);
      return CdTimeAsPct(text);
    }
    case Back::Rm:
      w_.ImageBlob->setToolTipText("");
      return transport::TimeAsPct(w_.RealAudio1->RmPosition(), w_.RealAudio1->RmLength());
    case Back::Media:
      w_.ImageBlob->setToolTipText("");
      return transport::TimeAsPct(w_.Med_Preview->PlayPositionSeconds(), w_.Med_Preview->ClipDurationSeconds());
    case Back::None: break;
  }
  return 0;
}

// Turns a given second, not the current position, into a percentage of the clip. There is no CD
// case here: the mark release handlers call it after they have ruled a CD track out.
double TransportPart::TimeAsPctUnfmt(int32_t SecsIn) {
  const double d = EntryIsRm() ? double(w_.RealAudio1->RmLength()) : w_.Med_Preview->ClipDurationSeconds();
  return transport::TimeAsPctUnfmt(SecsIn, d);
}

std::optional<int32_t> TransportPart::PosPctToSecs() {
  if (BackEnd() == Back::Cd) {
    // Only for the playlist's follow rule: the length is the entry's.
    std::string text = "Y";
    MCIbas::CDStatus(text, 0);
  }
  // The second is worked out from where the thumb stands on screen, so a caller must move the
  // thumb before asking. With no known length the result is empty, and callers leave the player
  // where it is.
  const std::optional<double> d = LengthSeconds();
  if (!d) return std::nullopt;
  return transport::PosPctToSecs(TrackOf(w_.Line1), Left(w_.ImageBlob), *d);
}

std::optional<double> TransportPart::PosPctToSecsMark(int16_t InOut) {
  // Zero means the in mark and any other value the out mark.
  Label* mark = InOut == 0 ? w_.Img_MarkIn : w_.Img_MarkOut;
  const bool cd = BackEnd() == Back::Cd;
  // A CD track needs no length here: 0 is passed along with the CD flag, so a missing duration
  // does not end the call early.
  const std::optional<double> d = cd ? std::optional<double>(0) : LengthSeconds();
  if (!d) return std::nullopt;
  return transport::PosPctToSecsMark(TrackOf(w_.Line1), Left(mark), *d, cd);
}

void TransportPart::Timer5_Timer() {
  if (!w_.Checked(menus::mnu_ShowSlider)) return;
  // A tick with no current entry does nothing.
  if (BackEnd() == Back::None) return;
  // The tick has three stages: refit the player in mini mode, move the thumb to the position now
  // playing, then refresh the readout. An RM entry leaves after the second stage.
  const bool rm = EntryIsRm();
  if (gMiniMode) {
    if (rm) {
      w_.Picture4->hide();
      // The refit runs when the player's width differs from the window's, so ticks at a matching
      // width cost no layout work.
      if (w_.RealAudio1->width() != w_.width()) w_.ResizeincSlider();
    } else if (BackEnd() != Back::Cd && w_.Med_Preview->width() != w_.width()) {
      w_.ResizeincSlider();
    }
  }
  // The clamp comes before the narrowing to 16 bits. Without it 40000 would wrap to -25536 and
  // send the thumb the wrong way; with it the value becomes 32767.
  int16_t pct = int16_t(std::clamp(TimeAsPct(), -32768, 32767));
  std::string marker;
  SetposAsPct(pct, marker);
  if (rm) return;
  if (w_.Checked(menus::mnu_SlidNotext)) {
    if (shell::Shown(w_.Picture4)) w_.Picture4->hide();
    return;
  }
  for (int what : ReadoutCalls(w_.MarkInFlag, w_.MarkOutFlag, false)) UpdateDigital(int16_t(what));
}

// ---- layout -------------------------------------------------------------------------------------

void TransportPart::Sweep() {
  // The following timer is stopped so that its ticks don't pull the thumb away during the sweep.
  // It is not restarted here; ShowSliderStuff does that once the slider is in place.
  w_.Timer5.stop();
  const Track t = TrackOf(w_.Line1);
  SetLeft(w_.ImageBlob, t.x2);
  SetTop(w_.ImageBlob, ThumbTop(t, Height(w_.ImageBlob)));
  const transport::Sweep s = SweepSteps(t);
  for (double left : s.leftward) {
    // Tested at every step, because the events let through by Pump and WaitStep can switch the
    // window to mini mode halfway. The sweep is then cut short.
    if (gMiniMode) break;
    // The start is taken before the move and the pump, so the time they use counts towards the
    // step's 20 ms.
    const int64_t start = CurrentWaitClock().NowMs();
    SetLeft(w_.ImageBlob, left);
    Pump();
    WaitStep(start);
  }
  SetLeft(w_.ImageBlob, t.x1);
  Pump();
  for (double left : s.rightward) {
    if (gMiniMode) break;
    const int64_t start = CurrentWaitClock().NowMs();
    SetLeft(w_.ImageBlob, left);
    WaitStep(start);
  }
}

void TransportPart::LayOutTrack(SliderMode mode) {
  // The track is derived from the position label's left edge and the toolbar's width, so both must
  // have their final places before this call. The line and the strip that takes the clicks are set
  // together and have to stay matched.
  const SliderLayout lay = LayOutSlider(mode, Left(w_.Lbl_Pos), Width(w_.Img_Toolbar));
  w_.Line1->SetLine(lay.track.x1, lay.track.x2, lay.track.y1);
  shell::SetTwipsGeometry(w_.Lbl_Line, lay.lineLeft, lay.lineTop, lay.lineWidth, 192);
}

void TransportPart::LayOutMiniTrack() { LayOutTrack(SliderMode::Mini); }

void TransportPart::ShowSliderStuff(bool ReSizeMarks) {
  // With ReSizeMarks set, a slider that is wanted keeps its layout and just has its section marks
  // placed again; otherwise the whole slider is laid out or hidden. The parts that would interfere
  // are halted first, and restored before the marks are placed.
  SetLeft(w_.ImageBlob, ThumbParkedLeft);
  w_.SliderShown = true;
  // Remembered so that restore starts the remote animation again only if this call stopped it. It
  // also suppresses the opening sweep further down.
  const bool effectsStopped = RemoteAnimation().Visible();
  if (effectsStopped) RemoteAnimation().Stopit();
  if (Clouds().Visible()) {
    Clouds().EmptyPlayer();
    Clouds().Hide();
  }
  w_.Timer6.stop();
  // Each way out after this point has to pass through here once, or Timer6 stays stopped and a
  // halted remote animation stays still.
  auto restore = [&] {
    if (effectsStopped) RemoteAnimation().Start(false);
    w_.Timer6.start();
  };
  // The readout goes with the thumb it follows: left up, it would show the time of a clip that is
  // no longer there (an entry without a slider comes after one with it).
  auto hideSlider = [&] {
    // Clearing the menu check as well makes later calls treat the slider as unwanted, until
    // something checks it again.
    w_.SetChecked(menus::mnu_ShowSlider, false);
    for (QWidget* c : {static_cast<QWidget*>(w_.Line1), static_cast<QWidget*>(w_.ImageBlob),
                       static_cast<QWidget*>(w_.Img_MarkIn), static_cast<QWidget*>(w_.Img_MarkOut),
                       static_cast<QWidget*>(w_.Picture4)})
      c->hide();
    w_.Timer5.stop();
  };
  // A line already on screen counts as swept, so the sweep is kept for a slider that newly
  // appears.
  if (shell::Shown(w_.Line1)) w_.SweepDone = true;
  if (NoDurationCaption(shell::Shown(w_.Lbl_Pos), w_.Lbl_Pos->text().toStdString())) {
    hideSlider();
    for (Label* l : {w_.Img_Mark1, w_.Img_Mark2, w_.Img_Mark3}) l->hide();
    restore();
    return;
  }
  const Movie* m = Entry(w_);
  const bool wanted = w_.Checked(menus::mnu_ShowSlider);
  if (wanted) {
    if (!ReSizeMarks) {
      for (Label* l : {w_.Img_Mark1, w_.Img_Mark2, w_.Img_Mark3}) l->hide();
      std::string kind = "GIF";  // no current entry: counted as a still
      if (m) {
        if (m->IsHTML()) w_.Lbl_StreamInfo->hide();
        // Applies to ASF or ASX streams that are loaded in the media player and report that they
        // can't seek. RM entries are left out, since the media player doesn't hold them.
        const bool notSeekable = !m->IsTrueRM() && !w_.Med_Preview->ClipSource().isEmpty() &&
                                 w_.IsASFASXStream() && !w_.Med_Preview->Seekable();
        kind = SliderKind(m->MovieName(), m->IsTrueQT4(), m->IsHTML(), notSeekable);
      }
      if (!KindHasSlider(kind)) {
        hideSlider();
        restore();
        return;
      }
      w_.Timer5.start();
      LayOutTrack(ModeOf(gMiniMode, w_.Checked(menus::mnu_AllDetOff)));
      int32_t colour = 0;
      // A colour setting that can't be read leaves the line in the colour it already has.
      if (ColourFromText(gSettings.DisplayColor(), colour)) w_.Line1->SetColour(ToQColor(colour));
      w_.Lbl_Line->show();
      w_.Lbl_Line->raise();
      w_.Line1->show();
      if (!gMiniMode) {
        w_.Lbl_Pos->show();
        for (Label* l : {w_.Img_Mark1, w_.Img_Mark2, w_.Img_Mark3}) l->hide();
        if (effectsStopped) w_.SweepDone = true;
        w_.ImageBlob->show();
        w_.ImageBlob->raise();
        if (!w_.SweepDone) {
          Sweep();
          w_.SweepDone = true;
          // Clearing the flag makes the ticks that follow glide the thumb from where the sweep
          // left it to the playing position, instead of jumping there.
          w_.GlideDone = false;
        }
        w_.SliderShown = true;
      }
      // Mini mode skips the block above, so a hidden thumb is brought up here.
      if (!shell::Shown(w_.ImageBlob)) {
        w_.ImageBlob->show();
        w_.Line1->show();
        w_.update();
      }
      // Needed a second time because Sweep stops this timer.
      w_.Timer5.start();
    }
  } else {
    w_.Img_MarkIn->hide();
    w_.Img_MarkOut->hide();
    w_.Timer5.stop();
    w_.Line1->hide();
    w_.ImageBlob->hide();
    w_.Picture4->hide();
  }
  // The marks alone (a wanted slider re-marked) go straight to the restore: no mini-mode refit.
  if (gMiniMode && !(wanted && ReSizeMarks)) {
    w_.ResizeincSlider();
    if (!shell::Shown(w_.Line1) && !w_.Med_Preview->ClipSource().isEmpty() && !(m && m->IsTrueRM())) {
      // Growing the window and shrinking it again leaves its size as it was but makes it go
      // through two resizes. The events processed in between let the first one take effect before
      // the second.
      w_.SetSize(w_.Width() + 10, w_.Height() + 10);
      QCoreApplication::processEvents();
      w_.SetSize(w_.Width() - 10, w_.Height() - 10);
    }
  }
  restore();

  // The marks.
  if (!w_.Checked(menus::mnu_ShowSlider)) return;
  // Without a current entry the input keeps its defaults. The placing below dereferences m, so it
  // depends on MarksShown answering false for those defaults.
  MarkShowInput in;
  if (m) {
    in.cdTrack = SubMain::IsSelectedCDTrack();
    in.kind = UCase(ModFile::ExtensionOf(m->MovieName()));
    in.isTrueRM = m->IsTrueRM();
    in.isHTML = m->IsHTML();
    in.isTrueQT4 = m->IsTrueQT4();
    in.positionUnit = w_.Med_Preview->PositionUnit();
  }
  if (!MarksShown(in)) {
    w_.Img_MarkIn->hide();
    w_.Img_MarkOut->hide();
    return;
  }
  const Track t = TrackOf(w_.Line1);
  SetTop(w_.Img_MarkIn, MarkInTop(t, Height(w_.Img_MarkIn)));
  SetTop(w_.Img_MarkOut, MarkOutTop(t, w_.Line1->BorderWidth()));
  const double d = w_.Med_Preview->ClipDurationSeconds();
  std::string in_ = "IN", out = "OUT";
  // The marks are placed from the entry's stored section times as a share of the clip's length.
  // When MarkPct gives no value, that mark keeps its old place. The names are variables because
  // SetposAsPct writes to its marker argument.
  if (auto p = MarkPct(LeadingNumber(m->LoopStart().toString()), d)) SetposAsPct(*p, in_);
  if (auto p = MarkPct(LeadingNumber(m->LoopEnd().toString()), d)) SetposAsPct(*p, out);
  w_.Img_MarkIn->show();
  w_.Img_MarkOut->show();
  w_.Img_MarkIn->raise();
  w_.Img_MarkOut->raise();
}

void TransportPart::mnu_ShowSliderDummy() {
  // The check is flipped first, so the test below reads the new state. Switching on also clears
  // SweepDone, which lets the sweep play again.
  w_.ToggleCheck(w_.Action(menus::mnu_ShowSlider));
  if (w_.Checked(menus::mnu_ShowSlider)) {
    w_.SweepDone = false;
    w_.ShowSliderStuff(false);
    return;
  }
  for (QWidget* c : {static_cast<QWidget*>(w_.Line1), static_cast<QWidget*>(w_.ImageBlob),
                     static_cast<QWidget*>(w_.Img_MarkIn), static_cast<QWidget*>(w_.Img_MarkOut)})
    c->hide();
  w_.Timer5.stop();
  for (Label* l : {w_.Img_Mark1, w_.Img_Mark2, w_.Img_Mark3, w_.Picture4}) l->hide();
}

void TransportPart::ShowSliderMiniMode() {
  w_.Img_MarkIn->hide();
  w_.Img_MarkOut->hide();
  // Entries showing either caption have no length to slide along, so they leave before mini mode
  // is set.
  if (w_.Lbl_Duro->text() == "N/A" || w_.Lbl_Duro->text() == "Radio") return;
  w_.ToggleCheck(w_.Action(menus::mnu_ShowSlider));
  // Must be set before ShowSliderStuff, which reads it to choose the track layout and to skip the
  // sweep.
  gMiniMode = true;
  w_.update();
  w_.setFocus();
  w_.ShowSliderStuff(false);
  if (EntryIsRm() && w_.RealAudio1->RmTogglable()) {
    QCoreApplication::processEvents();
    w_.RealAudio1->RmPlayPause();
    QCoreApplication::processEvents();
  }
  w_.setFocus();
}

// ---- dragging and clicking -----------------------------------------------------------------------

namespace {

// Between mouse events the drag lives in the window's Slide fields. Handlers load a copy, let
// Press or DragStep change it, and store it back. The values here must follow the order of
// DragState's members.
DragState LoadDrag(const FrmFileOpen& w) {
  return {w.SlideFlag, w.SlideGrabX, w.SlidePixelTwips, w.SlideLeft, w.SlideNewLeft, w.SlideDownX};
}
void StoreDrag(FrmFileOpen& w, const DragState& s) {
  w.SlideFlag = s.slideFlag;
  w.SlideGrabX = s.slideGrabX;
  w.SlidePixelTwips = s.slidePixelTwips;
  w.SlideLeft = s.slideLeft;
  w.SlideNewLeft = s.slideNewLeft;
  w.SlideDownX = s.slideDownX;
}
// Takes the left edge and width of the in mark, the out mark and the thumb, so that the ordering
// rules can work on plain numbers. Read it after moving a label, or the rules see the old place.
MarkBoxes BoxesOf(const FrmFileOpen& w) {
  return {Left(w.Img_MarkIn), Width(w.Img_MarkIn), Left(w.Img_MarkOut), Width(w.Img_MarkOut), Left(w.ImageBlob),
          Width(w.ImageBlob)};
}
// Writes back the left edges alone; the widths are input to the rules and stay as they are.
void ApplyBoxes(FrmFileOpen& w, const MarkBoxes& b) {
  SetLeft(w.Img_MarkIn, b.inLeft);
  SetLeft(w.Img_MarkOut, b.outLeft);
  SetLeft(w.ImageBlob, b.thumbLeft);
}

}  // namespace

void TransportPart::ImageBlob_MouseDown(int, int, double X, double) {
  w_.Med_Preview->setPositionUnit(0);
  w_.Timer6.stop();
  SpritesTick(false);
  // Timer3 drives the live preview: while the drag lasts, its ticks seek the player to the thumb.
  if (w_.SliderShown) w_.Timer3.start();
  DragState s = LoadDrag(w_);
  Press(s, X, Left(w_.ImageBlob), Screen().perPixelX);
  StoreDrag(w_, s);
  if (!w_.Med_Preview->ClipSource().isEmpty()) w_.Med_Preview->StopPlayback();
  StopAnimationClip(w_);
}

void TransportPart::ImageBlob_MouseMove(int, int, double X, double) {
  // The following timer is held during the step, so a tick can't put the thumb back at the playing
  // position. It is started again after each move, and the next Timer3 tick stops it once more.
  w_.Timer5.stop();
  DragState s = LoadDrag(w_);
  if (auto left = DragStep(s, X, TrackOf(w_.Line1), Width(w_.ImageBlob))) SetLeft(w_.ImageBlob, *left);
  StoreDrag(w_, s);
  w_.Timer5.start();
}

void TransportPart::Timer3_Timer() {
  w_.Timer5.stop();
  // Live seeking is for the media player; CD and RM entries wait for the release.
  if (BackEnd() != Back::Media) return;
  media::MediaPlayer* p = w_.Med_Preview;
  if (w_.MarkInFlag) {
    // The second is read from the thumb, even for a mark. The marks' move handlers write the
    // thumb's place through ApplyBoxes, and this tick relies on it.
    if (auto s = PosPctToSecs()) p->setSpanStart(*s);
    if (auto s = PosPctToSecs()) p->setPlayPositionSeconds(*s);
    UpdateDigital(3);
  }
  if (w_.MarkOutFlag) {
    if (auto s = PosPctToSecs()) p->setSpanEnd(*s);
    if (auto s = PosPctToSecs()) p->setPlayPositionSeconds(*s);
    UpdateDigital(2);
  }
  if (!w_.MarkInFlag && !w_.MarkOutFlag) {
    if (auto s = PosPctToSecs()) p->setPlayPositionSeconds(*s);
    UpdateDigital(1);
  }
}

void TransportPart::ImageBlob_MouseUp(int Button, int, double X, double) { Release(Button, X); }

void TransportPart::Release(int Button, double X) {
  // Common end of a thumb drag, a click on the strip and a click on a memo point. The thumb must
  // already stand at the target, because the seek reads its place; X serves just to compare with
  // the press position for a CD.
  w_.Timer3.stop();
  w_.Timer5.stop();
  w_.MarkInFlag = w_.MarkOutFlag = w_.SlideFlag = false;
  if (Button == 2 && PlaceMemo(Left(w_.ImageBlob)) != 1) return;
  media::MediaPlayer* p = w_.Med_Preview;
  const Back back = BackEnd();
  if (back == Back::Media) {
    p->StopPlayback();
    if (p->PositionUnit() == 1) p->setPositionUnit(0);
    if (auto s = PosPctToSecs()) p->setPlayPositionSeconds(*s);
  } else if (back == Back::Rm) {
    p->setClipSource("");
    // The RM player seeks in milliseconds, so a thumb at second 12 asks for 12000.
    if (auto s = PosPctToSecs()) w_.RealAudio1->RmSeek(*s * 1000);
    for (int i = 1; i <= 300; ++i)
      if (i % 10 == 0) LetMessagesRun();
  }
  if (back == Back::Cd) {
    // The disc lands on the thumb's second of the track and plays on.
    MCIbas::PauseCD();
    LetMessagesRun();
    int16_t track = 0, minutes = 0, seconds = 0;
    MCIbas::CDPosition(track, minutes, seconds);
    // Minutes and seconds are joined into seconds to compare with the target: 3 minutes 25 becomes
    // 205.
    const int32_t current = int16_t(minutes * 60 + seconds);
    if (auto target = PosPctToSecs()) {
      const CdSeek seek = CdReleaseSeek(X, w_.SlideDownX, current, *target);
      if (seek.forward) {
        MCIbas::ForwardCD(seek.seconds, &w_);
      } else {
        LetMessagesRun();
        MCIbas::RewindCD(seek.seconds, &w_);
        LetMessagesRun();
      }
    }
    LetMessagesRun();
    // Resumes even when no target second was found, so the disc doesn't stay paused. A CD plays on
    // whatever gPreviewPlaying says, unlike the other players.
    MCIbas::ResumeCD();
    w_.BuildButton("PLAYON");
    PlayAnimationClip(w_);
  } else if (gPreviewPlaying) {
    w_.BuildButton("PLAYON");
    if (!p->ClipSource().isEmpty()) p->StartPlayback();
    PlayAnimationClip(w_);
  }
  RestoreTail();
}

void TransportPart::RestoreTail() {
  // Waiting messages are handled before the timers start again, so they run ahead of the first new
  // tick.
  LetMessagesRun();
  w_.Timer5.start();
  SpritesTick(true);
  w_.Timer6.start();
  w_.SlideFlag = false;
}

void TransportPart::Lbl_Line_MouseUp(int Button, int, double X, double) {
  w_.Timer5.stop();
  // Button 2 drops a memo point at the click. If it took the first slot, the code goes on to seek
  // there as well; for the other slots playback is left alone and the following timer resumes.
  if (Button == 2 && PlaceMemo(MemoLeftFromStrip(Left(w_.Lbl_Line), X, Width(w_.Img_Mark3))) != 1) {
    w_.Timer5.start();
    return;
  }
  // X counts from the strip's left edge, so that edge is added: a strip at 300 clicked at 1200
  // puts the thumb at 1500.
  SetLeft(w_.ImageBlob, Left(w_.Lbl_Line) + X);
  // Passing button 0 keeps Release from placing a second memo point for the same click.
  Release(0, Left(w_.Lbl_Line) + X);
  w_.Timer5.start();
}

void TransportPart::Lbl_Line_Click() { w_.MarkInFlag = w_.MarkOutFlag = w_.SlideFlag = false; }

// ---- section marks ---------------------------------------------------------------------------

void TransportPart::MarkIn_MouseDown(int, int, double X, double) {
  w_.Timer6.stop();
  // The thumb is out of sight while the in mark is dragged; MarkIn_MouseUp shows it again, also
  // for a CD track, where this handler stops early.
  w_.ImageBlob->hide();
  if (BackEnd() == Back::Cd) return;
  w_.Med_Preview->setPositionUnit(0);
  LetMessagesRun();
  DragState s = LoadDrag(w_);
  Press(s, X, Left(w_.Img_MarkIn), Screen().perPixelX);
  StoreDrag(w_, s);
  w_.MarkInFlag = true;
  if (!w_.Med_Preview->ClipSource().isEmpty()) w_.Med_Preview->StopPlayback();
  w_.Timer3.start();
  StopAnimationClip(w_);
}

void TransportPart::MarkOut_MouseDown(int, int, double X, double) {
  if (BackEnd() == Back::Cd) return;
  // The in flag is cleared so that Timer3 moves just the end of the section.
  w_.MarkInFlag = false;
  w_.MarkOutFlag = true;
  w_.Timer6.stop();
  w_.Med_Preview->setPositionUnit(0);
  LetMessagesRun();
  DragState s = LoadDrag(w_);
  Press(s, X, Left(w_.Img_MarkOut), Screen().perPixelX);
  StoreDrag(w_, s);
  if (!w_.Med_Preview->ClipSource().isEmpty()) w_.Med_Preview->StopPlayback();
  w_.Timer3.start();
  StopAnimationClip(w_);
}

void TransportPart::MarkIn_MouseMove(int, int, double X, double) {
  // Mouse moves without a drag under way are ignored, so hovering over the mark doesn't shift it.
  if (!w_.SlideFlag) return;
  DragState s = LoadDrag(w_);
  if (auto left = DragStep(s, X, TrackOf(w_.Line1), Width(w_.Img_MarkIn))) SetLeft(w_.Img_MarkIn, *left);
  StoreDrag(w_, s);
  MarkBoxes b = BoxesOf(w_);
  OrderAfterMarkInStep(b);
  ApplyBoxes(w_, b);
  w_.Timer3.start();
  w_.SlideFlag = true;
  w_.MarkInFlag = true;
  w_.Timer5.start();
}

void TransportPart::MarkOut_MouseMove(int, int, double X, double) {
  w_.Timer5.stop();
  if (w_.SlideFlag) {
    DragState s = LoadDrag(w_);
    if (auto left = DragStep(s, X, TrackOf(w_.Line1), Width(w_.Img_MarkOut))) SetLeft(w_.Img_MarkOut, *left);
    StoreDrag(w_, s);
    MarkBoxes b = BoxesOf(w_);
    OrderAfterMarkOutStep(b);
    ApplyBoxes(w_, b);
  }
  w_.Timer5.start();
}

namespace {

// Plays on after a mark release when the preview was playing.
void PlayOnIfPlaying(FrmFileOpen& w) {
  if (!gPreviewPlaying) return;
  w.BuildButton("PLAYON");
  if (!w.Med_Preview->ClipSource().isEmpty()) w.Med_Preview->StartPlayback();
  PlayAnimationClip(w);
}

}  // namespace

void TransportPart::MarkIn_MouseUp(int Button, int, double, double) {
  w_.Timer3.stop();
  w_.Timer5.stop();
  w_.Timer6.start();
  w_.MarkInFlag = w_.MarkOutFlag = w_.SlideFlag = false;
  w_.ImageBlob->show();
  SetLeft(w_.ImageBlob, ThumbLeftAfterMarkInRelease(BoxesOf(w_)));
  Movie* m = Entry(w_);
  const Back back = BackEnd();
  if (back != Back::Cd && m) {
    if (Button == 2) {
      m->LoopStart(Variant::Integer(0));
      w_.SectionToPlay(w_.iCurMov());
      w_.BuildButton("PAUSEON");
      int16_t pct = ToInteger(TimeAsPctUnfmt(0));
      std::string in = "IN";
      SetposAsPct(pct, in);
      w_.Displaymovieinfo(w_.iCurMov());
      return;
    }
    MarkBoxes b = BoxesOf(w_);
    // The order is put right on screen before the time is taken, because PosPctToSecsMark reads
    // the mark's label and would otherwise store the uncorrected place.
    MarkInOrderCheck(b);
    ApplyBoxes(w_, b);
    if (back == Back::Rm) {
      w_.Med_Preview->setClipSource("");
      return;
    }
    w_.Med_Preview->setPositionUnit(0);
    m->LoopStart(Variant::Double(MarkInReleaseValue(PosPctToSecsMark(0), LeadingNumber(m->LoopStart().toString()),
                                                    LeadingNumber(m->LoopEnd().toString()))));
    if (w_.Lbl_Acto->isVisible()) w_.Displaymovieinfo(w_.iCurMov());
    w_.Timer5.start();
    PlayOnIfPlaying(w_);
  }
  LetMessagesRun();
  w_.Timer5.start();
  // This places the marks again from the stored section times, so the new start has to be saved
  // before this point or the mark would go back.
  w_.ShowSliderStuff(false);
  w_.SlideFlag = false;
}

void TransportPart::MarkOut_MouseUp(int Button, int, double, double) {
  w_.Timer3.stop();
  w_.Timer5.stop();
  w_.Timer6.start();
  w_.MarkOutFlag = false;
  w_.SlideFlag = false;
  MarkBoxes b = BoxesOf(w_);
  MarkOutOrderCheck(b);
  ApplyBoxes(w_, b);
  Movie* m = Entry(w_);
  const Back back = BackEnd();
  if (back != Back::Cd && m) {
    if (back == Back::Rm) {
      w_.Med_Preview->setClipSource("");
      return;
    }
    media::MediaPlayer* p = w_.Med_Preview;
    if (Button == 2) {
      // Button 2 resets the section's end to the full length of the clip, then moves the mark to
      // match; the in mark's handler does the same with 0.
      m->LoopEnd(Variant::Double(p->ClipDurationSeconds()));
      w_.SectionToPlay(w_.iCurMov());
      w_.BuildButton("PAUSEON");
      int16_t pct = ToInteger(TimeAsPctUnfmt(ToLong(LeadingNumber(m->LoopEnd().toString()))));
      std::string out = "OUT";
      SetposAsPct(pct, out);
      w_.Displaymovieinfo(w_.iCurMov());
      return;
    }
    p->setPositionUnit(0);
    LetMessagesRun();
    m->LoopEnd(Variant::Double(MarkOutReleaseValue(PosPctToSecsMark(1), LeadingNumber(m->LoopEnd().toString()),
                                                   LeadingNumber(m->LoopStart().toString()),
                                                   p->ClipDurationSeconds())));
    if (w_.Lbl_Acto->isVisible()) w_.Displaymovieinfo(w_.iCurMov());
    // Called after the new end is stored and before playback goes on, so that the section is set
    // from the new value.
    w_.SectionToPlay(w_.iCurMov());
    PlayOnIfPlaying(w_);
  }
  LetMessagesRun();
  w_.Timer5.start();
  w_.ShowSliderStuff(false);
  w_.SlideFlag = false;
}

// ---- memo points -----------------------------------------------------------------------------

int TransportPart::PlaceMemo(double P) {
  // A memo slot is chosen by whether the first two are visible, so hiding a memo point is what
  // frees it. The third's own state isn't asked: if it is chosen while already shown, it simply
  // moves. The slot number is returned because callers treat the first slot differently.
  const int n = ChooseMemo(w_.Img_Mark1->isVisible(), w_.Img_Mark2->isVisible());
  Label* memo = n == 1 ? w_.Img_Mark1 : n == 2 ? w_.Img_Mark2 : w_.Img_Mark3;
  SetLeft(memo, P);
  SetTop(memo, MemoTop(TrackOf(w_.Line1), Height(memo)));
  memo->show();
  memo->raise();
  return n;
}

void TransportPart::Memo_MouseUp(Label* Memo, int Button, int, double X, double) {
  if (Button == 2) {
    Memo->hide();
    SetLeft(Memo, MemoParkedLeft);
    return;
  }
  // The thumb is moved onto the memo point first, since Release seeks to wherever the thumb
  // stands.
  SetLeft(w_.ImageBlob, Left(Memo));
  Release(0, Left(w_.Lbl_Line) + X);
}

}  // namespace vyro::transport
