#pragma once
// What the benchmarks that time the program on one clip share: the start (the application, the
// arguments CLIP [COUNT], libmpv without sound), the load average around the timed part, steps
// timed one by one with the two sides taking turns, and the rows that set our median against the
// peer's.
#include "common/usage.h"
#include "platform/mediaplayer/mpv_engine.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

namespace vyro::bench {

namespace detail {
// Runs before the application is made: offscreen unless QT_QPA_PLATFORM names a platform.
struct OffscreenUnlessSet {
  OffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
};
}  // namespace detail

// The benchmark's application: offscreen unless QT_QPA_PLATFORM names a platform, and numbers
// printed with a point whatever the locale.
class BenchApplication : private detail::OffscreenUnlessSet, public QApplication {
 public:
  BenchApplication(int& argc, char** argv) : QApplication(argc, argv) { std::setlocale(LC_NUMERIC, "C"); }
};

// The clip as given and the count after it (at least `least`, `fallback` when not given).
struct ClipArgs {
  QString clip;
  int count = 0;
};

// The use of a benchmark that takes CLIP [COUNT], COUNT named `countName`.
inline std::string ClipUsage(const char* program, const char* countName) {
  const char* slash = std::strrchr(program, '/');
  return std::string("usage: ") + (slash ? slash + 1 : program) + " CLIP [" + countName + "]\n" +
         "Times its work on CLIP against its peer in the same run (" + countName +
         " as told, or its own number),\nmedians; bench/README.md says what each benchmark times.\n"
         "  --help  print this and end\n";
}

// True when the command line asks for the use: it is printed, and the program is to end with
// status 0 before it makes its application or runs anything.
inline bool ClipHelpAsked(int argc, char** argv, const char* countName) {
  return HelpAsked(argc, argv, ClipUsage(argv[0], countName).c_str());
}

// Reads CLIP [COUNT]; without a clip, with a COUNT that is no whole number or with more arguments,
// prints what is wrong and the use (COUNT named `countName`) and gives nothing. libmpv plays
// without sound from here on.
inline std::optional<ClipArgs> ReadClipArgs(int argc, char** argv, const char* countName, int least, int fallback) {
  const std::string usage = ClipUsage(argv[0], countName);
  if (argc < 2) {
    WrongUse("no clip given", usage.c_str());
    return std::nullopt;
  }
  std::optional<long> count;
  if (argc > 2 && !(count = WholeNumber(argv[2]))) {
    WrongUse(std::string("not a number of ") + countName + ": " + argv[2], usage.c_str());
    return std::nullopt;
  }
  if (argc > 3) {
    WrongUse(std::string("one argument too many: ") + argv[3], usage.c_str());
    return std::nullopt;
  }
  vyro::media::mpvSettings().audioOutput = QStringLiteral("null");
  return ClipArgs{QString::fromLocal8Bit(argv[1]), count ? int(std::clamp<long>(*count, least, 1000000)) : fallback};
}

// The machine's load average when made and when Stop is called, for the report.
class LoadAverages {
 public:
  LoadAverages() { getloadavg(before_, 3); }
  void Stop() { getloadavg(after_, 3); }
  // "l1 l5 l15 (before) l1 l5 l15 (after)"
  std::string Text() const {
    char b[128];
    std::snprintf(b, sizeof b, "%.2f %.2f %.2f (before) %.2f %.2f %.2f (after)", before_[0], before_[1], before_[2],
                  after_[0], after_[1], after_[2]);
    return b;
  }

 private:
  double before_[3] = {}, after_[3] = {};
};

// The report's first line: "clip CLIP, COUNT WHAT (medians), load average ...".
inline void PrintRunLine(const char* clip, long count, const char* what, const LoadAverages& load) {
  std::printf("clip %s, %ld %s (medians), load average %s\n", clip, count, what, load.Text().c_str());
}

// Milliseconds that `step` takes.
template <class F>
double TimeMs(F&& step) {
  QElapsedTimer t;
  t.start();
  step();
  return t.nsecsElapsed() / 1e6;
}

// One round of the two sides, ours first in every other round so neither profits from a warm
// cache alone; events run after each side. `side(ours)` may give false to stop: then so does this.
template <class F>
bool BothSides(int round, F&& side) {
  for (int s = 0; s < 2; ++s) {
    const bool ours = (s + round) % 2 == 0;
    if constexpr (std::is_void_v<std::invoke_result_t<F&, bool>>) {
      side(ours);
    } else {
      if (!side(ours)) return false;
    }
    QCoreApplication::processEvents();
  }
  return true;
}

// A row of the report: our median against the peer's, their ratio and whether it is within `goal`.
inline void PrintRatioRow(int width, const char* what, const char* peer, double peerMs, double oursMs, double goal) {
  const double ratio = peerMs > 0 ? oursMs / peerMs : 0;
  std::printf("%-*s %-18s %8.2f ms   ours %8.2f ms   %5.2fx   at most %.1fx: %s\n", width, what, peer, peerMs, oursMs,
              ratio, goal, ratio <= goal ? "met" : "not met");
}

}  // namespace vyro::bench
