/*
 * Runs the encoder adapter as a separate program and judges it by exit code, messages and the
 * files it leaves. Each test works in a temporary folder of its own, so counting the folder's
 * entries shows whether partial or helper files were left behind. Successful output is examined
 * with ffprobe and ffmpeg through the shared helpers, which means both must be installed for the
 * tests to pass. Exit codes tell the kinds of failure apart: 2 for the command line, 3 for the
 * input, 4 for missing ffmpeg programs and 5 for output that could not be made.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/converter_settings.h"
#include "converter/adapter_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace vyro::test;
namespace cv = vyro::converter;

namespace {

// The arguments come from the converter's own BuildCommand, so a test using them also notices when
// the converter and the adapter stop agreeing on the command line.
std::vector<std::string> DefaultArgs(const fs::path& in, const fs::path& out) {
  cv::ConverterSettings s;
  s.inputAvi = in.string();
  s.outputMpeg = out.string();
  return cv::BuildCommand(s).args;
}

}  // namespace

TEST(EncoderAdapter, DefaultSettingsMakeAPlayableMpeg1File) {
  TempDir dir;
  // The space in the name shows that it travels as one argument and is not split on the way.
  const fs::path out = dir / "clip out.mpg";
  ProgramRun r = RunProgram(adapterPath().string(), DefaultArgs(mediaFile("clip.avi"), out));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectDefaultMpegOfClip(out);
  // Only the finished file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(EncoderAdapter, VideoCdAndCroppedVideoOnlyForms) {
  TempDir dir;
  const fs::path vcd = dir / "vcd.mpg";
  // Mode 2 sets the picture size and audio rate itself: the 320x240 clip comes out as 352x288 with
  // audio at 224000 bits per second.
  ProgramRun r = RunProgram(adapterPath().string(),
                     {"-e", "-m", "2", "-v", mediaFile("clip.avi").string(), vcd.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Video-CD form"), std::string::npos);
  auto f = Probe(vcd);
  EXPECT_EQ(f["video.width"], "352");
  EXPECT_EQ(f["video.height"], "288");
  EXPECT_EQ(f["audio.bit_rate"], "224000");
  EXPECT_TRUE(DecodesCleanly(vcd));

  const fs::path small = dir / "small.mpg";
  // The crop option takes two values, width and height, so "120" is not a file name. With "-n"
  // there must be no audio stream at all.
  r = RunProgram(adapterPath().string(), {"-m", "0", "-s", "600", "-y", "10", "-c", "200", "120",
                                          "-n", "-f", "5", mediaFile("clip.avi").string(),
                                          small.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  f = Probe(small);
  EXPECT_EQ(f["video.width"], "200");
  EXPECT_EQ(f["video.height"], "120");
  EXPECT_EQ(f["video.r_frame_rate"], "30/1");
  EXPECT_EQ(f["video.bit_rate"], "582000");
  // Counting the key tests for absence without adding an empty entry to the map, as indexing
  // would.
  EXPECT_EQ(f.count("audio.codec_name"), 0u);
  EXPECT_TRUE(DecodesCleanly(small));
}

TEST(EncoderAdapter, ParameterFileAndLayerINotes) {
  TempDir dir;
  const fs::path par = dir / "enc.par";
  writeFile(par, "# audio from the parameter file\n-l 1 -a 448\n");
  const fs::path out = dir / "out.mpg";
  ProgramRun r = RunProgram(adapterPath().string(),
                     {"-p", par.string(), "-a", "128", mediaFile("clip.avi").string(), out.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Layer I audio cannot be written here"), std::string::npos) << r.out;
  auto f = Probe(out);
  EXPECT_EQ(f["audio.bit_rate"], "384000");
  EXPECT_EQ(f["audio.channels"], "2");
}

TEST(EncoderAdapter, FailuresExitWithTheirCodeAndLeaveNoOutput) {
  TempDir dir;
  writeFile(dir / "notes.avi", "this is not a video");
  // This file is named as the output of a run whose input cannot be read, so its content shows
  // whether a failed run touches what was there before.
  writeFile(dir / "existing.mpg", "keep me");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const std::string clip = mediaFile("clip.avi").string();
  // Where the clip is both input and output, the refusal has to come before anything is opened for
  // writing, or the clip that other tests read would be lost.
  const std::vector<Case> cases = {
      {{"-q", clip, (dir / "a.mpg").string()}, 2, "unknown option \"-q\""},
      {{}, 2, "no input AVI file named"},
      {{"-p", (dir / "missing.par").string(), clip, (dir / "a.mpg").string()}, 2,
       "cannot read the parameter file"},
      {{(dir / "missing.avi").string(), (dir / "a.mpg").string()}, 3, "does not exist"},
      {{dir.path().string(), (dir / "a.mpg").string()}, 3, "is a folder"},
      {{(dir / "notes.avi").string(), (dir / "existing.mpg").string()}, 3,
       "is not a media file ffmpeg can read"},
      {{clip, clip}, 2, "is the input file itself"},
      {{clip, (dir / "no such folder" / "a.mpg").string()}, 5, "does not exist"},
  };
  for (const Case& k : cases) {
    ProgramRun r = RunProgram(adapterPath().string(), k.args);
    // The exit code is optional, so a crash or a timeout also fails here instead of passing for
    // some code.
    EXPECT_EQ(r.exitCode, k.code) << r.err;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
  }
  // The failing cases share the name a.mpg, so one look after the loop covers them together.
  EXPECT_FALSE(fs::exists(dir / "a.mpg"));
  EXPECT_EQ(readFile(dir / "existing.mpg"), "keep me");
  // Nothing but the two files made above is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(EncoderAdapter, NoOutputNameWritesBesideTheInput) {
  TempDir dir;
  fs::copy_file(mediaFile("clip.avi"), dir / "-dash clip.avi");
  // What follows "--" is taken as a file name. With no second name, the output goes into the
  // input's folder, with .mpg in place of .avi.
  ProgramRun r = RunProgram(adapterPath().string(), {"-n", "--", (dir / "-dash clip.avi").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "-dash clip.mpg"));
  EXPECT_NE(r.out.find("no output name given"), std::string::npos);
}

TEST(EncoderAdapter, JointStereoIsWrittenForAStereoInput) {
  TempDir dir;
  const fs::path stereo = dir / "stereo.avi";
  // Two different noise channels: at a low rate the encoder needs joint stereo to fit them.
  ProgramRun made = RunProgram(
      "ffmpeg", {"-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                 "testsrc=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
                 "anoisesrc=sample_rate=44100:duration=1:seed=1", "-f", "lavfi", "-i",
                 "anoisesrc=sample_rate=44100:duration=1:seed=2", "-filter_complex",
                 "[1:a][2:a]amerge=inputs=2[a]", "-map", "0:v", "-map", "[a]", "-c:v", "mpeg4",
                 "-c:a", "pcm_s16le", "-shortest", stereo.string()});
  // Stopping here keeps a failure to make the input from looking like a fault of the adapter.
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const fs::path out = dir / "joint.mpg";
  ProgramRun r = RunProgram(adapterPath().string(),
                            {"-j", "-m", "0", "-s", "1200", "-y", "20", "-l", "2", "-a", "64",
                             stereo.string(), out.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto f = Probe(out);
  EXPECT_EQ(f["audio.channels"], "2");
  EXPECT_EQ(f["audio.bit_rate"], "64000");
  // The mode field of the first audio frame header: 01 is joint stereo.
  const fs::path audio = dir / "joint.mp2";
  // The audio is copied, not encoded again, so the header bytes examined below are the ones in the
  // adapter's output.
  ProgramRun copied = RunProgram("ffmpeg", {"-hide_banner", "-nostdin", "-loglevel", "error", "-i",
                                            out.string(), "-map", "0:a", "-c", "copy", "-f", "mp2",
                                            audio.string()});
  ASSERT_EQ(copied.exitCode, 0) << copied.err;
  const std::string bytes = readFile(audio);
  // An MPEG audio frame header is four bytes long and begins with a byte of set bits, which the
  // next check uses to confirm that a frame starts here.
  ASSERT_GE(bytes.size(), 4u);
  ASSERT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  // The skip comes this late on purpose of order: channels and bit rate are checked with either
  // encoder, and only the mode bits depend on libtwolame.
  if (r.out.find("no libtwolame") != std::string::npos) GTEST_SKIP() << "ffmpeg without libtwolame";
  // The mode is the top two bits of the fourth byte: 0x64 shifted right by six gives 1, while
  // 0x04, plain stereo, gives 0.
  EXPECT_EQ(static_cast<unsigned char>(bytes[3]) >> 6, 1);
}

TEST(EncoderAdapter, IgnoringErrorsGetsThroughATruncatedInput) {
  TempDir dir;
  const std::string whole = readFile(mediaFile("clip.avi"));
  const fs::path cut = dir / "cut.avi";
  // Multiplying before dividing matters in whole numbers: 1000 * 6 / 10 is 600, but 6 / 10 taken
  // first would be 0 and leave an empty file.
  writeFile(cut, whole.substr(0, whole.size() * 6 / 10));
  // Without "-e" the damage must end the run and leave no partial file; the same input with "-e"
  // further down must still give a video.
  ProgramRun strict = RunProgram(adapterPath().string(), {"-m", "0", cut.string(), (dir / "a.mpg").string()});
  EXPECT_EQ(strict.exitCode, 5) << strict.err;
  EXPECT_NE(strict.err.find("no output was written"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "a.mpg"));
  ProgramRun lenient = RunProgram(adapterPath().string(), {"-e", "-m", "0", cut.string(), (dir / "b.mpg").string()});
  EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
  EXPECT_EQ(Probe(dir / "b.mpg")["video.codec_name"], "mpeg1video");
}

// A file ffprobe refuses at once, given many times over: the encoder notices each end of the probe
// as it comes, whatever the moment of the end is in its own round of looking and waiting, and
// reports the input it cannot read instead of waiting out the probe's time bound.
TEST(EncoderAdapter, AProbeThatEndsAtOnceIsNoticedEveryTime) {
  TempDir dir;
  writeFile(dir / "notes.avi", "this is not a video");
  for (int i = 0; i < 40; ++i) {
    ProgramRun r = RunProgram(adapterPath().string(), {(dir / "notes.avi").string(), (dir / "a.mpg").string()}, 30000);
    // ASSERT stops at the first failed round; otherwise an adapter that hangs could use up the 30
    // second limit forty times.
    ASSERT_EQ(r.exitCode, 3) << "run " << i << ": " << r.err;
    ASSERT_NE(r.err.find("is not a media file ffmpeg can read"), std::string::npos) << r.err;
  }
}

TEST(EncoderAdapter, MissingFfmpegIsReported) {
  TempDir dir;
  // The folder "empty" is never created, so the PATH handed to the adapter leads to no programs
  // and its search for ffprobe must fail.
  ProgramRun r = RunProgram(adapterPath().string(),
                            {mediaFile("clip.avi").string(), (dir / "a.mpg").string()}, 60000,
                            (dir / "empty").string());
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_NE(r.err.find("ffprobe was not found on PATH; install the ffmpeg package"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "a.mpg"));
}

// A file whose name looks like one of ffmpeg's protocols is read as the file it is.
TEST(EncoderAdapter, InputNamesThatLookLikeProtocolsAreFiles) {
  for (const std::string name : {"pipe:0", "data:x.avi", "subfile:x.avi"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    fs::copy_file(mediaFile("clip.avi"), dir / name);
    // The bare name is passed and the temporary folder is made the working folder, because with a
    // folder in front the name would no longer begin like a protocol.
    ProgramRun r = RunProgram(adapterPath().string(), DefaultArgs(name, "out.mpg"), 60000, "",
                              dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The file is examined only after a successful run, and the loop goes on to the next name
    // either way.
    if (r.exitCode == 0) ExpectDefaultMpegOfClip(dir / "out.mpg");
  }
}

// The longest output names a folder allows are written, and nothing else is left beside them.
TEST(EncoderAdapter, LongestOutputNamesAreWritten) {
  const std::string e = "\xC3\xA9";  // é: two bytes
  // The names are 254, 255 and 255 bytes long, 255 being the usual limit on Linux. The third has
  // only 251 characters (243 + 4 + 4) but 243 + 8 + 4 bytes, so counting characters would misjudge
  // it. A working name made by adding to such an output name would be too long to create.
  for (const std::string& name : {std::string(250, 'a') + ".mpg", std::string(251, 'a') + ".mpg",
                                 std::string(243, 'a') + e + e + e + e + ".mpg"}) {
    SCOPED_TRACE(name.size());
    TempDir dir;
    ProgramRun r = RunProgram(adapterPath().string(), DefaultArgs(mediaFile("clip.avi"), dir / name));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (r.exitCode == 0) ExpectDefaultMpegOfClip(dir / name);
    // A single entry means that a working file, under whatever name, is gone as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}
