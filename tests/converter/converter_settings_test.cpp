/*
 * Follows a converter setting from the dialog to the encoder's command line without opening a
 * window. WriteControls puts a ConverterSettings into fake controls, and ReadControls brings it
 * back, stopping at the first text it cannot accept. The helpers that couple two bit rates, choose
 * an audio rate or derive an output name are checked against tables. CheckStart then judges the
 * finished settings, and BuildCommand turns them into both a line of text and a list of arguments.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "converter/converter_settings.h"

using namespace vyro::converter;

namespace {

// Controls held as a map from id to text, list index or check state.
struct FakeControls {
  std::map<int, std::string> texts;
  std::map<int, int32_t> values;

  // The callbacks point at this object, so it must outlive the reader. Reading an id that was not
  // written inserts it and yields 0 or an empty text.
  ControlReader reader() {
    return {[this](int id) { return values[id]; }, [this](int id) { return texts[id]; },
            [this](int id) { return values[id]; }};
  }
  ControlWriter writer() {
    return {[this](int id, int32_t v) { values[id] = v; },
            [this](int id, const std::string& t) { texts[id] = t; },
            [this](int id, int32_t v) { values[id] = v; }};
  }
};

// Splits at white space, so the result matches an argument list only while no argument is empty or
// holds a blank.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

}  // namespace

TEST(ConverterSettings, DefaultsAreWrittenToTheControls) {
  FakeControls c;
  WriteControls(ConverterSettings{}, c.writer());
  EXPECT_EQ(c.values[id::AudioBitrate], 7);
  EXPECT_EQ(BitrateListFor(1)[7], "128");
  EXPECT_EQ(c.values[id::AudioMethod], 1);
  EXPECT_EQ(c.texts[id::SystemKbit], "1200");
  EXPECT_EQ(c.texts[id::SystemKbyte], "150");
  EXPECT_EQ(c.texts[id::VbvBufferSize], "20");
  EXPECT_EQ(c.texts[id::MotionSearch], "0");
  EXPECT_EQ(c.texts[id::CropWidth], "0");
  EXPECT_EQ(c.texts[id::CropHeight], "0");
  EXPECT_EQ(c.values[id::IgnoreErrors], 1);
  // -1 is a list with nothing selected. The number sent with -f is the index plus one, so forcing
  // a rate without choosing it gives -f 0.
  EXPECT_EQ(c.values[id::FrameRate], -1);
  EXPECT_EQ(c.values[id::VideoCD], 0);
  EXPECT_EQ(c.texts[id::InputAvi], "");
  EXPECT_EQ(FieldTable().size(), 19u);
}

TEST(ConverterSettings, ReadingRoundTripsEveryField) {
  // A row skipped in either direction leaves its field in `back` at the default, so the comparison
  // catches it wherever the value set here is not the default.
  ConverterSettings s;
  s.audioBitrateIndex = 3;
  s.inputAvi = "/v/a b.avi";
  s.ignoreErrors = 0;
  s.systemKbit = 4000;
  s.systemKbyte = 500;
  s.crop = 1;
  s.cropWidth = 5000;
  s.cropHeight = 1;
  s.forceFrameRate = 1;
  s.frameRateIndex = 4;
  s.jointStereo = 1;
  s.audioMethodIndex = 0;
  s.motionSearch = 4;
  s.outputMpeg = "/v/out.mpg";
  s.useParamFile = 1;
  s.paramFile = "p.par";
  s.vbvBufferSize = 1000;
  s.videoCD = 1;
  s.videoOnly = 1;
  FakeControls c;
  WriteControls(s, c.writer());
  ConverterSettings back;
  EXPECT_FALSE(ReadControls(back, c.reader()));
  EXPECT_EQ(back, s);
}

TEST(ConverterSettings, ReadingStopsAtTheFirstBadValue) {
  struct Case {
    int control;
    std::string text;
    std::optional<std::string> message;
  };
  // The boxes with a range give the same range message for text that is no number as for a number
  // outside it. The system rates take a 32-bit whole number and have their own message, so
  // 3000000000 fails for being above 2147483647 while -79 passes.
  const std::vector<Case> cases = {
      {id::CropWidth, "6000", RangeMessage(0, 5000)},
      {id::CropWidth, "5000", std::nullopt},
      {id::CropWidth, " 352 ", std::nullopt},
      {id::CropWidth, "-1", RangeMessage(0, 5000)},
      {id::CropWidth, "", RangeMessage(0, 5000)},
      {id::CropHeight, "12x", RangeMessage(0, 5000)},
      {id::MotionSearch, "5", RangeMessage(0, 4)},
      {id::VbvBufferSize, "1001", RangeMessage(0, 1000)},
      {id::VbvBufferSize, "99999999999", RangeMessage(0, 1000)},
      {id::SystemKbit, "abc", NotANumberMessage()},
      {id::SystemKbit, "", NotANumberMessage()},
      {id::SystemKbit, "-79", std::nullopt},       // the range is checked at Start
      {id::SystemKbit, "3000000000", NotANumberMessage()},
      {id::SystemKbyte, "1.5", NotANumberMessage()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.control) + " '" + k.text + "'");
    FakeControls c;
    WriteControls(ConverterSettings{}, c.writer());
    c.texts[id::InputAvi] = "/new.avi";      // row 2: before every number
    c.values[id::VideoOnly] = 1;             // row 19: after every number
    c.texts[k.control] = k.text;
    // Starts with videoOnly at 0 while its control holds 1, so the value afterwards tells whether
    // reading got as far as the last row.
    ConverterSettings s;
    auto failure = ReadControls(s, c.reader());
    if (!k.message) {
      EXPECT_FALSE(failure);
      EXPECT_EQ(s.videoOnly, 1);
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->controlId, k.control);
    EXPECT_EQ(failure->message, *k.message);
    EXPECT_EQ(s.inputAvi, "/new.avi");  // earlier rows took their new values
    EXPECT_EQ(s.videoOnly, 0);          // later rows kept their old ones
  }
}

TEST(ConverterSettings, SystemBitrateCoupling) {
  // Division by 8 drops the remainder toward zero: 1201 / 8 is 150.125 and gives 150, and -9 gives
  // -1 rather than -2.
  const std::vector<std::pair<int32_t, int32_t>> kbitToKbyte = {
      {4000, 500}, {1208, 151}, {1201, 150}, {1200, 150}, {7, 0}, {-9, -1}, {0, 0}};
  for (auto [kbit, kbyte] : kbitToKbyte) EXPECT_EQ(KbyteFromKbit(kbit), kbyte) << kbit;
  // Multiplication by 8 is held within 32 bits: 12 gives 96, but the product for INT32_MAX does
  // not fit and stays at INT32_MAX.
  const std::vector<std::pair<int32_t, int32_t>> kbyteToKbit = {
      {12, 96}, {150, 1200}, {-3, -24}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
  for (auto [kbyte, kbit] : kbyteToKbit) EXPECT_EQ(KbitFromKbyte(kbyte), kbit) << kbyte;
}

TEST(ConverterSettings, AudioMethodChangeRefillsTheRatesAndSelectsTheSixth) {
  std::vector<std::string> layer1;
  // This gives fourteen rates, as many as Layer II has, so an index valid for one layer is valid
  // for the other but may name another rate.
  for (int r = 32; r <= 448; r += 32) layer1.push_back(std::to_string(r));
  EXPECT_EQ(BitrateListFor(0), layer1);
  EXPECT_EQ(BitrateListFor(1), (std::vector<std::string>{"32", "48", "56", "64", "80", "96", "112",
                                                        "128", "160", "192", "224", "256", "320",
                                                        "384"}));
  ConverterSettings s;
  s.audioMethodIndex = 0;
  ApplyAudioMethodChange(s);
  EXPECT_EQ(BitrateListFor(s.audioMethodIndex)[s.audioBitrateIndex], "192");
  s.audioMethodIndex = 1;
  ApplyAudioMethodChange(s);
  EXPECT_EQ(BitrateListFor(s.audioMethodIndex)[s.audioBitrateIndex], "96");
  EXPECT_EQ(FrameRateList(), (std::vector<std::string>{"23.976", "24", "25", "29.97", "30"}));
  EXPECT_EQ(AudioMethodList(), (std::vector<std::string>{"Layer I", "Layer II"}));
}

TEST(ConverterSettings, OutputNameReplacesOnlyTheFileNamesExtension) {
  // The last dot counts when it lies in the file name and is not its first character, so
  // name.part.avi loses .avi alone and .hidden keeps its whole name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/Clips/Holiday.avi", "/Clips/Holiday.mpg"},
      {"/Video/clip.AVI", "/Video/clip.mpg"},
      {"/My.Clips/Holiday", "/My.Clips/Holiday.mpg"},   // a dotted folder stays whole
      {"/a.b/c.d/name.part.avi", "/a.b/c.d/name.part.mpg"},
      {"clip", "clip.mpg"},
      {"clip.avi", "clip.mpg"},
      {"/x/.hidden", "/x/.hidden.mpg"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(OutputNameFor(in), out) << in;
}

TEST(ConverterSettings, StartChecksAndTheirMessages) {
  struct Case {
    int32_t kbit;
    std::string input;
    int32_t useParam;
    std::string param;
    std::optional<std::string> message;
  };
  // Both ends of 80 to 4000 are accepted. The bit rate is judged before the input name, as the row
  // with both wrong shows, and an empty parameter name matters only while useParam is 1.
  const std::vector<Case> cases = {
      {79, "/in.avi", 0, "", "Bitrate bust be in range 80 - 4000."},
      {4001, "/in.avi", 0, "", "Bitrate bust be in range 80 - 4000."},
      {80, "/in.avi", 0, "", std::nullopt},
      {4000, "/in.avi", 0, "", std::nullopt},
      {79, "", 0, "", "Bitrate bust be in range 80 - 4000."},   // bitrate first
      {1200, "", 0, "", "Input AVI filename must be specified."},
      {1200, "/in.avi", 1, "", "Parameter filename must be specified."},
      {1200, "/in.avi", 1, "my.par", std::nullopt},
      {1200, "/in.avi", 0, "", std::nullopt},
  };
  for (const Case& k : cases) {
    ConverterSettings s;
    s.systemKbit = k.kbit;
    s.inputAvi = k.input;
    s.useParamFile = k.useParam;
    s.paramFile = k.param;
    EXPECT_EQ(CheckStart(s), k.message) << k.kbit << " '" << k.input << "'";
  }
}

TEST(ConverterCommand, LinesForTheExamples) {
  struct Case {
    std::string what;
    std::function<void(ConverterSettings&)> set;
    std::string line;
  };
  // Some settings silence others. Video-CD leaves out the rates, the VBV size, the crop and the
  // audio options but keeps -j; video only leaves out -l, -a and -j, and adds -f when a rate is
  // forced. The order of the options is part of the comparison.
  const std::vector<Case> cases = {
      {"defaults", [](ConverterSettings&) {},
       "CorvidAviCompress -e -m 0 -s 1200 -y 20 -l 2 -a 128 /In.avi /Out.mpg"},
      {"video-cd with joint stereo",
       [](ConverterSettings& s) { s.videoCD = 1; s.jointStereo = 1; s.crop = 1; s.videoOnly = 0; },
       "CorvidAviCompress -e -j -m 0 -v /In.avi /Out.mpg"},
      {"video only, 25 forced",
       [](ConverterSettings& s) { s.videoOnly = 1; s.forceFrameRate = 1; s.frameRateIndex = 2; },
       "CorvidAviCompress -e -m 0 -s 1200 -y 20 -n -f 3 /In.avi /Out.mpg"},
      {"video only, no rate chosen",
       [](ConverterSettings& s) { s.videoOnly = 1; s.forceFrameRate = 1; },
       "CorvidAviCompress -e -m 0 -s 1200 -y 20 -n -f 0 /In.avi /Out.mpg"},
      {"video only, joint stereo ignored",
       [](ConverterSettings& s) { s.videoOnly = 1; s.jointStereo = 1; s.frameRateIndex = 2; },
       "CorvidAviCompress -e -m 0 -s 1200 -y 20 -n /In.avi /Out.mpg"},
      {"layer I, entry 5",
       [](ConverterSettings& s) { s.audioMethodIndex = 0; s.audioBitrateIndex = 5; },
       "CorvidAviCompress -e -m 0 -s 1200 -y 20 -l 1 -a 192 /In.avi /Out.mpg"},
      {"crop", [](ConverterSettings& s) { s.crop = 1; s.cropWidth = 352; s.cropHeight = 240; },
       "CorvidAviCompress -e -m 0 -s 1200 -y 20 -c 352 240 -l 2 -a 128 /In.avi /Out.mpg"},
      {"crop off keeps its numbers out",
       [](ConverterSettings& s) { s.cropWidth = 352; s.cropHeight = 240; s.motionSearch = 3; s.ignoreErrors = 0; },
       "CorvidAviCompress -m 3 -s 1200 -y 20 -l 2 -a 128 /In.avi /Out.mpg"},
      {"parameter file",
       [](ConverterSettings& s) { s.useParamFile = 1; s.paramFile = "/p/enc.par"; },
       "CorvidAviCompress -e -p /p/enc.par -m 0 -s 1200 -y 20 -l 2 -a 128 /In.avi /Out.mpg"},
      {"joint stereo, all rates",
       [](ConverterSettings& s) { s.jointStereo = 1; s.systemKbit = 4000; s.vbvBufferSize = 0; s.audioBitrateIndex = 13; },
       "CorvidAviCompress -e -j -m 0 -s 4000 -y 0 -l 2 -a 384 /In.avi /Out.mpg"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ConverterSettings s;
    s.inputAvi = "/In.avi";
    s.outputMpeg = "/Out.mpg";
    k.set(s);
    EncoderCommand c = BuildCommand(s);
    EXPECT_EQ(c.line, k.line);
    // The line is the program name followed by the arguments, so without its first word it must
    // equal the list. This holds because no name in the table contains a blank.
    std::vector<std::string> words = Words(c.line);
    words.erase(words.begin());
    EXPECT_EQ(c.args, words);
  }
}

TEST(ConverterCommand, NamesReachTheEncoderWhole) {
  ConverterSettings s;
  s.inputAvi = "/My Clips/holiday trip.avi";
  s.outputMpeg = "-out.mpg";
  s.useParamFile = 1;
  // With a leading dash and a blank, this name must arrive as one argument, and the ./ in front
  // keeps it from being read as option -s.
  s.paramFile = "-s 9";
  EncoderCommand c = BuildCommand(s);
  // The line joins the names with plain blanks and no quotes, so the argument list is what keeps
  // them whole.
  EXPECT_EQ(c.line,
            "CorvidAviCompress -e -p ./-s 9 -m 0 -s 1200 -y 20 -l 2 -a 128 "
            "/My Clips/holiday trip.avi ./-out.mpg");
  EXPECT_EQ(c.args, (std::vector<std::string>{"-e", "-p", "./-s 9", "-m", "0", "-s", "1200", "-y",
                                              "20", "-l", "2", "-a", "128",
                                              "/My Clips/holiday trip.avi", "./-out.mpg"}));
  EXPECT_EQ(SafeName("/-abs.avi"), "/-abs.avi");
  EXPECT_EQ(SafeName("-"), "./-");
}

TEST(ConverterCommand, EmptyOutputEndsTheLineWithTheInputAndABlank) {
  ConverterSettings s;
  s.inputAvi = "/In.avi";
  EncoderCommand c = BuildCommand(s);
  EXPECT_EQ(c.line, "CorvidAviCompress -e -m 0 -s 1200 -y 20 -l 2 -a 128 /In.avi ");
  // A missing output adds a blank to the line but no empty item to the list, which matters because
  // ParseArgs refuses an empty argument.
  EXPECT_EQ(c.args.back(), "/In.avi");
}

TEST(ConverterCommand, LaunchFailureMessages) {
  EXPECT_EQ(LaunchFailureMessage(LaunchFailure::NotFound),
            "The encoding executable \"CorvidAviCompress.exe\" not found.");
  EXPECT_EQ(LaunchFailureMessage(LaunchFailure::BadFormat),
            "Bad format of executable \"CorvidAviCompress.exe\"");
  EXPECT_EQ(LaunchFailureMessage(LaunchFailure::Other), "Cannot exec \"CorvidAviCompress.exe\"");
}
