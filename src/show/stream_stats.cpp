#include "show/stream_stats.h"

#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "show/status_text.h"

#include <exception>
#include <optional>

namespace vyro::show {

namespace {

template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
  }
}

template <class F>
bool Test(F&& f) {
  try {
    return f();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    return true;
  }
}

void FillStreamInfo(StreamStatsHost& h) {
  std::optional<double> utilisation;
  Step([&] { utilisation = Utilisation(double(h.ReceptionRate()), double(h.Bandwidth())); });
  Step([&] { h.SetInfoLabel("Label13", std::to_string(h.Bandwidth())); });
  Step([&] { h.SetInfoLabel("Label14", std::to_string(h.ReceptionRate())); });
  Step([&] { h.SetInfoLabel("Label15", std::to_string(h.BufferingProgress())); });
  Step([&] { h.SetInfoLabel("Label16", std::to_string(h.PacketsLost())); });
  Step([&] { h.SetInfoLabel("Label17", UtilisationText(utilisation)); });
  Step([&] { h.SetInfoLabel("Label18", h.ChannelDescription()); });
  Step([&] { h.SetInfoLabel("Label19", h.ChannelName()); });
  Step([&] { h.SetInfoLabel("Label20", h.ChannelURL()); });
  Step([&] { h.SetInfoLabel("Label22", h.ContactEmail()); });
  Step([&] { h.SetInfoLabel("Label23", h.CreationDate()); });
  Step([&] { h.SetInfoLabel("Label25", h.MediaInfo(10)); });
  Step([&] { h.SetInfoLabel("Label27", h.MediaInfo(9)); });
  Step([&] { h.SetInfoLabel("Label29", h.MediaInfo(12)); });
  // The bar takes 0 to 100; a value outside leaves it as it was.
  const double bar = utilisation.value_or(0);
  if (bar >= 0 && bar <= 100) Step([&] { h.SetProgressBar(float(bar)); });
  Step([&] {
    std::string codecs;
    const int n = h.CodecCount();
    for (int i = 1; i <= n; ++i) codecs += h.CodecDescription(i) + "\r\n";
    h.SetInfoLabel("Lbl_Codecs", codecs);
  });
}

}  // namespace

void StreamStatistics(StreamStatsHost& h) {
  if (Test([&] { return h.StreamInfoVisible(); })) FillStreamInfo(h);
  if (Test([&] { return h.CurrentIsRealMedia(); })) {
    Step([&] { h.ShowBuffering(false); });
    return;
  }
  Step([&] {
    if (Test([&] { return h.IsASFASXStream() && !h.Seekable() && h.SliderTrackVisible(); })) {
      h.HideSliderTrack();
      h.SliderOff();
    }
  });
  if (!Test([&] { return h.StreamInfoLinkVisible(); })) {
    Step([&] { h.ShowBuffering(false); });
    return;
  }
  Step([&] {
    if (Test([&] { return Right(h.PositionText(), 5) == " 0.00" && h.ClickStripVisible(); })) h.SliderOff();
  });
  long progress = 0;
  bool known = true;
  try {
    progress = h.BufferingProgress();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    known = false;
  }
  if (!known || progress >= 100) {  // no reading counts as full
    Step([&] { h.ShowBuffering(false); });
    return;
  }
  Step([&] {
    if (h.MinimalDetails())
      h.PlaceBuffering(h.PositionTop(), h.PositionLeft() + h.PositionWidth() + 100, false);
    else
      h.PlaceBuffering(h.PositionTop() - h.BufferingHeight(), h.PositionLeft(), true);
  });
  Step([&] {
    if (!h.PositionVisible()) return;
    if (!h.BufferingVisible()) h.ShowBuffering(true);
    h.SetBufferingText(BufferingText(progress, h.ReceptionRate(), h.Bandwidth()));
  });
}

}  // namespace vyro::show
