#pragma once
#include <string>

#include "platform/mci/mcibas.h"

// The ripper's CD routines of the module MCIbas (the command sender and the CD stop StopCD are the
// platform's, shared with the main program; the ripper installs no step after the stop).
namespace MCIbas {

// Opens the CD device afresh and starts track `Track` (its number as text, "07") playing:
// "close all", "open cdaudio alias cd wait shareable", "set cd time format tmsf wait", and with a
// disc "seek cd to <Track>", then "play cd". A failed open shows the device's error box and then
// "Unable to obtain Sole use or CD-Drive" and plays nothing. False when the track was not started:
// the device's box has said why (no disc, or a track that does not lie on the disc).
bool PlayCDTrackForRip(const std::string& Track);

// The length of track `Track` in whole seconds, as decimal text into `Text` ("205"). Raises
// std::runtime_error (with the reason) when the disc, the track or the reply cannot be read.
void CDStatusForRip(std::string& Text, int Track);

}  // namespace MCIbas
