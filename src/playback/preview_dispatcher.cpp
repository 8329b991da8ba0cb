// The preview dispatcher: the one place where the main window starts an entry. It selects the
// entry's row, stops whatever else plays or animates, switches every timer of the window off,
// hands the entry to the back end its flags or its name choose (the outside viewer, an audio-CD
// track, RealMedia, a web page, a stream, a local file), and switches back on only the timers that
// back end needs. Every step runs through step(): a step that fails is skipped and the next runs.
#include "playback/cd_audio.h"
#include "playback/playback_state.h"
#include "playback/preview_part.h"

#include "base/folders.h"
#include "base/strings.h"
#include "editing/import_state.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "store/vyro2.h"
#include "tools/cddb_client.h"

#include <QCoreApplication>
#include <QListWidget>

#include <chrono>

namespace vyro::playback {

namespace {
// The window's switch methods such as FraDetsONOFF and DisabAll are called with these 16-bit
// values, -1 for on and 0 for off, instead of bool.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
}  // namespace

// The name serves only PreviewStepHook, which sees it before the work starts. Hook and work share
// one Skip, so a hook that fails drops the step it announces. Results have to leave through
// captured locals, which keep their initial value when the step fails.
void PreviewPart::step(const char* name, const std::function<void()>& f) {
  shell::Skip([&] {
    if (w_.PreviewStepHook) w_.PreviewStepHook(name);
    f();
  });
}

// Milliseconds on a clock with an arbitrary zero: only the difference of two readings means
// anything, as in the waits that compare now() - start with a limit.
int64_t PreviewPart::now() {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Handling events here can run other handlers of the window in the middle of a preview, so a loop
// that pumps must test its condition again on every pass.
void PreviewPart::pump() {
  if (pump_)
    pump_();
  else
    QCoreApplication::processEvents();
}

// Both are replaced together. An empty function brings back the steady clock or the Qt event loop,
// since now() and pump() test for one on each call.
void PreviewPart::SetPreviewClock(std::function<int64_t()> nowMs, std::function<void()> pumpEvents) {
  clock_ = std::move(nowMs);
  pump_ = std::move(pumpEvents);
}

bool PreviewPart::minimalDetails() { return w_.Checked(menus::mnu_AllDetOff); }

// With minimal details everything is switched off and neither the totals nor the playlist is
// touched. Otherwise withTotals decides whether the collection's total time is worked out too: the
// CD branch passes false, the local web page true.
void PreviewPart::showDetails(bool withTotals) {
  if (minimalDetails()) {
    w_.FraDetsONOFF(kFalse);
    w_.CollDetsONOFF(kFalse);
    w_.Lbl_Pos->hide();
    return;
  }
  w_.FraDetsONOFF(kTrue);
  w_.CollDetsONOFF(kTrue);
  w_.Lbl_Pos->show();
  if (withTotals) w_.CollectionTotTime();
  if (w_.Checked(menus::mnu_Showfillist)) w_.filList->show();
}

// Indexno counts from 1 and the result is 0 on every path, so it tells a caller nothing about
// success. The tests run in a fixed order: viewer flag, CD track, then stream or local, and within
// each of those RealMedia, web page and finally the media player. An entry with several flags goes
// to the first that matches.
int16_t PreviewPart::PreviewMovie(int16_t Indexno, bool /*IsForced: changes nothing*/) {
  // ---- Common opening
  step("Frm_Position.Unload", [&] { w_.UnloadFrm_Position(); });
  // A running show is taken down first. Its clip is emptied before UnloadCover(), because the
  // player is reached through the cover window and cannot be asked once that is gone.
  if (w_.ShowActive) {
    step("frmCover.Med_Saver.ClipSource", [&] {
      if (CoverWindow* c = LoadedCover(); c && c->Med_Saver) c->Med_Saver->setClipSource("");
    });
    step("frmCover.Unload", [&] { UnloadCover(); });
    step("ShowActive", [&] { w_.ShowActive = false; });
    step("TimePlayShow.Disable", [&] { w_.TimePlayShow.stop(); });
  }
  const int count = gMovies.Count();
  if (count >= 1 && !minimalDetails()) {
    step("PlaylistButtons", [&] {
      const bool moves = count >= 2;
      w_.Image1->setVisible(moves);
      w_.Image2->setVisible(moves);
      w_.Image3->show();
      w_.Image4->show();
    });
  }
  step("Effects.Stopit", [&] { RemoteAnimation().Stopit(); });
  // lbl_Novid is parked instead of hidden: a left position of 20000 puts a control out of sight,
  // and ShowNormalWMP likewise reads any smaller value as placed in the window.
  step("HideMarks", [&] {
    w_.Img_MarkIn->hide();
    w_.Img_MarkOut->hide();
    w_.Lbl_Buff->hide();
    shell::SetLeft(w_.lbl_Novid, 20000);
  });
  step("EndAnim", [&] { w_.EndAnim(); });
  step("Med_AudAnim.ClipSource", [&] {
    if (media::MediaPlayer* a = w_.Med_AudAnim) a->setClipSource("");
  });
  // This must come before any back end runs. The stream and release waits pump events, and a timer
  // left running would fire in the middle of them.
  step("Timers.Disable", [&] {
    for (QTimer* t : {&w_.Timer1, &w_.Timer2, &w_.Timer3, &w_.Timer5, &w_.Timer6, &w_.Timer7, &w_.TimePlayShow})
      t->stop();
  });
  // An empty collection has nothing to dispatch: PreviewedEntry becomes 0 for none, both players
  // are parked and the list is cleared.
  if (count == 0) {
    w_.PreviewedEntry = 0;
    step("filList.Hide", [&] { w_.filList->hide(); });
    step("Med_Preview.Park", [&] { shell::SetLeft(w_.Med_Preview, 20000); });
    step("PosNoVid", [&] { w_.PosNoVid(); });
    step("Timer2.Enable", [&] { w_.Timer2.start(); });
    // The command poll goes on over an empty collection too: a file handed over by a second start
    // after one that was refused is added without the user doing anything first.
    step("Timer6.Enable", [&] { w_.Timer6.start(); });
    step("RealAudio1.Park", [&] { shell::SetLeft(w_.RealAudio1, 20000); });
    step("filList.Clear", [&] { w_.filList->clear(); });
    return 0;
  }
  // When the playlist has no rows the preview ends here, with PreviewedEntry unchanged and the
  // timers still off.
  if (w_.filList->count() == 0) return 0;
  step("HideLabels", [&] {
    w_.Lbl_StreamInfo->hide();
    w_.Label2->hide();
  });
  // Each way out below this point, the failed stream included, passes a matching DisabAll(kTrue),
  // directly or through commonClose(). A new branch has to do the same.
  step("DisabAll(False)", [&] { w_.DisabAll(kFalse); });
  step("Lbl_Name.Hide", [&] { w_.Lbl_Name->hide(); });
  // Rows count from 0 and entries from 1, so entry 5 is row 4.
  step("filList.Select", [&] { w_.filList->setCurrentRow(Indexno - 1); });
  w_.PreviewedEntry = Indexno;

  // The flags are the current entry's; the names and the adapters use Indexno.
  const auto current = [&]() -> const Movie* {
    const int cur = w_.iCurMov();
    return cur >= 1 && cur <= gMovies.Count() ? &gMovies.Item(cur) : nullptr;
  };
  // Both pointers may be null, and they are looked up once for the whole dispatch. They point into
  // gMovies, so a step placed before their last use must not remove those entries.
  const Movie* cur = current();
  const Movie* entry = Indexno >= 1 && Indexno <= gMovies.Count() ? &gMovies.Item(Indexno) : nullptr;

  // ---- Branch Q: the outside movie viewer
  if (cur && cur->IsTrueQT4()) {
    step("MCIbas.StopCD", [&] { MCIbas::StopCD(); });
    step("Med_AudAnim.ClipSource", [&] {
      if (media::MediaPlayer* a = w_.Med_AudAnim) a->setClipSource("");
    });
    step("ClearRM", [&] { w_.ClearRM(); });
    // The clip name is cleared until it reads empty, with events handled before each try. The
    // limit of kReleaseTries keeps a player that holds on to its clip from stalling the preview.
    step("Med_Preview.Release", [&] {
      w_.Med_Preview->PausePlayback();
      for (int tries = 0; tries < kReleaseTries && !w_.Med_Preview->ClipSource().isEmpty(); ++tries) {
        pump();
        w_.Med_Preview->setClipSource("");
      }
    });
    // Stays empty when there is no entry or the lookup fails, and an empty name turns off both the
    // window search and the start of the viewer.
    std::string shortName;
    step("ShortPathOf", [&] {
      if (entry) shortName = SubMain::ShortPathOf(entry->Path() + entry->MovieName());
    });
    step("Med_Preview.Park", [&] {
      w_.Med_Preview->hide();
      shell::SetLeft(w_.Med_Preview, 20000);
      if (media::MediaPlayer* a = w_.Med_AudAnim) {
        a->hide();
        shell::SetLeft(a, 20000);
        a->setClipSource("");
      }
      w_.Lbl_Pos->hide();
    });
    // FindMovWindow raises a viewer window that already shows this file; found then keeps a second
    // viewer from being started for it.
    bool found = false;
    step("FindMovWindow", [&] {
      if (!shortName.empty()) found = w_.FindMovWindow(ModFile::FileNameOf(shortName));
      pump();
    });
    // The viewer gets the file's absolute path as its one argument; a file that is not there
    // starts nothing.
    step("MovieViewer.Start", [&] {
      if (found || shortName.empty()) return;
      const auto viewer = process::Locate(process::Tool::MovieViewer);
      if (!viewer) return;
      process::Start(*viewer, {shortName});
    });
    step("EnabledMenus", [&] { w_.EnabledMenus(); });
    // The collection shows as it does for any other entry, its playlist and its details, also
    // when it holds viewer entries only; the entry's own details stay hidden.
    step("Collection", [&] {
      if (minimalDetails() || gMiniMode) return;
      w_.CollDetsONOFF(kTrue);
      if (w_.Checked(menus::mnu_Showfillist)) w_.filList->show();
    });
    step("FraDetsONOFF(False)", [&] { w_.FraDetsONOFF(kFalse); });
    step("DisabAll(True)", [&] { w_.DisabAll(kTrue); });
    step("ShowSliderStuff(False)", [&] { w_.ShowSliderStuff(false); });
    step("gDiscID", [&] { gDiscID.clear(); });
    step("Timer6.Enable", [&] { w_.Timer6.start(); });
    return 0;
  }

  // ---- Branch C: an audio-CD track
  if (SubMain::IsSelectedCDTrack()) {
    step("Med_previewClear", [&] { w_.Med_previewClear(); });
    step("Effects.Stopit", [&] {
      if (RemoteAnimation().Visible()) RemoteAnimation().Stopit();
    });
    step("Form1.Hide", [&] {
      if (Clouds().Visible()) {
        Clouds().EmptyPlayer();
        Clouds().Hide();
      }
    });
    // The caption has to be read before AudioDisplayMode runs, because audioSetUp() rewrites it
    // and clicks the label. Read later, it would show the new state. The remembered answer decides
    // on the extra click near the end of this branch.
    bool animOn = false;
    step("Label2.Caption", [&] { animOn = w_.Label2->text() == "Anim ON"; });
    step("EndAnim", [&] { w_.EndAnim(); });
    step("ClearRM", [&] { w_.ClearRM(); });
    step("Med_Preview.Park", [&] { shell::SetLeft(w_.Med_Preview, 20000); });
    // Muted here and again after the disc lookup, since the steps between click Label2 and may
    // change the animation player. The RealMedia branches take the mute off again.
    step("Med_AudAnim.AudioMuted", [&] {
      if (media::MediaPlayer* a = w_.Med_AudAnim) a->setAudioMuted(true);
    });
    step("Med_previewClear", [&] { w_.Med_previewClear(); });
    step("frmVyroWeb.Unload", [&] { frmVyroWeb().Unload(); });
    step("FadBorder", [&] { w_.FadBorder("Vyro CD-Audio", gStripColour); });
    // Starts the disc. The track comes from the entry at iCurMov(), not from Indexno, so the row
    // must be selected by now: a name "Track05.cda" gives "05" and plays track 5.
    step("AudioDisplayMode(CD)", [&] { w_.AudioDisplayMode("CD"); });
    step("Displaymovieinfo", [&] { w_.Displaymovieinfo(Indexno); });
    step("DisabAll(True)", [&] { w_.DisabAll(kTrue); });
    step("mnu_Audio.Uncheck", [&] {
      if (w_.Checked(menus::mnu_Audio)) w_.SetChecked(menus::mnu_Audio, false);
    });
    // Use counts 0, 1 and 2 get the slider menu ticked; from 3 on the user's own setting is left
    // alone.
    step("NewUserSlider", [&] {
      if (gSettings.NoofUses() < 3) {
        w_.SetChecked(menus::mnu_ShowSlider, true);
        w_.ShowSliderStuff(false);
      }
    });
    step("Details", [&] { showDetails(false); });
    // The disc lookup is left out once CDIdentTried is set, and also while files are being added,
    // when previews follow from the import.
    step("mnu_CDDBIDNow", [&] {
      if (!w_.CDIdentTried && !gAddingMedia) w_.mnu_CDDBIDNow_Click();
    });
    step("Med_AudAnim.AudioMuted", [&] {
      if (media::MediaPlayer* a = w_.Med_AudAnim) a->setAudioMuted(true);
    });
    step("Label2.Click", [&] {
      if (animOn) emit w_.Label2->Click();
    });
    step("Displaymovieinfo", [&] { w_.Displaymovieinfo(w_.iCurMov()); });
    step("ShowSliderStuff(False)", [&] { w_.ShowSliderStuff(false); });
    // In mini mode both timers stay off after a CD track, unlike in commonClose(), which starts
    // them in either mode.
    step("Timers.Enable", [&] {
      if (!gMiniMode) {
        w_.Timer1.start();
        w_.Timer6.start();
      }
    });
    return 0;
  }

  // Only entries that are not CD tracks get here, so a disc still playing from an earlier preview
  // is stopped. The stop clears gCDPlaying through the callback set in playback_state.cpp; the
  // second test in the local RealMedia branch therefore acts only if the flag is still set.
  if (gCDPlaying) {
    step("Label2.Hide", [&] { w_.Label2->hide(); });
    step("MCIbas.StopCD", [&] { MCIbas::StopCD(); });
  }
  // The mark may stand anywhere in path plus name; InStr gives its position, or 0 when it is
  // absent. Without an entry this is false, and the local branches follow.
  const bool stream = entry && InStr(UCase(entry->Path() + entry->MovieName()), "://") > 0;

  if (!stream) {
    if (cur && cur->IsTrueRM()) {
      // ---- Branch L1: local RealMedia
      step("Med_previewClear", [&] {
        w_.Med_previewClear();
        if (gCDPlaying) MCIbas::StopCD();
      });
      step("Med_AudAnim.Clear", [&] {
        if (media::MediaPlayer* a = w_.Med_AudAnim) {
          a->setAudioMuted(false);
          shell::SetLeft(a, 20000);
          a->setClipSource("");
        }
      });
      step("ShowRMFormat", [&] { w_.ShowRMFormat(Indexno); });
      if (gMovies.Count() > 0) {
        step("Displaymovieinfo", [&] {
          if (!gStartupClipPlaying) w_.Displaymovieinfo(Indexno);
        });
        step("FadBorder", [&] { w_.FadBorder("Vyro - Real Media", gStripColour); });
      }
      commonClose(Indexno);
      return 0;
    }
    // The RealMedia control is emptied only now, after the RealMedia branch has returned, since
    // that branch goes on to use it.
    step("ClearRM", [&] { w_.ClearRM(); });
    if (cur && cur->IsHTML()) {
      // ---- Branch L2: a local web page
      step("Med_Preview.ClipSource", [&] { w_.Med_Preview->setClipSource(""); });
      step("ShowWeb", [&] { w_.ShowWeb(); });
      step("Details", [&] { showDetails(true); });
      commonClose(Indexno);
      return 0;
    }
    // ---- Branch L3: any other local entry
    step("ShowNormalWMP", [&] { w_.ShowNormalWMP(Indexno); });
    step("Displaymovieinfo", [&] { w_.Displaymovieinfo(Indexno); });
    step("FadBorder", [&] { w_.FadBorder("Vyroplex Viewer", gStripColour); });
    commonClose(Indexno);
    return 0;
  }

  if (cur && cur->IsTrueRM()) {
    // ---- Branch S1: a RealMedia stream
    step("Med_Preview.ClipSource", [&] { w_.Med_Preview->setClipSource(""); });
    step("MCIbas.StopCD", [&] { MCIbas::StopCD(); });
    step("Med_previewClear", [&] { w_.Med_previewClear(); });
    step("Med_AudAnim.Clear", [&] {
      if (media::MediaPlayer* a = w_.Med_AudAnim) {
        a->setAudioMuted(false);
        a->setClipSource("");
      }
    });
    step("ShowRMFormat", [&] { w_.ShowRMFormat(Indexno); });
    step("Displaymovieinfo", [&] { w_.Displaymovieinfo(Indexno); });
    step("DisabAll(True)", [&] { w_.DisabAll(kTrue); });
    step("filList.Focus", [&] { w_.filList->setFocus(); });
    step("ShowSliderStuff(False)", [&] { w_.ShowSliderStuff(false); });
    if (!minimalDetails()) {
      step("RealAudio1.277", [&] { w_.RealAudio1->dispatchCall(277, {true}); });
      step("StatusTick", [&] { w_.StatusTick = 0; });
    }
    if (gMiniMode) {
      // In mini mode the RealMedia control takes the full window width and the name label gives
      // way to it.
      step("RealAudio1.Width", [&] {
        shell::SetWidth(w_.RealAudio1, w_.Width());
        w_.Lbl_Name->hide();
      });
    }
    // RealMedia and web page streams do not go through commonClose(): only Timer6 starts again,
    // Timer1 stays off and gDiscID is kept.
    step("Timer6.Enable", [&] { w_.Timer6.start(); });
    return 0;
  }
  if (cur && cur->IsHTML()) {
    // ---- Branch S2: a web page given by its address
    step("Med_Preview.ClipSource", [&] { w_.Med_Preview->setClipSource(""); });
    step("Med_previewClear", [&] { w_.Med_previewClear(); });
    step("ClearRM", [&] { w_.ClearRM(); });
    step("ShowWeb", [&] { w_.ShowWeb(); });
    step("Details", [&] {
      if (minimalDetails()) {
        w_.CollDetsONOFF(kFalse);
      } else {
        w_.Displaymovieinfo(Indexno);
        w_.CollDetsONOFF(kTrue);
      }
    });
    step("DisabAll(True)", [&] { w_.DisabAll(kTrue); });
    step("filList.Focus", [&] { w_.filList->setFocus(); });
    step("Timer6.Enable", [&] { w_.Timer6.start(); });
    return 0;
  }
  // ---- Branch S3: any other stream, on the media player
  step("ClearRM", [&] { w_.ClearRM(); });
  // This call returns only after the connection and buffering waits have ended, and events are
  // handled meanwhile.
  step("ShowStreamWMP", [&] { w_.ShowStreamWMP(Indexno); });
  // The clip name serves as the result. An address that failed reads empty and takes the steps
  // below, while a stream that only ran out of waiting time keeps its name and closes like a
  // playing one.
  if (!w_.Med_Preview->ClipSource().isEmpty()) {
    commonClose(Indexno);
    return 0;
  }
  // streamFailure() shows Lbl_StreamInfo after its message, so the label has to be hidden here,
  // once ShowStreamWMP is back.
  step("StreamFailed", [&] {
    w_.Lbl_StreamInfo->hide();
    w_.Lbl_Buff->hide();
  });
  step("FraDetsONOFF(False)", [&] { w_.FraDetsONOFF(kFalse); });
  step("DisabAll(True)", [&] { w_.DisabAll(kTrue); });
  return 0;
}

// Shared ending of the three local branches and of a media player stream that kept its clip. The
// timers come last, so their handlers meet a window that is already set up.
void PreviewPart::commonClose(int16_t Indexno) {
  // This can only mute: with the menu item unticked, the player's sound stays as it was. It
  // follows the load because the back end has already started the clip.
  step("Mute", [&] {
    if (w_.Checked(menus::mnu_Audio)) w_.Med_Preview->setAudioMuted(true);
  });
  // The count is tested again because events handled during the waits could have emptied the
  // collection since the opening.
  step("Displaymovieinfo", [&] {
    if (gMovies.Count() > 0 && !minimalDetails()) w_.Displaymovieinfo(Indexno);
  });
  step("gDiscID", [&] { gDiscID.clear(); });
  step("DisabAll(True)", [&] {
    w_.DisabAll(kTrue);
    w_.filList->setFocus();
  });
  step("ResizeincSlider", [&] {
    if (gMiniMode) w_.ResizeincSlider();
  });
  step("Timers.Enable", [&] {
    w_.Timer1.start();
    w_.Timer6.start();
  });
}

}  // namespace vyro::playback
