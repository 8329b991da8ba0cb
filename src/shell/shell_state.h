#pragma once
#include <cstdint>
#include <string>

// Program-wide state of the main program that the shell keeps and every window reads. (The
// collection, the settings object, the collection file name and gStartupPending belong to the
// store.) Truth values are bool; the program's -1/0 reading of them is the store's concern.
namespace vyro {

// Start-up.
extern bool gEarlyStartup;            // the icon window has not yet been shown
extern bool gRealPlayerAvailable;     // the RealMedia player answered the probe
extern std::string gRealPlayerVersion;
extern std::string gCmdLineStartFile; // media file named on the command line
extern std::string gSavedStartupVid;  // the settings' start-up clip while the command line's stands in
extern int16_t gViewMode;             // 1 normal, 2 while a collection show runs
extern bool gStartupClipPlaying;

// Window modes and frame.
extern bool gMiniMode;
extern bool gSmallFonts;              // chosen once at start-up by the font-size probe
extern bool gMinimised;               // the main window is hidden behind the minimised icon window
extern bool gWindowDragging;
extern bool gSkinLoading;
extern std::string gSkinName;         // the built-in skin last chosen by a command
extern int32_t gCaptionColour;        // detail captions
extern int32_t gStripColour;          // start colour of the caption strip (0: unset)

// Playback and animation flags the shell reads and sets.
extern bool gPreviewPlaying;
extern bool gCDPlaying;
extern bool gAudioDisplayOn;
extern bool gAnimsStopped;
extern bool gAnimClipPlaying;
extern bool gWarnNoAnims;
extern int16_t gStartupToolFrame;     // the media settings window's first tool frame
extern int16_t gCurMovieIdx;

// Sets every value above back to its state at program start (tests start each case afresh).
void ResetShellState();

}  // namespace vyro
