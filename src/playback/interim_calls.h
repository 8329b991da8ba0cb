#pragma once
// Members of later issues that the preview calls, with the least behaviour the preview's tests
// need (interim_dispatch_calls.cpp). Their issues replace them under the same names.
#include "playback/cd_audio.h"

namespace vyro {
// Files are being added to the collection (the import sets and clears it).
extern bool gAddingMedia;
}  // namespace vyro
