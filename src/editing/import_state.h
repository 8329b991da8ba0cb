#pragma once
#include <cstdint>
#include <functional>

// Program-wide values of the media import.
namespace vyro {

// The address now handed to FrmFileOpen::AddMoviesm is a web page: the Add Web Page command and
// the web window set it just before they call; the import reads it and clears it on every exit.
extern bool gAddingWebPage;
// Files are being added to the collection: the import sets it while it adds and clears it on every
// exit; the preview leaves a CD track unidentified meanwhile.
extern bool gAddingMedia;

namespace editing {
// What the import's waits read and do on each poll: a monotonic clock in milliseconds and one pass
// of the event loop. Empty functions restore the steady clock and processEvents (tests put the
// simulated players' virtual time here).
void SetImportClock(std::function<int64_t()> nowMs, std::function<void()> pump);
int64_t ImportNowMs();
void ImportPump();
}  // namespace editing

// Puts the import's values back to their state at program start.
void ResetImportState();

}  // namespace vyro
