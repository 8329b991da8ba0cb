/*
 * Checks how CD drives, CUE/BIN images and simulated drives are read as discs, and how their
 * tracks are named, listed and explained when they cannot be read. An image test writes its files
 * into a temporary folder, ties them to a drive folder by RegisterImage, OpenImage or the sheet's
 * own path, and then puts its questions to current() and the path functions. Registrations are
 * shared state outside the tests, so they are taken out again with UnregisterImage.
 * Table-of-contents starts are disc frames, with the data beginning at 150, while readAudio counts
 * sectors from 0 at that point.
 */
#include "platform/cd/cd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/cd/image_files.h"
#include "support/cd_image.h"
#include "support/pipe_guard.h"
#include "support/test_support.h"

namespace vyro::cd {
namespace {

// Turns a minute, second and frame position into one frame number, so that expectations can be
// written as plain sums.
long frames(const Msf& m) { return m.toFrames(); }

// TrackNumberOf answers 0 for a name it does not accept, which is why Track00.cda has to be among
// the refused names.
TEST(CdNames, TrackFileNamesAndNumbers) {
  EXPECT_EQ(TrackFileName(3), "Track03.cda");
  EXPECT_EQ(TrackFileName(12), "Track12.cda");
  // An accepted name ends in "Track", two digits and ".cda". One digit, three digits or a letter
  // after the extension are refused, while the extension may be in any case and a folder may stand
  // in front.
  const std::pair<std::string, int> cases[] = {
      {"Track03.cda", 3}, {"Track12.CDA", 12}, {"Track99.Cda", 99}, {"/dev/sr0/Track07.cda", 7},
      {"track03.cda", 0},  // the name's own case is exact
      {"Track3.cda", 0},   {"Track003.cda", 0}, {"Track03.cd", 0},   {"Track03.wav", 0},
      {"TrackAB.cda", 0},  {"Track03.cdax", 0}, {"", 0},             {"Track00.cda", 0},
  };
  for (const auto& [name, n] : cases) EXPECT_EQ(TrackNumberOf(name), n) << name;
}

// A track's length is the next start less its own: 10000 - 150 = 9850 for the first, and 30000 -
// 20000 = 10000 for the last, which has only the lead-out to run to.
TEST(CdToc, LengthsRunToTheNextStartAndTheLastToTheLeadOut) {
  Toc toc = MakeToc({150, 10000, 20000}, 30000);
  ASSERT_EQ(toc.trackCount(), 3);
  EXPECT_EQ(frames(toc.starts[0]), 150);
  // There are 75 frames in a second, so frame 150 is the position 00:02:00.
  EXPECT_EQ(toc.starts[0].minutes, 0);
  EXPECT_EQ(toc.starts[0].seconds, 2);
  EXPECT_EQ(toc.starts[0].frames, 0);
  EXPECT_EQ(frames(toc.lengths[0]), 9850);
  EXPECT_EQ(frames(toc.lengths[1]), 10000);
  EXPECT_EQ(frames(toc.lengths[2]), 10000);
  EXPECT_EQ(frames(toc.leadOut), 30000);
  // The last track ends where the disc's data ends.
  EXPECT_EQ(frames(toc.starts[2]) + frames(toc.lengths[2]), frames(toc.leadOut));
  // A minute is 60 * 75 = 4500 frames, so this is 274500 + 4425 + 74 = 278999, one frame short of
  // 62 minutes. Seconds and frames are at their highest values and must not carry over.
  Msf m = Msf::fromFrames(4500 * 61 + 75 * 59 + 74);
  EXPECT_EQ(m.minutes, 61);
  EXPECT_EQ(m.seconds, 59);
  EXPECT_EQ(m.frames, 74);
}

// Gives each test an image of 1000, 2500 and 77 sectors, 3577 in all, as a drive. The drive
// folder's name has nothing in common with the sheet's, so only the registration links the two.
class CdImageDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    image = test::WriteCdImage(dir.path(), {1000, 2500, 77});
    // The closing slash belongs to the form in which drives() and driveOf() give a folder back, so
    // the tests can compare with this string directly.
    folder = (dir / "cdrom").string() + "/";
    RegisterImage(folder, image.cue.string());
  }
  // Runs after a failed assertion too, so the drive does not reach the next test. One test has
  // already unregistered the folder itself, so this call has to accept a folder that is no longer
  // known.
  void TearDown() override { UnregisterImage(folder); }

  test::TempDir dir;
  test::CdImage image;
  std::string folder;
};

// The starts are running sums on top of 150: 150 + 1000 = 1150, 1150 + 2500 = 3650, and the
// lead-out is 3650 + 77 = 3727.
TEST_F(CdImageDrive, TableOfContentsReadThroughLibcdio) {
  auto drives = current().drives();
  EXPECT_NE(std::find(drives.begin(), drives.end(), folder), drives.end());
  EXPECT_TRUE(current().mediaPresent(folder));
  std::string error;
  auto toc = current().readToc(folder, &error);
  ASSERT_TRUE(toc) << error;
  ASSERT_EQ(toc->trackCount(), 3);
  EXPECT_EQ(frames(toc->starts[0]), 150);
  EXPECT_EQ(frames(toc->starts[1]), 1150);
  EXPECT_EQ(frames(toc->starts[2]), 3650);
  EXPECT_EQ(frames(toc->leadOut), 3727);
  EXPECT_EQ(frames(toc->lengths[0]), 1000);
  EXPECT_EQ(frames(toc->lengths[1]), 2500);
  EXPECT_EQ(frames(toc->lengths[2]), 77);
  EXPECT_EQ(toc->audio, (std::vector<bool>{true, true, true}));
  // The helper's own figures are held against the same numbers, because the image tests rely on
  // this helper for the audio they expect.
  EXPECT_EQ(image.startFrames, (std::vector<long>{150, 1150, 3650}));
  EXPECT_EQ(image.leadOutFrame, 3727);
}

// Tracks of 3, 4 and 5 s on an image: each is as long as its data, the last one too (it ends where
// the data file ends), so each reads as its whole seconds.
TEST(CdImageLengths, TheLastTrackRunsToTheEndOfTheData) {
  test::TempDir dir;
  const test::CdImage image = test::WriteCdImage(dir.path(), {225, 300, 375});
  const std::string folder = (dir / "cdrom").string() + "/";
  RegisterImage(folder, image.cue.string());
  std::string error;
  const auto toc = current().readToc(folder, &error);
  // Unregistered before the first assertion, since ASSERT_TRUE leaves the test at once and would
  // skip a call placed after it.
  UnregisterImage(folder);
  ASSERT_TRUE(toc) << error;
  ASSERT_EQ(toc->trackCount(), 3);
  // The data is 225 + 300 + 375 = 900 sectors, after the 150 frames in front of track 1.
  EXPECT_EQ(frames(toc->leadOut), 150 + 900);
  const long expected[] = {225, 300, 375};
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(frames(toc->lengths[size_t(t)]), expected[t]) << "track " << t + 1;
    // At 75 frames a second the lengths are exactly 3, 4 and 5 seconds, so index t gives t + 3
    // with no frames left over. An end taken even one frame early would show as a whole second
    // less.
    EXPECT_EQ(toc->lengths[size_t(t)].seconds, t + 3) << "track " << t + 1;
    EXPECT_EQ(toc->lengths[size_t(t)].frames, 0) << "track " << t + 1;
  }
}

// Each successful read replaces what pcm held before, so one buffer serves all the reads and can
// be compared as a whole.
TEST_F(CdImageDrive, AudioReadBackIsThePcmWritten) {
  std::vector<uint8_t> pcm;
  std::string error;
  ASSERT_TRUE(current().readAudio(folder, 0, 3, pcm, &error)) << error;
  // An audio sector is 2352 bytes: 588 stereo samples of 16 bits, which is 1/75 of a second.
  EXPECT_EQ(pcm.size(), 3u * 2352);
  EXPECT_EQ(pcm, test::CdImagePcm(image, 0, 3));
  // Across the boundary of tracks 1 and 2, and a long read in several requests.
  ASSERT_TRUE(current().readAudio(folder, 998, 4, pcm, &error)) << error;
  // Sectors 998 and 999 are the last two of track 1, and 1000 and 1001 the first two of track 2.
  EXPECT_EQ(pcm, test::CdImagePcm(image, 998, 4));
  ASSERT_TRUE(current().readAudio(folder, 1000, 300, pcm, &error)) << error;
  EXPECT_EQ(pcm, test::CdImagePcm(image, 1000, 300));
  // With 3577 sectors counted from 0, the last one is 3576.
  ASSERT_TRUE(current().readAudio(folder, 3576, 1, pcm, &error)) << error;  // the last sector
  EXPECT_EQ(pcm, test::CdImagePcm(image, 3576, 1));
  // Were the tracks' data alike, a read from the wrong track could pass the comparisons above
  // unnoticed.
  EXPECT_NE(test::CdImagePcm(image, 0, 1), test::CdImagePcm(image, 1000, 1));  // tracks differ

  // Only one of the two sectors exists, and the whole read fails instead of giving a part. A start
  // below 0 fails as well, and a caller who wants no reason may pass a null pointer.
  EXPECT_FALSE(current().readAudio(folder, 3576, 2, pcm, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(current().readAudio(folder, -1, 1, pcm, nullptr));
}

TEST_F(CdImageDrive, PathsInsideTheDriveFolder) {
  const std::string track2 = folder + "Track02.cda";
  EXPECT_TRUE(IsInCdDrive(track2));
  EXPECT_EQ(DriveTypeOf(track2), DriveTypeCdRom);
  EXPECT_EQ(DriveTypeOf(folder), DriveTypeCdRom);
  // A path is matched to its drive by whole folder names: a missing closing slash or a doubled one
  // makes no difference, but cdrom2, which only begins like cdrom, is another folder.
  EXPECT_EQ(current().driveOf((dir / "cdrom").string()), folder);
  EXPECT_EQ(current().driveOf((dir / "cdrom//Track01.cda").string()), folder);
  EXPECT_EQ(current().driveOf((dir / "cdrom2/Track01.cda").string()), std::nullopt);

  // A track exists when its name is accepted, its number is on the disc and it lies directly in
  // the drive's folder. Track04 fails on the number, Track00 and track01 on the name, and the one
  // in sub/ on the place.
  EXPECT_TRUE(TrackExists(folder + "Track01.cda"));
  EXPECT_TRUE(TrackExists(folder + "Track03.CDA"));
  EXPECT_FALSE(TrackExists(folder + "Track04.cda"));
  EXPECT_FALSE(TrackExists(folder + "Track00.cda"));
  EXPECT_FALSE(TrackExists(folder + "track01.cda"));
  EXPECT_FALSE(TrackExists(folder + "sub/Track01.cda"));
  EXPECT_FALSE(TrackExists((dir / "Track01.cda").string()));

  // Outside a drive the form of the path decides: an absolute path counts as fixed although no
  // clip.avi was written here, and a relative or empty one has no root.
  EXPECT_EQ(DriveTypeOf((dir / "clip.avi").string()), DriveTypeFixed);
  EXPECT_EQ(DriveTypeOf("relative/clip.avi"), DriveTypeNoRoot);
  EXPECT_EQ(DriveTypeOf(""), DriveTypeNoRoot);

  // The list may also hold tracks of other drives on the machine, so the test looks for its own
  // paths and does not compare the whole list.
  auto tracks = AudioCdTracks();
  for (int t = 1; t <= 3; ++t)
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), folder + TrackFileName(t)), tracks.end()) << t;
  EXPECT_EQ(std::find(tracks.begin(), tracks.end(), folder + "Track04.cda"), tracks.end());

  // Being a CD path depends on the registration: once it is gone, the same string is an ordinary
  // absolute path.
  UnregisterImage(folder);
  EXPECT_FALSE(IsInCdDrive(track2));
  EXPECT_EQ(DriveTypeOf(track2), DriveTypeFixed);
}

// Registering does not need the sheet to be there. The folder then counts as a CD drive, so its
// type stays DriveTypeCdRom, while the questions about media, contents and tracks get the answers
// of an empty drive.
TEST(CdImageMissing, AnImageThatIsGoneIsADriveWithoutADisc) {
  test::TempDir dir;
  // Registered without a closing slash here, unlike in the fixture, and looked up in the same
  // form.
  std::string folder = (dir / "empty").string();
  RegisterImage(folder, (dir / "nothing.cue").string());
  std::string error;
  EXPECT_FALSE(current().mediaPresent(folder));
  EXPECT_EQ(current().readToc(folder, &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  std::vector<uint8_t> pcm;
  EXPECT_FALSE(current().readAudio(folder, 0, 1, pcm, &error));
  EXPECT_EQ(DriveTypeOf(folder + "/Track01.cda"), DriveTypeCdRom);
  EXPECT_FALSE(TrackExists(folder + "/Track01.cda"));
  auto tracks = AudioCdTracks();
  // rfind limited to position 0 can only match at the start, so this asks whether a path begins
  // with the folder.
  EXPECT_TRUE(std::none_of(tracks.begin(), tracks.end(), [&](auto& t) { return t.rfind(folder, 0) == 0; }));

  // A file that is no CUE sheet.
  test::writeFile(dir / "bad.cue", "this is not a cue sheet\n");
  RegisterImage(folder, (dir / "bad.cue").string());
  EXPECT_EQ(current().readToc(folder, &error), std::nullopt);
  UnregisterImage(folder);
  EXPECT_EQ(current().readToc(folder, &error), std::nullopt);
}

// The end of the disc comes from the data file's size when it is read, not when it was registered.
// Cut to 150 sectors, the lead-out is 150 + 150 = 300, and track 2, which starts at 250, keeps 50
// of its 200 frames.
TEST(CdImageMissing, ATruncatedOrMissingBinIsReadAsFarAsItGoes) {
  test::TempDir dir;
  auto image = test::WriteCdImage(dir.path(), {100, 200});
  std::string folder = (dir / "drive").string();
  RegisterImage(folder, image.cue.string());
  std::filesystem::resize_file(image.bin, 2352 * 150);  // ends inside track 2
  std::string error;
  auto toc = current().readToc(folder, &error);
  ASSERT_TRUE(toc) << error;
  EXPECT_EQ(toc->trackCount(), 2);
  EXPECT_EQ(frames(toc->leadOut), 300);
  EXPECT_EQ(frames(toc->lengths[1]), 50);
  std::vector<uint8_t> pcm;
  // Sectors 140 to 159 begin inside the data but run past its end at 150. The read fails as a
  // whole and leaves the buffer empty, so a caller cannot take part of the audio for all of it.
  EXPECT_FALSE(current().readAudio(folder, 140, 20, pcm, &error));
  EXPECT_TRUE(pcm.empty());
  // The sheet is still there, but without its data file there is neither a table of contents nor a
  // medium.
  std::filesystem::remove(image.bin);
  EXPECT_EQ(current().readToc(folder, &error), std::nullopt);
  EXPECT_FALSE(current().mediaPresent(folder));
  UnregisterImage(folder);
}

TEST(CdImageMissing, ADriveThatDoesNotExist) {
  std::string error;
  EXPECT_EQ(current().readToc("/nowhere/drive/", &error), std::nullopt);
  // Only a part of the message is compared, so the rest of its wording is not fixed here.
  EXPECT_NE(error.find("not a CD drive"), std::string::npos) << error;
}

// ImageFolderOf looks for a part of an absolute path that ends in ".cue", in any letter case, and
// is followed by a slash. It gives back the path up to there with doubled slashes joined. The
// sheet need not exist: new.cue is accepted although it is not created.
TEST(CdImageFolder, TheSheetsPathTakenAsAFolderIsTheImagesDrive) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "old.cue");  // a folder that only ends like a sheet
  const std::string d = dir.path().string();
  // A real folder is no image whatever its name, so old.cue alone gives nothing, and in
  // old.cue/new.cue/ the search passes over it to the inner name.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"/music/album.cue/Track01.cda", "/music/album.cue/"},
      {"/music/album.cue/", "/music/album.cue/"},
      {"/music//Album.CUE//Track01.cda", "/music/Album.CUE/"},
      {"/music/album.cue", std::nullopt},  // the sheet itself
      {"/music/album.cue.bak/Track01.cda", std::nullopt},
      {"/music/.cue/Track01.cda", std::nullopt},
      {"music/album.cue/Track01.cda", std::nullopt},  // not an absolute path
      {"/music/album/Track01.cda", std::nullopt},
      {d + "/old.cue/Track01.cda", std::nullopt},
      {d + "/old.cue/new.cue/Track01.cda", d + "/old.cue/new.cue/"},
  };
  for (const auto& [path, folder] : cases) {
    EXPECT_EQ(ImageFolderOf(path), folder) << path;
    // Checked in one direction only: MayLieInImageFolder has to say yes wherever ImageFolderOf
    // finds a folder. What it says about the other paths is left open.
    if (folder) {
      EXPECT_TRUE(MayLieInImageFolder(path)) << path;
    }
  }
  // A sheet's name needs something before ".cue", so a file called just ".cue" is not one, and
  // only the last part of the path counts.
  EXPECT_TRUE(IsCueSheetName("/music/album.cue"));
  EXPECT_TRUE(IsCueSheetName("DISC.CUE"));
  EXPECT_FALSE(IsCueSheetName("/music/album.cue/Track01.cda"));
  EXPECT_FALSE(IsCueSheetName("/music/.cue"));
}

// A collection keeps a track of an image by its sheet's folder: in a later start, with nothing
// registered, the path alone finds the image, and once the image is gone it says so.
TEST(CdImageFolder, ATrackPathInTheSheetsFolderIsAskedOfTheImage) {
  test::TempDir dir;
  const test::CdImage image = test::WriteCdImage(dir.path(), {100, 200, 50}, "album");
  // RegisterImage is not called in this test. The folder is the sheet's path with a slash behind
  // it, and asking about a path below it is enough to make the image known as a drive.
  const std::string folder = image.cue.string() + "/";
  const std::string track2 = folder + "Track02.cda";
  EXPECT_TRUE(IsInCdDrive(track2));
  EXPECT_TRUE(TrackExists(track2));
  EXPECT_FALSE(TrackExists(folder + "Track04.cda"));
  EXPECT_EQ(DriveTypeOf(track2), DriveTypeCdRom);
  EXPECT_EQ(current().driveOf(track2), folder);
  EXPECT_EQ(current().driveOf(image.cue.string()), std::nullopt);  // the sheet is a file
  EXPECT_FALSE(IsInCdDrive(image.cue.string()));
  EXPECT_EQ(DriveTypeOf(image.cue.string()), DriveTypeFixed);
  auto drives = current().drives();
  EXPECT_NE(std::find(drives.begin(), drives.end(), folder), drives.end()) << "listed once met";
  std::vector<uint8_t> pcm;
  ASSERT_TRUE(current().readAudio(folder, 100, 2, pcm, nullptr));
  EXPECT_EQ(pcm, test::CdImagePcm(image, 100, 2));
  // An empty answer means there is nothing to explain. It is given for a track that exists and, at
  // the end of the test, for a path that belongs to no drive.
  EXPECT_EQ(WhyNoTrack(track2), "");
  EXPECT_EQ(WhyNoTrack(folder + "Track04.cda"), "The disc in " + folder + " has no audio track Track04.cda.");

  // With the sheet moved away the path still counts as a CD path, which lets the reason speak of a
  // missing image and name its sheet.
  std::filesystem::rename(image.cue, dir / "elsewhere.cue");
  EXPECT_TRUE(IsInCdDrive(track2));
  EXPECT_FALSE(TrackExists(track2));
  EXPECT_EQ(WhyNoTrack(track2), "The CD image " + image.cue.string() + " cannot be found.");
  // The reason outlasts the registration, since the sheet's path can be read from the track's path
  // alone.
  UnregisterImage(folder);
  EXPECT_EQ(WhyNoTrack(track2), "The CD image " + image.cue.string() + " cannot be found.");
  // WhyNoTrack has just been asked about this image again, and that must not put it back among the
  // drives.
  drives = current().drives();
  EXPECT_EQ(std::find(drives.begin(), drives.end(), folder), drives.end()) << "a missing image is not listed";
  EXPECT_EQ(WhyNoTrack(dir.path().string() + "/clip.avi"), "");
}

// SheetDataFileName works on the sheet's text alone and gives either the data file's name or
// nothing, with a reason where there is a FILE line to complain about.
TEST(CdImageSheet, TheDataFileIsTheOneItsFileLineNames) {
  struct Case {
    std::string text;
    std::optional<std::string> name;
    std::string why;  // a part of the reason given
  };
  // Names may be quoted or bare, and dots inside a name are not a step upwards, so two..dots.bin
  // passes where ".." as a folder does not. The last case gives its length, 22, because a string
  // made from the bare literal would end at the zero byte.
  const Case cases[] = {
      {"FILE \"Album (Disc 1).bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n", "Album (Disc 1).bin", ""},
      {"REM GENRE Rock\nFILE album.bin BINARY\n  TRACK 01 AUDIO\n", "album.bin", ""},
      {"\tFILE   \"sub/disc.img\"\tbinary\n", "sub/disc.img", ""},
      {"FILE \"two..dots.bin\" BINARY\n", "two..dots.bin", ""},
      // No sheet at all: no reason beyond that.
      {"this is not a cue sheet\n", std::nullopt, ""},
      {"REM FILE \"x.bin\" BINARY\n", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\nFILE \"b.bin\" BINARY\n  TRACK 02 AUDIO\n", std::nullopt, "several data files"},
      {"FILE \"a.wav\" WAVE\n", std::nullopt, "\"a.wav\" is not given as BINARY data"},
      {"FILE \"a.bin\"\n", std::nullopt, "\"a.bin\" is not given as BINARY data"},
      {"FILE \"a.bin\" MOTOROLA\n", std::nullopt, "not given as BINARY data"},
      // Nothing outside the sheet's folder: a sheet from anywhere names no device or other file.
      {"FILE \"/dev/sda\" BINARY\n", std::nullopt, "\"/dev/sda\" lies outside the sheet's folder"},
      {"FILE /home/me/a.bin BINARY\n", std::nullopt, "outside the sheet's folder"},
      {"FILE \"../elsewhere/a.bin\" BINARY\n", std::nullopt, "outside the sheet's folder"},
      {"FILE \"sub/../../a.bin\" BINARY\n", std::nullopt, "outside the sheet's folder"},
      {"FILE \"..\" BINARY\n", std::nullopt, "outside the sheet's folder"},
      {"FILE \"a.bin BINARY\n", std::nullopt, "not complete"},
      {"FILE \"\" BINARY\n", std::nullopt, "names no data file"},
      {std::string("FILE \"a\0b.bin\" BINARY\n", 22), std::nullopt, "names no data file"},
  };
  for (const Case& c : cases) {
    // The function has to overwrite this value: an empty reason below then shows that it was
    // cleared and not just left as it was.
    std::string why = "unchanged";
    EXPECT_EQ(SheetDataFileName(c.text, &why), c.name) << c.text;
    // An empty text is found in every string, so the cases without a reason need an exact
    // comparison in place of find.
    if (c.why.empty()) {
      EXPECT_EQ(why, "") << c.text;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " gave: " << why;
    }
  }
}

// An image whose sheet names a data file of another name than its own, the usual case of an image
// made elsewhere, is read sample for sample, by the sectors and through the rip's reader.
TEST(CdImageSheet, ADataFileOfAnotherNameIsTheImagesData) {
  test::TempDir dir;
  const test::CdImage image = test::WriteCdImage(dir.path(), {300, 120}, "album", "Album (Disc 1).bin");
  // With no album.bin beside the sheet, a reader that took the data file's name from the sheet's
  // would find nothing. The reads below therefore show that the FILE line is followed.
  ASSERT_FALSE(std::filesystem::exists(dir / "album.bin"));
  std::string error;
  const std::optional<std::string> drive = OpenImage(image.cue.string(), &error);
  // On success OpenImage gives the drive's folder, the sheet's path with a slash, and the later
  // calls use it as their drive.
  ASSERT_EQ(drive, image.cue.string() + "/") << error;
  const std::optional<Toc> toc = current().readToc(*drive, &error);
  ASSERT_TRUE(toc) << error;
  EXPECT_EQ(toc->trackCount(), 2);
  // Track 2 starts at 150 + 300 = 450, and the disc ends at 450 + 120 = 570.
  EXPECT_EQ(frames(toc->starts[1]), 450);
  EXPECT_EQ(frames(toc->leadOut), 570);
  std::vector<uint8_t> pcm;
  ASSERT_TRUE(current().readAudio(*drive, 0, 420, pcm, &error)) << error;
  EXPECT_TRUE(pcm == test::CdImagePcm(image, 0, 420));
  std::unique_ptr<SectorReader> reader = current().openReader(*drive, &error);
  ASSERT_TRUE(reader) << error;
  // Sectors 290 to 419 cross from track 1 to track 2 at 300 and end with the last sector of the
  // data.
  ASSERT_TRUE(reader->read(290, 130, pcm, &error)) << error;
  EXPECT_TRUE(pcm == test::CdImagePcm(image, 290, 130));
  // The reader is let go first, so that nothing still holds the drive open when its image is
  // unregistered.
  reader.reset();
  EXPECT_TRUE(TrackExists(*drive + "Track02.cda"));
  UnregisterImage(*drive);

  // A sheet in any letter case of ".cue" is read all the same.
  std::filesystem::rename(image.cue, dir / "Album.Cue");
  // The drive's folder follows the sheet's new name, letter case included, while the data file is
  // still the one named inside the sheet.
  ASSERT_TRUE(OpenImage((dir / "Album.Cue").string(), &error)) << error;
  UnregisterImage((dir / "Album.Cue").string() + "/");

  // So is one that begins with UTF-8's byte-order mark, as some programs write it.
  const std::string text = test::readFile(dir / "Album.Cue");
  // The mark is put once directly before the sheet's own first line and once before an added REM
  // line. In both the FILE line still has to be found.
  for (const std::string& sheet : {"\xEF\xBB\xBF" + text, "\xEF\xBB\xBFREM COMMENT \"ripped\"\r\n" + text}) {
    test::writeFile(dir / "Album.Cue", sheet);
    const std::optional<std::string> marked = OpenImage((dir / "Album.Cue").string(), &error);
    ASSERT_TRUE(marked) << error;
    ASSERT_TRUE(current().readAudio(*marked, 290, 130, pcm, &error)) << error;
    EXPECT_TRUE(pcm == test::CdImagePcm(image, 290, 130));
    UnregisterImage(*marked);
  }
}

// A named pipe (or a device, or a folder) where an image's sheet or data should be is never opened
// to be read: the programs would wait until some program wrote to it. The image cannot be read as
// a disc, and says why.
TEST(CdImageSheet, ANamedPipeOrDeviceIsNoImagesSheetOrData) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  const test::CdImage good = test::WriteCdImage(dir.path(), {100}, "good");
  const std::string fileLine = "FILE \"good.bin\" BINARY\r\n";
  // Takes the track lines from a sheet that is known to work, so that the cases differ in their
  // FILE line alone. The assertion after it makes sure that the cut falls exactly behind that
  // line.
  const std::string tracks = test::readFile(good.cue).substr(fileLine.size());
  ASSERT_EQ(test::readFile(good.cue).substr(0, fileLine.size()), fileLine);
  // Writes the sheet and returns its path, so that the table of cases can create its files as it
  // is built.
  auto sheet = [&](const std::string& name, const std::string& data) {
    test::writeFile(dir / name, "FILE \"" + data + "\" BINARY\r\n" + tracks);
    return (dir / name).string();
  };
  ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Links are judged by what they lead to: one ends at a pipe and the next at a device, and the
  // error still names the link as the sheet wrote it.
  fs::create_symlink(dir / "pipe", dir / "link.bin");
  fs::create_symlink("/dev/zero", dir / "zero.bin");
  fs::create_directories(dir / "folder.bin");
  ASSERT_EQ(::mkfifo((dir / "sheet.cue").c_str(), 0600), 0);
  // The guard is given the three pipes themselves; link.bin needs no entry, as it leads to one of
  // them.
  const std::vector<fs::path> pipes = {dir / "fifo.bin", dir / "pipe", dir / "sheet.cue"};
  const std::string notRegular = " is not a regular file.";
  const std::pair<std::string, std::string> cases[] = {
      // The sheet's own name with ".bin" is a pipe, as is the data file the sheet names.
      {sheet("fifo.cue", "fifo.bin"), "its data file \"fifo.bin\"" + notRegular},
      {sheet("named.cue", "pipe"), "its data file \"pipe\"" + notRegular},
      {sheet("link.cue", "link.bin"), "its data file \"link.bin\"" + notRegular},
      {sheet("zero.cue", "zero.bin"), "its data file \"zero.bin\"" + notRegular},
      {sheet("folder.cue", "folder.bin"), "its data file \"folder.bin\"" + notRegular},
      {sheet("device.cue", "/dev/zero"), "its data file \"/dev/zero\" lies outside the sheet's folder."},
      {sheet("missing.cue", "Missing.bin"), "its data file \"Missing.bin\" cannot be found."},
      {(dir / "sheet.cue").string(), "it" + notRegular},
  };
  for (const auto& [cue, why] : cases) {
    // The message is made of the sheet's path and a reason. In the last case the reason begins
    // with "it", because there the sheet itself is the pipe.
    const std::string expected = "The CD image " + cue + " cannot be read as a disc: " + why;
    const std::string folder = cue + "/";
    // A new guard for each sheet, so that a pipe found released at the end of the round can be
    // laid to this sheet.
    const test::PipeGuard guard(pipes);
    std::string error;
    EXPECT_EQ(OpenImage(cue, &error), std::nullopt) << cue;
    EXPECT_EQ(error, expected);
    // OpenImage has refused the sheet, so the drive is registered by hand. This way readToc,
    // readAudio and openReader are reached too, and each has to give up by itself.
    RegisterImage(folder, cue);
    EXPECT_EQ(current().readToc(folder, &error), std::nullopt) << cue;
    EXPECT_EQ(error, expected);
    std::vector<uint8_t> pcm;
    EXPECT_FALSE(current().readAudio(folder, 0, 1, pcm, &error)) << cue;
    EXPECT_EQ(current().openReader(folder, &error), nullptr) << cue;
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(TrackExists(folder + "Track01.cda")) << cue;
    EXPECT_EQ(WhyNoTrack(folder + "Track01.cda"), expected);
    UnregisterImage(folder);
    EXPECT_FALSE(guard.released()) << cue << ": read from a named pipe";
  }

  // A CD-TEXT file the sheet names is never read: a pipe there takes nothing from the image.
  test::writeFile(dir / "text.cue", "CDTEXTFILE \"pipe\"\r\n" + test::readFile(good.cue));
  // This sheet must open as usual, so the guard covers both OpenImage and the read of all 100
  // sectors: neither may touch the pipe.
  const test::PipeGuard guard(pipes);
  std::string error;
  const std::optional<std::string> drive = OpenImage((dir / "text.cue").string(), &error);
  ASSERT_TRUE(drive) << error;
  std::vector<uint8_t> pcm;
  EXPECT_TRUE(current().readAudio(*drive, 0, 100, pcm, &error)) << error;
  EXPECT_TRUE(pcm == test::CdImagePcm(good, 0, 100));
  UnregisterImage(*drive);
  EXPECT_FALSE(guard.released()) << "the CD-TEXT file was read from a named pipe";
}

// The data file must lie in the sheet's folder wherever the links on its name lead: a name that
// is, or passes through, a link out of the folder is refused as the same place written with ".."
// is, and nothing of the outside file is read. Links that stay inside the folder, and a sheet
// whose own folder is reached through a link, are read as usual.
TEST(CdImageSheet, ADataFileReachedThroughALinkOutOfTheSheetsFolderIsRefused) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const fs::path img = dir / "img", outside = dir / "outside";
  fs::create_directories(img / "real");
  fs::create_directories(outside);
  const test::CdImage secret = test::WriteCdImage(outside, {100}, "secret");
  // A second copy of the data under a plain name, for the case where the folder on the way is the
  // link and the file at its end is not.
  fs::copy_file(secret.bin, outside / "d.bin");
  const test::CdImage own = test::WriteCdImage(img / "real", {100}, "own");
  // Drops the FILE line and keeps the track lines. Both images have a single track of 100 sectors,
  // so these lines fit whichever data file a case names.
  const std::string tracks = test::readFile(secret.cue).substr(std::string("FILE \"secret.bin\" BINARY\r\n").size());
  fs::create_symlink("../outside/secret.bin", img / "link.bin");
  fs::create_symlink(secret.bin, img / "absolute.bin");
  fs::create_symlink("../outside", img / "sub");
  // A link to a link: the first step stays in the folder and the second leaves it, so following
  // one step would not be enough to decide.
  fs::create_symlink("link.bin", img / "hop.bin");
  fs::create_symlink("../img/real/own.bin", img / "stays.bin");  // out and back in
  fs::create_symlink("real", img / "inner");
  // A second way to the same folder. If only the data file's links were followed, cds/real/own.bin
  // would end up under img/ and seem to lie outside cds/, so the sheet's folder has to be resolved
  // as well.
  fs::create_symlink("img", dir / "cds");
  struct Case {
    std::string sheet;  // in the test's folder
    std::string data;   // as the sheet names it
    bool read;
  };
  const Case cases[] = {
      {"img/a.cue", "link.bin", false},
      {"img/b.cue", "absolute.bin", false},
      {"img/c.cue", "sub/d.bin", false},
      {"img/d.cue", "hop.bin", false},
      {"img/e.cue", "real/own.bin", true},
      {"img/f.cue", "stays.bin", true},
      {"img/g.cue", "inner/own.bin", true},
      {"cds/h.cue", "real/own.bin", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet + " naming " + c.data);
    const std::string cue = (dir / c.sheet).string();
    test::writeFile(cue, "FILE \"" + c.data + "\" BINARY\r\n" + tracks);
    std::string error;
    const std::optional<std::string> drive = OpenImage(cue, &error);
    std::vector<uint8_t> pcm;
    if (c.read) {
      ASSERT_EQ(drive, cue + "/") << error;
      EXPECT_TRUE(current().readAudio(*drive, 0, 100, pcm, &error)) << error;
      EXPECT_TRUE(pcm == test::CdImagePcm(own, 0, 100));
    } else {
      // The reason names the data file as the sheet writes it and does not show where the link
      // leads.
      const std::string expected = "The CD image " + cue + " cannot be read as a disc: its data file \"" + c.data +
                                   "\" lies outside the sheet's folder.";
      EXPECT_EQ(drive, std::nullopt);
      EXPECT_EQ(error, expected);
      // Registering by hand goes past OpenImage, and the read then has to refuse the data file on
      // its own, for the same reason.
      RegisterImage(cue + "/", cue);
      EXPECT_FALSE(current().readAudio(cue + "/", 0, 100, pcm, &error));
      EXPECT_EQ(error, expected);
    }
    UnregisterImage(cue + "/");
  }
}

// A sheet whose tracks do not follow each other inside the data (a start past its end, or before
// the track before) gives no disc: the tracks' lengths, the distances between their starts, would
// reach past the end. The reason names the track.
TEST(CdImageSheet, TracksThatStartPastTheEndOrOutOfOrderGiveNoDisc) {
  test::TempDir dir;
  const test::CdImage image = test::WriteCdImage(dir.path(), {240, 195}, "disc");  // 435 frames: 00:05:60
  // The number is written behind a fixed 0, so this serves tracks 1 to 9.
  auto track = [](int n, const std::string& at) {
    return "  TRACK 0" + std::to_string(n) + " AUDIO\r\n    INDEX 01 " + at + "\r\n";
  };
  // Times are minutes, seconds and frames from the start of the data. 00:05:60 is 5 * 75 + 60 =
  // 435, the end itself, where no sector is left, so it is refused; 00:05:59 is 434 and leaves
  // track 2 one sector. In the second case track 3 is also before track 2, but the first fault met
  // is the one reported.
  const std::pair<std::string, std::string> cases[] = {
      {track(1, "00:00:00") + track(2, "00:10:00"), "track 2 starts past the end of the disc"},
      {track(1, "00:00:00") + track(2, "00:10:00") + track(3, "00:04:00"), "track 2 starts past the end of the disc"},
      {track(1, "00:00:00") + track(2, "00:04:00") + track(3, "00:02:00"), "track 3 starts before the track before it"},
      {track(1, "00:00:00") + track(2, "00:05:60"), "track 2 starts past the end of the disc"},
      {track(1, "00:00:00") + track(2, "00:05:59"), ""},
  };
  for (const auto& [tracks, why] : cases) {
    SCOPED_TRACE(tracks);
    // Only the sheet is rewritten; the data file keeps its 435 sectors throughout, so the end of
    // the disc is the same in each case.
    test::writeFile(image.cue, "FILE \"disc.bin\" BINARY\r\n" + tracks);
    std::string error;
    const std::optional<std::string> drive = OpenImage(image.cue.string(), &error);
    if (why.empty()) {
      ASSERT_TRUE(drive) << error;
      const std::optional<Toc> toc = current().readToc(*drive, &error);
      ASSERT_TRUE(toc) << error;
      EXPECT_EQ(frames(toc->starts[1]), 150 + 434);
      EXPECT_EQ(frames(toc->leadOut), 150 + 435);
    } else {
      EXPECT_EQ(drive, std::nullopt);
      EXPECT_EQ(error, "The CD image " + image.cue.string() + " cannot be read as a disc: " + why + ".");
    }
    UnregisterImage(image.cue.string() + "/");
  }
}

// The drives' folders for the file dialogs, in a runtime folder of the test's own.
class CdTrackFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied at once, since the pointer from getenv may no longer hold it after
    // setenv.
    if (before) previous_ = before;
    std::filesystem::create_directories(run_);
    ::chmod(run_.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", run_.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was not set is a different state from one set to an empty string, so the two
    // are put back in different ways.
    if (previous_) {
      ::setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  // The names of the files a folder holds, sorted ("." names left out).
  static std::vector<std::string> listed(const std::string& folder) {
    std::vector<std::string> names;
    // The names left out include ".drive", the hidden file that a track folder holds beside its
    // tracks.
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().front() != '.') names.push_back(e.path().filename().string());
    // A directory iterator promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir_;
  // Built from dir_, which must therefore stay declared before it: members are initialised in the
  // order of their declaration.
  std::filesystem::path run_ = dir_ / "run";
  std::optional<std::string> previous_;
};

// TrackFolder makes a real folder on disk with a small file for each track, so that a file dialog
// can show them. StablePath leads from a path in there back to the drive's own path, which does
// not depend on the runtime folder.
TEST_F(CdTrackFolders, AnOpenedImageListsItsTracksAndTheirPathsAreTheImages) {
  const test::CdImage image = test::WriteCdImage(dir_.path(), {100, 200, 50}, "album");
  std::string error;
  const std::optional<std::string> drive = OpenImage(image.cue.string(), &error);
  ASSERT_EQ(drive, image.cue.string() + "/") << error;
  const std::optional<std::string> folder = TrackFolder(*drive, &error);
  ASSERT_TRUE(folder) << error;
  EXPECT_EQ(*folder, (run_ / "vyro-cd" / "album (CD image)").string() + "/");
  EXPECT_EQ(listed(*folder), (std::vector<std::string>{"Track01.cda", "Track02.cda", "Track03.cda"}));
  // The file's content is not audio but one line with the track's path in the drive.
  EXPECT_EQ(test::readFile(*folder + "Track02.cda"), *drive + "Track02.cda\n");
  const std::vector<std::string> all = TrackFolders();
  EXPECT_NE(std::find(all.begin(), all.end(), *folder), all.end());

  // Every question about a path in the folder is its drive's.
  EXPECT_EQ(StablePath(*folder + "Track02.cda"), *drive + "Track02.cda");
  // The folder itself stands for the drive, with or without its closing slash.
  EXPECT_EQ(StablePath(*folder), *drive);
  EXPECT_EQ(StablePath(folder->substr(0, folder->size() - 1)), *drive);
  // Lying under vyro-cd is not enough: a folder that was not made for a drive leaves the path
  // unchanged, as does a path from anywhere else.
  EXPECT_EQ(StablePath((run_ / "vyro-cd" / "other" / "Track01.cda").string()),
            (run_ / "vyro-cd" / "other" / "Track01.cda").string());
  EXPECT_EQ(StablePath("/music/clip.avi"), "/music/clip.avi");
  EXPECT_TRUE(IsInCdDrive(*folder + "Track03.cda"));
  EXPECT_TRUE(TrackExists(*folder + "Track03.cda"));
  EXPECT_FALSE(TrackExists(*folder + "Track04.cda"));
  EXPECT_EQ(DriveTypeOf(*folder + "Track01.cda"), DriveTypeCdRom);
  EXPECT_EQ(current().driveOf(*folder + "Track01.cda"), drive);

  // The image changes: the folder follows when it is next asked for.
  test::WriteCdImage(dir_.path(), {100, 200}, "album");
  // Each call looks at the image again and brings the files into line. The folder keeps its name,
  // and Track03.cda, which the new image lacks, goes.
  ASSERT_EQ(TrackFolder(*drive, &error), folder) << error;
  EXPECT_EQ(listed(*folder), (std::vector<std::string>{"Track01.cda", "Track02.cda"}));
  std::filesystem::remove(image.cue);
  // The failed call also clears the folder, so that it no longer offers tracks of an image that is
  // gone.
  EXPECT_EQ(TrackFolder(*drive, &error), std::nullopt);
  EXPECT_EQ(error, "The CD image " + image.cue.string() + " cannot be found.");
  EXPECT_TRUE(listed(*folder).empty());
  UnregisterImage(*drive);
}

TEST_F(CdTrackFolders, ImagesOfOneNameGetAFolderEachAndABadSheetIsRefused) {
  std::filesystem::create_directories(dir_ / "a");
  std::filesystem::create_directories(dir_ / "b");
  const test::CdImage a = test::WriteCdImage(dir_ / "a", {80}, "disc");
  const test::CdImage b = test::WriteCdImage(dir_ / "b", {80, 90}, "disc");
  std::string error;
  const auto driveA = OpenImage(a.cue.string(), &error), driveB = OpenImage(b.cue.string(), &error);
  ASSERT_TRUE(driveA && driveB) << error;
  // The order of the two calls decides the names: the first gets the plain one, and the second,
  // whose sheet is also called disc.cue, gets a number.
  const auto folderA = TrackFolder(*driveA), folderB = TrackFolder(*driveB);
  ASSERT_TRUE(folderA && folderB);
  EXPECT_EQ(*folderA, (run_ / "vyro-cd" / "disc (CD image)").string() + "/");
  EXPECT_EQ(*folderB, (run_ / "vyro-cd" / "disc (CD image) 2").string() + "/");
  EXPECT_EQ(TrackFolder(*driveA), folderA);  // each keeps its own
  EXPECT_EQ(listed(*folderB), (std::vector<std::string>{"Track01.cda", "Track02.cda"}));
  EXPECT_EQ(StablePath(*folderB + "Track02.cda"), *driveB + "Track02.cda");
  UnregisterImage(*driveA);
  UnregisterImage(*driveB);

  test::writeFile(dir_ / "bad.cue", "this is not a cue sheet\n");
  EXPECT_EQ(OpenImage((dir_ / "bad.cue").string(), &error), std::nullopt);
  // A text with no FILE line at all gets the message without a reason behind it, in step with the
  // empty reason SheetDataFileName gives for it.
  EXPECT_EQ(error, "The CD image " + (dir_ / "bad.cue").string() + " cannot be read as a disc.");
  auto drives = current().drives();
  // A refused sheet must not stay behind as a drive.
  EXPECT_EQ(std::find(drives.begin(), drives.end(), (dir_ / "bad.cue").string() + "/"), drives.end());
  EXPECT_EQ(OpenImage((dir_ / "none.cue").string(), &error), std::nullopt);
  EXPECT_EQ(error, "The CD image " + (dir_ / "none.cue").string() + " cannot be found.");
}

TEST_F(CdTrackFolders, ADriveWithAnAudioDiscIsAFolderAndAnEmptyOneIsNone) {
  ScopedSimulation sim;
  sim->addDrive("/dev/sr0/", SimulatedDisc{{150, 5000, 9000}, 12000, {}});
  sim->addDrive("/dev/sr1/", std::nullopt);
  const std::string sr0 = (run_ / "vyro-cd" / "Audio CD (sr0)").string() + "/";
  // While the simulation is in place its drives are the only ones, so the whole list can be
  // compared. The drive without a disc adds nothing to it.
  EXPECT_EQ(TrackFolders(), std::vector<std::string>{sr0});
  EXPECT_EQ(listed(sr0), (std::vector<std::string>{"Track01.cda", "Track02.cda", "Track03.cda"}));
  EXPECT_FALSE(std::filesystem::exists(run_ / "vyro-cd" / "Audio CD (sr1)"));
  EXPECT_EQ(StablePath(sr0 + "Track03.cda"), "/dev/sr0/Track03.cda");
  EXPECT_TRUE(TrackExists(sr0 + "Track03.cda"));
  std::string error;
  EXPECT_EQ(TrackFolder("/dev/sr1/", &error), std::nullopt);
  EXPECT_NE(error.find("no disc"), std::string::npos) << error;
  // A folder that is no drive gets a different reason from a drive that has no disc in it.
  EXPECT_EQ(TrackFolder("/music/", &error), std::nullopt);
  EXPECT_EQ(error, "/music/ is not a CD drive.");

  // The disc is taken out: its folder lists nothing more.
  sim->setDisc("/dev/sr0/", std::nullopt);
  EXPECT_TRUE(TrackFolders().empty());
  // The directory iterator would throw if the folder were missing, so this also shows that the
  // folder stays and only its files go.
  EXPECT_TRUE(listed(sr0).empty());
  EXPECT_FALSE(TrackExists(sr0 + "Track03.cda"));
}

// A program removes the folders it used as it ends, but not one another running program uses.
TEST_F(CdTrackFolders, TheFoldersAProgramUsedGoAtItsEndUnlessAnotherProgramUsesThem) {
  const test::CdImage a = test::WriteCdImage(dir_.path(), {80}, "first");
  const test::CdImage b = test::WriteCdImage(dir_.path(), {80, 90}, "second");
  std::string error;
  const auto driveA = OpenImage(a.cue.string(), &error), driveB = OpenImage(b.cue.string(), &error);
  ASSERT_TRUE(driveA && driveB) << error;
  const auto folderA = TrackFolder(*driveA), folderB = TrackFolder(*driveB);
  ASSERT_TRUE(folderA && folderB);

  // Another program uses the second folder: it holds the folder's hidden file, as every program
  // that uses a folder does (its own open file, as from another process).
  const int other = ::open((*folderB + ".drive").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // A flock lock belongs to the open file, not to the process, so this second open counts as
  // another holder just as another program's would. LOCK_NB makes a conflict fail at once instead
  // of blocking the test.
  ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
  ReleaseTrackFolders();
  EXPECT_FALSE(std::filesystem::exists(*folderA));
  EXPECT_EQ(listed(*folderB), (std::vector<std::string>{"Track01.cda", "Track02.cda"}));
  // The folder in use keeps its link to the drive after the release, so the other program's paths
  // go on working.
  EXPECT_EQ(StablePath(*folderB + "Track02.cda"), *driveB + "Track02.cda");

  // Used again, with the other program gone: the folders are made again as they are asked for,
  // and go at the end, nothing left behind.
  ::close(other);
  // Closing the file gave up its lock, so nothing else holds the second folder now. Both folders
  // come back under the names they had.
  EXPECT_EQ(TrackFolder(*driveB), folderB);
  EXPECT_EQ(TrackFolder(*driveA), folderA);
  EXPECT_EQ(listed(*folderA), std::vector<std::string>{"Track01.cda"});
  ReleaseTrackFolders();
  // is_empty counts names that begin with a dot, which listed leaves out, so no hidden file may
  // remain either.
  EXPECT_TRUE(std::filesystem::is_empty(run_ / "vyro-cd"));
  UnregisterImage(*driveA);
  UnregisterImage(*driveB);
}

TEST(CdSimulation, RegisteredDriveWithTrackTableAndPcm) {
  ScopedSimulation sim;
  SimulatedDisc disc;
  disc.trackStartFrames = {150, 400};
  disc.leadOutFrame = 600;
  // The data starts at frame 150 and ends at 600, which makes 450 sectors.
  disc.pcm.assign(450 * 2352, 0);
  // Marks the first byte of sector 260. Track 2 begins at sector 400 - 150 = 250, so this lies
  // inside it, and a read that mistook sectors for disc frames would miss the mark.
  disc.pcm[2352 * 260] = 7;
  // Added without a closing slash, yet listed with one below.
  sim->addDrive("/sim/cd1", disc);
  sim->addDrive("/sim/cd2/", std::nullopt);

  EXPECT_EQ(current().drives(), (std::vector<std::string>{"/sim/cd1/", "/sim/cd2/"}));
  EXPECT_TRUE(current().mediaPresent("/sim/cd1/"));
  EXPECT_FALSE(current().mediaPresent("/sim/cd2/"));
  auto toc = current().readToc("/sim/cd1/", nullptr);
  ASSERT_TRUE(toc);
  EXPECT_EQ(frames(toc->lengths[0]), 250);
  EXPECT_EQ(frames(toc->lengths[1]), 200);
  std::vector<uint8_t> pcm;
  ASSERT_TRUE(current().readAudio("/sim/cd1/", 260, 1, pcm, nullptr));
  EXPECT_EQ(pcm[0], 7);
  // Sector 449 is the last, so a read of two from there runs past the end and fails.
  EXPECT_FALSE(current().readAudio("/sim/cd1/", 449, 2, pcm, nullptr));

  EXPECT_TRUE(TrackExists("/sim/cd1/Track02.cda"));
  EXPECT_FALSE(TrackExists("/sim/cd2/Track01.cda"));
  EXPECT_EQ(DriveTypeOf("/sim/cd2/Track01.cda"), DriveTypeCdRom);
  EXPECT_EQ(AudioCdTracks(), (std::vector<std::string>{"/sim/cd1/Track01.cda", "/sim/cd1/Track02.cda"}));

  // A disc can be put in or taken out while the drive stays registered, here named without the
  // closing slash, and the next readToc answers for the new state.
  sim->setDisc("/sim/cd2", disc);
  std::string error;
  EXPECT_TRUE(current().readToc("/sim/cd2/", &error));
  sim->setDisc("/sim/cd1", std::nullopt);
  EXPECT_FALSE(current().readToc("/sim/cd1/", &error));
  EXPECT_NE(error.find("no disc"), std::string::npos);
}

}  // namespace
}  // namespace vyro::cd
