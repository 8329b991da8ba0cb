#include "show/status_tick.h"

#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "show/status_text.h"
#include "store/movie.h"

#include <exception>

namespace vyro::show {

namespace {

// A step that fails is skipped.
template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
  }
}

// A test that cannot be evaluated counts as passed.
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

bool IsStream(const Movie& m) { return InStr(UCase(m.MovieName()), "://") > 0; }

std::string RealText(StatusHost& h, const std::string& prefix) {
  const double position = h.RealPositionMs();
  double length = h.RealLengthMs();
  if (length == 0) length = h.RealLengthMs();
  return RealPositionText(prefix, position, length);
}

}  // namespace

void StatusTick(int& statusTick, StatusHost& h) {
  if (Test([&] { return h.MiniMode(); })) return;
  statusTick = NextStatusTick(statusTick);
  std::string prefix;
  Step([&] { prefix = PositionPrefix(h.PreviewHoldsFile(), h.PreviewDisplayUnit()); });
  if (Test([&] { return !h.MainVisible() && h.EntryCount() == 0; })) return;

  if (Test([&] { return h.MainVisible(); })) {
    Step([&] {
      if (h.EntryCount() == 0) {
        h.SetPlaylistToolTip("");
        h.SetPreviewToolTip("");
        h.SetPositionText("");
      }
    });
    Step([&] {
      if (h.PreviewHoldsFile() && h.DefaultStartupVidEmpty()) h.PreviewSwitchesOff();
    });
    if (Test([&] { return h.CurrentEntry().IsTrueQT4() || h.CurrentEntry().IsHTML(); })) return;
    const bool cd = Test([&] { return h.IsSelectedCDTrack(); });
    const bool real = Test([&] { return h.CurrentEntry().IsTrueRM(); });
    if (Test([&] { return !h.MinimalDetails(); })) {
      if (real) {
        if (IsRealMediaRefreshTick(statusTick)) {
          Step([&] { h.RealRefresh(); });
          Step([&] { h.Displaymovieinfo(h.CurrentIndex()); });
        } else if (statusTick > 1000) {
          statusTick = 0;
        }
      }
      if (Test([&] { return h.ToolTipsOn(); })) {
        if (cd) {
          Step([&] {
            if (Left(h.NameCaption(), 7) != Left(h.SelectedRowText(), 7)) h.Displaymovieinfo(h.CurrentIndex());
          });
          Step([&] {
            const Movie& m = h.CurrentEntry();
            h.SetPlaylistToolTip(CdToolTip(m.Path(), m.MovieName(), h.CDStatus()));
          });
        } else {
          if (real) {
            Step([&] {
              h.SetPlaylistToolTip(
                  PlayingToolTip(h.CurrentEntry().MovieName(), h.RealPositionMs() / 1000, h.RealLengthMs() / 1000));
            });
          } else if (IsToolTipTick(statusTick)) {
            Step([&] {
              h.SetPlaylistToolTip(PlayingToolTip(h.CurrentEntry().MovieName(), h.PreviewPosition(), h.PreviewDuration()));
            });
          }
          const bool stream = Test([&] { return IsStream(h.CurrentEntry()); });
          if (!real) {
            Step([&] {
              if (!stream && h.StreamInfoVisible()) h.HideStreamInfo();
            });
            if (stream)
              Step([&] {
                h.SetPreviewToolTip(PlayingToolTip(h.CurrentEntry().MovieName(), h.PreviewPosition(), h.PreviewDuration()));
              });
          }
          if (Test([&] { return h.LoopPreviews(); })) {
            Step([&] {
              if (h.PreviewPlayCount() <= 1) h.SetPreviewPlayCount(30000);
            });
            Step([&] {
              if (h.RealHasSource() && real) h.SetRealLoop(!stream);
            });
          } else {
            Step([&] { h.SetRealLoop(false); });
            Step([&] { h.SetPreviewPlayCount(1); });
          }
        }
      }
    }
    Step([&] {
      if (h.MainMinimised()) {
        Step([&] { h.StopAnimations(); });
        if (cd) {
          const Movie& m = h.CurrentEntry();
          h.SetIconCaption(CdIconCaption(m.Path(), m.MovieName(), h.CDStatus()));
        }
      }
    });
    Step([&] {
      if (cd) {
        const std::string status = h.CDStatus();
        h.SetPositionText(CdPositionText(true, h.CurrentEntry().MovieName(), status));
      } else if (real) {
        h.SetPositionText(RealText(h, prefix));
      } else {
        h.SetPositionText(PlayerPositionText(true, prefix, h.PreviewPosition(), h.PreviewDuration()));
      }
    });
  } else {
    const bool cd = Test([&] { return h.IsSelectedCDTrack(); });
    Step([&] {
      if (cd) {
        const std::string status = h.CDStatus();
        h.SetPositionText(CdPositionText(false, h.CurrentEntry().MovieName(), status));
      } else if (Test([&] { return h.CurrentEntry().IsTrueRM(); })) {
        h.SetPositionText(RealText(h, prefix));
      } else {
        h.SetPositionText(PlayerPositionText(false, prefix, h.PreviewPosition(), h.PreviewDuration()));
      }
    });
  }
  Step([&] { h.StreamStatistics(); });
}

}  // namespace vyro::show
