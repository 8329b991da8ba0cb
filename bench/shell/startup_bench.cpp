// The start as the user pays for it: VyroView with an empty collection and with 1,000 entries
// against a bare Qt window program, in the same run (the three take turns; medians of the runs):
//   - the time from just before the start until the start's work is done: the main window's first
//     paint, and the start's write-backs (the use count among them) in the collection file; the
//     first paint alone is shown beside it;
//   - the processor time (all threads) spent until that paint, and the shared libraries mapped;
//   - the longest stall of VyroView's event loop in the first 3 s after that paint.
// For reference, two more windows run in the same turns: the bare window with one line of text
// (what any window with text pays for its font set-up and first font), and with that line and the
// names of the 1,000 entries in a list (the least any program pays to show that collection).
// The programs run unchanged: a small library preloaded into them (vyro_loop_probe) reports the
// first paint, the processor time and the stalls.
// Headless (offscreen), and under X as well: with DISPLAY set the X server given is used beside
// the offscreen runs; without it the program runs itself again under xvfb-run when that is there.
//   startup_bench [--keep] [runs]
// --keep leaves the two data folders in place and names them (for profiling a start by hand:
// XDG_DATA_HOME=FOLDER VyroView).
#include "base/folders.h"
#include "platform/profile/profile.h"
#include "store/collection.h"
#include "store/collection_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr int kHoldMs = 3000;

struct Run {
  double ms = -1;       // start to the start's work done: the first paint, and the write-backs
  double paintMs = -1;  // start to first paint
  double cpuMs = -1;    // processor time until then
  double stallMs = -1;  // longest stall in the hold after it
  double stallAtMs = -1;
  double libraries = -1;  // shared libraries mapped at the first paint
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

Run RunOnce(const QString& program, const QProcessEnvironment& env, bool hold, const QStringList& args = {},
            const std::string& collection = {}) {
  Run r;
  const CollectionFile file = Watch(collection);
  QProcess p;
  QProcessEnvironment e = env;
  if (hold) e.insert("VYRO_PROBE_HOLD_MS", QString::number(kHoldMs));
  p.setProcessEnvironment(e);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForStarted(10000)) return r;
  QByteArray out;
  auto lineAfter = [&](const QByteArray& tag) -> QByteArray {
    const int at = out.indexOf(tag);
    if (at < 0) return {};
    const int end = out.indexOf('\n', at);
    return end < 0 ? QByteArray() : out.mid(at + tag.size(), end - at - tag.size());
  };
  // Until the first paint and the write-backs, whichever comes last; the file is looked at between
  // short waits for the program's output.
  double paintMs = -1, writtenMs = -1;
  while (t.elapsed() < 30000) {
    const bool ended = p.state() == QProcess::NotRunning;
    if (paintMs < 0) {
      if (!ended) p.waitForReadyRead(2);
      out += p.readAllStandardOutput();
      if (!lineAfter("probe-shown ").isEmpty()) paintMs = t.nsecsElapsed() / 1e6;
    } else if (writtenMs < 0) {
      QThread::msleep(1);
    }
    if (writtenMs < 0 && WrittenBack(file)) writtenMs = t.nsecsElapsed() / 1e6;
    if ((paintMs >= 0 && writtenMs >= 0) || ended) break;
  }
  const QByteArray shown = lineAfter("probe-shown ");
  if (!shown.isEmpty() && writtenMs >= 0) {
    r.paintMs = paintMs;
    r.ms = std::max(paintMs, writtenMs);
    const QList<QByteArray> f = shown.trimmed().split(' ');
    r.cpuMs = f.value(0).toDouble();
    if (f.size() > 1) r.libraries = f[1].toDouble();
  }
  if (hold && !shown.isEmpty()) {
    while (lineAfter("probe-stall ").isEmpty() && p.waitForReadyRead(kHoldMs + 30000)) out += p.readAllStandardOutput();
    const QList<QByteArray> f = lineAfter("probe-stall ").trimmed().split(' ');
    if (f.size() == 2) {
      r.stallMs = f[0].toDouble();
      r.stallAtMs = f[1].toDouble();
    }
  }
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool xOnly = args.removeAll(QStringLiteral("--x-only")) > 0;
  const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
  const int runs = !args.isEmpty() ? std::max(1, args[0].toInt()) : 7;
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
  // A collection of 1,000 entries, written by the store's own writer into the second data folder.
  {
    const std::filesystem::path folder = std::filesystem::path(fullHome.path().toStdString()) / "vyro";
    std::filesystem::create_directories(folder);
    vyro::SetProgramFolder(folder);
    vyro::SeedProgramFolder();
    for (int i = 0; i < 1000; ++i) {
      vyro::Movie m;
      m.Path(media.toStdString() + "/");
      m.MovieName("clip.mpg");
      vyro::gMovies.Add(std::move(m));
    }
    vyro::gSettings.NoofUses(10);
    if (!vyro::SubMain::WriteINI(folder.string() + "/", "VyroView.INI")) {
      std::fprintf(stderr, "could not write the collection\n");
      return 1;
    }
  }
  {
    // The empty collection: the shipped template, run once already so no first-run notice shows.
    const std::filesystem::path folder = std::filesystem::path(emptyHome.path().toStdString()) / "vyro";
    std::filesystem::create_directories(folder);
    vyro::gMovies.Clear();
    vyro::SetProgramFolder(folder);
    vyro::SeedProgramFolder();
    if (!vyro::SubMain::WriteINI(folder.string() + "/", "VyroView.INI")) return 1;
  }

  const std::string emptyIni = emptyHome.path().toStdString() + "/vyro/VyroView.INI";
  const std::string fullIni = fullHome.path().toStdString() + "/vyro/VyroView.INI";
  const bool haveDisplay = qEnvironmentVariableIsSet("DISPLAY");
  auto measure = [&](bool x) {
    auto envFor = [&](const QString& home, const QString& window) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("XDG_DATA_HOME", home);
      env.insert("XDG_RUNTIME_DIR", runtime.path());
      env.insert("LD_PRELOAD", probe);
      env.remove("VYRO_QUIT_WHEN_SHOWN");
      if (!window.isEmpty()) env.insert("VYRO_PROBE_WINDOW", window);
      env.insert("QT_QPA_PLATFORM", x ? "xcb" : "offscreen");
      return env;
    };
    const QString loadBefore = LoadAverage();
    std::vector<Run> rBare, rText, rList, rEmpty, rFull;
    for (int i = 0; i < runs; ++i) {
      // The order turns every round, so that no program profits from another's warm caches.
      const int first = i % 5;
      for (int k = 0; k < 5; ++k) {
        switch ((first + k) % 5) {
          case 0: rBare.push_back(RunOnce(bare, envFor(emptyHome.path(), {}), false)); break;
          case 1: rEmpty.push_back(RunOnce(viewer, envFor(emptyHome.path(), "FrmFileOpen"), true, {}, emptyIni)); break;
          case 2: rFull.push_back(RunOnce(viewer, envFor(fullHome.path(), "FrmFileOpen"), true, {}, fullIni)); break;
          case 3: rText.push_back(RunOnce(bare, envFor(emptyHome.path(), {}), false, {"--text"})); break;
          case 4: rList.push_back(RunOnce(bare, envFor(fullHome.path(), {}), false, {"--list"})); break;
        }
      }
    }
    auto med = [](const std::vector<Run>& v, double Run::*field) {
      std::vector<double> d;
      for (const Run& r : v) d.push_back(r.*field);
      return Median(d);
    };
    auto worst = [](const std::vector<Run>& v) {
      double w = -1, at = -1;
      for (const Run& r : v)
        if (r.stallMs > w) w = r.stallMs, at = r.stallAtMs;
      return std::pair{w, at};
    };
    const double bareMs = med(rBare, &Run::ms), bareCpu = med(rBare, &Run::cpuMs);
    std::printf("\nstart to the start's work done (first paint and write-backs), %s, %d runs, medians; load "
                "average %s (before) %s (after)\n",
                x ? "X display (xcb)" : "offscreen", runs, qPrintable(loadBefore), qPrintable(LoadAverage()));
    std::printf("  %-26s %9s %8s %14s %8s %10s %22s %12s\n", "program", "wall", "ratio", "processor", "ratio",
                "libraries", "longest stall (worst)", "first paint");
    std::printf("  %-26s %6.1f ms %8s %11.1f ms %8s %10.0f\n", "bare Qt window", bareMs, "", bareCpu, "",
                med(rBare, &Run::libraries));
    for (auto [name, v] : {std::pair{"bare window, one text line", &rText}, std::pair{"1,000 names in a list", &rList}}) {
      const double ms = med(*v, &Run::ms), cpu = med(*v, &Run::cpuMs);
      std::printf("  %-26s %6.1f ms %7.2fx %11.1f ms %7.2fx %10.0f   (reference)\n", name, ms, ms / bareMs, cpu,
                  cpu / bareCpu, med(*v, &Run::libraries));
    }
    bool ok = bareMs > 0;
    for (auto [name, v] : {std::pair{"VyroView, empty", &rEmpty}, std::pair{"VyroView, 1,000 entries", &rFull}}) {
      const double ms = med(*v, &Run::ms), cpu = med(*v, &Run::cpuMs), stall = med(*v, &Run::stallMs);
      const auto [w, at] = worst(*v);
      std::printf(
          "  %-26s %6.1f ms %7.2fx %11.1f ms %7.2fx %10.0f %8.1f ms (%.1f ms, %.0f ms after the paint) %6.1f ms\n",
          name, ms, ms / bareMs, cpu, cpu / bareCpu, med(*v, &Run::libraries), stall, w, at, med(*v, &Run::paintMs));
      ok = ok && ms > 0 && stall >= 0;
    }
    const double fullMs = med(rFull, &Run::ms), fullCpu = med(rFull, &Run::cpuMs);
    const double stall = std::max(med(rEmpty, &Run::stallMs), med(rFull, &Run::stallMs));
    std::printf("  goals (1,000 entries): the start's work done at most 1.5x the bare window's first paint: %s; "
                "processor time at most 2x: %s; "
                "longest stall (median) at most 50 ms: %s\n",
                Verdict(fullMs <= 1.5 * bareMs), Verdict(fullCpu <= 2 * bareCpu), Verdict(stall <= 50));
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
      again.start(xvfbRun, {"-a", "-s", "-screen 0 1280x1024x24", QCoreApplication::applicationFilePath(),
                            "--x-only", QString::number(runs)});
      ok = again.waitForFinished(-1) && again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0 && ok;
    }
  }
  return ok ? 0 : 1;
}
