/*
 * Runs one tick of the status timer against a StatusHost, which stands for the windows and
 * players. A tick advances the counter, and for a visible window refreshes the tool tips,
 * RealMedia details and looping choice before writing the position text; for a hidden window it
 * goes straight to that text. The stream statistics come last on both paths. Conditions go through
 * shell::Met and actions through shell::Skip, in small steps, so that a host call that throws
 * concerns its own step. PositionTextNow writes the position text alone, between ticks.
 */
#include "show/status_tick.h"

#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "shell/skip.h"
#include "show/status_text.h"
#include "store/movie.h"

#include <exception>

namespace vyro::show {

namespace {

// Judged by the name alone, whatever the entry's type: "://" anywhere in it makes it a stream.
bool IsStream(const Movie& m) { return InStr(UCase(m.MovieName()), "://") > 0; }

std::string RealText(StatusHost& h, const std::string& prefix) {
  const double position = h.RealPositionMs();
  double length = h.RealLengthMs();
  // A length of 0 is asked for once more; if the second answer is 0 too, it stands and the text
  // ends in " of 0.00".
  if (length == 0) length = h.RealLengthMs();
  return RealPositionText(prefix, position, length);
}

// The position text of the current entry, from the player that holds it.
void WritePositionText(StatusHost& h, const std::string& prefix, bool mainVisible, bool cd, bool real) {
  // The order of the cases matters. A CD track is settled first, since its position comes from the
  // CD status and not from the preview players. The test for another entry must precede both
  // player cases, or the old clip's figures would appear under the new selection. A read that
  // throws leaves before SetPositionText, so the label keeps its text.
  shell::Skip([&] {
    if (cd) {
      const std::string status = h.CDStatus();
      h.SetPositionText(CdPositionText(mainVisible, h.CurrentEntry().MovieName(), status));
    } else if (h.PlayersHoldAnotherEntry()) {
      // No length until the current entry's own clip is there.
      h.SetPositionText("");
    } else if (real) {
      h.SetPositionText(RealText(h, prefix));
    } else {
      h.SetPositionText(PlayerPositionText(mainVisible, prefix, h.PreviewPosition(), h.PreviewDuration()));
    }
  });
}

}  // namespace

void PositionTextNow(StatusHost& h) {
  if (shell::Met([&] { return h.MiniMode(); })) return;
  const bool visible = shell::Met([&] { return h.MainVisible(); });
  if (shell::Met([&] { return h.EntryCount() == 0; })) return;
  // CD tracks are left to the timer's tick, which is why false is passed for cd below.
  if (shell::Met([&] { return h.IsSelectedCDTrack(); })) return;
  if (visible && shell::Met([&] { return h.CurrentEntry().IsTrueQT4() || h.CurrentEntry().IsHTML(); })) return;
  std::string prefix;
  shell::Skip([&] { prefix = PositionPrefix(h.PreviewHoldsFile(), h.PreviewDisplayUnit()); });
  WritePositionText(h, prefix, visible, false, shell::Met([&] { return h.CurrentEntry().IsTrueRM(); }));
}

int PreviewPlayCount(bool loopPreviews, int now, const Movie* current) {
  // A count of 0 or 1 becomes endless, while a count of 5 stays 5, so calling this on each tick
  // does not overwrite a larger count. The entry is not used here and may be null.
  if (loopPreviews) return now <= 1 ? kEndlessPlays : now;
  return current ? PlayCountOf(*current) : 1;
}

void StatusTick(int& statusTick, StatusHost& h) {
  // Mini mode leaves before the counter moves, so the count resumes where it stood.
  if (shell::Met([&] { return h.MiniMode(); })) return;
  statusTick = NextStatusTick(statusTick);
  std::string prefix;
  shell::Skip([&] { prefix = PositionPrefix(h.PreviewHoldsFile(), h.PreviewDisplayUnit()); });
  if (shell::Met([&] { return !h.MainVisible() && h.EntryCount() == 0; })) return;

  if (shell::Met([&] { return h.MainVisible(); })) {
    shell::Skip([&] {
      if (h.EntryCount() == 0) {
        h.SetPlaylistToolTip("");
        h.SetPreviewToolTip("");
        h.SetPositionText("");
      }
    });
    shell::Skip([&] {
      if (h.PreviewHoldsFile() && h.DefaultStartupVidEmpty()) h.PreviewSwitchesOff();
    });
    // Ends the tick for these entries: neither the position text nor the stream statistics are
    // reached, though the counter has already advanced.
    if (shell::Met([&] { return h.CurrentEntry().IsTrueQT4() || h.CurrentEntry().IsHTML(); })) return;
    const bool cd = shell::Met([&] { return h.IsSelectedCDTrack(); });
    const bool real = shell::Met([&] { return h.CurrentEntry().IsTrueRM(); });
    if (shell::Met([&] { return !h.MinimalDetails(); })) {
      if (real) {
        if (IsRealMediaRefreshTick(statusTick)) {
          shell::Skip([&] { h.RealRefresh(); });
          shell::Skip([&] { h.Displaymovieinfo(h.CurrentIndex()); });
        } else if (statusTick > 1000) {
          // Starting over at 0 brings the refresh ticks 3, 9, 25, 40 and 80 round again. With a
          // RealMedia entry the count thus repeats after 1001 ticks, about 15 minutes at 900 ms,
          // instead of running to 4000.
          statusTick = 0;
        }
      }
      if (shell::Met([&] { return h.ToolTipsOn(); })) {
        if (cd) {
          shell::Skip([&] {
            // The details are redrawn only when the caption and the selected row differ in their
            // first seven characters, which spares a redraw on every tick.
            if (Left(h.NameCaption(), 7) != Left(h.SelectedRowText(), 7)) h.Displaymovieinfo(h.CurrentIndex());
          });
          shell::Skip([&] {
            const Movie& m = h.CurrentEntry();
            h.SetPlaylistToolTip(CdToolTip(m.Path(), m.MovieName(), h.CDStatus()));
          });
        } else {
          if (real) {
            shell::Skip([&] {
              h.SetPlaylistToolTip(
                  PlayingToolTip(h.CurrentEntry().MovieName(), h.RealPositionMs() / 1000, h.RealLengthMs() / 1000));
            });
          } else if (IsToolTipTick(statusTick)) {
            shell::Skip([&] {
              h.SetPlaylistToolTip(PlayingToolTip(h.CurrentEntry().MovieName(), h.PreviewPosition(), h.PreviewDuration()));
            });
          }
          const bool stream = shell::Met([&] { return IsStream(h.CurrentEntry()); });
          if (!real) {
            shell::Skip([&] {
              if (!stream && h.StreamInfoVisible()) h.HideStreamInfo();
            });
            if (stream)
              shell::Skip([&] {
                h.SetPreviewToolTip(PlayingToolTip(h.CurrentEntry().MovieName(), h.PreviewPosition(), h.PreviewDuration()));
              });
          }
          if (shell::Met([&] { return h.LoopPreviews(); })) {
            // The present count is read back and passed in, so that a count above 1 is kept.
            shell::Skip([&] { h.SetPreviewPlayCount(PreviewPlayCount(true, h.PreviewPlayCount(), nullptr)); });
            shell::Skip([&] {
              // A RealMedia stream is not repeated even with looping on; only an entry that is no
              // stream gets the repeat.
              if (h.RealHasSource() && real) h.SetRealLoop(!stream);
            });
          } else {
            shell::Skip([&] { h.SetRealLoop(false); });
            shell::Skip([&] { h.SetPreviewPlayCount(PreviewPlayCount(false, h.PreviewPlayCount(), &h.CurrentEntry())); });
          }
        }
      }
    }
    shell::Skip([&] {
      if (h.MainMinimised()) {
        shell::Skip([&] { h.StopAnimations(); });
        if (cd) {
          const Movie& m = h.CurrentEntry();
          h.SetIconCaption(CdIconCaption(m.Path(), m.MovieName(), h.CDStatus()));
        }
      }
    });
    WritePositionText(h, prefix, true, cd, real);
  } else {
    const bool cd = shell::Met([&] { return h.IsSelectedCDTrack(); });
    // The hidden path works out its own CD and RealMedia answers, as those above belong to the
    // visible branch.
    WritePositionText(h, prefix, false, cd, shell::Met([&] { return h.CurrentEntry().IsTrueRM(); }));
  }
  shell::Skip([&] { h.StreamStatistics(); });
}

}  // namespace vyro::show
