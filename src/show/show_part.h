#pragma once
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

#include "show/corvid_stream.h"

namespace vyro {
class FrmFileOpen;
namespace show {

class frm_AudConfig;

// The show sequencer, the status display and the audio animation in the main window: the add-media
// prompt and the animation switch, the status, prompt, animation and show timers, and the members
// that end the animation, enable the menus and refresh the totals.
class ShowPart : public QObject {
 public:
  // Makes the part's controls on `window` and sets its timers.
  explicit ShowPart(FrmFileOpen& window);
  ~ShowPart() override;
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // The menus, the caption labels, the totals and the prompt's pulse (status_window.cpp).
  void EnabledMenus();
  void Updatecoldets();
  void DisableAll();
  void EnableAll();
  void Timer2_Timer();
  // The status timer: the position text, the tool tips and the stream statistics
  // (status_refresh.cpp).
  void Timer1_Timer();
  // The position text brought up to date at once, between the timer's ticks.
  void PositionTextNow();
  // Whether the players still hold an entry other than the highlighted one, whose preview is yet
  // to come; their position and length are then not the current entry's.
  static bool PlayersHoldAnotherEntry(FrmFileOpen& window);
  // The highlight moved to another row: the position text names no length the players do not
  // hold for that row.
  void filList_RowChanged();
  // The entry details panel and the display name (details_window.cpp).
  void Displaymovieinfo(int16_t Indexno);

  // The collection show: Play Collection, its start and the show timer's tick (show_window.cpp).
  void Label22_Click();
  // Whether the program's start is still on its way (its last steps or its start-up clip to come).
  bool StartRunning() const;
  void PlaySh();
  void TimePlayShow_Timer();

  // The audio animation (animation_window.cpp).
  void EndAnim();
  void Label2_Click();
  void Timer4_Timer();
  void Med_AudAnim_EndOfStream();
  void Med_AudAnim_MouseUp(int Button);
  void Med_AudAnim_Click(int Button);
  void Lbl_Oversize_Click();
  void mnu_AudConfigure_Click();
  CorvidStream& Presenter();  // gAnimPresenter, made on first use

  // The clip list editor, opened modally through the window's AudConfigHook.
  void OpenAudConfig();
  bool AudConfigVisible() const;
  void SetAudConfigCaption(const std::string& caption);

 private:
  class PresenterHost;
  FrmFileOpen& w_;
  ProgramRandom random_;
  std::unique_ptr<AnimationHost> presenterHost_;
  std::unique_ptr<CorvidStream> presenter_;
  frm_AudConfig* audConfig_ = nullptr;
  // Play Collection pressed before the start was done: looks for the end of the start.
  QTimer playAfterStart_;
};

}  // namespace show
}  // namespace vyro
