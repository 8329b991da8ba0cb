// The video area of the main window: where the players go for a newly shown entry, the clip's
// natural box, and the prompt of an empty area. The geometry is worked out by skin::VideoLayout
// and skin::NoVideoPromptPlace; these members read the window and apply the result.
#include "skin/skin_part.h"

#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "show/show_state.h"
#include "show/status_tick.h"
#include "skin/skin_state.h"
#include "skin/video_layout.h"
#include "skin/whole_twips.h"
#include "store/collection.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QVariant>

namespace vyro::skin {

namespace {

// An empty value becomes an invalid QVariant; the others keep their type, so false reaches the
// player as a bool and not as 0.
QVariant ToQVariant(const PlayerStep::Value& v) {
  if (const bool* b = std::get_if<bool>(&v)) return QVariant(*b);
  if (const int* i = std::get_if<int>(&v)) return QVariant(*i);
  if (const double* d = std::get_if<double>(&v)) return QVariant(*d);
  return {};
}

// A field left unset keeps the control as it is. Visibility goes last, so a control appears
// already in its new box.
void Apply(QWidget* w, const Placement& p) {
  if (p.left) shell::SetLeft(w, *p.left);
  if (p.top) shell::SetTop(w, *p.top);
  if (p.width) shell::SetWidth(w, NonNegative(*p.width));
  if (p.height) shell::SetHeight(w, NonNegative(*p.height));
  if (p.visible) w->setVisible(*p.visible);
}

}  // namespace

TwipsSize SkinPart::NaturalRM() const {
  // An answer that is no number counts as 0, since QVariant::toInt() returns 0 for it.
  const QVariant w = w_.RealAudio1->dispatchGet(265), h = w_.RealAudio1->dispatchGet(266);
  return skin::SizeRM(w.toInt(), h.toInt(), Screen().perPixelX, Screen().perPixelY);
}

TwipsSize SkinPart::NaturalWM() const {
  const QVariant w = w_.Med_Preview->dispatchGet(1001), h = w_.Med_Preview->dispatchGet(1002);
  return skin::SizeWMStream(w.toInt(), h.toInt(), Screen().perPixelX, Screen().perPixelY);
}

void SkinPart::SizeRM() {
  const TwipsSize s = NaturalRM();
  shell::SetWidth(w_.RealAudio1, NonNegative(s.width));
  shell::SetHeight(w_.RealAudio1, NonNegative(s.height));
}

void SkinPart::SizeWMStream() {
  const TwipsSize s = NaturalWM();
  shell::SetWidth(w_.Med_Preview, NonNegative(s.width));
  shell::SetHeight(w_.Med_Preview, NonNegative(s.height));
}

// Takes its facts from two entries that can differ: the current one gives the name and the kind,
// while Indexno gives the own box, the speed and the play count. Both count from 1. For an Indexno
// out of range, such as 0, the box and speed keep the input's defaults and the play count is asked
// for with no entry.
VideoLayoutInput SkinPart::LayoutInput(int Indexno, bool IsStream) {
  VideoLayoutInput in;
  in.mode = w_.Checked(menus::mnu_AllDetOff) ? DetailsMode::Minimal : DetailsMode::Normal;
  in.showPlaylist = w_.Checked(menus::mnu_Showfillist);
  in.isStream = IsStream;
  in.miniMode = gMiniMode;
  in.cdAutoAnim = gSettings.CDAutoAnim();
  const int cur = w_.iCurMov();
  if (cur >= 1 && cur <= gMovies.Count()) {
    const Movie& m = gMovies.Item(cur);
    in.currentName = m.MovieName();
    in.currentIsTrueRM = m.IsTrueRM();
  }
  const Movie* entry = Indexno >= 1 && Indexno <= gMovies.Count() ? &gMovies.Item(Indexno) : nullptr;
  if (entry) {
    in.entryIsTrueRM = entry->IsTrueRM();
    in.own = {entry->DispChange(), entry->Dsize(), entry->Vsize(), entry->XPos(), entry->Ypos()};
    in.playspeed = entry->Playspeed();
  }
  // The count a preview of the entry would give it: a looping entry keeps repeating when the
  // layout changes without a fresh preview.
  in.playCount = show::PreviewPlayCount(w_.Checked(menus::mnu_Looping), 0, entry);
  in.windowWidth = w_.Width();
  in.markerLeft = shell::Left(w_.LblMarker);
  in.label5Left = shell::Left(w_.Label5);
  in.label5Width = shell::Width(w_.Label5);
  in.nameTop = shell::Top(w_.Lbl_Name);
  in.nameHeight = shell::Height(w_.Lbl_Name);
  in.nameWidth = shell::Width(w_.Lbl_Name);
  // Both sizes are read on each call, before the layout has decided which player gets a box.
  in.rmNatural = NaturalRM();
  in.wmNatural = NaturalWM();
  return in;
}

void SkinPart::PositionAndSize(int Indexno, bool IsStream) {
  // The whole plan is made before anything moves, because LayoutInput() reads the same window that
  // the lines below change. The order is then panels, animation, boxes, player steps, playlist,
  // and last the play button and Timer1.
  const VideoLayoutPlan plan = VideoLayout(LayoutInput(Indexno, IsStream));
  const int16_t onOff = plan.detailsShown ? -1 : 0;
  FraDetsONOFF(onOff);
  CollDetsONOFF(onOff);
  w_.Lbl_Pos->setVisible(plan.lblPosVisible);
  if (plan.audioCaption) w_.FadBorder("Vyro Viewer - Audio", gStripColour);
  // If the plan names neither Start nor Stop, a running animation is left running and a stopped
  // one stopped.
  if (plan.anim == AnimChange::Start) {
    gAudioDisplayOn = true;
    w_.Label2->setText("Anim ON");
    w_.Timer4.start();
    gAnimsStopped = false;
  } else if (plan.anim == AnimChange::Stop) {
    w_.Timer4.stop();
    gAudioDisplayOn = false;
    gAnimsStopped = true;
  }
  if (plan.label2Visible) w_.Label2->setVisible(*plan.label2Visible);

  // Boxes go on before the steps run, so a step that shows or starts a player finds it in its new
  // place.
  Apply(w_.RealAudio1, plan.realAudio1);
  Apply(w_.Med_Preview, plan.medPreview);
  if (plan.nameLeft) shell::SetLeft(w_.Lbl_Name, *plan.nameLeft);
  if (plan.nameVisible) w_.Lbl_Name->setVisible(*plan.nameVisible);
  if (plan.streamInfoTop) shell::SetTop(w_.Lbl_StreamInfo, *plan.streamInfoTop);

  // Run strictly in plan order: a hide, a call, a message pass and a show depend on each other.
  for (const PlayerStep& s : plan.steps) {
    QWidget* widget = s.player == Player::RealAudio1 ? static_cast<QWidget*>(w_.RealAudio1)
                                                     : static_cast<QWidget*>(w_.Med_Preview);
    switch (s.op) {
      case PlayerStep::Op::Set:
        // A refused value (a rate the player cannot take) keeps the player's own.
        if (s.player == Player::MedPreview) w_.Med_Preview->dispatchSet(s.member, ToQVariant(s.value));
        else w_.RealAudio1->dispatchSet(s.member, ToQVariant(s.value));
        break;
      case PlayerStep::Op::Call: {
        QVariantList args;
        // No value means a call without arguments, which differs from passing one empty argument.
        if (!std::holds_alternative<std::monostate>(s.value)) args << ToQVariant(s.value);
        if (s.player == Player::RealAudio1) w_.RealAudio1->dispatchCall(s.member, args);
        else w_.Med_Preview->dispatchCall(s.member, args);
        break;
      }
      case PlayerStep::Op::Hide: widget->hide(); break;
      case PlayerStep::Op::Show: widget->show(); break;
      // Waiting events are handled here, between two steps, so event handlers can run while the
      // layout is half applied.
      case PlayerStep::Op::MessagePass: QCoreApplication::processEvents(); break;
    }
  }

  // Set only when the plan shows the playlist; a hidden one keeps its height.
  if (plan.filListHeight) shell::SetHeight(w_.filList, *plan.filListHeight);
  w_.filList->setVisible(plan.filListVisible);
  w_.filList->setEnabled(true);
  if (plan.showSlider) w_.ShowSliderStuff(false);
  if (plan.focusWindow) w_.setFocus();
  w_.BuildButton("PLAYON");
  w_.Timer1.start();
}

void SkinPart::PosNoVid() {
  NoVideoPromptInput in;
  in.windowWidth = w_.Width();
  in.windowHeight = w_.Height();
  // Qt reports false here while the window itself is hidden, and the prompt is then centred as if
  // there were no playlist.
  in.playlistVisible = w_.filList->isVisible();
  in.entries = gMovies.Count();
  in.playlistLeft = shell::Left(w_.filList);
  in.playlistWidth = shell::Width(w_.filList);
  in.promptWidth = shell::Width(w_.lbl_Novid);
  in.promptHeight = shell::Height(w_.lbl_Novid);
  const PromptPlace p = NoVideoPromptPlace(in);
  shell::SetLeft(w_.lbl_Novid, p.left);
  shell::SetTop(w_.lbl_Novid, p.top);
}

}  // namespace vyro::skin

namespace vyro {

// The window's members only pass the call on; skin_ has to be set before the first one.
void FrmFileOpen::PositionAndSize(int Indexno, bool IsStream) { skin_->PositionAndSize(Indexno, IsStream); }
void FrmFileOpen::SizeRM() { skin_->SizeRM(); }
void FrmFileOpen::SizeWMStream() { skin_->SizeWMStream(); }
void FrmFileOpen::PosNoVid() { skin_->PosNoVid(); }

}  // namespace vyro
