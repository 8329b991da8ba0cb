/*
 * Checks the disc ID and query text computed from a table of contents, and the reading of that
 * table from a drive. The first tests build tables from absolute frame offsets, at 75 frames a
 * second, or use a simulated drive. The last one writes disc images, registers each as a drive,
 * reads it through the real backend and compares CCd's ID with libdiscid's for the same table.
 * Registration has to come before the read and is undone after each disc.
 */
#include "tools/disc_id.h"

#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "support/test_support.h"

#include <discid/discid.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using vyro::CCd;
namespace cd = vyro::cd;
namespace fs = std::filesystem;

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
CCd fromToc(const std::vector<long>& starts, long leadOut) {
  CCd disc;
  EXPECT_TRUE(disc.ReadTOC(cd::MakeToc(starts, leadOut)));
  return disc;
}

std::vector<long> secondsToFrames(const std::vector<long>& seconds) {
  std::vector<long> f;
  for (long s : seconds) f.push_back(s * 75);
  return f;
}

}  // namespace

TEST(DiscId, WorkedExample) {
  // Track 1 at 00:02:00, track 2 at 04:10:35 and 03:20:11 long, to the lead-out at 07:30:46.
  cd::Toc toc = cd::MakeToc({150, 18785}, 33796);
  // The length is lead-out minus start: 33796 - 18785 = 15011 frames.
  ASSERT_EQ(toc.lengths[1].toFrames(), 3 * 4500 + 20 * 75 + 11);
  CCd disc;
  ASSERT_TRUE(disc.ReadTOC(toc));
  // The starts are at 2 and 250 whole seconds, with digit sums 2 and 7, giving "09". The playing
  // time 450 - 2 = 448 is 01c0 in hex, and two tracks give "02".
  EXPECT_EQ(disc.DiscID(), "0901c002");
  EXPECT_EQ(disc.QueryString(), "cddb query 0901c002+2+150+18785+450");
  EXPECT_EQ(disc.totalSeconds(), 448);
  // The entry after the last track holds the lead-out, here index 2 on a disc of two tracks.
  const auto& lead = disc.tracks()[2];
  EXPECT_EQ(lead.minutes, 7);
  EXPECT_EQ(lead.seconds, 30);
  EXPECT_EQ(lead.frames, 46);
  EXPECT_EQ(lead.offset, 0);
}

TEST(DiscId, PaddingWrapAndOddDiscs) {
  struct Case {
    std::vector<long> starts;
    long leadOut;
    const char* id;
    const char* query;
  };
  // The first byte is the sum of the digits of all start seconds, modulo 255. The ten-track case
  // adds up to 47, which is 2f, and its length is 22 - 2 = 20 seconds, which is 14 in hex.
  const Case cases[] = {
      // One track: the checksum uses track 1 only; one offset in the query.
      {{150}, 150 + 60 * 75, "02003c01", "cddb query 02003c01+1+150+62"},
      // A track starting within the first second adds nothing.
      {{32, 18785}, 33796, "0701c202", "cddb query 0701c202+2+32+18785+450"},
      // Ten tracks give "0a"; a short disc is filled to four digits.
      {{150, 300, 450, 600, 750, 900, 1050, 1200, 1350, 1500}, 1650, "2f00140a", nullptr},
      // A checksum of 255 wraps to "00".
      {secondsToFrames({2, 599, 699, 799, 899, 999, 1899, 1999, 2899, 3899, 4039}), 4100 * 75,
       "0010020b", nullptr},
      // The zero-fill never cuts: 65536 seconds take five digits.
      {{150}, (65536 + 2) * 75, "021000001", nullptr},
  };
  for (const Case& c : cases) {
    CCd disc = fromToc(c.starts, c.leadOut);
    EXPECT_EQ(disc.DiscID(), c.id);
    // A null query means that only the ID is checked for that case.
    if (c.query) {
      EXPECT_EQ(disc.QueryString(), c.query);
    }
  }
  EXPECT_EQ(CCd::ZeroPad("9", 2), "09");
  EXPECT_EQ(CCd::ZeroPad("12345", 4), "12345");
}

TEST(DiscId, UnreadDiscIsUnavailable) {
  vyro::dialogs::ScopedSimulation boxes;
  cd::ScopedSimulation drives;
  drives->addDrive("/sim/cdrom/", std::nullopt);
  CCd fresh;
  EXPECT_EQ(fresh.DiscID(), "(unavailable)");
  EXPECT_EQ(fresh.QueryString(), "");
  // Asking for both the ID and the query text of a disc that was not read shows one message box in
  // total.
  ASSERT_EQ(boxes->messages(), std::vector<std::string>{"Drive not ready. Try again."});

  CCd empty;
  empty.Init("/sim/cdrom/Track01.cda");
  EXPECT_EQ(empty.DiscID(), "(unavailable)");
  EXPECT_NE(empty.ErrorCode(), 0);
  EXPECT_FALSE(empty.ErrorText().empty());

  drives->setDisc("/sim/cdrom/", cd::SimulatedDisc{{150, 18785}, 33796, {}});
  CCd disc;
  // Any track path on the drive will do: Track02.cda still reads the whole disc.
  disc.Init("/sim/cdrom/Track02.cda");
  EXPECT_EQ(disc.ErrorCode(), 0);
  EXPECT_EQ(disc.DiscID(), "0901c002");
}

TEST(DiscId, DriveTypeOfPaths) {
  cd::ScopedSimulation drives;
  drives->addDrive("/sim/cdrom/", std::nullopt);
  vyro::test::TempDir dir;
  EXPECT_EQ(vyro::CDDB::DriveTypeOf("/sim/cdrom/Track01.cda"), 5);
  EXPECT_EQ(vyro::CDDB::DriveTypeOf("/sim/cdrom/"), 5);
  EXPECT_NE(vyro::CDDB::DriveTypeOf((dir / "clip.avi").string()), 5);
}

// --- the real backend on images of published discs, checked against libdiscid

namespace {

struct PublishedDisc {
  const char* name;
  std::vector<long> starts;  // absolute frame offsets
  long leadOut;
  const char* id;            // as published
};

// A CUE sheet over a sparse BIN: disc-sized images without writing their audio.
fs::path writeSparseImage(const fs::path& folder, const PublishedDisc& d) {
  fs::path bin = folder / (std::string(d.name) + ".bin");
  fs::path cue = folder / (std::string(d.name) + ".cue");
  { std::ofstream(bin, std::ios::binary); }
  // A raw audio sector is 2352 bytes, and the image begins at absolute frame 150, so those first
  // two seconds are not part of the file.
  fs::resize_file(bin, uintmax_t(d.leadOut - 150) * 2352);
  std::ofstream out(cue);
  out << "FILE \"" << bin.filename().string() << "\" BINARY\r\n";
  for (size_t t = 0; t < d.starts.size(); ++t) {
    // CUE times count from the start of the image: a track at 18785 becomes 18635, written
    // 04:08:35.
    long f = d.starts[t] - 150;
    char line[128];
    std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\r\n    INDEX 01 %02ld:%02ld:%02ld\r\n", t + 1,
                  f / 4500, (f / 75) % 60, f % 75);
    out << line;
  }
  return cue;
}

std::string libdiscidFreedbId(const cd::Toc& toc) {
  // libdiscid expects the lead-out in slot 0 and the tracks from slot 1, hence 100 slots for up to
  // 99 tracks.
  int offsets[100] = {};
  offsets[0] = int(toc.leadOut.toFrames());
  for (int t = 0; t < toc.trackCount(); ++t) offsets[t + 1] = int(toc.starts[size_t(t)].toFrames());
  DiscId* d = discid_new();
  std::string id;
  // The ID is copied into a string before discid_free, as the returned text belongs to the handle.
  // If the offsets are refused the result stays empty and the comparison fails.
  if (discid_put(d, 1, toc.trackCount(), offsets)) id = discid_get_freedb_id(d);
  discid_free(d);
  return id;
}

}  // namespace

TEST(DiscId, PublishedDiscsThroughLibcdioMatchLibdiscid) {
  const PublishedDisc discs[] = {
      {"worked", {150, 18785}, 33796, "0901c002"},
      // Ten audio tracks of a disc listed with this identifier in the public databases.
      {"ten", {150, 12767, 40487, 63225, 93410, 118115, 151865, 184340, 215260, 247455}, 270335,
       "890e120a"},
      // Eleven tracks, 3826 seconds.
      {"eleven",
       {150, 28615, 51027, 75835, 102620, 121460, 148977, 175697, 204322, 231082, 268002},
       3826 * 75 + 20, "920ef00b"},
  };
  vyro::test::TempDir dir;
  for (const PublishedDisc& d : discs) {
    SCOPED_TRACE(d.name);
    // This folder is only a name under which the image is registered; the trailing slash lets
    // track names be appended to it.
    std::string folder = (dir / (std::string(d.name) + "-drive")).string() + "/";
    cd::RegisterImage(folder, writeSparseImage(dir.path(), d).string());

    std::string error;
    auto toc = cd::current().readToc(folder, &error);
    ASSERT_TRUE(toc) << error;
    ASSERT_EQ(toc->trackCount(), int(d.starts.size()));
    EXPECT_EQ(toc->leadOut.toFrames(), d.leadOut);

    CCd disc;
    disc.Init(folder + "Track01.cda");
    EXPECT_EQ(disc.ErrorCode(), 0) << disc.ErrorText();
    EXPECT_EQ(disc.DiscID(), d.id);
    EXPECT_EQ(libdiscidFreedbId(*toc), d.id);
    EXPECT_EQ(vyro::CDDB::DriveTypeOf(folder + "Track01.cda"), 5);
    cd::UnregisterImage(folder);
  }
}
