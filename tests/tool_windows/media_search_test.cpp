// The finder's walk over a generated tree.
#include "tools/media_search.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

const std::vector<std::string> kAllKinds = {finder::AVI, finder::MPG, finder::MP3,
                                            finder::ASF, finder::WAV, finder::RM};

struct Recorder : finder::SearchHost {
  std::vector<std::string> folders, found;
  std::vector<size_t> batches;
  int pumps = 0;
  bool stop = false;
  std::function<void()> onPump;
  bool Stopped() override { return stop; }
  void Searching(const std::string& f) override { folders.push_back(f); }
  void Found(const std::string& folder, const std::vector<std::string_view>& names) override {
    batches.push_back(names.size());
    for (std::string_view n : names) found.push_back(folder + std::string(n));
  }
  void Pump() override {
    ++pumps;
    if (onPump) onPump();
  }
};

// Walks `root` as an ordinary user: the super-user reads every folder whatever its mode, so under
// it the walk runs in a child process that has given up its rights. The folders looked at and the
// matches come back one per line, each list after a line "--".
void WalkAsUser(const std::string& root, Recorder& r) {
  if (::geteuid() != 0) {
    finder::SearchFolder(root, kAllKinds, r);
    return;
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    Recorder inner;
    finder::SearchFolder(root, kAllKinds, inner);
    std::string out;
    for (const auto& f : inner.folders) out += f + "\n";
    out += "--\n";
    for (const auto& f : inner.found) out += f + "\n";
    const char* p = out.data();
    size_t n = out.size();
    while (n > 0) {
      const ssize_t w = ::write(fds[1], p, n);
      if (w <= 0) ::_exit(3);
      p += w;
      n -= size_t(w);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  bool matches = false;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string line = text.substr(start, nl - start);
    if (line == "--") {
      matches = true;
      continue;
    }
    (matches ? r.found : r.folders).push_back(line);
  }
}

// A tree with mixed-case names, dot folders, a link loop, an unreadable folder and a folder named
// like a clip.
class FinderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path().string() + "/";
    // Readable by the ordinary user the walk may run as.
    ::chmod(dir_.path().c_str(), 0755);
    for (const char* f : {"b.mpg", "A.AVI", "c.Mp3", "note.txt", "z.rm", "y.WAV", "x.asf", "a.avi.txt"})
      writeFile(dir_ / f, "x");
    fs::create_directories(dir_ / "sub" / "deeper");
    writeFile(dir_ / "sub" / "CLIP.AVI", "x");
    writeFile(dir_ / "sub" / "deeper" / "d.mpg", "x");
    fs::create_directories(dir_ / ".hidden");
    writeFile(dir_ / ".hidden" / "secret.avi", "x");
    fs::create_directories(dir_ / "x.avi");
    writeFile(dir_ / "x.avi" / "inner.wav", "x");
    fs::create_directory_symlink(dir_.path(), dir_ / "sub" / "loop");
    fs::create_directories(dir_ / "closed");
    writeFile(dir_ / "closed" / "never.avi", "x");
    ::chmod((dir_ / "closed").c_str(), 0);
  }
  void TearDown() override { ::chmod((dir_ / "closed").c_str(), 0755); }

  std::string P(const std::string& rel) const { return root_ + rel; }

  TempDir dir_;
  std::string root_;
};

TEST(FinderMatch, KindsMatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"CLIP.AVI", "*.avi", true}, {"clip.avi", "*.AVI", true}, {"clip.avi.txt", "*.avi", false},
      {".avi", "*.avi", true},     {"movie.mpeg", "*.mpg", false}, {"x.Rm", "*.rm", true},
      {"x.ram", "*.rm", false},    {"clip.mpg", "*.mp*", true},    {"clip.MP3", "*.mp*", true},
      {"a.b", "a.?", true},        {"readme", "*", true},
  };
  for (const Case& c : cases) EXPECT_EQ(finder::Matches(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FinderRoots, HomeRootAndRealMountsOnly) {
  const std::string table =
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "/dev/sda1 / ext4 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "devpts /dev/pts devpts rw 0 0\n";
  EXPECT_EQ(finder::SearchRoots("/home/me", table),
            (std::vector<std::string>{"/home/me/", "/", "/media/My Disk/", "/home/"}));
  EXPECT_TRUE(finder::IsVirtualFsType("proc"));
  EXPECT_FALSE(finder::IsVirtualFsType("ext4"));
  EXPECT_TRUE(finder::IsVirtualFsMagic(0x9fa0));
  EXPECT_FALSE(finder::IsVirtualFsMagic(0xef53));
}

TEST_F(FinderTree, MatchesComeGroupedByKindFolderByFolderInNameOrder) {
  Recorder r;
  WalkAsUser(root_, r);
  EXPECT_EQ(r.found, (std::vector<std::string>{
                         P("A.AVI"), P("x.avi"), P("b.mpg"), P("c.Mp3"), P("x.asf"), P("y.WAV"), P("z.rm"),
                         P("sub/CLIP.AVI"), P("sub/deeper/d.mpg"), P("x.avi/inner.wav")}));
  // Every folder once, the link and the dot folder never; the unreadable one is looked at and
  // gives nothing.
  EXPECT_EQ(r.folders, (std::vector<std::string>{root_, P("closed/"), P("sub/"), P("sub/deeper/"), P("x.avi/")}));
}

TEST_F(FinderTree, EachFolderIsOneBatchAndEventsRunAtEveryFolder) {
  ::chmod((dir_ / "closed").c_str(), 0755);
  Recorder r;
  finder::SearchFolder(root_, kAllKinds, r);
  EXPECT_EQ(r.batches, (std::vector<size_t>{7, 1, 1, 1, 1}));
  EXPECT_GE(r.pumps, int(r.folders.size()));
}

TEST_F(FinderTree, NoKindTickedListsNothing) {
  Recorder r;
  finder::SearchFolder(root_, {}, r);
  EXPECT_TRUE(r.found.empty());
}

TEST_F(FinderTree, StopFinishesTheFolderAndLooksAtNoFurtherFolder) {
  Recorder r;
  // Stop is pressed while the first folder is read.
  r.onPump = [&] { r.stop = true; };
  finder::SearchFolder(root_, kAllKinds, r);
  EXPECT_EQ(r.folders, std::vector<std::string>{root_});
  EXPECT_EQ(r.found.size(), 7u);
}

TEST_F(FinderTree, StopInASubFolderEndsTheWalkThere) {
  Recorder r;
  r.onPump = [&] {
    if (r.folders.size() == 3) r.stop = true;  // pressed while sub/ is read
  };
  finder::SearchFolder(root_, kAllKinds, r);
  EXPECT_EQ(r.folders, (std::vector<std::string>{root_, P("closed/"), P("sub/")}));
  EXPECT_EQ(r.found.back(), P("sub/CLIP.AVI"));
}

TEST(FinderWalk, NeverEntersAKernelFileSystem) {
  // /dev holds the mount point of devpts (/dev/pts), a kernel file system of terminals.
  struct statfs fs {};
  if (::statfs("/dev/pts", &fs) != 0 || !finder::IsVirtualFsMagic(int64_t(fs.f_type)))
    GTEST_SKIP() << "/dev/pts is no devpts mount here";
  Recorder r;
  finder::SearchFolder("/dev/", kAllKinds, r);
  ASSERT_FALSE(r.folders.empty());
  for (const std::string& f : r.folders) EXPECT_NE(f.rfind("/dev/pts/", 0), 0u) << f;
}

}  // namespace
}  // namespace vyro
