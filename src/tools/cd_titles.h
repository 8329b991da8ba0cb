#pragma once
#include <string>

#include "tools/cddb_reply.h"

namespace vyro {

// The calls the CD title update makes of the main window's playlist, beside the store's own fill.
// The shell installs its main window behind this interface when it starts; tests install a fake.
// With none installed the titles are applied and the playlist is left alone.
class CdTitlesWindow {
 public:
  virtual ~CdTitlesWindow() = default;
  virtual void filList_Clear() = 0;
  virtual void filList_Refresh() = 0;
  // Selects a row (0-based); -1 selects none.
  virtual void filList_SetListIndex(int row) = 0;
};

// Installs the window (nullptr removes it); returns the one it replaces.
CdTitlesWindow* SetCdTitlesWindow(CdTitlesWindow* window);
CdTitlesWindow* TheCdTitlesWindow();

namespace cddb {

// True when the entry named `movieName` is the entry of audio track `track`: its first 11
// characters are "TrackNN.cda" exactly (Track01.cda to Track99.cda; track 100 has none).
bool IsEntryOfTrack(const std::string& movieName, int track);
// Display names from titles: every entry of track i takes title i, or `rest` when the disc entry
// gave track i no title.
void ApplyTitles(const TitleTable& titles, const std::string& rest);
// Clears the playlist, fills it again from the collection, refreshes it and selects the row of
// entry `selected` (none for 0).
void RebuildPlaylist(int selected);

inline constexpr const char* UntitledTrack = "Invalid Track";

}  // namespace cddb
}  // namespace vyro
