#pragma once
#include <cstdint>
#include <string>

// The playlist `filList` of the main window mirrors the collection row for row; its selected row
// is the current entry of the whole program.
namespace vyro {

// The playlist text of one entry: the display name when it has one; a looped entry without one
// shows its name followed by "  << Looped >>"; an address shows itself; a local file shows its
// name as the file system spells it, or "" when it cannot be found.
std::string PlayListRowText(const std::string& altName, const std::string& movieName, const std::string& path,
                            bool loopForever);

namespace SubMain {
// Appends one row per entry of gMovies to the playlist (its callers clear it first). An entry whose
// file cannot be looked up gets an empty row, and the fill goes on.
// Right after a load (the start's fill), every local file of the collection has just been found by
// the load, which leaves out the entries whose files it did not find: `FilesFound::ByTheLoad` then
// takes their names as found instead of looking each file up again.
enum class FilesFound { LookUp, ByTheLoad };
void FillPlayList(FilesFound found = FilesFound::LookUp);
// The current entry: the selected row plus one; 0 when none is selected (or no main window).
int16_t SelectedIndex();
// True when the current entry is an audio-CD track (kind "CDA"), and also when there is no
// current entry at all: many callers test it first to leave early.
bool IsSelectedCDTrack();
}  // namespace SubMain

}  // namespace vyro
