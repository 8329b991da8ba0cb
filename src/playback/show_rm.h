#pragma once
#include <QWidget>

#include <cstdint>

namespace vyro {
namespace realplayer {
class RealPlayer;
}

// FrmShowRM: the show's RealMedia window, a borderless black window over the whole screen with
// one RealMedia player. The show sequencer hands it an entry and waits for gShowClipDone; the
// remote control steers it while gRealShowActive is true.
class FrmShowRM : public QWidget {
 public:
  FrmShowRM();
  ~FrmShowRM() override;

  // Shows and plays entry `Indexno` (1-based): full screen, at the clip's natural size, or in a
  // square of the entry's Playsize twips, centred.
  void ShowRMFile(int16_t Indexno);
  void RMPause();
  void RMPlay();
  // The end of the clip (also the player's event 26): reported once, unless the remote control's
  // repeat is on or the player has not run past its length.
  void RMOnClosed();
  // Steps of 1 and 5 seconds, leaving the clip paused at the new place.
  void AdvRMSh1();
  void AdvRMsh5();
  void RewRMsh1();
  void RewRMsh5();

  // The player's event 28 (a click on the picture): it is paused, and the remote control shows.
  void RealAudio1_ClickedPicture();
  // A click on the window: the remote control shows.
  void Form_Click();
  // The player lost its entry while the show waited on it: the show ends, as for an entry it
  // cannot open.
  void RealAudio1_Failed();

  realplayer::RealPlayer* RealAudio1 = nullptr;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int16_t closing_ = 0;  // the end report's guard
  bool centreOnNaturalSize_ = false;  // the entry plays at its natural size, centred
};

// The window, loaded on first use; whether it is loaded; unloading it (its player stopped and
// emptied first).
FrmShowRM& ShowRMWindow();
bool ShowRMWindowLoaded();
void UnloadShowRMWindow();

}  // namespace vyro
