/*
 * Checks the MP3 frame header decoding and the ID3v1 tag handling of cIDV3. Header tests feed it
 * made-up bytes through LoadBytes or a sparse file through Filename, then compare the decoded
 * fields and the info text. Tag tests follow one path: Filename reads the file and its last 128
 * bytes, the setters change the tag held in memory, and WriteTag or ClearTag changes the file.
 * What a write does depends on what was read before, so the order of these calls matters.
 */
#include "tools/mp3_file.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

using vyro::cIDV3;
using vyro::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Building from a list allows zero bytes, at which a plain string literal would end.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

// A file of `length` bytes whose start is `head` (the rest zeros, held sparse).
fs::path makeFile(const TempDir& dir, const std::string& name, const std::string& head, uintmax_t length) {
  fs::path p = dir / name;
  vyro::test::writeFile(p, head);
  // Resizing works both ways: a short head is extended with zeros, and a head longer than `length`
  // is cut, which the worked example uses to get a partial last frame.
  fs::resize_file(p, length);
  return p;
}

std::vector<std::string> lines(const std::string& info) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t e = info.find("\r\n", at);
    out.push_back(info.substr(at, e == std::string::npos ? std::string::npos : e - at));
    // The piece after the last break is kept too, so ten lines joined by nine breaks give ten
    // entries; an empty text gives one empty entry.
    if (e == std::string::npos) break;
    at = e + 2;
  }
  return out;
}

// MPEG-1 Layer III frames as an encoder lays them out, each at bit rate `kbits[i % size]` and sample
// rate `hz` (44100, 48000 or 32000): 144000 * kbit/s / Hz bytes long, one byte longer (the padding
// bit set) whenever the frames so far fall a byte short of their share. Joint stereo, no CRC.
std::string frames(int n, std::vector<int> kbits, int hz = 44100) {
  static const std::vector<int> rates = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  // This is the header's two-bit sample-rate index; any rate other than 44100 and 48000 is taken
  // as 32000.
  const int rateIndex = hz == 44100 ? 0 : hz == 48000 ? 1 : 2;
  std::string out;
  double share = 0;
  for (int i = 0; i < n; ++i) {
    const int kbit = kbits[size_t(i) % kbits.size()];
    // The position in the table is the header's bit-rate index, for example 9 for 128 and 14 for
    // 320. The rate must be in the table.
    const int index = int(std::find(rates.begin(), rates.end(), kbit) - rates.begin());
    share += 144000.0 * kbit / hz;
    const int plain = 144000 * kbit / hz;
    // At 128 kbit/s and 44100 Hz a frame's share is 417.96 bytes. The first frame would end at
    // 417, below 417.46, so it gets the padding byte and is 418 long. The half-byte margin keeps
    // rounding errors from padding rates that divide evenly, such as 960 bytes for 320 kbit/s at
    // 48000 Hz.
    const bool padded = double(out.size() + size_t(plain)) < share - 0.5;
    // The filler 0x55 cannot be mistaken for the 0xFF that starts a frame, so a count that lands
    // in the wrong place finds nothing.
    std::string frame(size_t(plain + (padded ? 1 : 0)), char(0x55));
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    // Bit rate in the high four bits, then sample rate, then padding: a padded 128 kbit/s frame at
    // 44100 Hz has 0x92 here.
    frame[2] = char(index << 4 | rateIndex << 2 | (padded ? 2 : 0));
    frame[3] = char(0x60);
    out += frame;
  }
  return out;
}

}  // namespace

TEST(Mp3Header, WorkedExampleGivesTheTenLineInfoText) {
  TempDir dir;
  cIDV3 f;
  // 9570 frames, the last one cut short by the file's end.
  f.Filename(makeFile(dir, "a.mp3", frames(9571, {128}), 4000000).string());
  // The length follows from size and bit rate: 4000000 * 8 / 128000 = 250 seconds. The frames
  // average 417.96 bytes, so 9570 whole ones fit.
  EXPECT_EQ(f.InfoString(),
            "Size: 4000000 bytes\r\nLength: 250 seconds\r\nMPEG 1.0 layer 3\r\n128kbit, 9570 frames\r\n"
            "44100hz Joint Stereo\r\nPrivate: No\r\nCRCs: No\r\nCopyrighted: No\r\nOriginal: No\r\n"
            "Emphasis: None");
  EXPECT_EQ(f.FileBytes(), 4000000);
  EXPECT_EQ(f.Seconds(), 250);
  EXPECT_EQ(f.MpegVersion(), 1);
  EXPECT_EQ(f.LayerVersion(), 3);
  EXPECT_EQ(f.Kbits(), 128);
  EXPECT_EQ(f.Hz(), 44100);
  EXPECT_EQ(f.Mode(), "Joint Stereo");
  EXPECT_EQ(f.Channels(), 2);
  EXPECT_EQ(f.CRCs(), "No");
  EXPECT_EQ(f.Original(), "No");
  EXPECT_EQ(f.Emphasis(), "None");
}

TEST(Mp3Header, FieldsOfHeaderBytes) {
  struct Case {
    std::string header;
    int kbits, hz;
    const char *mode, *crcs, *original, *copyrighted, *privateBit, *emphasis;
    int channels;
  };
  const Case cases[] = {
      {bytes({0xFF, 0xFA, 0x90, 0x64}), 128, 44100, "Joint Stereo", "Yes", "Yes", "No", "No", "None", 2},
      {bytes({0xFF, 0xFB, 0xE4, 0xC9}), 320, 48000, "Single Channel", "No", "No", "Yes", "No", "50/15", 1},
      {bytes({0xFF, 0xFB, 0x19, 0x82}), 32, 32000, "Dual Channel", "No", "No", "No", "Yes", "Reserved", 2},
      {bytes({0xFF, 0xFB, 0x50, 0x07}), 64, 44100, "Stereo", "No", "Yes", "No", "No", "CCITT J 17", 2},
  };
  for (const Case& c : cases) {
    cIDV3 f;
    f.LoadBytes(c.header + std::string(400, '\0'));
    SCOPED_TRACE(testing::PrintToString(c.header));
    EXPECT_EQ(f.Kbits(), c.kbits);
    EXPECT_EQ(f.Hz(), c.hz);
    EXPECT_EQ(f.Mode(), c.mode);
    EXPECT_EQ(f.Channels(), c.channels);
    EXPECT_EQ(f.CRCs(), c.crcs);
    EXPECT_EQ(f.Original(), c.original);
    EXPECT_EQ(f.Copyrighted(), c.copyrighted);
    EXPECT_EQ(f.PrivateBit(), c.privateBit);
    EXPECT_EQ(f.Emphasis(), c.emphasis);
  }
}

TEST(Mp3Header, ScanWindowIsTheFirst5000Bytes) {
  const std::string header = bytes({0xFF, 0xFB, 0x90, 0x60});
  struct Case {
    size_t at;
    bool found;
  };
  // It is the header's first byte that must lie within the window: at 4999 its other three bytes
  // are beyond the limit and it is still found.
  for (Case c : {Case{0, true}, Case{1234, true}, Case{4999, true}, Case{5000, false}}) {
    std::string data(c.at, '\0');
    data += header + std::string(100, '\0');
    cIDV3 f;
    f.LoadBytes(data);
    EXPECT_EQ(f.Kbits() == 128, c.found) << "header at " << c.at;
    EXPECT_EQ(f.FileBytes(), int32_t(data.size()));
    // Without a header the info text is empty rather than a list of zeros.
    EXPECT_EQ(f.InfoString().empty(), !c.found);
  }
  // A 0xFF followed by another byte does not stop the scan.
  cIDV3 f;
  // Two false starts come first, FF F3 and FF 00, and the scan must go on past both to reach FF
  // FB.
  f.LoadBytes(bytes({0xFF, 0xF3, 0xFF, 0x00, 0xFF, 0xFB, 0x90, 0x60}) + std::string(64, '\0'));
  EXPECT_EQ(f.Kbits(), 128);
}

TEST(Mp3Header, OtherVersionsAndLayersAreNotRecognised) {
  // These second bytes carry the sync bits but name MPEG 2 or 2.5 (F2, F3, E2, E3), Layer II (FC,
  // FD) or Layer I (FE, FF). FA and FB alone stand for MPEG 1 Layer III.
  for (int second : {0xF2, 0xF3, 0xE2, 0xE3, 0xFC, 0xFD, 0xFE, 0xFF}) {
    cIDV3 f;
    f.LoadBytes(bytes({0xFF, second, 0x90, 0x60}) + std::string(100, '\0'));
    // The size is filled in even though no header was recognised.
    EXPECT_EQ(f.FileBytes(), 104);
    EXPECT_EQ(f.MpegVersion(), 0) << second;
    EXPECT_EQ(f.Kbits(), 0);
    EXPECT_EQ(f.InfoString(), "");
  }
}

TEST(Mp3Header, UnusableIndexesGiveZeroAndTheRestIsDecoded) {
  for (int rateByte : {0x00, 0xF0}) {  // bit-rate index 0 (free format) and 15
    cIDV3 f;
    f.LoadBytes(bytes({0xFF, 0xFB, rateByte, 0x60}) + std::string(1000, '\0'));
    EXPECT_EQ(f.Kbits(), 0);
    // Seconds are size divided by bit rate, so a zero rate has to give 0 instead of a division by
    // zero.
    EXPECT_EQ(f.Seconds(), 0);
    EXPECT_EQ(lines(f.InfoString()).at(3), "0kbit, 0 frames");
    EXPECT_EQ(f.Mode(), "Joint Stereo");
  }
  cIDV3 f;
  // 0x9C keeps bit-rate index 9 but sets both sample-rate bits, a reserved value.
  f.LoadBytes(bytes({0xFF, 0xFB, 0x9C, 0x64}) + std::string(1000, '\0'));  // sample-rate index 3
  EXPECT_EQ(f.Hz(), 0);
  EXPECT_EQ(lines(f.InfoString()).at(4), "0hz Joint Stereo");
  EXPECT_EQ(f.Kbits(), 128);
  EXPECT_EQ(f.Original(), "Yes");
}

TEST(Mp3Header, FrameCountOfAXingOrInfoHeaderOnlyAtItsPlace) {
  // The header begins after the first frame's side information: 17 bytes in a single-channel
  // frame, 32 in any other.
  const std::string stereo = bytes({0xFF, 0xFB, 0x90, 0x60}), mono = bytes({0xFF, 0xFB, 0x90, 0xC4});
  auto withTag = [](const std::string& header, const std::string& tag, size_t at, uint32_t count) {
    // The data is 204 bytes, less than one 417-byte frame, so counting frames finds none. A result
    // of 0 therefore means that the tag was not accepted.
    std::string d = header + std::string(200, '\0');
    d.replace(at, 4, tag);
    // The count is stored high byte first, eight bytes after the start of the tag.
    d[at + 8] = char(count >> 24), d[at + 9] = char(count >> 16);
    d[at + 10] = char(count >> 8), d[at + 11] = char(count);
    cIDV3 f;
    f.LoadBytes(d);
    return f.Frames();
  };
  struct Case {
    const char* what;
    const std::string& header;
    const char* tag;
    size_t at;
    uint32_t count;
    int32_t frames;
  };
  // The places include the four header bytes: 4 + 32 = 36 for stereo and 4 + 17 = 21 for a single
  // channel. A count from 0x80000000 up does not fit a signed 32-bit number and gives 0.
  const Case cases[] = {
      {"Xing, stereo", stereo, "Xing", 36, 1234567, 1234567},
      {"Info (one bit rate), stereo", stereo, "Info", 36, 461, 461},
      {"Xing, single channel", mono, "Xing", 21, 77, 77},
      {"Info, single channel", mono, "Info", 21, 77, 77},
      {"lower case", stereo, "xing", 36, 1234567, 0},
      {"another tag", stereo, "LAME", 36, 1234567, 0},
      {"the single-channel place in a stereo frame", stereo, "Xing", 21, 1234567, 0},
      {"the stereo place in a single-channel frame", mono, "Info", 36, 1234567, 0},
      {"a count that does not fit", stereo, "Xing", 36, 0x80000000u, 0},
      {"the largest count", stereo, "Xing", 36, 0x7FFFFFFFu, 0x7FFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(withTag(c.header, c.tag, c.at, c.count), c.frames) << c.what;
}

// Without a frame-count header the frames are counted one after another from the first, each where
// the one before ends, up to the first place that holds none: such a file never reads "0 frames".
TEST(Mp3Header, WithoutAFrameCountHeaderTheFramesAreCounted) {
  const std::string tag = "TAG" + std::string(125, 'x');
  struct Case {
    const char* what;
    std::string data;
    int32_t frames;
  };
  // The 308 frames take about 128731 bytes, so cutting at 128700 leaves the last one incomplete
  // and it is not counted. A changed bit rate is followed from frame to frame, while a changed
  // sample rate ends the count even though valid frames come after it.
  const Case cases[] = {
      {"8 s at 128 kbit/s", frames(308, {128}), 308},
      {"with an ID3v1 tag at its end", frames(308, {128}) + tag, 308},
      {"behind a tag at its start", std::string(2000, 'i') + frames(308, {128}), 308},
      {"with other bytes after the last frame", frames(308, {128}) + std::string(3000, '\0'), 308},
      {"its last frame cut short", frames(308, {128}).substr(0, 128700), 307},
      {"48 kHz at 320 kbit/s", frames(100, {320}, 48000), 100},
      {"32 kHz at 32 kbit/s", frames(100, {32}, 32000), 100},
      {"a bit rate changing from frame to frame", frames(250, {32, 128, 320, 64, 256}) + tag, 250},
      {"a frame of another sample rate ends the count", frames(40, {128}) + frames(40, {128}, 48000), 40},
      {"one frame", frames(1, {128}), 1},
      {"free format: no frame length to go by", bytes({0xFF, 0xFB, 0x00, 0x60}) + std::string(5000, '\0'), 0},
      {"no usable sample rate", bytes({0xFF, 0xFB, 0x9C, 0x60}) + std::string(5000, '\0'), 0},
  };
  for (const Case& c : cases) {
    cIDV3 f;
    f.LoadBytes(c.data);
    EXPECT_EQ(f.Frames(), c.frames) << c.what;
  }
  // A count in a header is taken as it stands, not counted.
  std::string withInfo = frames(308, {128});
  withInfo.replace(36, 4, "Info");
  // These bytes read 1 * 256 + 50 = 306, two fewer than the frames present, so the result shows
  // which source was used.
  withInfo.replace(44, 4, bytes({0, 0, 1, 50}));
  cIDV3 f;
  f.LoadBytes(withInfo);
  EXPECT_EQ(f.Frames(), 306);
}

TEST(Mp3Header, SecondsOfLargeFiles) {
  TempDir dir;
  cIDV3 f;
  // 300000000 * 8 / 320000 = 7500 seconds. The file is sparse, so its size costs hardly any disk
  // space.
  f.Filename(makeFile(dir, "big.mp3", bytes({0xFF, 0xFB, 0xE0, 0x60}), 300000000).string());  // 320 kbit/s
  EXPECT_EQ(f.Seconds(), 7500);
  f.Filename(makeFile(dir, "long.mp3", bytes({0xFF, 0xFB, 0x10, 0x60}), 2000000000).string());  // 32 kbit/s
  EXPECT_EQ(f.Kbits(), 32);
  EXPECT_EQ(f.Seconds(), 0);  // 500,000 seconds does not fit
  // The info text shows the same 0 as Seconds().
  EXPECT_EQ(lines(f.InfoString()).at(1), "Length: 0 seconds");
}

TEST(Mp3Header, ANewFileNameShowsNothingOfTheLastFile) {
  TempDir dir;
  cIDV3 f;
  f.Filename(makeFile(dir, "a.mp3", bytes({0xFF, 0xFB, 0x90, 0x60}), 5000).string());
  ASSERT_FALSE(f.InfoString().empty());
  // The same object is used again, and the second file has no header to overwrite the old fields,
  // so they must be reset before the scan.
  f.Filename(makeFile(dir, "b.bin", "no header here", 300).string());
  EXPECT_EQ(f.FileBytes(), 300);
  EXPECT_EQ(f.Kbits(), 0);
  EXPECT_EQ(f.Mode(), "");
  EXPECT_EQ(f.InfoString(), "");
}

TEST(Mp3Header, GeneratedToneFile) {
  cIDV3 f;
  f.Filename(vyro::test::mediaFile("tone.mp3").string());
  EXPECT_EQ(f.MpegVersion(), 1);
  EXPECT_EQ(f.LayerVersion(), 3);
  EXPECT_EQ(f.Hz(), 44100);
  EXPECT_EQ(f.Mode(), "Single Channel");  // the generated sine is mono
  EXPECT_EQ(f.Channels(), 1);
  // Compared with the size on disk because the length of a generated file is not fixed here.
  EXPECT_EQ(f.FileBytes(), int32_t(fs::file_size(vyro::test::mediaFile("tone.mp3"))));
  EXPECT_EQ(lines(f.InfoString()).size(), 10u);
}

// --- the tag

TEST(Id3v1, GeneratedToneFileHasItsTag) {
  cIDV3 f;
  f.Filename(vyro::test::mediaFile("tone.mp3").string());
  EXPECT_TRUE(f.HasTag());
  // This encoder pads with zero bytes, which are not blanks and so stay.
  EXPECT_EQ(f.Title(), "Test Tone" + std::string(21, '\0'));
  EXPECT_EQ(f.Artist(), "Vyro Tests" + std::string(20, '\0'));
  EXPECT_EQ(f.Kbits(), 128);  // the header is found behind the tag at the start
}

TEST(Id3v1, LayoutPaddingAndCutting) {
  cIDV3 f;
  // The setters work with no file loaded; TagBytes shows the record that WriteTag would store.
  f.Title("A");
  f.Artist(std::string(35, 'b'));
  f.Album("Album");
  f.Year("19991");
  f.Comments("note");
  f.Genre(17);
  // The record is 128 bytes: marker, title at 3, artist at 33, album at 63, year at 93, comment at
  // 97 and genre at 127. Short texts are filled with blanks and long ones cut, so the year "19991"
  // becomes "1999".
  std::string t = f.TagBytes();
  ASSERT_EQ(t.size(), 128u);
  EXPECT_EQ(t.substr(0, 3), "TAG");
  EXPECT_EQ(t.substr(3, 30), "A" + std::string(29, ' '));
  EXPECT_EQ(t.substr(33, 30), std::string(30, 'b'));
  EXPECT_EQ(t.substr(63, 30), "Album" + std::string(25, ' '));
  EXPECT_EQ(t.substr(93, 4), "1999");
  EXPECT_EQ(t.substr(97, 30), "note" + std::string(26, ' '));
  EXPECT_EQ(uint8_t(t[127]), 17);
  // The getters drop the trailing blanks again but show the cut, so a long artist reads back as 30
  // characters.
  EXPECT_EQ(f.Title(), "A");
  EXPECT_EQ(f.Artist(), std::string(30, 'b'));
}

TEST(Id3v1, TextsAreLatin1InTheFile) {
  cIDV3 f;
  f.Title("Caf\xC3\xA9 \xE2\x82\xAC");          // "Café €": € is not Latin-1
  f.Album(std::string(40, 'x').replace(0, 2, "\xC3\xA9"));  // é then 38 x: 39 characters
  std::string t = f.TagBytes();
  // Texts go in and come out as UTF-8 but take one byte per character in the tag. Conversion has
  // to come before the cut: cutting 30 UTF-8 bytes first would leave only 29 characters of the
  // album.
  EXPECT_EQ(t.substr(3, 6), "Caf\xE9 ?");
  EXPECT_EQ(f.Title(), "Caf\xC3\xA9 ?");
  EXPECT_EQ(t.substr(63, 30), "\xE9" + std::string(29, 'x'));  // 30 characters, never half of one
}

TEST(Id3v1, ReadingKeepsZeroPaddingAndLowerCaseMarkers) {
  TempDir dir;
  // The explicit length 8 keeps the zeros in the literal; with 22 more they fill the 30-byte
  // title.
  std::string tag = "tag" + std::string("Title\0\0\0", 8) + std::string(22, '\0') +
                    std::string(30, ' ') + std::string(30, ' ') + "2001" + std::string(30, ' ') +
                    char(255);
  ASSERT_EQ(tag.size(), 128u);
  fs::path p = dir / "z.mp3";
  vyro::test::writeFile(p, std::string(500, 'a') + tag);
  cIDV3 f;
  f.Filename(p.string());
  EXPECT_TRUE(f.HasTag());
  EXPECT_EQ(f.Title(), std::string("Title", 5) + std::string(25, '\0'));
  EXPECT_EQ(f.Year(), "2001");
  // A field of blanks reads as empty, whereas the zeros after the title are kept.
  EXPECT_EQ(f.Artist(), "");
  // The number is kept as read, though it has no name in the table.
  EXPECT_EQ(f.Genre(), 255);
  EXPECT_EQ(cIDV3::GenreText(f.Genre()), "Unknown");
}

TEST(Id3v1, AppendRewriteAndClear) {
  TempDir dir;
  fs::path p = makeFile(dir, "m.mp3", bytes({0xFF, 0xFB, 0x90, 0x60}), 1000000);
  cIDV3 f;
  f.Filename(p.string());
  EXPECT_FALSE(f.HasTag());
  // A file without a tag starts with genre 12, "Other".
  EXPECT_EQ(f.Genre(), 12);
  EXPECT_FALSE(f.ClearTag());  // nothing to clear
  EXPECT_EQ(fs::file_size(p), 1000000u);

  f.Title("First");
  f.Genre(7);
  ASSERT_TRUE(f.WriteTag());
  // With no tag read, the new one is appended and the audio bytes before it stay in place.
  EXPECT_EQ(fs::file_size(p), 1000128u);
  std::string data = vyro::test::readFile(p);
  EXPECT_EQ(data.substr(1000000), f.TagBytes());

  f.Title("Second");
  ASSERT_TRUE(f.WriteTag());
  // The first write made the object aware of its tag, so the second replaces those 128 bytes
  // instead of adding more.
  EXPECT_EQ(fs::file_size(p), 1000128u);
  cIDV3 again;
  again.Filename(p.string());
  EXPECT_EQ(again.Title(), "Second");
  EXPECT_EQ(again.Genre(), 7);
  EXPECT_EQ(again.FileBytes(), 1000128);

  ASSERT_TRUE(again.ClearTag());
  EXPECT_EQ(fs::file_size(p), 1000128u);
  data = vyro::test::readFile(p);
  // Clearing overwrites the tag with zeros and keeps the file's length. The genre byte, the last
  // of the 128, is left as it was.
  EXPECT_EQ(data.substr(1000000, 127), std::string(127, '\0'));
  EXPECT_EQ(uint8_t(data[1000127]), 7);
  EXPECT_FALSE(again.HasTag());
  EXPECT_EQ(again.Title(), "Second");  // the object keeps what it read

  ASSERT_TRUE(again.WriteTag());  // no tag now: a new one goes after the cleared bytes
  // The cleared bytes no longer start with the marker, so the write appends: 1000000 + 128 + 128.
  EXPECT_EQ(fs::file_size(p), 1000256u);
}

// A tag's comment field: 30 bytes, or on an ID3v1.1 tag 28 bytes, a zero and the track number.
TEST(Id3v1, ACommentSetOnAnId3v11TagKeepsTheTrackNumber) {
  struct Case {
    std::string field;  // the comment's 30 bytes in the file
    std::string text;   // set
    std::string after;  // the 30 bytes then
    int track;          // Track() before and after
  } cases[] = {
      {"old" + std::string(26, '\0') + "\x03", "new words", "new words" + std::string(19, ' ') + std::string("\0\x03", 2), 3},
      {"old" + std::string(26, '\0') + "\xFF", std::string(30, 'x'), std::string(28, 'x') + std::string("\0\xFF", 2), 255},
      // Without a track number (ID3v1.0) the whole field is text.
      {"old" + std::string(27, ' '), std::string(30, 'x'), std::string(30, 'x'), 0},
      {"old" + std::string(27, '\0'), "new", "new" + std::string(27, ' '), 0},
      {std::string(28, 'c') + "\x01\x03", "new", "new" + std::string(27, ' '), 0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string tag = "TAG" + std::string(30, 'T') + std::string(30, 'A') + std::string(30, 'L') + "2001" + c.field + char(17);
    ASSERT_EQ(tag.size(), 128u);
    // Each round overwrites the same file, so the next case starts from its own tag.
    const fs::path p = dir / "t.mp3";
    vyro::test::writeFile(p, std::string(500, 'a') + tag);
    cIDV3 f;
    f.Filename(p.string());
    EXPECT_EQ(f.Track(), c.track);
    f.Comments(c.text);
    // Setting a comment must not change the number in memory, and the bytes compared after the
    // write show that it reaches the file too. With a number present the text is limited to 28
    // characters.
    EXPECT_EQ(f.Track(), c.track);
    ASSERT_TRUE(f.WriteTag());
    const std::string data = vyro::test::readFile(p);
    // The tag begins at 500, after the filler, and its comment field 97 bytes further on.
    EXPECT_EQ(data.substr(500 + 97, 30), c.after) << c.text;
    EXPECT_EQ(data.substr(500, 97), tag.substr(0, 97));  // the other fields as they were
    EXPECT_EQ(data.back(), char(17));
  }
}

// Tag and clear reach only the file that was read: a file (or a link to one) put under its name
// since is left alone.
TEST(Id3v1, OnlyTheFileThatWasReadIsWritten) {
  TempDir dir;
  const std::string text = "a text file, not a song\n";
  vyro::test::writeFile(dir / "notes.txt", text);
  for (const bool link : {true, false}) {
    const fs::path p = makeFile(dir, "song.mp3", bytes({0xFF, 0xFB, 0x90, 0x60}), 1000);
    fs::remove(dir / "read.mp3");
    // The second name keeps the original file alive, so its inode cannot be given to the
    // replacement, which would make the two look the same.
    fs::create_hard_link(p, dir / "read.mp3");  // the file that was read, still reachable
    cIDV3 f;
    f.Filename(p.string());
    EXPECT_TRUE(f.SameFileAsRead());
    // Another file takes the name, whole, as a save or a swap puts it there.
    if (link)
      fs::create_symlink(dir / "notes.txt", dir / "swap");
    else
      vyro::test::writeFile(dir / "swap", text);
    // The rename replaces the name in one step; for a symbolic link it moves the link itself, not
    // the notes file.
    fs::rename(dir / "swap", p);
    EXPECT_FALSE(f.SameFileAsRead());
    f.Title("Tagged");
    EXPECT_FALSE(f.WriteTag());
    EXPECT_FALSE(f.ClearTag());
    EXPECT_EQ(vyro::test::readFile(dir / "notes.txt"), text);
    EXPECT_EQ(vyro::test::readFile(p), text);
    // The file that was read must not grow either: refusing means writing nowhere.
    EXPECT_EQ(fs::file_size(dir / "read.mp3"), 1000u);
    // Removes the link and not its target. Left in place, it would make the next round's makeFile
    // write through it into notes.txt.
    fs::remove(p);
  }
}

TEST(Id3v1, MissingFileLeavesEverythingReset) {
  TempDir dir;
  cIDV3 f;
  f.Filename(makeFile(dir, "x.mp3", bytes({0xFF, 0xFB, 0x90, 0x60}), 1000).string());
  f.Title("kept?");
  // A failed read still resets the object: the edited title is gone, the name is empty and there
  // is nothing left to write to.
  f.Filename((dir / "missing.mp3").string());
  EXPECT_EQ(f.Filename(), "");
  EXPECT_EQ(f.Title(), "");
  EXPECT_EQ(f.Genre(), 12);
  EXPECT_EQ(f.FileBytes(), 0);
  EXPECT_FALSE(f.HasTag());
  EXPECT_FALSE(f.WriteTag());
  EXPECT_FALSE(f.ClearTag());
  f.Filename(dir.path().string());  // a folder is not a file
  EXPECT_EQ(f.Filename(), "");
}

TEST(Id3v1, ReadOnlyFileIsNotWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  fs::path p = makeFile(dir, "ro.mp3", bytes({0xFF, 0xFB, 0x90, 0x60}), 1000);
  // The file can still be read, so Filename succeeds and it is the write that has to fail.
  fs::permissions(p, fs::perms::owner_read);
  cIDV3 f;
  f.Filename(p.string());
  EXPECT_FALSE(f.WriteTag());
  EXPECT_EQ(fs::file_size(p), 1000u);
}

TEST(Id3v1, GenreNames) {
  // The numbers sit at the edges of the table, 0 and 147 being the first and last with a name, and
  // at places inside it. Spellings are compared exactly as the table has them.
  const std::pair<int, const char*> cases[] = {
      {0, "Blues"},        {12, "Other"},         {40, "Alt. Rock"},    {44, "Spaced"},
      {67, "Psychadelic"}, {79, "Hard Rock"},     {80, "Folk"},         {81, "Folk/Rock"},
      {84, "Fast-Fusion"}, {85, "Bebob"},         {123, "A Cappella"},  {147, "Synthpop"},
      {148, "Unknown"},    {255, "Unknown"},      {-1, "Unknown"},
  };
  for (auto [id, name] : cases) EXPECT_EQ(cIDV3::GenreText(id), name) << id;
}

namespace {
// Offers just the three calls that FillComboGenre makes on a combo box, so it can be tested
// without a GUI. clear() leaves `current` alone, so a changed selection comes from
// setCurrentIndex.
struct FakeCombo {
  std::vector<std::string> items;
  int current = -1;
  void clear() { items.clear(); }
  void addItem(const char* s) { items.push_back(s); }
  void setCurrentIndex(int i) { current = i; }
};
}  // namespace

TEST(Id3v1, FillComboGenreListsAll148AndSelects) {
  FakeCombo c;
  // An entry left from before must be gone afterwards, or each genre would sit one row below its
  // number.
  c.items = {"stale"};
  cIDV3::FillComboGenre(c, 17);
  ASSERT_EQ(c.items.size(), 148u);
  EXPECT_EQ(c.items[17], "Rock");
  EXPECT_EQ(c.current, 17);
  // A number without a name selects the first row instead of leaving the earlier choice of 17.
  for (int bad : {148, 255, -3}) {
    cIDV3::FillComboGenre(c, bad);
    EXPECT_EQ(c.current, 0) << bad;
  }
}
