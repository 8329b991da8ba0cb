/*
 * Identifies the CD of the selected playlist entry, turns the disc entry into display names and
 * rebuilds the playlist. UpdateCDInfo drives the steps: it gets the entry text, then has
 * ApplyTitles rename the collection's entries and RebuildPlaylist show them. The window is reached
 * through one shared pointer, which may be null.
 */
#include "tools/cd_titles.h"

#include "platform/dialogs/dialogs.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "tools/cddb_cache.h"
#include "tools/cddb_client.h"

#include <cstdio>

namespace vyro {
namespace {
CdTitlesWindow* gWindow = nullptr;
}  // namespace

CdTitlesWindow* SetCdTitlesWindow(CdTitlesWindow* window) {
  CdTitlesWindow* previous = gWindow;
  gWindow = window;
  return previous;
}
CdTitlesWindow* TheCdTitlesWindow() { return gWindow; }

namespace cddb {

bool IsEntryOfTrack(const std::string& movieName, int track) {
  char name[32];
  std::snprintf(name, sizeof name, "Track%02d.cda", track);
  std::string expected = name;
  // Track 100 formats as "Track100.cda", 12 characters, so the size test refuses it; a longer name
  // that starts with the 11 characters still matches.
  return expected.size() == 11 && movieName.compare(0, 11, expected) == 0;
}

void ApplyTitles(const TitleTable& titles, const std::string& rest) {
  for (int track = 1; track <= MaxTracks; ++track) {
    const std::string& title = titles[size_t(track)];
    for (Movie& m : gMovies)
      if (IsEntryOfTrack(m.MovieName(), track)) m.AltName(title.empty() ? rest : title);
  }
}

void RebuildPlaylist(int selected) {
  CdTitlesWindow* w = TheCdTitlesWindow();
  if (!w) return;
  w->filList_Clear();
  SubMain::FillPlayList();
  w->filList_Refresh();
  // Entries count from 1 and rows from 0: entry 3 selects row 2, and 0 gives -1.
  w->filList_SetListIndex(selected - 1);
}

}  // namespace cddb

bool CCDid::IdentifyDisk() {
  int i = SubMain::SelectedIndex();
  if (i < 1 || i > gMovies.Count()) return false;
  return IdentifyDiskAt(gMovies(i).Path());
}

bool CCDid::UpdateCDInfo() {
  for (auto& t : TrackTitles) t.clear();
  gCDReply.clear();
  gCDEntryText.clear();
  It.Cancel();

  if (!IdentifyDisk()) return false;
  // Without a cached entry the text is whatever IdentifyDisk left in gCDReply, which was emptied
  // above.
  if (CachedEntry) gCDReply = Readit(gDiscID);
  gCDEntryText = gCDReply;
  if (gCDEntryText.empty()) return false;
  // Only a disc entry is kept and applied; anything else the server sends changes nothing.
  if (!CachedEntry && !cddb::IsDiscEntry(gCDEntryText)) {
    dialogs::MsgBox("The CD database server sent no disc entry for this CD:\r\n" +
                    cddb::ReplyHead(gCDEntryText));
    return false;
  }

  cddb::SplitDiscTitle(gCDEntryText, Artist, DiscTitle);
  if (!CachedEntry) Writeit(gCDEntryText, gDiscID);
  IdentifyCDAudio(gCDEntryText);

  // Read before the rebuild, which clears the list.
  int selected = SubMain::SelectedIndex();
  cddb::ApplyTitles(TrackTitles, cddb::UntitledTrack);
  cddb::RebuildPlaylist(selected);
  return true;
}

}  // namespace vyro
