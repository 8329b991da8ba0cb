// The outside movie viewer: run on a file being imported (the user closes it when seen), found by
// its window title at preview time, and the general start-and-wait of outside programs. Programs
// get an argument vector, never a command line for a shell.
#include "playback/preview_part.h"

#include "base/strings.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/message_window.h"
#include "store/mod_file.h"

namespace vyro::playback {

namespace {
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
const char* const kViewerTitle = " - VyroPlayer Vyro";
}  // namespace

void PreviewPart::ExecuteAndWait(const std::string& program, const std::vector<std::string>& args) {
  // A program that does not start returns at once; nothing is reported.
  process::StartAndWait(program, args);
}

bool PreviewPart::FindMovWindow(const std::string& FileNameToFind) {
  const std::string name = Trim(FileNameToFind);
  auto found = desktop::FindWindow(name + kViewerTitle);
  if (!found) {
    shell::Skip([&] { found = desktop::FindWindow(ModFile::StripExtension(name) + kViewerTitle); });
  }
  if (!found) return false;
  desktop::RaiseWindow(*found);
  return true;
}

bool PreviewPart::PreviewQT4OnAdd(const std::string& FileToPlayIn) {
  const bool onTop = w_.Checked(menus::mnu_StayOnTop);
  if (onTop) w_.OnTop(kFalse);
  // Once "Don't display this message again" is ticked, the answer given with it stands.
  if (!gMovQuestionOff) {
    QuestionFrm question(&w_);
    question.setModal(true);
    if (w_.AskViewerQuestion)
      w_.AskViewerQuestion(question);
    else
      question.exec();
  }
  bool result = false;
  if (gUseMovViewer) {
    const std::string shortPath = SubMain::ShortPathOf(FileToPlayIn);
    if (RemoteControl().Visible()) {
      RemoteControl().Hide();
      w_.SetChecked(menus::mnu_Easy, true);
    }
    shell::Skip([&] { w_.Med_Preview->PausePlayback(); });
    w_.hide();
    // A file that is not there starts nothing: the run counts as not shown.
    const auto viewer = process::Locate(process::Tool::MovieViewer);
    if (!shortPath.empty() && viewer) {
      const int64_t start = now();
      ExecuteAndWait(*viewer, {shortPath});
      result = now() - start >= kViewerShownMs;
    }
  }
  w_.show();
  if (onTop) w_.OnTop(kTrue);
  if (w_.Checked(menus::mnu_Easy))
    RemoteControl().Show();
  else
    RemoteControl().Hide();
  return result;
}

bool PreviewPart::DidPlayAdd() {
  const bool onTop = w_.Checked(menus::mnu_StayOnTop);
  if (onTop) w_.OnTop(kFalse);
  const auto answer =
      dialogs::MsgBox("Did the Movie / Image display Correctly ?\r\n", dialogs::YesNo, "Correct QuickTime Playback");
  if (onTop) w_.OnTop(kTrue);
  if (answer != dialogs::Yes) return false;
  Movie& m = gMovies.Item(w_.iCurMov());
  m.IsTrueQT4(true);
  m.DurationTime(Variant("N/A"));
  m.LoopStart(Variant::Integer(0));
  m.LoopEnd(Variant("N/A"));
  m.LoopForever(false);
  m.DurationFrames(Variant("N/A"));
  m.IsTrueQT4(true);
  return true;
}

}  // namespace vyro::playback

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::ShowNormalWMP(int16_t Indexno) { preview_->ShowNormalWMP(Indexno); }
void FrmFileOpen::ShowStreamWMP(int16_t Indexno) { preview_->ShowStreamWMP(Indexno); }
void FrmFileOpen::AudioDisplayMode(const std::string& What) { preview_->AudioDisplayMode(What); }
void FrmFileOpen::SectionToPlay(int16_t Indexno) { preview_->SectionToPlay(Indexno); }
void FrmFileOpen::WaitForValidDuration() { preview_->WaitForValidDuration(); }
void FrmFileOpen::ExecuteAndWait(const std::string& program, const std::vector<std::string>& args) {
  preview_->ExecuteAndWait(program, args);
}
bool FrmFileOpen::FindMovWindow(const std::string& FileNameToFind) { return preview_->FindMovWindow(FileNameToFind); }
bool FrmFileOpen::PreviewQT4OnAdd(const std::string& FileToPlayIn) { return preview_->PreviewQT4OnAdd(FileToPlayIn); }
bool FrmFileOpen::DidPlayAdd() { return preview_->DidPlayAdd(); }
void FrmFileOpen::SetPreviewClock(std::function<int64_t()> nowMs, std::function<void()> pump) {
  preview_->SetPreviewClock(std::move(nowMs), std::move(pump));
}

}  // namespace vyro
