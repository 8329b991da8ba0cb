// Time from process start to the main window shown: VyroView with an empty collection and with
// 1,000 entries, against a bare Qt window program, in the same run. Each program writes "shown"
// once its window has been painted; the time runs from just before the start to that line.
//   startup_bench [runs]      (headless unless DISPLAY is set)
#include "base/folders.h"
#include "store/collection.h"
#include "store/collection_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

double RunOnce(const QString& program, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(program, {});
  if (!p.waitForStarted(10000)) return -1;
  QByteArray out;
  while (!out.contains("shown")) {
    if (!p.waitForReadyRead(30000)) break;
    out += p.readAllStandardOutput();
  }
  const double ms = t.nsecsElapsed() / 1e6;
  p.waitForFinished(5000);
  if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished(2000);
  return out.contains("shown") ? ms : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  const QString bin = QCoreApplication::applicationDirPath() + "/../bin";
  const QString viewer = bin + "/VyroView";
  const QString bare = QCoreApplication::applicationDirPath() + "/bare_window";
  const QString media = qEnvironmentVariable("VYRO_TEST_MEDIA",
                                              QCoreApplication::applicationDirPath() + "/../test-media");

  QTemporaryDir emptyHome, fullHome, runtime;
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

  auto envFor = [&](const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("VYRO_QUIT_WHEN_SHOWN", "1");
    if (!env.contains("DISPLAY")) env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
  };
  std::vector<double> tBare, tEmpty, tFull;
  for (int i = 0; i < runs; ++i) {
    tBare.push_back(RunOnce(bare, envFor(emptyHome.path())));
    tEmpty.push_back(RunOnce(viewer, envFor(emptyHome.path())));
    tFull.push_back(RunOnce(viewer, envFor(fullHome.path())));
  }
  const double bareMs = Median(tBare), emptyMs = Median(tEmpty), fullMs = Median(tFull);
  std::printf("start to main window shown, median of %d runs (%s)\n", runs,
              qEnvironmentVariableIsSet("DISPLAY") ? "X display" : "headless");
  std::printf("  bare Qt window          %8.1f ms\n", bareMs);
  std::printf("  VyroView, empty         %8.1f ms  (%.2fx)\n", emptyMs, emptyMs / bareMs);
  std::printf("  VyroView, 1,000 entries %8.1f ms  (%.2fx)\n", fullMs, fullMs / bareMs);
  return bareMs > 0 && emptyMs > 0 && fullMs > 0 ? 0 : 1;
}
