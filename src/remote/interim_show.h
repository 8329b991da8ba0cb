#pragma once
// Members of the show that the remote control steers and that the show's part has not yet built:
// the show's flags and the cover window's player. Interim: the show replaces them.
#include <cstdint>

namespace vyro {
namespace media {
class MediaPlayer;
}

extern bool gShowUserInput;   // set with gShowClipDone: the sequencer moves on by one entry
extern bool gShowStop;        // the sequencer ends the show at its next tick
extern int16_t gShowPos;      // 1-based position of the entry being shown
extern bool gShowSavedLoop;   // the shown entry's own LoopForever while repeat forces looping

// frmCover.Med_Saver: the cover window's player while the cover window is loaded, else null.
media::MediaPlayer* CoverMedSaver();
void ResetInterimShow();

}  // namespace vyro
