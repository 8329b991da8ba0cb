// Reading the frame header, the information text and the ID3v1 tag of 10,000 generated MP3 files,
// against TagLib reading the same files in the same run, and against the floor of that work: the
// open, the read of the same bytes our reader reads (the last 128, then the audio before them)
// and the close of the same files. Prints our time as a ratio of each.
// Usage: tools_mp3_bench [FILES] [SECONDS]   (defaults 10000 files, at least 2 s of rounds a side)
#include "common/benchmark_times.h"
#include "common/scratch_folder.h"
#include "tools/mp3_file.h"

#include <benchmark/benchmark.h>
#include <taglib/audioproperties.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> gFiles;
std::vector<int64_t> gSizes;

// One MPEG-1 Layer III frame at 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes of silence.
std::string frame() {
  std::string f(417, '\0');
  f[0] = char(0xFF), f[1] = char(0xFB), f[2] = char(0x90), f[3] = char(0x64);
  return f;
}

std::string field(const std::string& text, size_t width) {
  std::string f = text.substr(0, width);
  f.resize(width, ' ');
  return f;
}

void makeFiles(const fs::path& folder, int count) {
  std::string audio;
  for (int i = 0; i < 12; ++i) audio += frame();
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    std::string tag = "TAG" + field("Title " + n, 30) + field("Artist " + n, 30) +
                      field("Album " + std::to_string(i / 12), 30) + field(std::to_string(1970 + i % 50), 4) +
                      field("generated", 30) + char(i % 148);
    fs::path p = folder / ("song" + n + ".mp3");
    std::ofstream(p, std::ios::binary) << audio << tag;
    gFiles.push_back(p.string());
    gSizes.push_back(int64_t(audio.size() + tag.size()));
  }
}

void BM_Ours(benchmark::State& state) {
  size_t checksum = 0;
  for (auto _ : state) {
    vyro::cIDV3 f;
    for (const auto& name : gFiles) {
      f.Filename(name);
      checksum += f.InfoString().size() + f.Title().size() + f.Artist().size() + f.Album().size() +
                  f.Year().size() + f.Comments().size() + f.Genre() + size_t(f.Kbits()) + size_t(f.Hz());
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(gFiles.size()));
}

void BM_TagLib(benchmark::State& state) {
  size_t checksum = 0;
  for (auto _ : state) {
    for (const auto& name : gFiles) {
      TagLib::MPEG::File f(name.c_str(), true, TagLib::AudioProperties::Fast);
      TagLib::Tag* t = f.tag();
      TagLib::AudioProperties* a = f.audioProperties();
      checksum += t->title().size() + t->artist().size() + t->album().size() + t->year() +
                  t->comment().size() + t->genre().size();
      if (a) checksum += size_t(a->bitrate() + a->sampleRate() + a->channels() + a->lengthInSeconds());
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(gFiles.size()));
}

// The system calls alone: no parsing, nothing kept but a checksum of the bytes.
void BM_Floor(benchmark::State& state) {
  size_t checksum = 0;
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    for (size_t i = 0; i < gFiles.size(); ++i) {
      const int fd = ::open(gFiles[i].c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) std::abort();
      const int64_t tagAt = gSizes[i] - 128;
      checksum += size_t(::pread(fd, buffer.data(), 128, tagAt));
      checksum += size_t(::pread(fd, buffer.data(), size_t(tagAt), 0));
      ::close(fd);
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(gFiles.size()));
}

}  // namespace

int main(int argc, char** argv) {
  vyro::bench::ScratchFolder folder("vyro-mp3-bench");
  benchmark::Initialize(&argc, argv);
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const double seconds = argc > 2 ? std::max(0.001, std::atof(argv[2])) : 2.0;
  makeFiles(folder.path(), count);
  for (const auto& [name, fn] : {std::pair{"BM_Ours", &BM_Ours}, std::pair{"BM_TagLib", &BM_TagLib}, std::pair{"BM_Floor", &BM_Floor}})
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->MinTime(seconds);
  // Both readers see the same facts before they are timed.
  const std::string& sample = gFiles[gFiles.size() / 2];
  vyro::cIDV3 ours;
  ours.Filename(sample);
  TagLib::MPEG::File theirs(sample.c_str());
  if (ours.Title() != theirs.tag()->title().to8Bit(true) || ours.Kbits() != theirs.audioProperties()->bitrate() ||
      ours.Hz() != theirs.audioProperties()->sampleRate()) {
    std::fprintf(stderr, "the two readers disagree on %s\n", sample.c_str());
    return 1;
  }
  vyro::bench::TimesReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  const auto& t = report.wall;
  const auto& c = report.cpu;
  std::printf("%d files\n", count);
  // On a busy machine the wall times of runs made one after the other drift apart; the processor
  // times stay comparable, and decide.
  if (report.Have("BM_Ours", "BM_Floor") && t.at("BM_Floor") > 0 && c.at("BM_Floor") > 0)
    std::printf("ours / floor (open, read of the same bytes, close): %.2fx wall, %.2fx processor (goal at most 1.5x: %s)\n",
                t.at("BM_Ours") / t.at("BM_Floor"), c.at("BM_Ours") / c.at("BM_Floor"),
                vyro::bench::Verdict(c.at("BM_Ours") / c.at("BM_Floor") <= 1.5));
  if (report.Have("BM_Ours", "BM_TagLib") && t.at("BM_Ours") > 0)
    std::printf("TagLib / ours: %.2fx\n", t.at("BM_TagLib") / t.at("BM_Ours"));
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}
