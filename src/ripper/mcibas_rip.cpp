/*
 * Drives the CD device through MCI command strings for the ripper. PlayCDTrackForRip reopens the
 * device under the alias "cd" and starts a track; CDStatusForRip queries that same alias, so the
 * device must already be open when it is called.
 */
#include "ripper/mcibas_rip.h"

#include <stdexcept>

#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "ripper/rip_logic.h"

namespace MCIbas {

bool PlayCDTrackForRip(const std::string& Track) {
  namespace dialogs = vyro::dialogs;
  SendCommand("close all", false);
  if (!SendCommand("open cdaudio alias cd wait shareable", true)) {
    dialogs::MsgBox("Unable to obtain Sole use or CD-Drive", dialogs::OKOnly + dialogs::Critical, "Record Sample");
    return false;
  }
  SendCommand("set cd time format tmsf wait", true);
  std::string reply;
  vyro::mci::SendString("status cd media present", &reply, 30);
  // Without a disc the seek is skipped, yet "play cd" is still sent; the result is false whatever
  // it returns.
  const bool found = reply == "true" && SendCommand("seek cd to " + Track, true);
  const bool playing = SendCommand("play cd", true);
  return found && playing;
}

void CDStatusForRip(std::string& Text, int Track) {
  std::string reply;
  int32_t rc = vyro::mci::SendString("status cd number of tracks wait", &reply, 30);
  if (rc != 0) throw std::runtime_error(vyro::mci::ErrorText(rc));
  int count = 0;
  try {
    count = std::stoi(reply.substr(0, 2));
  } catch (const std::exception&) {
    throw std::runtime_error("The CD device's track count \"" + reply + "\" cannot be read.");
  }
  // A negative count is taken as 0, since it would otherwise become a huge size.
  std::vector<std::string> lengths(size_t(std::max(0, count)));
  for (int i = 1; i <= count; ++i) {
    // Every track is queried before the requested number is checked, so a failure on another track
    // raises as well.
    rc = vyro::mci::SendString("status cd length track " + std::to_string(i), &lengths[size_t(i - 1)], 30);
    if (rc != 0) throw std::runtime_error(vyro::mci::ErrorText(rc));
  }
  if (Track < 1 || Track > count)
    throw std::runtime_error("There is no track " + std::to_string(Track) + " on the disc.");
  // A reply of "03:25:10" yields 205.
  auto seconds = vyro::ripper::LengthSecondsOf(lengths[size_t(Track - 1)]);
  if (!seconds) throw std::runtime_error("The length \"" + lengths[size_t(Track - 1)] + "\" cannot be read.");
  Text = std::to_string(*seconds);
}

}  // namespace MCIbas
