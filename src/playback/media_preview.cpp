// One entry on the preview player Med_Preview: a local file, an internet stream with its
// connection and buffering waits, the audio display of sound-only entries and CD tracks, the
// entry's section as the player's span, the short duration wait of an ASX playlist, the stream
// test of the current entry and the release of the player's file.
//
// The waits read a monotonic clock and pump events on every pass (SetPreviewClock), so a change
// of the clock of the day neither ends them at once nor makes them endless.
#include "playback/cd_audio.h"
#include "playback/playback_state.h"
#include "playback/preview_part.h"

#include "base/file_names.h"
#include "base/folders.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "show/status_tick.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/vyro2.h"

#include <QListWidget>

namespace vyro::playback {

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// An ASX playlist is a name of kind "ASX"; a folder or a name that merely holds the letters is not.
bool IsPlaylistName(const std::string& fullName) { return UCase(ModFile::ExtensionOf(fullName)) == "ASX"; }

std::string FullNameOf(const Movie& m) { return m.Path() + m.MovieName(); }

const char* const kStreamError =
    "The Clip could not be played.\r\n"
    "\r\n"
    "Possible causes are either not being connected to the Internet\r\n"
    "or a slow internet connection \\ host site. \r\n"
    "Additionally, the Clip may no longer exist on the server.\r\n"
    "\r\n"
    "If the movie does not play in the next few seconds \r\n"
    "check your connection or the URL.";

}  // namespace

// ---- Local files ----------------------------------------------------------------------------------

void PreviewPart::ShowNormalWMP(int16_t Indexno) {
  media::MediaPlayer* p = w_.Med_Preview;
  Movie* m = Indexno >= 1 && Indexno <= gMovies.Count() ? &gMovies.Item(Indexno) : nullptr;
  const std::string full = m ? FullNameOf(*m) : std::string();
  shell::Skip([&] {
    w_.setCursor(Qt::WaitCursor);
    w_.Label2->hide();
    gAudioDisplayOn = false;
    w_.Lbl_StreamInfo->hide();
  });
  shell::Skip([&] {
    media::MediaPlayer* a = w_.Med_AudAnim;
    a->PausePlayback();
    a->hide();
    a->setClipSource("");
    shell::SetTop(a, 12000);
  });
  // The player lets go of its clip. A new name replaces the clip inside the player at once, so it
  // is released outright only when no name follows: a release just before a load makes the engine
  // stop and start again, for nothing.
  shell::Skip([&] {
    p->hide();
    if (full.empty()) p->setClipSource("");
    p->setStartOnLoad(false);
    p->PausePlayback();
    shell::SetLeft(p, 20000);
  });
  shell::Skip([&] { p->setClipSource(NameToQString(full)); });
  shell::Skip([&] {
    if (IsPlaylistName(full)) {
      p->setCodecDownloadAllowed(true);
      WaitForValidDuration();
      p->show();
      p->StartPlayback();
    } else {
      p->setCodecDownloadAllowed(false);
      p->hide();
    }
  });
  shell::Skip([&] { w_.EnableAll(); });
  // The player's length in seconds, whatever unit the transport left set.
  shell::Skip([&] {
    if (m && m->LoopEnd().toDouble() == 0) m->LoopEnd(Variant::Double(p->ClipDurationSeconds()));
  });
  shell::Skip([&] { w_.Lbl_Pos->setVisible(!minimalDetails()); });
  // The layout sizes and places the video area; a player it put in the window is shown there (it
  // was hidden while the clip loaded), one it parked or left parked stays out of sight.
  shell::Skip([&] {
    w_.PositionAndSize(Indexno, false);
    if (shell::Left(p) < 20000) p->show();
  });
  shell::Skip([&] {
    SectionToPlay(Indexno);
    p->StartPlayback();
    w_.unsetCursor();
  });
  shell::Skip([&] {
    const std::string kind = UCase(ModFile::ExtensionOf(full));
    if (kind == "WAV" || kind == "MP3" || kind == "MID") audioSetUp();
  });
  // The remote's animation comes back: the clouds clip when its window shows, else the sprites.
  shell::Skip([&] {
    if (w_.Checked(menus::mnu_AniRC) && !gMiniMode) RemoteAnimation().Start(Clouds().Visible());
  });
}

// ---- The audio display ------------------------------------------------------------------------------

void PreviewPart::audioSetUp() {
  if (gSettings.CDAutoAnim()) {
    gAudioDisplayOn = true;
    w_.Label2->setText("Anim OFF");
    if (!gMiniMode) w_.Label2->show();
    gAnimsStopped = false;
    emit w_.Label2->Click();
  } else {
    w_.Label2->setText("Anim ON");
    if (!gMiniMode) w_.Label2->show();
    emit w_.Label2->Click();
    w_.Lbl_Pos->show();
  }
}

void PreviewPart::AudioDisplayMode(const std::string& What) {
  if (!gMiniMode) w_.Label2->show();
  if (What == "CD") {
    const Movie& m = gMovies.Item(w_.iCurMov());
    const auto track = static_cast<int16_t>(Val(Right(ModFile::StripExtension(m.MovieName()), 2)));
    MCIbas::PlayCDTrack(track);
    w_.BuildButton("PLAYON");
    w_.ShowSliderStuff(false);
    w_.Lbl_Pos->setVisible(!minimalDetails());
  } else {
    w_.PositionAndSize(w_.iCurMov(), false);
    w_.Med_Preview->hide();
  }
  audioSetUp();
}

// ---- Streams ----------------------------------------------------------------------------------------

void PreviewPart::ShowStreamWMP(int16_t Indexno) {
  media::MediaPlayer* p = w_.Med_Preview;
  if (RemoteAnimation().Visible()) RemoteAnimation().Stopit();
  IconForm().show();
  IconForm().Connecting(true, true);
  w_.setCursor(Qt::WaitCursor);
  w_.EndAnim();
  w_.filList->setEnabled(false);
  w_.FadBorder("Vyro Web Stream", gStripColour);
  p->hide();
  w_.PosNoVid();
  w_.lbl_Novid->show();
  shell::SetLeft(p, 20000);
  if (w_.Lbl_Pos->isVisible()) {
    w_.Lbl_Pos->setText("");
    w_.Lbl_Buff->setText("");
  }
  w_.lbl_Novid->setText("Locating Server....");
  w_.Timer2.start();
  pump();
  p->PausePlayback();
  p->setCodecDownloadAllowed(true);
  w_.DisableAll();
  w_.Timer1.stop();
  w_.DisableMainMenus(kTrue);
  // Option 1045 is kept by the player and changes nothing here.
  shell::SetTop(p, 10000);
  p->hide();
  p->setOption(1045, false);
  p->setClipSource(NameToQString(gMovies.Item(Indexno).MovieName()));
  p->setOption(1045, false);
  if (p->ClipSource().isEmpty()) {
    streamFailure(Indexno);
    return;
  }
  w_.PosNoVid();
  w_.lbl_Novid->setText("Connecting...");
  // An address that fails while it is awaited reads "" at once: nothing more can come, so the
  // waits end there and the failure steps follow.
  const auto failed = [&] { return p->ClipSource().isEmpty(); };
  if (!failed()) {
    int64_t start = now();
    while (!p->DurationKnown() && !failed() && now() - start <= kStreamWaitMs) {
      pump();
      pump();
    }
    p->hide();
    const auto bufferWait = [&](const char* caption) {
      const int64_t begun = now();
      while (p->BufferingPercent() != 100 && !failed()) {
        if (now() - begun > kStreamWaitMs) {
          pump();
          break;
        }
        pump();
        w_.lbl_Novid->setText(QString::fromStdString(caption + std::to_string(p->BufferingPercent()) + "%"));
      }
    };
    bufferWait("Buffering Progress = ");
    if (p->StreamTotal() > 1) bufferWait("Multi Stream Progress = ");
    w_.lbl_Novid->hide();
    w_.Timer2.stop();
    w_.lbl_Novid->setText("");
    p->hide();
    w_.PositionAndSize(Indexno, true);
    p->show();
  }
  // A sound-only stream works without a known length; an address that failed does not work.
  if (failed() || (!p->DurationKnown() && p->ImageHeight() >= 1)) {
    streamFailure(Indexno);
    return;
  }
  w_.EnableAll();
  if (minimalDetails()) shell::SetTop(w_.Lbl_StreamInfo, 5100);
  w_.Lbl_StreamInfo->show();
  SectionToPlay(Indexno);
  w_.unsetCursor();
  w_.Displaymovieinfo(Indexno);
  if (gMiniMode) {
    w_.Lbl_Name->hide();
    w_.Lbl_StreamInfo->hide();
  }
  IconForm().Connecting(false, false);
  IconForm().hide();
  if (w_.Checked(menus::mnu_Easy)) RemoteControl().Show();
}

void PreviewPart::streamFailure(int16_t Indexno) {
  media::MediaPlayer* p = w_.Med_Preview;
  IconForm().Connecting(false, false);
  IconForm().hide();
  if (Indexno == 0) return;
  w_.filList->setEnabled(true);
  w_.unsetCursor();
  w_.EnableAll();
  w_.EndAnim();
  w_.SetChecked(menus::mnu_ShowSlider, false);
  w_.ShowSliderStuff(false);
  w_.lbl_Novid->hide();
  w_.lbl_Novid->setText("");
  w_.Timer2.stop();
  if (Indexno <= gMovies.Count()) {
    const bool onTop = w_.Checked(menus::mnu_StayOnTop);
    if (onTop) w_.OnTop(kFalse);
    dialogs::MsgBox(kStreamError, dialogs::OKOnly + dialogs::Information, "Vyro - Error Playing Stream");
    if (onTop) w_.OnTop(kTrue);
    w_.Lbl_StreamInfo->show();
    if (!p->ClipSource().isEmpty() && p->PlayerErrorCode() != media::MediaPlayer::E_FAIL) p->StartPlayback();
  }
}

// ---- Section, waits, tests --------------------------------------------------------------------------

// Positions and lengths in seconds, whatever unit the transport left set.
void PreviewPart::SectionToPlay(int16_t Indexno) {
  media::MediaPlayer* p = w_.Med_Preview;
  Movie& m = gMovies.Item(Indexno);
  if (m.LoopEnd().toDouble() == 0) m.LoopEnd(Variant::Double(p->ClipDurationSeconds()));
  const double loopEnd = m.LoopEnd().toDouble();
  if (loopEnd != p->SpanEnd()) {
    p->setSpanStart(m.LoopStart().toDouble());
    if (loopEnd > 0) p->setSpanEnd(loopEnd);
    p->setPlayPositionSeconds(p->SpanStart());
  }
  if (m.LoopStart().toDouble() < 0) m.LoopStart(Variant::Double(0));
  p->setSpanStart(m.LoopStart().toDouble());
  p->setSpanEnd(m.LoopEnd().toDouble());
  // A looping entry repeats without end, also while previews do not loop.
  p->setPlayCount(show::PreviewPlayCount(w_.Checked(menus::mnu_Looping), p->PlayCount(), &m));
}

void PreviewPart::WaitForValidDuration() {
  const int cur = w_.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return;
  if (!IsPlaylistName(FullNameOf(gMovies.Item(cur)))) return;
  const int64_t start = now();
  while (!w_.Med_Preview->DurationKnown() && now() - start <= kPlaylistWaitMs) pump();
}

bool PreviewPart::IsASFASXStream() {
  if (gMovies.Count() == 0) return false;
  const int cur = w_.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return false;
  return InStr(UCase(gMovies.Item(cur).MovieName()), "://") > 0;
}

void PreviewPart::Med_previewClear() {
  media::MediaPlayer* p = w_.Med_Preview;
  shell::Skip([&] { shell::SetLeft(p, 20000); });
  if (p->ClipSource().isEmpty()) return;
  // The release clip only makes the player let go of the file it holds; when it is missing the
  // loop below still clears the name.
  shell::Skip([&] { p->setClipSource(NameToQString(ProgramFolderText() + "cdmovie3.m1v")); });
  for (int i = 0; i < kReleaseTries; ++i) {
    if (p->ClipSource().isEmpty()) return;
    shell::Skip([&] {
      p->setCodecDownloadAllowed(false);
      p->setStartOnLoad(false);
      p->setClipSource("");
    });
  }
}

}  // namespace vyro::playback
