#pragma once
#include <cstdint>

// Program-wide values of the show sequencer, the status display and the audio animation. The folder
// keeps them under the program's names and puts them back to their start state in its reset;
// ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

namespace show {

// The show state, one object. The windows that steer a running show write the flags; the show
// timer's tick reads and clears them at its next run. Truth values are plain bools here.
// gCurMovieIdx, gRemoteRepeat and gRealShowActive are also kept by the folders that own them under
// those names (settings windows, remote control, RealMedia window); the show's part copies them in
// before each tick and event of the show and back afterwards.
struct ShowState {
  // Ticks since the start of the show. Wide: a 16-bit count would run over after 1 h 49 min and
  // start the show again.
  int64_t gShowTick = 0;
  bool gShowArmed = false;      // the tick waits on the current entry and acts on the flags
  bool gShowClipDone = false;   // the current entry is finished: the next armed tick advances
  bool gShowUserInput = false;  // user input arrived during the show
  bool gShowStop = false;       // a stop request: the show ends
  int16_t gShowPos = 0;         // 1-based position of the entry being shown; an advance adds 1 first
  bool gShowSavedLoop = false;  // the entry's own LoopForever, saved before a remote repeat forces it
  int16_t gCurMovieIdx = 0;     // the entry being shown, handed to the other windows
  int16_t gViewMode = 0;        // 1 after start-up, 2 while a show runs, 0 after a show
  bool gRemoteRepeat = false;   // repeat the current entry; carried into the next show
  bool gRealShowActive = false; // a RealMedia entry plays in its full-screen window
  bool gShowCleanupDue = false; // the show window must be released before the next preview

  // Kept by the tick beside the values above: whether an entry was handed to a player since the
  // show started or last wrapped to its first entry. A looping pass that started nothing ends the
  // show instead of skipping forever with every window hidden.
  bool startedThisPass = false;

  // What the start of a show (PlaySh) resets; the other values carry over.
  void ResetForStart();
};

}  // namespace show

// The program's show state. The names below are its values under the program's names.
extern show::ShowState gShowState;
inline int16_t& gViewMode = gShowState.gViewMode;
inline bool& gShowClipDone = gShowState.gShowClipDone;
inline bool& gShowUserInput = gShowState.gShowUserInput;
inline bool& gShowStop = gShowState.gShowStop;
inline int16_t& gShowPos = gShowState.gShowPos;
inline bool& gShowSavedLoop = gShowState.gShowSavedLoop;

extern bool gAnimsStopped;          // the audio animation is stopped
extern bool gAnimClipPlaying;       // an audio-animation clip plays; the animation sequencer waits meanwhile
extern bool gWarnNoAnims;           // warn once that the animation clip list is empty
extern int16_t gCurAnimIdx;         // the animation clip last started, 0 before the first

// Sets every value above back to its state at program start.
void ResetShowState();

}  // namespace vyro
