/*
 * Builds a window shape from a bitmap, sets it as the mask of the windows in its list, and stores
 * it as region data. Create and a successful read of a file or resource both begin with Destroy,
 * which takes the masks away and empties the list, so windows have to be applied again after a new
 * shape. Files and resources share one path through RegionFromData, which rejects malformed data
 * by returning nothing; other failures are raised as Error.
 */
#include "remote/cdib_section_region.h"

#include "base/error.h"
#include "remote/cdib_section.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vyro {
namespace {

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kRectangles = 1;
constexpr int32_t kFileAccess = 75;

// Writes the low byte first on every machine, so 32 becomes the bytes 32, 0, 0, 0. The wide
// parameter lets callers add or multiply without overflow; only the low 32 bits are written.
void PutLong(std::vector<uint8_t>& out, int64_t v) {
  const uint32_t u = uint32_t(int32_t(v));
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}
uint32_t GetULong(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t GetLong(const uint8_t* p) { return int32_t(GetULong(p)); }

[[noreturn]] void Raise(int32_t number, const std::string& text) {
  throw Error(number, text, cDIBSectionRegion::ErrorSource());
}

}  // namespace

std::vector<uint8_t> RegionDataOf(const QRegion& region) {
  std::vector<uint8_t> out;
  const int n = region.rectCount();
  // Two rectangles take 32 + 2 * 16 = 64 bytes.
  out.reserve(kHeaderSize + size_t(n) * 16);
  PutLong(out, kHeaderSize);
  PutLong(out, kRectangles);
  PutLong(out, n);
  PutLong(out, int64_t(n) * 16);
  const QRect b = region.boundingRect();
  auto putRect = [&](const QRect& r) {
    PutLong(out, r.x());
    PutLong(out, r.y());
    // The stored right edge is exclusive, while QRect::right() is one less: x 10 with width 5 is
    // stored as 15.
    PutLong(out, int64_t(r.x()) + r.width());
    PutLong(out, int64_t(r.y()) + r.height());
  };
  if (n == 0)
    putRect(QRect());
  else
    putRect(b);
  for (const QRect& r : region) putRect(r);
  return out;
}

std::optional<QRegion> RegionFromData(const uint8_t* data, size_t size) {
  if (!data || size < kHeaderSize) return std::nullopt;
  if (GetULong(data) != kHeaderSize || GetULong(data + 4) != kRectangles) return std::nullopt;
  const uint64_t count = GetULong(data + 8);
  // Dividing the room left, instead of multiplying the count, keeps a huge count from overflowing.
  // With 64 bytes there is room for (64 - 32) / 16 = 2 rectangles.
  if (count > (size - kHeaderSize) / 16) return std::nullopt;
  // Rectangles as the window system keeps them come in bands (top to bottom, left to right);
  // collecting each band's rectangles first keeps the union cheap.
  QRegion region;
  QRegion band;
  // No clamped coordinate can equal this start value, so the first rectangle always opens a band.
  int32_t bandTop = std::numeric_limits<int32_t>::min(), bandBottom = bandTop;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* p = data + kHeaderSize + i * 16;
    const int64_t l = GetLong(p), t = GetLong(p + 4), r = GetLong(p + 8), b = GetLong(p + 12);
    if (r <= l || b <= t) continue;
    // QRect holds sizes as int: keep coordinates within what it can carry.
    constexpr int64_t lim = 1 << 28;
    // With edges held to 2^28 either way, a width or height is at most 2^29 and fits an int.
    const int64_t cl = std::clamp<int64_t>(l, -lim, lim), ct = std::clamp<int64_t>(t, -lim, lim);
    const int64_t cr = std::clamp<int64_t>(r, -lim, lim), cb = std::clamp<int64_t>(b, -lim, lim);
    // A rectangle wholly beyond the limit has both edges clamped to the same value and drops out
    // here.
    if (cr <= cl || cb <= ct) continue;
    const QRect rect(int(cl), int(ct), int(cr - cl), int(cb - ct));
    // A change of top or bottom closes the band. Rectangles in another order give the same region,
    // only with more unions.
    if (ct != bandTop || cb != bandBottom) {
      region += band;
      band = QRegion();
      bandTop = int32_t(ct);
      bandBottom = int32_t(cb);
    }
    band += rect;
  }
  region += band;
  return region;
}

std::string cDIBSectionRegion::ErrorSource() {
  std::string exe = "VyroView";
  // Without an application object there is no program path to ask for, and the fixed name stands.
  if (QCoreApplication::instance()) {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!name.isEmpty()) exe = name.toStdString();
  }
  return exe + ".cDIBSectionRegion";
}

void cDIBSectionRegion::Applied(QWidget* hWnd, bool State) {
  if (!hWnd) return;
  const int32_t at = IndexForHwnd(hWnd);
  if (State) {
    // The window joins the list even while no region is held; its mask is then left alone.
    if (at == 0) applied_.emplace_back(hWnd);
    if (region_) hWnd->setMask(*region_);
    return;
  }
  // The mask is cleared also for a window that was never in the list.
  hWnd->clearMask();
  if (at > 0) applied_.erase(applied_.begin() + (at - 1));
}

QWidget* cDIBSectionRegion::hWndForIndex(int32_t Index) const {
  if (Index < 1 || Index > AppliedToCount()) return nullptr;
  return applied_[size_t(Index - 1)];
}

int32_t cDIBSectionRegion::IndexForHwnd(QWidget* hWnd) const {
  for (size_t i = 0; i < applied_.size(); ++i)
    if (applied_[i] == hWnd) return int32_t(i + 1);
  // Places count from 1, which leaves 0 free to mean not in the list.
  return 0;
}

void cDIBSectionRegion::UnapplyAll() {
  for (QPointer<QWidget>& w : applied_)
    if (w) w->clearMask();
  applied_.clear();
}

void cDIBSectionRegion::Destroy() {
  UnapplyAll();
  region_.reset();
}

void cDIBSectionRegion::Create(const cDIBSection& bitmap, uint32_t TransparentColour) {
  Destroy();
  const uint8_t* bits = bitmap.DIBSectionBitsPtr();
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  if (!bits || w <= 0 || h <= 0) return;
  // The colour has red in its low byte: 0x000000FF is pure red, compared with bytes 0, 0, 255 of a
  // pixel.
  const uint8_t red = uint8_t(TransparentColour), green = uint8_t(TransparentColour >> 8),
                blue = uint8_t(TransparentColour >> 16);
  const int32_t stride = bitmap.BytesPerScanLine();
  QRegion region(0, 0, w, h);
  QRegion strips;
  for (int32_t x = 0; x < w; ++x) {
    bool inRun = false;
    int32_t y1 = 0;
    // The highest stored line is the top image row, so y rises from 0 as line falls. In a bitmap 4
    // high with clear rows 1 and 2, the run starts at y1 = 1 and closes at y = 3, giving a strip 2
    // high.
    for (int32_t line = h - 1; line >= 0; --line) {
      const uint8_t* p = bits + size_t(line) * stride + size_t(x) * 3;
      const bool clear = p[0] == blue && p[1] == green && p[2] == red;
      const int32_t y = h - 1 - line;
      if (clear && !inRun) {
        y1 = y;
        inRun = true;
      } else if (!clear && inRun) {
        strips += QRect(x, y1, 1, y - y1);
        inRun = false;
      }
    }
    // A run that reaches the bottom row meets no opaque pixel to close it, so it is closed here.
    if (inRun) strips += QRect(x, y1, 1, h - y1);
  }
  // The strips never overlap and all lie inside the rectangle: XOR takes each one out.
  region_ = region.xored(strips);
}

bool cDIBSectionRegion::Save(const std::string& FileName) const {
  if (!region_) Raise(kNoRegion, "No region to save");
  const std::vector<uint8_t> data = RegionDataOf(*region_);
  if (data.size() < kHeaderSize) Raise(kNoSize, "Unable to determine size of region");
  QFile::remove(QString::fromStdString(FileName));
  QFile f(QString::fromStdString(FileName));
  // A short write counts as a failure just like a file that does not open.
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size())) != qint64(data.size()))
    Raise(kFileAccess, ErrorDescription(kFileAccess).empty() ? "Path/File access error" : ErrorDescription(kFileAccess));
  return true;
}

bool cDIBSectionRegion::LoadFromFile(const std::string& FileName) {
  QFile f(QString::fromStdString(FileName));
  // A file that does not open leaves the present region and masks untouched; one that opens but
  // holds bad data loses them.
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray all = f.readAll();
  return CreateFromRegionData(std::vector<uint8_t>(all.begin(), all.end()));
}

bool cDIBSectionRegion::LoadFromResource(const std::string& Id, const std::string& LibraryFileName) {
  if (!LibraryFileName.empty()) Raise(kNoLibrary, "Can't open DLL for Resource Access");
  QFile f(QStringLiteral(":/rcdata/") + QString::fromStdString(Id));
  // A missing resource raises an error, unlike a missing file, which only returns false. Either
  // way the present region is kept.
  if (!f.exists()) Raise(kNoResource, "Resource with ID " + Id + " could not be found");
  if (!f.open(QIODevice::ReadOnly)) Raise(kNoResource, "Cannot access data for resource with ID " + Id + " could not be found");
  const QByteArray all = f.readAll();
  return CreateFromRegionData(std::vector<uint8_t>(all.begin(), all.end()));
}

bool cDIBSectionRegion::CreateFromRegionData(const std::vector<uint8_t>& bytes) {
  // The old shape goes before the data is checked, so after false no region is held.
  Destroy();
  std::optional<QRegion> r = RegionFromData(bytes.data(), bytes.size());
  if (!r) return false;
  region_ = std::move(*r);
  return true;
}

}  // namespace vyro
