#pragma once
#include <QObject>

#include <cstdint>

namespace vyro {
class FrmFileOpen;
namespace show {

// The show sequencer, the status display and the audio animation in the main window: the add-media
// prompt and the animation switch, the status, prompt and animation timers, and the members that
// end the animation, enable the menus and refresh the totals.
class ShowPart : public QObject {
 public:
  // Makes the part's controls on `window` and sets its timers.
  explicit ShowPart(FrmFileOpen& window);
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // Interim (interim_show.cpp): the show sequencer, status display and audio animation replace
  // them.
  void EndAnim();
  void EnabledMenus();
  void Updatecoldets();
  void DisableAll();
  void EnableAll();
  void Label22_Click();
  void Timer2_Timer();
  void Displaymovieinfo(int16_t Indexno);
  void Label2_Click();

 private:
  FrmFileOpen& w_;
};

}  // namespace show
}  // namespace vyro
