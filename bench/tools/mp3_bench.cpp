// Reading the frame header, the information text and the ID3v1 tag of 10,000 generated MP3 files,
// against TagLib reading the same files in the same run.
#include "tools/mp3_file.h"

#include <benchmark/benchmark.h>
#include <taglib/audioproperties.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 10000;
std::vector<std::string> gFiles;
fs::path gFolder;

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

void makeFiles() {
  std::string pattern = (fs::temp_directory_path() / "vyro-mp3-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  gFolder = pattern;
  std::string audio;
  for (int i = 0; i < 12; ++i) audio += frame();
  for (int i = 0; i < FileCount; ++i) {
    std::string n = std::to_string(i);
    std::string tag = "TAG" + field("Title " + n, 30) + field("Artist " + n, 30) +
                      field("Album " + std::to_string(i / 12), 30) + field(std::to_string(1970 + i % 50), 4) +
                      field("generated", 30) + char(i % 148);
    fs::path p = gFolder / ("song" + n + ".mp3");
    std::ofstream(p, std::ios::binary) << audio << tag;
    gFiles.push_back(p.string());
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
  state.SetItemsProcessed(int64_t(state.iterations()) * FileCount);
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
  state.SetItemsProcessed(int64_t(state.iterations()) * FileCount);
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TagLib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  makeFiles();
  // Both readers see the same facts before they are timed.
  vyro::cIDV3 ours;
  ours.Filename(gFiles[7]);
  TagLib::MPEG::File theirs(gFiles[7].c_str());
  if (ours.Title() != theirs.tag()->title().to8Bit(true) || ours.Kbits() != theirs.audioProperties()->bitrate() ||
      ours.Hz() != theirs.audioProperties()->sampleRate()) {
    std::fprintf(stderr, "the two readers disagree on %s\n", gFiles[7].c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(gFolder, ec);
  return 0;
}
