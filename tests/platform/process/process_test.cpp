#include "platform/process/process.h"
#include "platform/process/signal_group.h"

#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "base/folders.h"
#include "support/test_support.h"
#include "support/wait_for.h"

namespace vyro::process {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

fs::path writeScript(const fs::path& p, const std::string& body) {
  test::writeFile(p, "#!/bin/sh\n" + body);
  fs::permissions(p, fs::perms::owner_all);
  return p;
}

// Reads what a started program writes into a named pipe, up to the line "END"; waits at most
// ten seconds for each read.
std::string readPipe(int fd) {
  std::string got;
  while (got.find("END\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) break;
    char buf[512];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  return got;
}

TEST(ProcessTable, CandidatesOfEachRole) {
  EXPECT_EQ(CandidateNames(Tool::Opener), std::vector<std::string>{"xdg-open"});
  EXPECT_EQ(CandidateNames(Tool::Ripper), std::vector<std::string>{"VyroCDRip"});
  EXPECT_EQ(CandidateNames(Tool::Converter), std::vector<std::string>{"CorvidBuild"});
  EXPECT_EQ(CandidateNames(Tool::Encoder), std::vector<std::string>{"CorvidAviCompress"});
  EXPECT_EQ(CandidateNames(Tool::MovieViewer), std::vector<std::string>{"VyroMovieViewer"});
  EXPECT_FALSE(CandidateNames(Tool::VolumeControl).empty());
  EXPECT_FALSE(CandidateNames(Tool::SoundRecorder).empty());
}

TEST(ProcessTable, ProgramFolderComesBeforeExecutablesFolderBeforePath) {
  test::TempDir programs, executables, onPath1, onPath2;
  for (auto* d : {&programs, &executables, &onPath1, &onPath2}) writeScript(*d / "tool", "exit 0\n");
  writeScript(onPath2 / "pathonly", "exit 0\n");
  test::writeFile(executables / "plain", "not executable");
  writeScript(onPath2 / "plain", "exit 0\n");
  fs::create_directory(onPath1 / "adir");
  writeScript(onPath2 / "adir", "exit 0\n");
  std::vector<std::string> folders{programs.path().string(), executables.path().string()};
  std::string path = onPath1.path().string() + "::relative:" + onPath2.path().string();

  EXPECT_EQ(LocateIn("tool", folders, path), (programs / "tool").string());
  fs::remove(programs / "tool");
  EXPECT_EQ(LocateIn("tool", folders, path), (executables / "tool").string());
  fs::remove(executables / "tool");
  EXPECT_EQ(LocateIn("tool", folders, path), (onPath1 / "tool").string());
  EXPECT_EQ(LocateIn("pathonly", folders, path), (onPath2 / "pathonly").string());
  // Files that cannot be run and folders are passed over.
  EXPECT_EQ(LocateIn("plain", folders, path), (onPath2 / "plain").string());
  EXPECT_EQ(LocateIn("adir", folders, path), (onPath2 / "adir").string());
  EXPECT_EQ(LocateIn("missing", folders, path), std::nullopt);
  EXPECT_EQ(LocateIn("", folders, path), std::nullopt);
  // A name with a "/" is a path and is only checked.
  EXPECT_EQ(LocateIn((onPath2 / "pathonly").string(), {}, ""), (onPath2 / "pathonly").string());
  EXPECT_EQ(LocateIn((onPath2 / "nothere").string(), {}, path), std::nullopt);
}

TEST(ProcessTable, LocateUsesTheProgramFolderAndPath) {
  test::TempDir programs, bin;
  auto before = ProgramFolder();
  SetProgramFolder(programs.path());
  writeScript(programs / "CorvidBuild", "exit 0\n");
  writeScript(bin / "xdg-open", "exit 0\n");
  writeScript(bin / "pavucontrol-qt", "exit 0\n");
  {
    ScopedEnv path("PATH", bin.path().string());
    EXPECT_EQ(Locate(Tool::Converter), (programs / "CorvidBuild").string());
    EXPECT_EQ(Locate(Tool::Opener), (bin / "xdg-open").string());
    EXPECT_EQ(Locate(Tool::VolumeControl), (bin / "pavucontrol-qt").string());  // the second candidate
    EXPECT_EQ(Locate(Tool::Encoder), std::nullopt);
  }
  SetProgramFolder(before);
}

TEST(RealProcess, ArgumentsArriveExactlyAsGiven) {
  test::TempDir dir;
  auto script = writeScript(dir / "args.sh",
                            "out=\"$1\"; shift\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n"
                            "pwd >> \"$out\"\nexit 0\n");
  std::vector<std::string> args{(dir / "out.txt").string(), "two words", "quote\"inside", "-leading",
                                "$HOME", "*", "'single'", "", "semi;colon & `cmd`", "tab\there"};
  std::string error;
  auto code = StartAndWait(script.string(), args, dir.path().string(), &error);
  ASSERT_EQ(code, std::optional<int>(0)) << error;
  EXPECT_EQ(test::readFile(dir / "out.txt"),
            "[two words]\n[quote\"inside]\n[-leading]\n[$HOME]\n[*]\n['single']\n[]\n[semi;colon & `cmd`]\n"
            "[tab\there]\n" + dir.path().string() + "\n");
}

TEST(RealProcess, StartAndWaitGivesTheExitCode) {
  test::TempDir dir;
  auto script = writeScript(dir / "code.sh", "exit \"$1\"\n");
  EXPECT_EQ(StartAndWait(script.string(), {"7"}), std::optional<int>(7));
  EXPECT_EQ(StartAndWait(script.string(), {"0"}), std::optional<int>(0));
  auto killer = writeScript(dir / "kill.sh", "kill -TERM $$\n");
  EXPECT_EQ(StartAndWait(killer.string()), std::optional<int>(128 + SIGTERM));
  EXPECT_EQ(StartAndWait("/bin/true"), std::optional<int>(0));
}

TEST(RealProcess, EventsAreDeliveredWhileWaiting) {
  test::TempDir dir;
  auto flag = dir / "flag";
  // The program ends only once the timer below has run, which needs the wait to pump events.
  auto script = writeScript(dir / "waitflag.sh",
                            "i=0\nwhile [ ! -e \"$1\" ]; do i=$((i+1)); [ $i -gt 3000 ] && exit 9; sleep 0.01; done\nexit 0\n");
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    test::writeFile(flag, "x");
  });
  EXPECT_EQ(StartAndWait(script.string(), {flag.string()}), std::optional<int>(0));
  EXPECT_TRUE(ran);
}

TEST(RealProcess, StartFailuresSayWhy) {
  test::TempDir dir;
  std::string error;
  EXPECT_EQ(StartAndWait((dir / "missing").string(), {}, "", &error), std::nullopt);
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_NE(error.find((dir / "missing").string()), std::string::npos) << error;

  test::writeFile(dir / "plain.sh", "exit 0\n");  // not executable
  auto r = Start((dir / "plain.sh").string());
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;

  r = Start("vyro-no-such-program-anywhere");
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.error.find("not found"), std::string::npos) << r.error;

  r = Start("/bin/true", {}, (dir / "no-folder").string());
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.error.find("no-folder"), std::string::npos) << r.error;
}

TEST(RealProcess, StartDoesNotWaitAndOpenDocumentPassesAnAbsoluteName) {
  test::TempDir dir, bin;
  auto fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  writeScript(bin / "xdg-open", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$VYRO_TEST_PIPE\"\n"
                                "echo END > \"$VYRO_TEST_PIPE\"\n");
  ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
  ScopedEnv pipe("VYRO_TEST_PIPE", fifo.string());
  auto cwd = fs::current_path();
  fs::current_path(dir.path());

  EXPECT_TRUE(OpenDocument("-odd name.txt"));
  EXPECT_EQ(readPipe(fd), "[" + (dir / "-odd name.txt").string() + "]\nEND\n");
  EXPECT_TRUE(OpenDocument("https://example.org/a b"));
  EXPECT_EQ(readPipe(fd), "[https://example.org/a b]\nEND\n");
  EXPECT_FALSE(OpenDocument(""));

  // Start returns at once with the program's id.
  auto r = Start("xdg-open", {"x"});
  EXPECT_TRUE(r.started) << r.error;
  EXPECT_GT(r.pid, 0);
  EXPECT_EQ(readPipe(fd), "[x]\nEND\n");
  fs::current_path(cwd);
  ::close(fd);
}

// A watched program that ignores the request to stop, with a program of its own: dropping its run
// returns at once, while the program still runs, and the whole group is killed after the grace
// from the event loop; the wait for stopped runs returns once they are gone.
TEST(RealProcess, DroppingAWatchedRunEndsItsWholeGroupWithoutWaiting) {
  test::TempDir dir;
  const fs::path pids = dir / "pids";
  auto script = writeScript(dir / "stays.sh", "trap '' TERM\nsleep 1000 &\necho \"$$ $!\" > \"$1.new\"\n"
                                              "mv \"$1.new\" \"$1\"\nwhile :; do echo running; sleep 0.2; done\n");
  bool ended = false;
  Watch watch;
  watch.ended = [&ended](int) { ended = true; };
  WatchedStart s = StartWatched(script.string(), {pids.string()}, watch);
  ASSERT_TRUE(s.result.started) << s.result.error;
  long shell = 0, child = 0;
  ASSERT_TRUE(test::waitFor([&] {
    std::istringstream in(fs::exists(pids) ? test::readFile(pids) : "");
    return bool(in >> shell >> child);
  }, 60000));
  EXPECT_EQ(test::StatOfProcess(child)->group, s.result.pid);

  s.run.reset();
  EXPECT_TRUE(test::ProcessRuns(shell)) << "the drop waited for the program";
  EXPECT_TRUE(test::ProcessRuns(child));
  // Once the wait is over, every process of the group has been killed (and goes without any help).
  FinishStopping();
  EXPECT_TRUE(test::waitWithoutEvents([&] {
    return !test::ProcessRuns(shell) && !test::ProcessRuns(child) && test::RunningInGroup(s.result.pid).empty();
  }, 10000));
  EXPECT_FALSE(ended);  // a dropped run reports nothing
}

// A signal reaches a program we started, or its group, and nothing else: an id of 1 or below, or
// one no process can have, would reach our own group (0), every process we may signal (-1), init
// (1) or, cut to a process id, our own group again; it is refused and nothing is sent. Signal 0
// only asks whether something would receive the signal.
TEST(RealProcess, SignalsReachOnlyAProgramWeStartedAndItsGroup) {
  const long beyond = long(std::numeric_limits<pid_t>::max()) + 1;
  for (const long id : {0L, 1L, -1L, -2L, beyond, 1L << 32}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(SignalGroup(id, 0));
    EXPECT_FALSE(SignalProcess(id, 0));
  }
  test::TempDir dir;
  auto script = writeScript(dir / "runs.sh", "while [ -e \"$1\" ]; do sleep 0.05; done\n");
  WatchedStart s = StartWatched(script.string(), {script.string()}, Watch{});
  ASSERT_TRUE(s.result.started) << s.result.error;
  EXPECT_TRUE(SignalGroup(s.result.pid, 0));
  EXPECT_TRUE(SignalProcess(s.result.pid, 0));
  s.run.reset();
  FinishStopping();
  EXPECT_TRUE(test::waitWithoutEvents([&] { return !SignalGroup(s.result.pid, 0); }, 10000));
}

TEST(SimulatedProcess, RecordsCallsAndGivesScriptedResults) {
  ScopedSimulation sim;
  EXPECT_TRUE(Start("VyroCDRip", {"a b"}, "/work dir").started);
  EXPECT_EQ(StartAndWait("CorvidBuild"), std::optional<int>(0));
  EXPECT_TRUE(OpenDocument("https://example.org"));

  sim->onStart = [](const SimulatedBackend::Call& c) { return StartResult{false, 0, "not found"}; };
  sim->onWait = [](const SimulatedBackend::Call& c) -> std::optional<int> {
    return c.args.empty() ? std::nullopt : std::optional<int>(3);
  };
  sim->onOpen = [](const std::string&) { return false; };
  EXPECT_EQ(Start("x").error, "not found");
  std::string error;
  EXPECT_EQ(StartAndWait("y", {}, "", &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(StartAndWait("y", {"1"}), std::optional<int>(3));
  EXPECT_FALSE(OpenDocument("/a.html"));

  ASSERT_EQ(sim->calls.size(), 7u);
  EXPECT_EQ(sim->calls[0].kind, "start");
  EXPECT_EQ(sim->calls[0].program, "VyroCDRip");
  EXPECT_EQ(sim->calls[0].args, std::vector<std::string>{"a b"});
  EXPECT_EQ(sim->calls[0].workingDir, "/work dir");
  EXPECT_EQ(sim->calls[1].kind, "wait");
  EXPECT_EQ(sim->calls[2].kind, "open");
  EXPECT_EQ(sim->calls[2].program, "https://example.org");
}

}  // namespace
}  // namespace vyro::process
