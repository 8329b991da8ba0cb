#pragma once
// Applying an entry's section (LoopStart to LoopEnd, seconds) to the main window's media player,
// as the marks and the Direct Position dialog need it after they store a section end.
namespace vyro {
class FrmFileOpen;
namespace transport {

// The player plays from LoopStart to LoopEnd (an end of 0 or not after the start: to the clip's
// end). Does nothing for an index outside the collection.
void ApplyEntrySection(FrmFileOpen& w, int index);

}  // namespace transport
}  // namespace vyro
