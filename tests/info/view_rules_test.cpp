// The information windows' texts and rules, without a window.
#include "info/view_rules.h"

#include "base/strings.h"

#include <gtest/gtest.h>

namespace vyro::info {
namespace {

const std::string kNot = "\xC2\xAC";

// A carriage return is stored as the sign and a line feed as "~", so the four characters of
// "a\r\nb" stay four. What is shown has a column of its own because the way back does not restore
// every text that was typed.
TEST(Notes, LineBreaksAreKeptOnOneLineOneCharacterForOne) {
  struct Case {
    std::string typed, stored, shown;
  };
  const Case cases[] = {
      {"a\r\nb", "a" + kNot + "~b", "a\r\nb"},
      {"x\ny", "x~y", "x\ny"},
      {"", "", ""},
      // A "~" the user typed comes back as a line feed.
      {"5~6", "5~6", "5\n6"},
      {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
  };
  // Decoding starts from the table's stored text, not from what the encoder just returned, so two
  // mistakes that cancel each other out cannot pass.
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeNotes(c.typed), c.stored) << c.typed;
    EXPECT_EQ(DecodeNotes(c.stored), c.shown) << c.stored;
  }
  // An old single-byte file keeps the sign as the byte 0xAC.
  EXPECT_EQ(DecodeNotes("a\xAC~b"), "a\r\nb");
}

// The rate is given in tenths: 15 is 1.5X, while 10 drops its decimals and gives 1X. The size
// comes as a string of bytes and is divided by 1,048,576, so 1572864 gives 1.500. Frames are
// divided by seconds, and the whole part is padded to two digits: 30 / 4 gives 07.5000.
TEST(EntryValues, RateSizeFramesAndTitleSize) {
  EXPECT_EQ(RateText(10), "1X");
  EXPECT_EQ(RateText(15), "1.5X");
  EXPECT_EQ(RateText(5), "0.5X");
  EXPECT_EQ(SizeText("1048576"), "1.000 Mb");
  EXPECT_EQ(SizeText("0"), "0.000 Mb");
  EXPECT_EQ(SizeText("1572864"), "1.500 Mb");
  EXPECT_EQ(FramesPerSecondText(100, 4), "25.0000");
  EXPECT_EQ(FramesPerSecondText(30, 4), "07.5000");
  EXPECT_EQ(FramesPerSecondText(30, 0), "");  // no duration: blank
  // Thirty characters is the longest title at 20 points; one more drops it to 12.
  EXPECT_EQ(TitlePoints(std::string(30, 't')), 20);
  EXPECT_EQ(TitlePoints(std::string(31, 't')), 12);
  // Characters are counted, not bytes.
  std::string accented;
  // Thirty letters of two bytes each make 60 bytes, so a count of bytes would give 12 points here.
  for (int i = 0; i < 30; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(TitlePoints(accented), 20);
}

TEST(EntryValues, DatesAreDayMonthTwoDigitYearAndTwelveHourTime) {
  struct Case {
    std::string stored, shown;
  };
  // Slashed dates are read month first, dashed ones year first. Hour 0 becomes 12 AM, hour 12
  // stays 12 PM and 21 becomes 09 PM. The blank after AM or PM belongs to the text, and a date
  // that cannot be read leaves just the separator.
  const Case cases[] = {
      {"12/14/26 21:40:05", "14/12/26  -  09:40 PM "},  // the C library's "%x %X"
      {"01/02/03 00:05:00", "02/01/03  -  12:05 AM "},
      {"2026-07-04 12:30:00", "04/07/26  -  12:30 PM "},
      {"", "  -  "},
      {"not a date", "  -  "},
  };
  for (const Case& c : cases) EXPECT_EQ(DateLine(c.stored), c.shown) << c.stored;
}

TEST(CdProposal, FromTheCachedReply) {
  const std::string reply =
      "210 rock 7a0b9c0d\r\nDISCID=7a0b9c0d\r\nDTITLE= The Artist / The Album \r\nDYEAR=1999\r\n.\r\n";
  // The category is the word between the first two blanks of the reply. DTITLE is split at the
  // slash into artist and title, and both lose their outer blanks.
  const CdReplyFacts f = ParseCdReply(reply);
  EXPECT_EQ(f.artist, "The Artist");
  EXPECT_EQ(f.title, "The Album");
  // Stops the test here when there is no category, since the next check dereferences the optional.
  ASSERT_TRUE(f.category);
  EXPECT_EQ(*f.category, "rock");
  EXPECT_EQ(CdProposal("  Track One ", f, "rock"),
            "Track One\r\nfrom the CD The Album\r\nby The Artist\r\nCD Genre is classified as rock\r\n");

  // Without a slash the whole of DTITLE is the title and the artist stays empty.
  const CdReplyFacts noSlash = ParseCdReply("210 jazz x\r\nDTITLE=Only Title\r\n");
  EXPECT_EQ(noSlash.artist, "");
  EXPECT_EQ(noSlash.title, "Only Title");
  const CdReplyFacts none = ParseCdReply("210 misc x\r\n");
  EXPECT_EQ(none.artist, "");
  EXPECT_EQ(none.title, "");
  // Fewer than two blanks: the category stays as it was.
  EXPECT_FALSE(ParseCdReply("DTITLE=a/b").category);
}

TEST(SystemReport, ThirtySevenLinesEndingAtNetworkDrives) {
  ReportFacts f;
  f.codeVersion = "Vyro Viewer for Linux";
  f.uses = 12;
  f.muteAtStart = true;
  f.osName = "Debian GNU/Linux 12 (bookworm)";
  f.buildNo = "6.1.0-18-amd64";
  f.display = "1024 x 768 - True Color";
  f.processors = 8;
  f.totalKB = 16384000;
  f.freeKB = 9000000;
  f.fixed = 2;
  f.cdrom = 1;
  const std::string text = ReportText(f);
  const std::vector<std::string> lines = Split(text, "\r\n");
  // Splitting leaves an empty piece after the last CR LF, hence 38. This must be an ASSERT,
  // because the checks below index up to 36.
  ASSERT_EQ(lines.size(), 38u);  // 37 lines, each ended by CR LF
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[0], "       ******** Vyro Viewer ******** ");
  EXPECT_EQ(lines[2], "Vyro Code Version       = Vyro Viewer for Linux b");
  EXPECT_EQ(lines[3], "No of Times Vyro Used   = 12");
  EXPECT_EQ(lines[4], "Mute Audio On Startup  = True");
  EXPECT_EQ(lines[9], "Operating System       = Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(lines[10], "Build No               = 6.1.0-18-amd64");
  // Facts not filled in above still get their line, with nothing after the equals sign or, for the
  // network drives, a 0. The report therefore keeps its line numbers whatever is known.
  EXPECT_EQ(lines[11], "CSD Version            = ");
  EXPECT_EQ(lines[13], "Windows version        = ");
  EXPECT_EQ(lines[21], "                       = ");
  EXPECT_EQ(lines[22], "Display Resolution     = 1024 x 768 - True Color");
  EXPECT_EQ(lines[25], "Total RAM              = 16384000 Kb");
  EXPECT_EQ(lines[34], "CD-ROM drives          = 1");
  EXPECT_EQ(lines[36], "Network drives         = 0");
  EXPECT_EQ(text.find("Windows NT"), std::string::npos);
}

TEST(SystemReport, DisplayTextByDepth) {
  struct Case {
    int bpp, planes;
    std::string text;
  };
  // At one bit per pixel the planes decide: 1 plane gives 2 colours, 4 planes give 16, and 3
  // planes give an empty text without even the screen size.
  const Case cases[] = {
      {32, 1, "1024 x 768 - True Color"},       {24, 1, "1024 x 768 - True Color"},
      {4, 1, "1024 x 768 - True Color"},        {8, 1, "1024 x 768 - 8 bit/256 colors"},
      {16, 1, "1024 x 768 - 16 bit/65,000 colors"}, {1, 1, "1024 x 768 - 1-bit/2 colors"},
      {1, 4, "1024 x 768 - 4-bit/16 colors"},   {1, 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayText(c.bpp, c.planes, 1024, 768), c.text) << c.bpp << c.planes;
  EXPECT_EQ(DisplayText(1, 4, 640, 480), "640 x 480 - 4-bit/16 colors");
}

// Both sizes are passed in kilobytes, but the total is shown in Gb and the free space in Mb:
// 665600 / 1,048,576 is 0.6347, shown as .63. A total of 0 means no medium, and then the label and
// serial number passed in are ignored.
TEST(SystemReport, DriveBlocks) {
  // A 650 MB disc with nothing free: no leading zero before the decimal point.
  EXPECT_EQ(DriveBlock("/media/cdrom", "CD-ROM drive", 665600, 0, "DISC", "0A1B-2C3D"),
            "\r\nDisk /media/cdrom :\r\nDrive Type           = CD-ROM drive\r\n"
            "Total disk space     = .63 Gb\r\nFree disk space      = .00 Mb\r\n"
            "Volume Label         = DISC\r\nSerial Number        = 0A1B-2C3D\r\n");
  // The cast cuts 713031.68 to 713031 kilobytes, just under 0.68 Gb, so the text must be rounded
  // to two decimals; cutting it off would show .67.
  const std::string sixtyEight = DriveBlock("/", "Fixed drive", int64_t(0.68 * 1024 * 1024), 1024, "", "");
  EXPECT_NE(sixtyEight.find("Total disk space     = .68 Gb\r\n"), std::string::npos);
  EXPECT_NE(sixtyEight.find("Free disk space      = 1.00 Mb\r\n"), std::string::npos);
  // No medium.
  EXPECT_EQ(DriveBlock("/dev/sr0/", "CD-ROM drive", 0, 0, "x", "y"),
            "\r\nDisk /dev/sr0/ :\r\nDrive Type           = CD-ROM drive\r\n"
            "Total disk space     = No disk loaded\r\nFree disk space      = N/A\r\n"
            "Volume Label         = N/A\r\nSerial Number        = N/A\r\n");
  // 3 TiB: 64-bit kilobytes, not a 32-bit number that ran over.
  const int64_t threeTiB = int64_t(3) * 1024 * 1024 * 1024;
  // 3 TiB is 3,221,225,472 kilobytes, more than a signed 32-bit number holds. Divided by 1,048,576
  // it gives 3,072 Gb, and half of it divided by 1024 gives 1,572,864 Mb.
  const std::string big = DriveBlock("/data", "Fixed drive", threeTiB, threeTiB / 2, "Data", "1234-5678");
  EXPECT_NE(big.find("Total disk space     = 3,072.00 Gb\r\n"), std::string::npos) << big;
  EXPECT_NE(big.find("Free disk space      = 1,572,864.00 Mb\r\n"), std::string::npos) << big;
  EXPECT_EQ(DriveProgressText("/home", 5), "Examining disk Drive /home >>>>>");
  EXPECT_EQ(DriveProgressText("/", 1), "Examining disk Drive / >");
}

TEST(WebPageOptions, KeyFilterAndSeconds) {
  struct Key {
    std::string text;
    int code;
    bool kept;
  };
  // Each row has the text already in the field and the key pressed. A sixth digit is taken and a
  // seventh refused, while code 8, the backspace, still works in a full field.
  const Key keys[] = {
      {"", '5', true},       {"12345", '6', true},  {"123456", '7', false}, {"123456", 8, true},
      {"12", 'a', false},    {"12", '-', false},    {"", 8, true},          {"1", '.', false},
  };
  for (const Key& k : keys) EXPECT_EQ(DelayKeyAllowed(k.text, k.code), k.kept) << k.text << " " << k.code;
  EXPECT_EQ(DelaySeconds("45"), std::optional<int16_t>(45));
  EXPECT_EQ(DelaySeconds("0"), std::optional<int16_t>(0));
  // The largest int16_t. Six digits pass the key filter, so the conversion has to refuse larger
  // numbers itself.
  EXPECT_EQ(DelaySeconds("32767"), std::optional<int16_t>(32767));
  EXPECT_EQ(DelaySeconds("32768"), std::nullopt);
  EXPECT_EQ(DelaySeconds("999999"), std::nullopt);
  EXPECT_EQ(DelaySeconds(""), std::nullopt);
  EXPECT_EQ(DelaySeconds("1a"), std::nullopt);
}

TEST(WebWindowRules, ModeChoice) {
  const std::string help = "/home/u/.local/share/vyro/Vyrohlp.htm";
  EXPECT_EQ(ChooseWebMode("", help, false, false), WebMode::Design);
  EXPECT_EQ(ChooseWebMode(help, help, true, true), WebMode::Help);
  // Any other spelling of the help page, letter case included, is an ordinary page.
  EXPECT_EQ(ChooseWebMode("/home/u/.local/share/vyro/VyroHlp.htm", help, false, false), WebMode::Normal);
  EXPECT_EQ(ChooseWebMode("http://a/", help, true, true), WebMode::Notice);
  EXPECT_EQ(ChooseWebMode("http://a/", help, false, true), WebMode::Show);
  EXPECT_EQ(ChooseWebMode("http://a/", help, false, false), WebMode::Normal);
}

TEST(WebWindowRules, PageTimerArmsEveryDelayTheOptionsOffer) {
  struct Case {
    int16_t delay;
    bool notice, show;
    std::optional<int> ms;
    int16_t after;
  };
  // In a show 0 arms no timer, while 5 and -3 are both raised to 10 seconds, in the caller's
  // variable too. Where no timer is armed, the delay is left alone: outside a show 5 stays 5.
  const Case cases[] = {
      {0, false, true, std::nullopt, 0},
      {5, false, true, 10000, 10},
      {-3, false, true, 10000, 10},
      {40, false, true, 40000, 40},
      {70, false, true, 70000, 70},        // over 65 s: armed all the same
      {32767, false, true, 32767000, 32767},
      {40, false, false, std::nullopt, 40},  // outside a show: never
      {5, false, false, std::nullopt, 5},
      {40, true, true, std::nullopt, 40},    // from the notice: never
  };
  for (const Case& c : cases) {
    // The timer function may change its argument, so it gets a copy and the row stays as it was.
    int16_t d = c.delay;
    EXPECT_EQ(PageTimerMs(d, c.notice, c.show), c.ms) << c.delay;
    EXPECT_EQ(d, c.after) << c.delay;
  }
}

TEST(WebWindowRules, AddressesAddedAndOpened) {
  EXPECT_EQ(AddressToAdd("file:///home/u/My%20Pages/a.htm"), "/home/u/My Pages/a.htm");
  EXPECT_EQ(AddressToAdd("  file:///tmp/x.html"), "/tmp/x.html");
  EXPECT_EQ(AddressToAdd("http://example.com/a.htm"), "http://example.com/a.htm");
  EXPECT_EQ(AddressToAdd("FILE:///tmp/x.html"), "FILE:///tmp/x.html");  // the test is case-sensitive
  struct Case {
    std::string address;
    bool opens;
  };
  // The scheme may be in capitals here, unlike in AddressToAdd. A full path opens like a file
  // address, but a relative one does not.
  const Case cases[] = {
      {"http://example.com/", true},   {"HTTPS://example.com/x", true}, {"file:///tmp/a.htm", true},
      {"/tmp/a.htm", true},            {"ftp://example.com/", false},   {"javascript:alert(1)", false},
      {"http://", false},              {"data:text/html,x", false},     {"http://a b/", false},
      {"relative/page.htm", false},    {"", false},
  };
  for (const Case& c : cases) {
    // Fresh for each address, because a reason must be given exactly when the address is refused.
    std::string why;
    EXPECT_EQ(WebAddressAllowed(c.address, &why), c.opens) << c.address;
    EXPECT_EQ(why.empty(), c.opens) << c.address;
  }
}

TEST(WebWindowRules, HistoryKeepsEachAddressOnceNewestFirst) {
  std::vector<std::string> h;
  // The list goes from A to B, A and then to A, B: adding a known address moves it to the front
  // instead of repeating it.
  for (const char* a : {"A", "B", "A"}) PutOnTop(h, a);
  EXPECT_EQ(h, (std::vector<std::string>{"A", "B"}));
}

TEST(AboutBox, TextsAndTheCopyrightColours) {
  EXPECT_EQ(AboutText(" Vyro Viewer ", 7, "Ann"),
            "Version" + std::string(25, ' ') + "Vyro Viewer b\r\nNo of uses" + std::string(20, ' ') +
                "0007\r\nAnn\r\n");
  // The place in the cycle is kept by the caller. Four colours follow one another, and the fifth
  // click gives the first again.
  int counter = 0;
  std::vector<int32_t> colours;
  for (int i = 0; i < 5; ++i) colours.push_back(CopyrightClickColour(counter));
  EXPECT_EQ(colours, (std::vector<int32_t>{0x0000FF, 0xFF0000, 0x00FF00, 0xFFFFFF, 0x0000FF}));
}

}  // namespace
}  // namespace vyro::info
