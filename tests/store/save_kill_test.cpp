// A save killed at any moment leaves the old file or the new one, byte for byte, and the next load
// leaves no temporary file of the save behind. A program of the suite saves a collection of
// 10,000 entries and is killed (SIGKILL) at random moments of its save.
#include <gtest/gtest.h>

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
#include "support/child_program.h"
#include "support/test_support.h"

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::readFile;

// The helper program saving one collection, and the read end of its output.
class Saver : public test::ChildProgram {
 public:
  Saver(const fs::path& folder, const std::string& file, int save, bool named)
      : ChildProgram(VYRO_SAVE_KILL_PROGRAM, Args(folder, file, save, named)) {}

 private:
  static std::vector<std::string> Args(const fs::path& folder, const std::string& file, int save, bool named) {
    std::vector<std::string> args = {folder.string(), file, std::to_string(save)};
    if (named) args.push_back("named");
    return args;
  }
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
