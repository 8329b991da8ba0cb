// One entry's duration in seconds: a CD track's minutes and seconds, any other entry's leading
// number, and 0 for whatever cannot be read.
#include <gtest/gtest.h>

#include "store/duration.h"
#include "store/movie.h"

using namespace vyro;

namespace {

TEST(DurationSeconds, ReadsCdTracksAndOtherEntries) {
  struct Case {
    const char* name;
    const char* duration;
    double seconds;
  };
  const Case cases[] = {
      {"Track03.cda", "03m 25s", 205},
      {"Track03.cda", "03m 25", 205},
      {"TRACK03.CDA", "12m 05s", 725},
      {"/dev/sr0/Track03.cda", "1:03m 25s", 205},  // the two characters before the first "m"
      {"Track03.cda", " 3m  7s", 187},              // blanks around the numbers
      {"clip.avi", "12.5", 12.5},
      {"clip.avi", "12.5 s", 12.5},
      {"clip.avi", "03m 25s", 3},  // not a CD track: the leading number
      {"clip.avi", " -4", -4},
      {"http://host/live.mp3", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DurationSeconds(c.name, c.duration), c.seconds) << c.name << " " << c.duration;
}

// Nothing unreadable fails: a CD track whose text has no "m", no room for the minutes, or no
// whole number where one is read counts 0, as does a number beyond the range of a double.
TEST(DurationSeconds, UnreadableTextsCountZero) {
  struct Case {
    const char* name;
    const char* duration;
  };
  const Case cases[] = {
      {"Track01.cda", "N/A"},      {"Track01.cda", ""},         {"Track01.cda", "2:30"},
      {"Track01.cda", "3m 25s"},   {"Track01.cda", "m"},        {"Track01.cda", "03m"},
      {"Track01.cda", "03m 5s"},   {"Track01.cda", "xxm 25s"},  {"Track01.cda", "03M 25S"},
      {"Track01.cda", "03m 2x"},   {"clip.avi", "N/A"},         {"clip.avi", "1e999"},
      {"clip.avi", "Radio"},
  };
  for (const Case& c : cases) {
    double seconds = -1;
    EXPECT_NO_THROW(seconds = DurationSeconds(c.name, c.duration)) << c.name << " " << c.duration;
    EXPECT_EQ(seconds, 0) << c.name << " " << c.duration;
  }
}

TEST(DurationSeconds, ReadsAnEntrysOwnProperties) {
  Movie cd;
  cd.MovieName("Track02.cda");
  cd.DurationTime(Variant("04m 10s"));
  EXPECT_EQ(DurationSeconds(cd), 250);

  Movie clip;
  clip.MovieName("clip.avi");
  clip.DurationTime(Variant::Double(7.25));
  EXPECT_EQ(DurationSeconds(clip), 7.25);

  Movie unset;  // never analysed: an empty duration
  unset.MovieName("Track09.cda");
  EXPECT_EQ(DurationSeconds(unset), 0);
}

TEST(LeadingNumber, NeverFails) {
  EXPECT_EQ(LeadingNumber("300 frames"), 300);
  EXPECT_EQ(LeadingNumber(""), 0);
  EXPECT_EQ(LeadingNumber("many"), 0);
  EXPECT_EQ(LeadingNumber("1e999"), 0);
}

}  // namespace
