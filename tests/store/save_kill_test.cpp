// A save killed at any moment leaves the old file or the new one, byte for byte, and the next load
// leaves no temporary file of the save behind. A program of the suite saves a collection of
// 10,000 entries and is killed (SIGKILL) at random moments of its save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/profile/profile.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/kill_collection.h"
#include "store/message_window.h"
#include "support/test_support.h"

extern char** environ;

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::readFile;

// The helper program saving one collection, and the read end of its output.
class Saver {
 public:
  Saver(const fs::path& folder, const std::string& file, int save, bool named) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    const std::string folderText = folder.string(), saveText = std::to_string(save);
    std::vector<char*> argv = {const_cast<char*>(VYRO_SAVE_KILL_PROGRAM), const_cast<char*>(folderText.c_str()),
                               const_cast<char*>(file.c_str()), const_cast<char*>(saveText.c_str())};
    if (named) argv.push_back(const_cast<char*>("named"));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, VYRO_SAVE_KILL_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Saver() {
    Kill();
    if (out_ >= 0) ::close(out_);
  }

  // Reads the program's output until it has said `word`; false when it ended or the time is up.
  bool WaitFor(const std::string& word, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (said_.find(word) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0 || out_ < 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, int(left)) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      said_.append(buf, size_t(n));
    }
    return true;
  }
  // Ends the program at once (when it has not ended yet) and collects it.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string said_;
};

// The temporaries of `file` in `folder`: ".", its name, "." and six more characters.
int TemporariesOf(const fs::path& folder, const std::string& file) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.size() == file.size() + 8 && name.rfind("." + file + ".", 0) == 0) ++n;
  }
  return n;
}

TEST(SaveKill, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileAndTheNextLoadNoTemporary) {
  test::TempDir dir, referenceDir;
  SetProgramFolder(dir.path());
  dialogs::ScopedSimulation dialogs;
  ScopedMessageCapture windows;
  // This process's own writes (the reference files, the loads' write-backs) need not reach the
  // disk; the program that is killed writes as the program does.
  profile::faults::SkipDiskSync(true);
  struct SyncAgain {
    ~SyncAgain() { profile::faults::SkipDiskSync(false); }
  } syncAgain;
  const std::string file = "Kill.INI";
  const std::string path = (dir / file).string();
  // The file each save is to write, made by the same save in this process.
  auto saved = [&](int save) {
    test::FillKillCollection(save);
    EXPECT_TRUE(SubMain::WriteINI(referenceDir.path().string(), "Reference.INI"));
    return readFile(referenceDir / "Reference.INI");
  };

  // A first save runs to its end: the file to begin with, and how long a save takes.
  Clock::duration saveTime{};
  {
    Saver first(dir.path(), file, 0, false);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.WaitFor("ready", std::chrono::seconds(60)));
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(first.WaitFor("saved", std::chrono::seconds(60)));
    saveTime = Clock::now() - start;
  }
  ASSERT_EQ(readFile(path), saved(0));

  // Each kill comes at a moment drawn at random from the save's span and a little beyond (the
  // wall clock is the point here: nothing else marks the moments of a save from outside).
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 6 / 5).count() + 1000;
  std::uniform_int_distribution<long> moment(0, span);
  // At least two dozen kills; up to 40 while the run is within its time (a slow machine, or a
  // build with sanitizers, does fewer).
  constexpr int kLeastKills = 24, kMostKills = 40;
  const Clock::time_point budgetEnd = Clock::now() + std::chrono::seconds(45);
  int kills = 0, keptOld = 0, tookNew = 0, leftTemporary = 0;
  for (int save = 1; save <= kMostKills && (save <= kLeastKills || Clock::now() < budgetEnd); ++save) {
    ++kills;
    SCOPED_TRACE(testing::Message() << "save " << save << ", seed " << seed);
    const bool named = save % 2 == 0;  // every other save as on a file system without unnamed files
    const std::string before = readFile(path);
    {
      Saver saver(dir.path(), file, save, named);
      ASSERT_TRUE(saver.started());
      ASSERT_TRUE(saver.WaitFor("ready", std::chrono::seconds(60)));
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      saver.Kill();
    }
    const std::string now = readFile(path);
    if (now == before)
      ++keptOld;
    else if (now == saved(save))
      ++tookNew;
    else
      ADD_FAILURE() << "the file is neither the old one nor the new one (" << now.size() << " bytes)";
    if (TemporariesOf(dir.path(), file) > 0) ++leftTemporary;

    // The next load (which writes back into the file as well).
    gMovies.Clear();
    gAudMovies.Clear();
    gSettings = Vyro2();
    SubMain::LoadCollectionIni(path);
    EXPECT_EQ(gMovies.Count(), test::kKillCollectionEntries);
    EXPECT_EQ(TemporariesOf(dir.path(), file), 0);
  }
  EXPECT_EQ(keptOld + tookNew, kills);
  std::printf("%d kills: %d left the old file, %d the new one; %d left a temporary that the next load "
              "removed (a save takes %.1f ms; seed %u)\n",
              kills, keptOld, tookNew, leftTemporary,
              std::chrono::duration<double, std::milli>(saveTime).count(), seed);
}

}  // namespace
}  // namespace vyro
