// File look-ups of the system layer, for files, addresses and the tracks of a CD drive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cd/cd.h"
#include "platform/system/system.h"
#include "support/cd_image.h"
#include "support/test_support.h"

using namespace vyro;

namespace {

// Checks what the system layer reports for paths: the name found on disk or on a CD, the facts of
// a file, and the drive counts. Disk cases build their files in a temporary folder, while CD cases
// go through the cd layer, either simulated or backed by an image registered as a drive. The
// mount-table cases pass their text straight to CountDrives, so their results do not hang on the
// host's own mounts. This disc has tracks 1 to 3, which makes Track05 a name with nothing behind
// it.
cd::SimulatedDisc ThreeTracks() {
  cd::SimulatedDisc disc;
  disc.trackStartFrames = {150, 10000, 20000};
  disc.leadOutFrame = 30000;
  return disc;
}

TEST(SystemLayer, FindFileNameOfFilesAndAddresses) {
  test::TempDir dir;
  test::writeFile(dir / "Clip.MPG", "x");
  EXPECT_EQ(system::FindFileName((dir / "Clip.MPG").string()), "Clip.MPG");
  // The doubled slash must not end up in the name: what comes back is the part after the last one.
  EXPECT_EQ(system::FindFileName(dir.path().string() + "//Clip.MPG"), "Clip.MPG");
  EXPECT_FALSE(system::FindFileName((dir / "clip.mpg").string()).has_value());  // names keep their case
  EXPECT_FALSE(system::FindFileName("").has_value());
  // An address is returned whole rather than cut at its last slash, and without any file of that
  // name.
  EXPECT_EQ(system::FindFileName("http://host/live.asx"), "http://host/live.asx");
}

TEST(SystemLayer, TracksOfACdDriveAreAskedOfTheCdLayer) {
  cd::ScopedSimulation sim;
  sim->addDrive("/cdsim/", ThreeTracks());
  EXPECT_EQ(system::FindFileName("/cdsim/Track02.cda"), "Track02.cda");
  EXPECT_FALSE(system::FindFileName("/cdsim/Track05.cda").has_value());
  EXPECT_EQ(system::DriveKindOf("/cdsim/Track02.cda"), system::CdRom);
  // The track has a name and a drive kind, yet no file facts, since no file lies at that path.
  EXPECT_FALSE(system::QueryFile("/cdsim/Track02.cda").has_value());
  EXPECT_EQ(system::BinaryKindOf("/cdsim/Track02.cda"), system::BinaryKind::NotProgram);
  // A lower bound, as the simulated drive accounts for one and the test does not rule out others.
  EXPECT_GE(system::CountDrives().cdrom, 1);

  sim->setDisc("/cdsim/", std::nullopt);  // the disc taken out
  EXPECT_FALSE(system::FindFileName("/cdsim/Track02.cda").has_value());
}

TEST(SystemLayer, TracksOfARealDriveImage) {
  // The real backend, reading a CD image through libcdio as if it were a drive.
  test::TempDir dir;
  const test::CdImage image = test::WriteCdImage(dir.path(), {300, 400});
  const std::string folder = (dir / "cdrom").string() + "/";
  // The registration lasts until UnregisterImage below. The checks between are EXPECTs, so a
  // failed one still reaches that call.
  cd::RegisterImage(folder, image.cue.string());
  EXPECT_EQ(system::FindFileName(folder + "Track02.cda"), "Track02.cda");
  EXPECT_FALSE(system::FindFileName(folder + "Track03.cda").has_value());
  EXPECT_EQ(system::DriveKindOf(folder + "Track01.cda"), system::CdRom);
  cd::UnregisterImage(folder);
}

TEST(SystemLayer, QueryFileOfAFileAndAFolder) {
  test::TempDir dir;
  test::writeFile(dir / "five", "12345");
  const auto f = system::QueryFile((dir / "five").string());
  // ASSERT rather than EXPECT, because the lines below dereference the result.
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->size, 5);
  EXPECT_FALSE(f->isDirectory);
  EXPECT_NE(f->modified, 0);
  const auto d = system::QueryFile(dir.path().string());
  ASSERT_TRUE(d.has_value());
  EXPECT_TRUE(d->isDirectory);
  EXPECT_FALSE(system::QueryFile((dir / "none").string()).has_value());
}

TEST(SystemLayer, QueryInAnOpenFolderGivesTheFactsOfTheWholePath) {
  test::TempDir dir;
  test::writeFile(dir / "five", "12345");
  test::writeFile(dir / ".hidden", "x");
  test::writeFile(dir / "locked", "abc");
  // Taking away the owner's write permission gives the attributes comparison a read-only file as
  // well as writable ones.
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "five", dir / "link");
  // The target is never created, so the link exists while following it fails. Both queries must
  // treat that alike.
  std::filesystem::create_symlink(dir / "none", dir / "dangling");
  // O_PATH gives a descriptor that can serve as the base of a look-up but not be read from;
  // O_DIRECTORY makes the open fail on anything but a folder.
  const int folder = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  for (const char* name : {"five", ".hidden", "locked", "sub", "link", "dangling", "none", ".", ".."}) {
    SCOPED_TRACE(name);
    const auto whole = system::QueryLocalFile((dir.path() / name).string());
    const auto in = system::QueryLocalFileIn(folder, name);
    // Agreement is what counts, including on names that give nothing; those stop at the next line,
    // before either result is dereferenced.
    ASSERT_EQ(in.has_value(), whole.has_value());
    if (!whole) continue;
    EXPECT_EQ(in->attributes, whole->attributes);
    EXPECT_EQ(in->size, whole->size);
    EXPECT_EQ(in->modified, whole->modified);
    EXPECT_EQ(in->isDirectory, whole->isDirectory);
  }
  // Only a name of the folder is asked: a path is refused, as is no name at all.
  EXPECT_FALSE(system::QueryLocalFileIn(folder, "sub/../five").has_value());
  EXPECT_FALSE(system::QueryLocalFileIn(folder, "").has_value());
  EXPECT_FALSE(system::QueryLocalFileIn(folder, nullptr).has_value());
  ::close(folder);
}

TEST(SystemLayer, DrivesCountedFromTheMountTable) {
  cd::ScopedSimulation drives;  // no CD drive
  struct Case {
    const char* what;
    std::string mounts;
    int fixed, ramdisk, network;
  };
  // An entry that adds to no count, so it can accompany any case.
  const std::string proc = "proc /proc proc rw,relatime 0 0\n";
  // The root counts as one fixed drive even when the table does not list it. With only /data on
  // vyro-no-disk2 the result is 2: the unlisted root plus that disk. A root on nfs4 moves to the
  // network count and leaves fixed at 0, and one device mounted twice counts once.
  const std::vector<Case> cases = {
      {"root on a disk", "/dev/vyro-no-disk1 / ext4 rw 0 0\n" + proc, 1, 0, 0},
      {"root on an overlay", "overlay / overlay rw 0 0\n" + proc, 1, 0, 0},
      {"root mounted twice over one disk",
       "/dev/vyro-no-disk1 / ext4 rw 0 0\n/dev/vyro-no-disk1 / ext4 rw 0 0\n", 1, 0, 0},
      {"a chroot: no entry for the root", proc + "tmpfs /dev/shm tmpfs rw 0 0\n", 1, 0, 0},
      {"a chroot with a disk of its own", proc + "/dev/vyro-no-disk2 /data ext4 rw 0 0\n", 2, 0, 0},
      {"no mount table at all", "", 1, 0, 0},
      {"root on the network", "server:/export / nfs4 rw 0 0\n", 0, 0, 1},
      {"a RAM disk", "/dev/vyro-no-disk1 / ext4 rw 0 0\n/dev/ram0 /scratch ext2 rw 0 0\n", 1, 1, 0},
  };
  for (const Case& c : cases) {
    const system::DriveCounts counts = system::CountDrives(c.mounts);
    EXPECT_EQ(counts.fixed, c.fixed) << c.what;
    EXPECT_EQ(counts.ramdisk, c.ramdisk) << c.what;
    EXPECT_EQ(counts.network, c.network) << c.what;
    EXPECT_EQ(counts.removable, 0) << c.what;
    EXPECT_EQ(counts.cdrom, 0) << c.what;
  }
}

}  // namespace
