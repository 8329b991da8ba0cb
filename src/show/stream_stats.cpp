/*
 * Makes one pass over the host: the info window is filled if it is open, then the slider is dealt
 * with, then the buffering label. The order matters because early returns end the pass: a
 * RealMedia entry or a hidden stream info link hides the buffering label and skips the rest.
 * Nothing is kept here between passes; the state lives in the host.
 */
#include "show/stream_stats.h"

#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "shell/skip.h"
#include "show/status_text.h"

#include <exception>
#include <optional>

namespace vyro::show {

namespace {

void FillStreamInfo(StreamStatsHost& h) {
  std::optional<double> utilisation;
  // Worked out on its own first: if either rate fails it stays empty, which UtilisationText
  // receives as it is and the bar takes as 0.
  shell::Skip([&] { utilisation = Utilisation(double(h.ReceptionRate()), double(h.Bandwidth())); });
  shell::Skip([&] { h.SetInfoLabel("Label13", std::to_string(h.Bandwidth())); });
  shell::Skip([&] { h.SetInfoLabel("Label14", std::to_string(h.ReceptionRate())); });
  shell::Skip([&] { h.SetInfoLabel("Label15", std::to_string(h.BufferingProgress())); });
  shell::Skip([&] { h.SetInfoLabel("Label16", std::to_string(h.PacketsLost())); });
  shell::Skip([&] { h.SetInfoLabel("Label17", UtilisationText(utilisation)); });
  shell::Skip([&] { h.SetInfoLabel("Label18", h.ChannelDescription()); });
  shell::Skip([&] { h.SetInfoLabel("Label19", h.ChannelName()); });
  shell::Skip([&] { h.SetInfoLabel("Label20", h.ChannelURL()); });
  shell::Skip([&] { h.SetInfoLabel("Label22", h.ContactEmail()); });
  shell::Skip([&] { h.SetInfoLabel("Label23", h.CreationDate()); });
  shell::Skip([&] { h.SetInfoLabel("Label25", h.MediaInfo(10)); });
  shell::Skip([&] { h.SetInfoLabel("Label27", h.MediaInfo(9)); });
  shell::Skip([&] { h.SetInfoLabel("Label29", h.MediaInfo(12)); });
  // The bar takes 0 to 100; a value outside leaves it as it was.
  const double bar = utilisation.value_or(0);
  if (bar >= 0 && bar <= 100) shell::Skip([&] { h.SetProgressBar(float(bar)); });
  shell::Skip([&] {
    // The list is built whole before the label is set, so one failing description leaves the old
    // list standing.
    std::string codecs;
    const int n = h.CodecCount();
    for (int i = 1; i <= n; ++i) codecs += h.CodecDescription(i) + "\r\n";
    h.SetInfoLabel("Lbl_Codecs", codecs);
  });
}

}  // namespace

void StreamStatistics(StreamStatsHost& h) {
  if (shell::Met([&] { return h.StreamInfoVisible(); })) FillStreamInfo(h);
  if (shell::Met([&] { return h.CurrentIsRealMedia(); })) {
    shell::Skip([&] { h.ShowBuffering(false); });
    return;
  }
  shell::Skip([&] {
    // Seekable is asked only of ASF/ASX streams, as && stops at the first false. A failing reading
    // counts as met, so the slider goes.
    if (shell::Met([&] { return h.IsASFASXStream() && !h.Seekable() && h.SliderTrackVisible(); })) {
      h.HideSliderTrack();
      h.SliderOff();
    }
  });
  if (!shell::Met([&] { return h.StreamInfoLinkVisible(); })) {
    shell::Skip([&] { h.ShowBuffering(false); });
    return;
  }
  shell::Skip([&] {
    // The leading space singles out a true zero: a text ending in "10.00" does not match.
    if (shell::Met([&] { return Right(h.PositionText(), 5) == " 0.00" && h.ClickStripVisible(); })) h.SliderOff();
  });
  long progress = 0;
  bool known = true;
  // Not a Skip, because the failure must be remembered for the test below; ProgramEnded still
  // passes through to the caller.
  try {
    progress = h.BufferingProgress();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    known = false;
  }
  if (!known || progress >= 100) {  // no reading counts as full
    shell::Skip([&] { h.ShowBuffering(false); });
    return;
  }
  shell::Skip([&] {
    if (h.MinimalDetails())
      h.PlaceBuffering(h.PositionTop(), h.PositionLeft() + h.PositionWidth() + 100, false);
    else
      h.PlaceBuffering(h.PositionTop() - h.BufferingHeight(), h.PositionLeft(), true);
  });
  // The label has been placed by now but is left shown or hidden as it was.
  if (!shell::Met([&] { return h.PositionVisible(); })) return;
  shell::Skip([&] {
    if (!h.BufferingVisible()) h.ShowBuffering(true);
  });
  // The caption comes whether or not the player gives a connected bandwidth for the test after it.
  shell::Skip([&] { h.SetBufferingText(BufferingCaption(progress, h.ReceptionRate())); });
  // Appends to the caption written afresh just above, which keeps the suffix from piling up over
  // the ticks.
  shell::Skip([&] {
    if (IsNetTraffic(h.Bandwidth(), h.ReceptionRate())) h.SetBufferingText(h.BufferingCaption() + NetTrafficText);
  });
}

}  // namespace vyro::show
