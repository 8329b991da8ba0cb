/*
 * Decides whether a collection can start a show, and turns window events into ShowState flags. The
 * handlers touch no window themselves; a true result from the mouse handlers leaves toggling the
 * remote control to the caller.
 */
#include "show/show_events.h"

#include "base/strings.h"
#include "store/collection.h"
#include "store/mod_file.h"

namespace vyro::show {

namespace {
constexpr int RightButton = 2;
}

PlayCollectionStart CheckPlayCollection(const Collection<Movie>& movies) {
  if (movies.Count() == 0) return PlayCollectionStart::AddMedia;
  bool anyNotViewer = false;
  bool anyNotCd = false;
  // One CD track plus one viewer entry gives Start: the track sets anyNotViewer and the viewer
  // entry sets anyNotCd, provided its extension is not CDA.
  for (const Movie& m : movies) {
    if (!m.IsTrueQT4()) anyNotViewer = true;
    if (UCase(ModFile::ExtensionOf(m.MovieName())) != "CDA") anyNotCd = true;
  }
  return anyNotViewer && anyNotCd ? PlayCollectionStart::Start : PlayCollectionStart::Nothing;
}

bool OnCoverMouseUp(ShowState& s, int button) {
  if (button == RightButton) return true;
  s.gShowUserInput = true;
  s.gShowClipDone = true;
  return false;
}

bool OnCoverPlayerClick(ShowState& s, int button) {
  if (s.gViewMode != 2) return false;
  if (button == RightButton) return true;
  s.gShowClipDone = true;
  return false;
}

void OnCoverKey(ShowState& s) {
  if (s.gViewMode == 2) s.gShowUserInput = true;
}

void OnCoverUnload(ShowState& s) { s.gShowUserInput = true; }

void OnCoverClipEnded(ShowState& s) {
  if (!s.gRemoteRepeat) s.gShowClipDone = true;
}

bool OnShowPlayerFailed(ShowState& s) {
  if (s.gViewMode != 2) return false;
  s.gShowStop = true;
  return true;
}

}  // namespace vyro::show
