/*
 * Starts outside programs for the converter tests and turns what they print into values a test can
 * compare. RunProgram is the base: it waits a bounded time and returns the exit code and both
 * output streams. Probe and DecodesCleanly build on it with ffprobe and ffmpeg, and
 * ExpectDefaultMpegOfClip combines those two into one check of a finished file. Failure to run is
 * carried in the results, as an absent exit code or an empty map, so the calling test has to check
 * for it.
 */
#pragma once
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Running the encoder adapter and ffprobe from tests: argument vectors, bounded waits.
namespace vyro::test {

inline std::filesystem::path binDir() {
  // getenv gives null for an unset variable, and a path must not be built from null. The empty
  // folder then leaves adapterPath as the bare program name.
  const char* d = std::getenv("VYRO_BIN_DIR");
  return d ? d : "";
}

inline std::filesystem::path adapterPath() { return binDir() / "CorvidAviCompress"; }

struct ProgramRun {
  std::optional<int> exitCode;  // nullopt: did not start, crashed or timed out
  std::string out;
  std::string err;
};

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             int timeoutMs = 60000, const std::string& pathVariable = "",
                             const std::filesystem::path& workingFolder = {}) {
  QProcess p;
  if (!workingFolder.empty()) p.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
  if (!pathVariable.empty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only PATH is replaced; the child keeps the rest of the test's environment.
    env.insert("PATH", QString::fromStdString(pathVariable));
    p.setProcessEnvironment(env);
  }
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  p.start(QString::fromStdString(program), list);
  ProgramRun r;
  if (!p.waitForStarted(10000)) return r;
  // Closing the child's standard input lets a program that reads it see the end at once instead of
  // waiting until the timeout.
  p.closeWriteChannel();
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    // The second wait collects the killed process before the QProcess object is destroyed. Output
    // gathered up to then is dropped.
    p.waitForFinished(5000);
    return r;
  }
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  // After a crash exitCode() means nothing, so the field stays empty and a comparison with a
  // number fails.
  if (p.exitStatus() == QProcess::NormalExit) r.exitCode = p.exitCode();
  return r;
}

// The facts of an MPEG file as ffprobe reports them: "format.format_name", "video.codec_name",
// "video.width", "audio.bit_rate", ...
inline std::map<std::string, std::string> Probe(const std::filesystem::path& file) {
  ProgramRun r = RunProgram("ffprobe", {"-v", "error", "-show_entries",
                                 "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,"
                                 "channels,bit_rate:format=format_name,duration",
                                 "-of", "flat", "--", file.string()});
  std::map<std::string, std::string> facts;
  if (!r.exitCode || *r.exitCode != 0) return facts;
  // Lines like: streams.stream.0.codec_type="video"
  std::map<std::string, std::string> raw;
  size_t pos = 0;
  while (pos < r.out.size()) {
    size_t end = r.out.find('\n', pos);
    // A last line without a line break is still read.
    if (end == std::string::npos) end = r.out.size();
    std::string line = r.out.substr(pos, end - pos);
    pos = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    raw[line.substr(0, eq)] = value;
  }
  // This needs a second pass because a stream's codec_type can be printed after its other entries.
  for (const auto& [key, value] : raw) {
    if (key.rfind("format.", 0) == 0) facts[key] = value;
    // The prefix is 15 characters long, so the index starts at 15: "streams.stream.0.width" gives
    // index "0" and, for a video stream, the fact "video.width". With two streams of one type, the
    // later key overwrites the earlier.
    if (key.rfind("streams.stream.", 0) == 0 && key.size() > 15) {
      const size_t dot = key.find('.', 15);
      const std::string index = key.substr(15, dot - 15);
      // Indexing may add an entry while the loop walks this map; inserting into a std::map leaves
      // its iterators valid.
      const std::string type = raw["streams.stream." + index + ".codec_type"];
      facts[type + "." + key.substr(dot + 1)] = value;
    }
  }
  return facts;
}

// True when ffmpeg decodes every frame of the file without an error.
inline bool DecodesCleanly(const std::filesystem::path& file) {
  ProgramRun r = RunProgram("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-xerror", "-i",
                                file.string(), "-f", "null", "-"});
  // Both are needed: ffmpeg prints only errors at this level, so text on the error stream counts
  // as a failure even when the exit code is 0.
  return r.exitCode == 0 && r.err.empty();
}

// The MPEG file the default settings make of the generated clip.avi (320x240 at 25 frames/s, two
// seconds): an MPEG-1 system stream at the default rates that decodes without an error.
inline void ExpectDefaultMpegOfClip(const std::filesystem::path& out) {
  // A failed ASSERT leaves this function only; the calling test goes on after it.
  ASSERT_TRUE(std::filesystem::exists(out)) << out;
  auto f = Probe(out);
  EXPECT_EQ(f["format.format_name"], "mpeg");
  EXPECT_EQ(f["video.codec_name"], "mpeg1video");
  EXPECT_EQ(f["video.width"], "320");
  EXPECT_EQ(f["video.height"], "240");
  EXPECT_EQ(f["video.r_frame_rate"], "25/1");
  EXPECT_EQ(f["video.bit_rate"], "1036000");
  EXPECT_EQ(f["audio.codec_name"], "mp2");
  EXPECT_EQ(f["audio.bit_rate"], "128000");
  EXPECT_EQ(f["audio.sample_rate"], "44100");
  EXPECT_NEAR(std::stod(f["format.duration"]), 2.0, 0.1);
  EXPECT_TRUE(DecodesCleanly(out));
}

}  // namespace vyro::test
