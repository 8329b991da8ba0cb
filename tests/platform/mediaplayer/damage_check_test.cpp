// The check of a clip's start for damage, on the media library and the generated media.
#include "platform/mediaplayer/damage_check.h"

#include "platform/mediaplayer/media_log.h"

#include "platform/mediaplayer/media_file.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <fstream>
#include <string>
#include <thread>

namespace vyro::media {
namespace {

using test::mediaFile;

// clip.mpg with `count` bytes from `at` on overwritten.
std::string Garbled(const test::TempDir& dir, size_t at, size_t count) {
  std::string bytes = test::readFile(mediaFile("clip.mpg"));
  bytes.replace(at, count, count, 'U');
  const std::string path = (dir / "garbled.mpg").string();
  test::writeFile(path, bytes);
  return path;
}

TEST(DamageAtStart, TellsWhatIsWrongWithADamagedStartAndNothingOfASoundOne) {
  test::TempDir dir;
  struct Case {
    std::string path;
    const char* damage;  // nullptr: nothing to tell
  };
  const Case cases[] = {
      {mediaFile("clip.mpg").string(), nullptr},
      {mediaFile("clip_part2.mpg").string(), nullptr},
      {mediaFile("small.mpg").string(), nullptr},  // picture only
      {mediaFile("tone.mp3").string(), nullptr},   // sound only, with a tag before it
      {mediaFile("tone.wav").string(), nullptr},
      {mediaFile("clip.mp4").string(), nullptr},
      {mediaFile("film.mp4").string(), nullptr},
      {mediaFile("clip.avi").string(), nullptr},
      {mediaFile("picture.jpg").string(), nullptr},
      // The header and the first packs of a clip: its first picture is cut off.
      {mediaFile("truncated.mpg").string(), "the start of its picture"},
      // Bytes of the first picture overwritten: the file is whole, its picture is not.
      {Garbled(dir, 4000, 300), "the start of its picture cannot be decoded"},
      // What the library does not read at all is for the player to judge.
      {mediaFile("x.mpg").string(), nullptr},
      {mediaFile("playlist.asx").string(), nullptr},
      {(dir / "missing.mpg").string(), nullptr},
      {dir.path().string(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string damage = DamageAtStart(c.path);
    if (c.damage)
      EXPECT_NE(damage.find(c.damage), std::string::npos) << damage;
    else
      EXPECT_EQ(damage, "");
  }
}

// The decoders' complaints about a damaged start go with the answer, in the library's own words,
// and never to the terminal, whether a player has taken the library's log or not.
TEST(DamageAtStart, KeepsTheLibrarysComplaintsToItsAnswer) {
  ASSERT_TRUE(LogCapture::Works()) << "this program does not export av_log_set_callback";
  test::TempDir dir;
  const std::string paths[] = {mediaFile("truncated.mpg").string(), Garbled(dir, 4000, 300)};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    const std::string damage = DamageAtStart(path);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    const size_t colon = damage.find(": ");
    ASSERT_NE(colon, std::string::npos) << damage;
    EXPECT_GT(damage.size(), colon + 2) << damage;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(DamageAtStart(mediaFile("clip.mpg").string()), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(DamageAtStart, ReadsNoFileButTheOneItIsGiven) {
  // A list naming a damaged clip: the library would open the clip on the list's behalf, and tell
  // its damage, if it were let open anything but the file it was given.
  test::TempDir dir;
  std::filesystem::copy_file(mediaFile("truncated.mpg"), dir / "truncated.mpg");
  test::writeFile(dir / "list.ffconcat", "ffconcat version 1.0\nfile truncated.mpg\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::string damage = DamageAtStart("list.ffconcat");
  std::filesystem::current_path(before);
  EXPECT_EQ(damage, "");
  // The clip itself, named directly, is told.
  EXPECT_NE(DamageAtStart((dir / "truncated.mpg").string()), "");
}

TEST(DamageAtStart, AnswersAsideOnAThreadOfItsOwn) {
  DamageCheck damaged(mediaFile("truncated.mpg").string());
  DamageCheck sound(mediaFile("clip.mpg").string());
  ASSERT_TRUE(damaged.valid());
  ASSERT_TRUE(sound.valid());
  EXPECT_NE(damaged.take(), "");
  EXPECT_EQ(sound.take(), "");
  EXPECT_FALSE(sound.valid());
  // An answer nobody reads is let go.
  { DamageCheck unread(mediaFile("clip.mpg").string()); }
}

// The start of a clip, 2 KB, then 100 GB of nothing (a sparse file of zeros): the demuxer looks
// through the zeros for the rest of the picture and returns no packet while it does.
std::string ZerosAfterItsStart(const test::TempDir& dir) {
  const std::string path = (dir / "z.mpg").string();
  test::writeFile(path, test::readFile(mediaFile("clip.mpg")).substr(0, 2048));
  std::filesystem::resize_file(path, uintmax_t(100) << 30);
  return path;
}

// Bytes this thread has read from files so far.
int64_t ReadByThisThread() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  ADD_FAILURE() << "no rchar in /proc/thread-self/io";
  return 0;
}

TEST(DamageAtStart, ReadsNoMoreThanItsBoundOfAFileThatHoldsNothingAfterItsStart) {
  test::TempDir dir;
  const std::string path = ZerosAfterItsStart(dir);
  // Once to open the library, whose reads are no part of the check's.
  (void)DamageAtStart(mediaFile("clip.mpg").string());
  const int64_t before = ReadByThisThread();
  const std::string damage = DamageAtStart(path);
  const int64_t read = ReadByThisThread() - before;
  // The picture its first bytes begin is cut off by nothing: damaged.
  EXPECT_NE(damage.find("the start of its picture"), std::string::npos) << damage;
  EXPECT_LE(read, kDamageScanBytes + (int64_t(1) << 20)) << "bytes read";

  // Stopped before it begins, it reads next to nothing and tells nothing.
  const std::atomic<bool> stop{true};
  const int64_t again = ReadByThisThread();
  EXPECT_EQ(DamageAtStart(path, &stop), "");
  EXPECT_LT(ReadByThisThread() - again, int64_t(1) << 20);
}

// A check let go, answered or not, leaves no thread of it and no descriptor of its file behind.
TEST(DamageAtStart, ACheckLetGoLeavesNoThreadAndNoOpenFile) {
  test::TempDir dir;
  const std::string path = ZerosAfterItsStart(dir);
  {
    DamageCheck unread(path);
    ASSERT_TRUE(unread.valid());
  }
  EXPECT_FALSE(test::OpenInThisProcess(path));
  EXPECT_EQ(test::ThreadsNamed("damage check"), 0);

  DamageCheck replaced(path);
  replaced = DamageCheck(mediaFile("clip.mpg").string());
  EXPECT_FALSE(test::OpenInThisProcess(path));
  EXPECT_EQ(replaced.take(), "");
  EXPECT_FALSE(replaced.valid());
  EXPECT_EQ(test::ThreadsNamed("damage check"), 0);

  // Answered, the check tells its answer without waiting, and again once taken.
  DamageCheck damaged(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!damaged.answered() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(damaged.answered());
  EXPECT_NE(damaged.answerNow().value_or(""), "");
  EXPECT_NE(damaged.take(), "");
  EXPECT_EQ(test::ThreadsNamed("damage check"), 0);
  EXPECT_FALSE(test::OpenInThisProcess(path));
}

// A clip whose first picture is larger than the check's byte bound (one uncompressed picture of
// 1600x1200, 5.5 MB): the check cannot see it whole, and tells nothing of it.
TEST(DamageAtStart, TellsNothingOfAClipWhoseFirstPictureIsLargerThanItsBound) {
  ASSERT_GT(std::filesystem::file_size(mediaFile("large_picture.avi")), uintmax_t(kDamageScanBytes));
  EXPECT_EQ(DamageAtStart(mediaFile("large_picture.avi").string()), "");
}

// A file system that does not answer: every read of a checked file waits here until the gate
// opens.
struct Gate {
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline bool open = false;
  static inline int held = 0;  // reads waiting
  static void Hold() {
    std::unique_lock<std::mutex> lock(mutex);
    ++held;
    changed.notify_all();
    changed.wait(lock, [] { return open; });
    --held;
  }
  static void Set(bool o) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = o;
    }
    changed.notify_all();
  }
  static int Held() {
    std::lock_guard<std::mutex> lock(mutex);
    return held;
  }
};

// Whichever way its owner lets it go, a check held in a read that does not return keeps the owner
// no longer than its time bound, and its thread ends once the read returns.
TEST(DamageAtStart, ACheckWhoseReadHangsKeepsItsOwnerNoLongerThanItsBound) {
  const std::string path = mediaFile("clip.mpg").string();
  const std::vector<std::pair<const char*, std::function<void(DamageCheck&)>>> ways = {
      {"destroyed", [](DamageCheck& c) { DamageCheck gone = std::move(c); }},
      {"replaced", [](DamageCheck& c) { c = DamageCheck(); }},
      {"taken", [](DamageCheck& c) { EXPECT_EQ(c.take(), ""); }},
  };
  // The owner's wait may pass the bound by what a loaded machine adds; a hung wait passes it by far.
  const auto bound = kDamageCheckTime + std::chrono::seconds(3);
  for (const auto& [way, letGo] : ways) {
    SCOPED_TRACE(way);
    Gate::Set(false);
    SetReadHookForTests(&Gate::Hold);
    DamageCheck check(path);
    ASSERT_TRUE(check.valid());
    ASSERT_TRUE(test::waitFor([] { return Gate::Held() > 0; }, 60000)) << "the check did not read";
    auto owner = std::async(std::launch::async, [&check, letGo = letGo] { letGo(check); });
    const bool returned = owner.wait_for(bound) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the owner waited for a read that does not return";
    EXPECT_EQ(Gate::Held(), 1) << "the read was let go of";
    // Once the read returns, the thread ends and lets the file go.
    Gate::Set(true);
    owner.get();
    SetReadHookForTests(nullptr);
    EXPECT_FALSE(check.valid());
    EXPECT_TRUE(test::waitFor([&] { return test::ThreadsNamed("damage check") == 0; }, 60000))
        << "the check's thread outlived its read";
    EXPECT_FALSE(test::OpenInThisProcess(path));
  }
}

}  // namespace
}  // namespace vyro::media
