// The remote control's drawing: one frame of the sound-level animation at its largest count of
// level-table sprites (121, two raster copies each), against the tick it must fit in (40 ms for CD
// audio), with Qt's plain drawing of the same pre-masked sprites as the peer; and the shape of the
// remote's 321 x 202 face from its picture, against Qt's own mask from the same picture.
// Usage: remote_bench [Google Benchmark's options, e.g. --benchmark_min_time=0.01]
#include "base/folders.h"
#include "common/benchmark_times.h"
#include "remote/cdib_section.h"
#include "remote/cdib_section_region.h"
#include "remote/effects.h"
#include "remote/remote_art.h"
#include "remote/remote_state.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_SpriteFrame(benchmark::State& state) {
  vyro::Effects& e = vyro::EffectsWindow();
  e.Random = [] { return 0.37; };
  e.Form_Load();
  e.speed = 30;
  e.count = int16_t(state.range(0));
  for (auto _ : state) e.fullspeed();
  state.counters["sprites"] = double(e.count + 1);
}
BENCHMARK(BM_SpriteFrame)->Arg(120)->Arg(200)->Unit(benchmark::kMicrosecond);

// The peer: the same number of 27 x 27 sprites, drawn with alpha (no mask pass) onto a cleared
// surface of the same size.
void BM_QtSpriteFrame(benchmark::State& state) {
  const QImage sheet = vyro::remote::PaintNoteSprite(3);
  QImage sprite(27, 27, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 27; ++y)
    for (int x = 0; x < 27; ++x)
      sprite.setPixel(x, y, (sheet.pixel(27 + x, y) & 0xFFFFFF) == 0 ? sheet.pixel(x, y) | 0xFF000000u : 0u);
  QImage surface(134, 101, QImage::Format_RGB32);
  const int n = int(state.range(0)) + 1;
  int shift = 0;
  for (auto _ : state) {
    surface.fill(Qt::black);
    QPainter p(&surface);
    for (int i = 0; i < n; ++i) p.drawImage(QPoint((i * 7 + shift) % 104, (i * 13 + shift) % 71), sprite);
    ++shift;
  }
}
BENCHMARK(BM_QtSpriteFrame)->Arg(120)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RemoteShape(benchmark::State& state) {
  const QImage face = vyro::remote::PaintRemoteFace();
  for (auto _ : state) {
    vyro::cDIBSection dib;
    dib.CreateFromPicture(face);
    vyro::cDIBSectionRegion r;
    r.Create(dib, 0);
    benchmark::DoNotOptimize(r.Region()->rectCount());
  }
}
BENCHMARK(BM_RemoteShape)->Unit(benchmark::kMicrosecond);

void BM_QtMaskShape(benchmark::State& state) {
  const QImage face = vyro::remote::PaintRemoteFace();
  for (auto _ : state) {
    const QRegion r(QBitmap::fromImage(face.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor)));
    benchmark::DoNotOptimize(r.rectCount());
  }
}
BENCHMARK(BM_QtMaskShape)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  vyro::bench::TimesReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  const auto& t = report.wall;
  // A frame is drawn in the 40 ms tick of the animation, beside all else the program does then.
  constexpr double kTenthOfTickUs = 4000;
  for (const char* sprites : {"120", "200"}) {
    const std::string ours = std::string("BM_SpriteFrame/") + sprites;
    const std::string qt = std::string("BM_QtSpriteFrame/") + sprites;
    if (report.Have(ours, qt) && t.at(qt) > 0)
      std::printf("frame of %d sprites: %.0f us, %.2fx Qt's drawing; goal within a tenth of the 40 ms tick (%.0f us): %s\n",
                  std::atoi(sprites) + 1, t.at(ours), t.at(ours) / t.at(qt), kTenthOfTickUs,
                  vyro::bench::Verdict(t.at(ours) <= kTenthOfTickUs));
  }
  if (report.Have("BM_RemoteShape", "BM_QtMaskShape") && t.at("BM_QtMaskShape") > 0) {
    const double ratio = t.at("BM_RemoteShape") / t.at("BM_QtMaskShape");
    std::printf("the remote's shape: %.0f us, %.2fx Qt's mask; goal at most 2x: %s\n", t.at("BM_RemoteShape"), ratio,
                vyro::bench::Verdict(ratio <= 2.0));
  }
  std::fflush(stdout);
  vyro::ResetRemoteWindows();
  benchmark::Shutdown();
  return 0;
}
