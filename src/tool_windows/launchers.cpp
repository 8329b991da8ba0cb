// The menu commands that hand control to another window or program: the About box, the current
// entry's properties and the web pages' display options (modal windows of the information part);
// the converter front end and the sound recorder (started and waited for), the ripper and the
// volume control (started beside the program), and the close and show commands. A program that
// cannot be found or started is not reported: the main window simply comes back. The volume
// control is the exception: nothing else would show for its command, so a box says why.
#include "tool_windows/tools_part.h"

#include "base/strings.h"
#include "info/frm_config.h"
#include "info/frm_view.h"
#include "info/web_opts.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "playback/cd_audio.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "shell/skip.h"

#include <QCoreApplication>
#include <QPushButton>

namespace vyro::tool_windows {

namespace {

void LetEventsRun(int times = 1) {
  for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
}

// How long a program started minimised may take to show its window.
constexpr int kMinimisedWindowWaitMs = 20000;

// Starts a program of the table beside this one; a missing one is skipped.
void StartTool(process::Tool tool) {
  try {
    if (auto program = process::Locate(tool)) process::Start(*program);
  } catch (const std::exception&) {
    // A program that cannot be started is skipped.
  }
}

// Starts a program of the table and waits until it ends; a missing one returns at once.
void StartToolAndWait(process::Tool tool, const std::vector<std::string>& args) {
  try {
    if (auto program = process::Locate(tool)) process::StartAndWait(*program, args);
  } catch (const std::exception&) {
  }
}

// Hides the remote control when it shows, checking "Show Remote Control Unit"; true when it did.
// Called once the main window is hidden: hidden before it, the remote would hand the activation
// to the main window, whose activation steps show the remote again.
bool HideRemote(FrmFileOpen& w) {
  if (!RemoteControl().Visible()) return false;
  RemoteControl().Hide();
  w.SetChecked(menus::mnu_Easy, true);
  return true;
}

}  // namespace

void ToolsPart::mnu_Volume_Click() { StartVolumeControl(false); }

void ToolsPart::StartVolumeControl(bool minimised) {
  std::string why;
  try {
    if (const auto program = process::Locate(process::Tool::VolumeControl)) {
      const process::StartResult started = process::Start(*program);
      if (started.started) {
        if (minimised) desktop::MinimiseWhenShown(started.pid, kMinimisedWindowWaitMs);
        return;
      }
      why = WithFullStop("The volume control \"" + *program + "\" could not be started: " + started.error);
    } else {
      std::string names;
      for (const std::string& n : process::CandidateNames(process::Tool::VolumeControl))
        names += (names.empty() ? "" : " or ") + n;
      why = "No volume control is installed on this computer. Install " + names +
            " to adjust the volume of its sound from here.";
    }
  } catch (const std::exception& e) {
    why = WithFullStop(std::string("The volume control could not be started: ") + e.what());
  }
  bracketOff();
  dialogs::MsgBox(why, dialogs::OKOnly + dialogs::Exclamation, "Vyro Volume Control");
  bracketOn();
}

void ToolsPart::Mnu_Exit_Click() { w_.Label16_Click(); }

void ToolsPart::Mnu_PlayshwithMouse_Click() { w_.Label22_Click(); }

void ToolsPart::mnu_CDTOWAV_Click() {
  w_.ClearRM();
  MCIbas::StopCD();
  w_.Lbl_PauseGraphic_Click();
  w_.Label19_Click();
  StartTool(process::Tool::Ripper);
}

void ToolsPart::mnu_AVIConvert_Click() {
  w_.EndAnim();
  MCIbas::StopCD();
  w_.ClearRM();
  w_.Med_previewClear();
  w_.hide();
  const bool remoteHidden = HideRemote(w_);
  LetEventsRun();
  StartToolAndWait(process::Tool::Converter, {});
  LetEventsRun(2);
  w_.show();
  if (gMovies.Count() > 0) w_.PreviewMovie(w_.iCurMov(), false);
  if (remoteHidden) RemoteControl().Show();
}

void ToolsPart::mnu_WAVEdit_Click() {
  w_.EndAnim();
  w_.Timer7.stop();
  MCIbas::StopCD();
  w_.Med_Preview->Pause();
  w_.hide();
  const bool remoteHidden = HideRemote(w_);
  LetEventsRun(4);
  std::string name;
  const int current = w_.iCurMov();
  if (gMovies.Count() > 0 && current >= 1 && current <= gMovies.Count())
    name = gMovies(current).Path() + gMovies(current).MovieName();
  bracketOff();
  // The name goes to the recorder as one argument, blanks and all.
  StartToolAndWait(process::Tool::SoundRecorder, name.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{name});
  LetEventsRun(2);
  w_.show();
  bracketOn();
  if (!w_.Med_Preview->FileName().isEmpty()) {
    w_.Med_Preview->setEnabled(true);
    w_.Med_Preview->Play();
  }
  if (remoteHidden) RemoteControl().Show();
}

// ---- The information part's windows ---------------------------------------------------------

void ToolsPart::mnu_About_Click() {
  shell::Skip([&] { w_.EndAnim(); });
  shell::Skip([&] { w_.Med_Preview->PausePlayback(); });
  // The status refresh, the prompt pulse and reverse play stay off after the box: another command
  // switches them on again.
  w_.Timer1.stop();
  w_.Timer2.stop();
  w_.Timer7.stop();
  shell::Skip([&] { w_.hide(); });
  shell::Skip([&] {
    info::frmConfig about(&w_);
    about.cmdOK->show();
    about.cmdOK->setEnabled(false);
    bracketOff();
    dialogs::ShowModal(about);
  });
  shell::Skip([&] { LetEventsRun(); });
  shell::Skip([&] { w_.show(); });
  shell::Skip([&] { bracketOn(); });
  shell::Skip([&] {
    if (w_.Med_Preview->FileName().isEmpty()) return;
    w_.BuildButton("PLAYON");
    w_.Med_Preview->Play();
  });
}

void ToolsPart::Mnu_Properties_Click() {
  const int current = w_.iCurMov();
  // The menu offers the command only with a current entry; without one there is nothing to show.
  if (current < 1 || current > gMovies.Count()) return;
  if (gMovies(current).IsTrueQT4()) return;
  w_.Timer7.stop();
  w_.Med_Preview->PausePlayback();
  w_.Med_Preview->setFileName("");
  w_.Med_Preview->hide();
  w_.EndAnim();
  LetEventsRun();
  {
    info::frmView view(&w_);
    gCurMovieIdx = int16_t(current);
    LetEventsRun(2);
    bracketOff();
    dialogs::ShowModal(view);
  }
  bracketOn();
  LetEventsRun();
  if (!SubMain::IsSelectedCDTrack()) w_.PreviewMovie(gCurMovieIdx, false);
  w_.ShowSliderStuff(false);
}

void ToolsPart::mnu_WebOptions_Click() {
  bracketOff();
  {
    info::WebOpts options(&w_);
    dialogs::ShowModal(options);
  }
  bracketOn();
}

}  // namespace vyro::tool_windows
