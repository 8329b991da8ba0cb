/*
 * Holds the show's flags and a player that lives only as long as the cover window is loaded, which
 * each call of CoverMedSaver checks anew.
 */
#include "remote/interim_show.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "remote/remote_state.h"
#include "shell/windows.h"

#include <memory>

namespace vyro {

bool gShowUserInput = false;
bool gShowStop = false;
int16_t gShowPos = 0;
bool gShowSavedLoop = false;

namespace {
std::unique_ptr<media::MediaPlayer>& CoverPlayer() {
  static std::unique_ptr<media::MediaPlayer> p;
  return p;
}
}  // namespace

media::MediaPlayer* CoverMedSaver() {
  // An unloaded cover destroys the player here, so callers should ask again rather than keep the
  // pointer.
  if (!LoadedCover()) {
    CoverPlayer().reset();
    return nullptr;
  }
  if (!CoverPlayer()) {
    RemoteWindowsEndWithTheApplication();
    CoverPlayer() = std::make_unique<media::MediaPlayer>();
  }
  return CoverPlayer().get();
}

void ResetInterimShow() {
  gShowUserInput = gShowStop = gShowSavedLoop = false;
  gShowPos = 0;
  CoverPlayer().reset();
}

}  // namespace vyro
