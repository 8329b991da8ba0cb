// Two real starts of VyroView: the second hands its file to the first through the local socket and
// ends; the first's command timer passes the name on to the media import.
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/program_folders.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>


namespace vyro {
namespace {

namespace fs = std::filesystem;

// The bound on each wait for the programs to get somewhere. Their start-up and the hand-over take
// a few seconds; on a loaded machine many times that, so the bound is far beyond either.
constexpr int ProgramWaitMs = 120000;
constexpr int ProcessStartMs = 30000;

TEST(HandOver, ASecondStartHandsItsFileToTheRunningProgram) {
  test::TempDir dir;
  const test::ProgramFolders folders(dir.path());
  const fs::path media = test::mediaDir();
  // A collection that has run before (no first-run notice), with one entry.
  Movie m;
  m.Path(media.string() + "/");
  m.MovieName("clip.mpg");
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(folders.prog.string() + "/", "VyroView.INI"));
  gMovies.Clear();

  const QString program = qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroView";
  auto environment = [&](const fs::path& trace) { return folders.Environment(trace); };
  const fs::path firstTrace = dir.path() / "first.txt", secondTrace = dir.path() / "second.txt";
  auto has = [](const fs::path& f, const std::string& text) {
    return fs::exists(f) && test::readFile(f).find(text) != std::string::npos;
  };

  QProcess first;
  first.setProcessEnvironment(environment(firstTrace));
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted(ProcessStartMs));
  ASSERT_TRUE(test::waitFor([&] { return has(firstTrace, "step preview"); }, ProgramWaitMs))
      << test::readFile(firstTrace);

  // The second start names the file relative to its own working folder.
  QProcess second;
  second.setProcessEnvironment(environment(secondTrace));
  second.setWorkingDirectory(QString::fromStdString(media.string()));
  second.start(program, {"tone.mp3"});
  ASSERT_TRUE(second.waitForStarted(ProcessStartMs));
  ASSERT_TRUE(test::waitFor([&] { return second.state() == QProcess::NotRunning; }, ProgramWaitMs))
      << test::readFile(secondTrace);
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const std::string secondSteps = test::readFile(secondTrace);
  EXPECT_NE(secondSteps.find("step handover"), std::string::npos);
  EXPECT_EQ(secondSteps.find("step icon"), std::string::npos) << "the second start went on";

  const std::string absolute = (media / "tone.mp3").string();
  EXPECT_TRUE(test::waitFor([&] { return has(firstTrace, "added " + absolute); }, ProgramWaitMs))
      << test::readFile(firstTrace);
  EXPECT_TRUE(has(firstTrace, "handover " + absolute));

  first.terminate();
  if (!first.waitForFinished(5000)) {
    first.kill();
    first.waitForFinished(5000);
  }
}


// Two starts at the same moment: one runs, the other finds it and ends, whichever comes first.
TEST(HandOver, OfTwoStartsAtTheSameMomentOneRunsAndTheOtherHandsOverAndEnds) {
  test::TempDir dir;
  const test::ProgramFolders folders(dir.path());
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(folders.prog.string() + "/", "VyroView.INI"));

  const QString program = qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroView";
  const fs::path traces[2] = {dir.path() / "a.txt", dir.path() / "b.txt"};
  QProcess starts[2];
  for (int i = 0; i < 2; ++i) starts[i].setProcessEnvironment(folders.Environment(traces[i]));
  for (QProcess& p : starts) p.start(program, {});
  for (QProcess& p : starts) ASSERT_TRUE(p.waitForStarted(ProcessStartMs));
  auto has = [](const fs::path& f, const std::string& text) {
    return fs::exists(f) && test::readFile(f).find(text) != std::string::npos;
  };
  auto ended = [&](int i) { return starts[i].state() == QProcess::NotRunning; };
  // Until one has ended and the other is up, or both went past the hand-over.
  ASSERT_TRUE(test::waitFor(
      [&] {
        return ((ended(0) && has(traces[1], "step preview")) || (ended(1) && has(traces[0], "step preview"))) ||
               (has(traces[0], "step icon") && has(traces[1], "step icon"));
      },
      ProgramWaitMs))
      << test::readFile(traces[0]) << "\n" << test::readFile(traces[1]);
  EXPECT_NE(ended(0), ended(1)) << "both kept running";
  const int gone = ended(0) ? 0 : 1;
  EXPECT_EQ(starts[gone].exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(starts[gone].exitCode(), 0);
  const std::string steps = test::readFile(traces[gone]);
  EXPECT_NE(steps.find("step handover"), std::string::npos);
  EXPECT_EQ(steps.find("step icon"), std::string::npos) << "the second start went on";

  for (QProcess& p : starts) {
    if (p.state() == QProcess::NotRunning) continue;
    p.terminate();
    if (!p.waitForFinished(5000)) {
      p.kill();
      p.waitForFinished(5000);
    }
  }
}

}  // namespace
}  // namespace vyro
