#pragma once
// A VyroMovieViewer started by a test, with what it says on its standard output.
#include "support/wait_for.h"

#include <QProcess>
#include <QStringList>

#include <string>

namespace vyro::test {

// Bounds of the waits on the viewer: starting it and opening a clip take a second or two, far
// more on a loaded machine.
constexpr int kViewerStartMs = 30000;
constexpr int kViewerWaitMs = 60000;

class ViewerProcess {
 public:
  // Starts the viewer with `argument` in `workingFolder`. With `unsetPlatform`, the viewer gets no
  // QT_QPA_PLATFORM and chooses its platform itself; else it gets `platform`.
  bool start(const QString& argument, const QString& workingFolder, const QString& platform = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (platform.isEmpty())
      env.remove("QT_QPA_PLATFORM");
    else
      env.insert("QT_QPA_PLATFORM", platform);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroMovieViewer", {argument});
    return process.waitForStarted(kViewerStartMs);
  }

  ~ViewerProcess() { stop(); }

  void stop() {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
      process.kill();
      process.waitForFinished(10000);
    }
  }

  // Waits for the next line the viewer writes that begins with `prefix`; lines before it are
  // passed over. Returns the line ("" when none came within the bound).
  QString waitForLine(const QString& prefix, int timeoutMs = kViewerWaitMs) {
    QString found;
    waitFor(
        [&] {
          read();
          while (next_ < lines.size()) {
            const QString& line = lines[next_++];
            if (line.startsWith(prefix)) {
              found = line;
              return true;
            }
          }
          return process.state() == QProcess::NotRunning && (read(), next_ >= lines.size());
        },
        timeoutMs);
    return found;
  }

  QString said() {
    read();
    return lines.join('\n');
  }

  QProcess process;
  QStringList lines;

 private:
  void read() {
    partial_ += QString::fromUtf8(process.readAllStandardOutput());
    qsizetype end;
    while ((end = partial_.indexOf('\n')) >= 0) {
      lines << partial_.left(end);
      partial_.remove(0, end + 1);
    }
  }
  QString partial_;
  qsizetype next_ = 0;
};

}  // namespace vyro::test
