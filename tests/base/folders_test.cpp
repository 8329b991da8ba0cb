/*
 * Checks where the program finds its shipped data and its own folder, and how the second is filled
 * from the first. Both places depend on environment variables, and the program folder also on an
 * override that lasts for the whole process. Each test therefore points the variables at a
 * temporary folder through guards, and the fixture clears the override before and after, so the
 * user's real folders stay untouched.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/folders.h"
#include "support/test_support.h"

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Sets an environment variable for one test and puts the old value back afterwards.
class EnvGuard {
 public:
  EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The text is copied, since the pointer from getenv may no longer be valid once the variable
    // is set again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, perhaps after another guard had set it.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  // Kept as a pointer, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

class FoldersTest : public ::testing::Test {
 protected:
  // An empty path removes the override, so that the environment decides again.
  void SetUp() override { SetProgramFolder({}); }
  void TearDown() override { SetProgramFolder({}); }
  TempDir tmp;
};

TEST_F(FoldersTest, ExecutableAndShippedDataFolders) {
  const fs::path exe = ExecutableFolder();
  EXPECT_TRUE(exe.is_absolute());
  // The folder is recognised by this test program, which must be built under the name base_tests.
  EXPECT_TRUE(fs::exists(exe / "base_tests"));
  {
    // The inner block ends this guard before the next one for the same variable starts, so the
    // next one saves the original value.
    EnvGuard data("VYRO_DATA_DIR", std::nullopt);
    EXPECT_EQ(ShippedDataFolder(), exe / "data");
  }
  EnvGuard data("VYRO_DATA_DIR", (tmp / "shipped").string());
  EXPECT_EQ(ShippedDataFolder(), tmp / "shipped");
}

TEST_F(FoldersTest, ProgramFolderFollowsXdgDataHomeAndIsPrivate) {
  EnvGuard xdg("XDG_DATA_HOME", (tmp / "xdg").string());
  const fs::path folder = ProgramFolder();
  EXPECT_EQ(folder, tmp / "xdg" / "vyro");
  ASSERT_TRUE(fs::is_directory(folder));
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // The mode is compared exactly: the owner has full access, and group and others have none.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ProgramFolderText(), (tmp / "xdg" / "vyro").string() + "/");
}

TEST_F(FoldersTest, ProgramFolderDefaultsUnderHome) {
  struct Case { std::optional<std::string> xdg; };
  // Unset, empty and relative XDG_DATA_HOME all fall back to the home folder's default.
  for (const auto& c : std::vector<Case>{{std::nullopt}, {""}, {"relative/dir"}}) {
    // HOME is redirected as well, because ProgramFolder creates the folder it returns.
    EnvGuard home("HOME", tmp.path().string());
    EnvGuard xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(ProgramFolder(), tmp / ".local" / "share" / "vyro") << c.xdg.value_or("(unset)");
  }
  // A folder set by hand wins over the environment and is created too.
  SetProgramFolder(tmp / "elsewhere");
  EXPECT_EQ(ProgramFolder(), tmp / "elsewhere");
  EXPECT_TRUE(fs::is_directory(tmp / "elsewhere"));
}

TEST_F(FoldersTest, SeedingCopiesOnlyWhatIsMissing) {
  const fs::path shipped = tmp / "shipped";
  fs::create_directories(shipped / "clips");
  writeFile(shipped / "VyroView.INI", "[Vyro]\r\nProgramVersion= NOT RUN\r\n");
  writeFile(shipped / "Streams.INI", "streams");
  writeFile(shipped / "clips" / "cdmovie4.m1v", "clip");
  writeFile(shipped / ".gitkeep", "");
  // The shipped file is read-only, as in an installed program; its copy must still be writable by
  // the owner, which is checked below.
  fs::permissions(shipped / "Streams.INI", fs::perms::owner_read | fs::perms::group_read);
  EnvGuard data("VYRO_DATA_DIR", shipped.string());
  EnvGuard xdg("XDG_DATA_HOME", (tmp / "xdg").string());
  const fs::path program = tmp / "xdg" / "vyro";
  fs::create_directories(program);
  writeFile(program / "VyroView.INI", "the user's collection");

  std::string error;
  std::vector<std::string> copied = SeedProgramFolder(&error);
  // The order in which a directory is walked is not fixed, so the names are sorted. Capitals come
  // first, hence Streams.INI before clips.
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, (std::vector<std::string>{"Streams.INI", "clips/cdmovie4.m1v"}));
  EXPECT_EQ(error, "");
  EXPECT_EQ(readFile(program / "VyroView.INI"), "the user's collection");
  EXPECT_EQ(readFile(program / "Streams.INI"), "streams");
  EXPECT_EQ(readFile(program / "clips" / "cdmovie4.m1v"), "clip");
  EXPECT_FALSE(fs::exists(program / ".gitkeep"));
  EXPECT_NE(fs::status(program / "Streams.INI").permissions() & fs::perms::owner_write, fs::perms::none);
  // No leftovers of the copy beside the files.
  for (const auto& entry : fs::recursive_directory_iterator(program))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();

  // A second run must find nothing to do and leave an edited file alone, since a file counts as
  // present whatever it holds.
  writeFile(program / "Streams.INI", "changed by the user");
  EXPECT_TRUE(SeedProgramFolder(&error).empty());
  EXPECT_EQ(readFile(program / "Streams.INI"), "changed by the user");

  // A deleted file is missing again, so it comes back. The error argument may be left out.
  fs::remove(program / "clips" / "cdmovie4.m1v");
  EXPECT_EQ(SeedProgramFolder(), std::vector<std::string>{"clips/cdmovie4.m1v"});
}

TEST_F(FoldersTest, SeedingReportsAMissingDataFolderAndGoesOnPastFailures) {
  EnvGuard xdg("XDG_DATA_HOME", (tmp / "xdg").string());
  {
    EnvGuard data("VYRO_DATA_DIR", (tmp / "nothing").string());
    std::string error;
    EXPECT_TRUE(SeedProgramFolder(&error).empty());
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
  }
  const fs::path shipped = tmp / "shipped";
  fs::create_directories(shipped);
  writeFile(shipped / "a.txt", "a");
  writeFile(shipped / "b.txt", "b");
  EnvGuard data("VYRO_DATA_DIR", shipped.string());
  // A folder where a file should go cannot be replaced; the other file is still copied.
  fs::create_directories(tmp / "xdg" / "vyro" / "a.txt");
  std::string error;
  EXPECT_EQ(SeedProgramFolder(&error), std::vector<std::string>{"b.txt"});
  EXPECT_TRUE(fs::is_directory(tmp / "xdg" / "vyro" / "a.txt"));
  // Root can write in spite of the folder's mode, so the failure cannot be provoked there and the
  // step is skipped.
  if (geteuid() != 0) {
    fs::remove(tmp / "xdg" / "vyro" / "b.txt");
    // Without write permission no new file can be made in the folder, so copying b.txt fails and
    // the error must name it.
    fs::permissions(tmp / "xdg" / "vyro", fs::perms::owner_read | fs::perms::owner_exec);
    error.clear();
    EXPECT_TRUE(SeedProgramFolder(&error).empty());
    EXPECT_NE(error.find("b.txt"), std::string::npos) << error;
    // Write access is needed again before the folder's contents can be removed. The checks above
    // are EXPECTs, which do not leave the test, so this line is reached even when they fail.
    fs::permissions(tmp / "xdg" / "vyro", fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace vyro
