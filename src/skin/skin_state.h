#pragma once
#include <cstdint>
#include <string>

// Program-wide values of the skins, the layout and the view preferences. The folder keeps them
// under the program's names and puts them back to their start state in its reset;
// ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

extern bool gSkinLoading;           // a skin is being loaded
extern std::string gSkinName;       // the built-in skin last chosen by a command ("Def", "Zorph", "Graph")
extern int32_t gCaptionColour;      // the detail captions' colour (0: unset)
extern int32_t gStripColour;        // the start colour of the caption strip (0: unset)

// Sets every value above back to its state at program start.
void ResetSkinState();

}  // namespace vyro
