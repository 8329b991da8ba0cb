// The start as the user pays for it: VyroView with an empty collection and with 1,000 entries
// against a bare Qt window program, in the same run (the programs take turns; medians of the runs):
//   - the time from just before the start until the start's work is done: the main window's first
//     paint, and the start's write-backs (the use count among them) in the collection file; the
//     first paint alone is shown beside it;
//   - under X, when the window's first pixels are on the screen: the X server is asked for the
//     window's area until it shows the window's picture (screen_watch.h), so what counts is the
//     picture the user sees, not the paint the program was asked for;
//   - the processor time (all threads) spent until that paint, and the shared libraries mapped;
//   - the longest stall of VyroView's event loop in the 3 s after that paint, and the longest in
//     the first second after the first pixels (after the paint, offscreen);
//   - when the first entry can play: the start has opened it in the preview player.
// For reference, two more windows run in the same turns: the bare window with one line of text
// (what any window with text pays for its font set-up and first font), and with that line and the
// names of the 1,000 entries in a list, read from the collection file with the least parse and each
// file looked up (`bare_window --list`): the least any program pays to show that collection, and
// the yardstick of the first pixels.
// The programs run unchanged: a small library preloaded into them (vyro_loop_probe) reports the
// first paint, the processor time and the stalls; VyroView's start-up trace gives the first
// entry's opening.
// Headless (offscreen), and under X as well: with DISPLAY set the X server given is used beside
// the offscreen runs (openbox is started on it when no window manager runs there and openbox is
// installed); without it the program runs itself again under xvfb-run when that is there.
//   startup_bench [--keep] [--against OTHER_VYROVIEW] [runs]
// --against runs another build of VyroView on the 1,000 entries in the same turns (to tell two
// builds apart, many rounds). --keep leaves the two data folders in place and names them (for profiling a start by hand:
// XDG_DATA_HOME=FOLDER VyroView).
#include "common/usage.h"
#include "platform/profile/profile.h"
#include "shell/data_home.h"
#include "shell/screen_watch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <time.h>

namespace {

constexpr const char* kUsage =
    "usage: startup_bench [--keep] [--against OTHER_VYROVIEW] [RUNS]\n"
    "Times the start of VyroView (bin/VyroView of this build) with an empty collection and with 1,000\n"
    "entries against a bare Qt window, the programs taking turns RUNS times (7 unless told), medians;\n"
    "offscreen, then under X (the display DISPLAY names, else its own under xvfb-run) with a window\n"
    "manager.\n"
    "  --against OTHER_VYROVIEW  another build of VyroView, run on the 1,000 entries in the same turns\n"
    "  --keep                    leave the two data folders in place and name them\n"
    "  --x-only                  the runs under X alone\n"
    "  --help                    print this and end\n";

constexpr int kHoldMs = 3000;
// The stalls the probe lists: every one longer than this.
constexpr int kGapLogMs = 2;
// The share of the window's area that shows its picture when it counts as on the screen (the main
// window's rounded corners show what lies behind it).
constexpr double kPaintedShare = 0.9;

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Run {
  double ms = -1;        // start to the start's work done: the first paint, and the write-backs
  double paintMs = -1;   // start to first paint
  double pixelsMs = -1;  // start to the first pixels on the screen (under X)
  double cpuMs = -1;     // processor time until the paint
  double stallMs = -1;   // longest stall in the hold after the paint
  double stallAtMs = -1;
  double stallAfterPixelsMs = -1;  // longest stall in the first second after the pixels (the paint offscreen)
  double playMs = -1;              // start to the first entry opened in the preview player
  double libraries = -1;           // shared libraries mapped at the first paint
};

// The collection file as the start finds it, to tell when its write-backs are in it: they replace
// the file, and the use count goes up by one.
struct CollectionFile {
  std::string path;  // empty: a program that writes nothing back
  struct stat before {};
  std::string usesBefore;
};

CollectionFile Watch(const std::string& path) {
  CollectionFile f;
  if (path.empty()) return f;
  f.path = path;
  ::stat(path.c_str(), &f.before);
  f.usesBefore = vyro::profile::ReadKey(path, "User", "TimesUsed");
  return f;
}

bool WrittenBack(const CollectionFile& f) {
  if (f.path.empty()) return true;
  struct stat now {};
  if (::stat(f.path.c_str(), &now) != 0) return false;
  if (now.st_ino == f.before.st_ino && now.st_mtim.tv_sec == f.before.st_mtim.tv_sec &&
      now.st_mtim.tv_nsec == f.before.st_mtim.tv_nsec && now.st_size == f.before.st_size)
    return false;
  return vyro::profile::ReadKey(f.path, "User", "TimesUsed") == std::to_string(std::atol(f.usesBefore.c_str()) + 1);
}

// The longest part of a listed stall ("probe-gap LENGTH AT MONOTONIC" lines) that falls in the
// second after `fromMs` (monotonic clock); the log's threshold when none does.
double LongestStallAfter(const QByteArray& out, double fromMs) {
  double longest = kGapLogMs;
  for (const QByteArray& line : out.split('\n')) {
    if (!line.startsWith("probe-gap ")) continue;
    const QList<QByteArray> f = line.mid(10).trimmed().split(' ');
    if (f.size() != 3) continue;
    const double length = f[0].toDouble(), begins = f[2].toDouble();
    const double overlap = std::min(begins + length, fromMs + 1000) - std::max(begins, fromMs);
    longest = std::max(longest, overlap);
  }
  return longest;
}

// When the start's trace says the first entry was opened in the preview ("previewed"), on the
// monotonic clock; nullopt when it does not.
std::optional<double> PreviewedAt(const QString& traceFile) {
  std::ifstream in(traceFile.toStdString());
  for (std::string line; std::getline(in, line);)
    if (line.rfind("previewed ", 0) == 0) return std::atof(line.c_str() + 10);
  return std::nullopt;
}

struct Program {
  QString path;
  QStringList args;
  bool hold = false;       // the probe holds the program for its stalls, then ends it
  std::string collection;  // the collection file whose write-backs the start makes
  QString traceFile;       // the start-up trace to read the first entry's opening from
};

Run RunOnce(const Program& program, const QProcessEnvironment& env, vyro::bench::ScreenWatch* screen) {
  Run r;
  const CollectionFile file = Watch(program.collection);
  QProcess p;
  QProcessEnvironment e = env;
  if (program.hold) {
    e.insert("VYRO_PROBE_HOLD_MS", QString::number(kHoldMs));
    e.insert("VYRO_PROBE_LOG_MS", QString::number(kGapLogMs));
  }
  if (!program.traceFile.isEmpty()) {
    QFile::remove(program.traceFile);
    e.insert("VYRO_TRACE_FILE", program.traceFile);
  }
  p.setProcessEnvironment(e);
  if (screen) screen->showMarker();
  QElapsedTimer t;
  const double startedAt = MonotonicMs();
  t.start();
  p.start(program.path, program.args);
  if (!p.waitForStarted(10000)) return r;
  QByteArray out;
  auto lineAfter = [&](const QByteArray& tag) -> QByteArray {
    const int at = out.indexOf(tag);
    if (at < 0) return {};
    const int end = out.indexOf('\n', at);
    return end < 0 ? QByteArray() : out.mid(at + tag.size(), end - at - tag.size());
  };
  // Until the first paint, then (under X) its pixels on the screen, and the write-backs, whichever
  // comes last; the file is looked at between short waits for the program's output.
  double paintMs = -1, writtenMs = -1, pixelsAt = -1;
  QList<QByteArray> shown;
  while (t.elapsed() < 30000) {
    const bool ended = p.state() == QProcess::NotRunning;
    if (paintMs < 0) {
      if (!ended) p.waitForReadyRead(2);
      out += p.readAllStandardOutput();
      if (!lineAfter("probe-shown ").isEmpty()) {
        paintMs = t.nsecsElapsed() / 1e6;
        shown = lineAfter("probe-shown ").trimmed().split(' ');
      }
    } else if (screen && r.pixelsMs < 0) {
      // The window's area is read from the screen until it shows the picture.
      const std::optional<double> share = screen->paintedShare(uint32_t(shown.value(2).toULongLong()));
      if (share && *share >= kPaintedShare) {
        r.pixelsMs = t.nsecsElapsed() / 1e6;
        pixelsAt = startedAt + r.pixelsMs;
      } else if (t.elapsed() > paintMs + 10000 || ended) {
        break;
      } else {
        QThread::usleep(500);
      }
    } else if (writtenMs < 0) {
      QThread::msleep(1);
    }
    if (writtenMs < 0 && WrittenBack(file)) writtenMs = t.nsecsElapsed() / 1e6;
    if ((paintMs >= 0 && writtenMs >= 0 && (!screen || r.pixelsMs >= 0)) || ended) break;
  }
  if (!shown.isEmpty() && writtenMs >= 0) {
    r.paintMs = paintMs;
    r.ms = std::max(paintMs, writtenMs);
    r.cpuMs = shown.value(0).toDouble();
    if (shown.size() > 1) r.libraries = shown[1].toDouble();
  }
  if (program.hold && !shown.isEmpty()) {
    while (lineAfter("probe-stall ").isEmpty() && p.waitForReadyRead(kHoldMs + 30000)) out += p.readAllStandardOutput();
    const QList<QByteArray> f = lineAfter("probe-stall ").trimmed().split(' ');
    if (f.size() == 2) {
      r.stallMs = f[0].toDouble();
      r.stallAtMs = f[1].toDouble();
      const double from = screen ? pixelsAt : shown.value(3).toDouble();
      if (from > 0) r.stallAfterPixelsMs = LongestStallAfter(out, from);
    }
  }
  if (!program.traceFile.isEmpty())
    if (const std::optional<double> at = PreviewedAt(program.traceFile)) r.playMs = *at - startedAt;
  // A window that stays open to be seen is ended here.
  if (!program.hold) p.kill();
  p.waitForFinished(5000);
  if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished(2000);
  return r;
}

double Median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString LoadAverage() {
  double l[3] = {};
  if (getloadavg(l, 3) != 3) return QStringLiteral("unknown");
  return QString::asprintf("%.2f %.2f %.2f", l[0], l[1], l[2]);
}

const char* Verdict(bool met) { return met ? "met" : "not met"; }

// A goal's verdict on figures that a loaded machine may not have given: said so, never judged.
const char* Verdict(bool measured, bool met) { return measured ? Verdict(met) : "not measured"; }

// A figure in milliseconds, or that it could not be taken, in `width` characters.
std::string Ms(double ms, int width) {
  const std::string text = ms >= 0 ? QString::asprintf("%.1f ms", ms).toStdString() : "not measured";
  return std::string(size_t(std::max(0, width - int(text.size()))), ' ') + text;
}

// A ratio of two figures, or "-" where either is missing.
std::string Ratio(double a, double b, int width) {
  const std::string text = a >= 0 && b > 0 ? QString::asprintf("%.2fx", a / b).toStdString() : "-";
  return std::string(size_t(std::max(0, width - int(text.size()))), ' ') + text;
}

}  // namespace

int main(int argc, char** argv) {
  if (vyro::bench::HelpAsked(argc, argv, kUsage)) return 0;
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool xOnly = args.removeAll(QStringLiteral("--x-only")) > 0;
  const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
  // --against PATH: another build of VyroView, run on the 1,000 entries in the same turns.
  QString against;
  if (const int at = int(args.indexOf(QStringLiteral("--against"))); at >= 0) {
    if (at + 1 >= args.size()) return vyro::bench::WrongUse("--against names no program", kUsage);
    against = QFileInfo(args[at + 1]).absoluteFilePath();
    args.remove(at, 2);
  }
  std::optional<long> asked;
  if (!args.isEmpty() && (args.size() > 1 || !(asked = vyro::bench::WholeNumber(args[0].toStdString()))))
    return vyro::bench::WrongUse("not an option or a number of runs: " + args.join(' ').toStdString(), kUsage);
  const int runs = asked ? int(std::clamp<long>(*asked, 1, 100000)) : 7;
  const QString here = QCoreApplication::applicationDirPath();
  const QString viewer = here + "/../bin/VyroView";
  const QString bare = here + "/bare_window";
  const QString probe = here + "/libvyro_loop_probe.so";
  const QString media = qEnvironmentVariable("VYRO_TEST_MEDIA", here + "/../test-media");
  if (!QFile::exists(probe)) {
    std::fprintf(stderr, "%s is missing: build the vyro_loop_probe target\n", qPrintable(probe));
    return 1;
  }

  QTemporaryDir emptyHome, fullHome, runtime;
  if (keep) {
    emptyHome.setAutoRemove(false);
    fullHome.setAutoRemove(false);
    std::printf("data folders kept: empty collection %s, 1,000 entries %s\n", qPrintable(emptyHome.path()),
                qPrintable(fullHome.path()));
  }
  QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // A collection of 1,000 entries in the second data folder; the first holds an empty one.
  const std::string fullIni = vyro::bench::WriteClipCollection(fullHome.path().toStdString(), media.toStdString(), 1000);
  const std::string emptyIni = vyro::bench::WriteClipCollection(emptyHome.path().toStdString(), {}, 0);
  if (fullIni.empty() || emptyIni.empty()) {
    std::fprintf(stderr, "could not write the collections\n");
    return 1;
  }
  const QString trace = runtime.path() + "/start.trace";
  const bool haveDisplay = qEnvironmentVariableIsSet("DISPLAY");
  auto measure = [&](bool x) {
    vyro::bench::ScreenWatch screen;
    vyro::bench::WindowManager manager;
    if (x) {
      if (!screen.open()) {
        std::printf("\nthe X display cannot be opened: the runs under X are skipped\n");
        return false;
      }
      if (!manager.start(screen)) std::printf("\nno window manager runs and openbox is missing: windows are unframed\n");
    }
    auto envFor = [&](const QString& home, const QString& window) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("XDG_DATA_HOME", home);
      env.insert("XDG_RUNTIME_DIR", runtime.path());
      env.insert("LD_PRELOAD", probe);
      env.remove("VYRO_QUIT_WHEN_SHOWN");
      env.remove("VYRO_TRACE_FILE");
      if (!window.isEmpty()) env.insert("VYRO_PROBE_WINDOW", window);
      env.insert("QT_QPA_PLATFORM", x ? "xcb" : "offscreen");
      return env;
    };
    // Under X the yardsticks stay open until their picture is on the screen.
    const QStringList stay = x ? QStringList{"--stay"} : QStringList{};
    struct Side {
      const char* name;
      Program program;
      QProcessEnvironment env;
      std::vector<Run> runs;
    };
    std::vector<Side> sides = {
        {"bare Qt window", {bare, stay, false, {}, {}}, envFor(emptyHome.path(), {}), {}},
        {"bare window, one text line", {bare, QStringList{"--text"} + stay, false, {}, {}},
         envFor(emptyHome.path(), {}), {}},
        {"1,000 names in a list", {bare, QStringList{"--list"} + stay, false, {}, {}}, envFor(fullHome.path(), {}), {}},
        {"VyroView, empty", {viewer, {}, true, emptyIni, trace}, envFor(emptyHome.path(), "FrmFileOpen"), {}},
        {"VyroView, 1,000 entries", {viewer, {}, true, fullIni, trace}, envFor(fullHome.path(), "FrmFileOpen"), {}}};
    if (!against.isEmpty())
      sides.push_back(
          {"other build, 1,000 entries", {against, {}, true, fullIni, trace}, envFor(fullHome.path(), "FrmFileOpen"), {}});
    Side &rBare = sides[0], &rList = sides[2], &rEmpty = sides[3], &rFull = sides[4];
    vyro::bench::ScreenWatch* watch = x ? &screen : nullptr;
    const QString loadBefore = LoadAverage();
    const int count = int(sides.size());
    for (int i = 0; i < runs; ++i) {
      // The order turns every round, so that no program profits from another's warm caches.
      for (int k = 0; k < count; ++k) {
        Side& side = sides[size_t((i + k) % count)];
        side.runs.push_back(RunOnce(side.program, side.env, watch));
      }
    }
    auto med = [](const Side& side, double Run::*field) {
      std::vector<double> d;
      for (const Run& r : side.runs) d.push_back(r.*field);
      return Median(d);
    };
    auto worst = [](const Side& side, double Run::*field) {
      double w = -1;
      for (const Run& r : side.runs) w = std::max(w, r.*field);
      return w;
    };
    const double bareMs = med(rBare, &Run::ms), bareCpu = med(rBare, &Run::cpuMs);
    std::printf("\nstart to the start's work done (first paint and write-backs), %s, %d runs, medians; load "
                "average %s (before) %s (after)\n",
                x ? "X display (xcb)" : "offscreen", runs, qPrintable(loadBefore), qPrintable(LoadAverage()));
    std::printf("  %-26s %9s %8s %14s %8s %10s %22s %12s\n", "program", "wall", "ratio", "processor", "ratio",
                "libraries", "longest stall (worst)", "first paint");
    // The benchmark fails when the program it measures fails (no paint, no write-backs, no end to
    // its hold); a figure that a loaded machine did not give (a yardstick's pixels not seen in
    // time) is printed as not measured.
    bool ok = true;
    for (const Side& side : sides) {
      const double ms = med(side, &Run::ms), cpu = med(side, &Run::cpuMs);
      std::printf("  %-26s %s %s %s %s %10.0f", side.name, Ms(ms, 9).c_str(), Ratio(ms, bareMs, 8).c_str(),
                  Ms(cpu, 14).c_str(), Ratio(cpu, bareCpu, 8).c_str(), med(side, &Run::libraries));
      if (side.program.hold) {
        const double stall = med(side, &Run::stallMs);
        double w = -1, at = -1;
        for (const Run& r : side.runs)
          if (r.stallMs > w) w = r.stallMs, at = r.stallAtMs;
        std::printf(" %8.1f ms (%.1f ms, %.0f ms after the paint) %6.1f ms", stall, w, at, med(side, &Run::paintMs));
        ok = ok && ms > 0 && stall >= 0;
      } else if (&side != &rBare) {
        std::printf("   (reference)");
      }
      std::printf("\n");
    }
    // The picture the user sees, and what follows it.
    double Run::*seen = x ? &Run::pixelsMs : &Run::paintMs;
    const double listSeen = med(rList, seen);
    std::printf("\n  %s, medians:\n", x ? "first pixels on the screen" : "first paint (offscreen: no screen)");
    std::printf("  %-26s %12s %10s %12s %34s %21s\n", "program", x ? "first pixels" : "first paint", "ratio",
                "paint event", "longest stall in 1 s after (worst)", "first entry can play");
    for (const Side& side : sides) {
      const double at = med(side, seen);
      std::printf("  %-26s %s %s %s", side.name, Ms(at, 12).c_str(), Ratio(at, listSeen, 10).c_str(),
                  Ms(med(side, &Run::paintMs), 12).c_str());
      if (side.program.hold)
        std::printf(" %21.1f ms (%6.1f ms)", med(side, &Run::stallAfterPixelsMs), worst(side, &Run::stallAfterPixelsMs));
      if (side.program.hold && side.program.collection == fullIni) std::printf(" %18.1f ms", med(side, &Run::playMs));
      std::printf("\n");
    }
    const double fullMs = med(rFull, &Run::ms), fullCpu = med(rFull, &Run::cpuMs);
    const double stall = std::max(med(rEmpty, &Run::stallMs), med(rFull, &Run::stallMs));
    std::printf("  goals (1,000 entries): the start's work done at most 1.5x the bare window's first paint: %s; "
                "processor time at most 2x: %s; "
                "longest stall (median) at most 50 ms: %s\n",
                Verdict(fullMs > 0 && bareMs > 0, fullMs <= 1.5 * bareMs),
                Verdict(fullCpu > 0 && bareCpu > 0, fullCpu <= 2 * bareCpu), Verdict(stall >= 0, stall <= 50));
    if (x) {
      const double pixels = med(rFull, &Run::pixelsMs), after = med(rFull, &Run::stallAfterPixelsMs);
      std::printf("  goals (1,000 entries): first pixels at most 1.3x the list program's: %s (%s); the longest "
                  "stall in the first second after them (median) at most 50 ms: %s\n",
                  Verdict(pixels > 0 && listSeen > 0, pixels <= 1.3 * listSeen), Ratio(pixels, listSeen, 0).c_str(),
                  Verdict(after >= 0, after <= 50));
    }
    std::fflush(stdout);
    return ok;
  };

  bool ok = true;
  if (!xOnly) ok = measure(false);
  if (haveDisplay) {
    ok = measure(true) && ok;
  } else if (!xOnly) {
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty()) {
      std::printf("\nno DISPLAY and no xvfb-run: the runs under X are skipped\n");
    } else {
      QProcess again;
      again.setProcessChannelMode(QProcess::ForwardedChannels);
      QStringList againArgs = {"-a", "-s", "-screen 0 1280x1024x24", QCoreApplication::applicationFilePath(),
                                "--x-only", QString::number(runs)};
      if (!against.isEmpty()) againArgs << "--against" << against;
      again.start(xvfbRun, againArgs);
      ok = again.waitForFinished(-1) && again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0 && ok;
    }
  }
  return ok ? 0 : 1;
}
