// The RealMedia preview in the main window: the player RealAudio1 loaded, started cleanly from 0,
// stepped, and emptied and parked again.
#include "playback/realmedia.h"

#include "base/file_names.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "playback/preview_part.h"
#include "info/info_state.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/mod_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

namespace vyro::playback {
namespace {

int& probeWaitMs() {
  static int ms = int(std::chrono::milliseconds(PendingTruth::kWait).count());
  return ms;
}

std::function<void()>& waitPass() {
  static std::function<void()> pass;
  return pass;
}

void pass() {
  if (waitPass()) {
    waitPass()();
    return;
  }
  QCoreApplication::processEvents();
  QThread::msleep(2);
}

// The probe's answer, waited for with events running (bounded): true when it answered.
bool probeAnswered() {
  QDeadlineTimer deadline(probeWaitMs());
  while (gRealPlayerAvailable.running()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (gRealPlayerAvailable.running()) QThread::msleep(2);
  }
  return true;
}

// The player holds a clip only after the probe has answered yes; nothing here waits for it.
bool playerInUse() { return gRealPlayerAvailable.settled() && gRealPlayerAvailable; }

bool currentIsStream(FrmFileOpen& w) {
  const int cur = w.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return false;
  const Movie& m = gMovies.Item(cur);
  return InStr(UCase(m.Path() + m.MovieName()), "://") > 0;
}

// One step of the preview: pause, move to what `target` makes of the position, play, and pause
// with the pause button drawn when the player cannot pause after that.
void step(FrmFileOpen& w, bool needsLength, const std::function<int32_t(int32_t, int32_t)>& target, bool trap) {
  realplayer::RealPlayer& p = *w.RealAudio1;
  auto run = [trap](auto&& f) {
    if (trap) shell::Skip(f);
    else f();
  };
  if (needsLength) {
    bool hasLength = true;
    run([&] { hasLength = p.RmLength() > 0; });
    if (!hasLength) return;
  }
  int32_t position = 0;
  run([&] { p.RmPause(); });
  run([&] { position = p.RmPosition(); });
  run([&] { p.RmSeek(target(position, p.RmLength())); });
  run([&] { p.RmPlay(); });
  run([&] {
    if (!p.RmPausable()) {
      p.RmPause();
      w.BuildButton("PAUSEON");
      QCoreApplication::processEvents();
    }
  });
}

int32_t forward(int32_t p, int32_t length, int32_t by) { return length < p + by ? length : p + by; }
int32_t back(int32_t p, int32_t by) { return p - by < 0 ? 0 : p - by; }

}  // namespace

int SetRealMediaProbeWaitMs(int ms) {
  std::swap(probeWaitMs(), ms);
  return ms;
}

std::function<void()> SetRealMediaWaitPass(std::function<void()> p) {
  std::swap(waitPass(), p);
  return p;
}

void PreviewPart::ClearRM() {
  watchedRmClip_.clear();
  if (!playerInUse()) return;
  realplayer::RealPlayer& p = *w_.RealAudio1;
  shell::Skip([&] { p.RmRepeat(false); });
  shell::Skip([&] { p.RmPause(); });
  shell::Skip([&] { p.RmStop(); });
  shell::Skip([&] { p.setRmSource(""); });
  shell::Skip([] { QCoreApplication::processEvents(); });
  shell::Skip([&] { shell::SetLeft(&p, 20000); });
  shell::Skip([&] { p.hide(); });
  shell::Skip([&] {
    for (int n = 1; !p.RmSource().isEmpty() && n <= 1000; ++n) p.setRmSource("");
  });
}

void PreviewPart::WatchRealMediaClip(const std::string& clip) { watchedRmClip_ = clip; }

void PreviewPart::RealAudio1_Failed() {
  if (watchedRmClip_.empty() || !w_.RealAudio1->RmSource().isEmpty()) return;
  watchedRmClip_.clear();
  SayRealMediaFailure();
}

void PreviewPart::SayRealMediaFailure() {
  const bool onTop = w_.Checked(menus::mnu_StayOnTop);
  if (onTop) w_.OnTop(0);
  dialogs::MsgBox(w_.RealAudio1->errorText().toStdString(), dialogs::Exclamation, "Vyro Viewer");
  if (onTop) w_.OnTop(-1);
}

}  // namespace vyro::playback

namespace vyro {

using playback::probeAnswered;

void FrmFileOpen::RMSourceClip(const std::string& ClipName) {
  if (!playback::playerInUse()) return;
  realplayer::RealPlayer& p = *RealAudio1;
  if (p.RmStoppable()) p.RmStop();
  p.setRmSource("");
  RMEndCount = 0;
  p.show();
  p.setRmSource(NameToQString(ClipName));
  if (p.RmSource().isEmpty() && !p.errorText().isEmpty()) {
    // A clip that is not there or does not open: said once, and nothing to wait for.
    preview_->SayRealMediaFailure();
    return;
  }
  // A stream opens as it comes: when it turns out to hold nothing playable, or a clip breaks off
  // later, the player's failure event says so.
  preview_->WatchRealMediaClip(ClipName);
  p.RmPlay();
  if (InStr(UCase(ClipName), "://") > 0) return;  // a stream plays as it comes
  // A local clip starts again cleanly from 0 once it plays; one count bounds both waits.
  int n = 0;
  while (p.RmPosition() <= 0) {
    if (++n > 1000) break;
    playback::pass();
  }
  p.RmPause();
  p.RmSeek(0);
  while (p.RmPosition() != 0) {
    if (++n > 1000) break;
  }
  p.RmPlay();
  p.RmSoundOff(false);
  p.RmPlayCount(32000);
}

void FrmFileOpen::ShowRMFormat(int16_t Indexno) {
  const bool answered = probeAnswered();
  if (answered && gRealPlayerAvailable) {
    if (!gWebURL.empty() && frmVyroWeb().Visible()) frmVyroWeb().Unload();
    auto* anim = findChild<media::MediaPlayer*>("Med_AudAnim");
    shell::SetLeft(Med_Preview, 20000);
    Med_Preview->setClipSource("");
    if (anim) anim->setAudioMuted(false);
    Med_Preview->setAudioMuted(false);
    Picture4->hide();
    shell::SetLeft(Med_Preview, 20000);
    Med_Preview->hide();
    gAudioDisplayOn = false;
    Label2->hide();
    gAnimsStopped = true;
    if (anim) {
      anim->hide();
      shell::SetLeft(anim, 20000);
    }
    RealAudio1->displayCall(275, true);
    const Movie& m = gMovies.Item(Indexno);
    RMSourceClip(playback::currentIsStream(*this) ? m.MovieName() : m.Path() + m.MovieName());
    RealAudio1->displayCall(299, true);
    RealAudio1->setRmViewFlag(true);
    RealAudio1->displayCall(289);
    PositionAndSize(Indexno, false);
    if (ModFile::ExtensionOf(UCase(m.Path() + m.MovieName())) == "RA") {
      if (gSettings.CDAutoAnim()) {
        gAnimClipPlaying = false;
        gAudioDisplayOn = true;
        Label2->setText("Anim OFF");
        if (!gMiniMode) Label2->show();
        gAnimsStopped = false;
        emit Label2->Click();
        Timer4.start();
      } else {
        Label2->setText("Anim ON");
        if (!gMiniMode) Label2->show();
        emit Label2->Click();
        Lbl_Pos->show();
      }
    }
    if (playback::currentIsStream(*this)) {
      Lbl_StreamInfo->show();
    } else {
      Lbl_StreamInfo->hide();
      if (Checked(menus::mnu_AniRC) && !gMiniMode) RemoteAnimation().Start(false);
    }
    RealAudio1->RmPlay();
    return;
  }
  const bool onTop = Checked(menus::mnu_StayOnTop);
  if (onTop) OnTop(0);
  dialogs::MsgBox("RealMedia Is not installed on this system.\r\n"
                  "Please install RealPlayer V8 or better to play this type of movie.",
                  dialogs::Information, "RealPlayer not installed");
  if (onTop) OnTop(-1);
  // Only a probe that said RealMedia cannot play takes the entry out; without an answer it stays.
  if (!answered || !gRealPlayerAvailable.answered()) return;
  Removeit();
  if (gMovies.Count() == 0) FraDetsONOFF(0);
}

void FrmFileOpen::RMAdv5secs() {
  playback::step(*this, true, [](int32_t p, int32_t len) { return playback::forward(p, len, 5000); }, true);
}
void FrmFileOpen::RMAdv1sec() {
  playback::step(*this, true, [](int32_t p, int32_t len) { return playback::forward(p, len, 1000); }, true);
}
void FrmFileOpen::RmRew1Sec() {
  playback::step(*this, false, [](int32_t p, int32_t) { return playback::back(p, 1000); }, false);
}
void FrmFileOpen::RMRew5Secs() {
  playback::step(*this, false, [](int32_t p, int32_t) { return playback::back(p, 5000); }, true);
}

}  // namespace vyro
