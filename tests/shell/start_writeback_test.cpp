// Real starts of VyroView on a collection of 1,000 entries, ended as a desktop's log-out ends a
// program (SIGTERM or SIGHUP, whose default ends the process where it stands) right as its window
// first shows, or ended at the first paint itself: the start's write-backs (the use count among
// them) are in the collection file, and the file is whole.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/profile/profile.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// Bounds far beyond a start on a loaded machine.
constexpr int ProgramWaitMs = 120000;
constexpr int ProcessStartMs = 30000;

TEST(StartWriteBacks, AStartEndedAsItsWindowFirstShowsHasItsWriteBacksInAWholeFile) {
  struct Case {
    const char* what;
    int signal;  // 0: the program ends itself at its first paint
  };
  const fs::path media = test::mediaDir();
  dialogs::ScopedSimulation dialogs;
  for (const Case& c : {Case{"ended at its first paint", 0}, Case{"SIGTERM as its window first shows", SIGTERM},
                        Case{"SIGHUP as its window first shows", SIGHUP}}) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path data = dir.path() / "data", run = dir.path() / "run", prog = data / "vyro";
    fs::create_directories(prog);
    fs::create_directories(run);
    ::chmod(run.c_str(), 0700);
    SetProgramFolder(prog);
    SeedProgramFolder();
    gMovies.Clear();
    gSettings = Vyro2();
    for (int i = 0; i < 1000; ++i) {
      Movie m;
      m.Path(media.string() + "/");
      m.MovieName("clip.mpg");
      gMovies.Add(std::move(m));
    }
    gSettings.NoofUses(40);
    // A collection that has run before: its error log is named.
    gSettings.ErrorLog((prog / "VyroError.Log").string());
    const fs::path file = prog / "VyroView.INI";
    ASSERT_TRUE(SubMain::WriteINI(prog.string() + "/", "VyroView.INI"));
    gMovies.Clear();
    ASSERT_EQ(profile::ReadKey(file.string(), "User", "TimesUsed"), "40");

    const fs::path trace = dir.path() / "trace.txt";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    env.insert("VYRO_TRACE_FILE", QString::fromStdString(trace.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (c.signal == 0) env.insert("VYRO_QUIT_WHEN_SHOWN", "1");
    QProcess start;
    start.setProcessEnvironment(env);
    start.start(qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroView", {});
    ASSERT_TRUE(start.waitForStarted(ProcessStartMs));
    if (c.signal != 0) {
      // The step that shows the window and lets it paint.
      ASSERT_TRUE(test::waitFor(
          [&] { return fs::exists(trace) && test::readFile(trace).find("step first-screen") != std::string::npos; },
          ProgramWaitMs))
          << (fs::exists(trace) ? test::readFile(trace) : "no trace");
      ::kill(pid_t(start.processId()), c.signal);
    }
    ASSERT_TRUE(test::waitFor([&] { return start.state() == QProcess::NotRunning; }, ProgramWaitMs));
    if (c.signal == 0) {
      EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
      EXPECT_NE(start.readAllStandardOutput().toStdString().find("shown"), std::string::npos);
    }

    EXPECT_EQ(profile::ReadKey(file.string(), "User", "TimesUsed"), "41");
    EXPECT_EQ(profile::ReadKey(file.string(), "User", "AcceptedAgreement"), "True");
    // Whole: every entry is there when the file is read again.
    SubMain::LoadCollectionIni(file.string());
    EXPECT_EQ(gMovies.Count(), 1000);
    gMovies.Clear();
  }
}

}  // namespace
}  // namespace vyro
