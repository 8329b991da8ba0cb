/*
 * Checks how the encoder's arguments and a description of the input become an ffmpeg argument
 * list. ParseArgs turns arguments into EncoderOptions, which ApplyParameterFile may then override,
 * and ParseProbe turns probe text into a SourceInfo. PlanEncoding combines the two into a Plan:
 * the ffmpeg arguments, notes on what had to be changed, or an error when the asked file cannot be
 * made. The tests compare these lists and messages, and the first one feeds in BuildCommand's
 * output to hold the front end and the encoder to the same options.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "converter/converter_settings.h"
#include "converter/encoder_options.h"

using namespace vyro::encoder;
namespace cv = vyro::converter;

namespace {

// True when `seq` occurs in `args` as consecutive items.
bool Has(const std::vector<std::string>& args, const std::vector<std::string>& seq) {
  // An option and its value must be neighbours to match, so {"-r", "25/1"} is not satisfied by -r
  // with another rate. A single item tests for mere presence.
  return std::search(args.begin(), args.end(), seq.begin(), seq.end()) != args.end();
}

bool NoteMentions(const Plan& p, const std::string& text) {
  for (const std::string& n : p.notes)
    if (n.find(text) != std::string::npos) return true;
  return false;
}

// Goes through ParseProbe, so a fault in reading the probe text also shows in the plan tests. Each
// line describes one stream, with N/A or 0/0 where a field does not apply.
SourceInfo Clip() {
  // The generated test AVI: 320x240 at 25 frames/s, mono PCM at 44.1 kHz.
  return ParseProbe(
      "codec_type=video|width=320|height=240|sample_rate=N/A|channels=N/A|r_frame_rate=25/1|avg_frame_rate=25/1\n"
      "codec_type=audio|sample_rate=44100|channels=1|r_frame_rate=0/0|avg_frame_rate=0/0\n");
}

// For arguments that must be valid. A refusal is reported with its reason, but the test goes on
// with whatever options came back.
EncoderOptions Parse(const std::vector<std::string>& args) {
  ParseResult r = ParseArgs(args);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.options;
}

}  // namespace

TEST(EncoderOptions, TheFrontEndsLinesParseBackToTheirSettings) {
  cv::ConverterSettings s;
  s.inputAvi = "/in dir/a.avi";
  s.outputMpeg = "/out.mpg";
  EncoderOptions o = Parse(cv::BuildCommand(s).args);
  EXPECT_TRUE(o.ignoreErrors);
  EXPECT_EQ(o.motion, 0);
  EXPECT_EQ(o.systemKbit, 1200);
  EXPECT_EQ(o.vbv, 20);
  EXPECT_EQ(o.layer, 2);
  EXPECT_EQ(o.audioKbit, 128);
  // An absent -f is not the same as -f 0: the first leaves the input's rate in charge, the second
  // is a forced rate that nobody chose and earns a note in the plan.
  EXPECT_FALSE(o.videoCD || o.videoOnly || o.jointStereo || o.crop || o.frameRateCode || o.paramFile);
  EXPECT_EQ(o.input, "/in dir/a.avi");
  EXPECT_EQ(o.output, "/out.mpg");

  s.videoOnly = 1;
  s.forceFrameRate = 1;
  s.frameRateIndex = 4;
  s.crop = 1;
  s.cropWidth = 352;
  s.cropHeight = 240;
  s.motionSearch = 4;
  s.useParamFile = 1;
  s.paramFile = "-weird.par";
  // An empty output adds no argument, so the parser sees a single file name and leaves its output
  // empty too.
  s.outputMpeg = "";
  o = Parse(cv::BuildCommand(s).args);
  EXPECT_TRUE(o.videoOnly);
  EXPECT_EQ(o.frameRateCode, 5);
  EXPECT_EQ(o.crop, std::make_pair(352, 240));
  EXPECT_EQ(o.motion, 4);
  EXPECT_EQ(o.paramFile, "./-weird.par");
  EXPECT_EQ(o.output, "");

  // Every rate of both layers goes through.
  for (int32_t method : {0, 1}) {
    // Both layers have fourteen rates. ParseArgs checks -a against the layer, so a method and a
    // table row that did not belong together would be refused here.
    for (int32_t index = 0; index < 14; ++index) {
      cv::ConverterSettings t;
      t.inputAvi = "/a.avi";
      t.audioMethodIndex = method;
      t.audioBitrateIndex = index;
      o = Parse(cv::BuildCommand(t).args);
      EXPECT_EQ(o.audioKbit, cv::AudioBitrateTable[method][index]);
      EXPECT_EQ(o.layer, method + 1);
    }
  }
}

TEST(EncoderOptions, BadArgumentsAreRefusedWithAReason) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "no input AVI file named"},
      {{"-e"}, "no input AVI file named"},
      {{"-x", "a.avi"}, "unknown option \"-x\""},
      {{"-m", "5", "a.avi"}, "option -m takes a number from 0 to 4, not \"5\""},
      {{"-m"}, "option -m needs a number"},
      {{"-s", "abc", "a.avi"}, "option -s takes a number from 1 to 100000, not \"abc\""},
      {{"-c", "352", "a.avi"}, "option -c takes a number from 0 to 5000, not \"a.avi\""},
      {{"-f", "6", "a.avi"}, "option -f takes a number from 0 to 5, not \"6\""},
      {{"-l", "3", "a.avi"}, "option -l takes a number from 1 to 2, not \"3\""},
      {{"-l", "2", "-a", "448", "a.avi"}, "448 kbit/s is not a Layer II audio bit rate"},
      {{"-a", "100", "a.avi"}, "100 kbit/s is not a Layer II audio bit rate"},
      {{"-p", "", "a.avi"}, "option -p needs a parameter file name"},
      {{"a.avi", "b.mpg", "c.mpg"}, "too many file names (an input and an output are expected): \"c.mpg\""},
      {{"-", "b.mpg"}, "\"-\" is not a file name this encoder can read"},
      {{"a.avi", ""}, "an empty argument is not a file name"},
  };
  for (const auto& [args, error] : cases) {
    ParseResult r = ParseArgs(args);
    EXPECT_EQ(r.error, error);
  }
  // "--" ends the options; Layer I rates are fine with -l 1.
  EncoderOptions o = Parse({"-l", "1", "-a", "448", "--", "-in.avi", "-out.mpg"});
  // After "--" a leading dash no longer marks an option, so both names arrive unchanged.
  EXPECT_EQ(o.input, "-in.avi");
  EXPECT_EQ(o.output, "-out.mpg");
}

TEST(EncoderOptions, ParameterFileOptionsWinOverTheCommandLine) {
  EncoderOptions o = Parse({"-m", "0", "-s", "1200", "-a", "128", "in.avi", "out.mpg"});
  // A # hides the rest of its line, so the -s 9 in the comment has no effect, and options may be
  // spread over lines with blank ones between. An empty result means success.
  EXPECT_EQ(ApplyParameterFile(o, "# a comment -s 9\n  -s 2000 -j\n\n-c 300 200  # tail\n-a 192\n"), "");
  EXPECT_EQ(o.systemKbit, 2000);
  EXPECT_TRUE(o.jointStereo);
  EXPECT_EQ(o.crop, std::make_pair(300, 200));
  EXPECT_EQ(o.audioKbit, 192);
  EXPECT_EQ(o.input, "in.avi");

  EncoderOptions p;
  EXPECT_EQ(ApplyParameterFile(p, "-s 1000 other.avi"), "file names are not allowed here: \"other.avi\"");
  EXPECT_EQ(ApplyParameterFile(p, "-p more.par"), "a parameter file cannot name another parameter file");
  // The range of -a is checked before the table of rates, so 999 gets the range message and not
  // the one about Layer II.
  EXPECT_EQ(ApplyParameterFile(p, "-a 999"), "option -a takes a number from 1 to 448, not \"999\"");
}

TEST(EncoderOptions, ProbeOutputIsRead) {
  SourceInfo s = Clip();
  EXPECT_TRUE(s.hasVideo);
  EXPECT_EQ(s.width, 320);
  EXPECT_EQ(s.height, 240);
  EXPECT_EQ(s.fpsNum, 25);
  EXPECT_EQ(s.fpsDen, 1);
  EXPECT_TRUE(s.hasAudio);
  EXPECT_EQ(s.sampleRate, 44100);
  EXPECT_EQ(s.channels, 1);

  // The first stream's r_frame_rate of 0/0 is unusable, so avg_frame_rate is taken instead. The
  // second video stream is ignored, which is why the width stays 640.
  SourceInfo odd = ParseProbe("codec_type=video|width=640|height=480|r_frame_rate=0/0|avg_frame_rate=30000/1001\n"
                              "codec_type=video|width=10|height=10|r_frame_rate=1/1\n");
  EXPECT_EQ(odd.width, 640);
  EXPECT_EQ(odd.fpsNum, 30000);
  EXPECT_EQ(odd.fpsDen, 1001);
  EXPECT_FALSE(odd.hasAudio);
  EXPECT_FALSE(ParseProbe("").hasVideo);
}

TEST(EncoderPlan, DefaultsMakeAnMpeg1StreamAtTheChosenRates) {
  EncoderOptions o = Parse({"-e", "-m", "0", "-s", "1200", "-y", "20", "-l", "2", "-a", "128",
                            "/in.avi", "/out.mpg"});
  Plan p = PlanEncoding(o, Clip(), "/.out.tmp", false);
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_TRUE(p.notes.empty());
  const auto& a = p.ffmpegArgs;
  EXPECT_TRUE(Has(a, {"-i", "file:/in.avi"}));
  EXPECT_TRUE(Has(a, {"-err_detect", "ignore_err"}));
  EXPECT_TRUE(Has(a, {"-map", "0:v:0", "-map", "0:a:0"}));
  // The clip is mono and 128 kbit/s is allowed for one channel, so the channel count is kept.
  EXPECT_TRUE(Has(a, {"-c:a", "mp2", "-b:a", "128k", "-ac", "1"}));
  // 1200 kbit/s less 3% for packing less 128 kbit/s of audio.
  EXPECT_TRUE(Has(a, {"-c:v", "mpeg1video", "-pix_fmt", "yuv420p", "-r", "25/1", "-b:v", "1036k"}));
  // The VBV size counts units of 16384 bits: 20 * 16384 = 327680. The peak rate equals the video
  // rate.
  EXPECT_TRUE(Has(a, {"-maxrate", "1036k", "-bufsize", "327680"}));
  EXPECT_TRUE(Has(a, {"-f", "mpeg", "file:/.out.tmp"}));
  EXPECT_EQ(a.back(), "file:/.out.tmp");
  // Motion search 0 adds no range option, no crop means no filter, and 44100 Hz is an MPEG-1
  // sample rate, so the sound is not resampled.
  EXPECT_FALSE(Has(a, {"-me_range"}));
  EXPECT_FALSE(Has(a, {"-vf"}));
  EXPECT_FALSE(Has(a, {"-ar"}));
}

TEST(EncoderPlan, OptionsAndWhatCannotBeHonoured) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::vector<std::vector<std::string>> present;
    std::vector<std::vector<std::string>> absent;
    // Fragments that must each occur in some note. An empty list is stricter: the plan may then
    // have no notes at all.
    std::vector<std::string> notes;
    SourceInfo src = Clip();
    bool twolame = true;
  };
  SourceInfo stereo = Clip();
  stereo.channels = 2;
  // Needs three changes at once: 15 frames/s, 22050 Hz and six channels are all outside what the
  // plan can write.
  SourceInfo odd = Clip();
  odd.fpsNum = 15;
  odd.sampleRate = 22050;
  odd.channels = 6;
  SourceInfo silent = Clip();
  silent.hasAudio = false;
  SourceInfo audioOnly = Clip();
  audioOnly.hasVideo = false;
  // 30000/1001 frames/s makes the Video-CD rows choose the NTSC form of 352x240; the plain clip at
  // 25 gets the PAL form of 352x288.
  SourceInfo ntsc = Clip();
  ntsc.fpsNum = 30000;
  ntsc.fpsDen = 1001;
  // The video rate is the system rate less 3% and less the audio: 4000 * 0.97 - 128 = 3752, or
  // 1000 * 0.97 = 970 with video only. At -s 80 nothing would be left, so 32 is used. A VBV size
  // of 1 is raised to 10, which is 10 * 16384 = 163840 bits. A crop side of 0 keeps the picture's
  // side, odd sides lose one, and one side too large drops the whole crop. The audio rate can
  // decide the channels: 384 forces two, 80 forces one.
  const std::vector<Case> cases = {
      {"no ignore-errors", {"in.avi"}, {{"-xerror"}}, {{"-err_detect"}}, {}},
      {"video-cd", {"-v", "-m", "2", "in.avi"},
       {{"-target", "pal-vcd"}, {"-me_range", "32"}, {"-f", "vcd"}}, {{"-b:v"}, {"-c:v"}},
       {"Video-CD form: 352x288"}},
      {"video-cd ntsc", {"-v", "-s", "900", "in.avi"}, {{"-target", "ntsc-vcd"}}, {},
       {"Video-CD fixes", "352x240"}, ntsc},
      {"video-cd joint stereo", {"-v", "-j", "in.avi"},
       {{"-c:a", "libtwolame", "-mode", "joint_stereo"}}, {}, {"Video-CD form"}},
      {"video only, 25 forced", {"-n", "-f", "3", "-s", "1000", "in.avi"},
       {{"-r", "25/1"}, {"-b:v", "970k"}}, {{"-map", "0:a:0"}, {"-c:a"}}, {}},
      {"frame rate 29.97", {"-n", "-f", "4", "in.avi"}, {{"-r", "30000/1001"}}, {}, {}},
      {"no rate chosen", {"-n", "-f", "0", "in.avi"}, {{"-r", "25/1"}}, {},
       {"no frame rate was chosen"}},
      {"input rate not MPEG", {"in.avi"}, {{"-r", "24000/1001"}, {"-ar", "44100"}, {"-ac", "2"}}, {},
       {"frame rate 15 is not an MPEG-1 rate: 23.976", "22050 Hz", "6 channels"}, odd},
      {"crop", {"-c", "200", "100", "in.avi"}, {{"-vf", "crop=200:100"}}, {}, {}},
      {"crop zero keeps a side", {"-c", "0", "100", "in.avi"}, {{"-vf", "crop=320:100"}}, {}, {}},
      {"crop too big", {"-c", "352", "240", "in.avi"}, {}, {{"-vf"}},
       {"crop width 352 is wider than the picture (320)"}},
      {"crop odd", {"-c", "201", "101", "in.avi"}, {{"-vf", "crop=200:100"}}, {},
       {"cut to even numbers: 200x100"}},
      {"layer I", {"-l", "1", "-a", "448", "in.avi"}, {{"-b:a", "384k", "-ac", "2"}}, {},
       {"Layer I audio cannot be written here", "448 kbit/s is not a Layer II rate: 384",
        "rate for two channels"}},
      {"layer I rate that layer II has", {"-l", "1", "-a", "192", "in.avi"}, {{"-b:a", "192k", "-ac", "1"}},
       {}, {"Layer I audio"}},
      {"mono rate on stereo", {"-a", "80", "in.avi"}, {{"-b:a", "80k", "-ac", "1"}}, {},
       {"rate for one channel"}, stereo},
      {"joint stereo", {"-j", "-a", "192", "in.avi"},
       {{"-c:a", "libtwolame", "-mode", "joint_stereo", "-b:a", "192k", "-ac", "2"}}, {}, {}, stereo},
      {"joint stereo without libtwolame", {"-j", "in.avi"}, {{"-c:a", "mp2"}}, {{"libtwolame"}},
       {"no libtwolame"}, stereo, false},
      {"joint stereo on mono", {"-j", "in.avi"}, {{"-c:a", "mp2"}}, {{"libtwolame"}},
       {"the audio is mono"}},
      {"motion", {"-m", "4", "in.avi"}, {{"-me_range", "128"}}, {}, {}},
      {"no vbv", {"-y", "0", "in.avi"}, {}, {{"-bufsize"}, {"-maxrate"}}, {}},
      {"vbv too small", {"-s", "4000", "-y", "1", "in.avi"}, {{"-b:v", "3752k"}, {"-bufsize", "163840"}},
       {}, {"VBV buffer of 1 is too small for 3752 kbit/s of video: 10 is used"}},
      {"system rate too low", {"-s", "80", "-a", "128", "in.avi"}, {{"-b:v", "32k"}}, {},
       {"leaves too little for the video"}},
      {"input without audio", {"in.avi"}, {{"-map", "0:v:0"}}, {{"-map", "0:a:0"}, {"-c:a"}},
       {"holds no audio"}, silent},
      {"input without video", {"in.avi"}, {{"-map", "0:a:0"}, {"-f", "mpeg"}}, {{"-map", "0:v:0"}, {"-c:v"}},
       {"holds no video"}, audioOnly},
  };
  for (const Case& k : cases) {
    // The rows share one test, so the trace is what tells which of them failed.
    SCOPED_TRACE(k.what);
    Plan p = PlanEncoding(Parse(k.args), k.src, "t.tmp", k.twolame);
    ASSERT_TRUE(p.ok()) << p.error;
    for (const auto& seq : k.present) EXPECT_TRUE(Has(p.ffmpegArgs, seq)) << seq[0];
    for (const auto& seq : k.absent) EXPECT_FALSE(Has(p.ffmpegArgs, seq)) << seq[0];
    for (const std::string& n : k.notes) EXPECT_TRUE(NoteMentions(p, n)) << n;
    if (k.notes.empty()) {
      EXPECT_TRUE(p.notes.empty()) << p.notes.front();
    }
  }
}

TEST(EncoderPlan, InputsThatCannotMakeTheAskedFile) {
  // A SourceInfo that was not filled in stands for an input with neither stream.
  SourceInfo nothing;
  EXPECT_EQ(PlanEncoding(Parse({"in.avi"}), nothing, "t", true).error,
            "the input holds neither video nor audio that can be read");
  // Sound alone is enough for an ordinary MPEG file, which then gets a note, but -n and -v both
  // depend on a picture and end in an error.
  SourceInfo audioOnly = Clip();
  audioOnly.hasVideo = false;
  EXPECT_EQ(PlanEncoding(Parse({"-n", "in.avi"}), audioOnly, "t", true).error,
            "a video-only MPEG file was asked for, but the input holds no video");
  EXPECT_EQ(PlanEncoding(Parse({"-v", "in.avi"}), audioOnly, "t", true).error,
            "a Video-CD MPEG file needs video, but the input holds none");
}

TEST(EncoderPlan, DefaultOutputName) {
  EXPECT_EQ(DefaultOutputName("/v/clip.avi"), "/v/clip.mpg");
  EXPECT_EQ(DefaultOutputName("/v.d/clip"), "/v.d/clip.mpg");
}

// Names that ffmpeg would take for one of its protocols reach it as files of the working folder.
TEST(EncoderPlan, NamesReachTheToolsAsFiles) {
  // Relative names are expected as full paths, so the result depends on the folder the test runs
  // in.
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::string name;
    std::string url;
  };
  // A name that already starts with file: keeps those letters as part of the name and gets the
  // prefix and folder in front. Without them ffmpeg would take pipe:0 for its standard input.
  const std::vector<Case> cases = {
      {"/v/clip.avi", "file:/v/clip.avi"},
      {"pipe:0", "file:" + cwd + "/pipe:0"},
      {"data:x.avi", "file:" + cwd + "/data:x.avi"},
      {"subfile:x.avi", "file:" + cwd + "/subfile:x.avi"},
      {"file:x.avi", "file:" + cwd + "/file:x.avi"},
      {"-dash.avi", "file:" + cwd + "/-dash.avi"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(FileUrl(k.name), k.url);
    EXPECT_EQ(ProbeArgs(k.name).back(), k.url);
    for (const auto& args : {std::vector<std::string>{"--", k.name, "/o/out.mpg"},
                             std::vector<std::string>{"-v", "--", k.name, "/o/out.mpg"}}) {
      // The name also serves as the temporary output, so one plan checks both ends. The -v form is
      // run as well because it builds its output options differently.
      const Plan p = PlanEncoding(Parse(args), Clip(), k.name, false);
      ASSERT_TRUE(p.ok()) << p.error;
      EXPECT_TRUE(Has(p.ffmpegArgs, {"-i", k.url}));
      EXPECT_EQ(p.ffmpegArgs.back(), k.url);
    }
  }
}

// The temporary name fits wherever the output's name fits (255 bytes on the usual file systems).
TEST(EncoderPlan, TemporaryNameIsNeverLongerThanTheFolderAllows) {
  const std::string e = "\xC3\xA9";  // é: two bytes
  struct Case {
    std::string output;
    std::string expected;
  };
  // The leading dot and .XXXXXX take 8 bytes, which leaves 255 - 8 = 247 for the name. With 246
  // letters before it, the two-byte é would end at byte 248 and is dropped; with 245 it ends at
  // 247 and stays.
  const std::vector<Case> cases = {
      {"out.mpg", ".out.mpg.XXXXXX"},
      {std::string(247, 'a'), "." + std::string(247, 'a') + ".XXXXXX"},
      {std::string(248, 'a'), "." + std::string(247, 'a') + ".XXXXXX"},
      {std::string(255, 'a'), "." + std::string(247, 'a') + ".XXXXXX"},
      // A two-byte letter across the cut is left out whole.
      {std::string(246, 'a') + e + "bbb", "." + std::string(246, 'a') + ".XXXXXX"},
      {std::string(245, 'a') + e + "bbb", "." + std::string(245, 'a') + e + ".XXXXXX"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.output.size());
    const std::string t = TemporaryNameTemplate(k.output, 255);
    EXPECT_EQ(t, k.expected);
    EXPECT_LE(t.size(), 255u);
  }
}
