// The OpenGL driver stays loaded until the process ends, so that what the driver keeps for the
// whole run is still reachable when the leak check of the sanitizer build looks at the process's
// end; a leak of our own is still reported there.
#include "base/sanitizer_build.h"

#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <string>

namespace vyro {
namespace {

struct ProbeRun {
  int code = -1;
  std::string said;
};

ProbeRun RunProbe(const QStringList& args) {
  QProcess probe;
  probe.setProcessChannelMode(QProcess::MergedChannels);
  probe.start(QStringLiteral(VYRO_OPENGL_DRIVER_PROBE), args);
  ProbeRun run;
  if (!probe.waitForFinished(120000)) {
    probe.kill();
    probe.waitForFinished(5000);
    run.said = "did not end within two minutes: " + probe.readAll().toStdString();
    return run;
  }
  run.said = probe.readAll().toStdString();
  if (probe.exitStatus() == QProcess::NormalExit) run.code = probe.exitCode();
  return run;
}

bool Said(const ProbeRun& run, const std::string& line) { return run.said.find(line + "\n") != std::string::npos; }

class OpenGlDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (xvfb-run) for an OpenGL driver";
  }
};

TEST_F(OpenGlDriver, ADriverLoadedDuringTheRunIsStillMappedWhenTheProcessEnds) {
  const ProbeRun kept = RunProbe({});
  if (!Said(kept, "context: current")) GTEST_SKIP() << "no OpenGL context can be made here:\n" << kept.said;
  ASSERT_TRUE(Said(kept, "run: driver")) << kept.said;
  EXPECT_TRUE(Said(kept, "exit: driver")) << kept.said;
  // Also in the sanitizer build, where a block the driver keeps would otherwise be reported.
  EXPECT_EQ(kept.code, 0) << kept.said;
}

TEST_F(OpenGlDriver, ALeakOfOurOwnIsStillReportedBesideTheKeptDriver) {
  if (!VYRO_SANITIZER_BUILD) GTEST_SKIP() << "the leak check runs in the sanitizer build only";
  const ProbeRun leaking = RunProbe({QStringLiteral("--leak")});
  if (!Said(leaking, "context: current")) GTEST_SKIP() << "no OpenGL context can be made here:\n" << leaking.said;
  EXPECT_NE(leaking.code, 0) << leaking.said;
  EXPECT_NE(leaking.said.find("LeakSanitizer: detected memory leaks"), std::string::npos) << leaking.said;
  EXPECT_NE(leaking.said.find("77 byte(s)"), std::string::npos) << leaking.said;
  EXPECT_NE(leaking.said.find("LeakOnPurpose"), std::string::npos) << leaking.said;
}

}  // namespace
}  // namespace vyro
