// The Media Settings command and the Position and Size command of the main window.
#include "settings_windows/settings_part.h"

#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "settings_windows/custsize.h"
#include "settings_windows/frm_posit.h"
#include "settings_windows/settings_hooks.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"

#include <QCoreApplication>

namespace vyro::settings_windows {

namespace {

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char can
// hold.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

constexpr const char* kRealZoomWarning =
    "You may experience screen flicker and unexpected results while Zooming a RealMedia Clip\r\n"
    "in this way.\r\n"
    "\r\n"
    "Use the 'Free-Form' zoom mode or 'Right-Click' on the\r\n"
    "Movie itself to activate the Default controls.\r\n";
constexpr const char* kToolHint =
    "Right click on the black space in the toolbar\r\n"
    "to hide the tools. Right click again to re-display\r\n";

// Empties a media player's file, asking again while it still reads back a name (at most 300
// times more).
void ReleaseFile(media::MediaPlayer* p) {
  // The loop runs inside one step, so an exception ends the retries, is logged, and lets the
  // caller carry on.
  Step("ReleaseFile", [&] {
    p->setFileName(QString());
    for (int i = 0; i < 300 && !p->FileName().isEmpty(); ++i) p->setFileName(QString());
  });
}

}  // namespace

// Shuts down playback, effects and the main window, runs the settings window modally, then
// rebuilds the main window's state from the entry. Most actions sit in their own Step, so one
// failure is logged and the rest still run; merging steps would let an early failure skip later
// ones.
void SettingsPart::mnu_Settings_Click() {
  if (custsize_) return;  // the window is already open
  // Refusals: no current entry or a CD track, ".SMI", the outside viewer's entries.
  if (SubMain::IsSelectedCDTrack()) return;
  const int16_t cur = w_.iCurMov();
  // Entries count from 1, so 0 or a negative index means there is nothing to edit.
  if (cur < 1 || cur > gMovies.Count()) return;
  {
    const Movie& m = gMovies.Item(cur);
    if (Upper(ModFile::ExtensionOf(m.MovieName())) == "SMI") return;
    if (m.IsTrueQT4()) return;
  }
  bool remoteShown = false;
  Step("Settings.EndAnim", [&] { w_.EndAnim(); });
  gCurMovieIdx = cur;
  Step("Settings.Med_Preview", [&] {
    w_.Med_Preview->Pause();
    w_.Med_Preview->setFileName(QString());
  });
  Step("Settings.RealAudio1", [&] {
    w_.RealAudio1->RmStop();
    w_.RealAudio1->setRmSource(QString());
    w_.RealAudio1->hide();
  });
  // Repeats the emptying outside the step above, so it is still tried if Pause threw there.
  ReleaseFile(w_.Med_Preview);
  Step("Settings.hidePreview", [&] { w_.Med_Preview->hide(); });
  Step("Settings.StopCD", [&] { MCIbas::StopCD(); });
  // Running timers would go on firing in the event loops of the message boxes and of the modal
  // window. Timer6 and Timer1 are started again further down.
  w_.Timer2.stop();
  w_.Timer1.stop();
  w_.Timer6.stop();
  w_.Timer7.stop();
  Step("Settings.Effects", [&] {
    RemoteAnimation().Stopit();
    w_.SetChecked(menus::mnu_AniRC, false);
    if (Clouds().Visible()) {
      Clouds().EmptyPlayer();
      Clouds().Hide();
      w_.SetChecked(menus::mnu_AniRC, false);
    }
  });
  w_.hide();
  // The remote goes once the main window has: hidden first, it would hand the activation to the
  // main window, whose activation steps show the remote again and start its timers.
  Step("Settings.remote", [&] {
    if (RemoteControl().Visible()) {
      RemoteControl().Hide();
      w_.SetChecked(menus::mnu_Easy, true);
      remoteShown = true;
    }
  });
  const bool onTop = w_.Checked(menus::mnu_StayOnTop);
  // Takes the main window out of stay-on-top while the box is open and puts it back only if the
  // menu item was checked.
  auto hint = [&](const char* text, const char* title) {
    if (onTop) w_.OnTop(0);
    dialogs::MsgBox(text, dialogs::OKOnly | dialogs::Information, title);
    if (onTop) w_.OnTop(-1);
  };
  const bool realMedia = gMovies.Item(cur).IsTrueRM();
  // The hints appear while the use count is 0 to 29 and stop at 30.
  const bool hints = gSettings.NoofUses() < 30;
  if (realMedia) {
    if (onTop) w_.OnTop(0);
    if (hints) dialogs::MsgBox(kRealZoomWarning, dialogs::OKOnly | dialogs::Information, "RealMedia Zoom Warning");
    if (onTop) w_.OnTop(-1);
  }
  if (hints) hint(kToolHint, "Vyro Tool Hint");
  Step("Settings.ClearRM", [&] { w_.ClearRM(); });
  Step("Settings.frmIcon", [&] {
    if (IconFormLoaded()) {
      IconForm().Timer1.stop();
      UnloadIconForm();
    }
  });

  // Set before loading and showing, so that choosing the command again during the modal loop
  // returns at the first check.
  custsize_ = new Custsize(w_);
  Step("Settings.Load", [&] { custsize_->Form_Load(); });
  Step("Settings.Show", [&] { ShowModal(*custsize_); });

  // The window has closed.
  Custsize* c = custsize_;
  // The window object outlives its closing, so its players can still be emptied here before it is
  // deleted.
  Step("Settings.empty", [&] {
    c->Med1->Pause();
    c->Med1->setFileName(QString());
    c->RealAudio1->RmStop();
    c->RealAudio1->setRmSource(QString());
  });
  ReleaseFile(c->Med1);
  Step("Settings.hidePreview2", [&] { w_.Med_Preview->hide(); });
  gStartupPending = false;
  w_.show();
  // custsize_ is still set while these events are handled, so a settings command among them is
  // ignored. It is cleared before the delete so that it never points to a destroyed window.
  QCoreApplication::processEvents();
  w_.Timer6.start();
  custsize_ = nullptr;
  delete c;
  // With an empty list or no selection, the remote, Timer1 and the preview are all left as they
  // are.
  if (gMovies.Count() == 0 || w_.filList_ListIndex() < 0) return;
  if (remoteShown) Step("Settings.remoteBack", [&] { RemoteControl().Show(); });
  // Read again and range-checked, since the selection or the list may have changed while the
  // window was open.
  const int16_t now = w_.iCurMov();
  if (now >= 1 && now <= gMovies.Count()) {
    Movie& m = gMovies.Item(now);
    media::MediaPlayer* p = w_.Med_Preview;
    // The entry keeps its speed in tenths: 10 plays at 1.0 and 15 at 1.5.
    Step("Settings.rate", [&] { p->setRate(m.Playspeed() / 10.0); });
    p->setPositionUnit(0);
    Step("Settings.section", [&] {
      // Touches the player only if it has a section whose end differs from the entry's. With a
      // player end of 20 and an entry of 3 to 12, the section becomes 3 to 12 and playback moves
      // to 3.
      if (p->SelectionEnd() > 0 && m.LoopEnd().toDouble() != p->SelectionEnd()) {
        p->setSelectionEnd(m.LoopEnd().toDouble());
        p->setSelectionStart(m.LoopStart().toDouble());
        p->setPlayPositionSeconds(p->SelectionStart());
      }
    });
    Step("Settings.LoopStart", [&] {
      if (m.LoopStart().toDouble() < 0) m.LoopStart(Variant::Long(0));
    });
    Step("Settings.LoopEnd", [&] {
      if (p->SelectionEnd() > 0) p->setSelectionEnd(m.LoopEnd().toDouble());
    });
  }
  w_.Timer1.start();
  if (w_.Checked(menus::mnu_ShowSlider)) w_.Timer5.start();
  Step("Settings.EnableAll", [&] { w_.EnableAll(); });
  Step("Settings.PreviewMovie", [&] { w_.PreviewMovie(gCurMovieIdx, false); });
  // Comes after the preview has been started, so the menu's mute setting is the last one applied.
  Step("Settings.mute", [&] { w_.Med_Preview->setMute(w_.Checked(menus::mnu_Audio)); });
}

// Stops and hides the remote animation first, then opens the editor, which is modeless, so this
// returns while it is still open.
void SettingsPart::mnu_Position_Click() {
  if (RemoteAnimation().Visible()) {
    w_.SetChecked(menus::mnu_AniRC, false);
    RemoteAnimation().Stopit();
    RemoteAnimation().Hide();
  }
  Frm_Posit().Show();
}

}  // namespace vyro::settings_windows
