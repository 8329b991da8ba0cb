// The walk of a path name by name: links followed as the kernel would, another user's link in a
// folder open to all refused wherever it lies, and the folder that holds the file held open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/paths/link_cases.h"
#include "support/test_support.h"

using namespace vyro::paths;
using namespace vyro::test;
namespace fs = std::filesystem;

namespace {

// The test's folder as the kernel names it (the temporary folder may lie behind a link).
std::string Real(const fs::path& p) { return fs::canonical(p).string(); }

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

}  // namespace

// Where a path leads: links (absolute and relative, among the folders and as the last name) are
// followed, ".." goes up from where a link led rather than from its name, and past a name that
// cannot be walked the rest is taken as written. The folder that holds the file is held, with the
// file's name in it.
TEST(PathWalk, LinksAreFollowedAsTheKernelWouldAndTheAnswerHoldsNoLink) {
  TempDir dir;
  const std::string root = Real(dir.path());
  fs::create_directories(dir / "a" / "b");
  writeFile(dir / "a" / "b" / "f.txt", "x");
  fs::create_symlink(root + "/a/b", dir / "abs");      // absolute folder link
  fs::create_symlink("a/b", dir / "rel");              // relative folder link
  fs::create_symlink("f.txt", dir / "a" / "b" / "l");  // link as the last name
  fs::create_symlink("../../rel/l", dir / "a" / "b" / "chain");
  struct Case {
    const char* path;  // in the test's folder
    std::string leads;
    const char* folder;  // the folder held, in the test's folder; "" for none
    const char* name;
  };
  const Case cases[] = {
      {"a/b/f.txt", root + "/a/b/f.txt", "a/b", "f.txt"},
      {"abs/f.txt", root + "/a/b/f.txt", "a/b", "f.txt"},
      {"rel/f.txt", root + "/a/b/f.txt", "a/b", "f.txt"},
      {"rel/l", root + "/a/b/f.txt", "a/b", "f.txt"},
      {"a/b/chain", root + "/a/b/f.txt", "a/b", "f.txt"},
      {"abs/../b/./f.txt", root + "/a/b/f.txt", "a/b", "f.txt"},  // ".." of the link's folder
      {"a//b/new.txt", root + "/a/b/new.txt", "a/b", "new.txt"},
      {"a/missing/deeper/x.txt", root + "/a/missing/deeper/x.txt", "", "x.txt"},
      {"a/b/f.txt/x", root + "/a/b/f.txt/x", "", "x"},
      {"rel/", root + "/a/b", "a", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string path = root + "/" + c.path;
    std::string error;
    std::optional<Target> t = Walk(path, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->path, c.leads);
    EXPECT_EQ(ResolveTarget(path), c.leads);
    EXPECT_EQ(t->name, c.name);
    if (*c.folder) {
      ASSERT_GE(t->folder.get(), 0);
      EXPECT_EQ(PlaceOf(t->folder.get()), root + "/" + c.folder);
      EXPECT_EQ(t->folderPath(), root + "/" + c.folder);
    } else {
      EXPECT_LT(t->folder.get(), 0);
      EXPECT_NE(t->folderError, 0);
    }
  }
  // A link that leads to itself, or too many links, end the walk with the reason.
  fs::create_symlink("loop", dir / "loop");
  std::string error;
  EXPECT_FALSE(Walk(root + "/loop/x", &error));
  EXPECT_NE(error.find(root + "/loop leads through too many links: " + std::strerror(ELOOP)), std::string::npos)
      << error;
}

// In a folder that is sticky and writable by all (as /tmp), another user's link is followed only
// when that user owns the folder; the user's own links, and links in other folders, are followed.
// Every link of a chain, among the folders or as the last name, is held to the rule, and the
// reason names the link and where it leads.
TEST(PathWalk, AnotherUsersLinkInAFolderOpenToAllIsRefusedWhereverItLies) {
  const uid_t self = ::geteuid();
  const uid_t other = kOtherUser;
  const LinkCase cases[] = {
      // As the last name of the path, alone or in a chain of links.
      {"another user's link as the last name", {{"shared/f.INI", "@/private/notes.INI", other}}, "shared/f.INI",
       01777, self, "shared/f.INI", "@/private/notes.INI"},
      {"the user's link to another user's link",
       {{"shared/f.INI", "@/shared/hop.INI", self}, {"shared/hop.INI", "@/private/notes.INI", other}},
       "shared/f.INI", 01777, self, "shared/hop.INI", "@/private/notes.INI"},
      {"another user's link to the user's link",
       {{"shared/f.INI", "@/shared/hop.INI", other}, {"shared/hop.INI", "@/private/notes.INI", self}},
       "shared/f.INI", 01777, self, "shared/f.INI", "@/shared/hop.INI"},
      {"a chain of the user's own links",
       {{"shared/f.INI", "hop.INI", self}, {"shared/hop.INI", "@/private/notes.INI", self}}, "shared/f.INI", 01777,
       self, nullptr, nullptr},
      {"the folder owner's link as the last name", {{"shared/f.INI", "@/private/notes.INI", other}}, "shared/f.INI",
       01777, other, nullptr, nullptr},
      // Among the folders of the path.
      {"another user's folder link", {{"shared/dir", "@/private", other}}, "shared/dir/notes.INI", 01777, self,
       "shared/dir", "@/private"},
      {"written relative to its folder", {{"shared/dir", "../private", other}}, "shared/dir/notes.INI", 01777, self,
       "shared/dir", "@/shared/../private"},
      {"reached through a folder and back", {{"shared/dir", "@/private", other}}, "shared/sub/../dir/notes.INI",
       01777, self, "shared/dir", "@/private"},
      {"reached through the user's own link to the shared folder",
       {{"mine", "shared", self}, {"shared/dir", "@/private", other}}, "mine/dir/notes.INI", 01777, self,
       "shared/dir", "@/private"},
      {"the user's link there leading to another user's",
       {{"shared/dir", "@/shared/theirs", self}, {"shared/theirs", "@/private", other}}, "shared/dir/notes.INI",
       01777, self, "shared/theirs", "@/private"},
      {"the user's own link there", {{"shared/dir", "@/private", self}}, "shared/dir/notes.INI", 01777, self,
       nullptr, nullptr},
      {"the folder owner's link", {{"shared/dir", "../private", other}}, "shared/dir/notes.INI", 01777, other,
       nullptr, nullptr},
      {"a folder that is not sticky", {{"shared/dir", "@/private", other}}, "shared/sub/../dir/notes.INI", 0777,
       self, nullptr, nullptr},
      {"a sticky folder only its owner writes", {{"shared/dir", "@/private", other}}, "shared/dir/notes.INI",
       01755, self, nullptr, nullptr},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = Real(dir.path());
    if (!MakeLinkScene(root, c)) GTEST_SKIP() << "links can be given to another user only by the super-user";
    writeFile(dir / "private" / "notes.INI", "[Mine]\r\n");

    const std::string path = root + "/" + c.path;
    std::string error;
    const std::optional<Target> t = Walk(path, &error);
    if (c.refused) {
      EXPECT_FALSE(t);
      EXPECT_FALSE(ResolveTarget(path));
      EXPECT_NE(error.find("the name " + root + "/" + c.refused + " is another user's link to " +
                           InFolder(root, c.leads) + " in a folder open to all, which is not followed"),
                std::string::npos)
          << error;
    } else {
      ASSERT_TRUE(t) << error;
      EXPECT_EQ(t->path, root + "/private/notes.INI");
      EXPECT_EQ(PlaceOf(t->folder.get()), root + "/private");
    }
  }
}

// The folder that holds the file stays held when its name is swapped for a link after the walk:
// HeldPath reaches the file in the folder that was walked, under its new name.
TEST(PathWalk, TheHeldFolderIsTheWalkedOneWhateverBecomesOfItsName) {
  TempDir dir;
  const std::string root = Real(dir.path());
  fs::create_directories(dir / "walked");
  fs::create_directories(dir / "elsewhere");
  std::optional<Target> t = Walk(root + "/walked/notes.INI");
  ASSERT_TRUE(t);
  fs::rename(dir / "walked", dir / "moved");
  fs::create_directory_symlink(dir / "elsewhere", dir / "walked");
  const std::string held = HeldPath(t->folder.get(), t->folderPath(), t->name);
  writeFile(held, "x");
  EXPECT_TRUE(fs::exists(dir / "moved" / "notes.INI")) << held;
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "notes.INI"));
  EXPECT_EQ(PlaceOf(t->folder.get()), root + "/moved");
}

// Link texts and places longer than the first buffer are read whole; a descriptor closes with its
// owner, and moves without closing.
TEST(PathWalk, LongLinkTextsAreReadWholeAndDescriptorsCloseThemselves) {
  TempDir dir;
  const std::string root = Real(dir.path());
  std::string deep = root;
  for (int i = 0; i < 12; ++i) deep += "/" + std::string(40, char('a' + i));
  fs::create_directories(deep);
  fs::create_symlink(deep, dir / "long");
  {
    const Fd link(::open((dir / "long").c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    EXPECT_EQ(LinkText(link.get()), deep);
    const Fd folder(::open(deep.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(PlaceOf(folder.get()), deep);
  }
  int raw = -1;
  {
    Fd a(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    raw = a.get();
    Fd b(std::move(a));
    EXPECT_EQ(a.get(), -1);
    EXPECT_TRUE(IsOpen(raw));
    a = std::move(b);
    EXPECT_TRUE(IsOpen(raw));
  }
  EXPECT_FALSE(IsOpen(raw));
  EXPECT_FALSE(LinkText(-1));
}
