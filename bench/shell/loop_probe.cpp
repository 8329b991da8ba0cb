// Loaded into a program under test by the start-up benchmark (LD_PRELOAD), so that the program
// itself is measured as it is: once the window named in VYRO_PROBE_WINDOW (any window when unset)
// gets its first paint, the probe writes
//   probe-shown CPU-MS LIBRARIES WINDOW MONOTONIC-MS
// (the processor time of all the program's threads so far, how many shared libraries the process
// has mapped by then, this probe not counted, the window system's id of the window painted, and
// when the paint began on the system's monotonic clock), then watches the event loop for
// VYRO_PROBE_HOLD_MS milliseconds (none when unset) with a timer due every millisecond, writes
//   probe-stall LONGEST-MS AT-MS
// (the longest time the loop went without running that timer, and when it began, counted from the
// first paint) and ends the program. With VYRO_PROBE_LOG_MS set, every stall longer than that is
// written as it ends:
//   probe-gap LENGTH-MS AT-MS MONOTONIC-MS
// (MONOTONIC-MS: when it began on the system's monotonic clock, as perf and strace count).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimerEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

namespace {

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The shared libraries mapped into the process (the dynamic loader and this probe left out).
int MappedLibraries() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash);
    if (file.find(".so") == std::string::npos || file.find("libvyro_loop_probe") != std::string::npos ||
        file.find("/ld-linux") != std::string::npos)
      continue;
    files.insert(file);
  }
  return int(files.size());
}

class LoopProbe : public QObject {
 public:
  LoopProbe()
      : window_(qEnvironmentVariable("VYRO_PROBE_WINDOW")),
        holdMs_(qEnvironmentVariableIntValue("VYRO_PROBE_HOLD_MS")),
        logMs_(qEnvironmentVariableIntValue("VYRO_PROBE_LOG_MS")) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!shown_ && e->type() == QEvent::Paint && (window_.isEmpty() || watched->objectName() == window_)) {
      shown_ = true;
      const double cpu = ProcessCpuMs();
      const double at = MonotonicMs();
      const auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() : nullptr;
      const unsigned long long window = widget ? static_cast<unsigned long long>(widget->winId()) : 0;
      std::printf("probe-shown %.3f %d %llu %.3f\n", cpu, MappedLibraries(), window, at);
      std::fflush(stdout);
      if (holdMs_ <= 0) return false;
      clock_.start();
      last_ = 0;
      startTimer(1, Qt::PreciseTimer);
    }
    return false;
  }
  void timerEvent(QTimerEvent*) override {
    const qint64 now = clock_.nsecsElapsed();
    if (logMs_ > 0 && now - last_ > qint64(logMs_) * 1000000) {
      const double gapMs = double(now - last_) / 1e6;
      std::printf("probe-gap %.3f %.3f %.3f\n", gapMs, double(last_) / 1e6, MonotonicMs() - gapMs);
    }
    if (now - last_ > longest_) {
      longest_ = now - last_;
      longestAt_ = last_;
    }
    last_ = now;
    if (now >= qint64(holdMs_) * 1000000) {
      std::printf("probe-stall %.3f %.3f\n", double(longest_) / 1e6, double(longestAt_) / 1e6);
      std::fflush(stdout);
      std::_Exit(0);
    }
  }

 private:
  const QString window_;
  const int holdMs_;
  const int logMs_;
  bool shown_ = false;
  QElapsedTimer clock_;
  qint64 last_ = 0, longest_ = 0, longestAt_ = 0;
};

void Install() { QCoreApplication::instance()->installEventFilter(new LoopProbe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
