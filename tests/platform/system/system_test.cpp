// File look-ups of the system layer, for files, addresses and the tracks of a CD drive.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cd/cd.h"
#include "platform/system/system.h"
#include "support/cd_image.h"
#include "support/test_support.h"

using namespace vyro;

namespace {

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
  EXPECT_EQ(system::FindFileName(dir.path().string() + "//Clip.MPG"), "Clip.MPG");
  EXPECT_FALSE(system::FindFileName((dir / "clip.mpg").string()).has_value());  // names keep their case
  EXPECT_FALSE(system::FindFileName("").has_value());
  EXPECT_EQ(system::FindFileName("http://host/live.asx"), "http://host/live.asx");
}

TEST(SystemLayer, TracksOfACdDriveAreAskedOfTheCdLayer) {
  cd::ScopedSimulation sim;
  sim->addDrive("/cdsim/", ThreeTracks());
  EXPECT_EQ(system::FindFileName("/cdsim/Track02.cda"), "Track02.cda");
  EXPECT_FALSE(system::FindFileName("/cdsim/Track05.cda").has_value());
  EXPECT_EQ(system::DriveKindOf("/cdsim/Track02.cda"), system::CdRom);
  EXPECT_FALSE(system::QueryFile("/cdsim/Track02.cda").has_value());
  EXPECT_EQ(system::BinaryKindOf("/cdsim/Track02.cda"), system::BinaryKind::NotProgram);
  EXPECT_GE(system::CountDrives().cdrom, 1);

  sim->setDisc("/cdsim/", std::nullopt);  // the disc taken out
  EXPECT_FALSE(system::FindFileName("/cdsim/Track02.cda").has_value());
}

TEST(SystemLayer, TracksOfARealDriveImage) {
  // The real backend, reading a CD image through libcdio as if it were a drive.
  test::TempDir dir;
  const test::CdImage image = test::WriteCdImage(dir.path(), {300, 400});
  const std::string folder = (dir / "cdrom").string() + "/";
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
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->size, 5);
  EXPECT_FALSE(f->isDirectory);
  EXPECT_NE(f->modified, 0);
  const auto d = system::QueryFile(dir.path().string());
  ASSERT_TRUE(d.has_value());
  EXPECT_TRUE(d->isDirectory);
  EXPECT_FALSE(system::QueryFile((dir / "none").string()).has_value());
}

}  // namespace
