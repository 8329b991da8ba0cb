#pragma once
#include "show/show_sequencer.h"

// The Play Collection command's checks and the show window's events, as changes of the show state.
namespace vyro {

class Movie;
template <class T>
class Collection;

namespace show {

// What the Play Collection command does with the collection.
enum class PlayCollectionStart {
  AddMedia,  // empty: the add-media dialog opens instead
  Nothing,   // every entry an outside-viewer entry, or every entry a CD track: no show, no message
  Start,
};
PlayCollectionStart CheckPlayCollection(const Collection<Movie>& movies);
// The "Right click to activate the Remote Control." tip shows during the first 29 starts.
inline bool ShowsRemoteTip(int noofUses) { return noofUses < 30; }

// The show window's events. Each returns true when the remote control is to be toggled (shown
// when hidden, hidden when shown), after pending events have run.
bool OnCoverMouseUp(ShowState& s, int button);               // the black area: any button but the right moves on
bool OnCoverPlayerClick(ShowState& s, int button);           // the player, in a show only
void OnCoverKey(ShowState& s);                               // keys and double clicks reaching the window
void OnCoverUnload(ShowState& s);
void OnCoverClipEnded(ShowState& s);                         // moves on unless a remote repeat is on
// The player of the show window or of the RealMedia window lost its entry while the show waited on
// it (a stream that failed after its wait, a file that broke off): the entry cannot be played, and
// the show ends as for an entry it cannot open. True when the show is asked to end.
bool OnShowPlayerFailed(ShowState& s);
inline bool OnCoverLabelClick() { return true; }             // "Audio Playback": toggles the remote

}  // namespace show
}  // namespace vyro
