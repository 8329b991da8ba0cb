#pragma once
#include <QObject>

namespace vyro {
class FrmFileOpen;
namespace remote {

// The remote control panel as the main window reaches it: stopping its animations. Its windows
// (FrmControl, Effects, Form1) are made on first use through shell/windows.h.
class RemotePart : public QObject {
 public:
  explicit RemotePart(FrmFileOpen& window);
  // Nothing of the main window's to connect yet.
  void Connect();

  // Stops the remote's animation (setting "mnu_AniRC" to `animationMenuChecked` when it ran) and
  // empties and hides the clouds window.
  void StopAnimations(bool animationMenuChecked);

 private:
  FrmFileOpen& w_;
};

}  // namespace remote
}  // namespace vyro
