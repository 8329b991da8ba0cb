// The tests that run under openbox start it on their X server themselves. The server can outlive
// the test program (a display a developer runs the tests on), so openbox must end with the program
// that started it: a manager left behind would go on managing the next program's windows.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The processes whose parent is this one and whose command is `name`, zombies left out.
std::vector<pid_t> LivingChildrenNamed(const std::string& name) {
  std::vector<pid_t> found;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    // pid (comm) state ppid ...: the command can hold blanks and brackets, so read from the last ')'.
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string comm = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long ppid = 0;
    rest >> state >> ppid;
    if (comm == name && ppid == getpid() && state != 'Z') found.push_back(pid);
  }
  return found;
}

void ReapChildren() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

class TestWindowManager : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
      GTEST_SKIP() << "Xvfb and openbox (Debian packages xvfb, openbox) are needed";
    // What the test program leaves behind comes to this process when the program ends.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // An X server that outlives the test program, as a developer's display does.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1280x800x24")});
    ASSERT_TRUE(server_.waitForStarted(30000));
    QByteArray number;
    for (int i = 0; i < 600 && !number.contains('\n'); ++i) {
      server_.waitForReadyRead(100);
      number += server_.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb named no display";
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  }
  void TearDown() override {
    for (pid_t pid : LivingChildrenNamed("openbox")) kill(pid, SIGKILL);
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(10000)) server_.kill();
    }
    ReapChildren();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  QProcess server_;
  QString display_;
};

// Each row is a test program and one of its tests under openbox.
TEST_P(TestWindowManager, EndsWithTheTestProgramThatStartedIt) {
  const QStringList row = QString::fromLatin1(GetParam()).split(QLatin1Char(' '));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + row[0],
                {QStringLiteral("--gtest_filter=") + row[1]});
  ASSERT_TRUE(program.waitForStarted(30000));
  ASSERT_TRUE(program.waitForFinished(240000)) << "the test program did not end";
  const QByteArray said = program.readAll();
  ASSERT_TRUE(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0) << said.toStdString();
  ASSERT_TRUE(said.contains("[  PASSED  ] 1 test.")) << "the row's test did not run:\n" << said.toStdString();

  std::vector<pid_t> left = LivingChildrenNamed("openbox");
  for (int i = 0; i < 300 && !left.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ReapChildren();
    left = LivingChildrenNamed("openbox");
  }
  EXPECT_TRUE(left.empty()) << row[0].toStdString() << " left openbox running on the display it used";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TestWindowManager,
    ::testing::Values("shell_first_start_test FirstStart.TheIconWindowSitsMinimisedAndLeavesThePromptUncovered",
                      "shell_window_manager_test "
                      "UnderAWindowManager.TheRestartedWindowTitlesItsPlaylistWithTheCollection"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      // The fixture's name: what stands between the blank and the dot.
      const std::string row = info.param;
      const auto blank = row.find(' ');
      return row.substr(blank + 1, row.find('.') - blank - 1);
    });

}  // namespace
