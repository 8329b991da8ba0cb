// One reset puts every folder's program-wide values back to their start state.
#include "platform/dialogs/dialogs.h"
#include "platform/mixer/mixer.h"
#include "playback/playback_state.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "skin/skin_state.h"
#include "transport/transport_state.h"

#include <gtest/gtest.h>

namespace vyro {
namespace {

// The reset is only proved for a value that was first moved off its start state, so a new
// program-wide value needs two lines here: an assignment before ResetProgramState() and an
// expectation after it.
TEST(ProgramState, OneResetPutsEveryFoldersValuesBack) {
  // Every value away from its start state.
  gEarlyStartup = true;
  gRealPlayerAvailable = true;
  gRealPlayerVersion = "6.0";
  gCmdLineStartFile = "/clip.mpg";
  gSavedStartupVid = "clock.m1v";
  gStartupClipPlaying = true;
  gMiniMode = true;
  // Set to false where the other flags are set to true, because the start state of this one is
  // true; assigning true here would let the test pass without a reset.
  gSmallFonts = false;
  gMinimised = true;
  gWindowDragging = true;
  gCDPlaying = true;
  gAudioDisplayOn = true;
  gPreviewPlaying = true;
  gAnimsStopped = true;
  gAnimClipPlaying = true;
  gWarnNoAnims = true;
  gViewMode = 2;
  gSkinLoading = true;
  gSkinName = "Zorph";
  gCaptionColour = 1;
  gStripColour = 2;
  gStartupToolFrame = 3;
  gCurMovieIdx = 4;
  // The remote loads as it shows: its boxes and the mixer are simulated.
  dialogs::ScopedSimulation dlg;
  mixer::ScopedSimulation mix;
  // The three windows are put up so that the reset has something to take down. Both simulations
  // live to the end of the test, so they also cover the reset itself.
  RemoteControl().Show();
  RemoteAnimation().Show();
  Clouds().Show();

  ResetProgramState();

  EXPECT_FALSE(gEarlyStartup);
  EXPECT_FALSE(gRealPlayerAvailable);
  EXPECT_EQ(gRealPlayerVersion, "");
  EXPECT_EQ(gCmdLineStartFile, "");
  EXPECT_EQ(gSavedStartupVid, "");
  EXPECT_FALSE(gStartupClipPlaying);
  EXPECT_FALSE(gMiniMode);
  EXPECT_TRUE(gSmallFonts);
  EXPECT_FALSE(gMinimised);
  EXPECT_FALSE(gWindowDragging);
  EXPECT_FALSE(gCDPlaying);
  EXPECT_FALSE(gAudioDisplayOn);
  EXPECT_FALSE(gPreviewPlaying);
  EXPECT_FALSE(gAnimsStopped);
  EXPECT_FALSE(gAnimClipPlaying);
  EXPECT_FALSE(gWarnNoAnims);
  EXPECT_EQ(gViewMode, 0);
  EXPECT_FALSE(gSkinLoading);
  EXPECT_EQ(gSkinName, "");
  EXPECT_EQ(gCaptionColour, 0);
  EXPECT_EQ(gStripColour, 0);
  EXPECT_EQ(gStartupToolFrame, 0);
  EXPECT_EQ(gCurMovieIdx, 0);
  EXPECT_FALSE(RemoteControl().Visible());
  // Asks for more than a hidden window: the count of shows has to be back at 0 too.
  EXPECT_EQ(RemoteControl().ShowCount(), 0);
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_FALSE(Clouds().Visible());
}

}  // namespace
}  // namespace vyro
