// The collection show on the program's windows: Play Collection, the show timer's tick over the
// show window, the hand-over windows, the main window and the remote control.
#include "show/show_part.h"

#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "playback/show_rm.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "show/frm_cover.h"
#include "show/show_events.h"
#include "show/show_player_setup.h"
#include "show/show_sequencer.h"
#include "show/show_state.h"
#include "settings_windows/custsize.h"
#include "settings_windows/settings_windows_state.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "base/strings.h"
#include "store/error_log.h"
#include "store/vyro2.h"
#include "transport/transport_state.h"
#include "shell/skip.h"

#include <QCoreApplication>
#include <QApplication>

namespace vyro::show {

namespace {

// The program's windows as the show's tick sees them.
class ProgramShow : public ShowEntries,
                    public ShowPlayer,
                    public ShowHandOver,
                    public ShowMainWindow,
                    public ShowRemote {
 public:
  explicit ProgramShow(FrmFileOpen& w) : w_(w) {}

  // ShowEntries
  int Count() override { return gMovies.Count(); }
  Movie& Item(int index) override { return gMovies.Item(index); }

  // ShowPlayer: the show window, made and loaded on first use.
  bool SetUpAndStart(int index) override {
    Cover();
    frmCover* c = LoadedShowWindow();
    return SetUpShowPlayer(gMovies.Item(index), c->Members(), c->Surface());
  }
  // At the end of the show a window that is not loaded holds nothing to release.
  void Pause() override {
    if (CoverWindow* c = LoadedCover()) c->Med_Saver->Pause();
  }
  bool HoldsFile() override { return LoadedCover() && !LoadedCover()->Med_Saver->FileName().isEmpty(); }
  void ClearFile() override {
    if (CoverWindow* c = LoadedCover()) c->Med_Saver->setFileName("");
  }
  void HideWindow() override {
    if (CoverWindow* c = LoadedCover()) c->Hide();
  }
  void UnloadWindow() override { UnloadCover(); }

  // ShowHandOver
  void ShowWebPlshow(int index) override { w_.ShowWebPlshow(int16_t(index)); }
  void ShowRMFile(int index) override { ShowRMWindow().ShowRMFile(int16_t(index)); }
  // The media settings window's player lets go of its file before a RealMedia entry plays.
  void ClearSettingsPlayer() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* c = dynamic_cast<settings_windows::Custsize*>(top); c && c->Med1) c->Med1->setFileName("");
  }
  void HideUnloadRealMedia() override {
    if (ShowRMWindowLoaded()) {
      ShowRMWindow().hide();
      UnloadShowRMWindow();
    }
  }
  void HideUnloadWeb() override { frmVyroWeb().Unload(); }

  // ShowMainWindow
  bool LoopCollections() override { return w_.Checked(menus::mnu_LoopCollectionsOnPlayback); }
  bool StayOnTop() override { return w_.Checked(menus::mnu_StayOnTop); }
  void PumpEvents() override { ShowPumpEvents(); }
  void SetPreviewPlaying() override { gPreviewPlaying = true; }
  void EnableStatusTimers() override {
    w_.Timer1.start();
    w_.Timer6.start();
  }
  void StopShowTimer() override { w_.TimePlayShow.stop(); }
  void ShowMain() override { w_.show(); }
  void OnTop(bool on) override { w_.OnTop(on ? -1 : 0); }
  void DefaultPointer() override { w_.unsetCursor(); }
  void PreviewMovie(int index) override { w_.PreviewMovie(int16_t(index), true); }
  void LogError(const std::string& text) override { SubMain::LogError(text, false, false); }

  // ShowRemote
  bool Visible() override { return RemoteControl().Visible(); }
  void Hide() override { RemoteControl().Hide(); }

 private:
  FrmFileOpen& w_;
};

}  // namespace

void ShowPart::TimePlayShow_Timer() {
  // A tick that comes while a player waits for its clip to open is let pass: the show's next
  // step could open another clip inside that wait.
  if (media::OpenWaiting()) return;
  // Every tick leaves the show window to be released before the next preview.
  w_.ShowActive = true;
  SharedShowValues shared;
  ProgramShow program(w_);
  ShowHosts hosts{program, program, program, program, program};
  gShowState.gShowCleanupDue = true;
  ShowTick(gShowState, hosts);
  gShowState.gShowCleanupDue = w_.ShowActive;
}

bool ShowPart::StartRunning() const { return SubMain::StartPending() || w_.IntroEnder.isActive(); }

void ShowPart::Label22_Click() {
  // Play Collection while the program's start is still on its way waits for the start: the start
  // ends with a preview of its own, which ends any show it finds running. The show then starts
  // from the event loop once the start is done.
  if (StartRunning()) {
    if (!playAfterStart_.isActive()) playAfterStart_.start();
    return;
  }
  playAfterStart_.stop();
  switch (CheckPlayCollection(gMovies)) {
    case PlayCollectionStart::AddMedia:
      w_.NonLoaded();
      return;
    case PlayCollectionStart::Nothing:
      return;
    case PlayCollectionStart::Start:
      break;
  }
  shell::Skip([&] {
    w_.Timer6.stop();
    w_.Timer7.stop();
  });
  shell::Skip([&] { w_.Med_Preview->Pause(); });
  shell::Skip([&] { w_.hide(); });
  shell::Skip([&] {
    w_.RealAudio1->RmStop();
    w_.RealAudio1->setRmSource("");
    w_.RealAudio1->hide();
    w_.ClearRM();
  });
  bool remoteWasVisible = false;
  shell::Skip([&] {
    remoteWasVisible = RemoteControl().Visible();
    if (remoteWasVisible) RemoteControl().Hide();
  });
  shell::Skip([&] { PlaySh(); });
  shell::Skip([&] {
    if (ShowRMWindowLoaded()) {
      ShowRMWindow().RealAudio1->RmStop();
      ShowRMWindow().RealAudio1->setRmSource("");
      ShowRMWindow().hide();
    }
  });
  shell::Skip([&] { w_.unsetCursor(); });
  shell::Skip([&] {
    if (remoteWasVisible) RemoteControl().Show();
  });
}

void ShowPart::PlaySh() {
  bool anyNotCd = false;
  for (const Movie& m : gMovies) anyNotCd = anyNotCd || UCase(ModFile::ExtensionOf(m.MovieName())) != "CDA";
  if (!anyNotCd) return;
  shell::Skip([&] {
    if (Clouds().Visible()) {
      Clouds().EmptyPlayer();
      Clouds().Hide();
    }
  });
  shell::Skip([&] { RemoteAnimation().Stopit(); });
  shell::Skip([&] { MCIbas::StopCD(); });
  shell::Skip([&] { w_.EndAnim(); });
  gStartupPending = false;
  shell::Skip([&] {
    if (RemoteControl().Visible()) RemoteControl().Hide();
  });
  shell::Skip([&] {
    if (!ShowsRemoteTip(gSettings.NoofUses())) return;
    if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(0);
    dialogs::MsgBox("Right click to activate the Remote Control.\r\n", dialogs::Information, "Vyro - Information");
    if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(-1);
  });
  shell::Skip([&] {
    if (w_.Med_Preview->FileName().isEmpty()) return;
    w_.Med_Preview->Pause();
    w_.Med_Preview->setFileName("");
    w_.Med_Preview->setVisible(false);
  });
  w_.Timer1.stop();
  w_.Timer2.stop();
  gShowState.gViewMode = 2;
  gShowState.gCurMovieIdx = 1;
  ShowPumpEvents();
  w_.hide();
  gShowState.ResetForStart();
  gCurMovieIdx = gShowState.gCurMovieIdx;
  w_.TimePlayShow.start();
}

}  // namespace vyro::show
