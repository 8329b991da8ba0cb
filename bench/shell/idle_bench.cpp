// What VyroView costs while it only waits: started on a collection under X with a window manager,
// nothing playing, the processor time of all its threads and their wake-ups (voluntary and
// involuntary context switches) over SECONDS after its start, against a bare Qt window that does
// nothing, over as long from its first paint, in the same run; the two take turns, ROUNDS times,
// and the medians count. The threads that use most are listed by name.
// The collection holds one entry, a 2 s clip: the start previews it, which plays it once (a longer
// collection would play on entry after entry); the count begins once the start's trace says its
// last step has run and the clip has had time to end.
//   idle_bench [--against OTHER_VYROVIEW] [SECONDS] [ROUNDS]
// --against runs another build of VyroView in the same turns. Without DISPLAY the program runs
// itself again under xvfb-run (openbox is started on the display when no window manager runs).
#include "common/process_runs.h"
#include "common/usage.h"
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
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: idle_bench [--against OTHER_VYROVIEW] [SECONDS] [ROUNDS]\n"
    "Counts what VyroView (bin/VyroView of this build) costs while it waits after its start under X\n"
    "with a window manager (the display DISPLAY names, else its own under xvfb-run): the processor\n"
    "time and wake-ups of its threads over SECONDS (20 unless told), against a bare Qt window, the\n"
    "two taking turns ROUNDS times (3 unless told), medians.\n"
    "  --against OTHER_VYROVIEW  another build of VyroView, run in the same turns\n"
    "  --help                    print this and end\n";

// The preview plays the one entry's 2 s clip at the start; the count begins after it.
constexpr int kClipEndsMs = 4000;
// How long a start may take before the run counts as failed.
constexpr int kStartBoundMs = 60000;
// The goals over the bare window: a waiting program costs next to nothing.
constexpr double kCpuGoalPercent = 0.2;  // of one core
constexpr double kWakeGoalPerSecond = 10;

// One thread's counters: processor time (clock ticks) and context switches.
struct ThreadCount {
  std::string name;
  long long ticks = 0;
  long long switches = 0;
};

// Every thread of the process, by thread id; empty when the process is gone.
std::map<std::string, ThreadCount> ReadThreads(qint64 pid) {
  std::map<std::string, ThreadCount> threads;
  const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
  for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    ThreadCount t;
    {
      // utime and stime are the 14th and 15th fields; the name, in parentheses, may hold blanks.
      std::ifstream stat((tasks + "/" + tid + "/stat").toStdString());
      std::string line;
      if (!std::getline(stat, line)) continue;
      const size_t open = line.find('('), close = line.rfind(')');
      if (open == std::string::npos || close == std::string::npos) continue;
      t.name = line.substr(open + 1, close - open - 1);
      std::istringstream rest(line.substr(close + 2));
      std::string field;
      for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) t.ticks = std::atoll(field.c_str());
        if (i == 15) t.ticks += std::atoll(field.c_str());
      }
    }
    std::ifstream status((tasks + "/" + tid + "/status").toStdString());
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        t.switches += std::atoll(line.c_str() + line.find(':') + 1);
    threads[tid.toStdString()] = t;
  }
  return threads;
}

struct Run {
  bool ok = false;
  double cpuPercent = -1;     // of one core, over the window
  double wakesPerSecond = -1;
  double threads = 0;
  std::vector<ThreadCount> busiest;  // the threads' use over the window, most first
};

// Over `seconds` from `from` to what the threads counted by then: a thread that ended meanwhile is
// not counted, one that began counts whole.
Run Difference(const std::map<std::string, ThreadCount>& from, const std::map<std::string, ThreadCount>& to,
               double seconds) {
  Run r;
  static const double ticksPerSecond = double(::sysconf(_SC_CLK_TCK));
  long long ticks = 0, switches = 0;
  for (const auto& [tid, now] : to) {
    ThreadCount d = now;
    if (const auto was = from.find(tid); was != from.end()) {
      d.ticks -= was->second.ticks;
      d.switches -= was->second.switches;
    }
    ticks += d.ticks;
    switches += d.switches;
    r.busiest.push_back(d);
  }
  std::sort(r.busiest.begin(), r.busiest.end(), [](const ThreadCount& a, const ThreadCount& b) {
    return a.ticks != b.ticks ? a.ticks > b.ticks : a.switches > b.switches;
  });
  r.threads = double(to.size());
  r.cpuPercent = 100.0 * double(ticks) / ticksPerSecond / seconds;
  r.wakesPerSecond = double(switches) / seconds;
  r.ok = true;
  return r;
}

struct Side {
  const char* name;
  QString program;
  QStringList args;
  bool viewer = false;  // VyroView: ready when its trace names the start's last step
  std::vector<Run> runs;
};

// Starts the program, waits for the end of its start, and counts its threads over `seconds`.
Run RunOnce(const Side& side, QProcessEnvironment env, const QString& trace, double seconds) {
  QFile::remove(trace);
  env.insert("VYRO_TRACE_FILE", trace);
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(side.program, side.args);
  if (!p.waitForStarted(10000)) return {};
  auto ready = [&] {
    if (!side.viewer) return p.readAllStandardOutput().contains("shown");
    QFile f(trace);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = f.readAll();
    // With entries the start ends with the collection's totals; an empty one with the remote.
    return text.contains("\ntotals ") || text.startsWith("totals ") || text.contains("\nremote ");
  };
  QElapsedTimer t;
  t.start();
  bool started = false;
  while (!(started = ready()) && p.state() != QProcess::NotRunning && t.elapsed() < kStartBoundMs)
    p.waitForReadyRead(20);
  Run r;
  if (started) {
    QThread::msleep(kClipEndsMs);
    const auto from = ReadThreads(p.processId());
    QElapsedTimer window;
    window.start();
    QThread::usleep(useconds_t(seconds * 1e6));
    const auto to = ReadThreads(p.processId());
    if (!from.empty() && !to.empty() && p.state() != QProcess::NotRunning)
      r = Difference(from, to, double(window.nsecsElapsed()) / 1e9);
  }
  if (!r.ok) std::fprintf(stderr, "%s: no figures (started: %d)\n", side.name, int(started));
  p.kill();
  p.waitForFinished(5000);
  return r;
}

double MedianOf(const Side& side, double Run::*field) {
  std::vector<double> v;
  for (const Run& r : side.runs)
    if (r.ok) v.push_back(r.*field);
  return v.empty() ? -1 : vyro::bench::Median(v);
}

const char* Verdict(bool met) { return met ? "met" : "not met"; }

}  // namespace

int main(int argc, char** argv) {
  if (vyro::bench::HelpAsked(argc, argv, kUsage)) return 0;
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString against;
  if (const int at = int(args.indexOf(QStringLiteral("--against"))); at >= 0) {
    if (at + 1 >= args.size()) return vyro::bench::WrongUse("--against names no program", kUsage);
    against = QFileInfo(args[at + 1]).absoluteFilePath();
    args.remove(at, 2);
  }
  const std::optional<double> askedSeconds =
      args.size() > 0 ? vyro::bench::Number(args[0].toStdString()) : std::optional<double>(20);
  const std::optional<long> askedRounds =
      args.size() > 1 ? vyro::bench::WholeNumber(args[1].toStdString()) : std::optional<long>(3);
  if (args.size() > 2 || !askedSeconds || !askedRounds)
    return vyro::bench::WrongUse("not an option, a number of seconds or of rounds: " + args.join(' ').toStdString(),
                                 kUsage);
  const double seconds = std::clamp(*askedSeconds, 0.1, 86400.0);
  const int rounds = int(std::clamp<long>(*askedRounds, 1, 100000));

  if (!qEnvironmentVariableIsSet("DISPLAY")) {
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty()) {
      std::printf("no DISPLAY and no xvfb-run: nothing measured\nidle cost: not met\n");
      return 1;
    }
    QProcess again;
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    again.start(xvfbRun, QStringList{"-a", "-s", "-screen 0 1280x1024x24", QCoreApplication::applicationFilePath()} +
                             app.arguments().mid(1));
    return again.waitForFinished(-1) && again.exitStatus() == QProcess::NormalExit ? again.exitCode() : 1;
  }

  const QString here = QCoreApplication::applicationDirPath();
  const QString media = qEnvironmentVariable("VYRO_TEST_MEDIA", here + "/../test-media");
  QTemporaryDir home, runtime;
  QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (vyro::bench::WriteClipCollection(home.path().toStdString(), media.toStdString(), 1).empty()) {
    std::fprintf(stderr, "could not write the collection\n");
    return 1;
  }
  vyro::bench::ScreenWatch screen;
  vyro::bench::WindowManager manager;
  if (!screen.open()) {
    std::fprintf(stderr, "the X display cannot be opened\n");
    return 1;
  }
  if (!manager.start(screen)) std::printf("no window manager runs and openbox is missing: windows are unframed\n");

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("VYRO_QUIT_WHEN_SHOWN");
  env.remove("LD_PRELOAD");
  std::vector<Side> sides = {{"bare Qt window", here + "/bare_window", {"--list", "--stay"}, false, {}},
                             {"VyroView", here + "/../bin/VyroView", {}, true, {}}};
  if (!against.isEmpty()) sides.push_back({"other build", against, {}, true, {}});
  const QString trace = runtime.path() + "/start.trace";
  const std::string loadBefore = vyro::bench::LoadAverage();
  for (int i = 0; i < rounds; ++i)
    for (size_t k = 0; k < sides.size(); ++k) {
      Side& side = sides[(size_t(i) + k) % sides.size()];
      side.runs.push_back(RunOnce(side, env, trace, seconds));
    }

  std::printf("waiting after the start, %.1f s from %.0f s after its end (its clip has played), X display, %d "
              "rounds, medians; load average %s (before) %s (after)\n",
              seconds, kClipEndsMs / 1000.0, rounds, loadBefore.c_str(), vyro::bench::LoadAverage().c_str());
  std::printf("  %-16s %18s %16s %8s   %s\n", "program", "processor", "wake-ups", "threads", "busiest threads (last run)");
  bool ok = true;
  for (const Side& side : sides) {
    const double cpu = MedianOf(side, &Run::cpuPercent), wakes = MedianOf(side, &Run::wakesPerSecond);
    ok = ok && cpu >= 0;
    std::printf("  %-16s %11.2f %% core %13.1f /s %8.0f  ", side.name, cpu, wakes, MedianOf(side, &Run::threads));
    if (!side.runs.empty() && side.runs.back().ok) {
      int listed = 0;
      for (const ThreadCount& t : side.runs.back().busiest) {
        if (listed++ == 4 || (t.ticks == 0 && t.switches == 0)) break;
        std::printf(" %s %.2f s %lld,", t.name.c_str(), double(t.ticks) / double(::sysconf(_SC_CLK_TCK)), t.switches);
      }
    }
    std::printf("\n");
  }
  const double bareCpu = MedianOf(sides[0], &Run::cpuPercent), bareWakes = MedianOf(sides[0], &Run::wakesPerSecond);
  const double cpu = MedianOf(sides[1], &Run::cpuPercent), wakes = MedianOf(sides[1], &Run::wakesPerSecond);
  std::printf("  goals: VyroView waiting at most %.1f %% of a core above the bare window: %s (%.2f %%); at most %.0f "
              "wake-ups a second above it: %s (%.1f /s)\n",
              kCpuGoalPercent, Verdict(cpu >= 0 && cpu - bareCpu <= kCpuGoalPercent), cpu - bareCpu,
              kWakeGoalPerSecond, Verdict(wakes >= 0 && wakes - bareWakes <= kWakeGoalPerSecond), wakes - bareWakes);
  return ok ? 0 : 1;
}
