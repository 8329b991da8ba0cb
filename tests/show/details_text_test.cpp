// The entry details texts, the collection totals and the status texts, as tables.
#include "show/details_text.h"
#include "show/status_text.h"

#include "store/collection.h"
#include "store/movie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyro::show {
namespace {

// The 0.5 and 1.5 cases fix how ties round: 0.5 becomes 0 and 1.5 becomes 2, so a half goes to the
// even whole number. A round-half-up would show "0m 01s" for 0.5. Minutes are not carried into
// hours, hence "60m 00s" for 3600.
TEST(DetailsText, DurationIsRoundedOnceThenSplitIntoMinutesAndSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // The length is rounded before the minutes and the seconds are taken: 59.6 s is "1m 00s".
  for (const Case& c : {Case{125, "2m 05s"}, Case{59.6, "1m 00s"}, Case{59.4, "0m 59s"}, Case{119.5, "2m 00s"},
                        Case{0.5, "0m 00s"}, Case{1.5, "0m 02s"}, Case{0, "0m 00s"}, Case{3600, "60m 00s"}}) {
    EXPECT_EQ(DurationText(Variant::Double(c.seconds)), c.text) << c.seconds;
  }
  // A number held as text counts as a number, so "125" and 125.0 give the same label.
  EXPECT_EQ(DurationText(Variant("125")), "2m 05s");
  // The colon form takes a plain number and also rounds before the split: 59.6 becomes 60, then
  // "1:00". Its minutes have no unit and its seconds keep two digits.
  EXPECT_EQ(DurationColonText(125), "2:05");
  EXPECT_EQ(DurationColonText(59.6), "1:00");
}

// A viewer entry stores "N/A" for its length, frames and section end; the labels show "N/A", not the
// texts of the entry shown before.
TEST(DetailsText, ValuesThatAreNoNumberShowNotAvailable) {
  EXPECT_EQ(DurationText(Variant("N/A")), "N/A");
  // Empty text is not read as zero, which would show "0m 00s".
  EXPECT_EQ(DurationText(Variant("")), "N/A");
  EXPECT_EQ(FramesText(Variant("N/A")), "N/A");
  // A section end that is no number makes the whole range "N/A", even with a valid start of 0.
  EXPECT_EQ(ActiveSeqText(Variant::Double(0), Variant("N/A")), "N/A");
  EXPECT_EQ(BalanceText(Variant("N/A")), "N/A");
  // The player's length is wanted for a zero or unset value, not for "N/A". The raw value decides,
  // not the rounded label: 0.5 shows as "0m 00s" and still counts as a known length.
  EXPECT_FALSE(DurationWantsPlayerLength(Variant("N/A")));
  EXPECT_TRUE(DurationWantsPlayerLength(Variant::Double(0)));
  EXPECT_TRUE(DurationWantsPlayerLength(Variant()));
  EXPECT_FALSE(DurationWantsPlayerLength(Variant::Double(0.5)));
}

TEST(DetailsText, EntryValues) {
  // Balance is stored with 1000 as its centre, and the label is (value - 1000) / 1000: 1500 gives
  // 0.5 and 0 gives -1.
  EXPECT_EQ(BalanceText(Variant::Long(1000)), "0");
  EXPECT_EQ(BalanceText(Variant::Long(1500)), "0.5");
  EXPECT_EQ(BalanceText(Variant::Long(0)), "-1");
  // With neither end set, or both empty, the section is the whole clip. Once an end is set, an
  // unset start reads as 0.0.
  EXPECT_EQ(ActiveSeqText(Variant(), Variant()), "All");
  EXPECT_EQ(ActiveSeqText(Variant(""), Variant("")), "All");
  EXPECT_EQ(ActiveSeqText(Variant::Double(2.5), Variant::Double(10)), "2.5 - 10.0");
  // 12.25 is exact in binary and so a true tie. It goes up to 12.3 here, while a format that
  // rounds ties to even would give 12.2.
  EXPECT_EQ(ActiveSeqText(Variant(), Variant::Double(12.25)), "0.0 - 12.3");
  // Zero frames means unknown, unlike a zero length, which DurationText shows as "0m 00s".
  EXPECT_EQ(FramesText(Variant::Double(0)), "N/A");
  EXPECT_EQ(FramesText(Variant::Double(250.4)), "250");
  // Speed is stored in tenths, so 10 is normal speed and 5 is half.
  EXPECT_EQ(SpeedText(10), "1x");
  EXPECT_EQ(SpeedText(5), "0.5x");
  EXPECT_EQ(SpeedText(20), "2x");
  // Volume 0 stands for full volume, not silence; the other value tested is shown as the bare
  // stored number.
  EXPECT_EQ(VolumeText(0), "Full");
  EXPECT_EQ(VolumeText(500), "500");
  EXPECT_EQ(LoopedText(true), "Yes");
  EXPECT_EQ(LoopedText(false), "No");
  // This length comes in milliseconds: 125500 / 1000 = 125.5. Zero means the length is not known.
  EXPECT_EQ(RealDurationText(125500), "125.5(s)");
  EXPECT_EQ(RealDurationText(0), "N/A");
  EXPECT_EQ(ResolutionText(320, 240), "320 x 240");
}

TEST(DetailsText, SizeInMegabytes) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  // A megabyte is 1048576 bytes. 5243 bytes are just over 0.005 and round to 0.01, while 5000
  // bytes (0.0048) would round to 0.00 and show "Unknown" instead. The 100 Mb case drops to one
  // decimal.
  for (const Case& c : {Case{"104857600", "100.0 Mb"}, Case{"1048576", "1.00 Mb"}, Case{"0", "Unknown"},
                        Case{"", "Unknown"}, Case{"5000", "Unknown"}, Case{"5243", "0.01 Mb"},
                        Case{"N/A", "Unknown"}}) {
    EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
  }
}

// The match is exact and case-sensitive, and a kind that is in none of the lists falls to Other.
TEST(DetailsText, KindDecidesResolutionAndZoom) {
  for (const char* k : {"CDA", "MP3", "WAV", "WMA", "SND", "MID"}) EXPECT_EQ(DetailsKindOf(k), DetailsKind::AudioOnly) << k;
  for (const char* k : {"MPG", "PEG", "ASF", "ASX", "AVI", "WMV", "M1V"})
    EXPECT_EQ(DetailsKindOf(k), DetailsKind::Picture) << k;
  EXPECT_EQ(DetailsKindOf("RM"), DetailsKind::RealMedia);
  EXPECT_EQ(DetailsKindOf("MOV"), DetailsKind::Other);
  EXPECT_EQ(DetailsKindOf("mp3"), DetailsKind::Other);  // callers pass the upper-case kind
}

// Forty characters is the last length that keeps one line at 14 points; a longer name drops to 8
// points and is split by a carriage return.
TEST(DetailsText, DisplayNameTakesTwoLinesAboveFortyCharacters) {
  const std::string forty(40, 'a');
  EXPECT_EQ(DisplayNameCaption(forty).caption, forty);
  EXPECT_EQ(DisplayNameCaption(forty).points, 14);
  // The filler letter depends on its position, so a cut that is off by one character changes the
  // expected text.
  std::string address = "http://";
  while (address.size() < 100) address += char('a' + address.size() % 26);
  const NameCaption two = DisplayNameCaption(address);
  EXPECT_TRUE(two.twoLines);
  EXPECT_EQ(two.points, 8);
  // The second line holds at most 39 characters. Of this 100-character address, the last 21 are
  // dropped without an ellipsis.
  EXPECT_EQ(two.caption, address.substr(0, 40) + "\r" + address.substr(40, 39));
  EXPECT_EQ(DisplayNameCaption("  clip.mpg  ").caption, "clip.mpg");
  // Characters, not bytes: 41 two-byte letters split after the 40th letter, never inside one.
  std::string umlauts;
  for (int i = 0; i < 41; ++i) umlauts += "\xC3\xA4";
  const NameCaption u = DisplayNameCaption(umlauts);
  // Eighty bytes are the first 40 letters; the 41st stands alone on the second line.
  EXPECT_EQ(u.caption, umlauts.substr(0, 80) + "\r" + "\xC3\xA4");
}

// The speed, volume, balance and section differ from what the labels show for a plain clip. A row
// with "1x", "Full" or "All" therefore proves that the kind of entry overrode the stored value.
Movie Entry(const std::string& name) {
  Movie m;
  m.Path("/media/");
  m.MovieName(name);
  m.DurationTime(Variant::Double(125));
  m.DurationFrames(Variant::Long(3125));
  m.Size("1048576");
  m.LoopStart(Variant::Double(2.5));
  m.LoopEnd(Variant::Double(10));
  m.Balance(Variant::Long(1500));
  m.Playspeed(5);
  m.volume(500);
  return m;
}

// Joins the ten labels in one fixed order, so a failed comparison shows the whole row. The
// expected strings below depend on this order.
std::string Row(const EntryDetailsTexts& t) {
  return t.Lbl_Duro + "|" + t.Lbl_Frameo + "|" + t.Lbl_Speedo + "|" + t.Lbl_Sizeo + "|" + t.Lbl_Loopo + "|" +
         t.Lbl_Zoomo + "|" + t.Lbl_Volo + "|" + t.Lbl_Reso + "|" + t.Lbl_Balo + "|" + t.Lbl_Acto;
}

// Duration|Frames|Speed|Size|Looped|Zoom|Volume|Resolution|Balance|Active Seq, by kind of entry.
TEST(EntryDetails, ValuesByKind) {
  DetailsReadings video;
  video.currentKind = "AVI";
  video.previewHoldsFile = true;
  video.previewDuration = 125;
  video.sourceWidth = 320;
  video.sourceHeight = 240;
  const EntryDetailsTexts avi = DetailsOf(Entry("clip.avi"), video);
  EXPECT_EQ(Row(avi), "2m 05s|3125|0.5x|1.00 Mb|No|100%|500|320 x 240|0.5|2.5 - 10.0");
  // A picture size read from the player also comes back as a value of its own, separate from the
  // label; for audio it stays unset.
  EXPECT_EQ(avi.storeResolution, "320 x 240");
  EXPECT_FALSE(avi.sliderOff);

  // The copy keeps the 320 x 240 source size, so the "N/A" resolution comes from the kind and not
  // from a missing size.
  DetailsReadings audio = video;
  audio.currentKind = "MP3";
  const EntryDetailsTexts mp3 = DetailsOf(Entry("tone.mp3"), audio);
  EXPECT_EQ(Row(mp3), "2m 05s|3125|0.5x|1.00 Mb|No|N/A|500|N/A|0.5|2.5 - 10.0");
  EXPECT_FALSE(mp3.storeResolution.has_value());

  // The CD length is the part of the status text after "of", "03m 25s", not the entry's stored 125
  // s. The stored size and section are ignored as well.
  DetailsReadings cd;
  cd.cdSelection = true;
  cd.currentKind = "CDA";
  cd.cdStatusText = "1m 5s of 03m 25s";
  EXPECT_EQ(Row(DetailsOf(Entry("Track03.cda"), cd)), "03m 25s|3125|0.5x|N/A|No|N/A|500|N/A|0.5|All");

  // A stream without picture: radio, its channels from the first codec, and no slider.
  DetailsReadings radio = video;
  radio.currentKind = "ASX";
  // No picture size and no player length turn the entry into radio, although it still stores 125 s
  // and a size of 1048576.
  radio.sourceWidth = radio.sourceHeight = 0;
  radio.previewDuration = 0;
  radio.codec1 = "MPEG Layer-3 mono";
  Movie live = Entry("http://example.org/radio.asx");
  live.Path("");
  EntryDetailsTexts r = DetailsOf(live, radio);
  EXPECT_EQ(r.Lbl_Reso, "Mono");
  EXPECT_EQ(r.Lbl_Duro, "Radio");
  EXPECT_EQ(r.Lbl_Acto, "N/A");
  EXPECT_EQ(r.Lbl_Zoomo, "N/A");
  EXPECT_EQ(r.Lbl_Loopo, "N/A");
  EXPECT_EQ(r.Lbl_Sizeo, "Unknown");
  EXPECT_TRUE(r.sliderOff);
  // A codec text that does not mention mono counts as stereo.
  radio.codec1 = "Windows Media Audio";
  EXPECT_EQ(DetailsOf(live, radio).Lbl_Reso, "Stereo");

  DetailsReadings rm;
  rm.currentKind = "RM";
  // Until the length is known, the size reads "Unknown" even though the entry stores one; the
  // second reading, with 125500 ms, brings back "1.00 Mb". Frames, speed, volume and section do
  // not follow the entry in either case, but the balance does.
  rm.realLengthMs = 0;
  rm.realWidth = rm.realHeight = 0;
  Movie real = Entry("clip.rm");
  real.IsTrueRM(true);
  const EntryDetailsTexts rm0 = DetailsOf(real, rm);
  EXPECT_EQ(Row(rm0), "N/A|N/A|1x|Unknown|No|100%|Full|N/A|0.5|All");
  EXPECT_TRUE(rm0.sliderOff);
  rm.realLengthMs = 125500;
  rm.realWidth = 352;
  rm.realHeight = 288;
  const EntryDetailsTexts rm1 = DetailsOf(real, rm);
  EXPECT_EQ(Row(rm1), "125.5(s)|N/A|1x|1.00 Mb|No|100%|Full|352 x 288|0.5|All");
  EXPECT_EQ(rm1.storeResolution, "352 x 288");

  Movie web = Entry("http://example.org/page.htm");
  web.IsHTML(true);
  DetailsReadings page;
  page.currentKind = "HTM";
  const EntryDetailsTexts w = DetailsOf(web, page);
  EXPECT_EQ(Row(w), "N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A");
  EXPECT_TRUE(w.hidePosition);
  EXPECT_TRUE(w.sliderOff);
}

TEST(EntryDetails, AMissingLengthIsTakenFromThePreviewPlayer) {
  Movie m = Entry("clip.mpg");
  m.DurationTime(Variant::Double(0));
  DetailsReadings r;
  r.currentKind = "MPG";
  r.previewHoldsFile = true;
  r.previewDuration = 125;
  r.sourceWidth = 320;
  r.sourceHeight = 240;
  const EntryDetailsTexts t = DetailsOf(m, r);
  // A length taken from the player appears in the colon form, not as "2m 05s", and is handed back
  // in newDurationTime.
  EXPECT_EQ(t.Lbl_Duro, "2:05");
  EXPECT_EQ(t.newDurationTime, 125);
  // previewDuration still holds 125 here, but it counts only while the preview player holds the
  // file.
  r.previewHoldsFile = false;
  EXPECT_EQ(DetailsOf(m, r).Lbl_Duro, "0m 00s");
  EXPECT_FALSE(DetailsOf(m, r).newDurationTime.has_value());
}

// A viewer entry stores "N/A" for its length, frames and section end.
TEST(EntryDetails, AViewerEntryShowsNotAvailableAndNoSlider) {
  Movie m = Entry("movie.mov");
  m.IsTrueQT4(true);
  m.DurationTime(Variant("N/A"));
  m.DurationFrames(Variant("N/A"));
  m.LoopStart(Variant::Double(0));
  m.LoopEnd(Variant("N/A"));
  // The readings carry no picture size, so the label falls back to the resolution stored in the
  // entry.
  m.Resolution(Variant("640 x 480"));
  DetailsReadings r;
  r.currentKind = "MOV";
  const EntryDetailsTexts t = DetailsOf(m, r);
  EXPECT_EQ(Row(t), "N/A|N/A|0.5x|1.00 Mb|No|100%|500|640 x 480|0.5|N/A");
  EXPECT_TRUE(t.sliderOff);
}

// Each row is a name with its length and its frame count, in that order.
Collection<Movie> Entries(const std::vector<std::pair<std::string, std::pair<Variant, Variant>>>& rows) {
  Collection<Movie> c;
  for (const auto& [name, values] : rows) {
    Movie m;
    m.MovieName(name);
    m.DurationTime(values.first);
    m.DurationFrames(values.second);
    c.Add(std::move(m));
  }
  return c;
}

TEST(CollectionTotals, SumsLengthsAndFrames) {
  const auto three = Entries({{"a.mpg", {Variant::Double(10.5), Variant::Long(250)}},
                              {"b.mpg", {Variant::Double(20), Variant::Long(500)}},
                              {"c.mov", {Variant("N/A"), Variant("N/A")}}});
  // The "N/A" entry adds nothing to the sums but still counts as a clip.
  const CollectionTotals t = TotalsOf(three);
  EXPECT_EQ(t.time, "30.50 (s)");
  EXPECT_EQ(t.frames, "750");
  EXPECT_EQ(t.clips, "3");
  // The frame total is padded with zeros to at least three digits.
  EXPECT_EQ(TotalsOf(Entries({{"a.mpg", {Variant::Double(1), Variant::Long(7)}}})).frames, "007");
  const CollectionTotals none = TotalsOf(Collection<Movie>());
  EXPECT_EQ(none.time, "0.00 (s)");
  EXPECT_EQ(none.clips, "0");
}

// A CD track's length is stored as minutes and seconds, and counts as all of them (not as 3 s).
TEST(CollectionTotals, CdTrackLengthsCountTheirMinutesAndSeconds) {
  const auto cd = Entries({{"Track01.cda", {Variant("03m 25s"), Variant()}},
                           {"Track02.cda", {Variant("N/A"), Variant()}},
                           {"a.mpg", {Variant::Double(10), Variant()}}});
  // 3 x 60 + 25 = 205 s for the first track, plus 10 s for the clip; "N/A" adds nothing.
  EXPECT_EQ(TotalsOf(cd).time, "215.00 (s)");
}

TEST(StatusText, PositionTexts) {
  EXPECT_EQ(PositionPrefix(false, 0), "");
  EXPECT_EQ(PositionPrefix(true, 0), "Time = ");
  EXPECT_EQ(PositionPrefix(true, 1), "Frame = ");
  EXPECT_EQ(PlayerPositionText(true, "Frame = ", 12, 250), "Frame = 12.00 of 250.00");
  EXPECT_EQ(PlayerPositionText(true, "", 1.234, 10), "1.23 of 10.00");
  // With the first argument false, the given prefix is ignored in favour of "Time = ", and "Of"
  // has a capital.
  EXPECT_EQ(PlayerPositionText(false, "Frame = ", 1.5, 10), "Time = 1.50 Of 10.00");
  // RealMedia positions arrive in milliseconds: 1500 shows as 1.50.
  EXPECT_EQ(RealPositionText("", 1500, 0), "1.50 of 0.00");
  EXPECT_EQ(CdPositionText(true, " Track03.cda ", "1m 5s of 03m 25s"), "Track03.cda - 1m 5s of 03m 25s");
  EXPECT_EQ(CdPositionText(false, "Track03.cda", "x"), "Playing Track03.cda - x");
  EXPECT_EQ(PlayingToolTip("a.mpg", 1.5, 10), "Currently Playing a.mpg - 1.500 of 10.000");
  // The trailing blank of the drive path is trimmed before the track name is joined to it.
  EXPECT_EQ(CdToolTip("/dev/sr0/ ", "Track03.cda", "x"), "Currently Playing /dev/sr0/Track03.cda - x");
  EXPECT_EQ(CdIconCaption("/dev/sr0/", "Track03.cda", "x"), std::string(15, ' ') + "Playing /dev/sr0/Track03.cda - x");
}

TEST(StatusText, TickCounterAndRefreshTicks) {
  EXPECT_EQ(NextStatusTick(0), 1);
  EXPECT_EQ(NextStatusTick(3999), 4000);
  // The counter runs from 0 to 4000 and wraps, and the wrap to 0 is a tool tip tick.
  EXPECT_EQ(NextStatusTick(4000), 0);
  EXPECT_TRUE(IsToolTipTick(NextStatusTick(4000)));
  std::vector<int> refreshes;
  for (int t = 0; t <= 1000; ++t)
    if (IsRealMediaRefreshTick(t)) refreshes.push_back(t);
  EXPECT_EQ(refreshes, (std::vector<int>{3, 9, 25, 40, 80}));
}

TEST(StatusText, StreamStatistics) {
  EXPECT_EQ(BufferingText(99, 28000, 100000), "Buff = 99%  @ 28000 bps - Net Traffic");
  // The traffic note appears at 28000 of 100000 but not at exactly half, 28000 of 56000, nor with
  // a zero total.
  EXPECT_EQ(BufferingText(99, 28000, 56000), "Buff = 99%  @ 28000 bps");
  EXPECT_EQ(BufferingText(50, 28000, 0), "Buff = 50%  @ 28000 bps");
  // Up to three decimals are shown, and the decimal point stays even when none follow it.
  EXPECT_EQ(UtilisationText(Utilisation(28000, 100000)), "28.");
  EXPECT_EQ(UtilisationText(Utilisation(1, 3)), "33.333");
  // A zero total gives "N/A" instead of a division by zero.
  EXPECT_EQ(UtilisationText(Utilisation(28000, 0)), "N/A");
}

TEST(StatusText, PromptPulsesThroughThreeSizes) {
  int counter = 0;
  std::vector<int> points;
  std::vector<bool> italic, white;
  for (int i = 0; i < 6; ++i) {
    const PulseStep s = NextPulse(counter);
    // An unset size would show as -1 and fail the comparison, while an unset italic reads the same
    // as upright.
    points.push_back(s.points.value_or(-1));
    italic.push_back(s.italic.value_or(false));
    white.push_back(s.white);
  }
  EXPECT_EQ(points, (std::vector<int>{10, 12, 14, 10, 12, 14}));
  EXPECT_EQ(italic, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(white, (std::vector<bool>{false, true, false, false, true, false}));
  // Stopped after the second tick: the counter keeps its value, the next tick is the third.
  counter = 0;
  // The counter is the caller's and is the only state passed between calls, so the pulse resumes
  // where it stopped.
  NextPulse(counter);
  NextPulse(counter);
  EXPECT_EQ(NextPulse(counter).points, 14);
}

TEST(StatusText, PromptPlaceAndCaption) {
  // Beside the list, the left edge is 120 + 3000 = 3120. The second call changes nothing but the
  // flag, which moves it to 4000.
  const PromptPlace beside = PlacePrompt(true, 120, 3000, 12000, 8000, 4000, 400);
  EXPECT_EQ(beside.left, 3120);
  EXPECT_EQ(beside.top, 4000 - 600);
  const PromptPlace centred = PlacePrompt(false, 120, 3000, 12000, 8000, 4000, 400);
  EXPECT_EQ(centred.left, 4000);
  // An empty prompt becomes four blanks; other text passes unchanged, double spaces included.
  EXPECT_EQ(PromptCaption(""), "    ");
  EXPECT_EQ(PromptCaption("Right Click to Add  Media"), "Right Click to Add  Media");
}

}  // namespace
}  // namespace vyro::show
