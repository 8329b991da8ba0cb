#pragma once
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyro {

class cDIBSection;

// Region data as the window system writes it (little-endian): a 32-byte header (header size 32,
// type 1, count of rectangles, size of the rectangle buffer, bounding rectangle) and then the
// rectangles, each left, top, right, bottom (right and bottom exclusive).
std::vector<uint8_t> RegionDataOf(const QRegion& region);
// The region of such data; nullopt for data that is short, has another header size or type, or
// a rectangle count that does not fit its length. Rectangles without area are skipped.
std::optional<QRegion> RegionFromData(const uint8_t* data, size_t size);

// cDIBSectionRegion: a window shape from a bitmap (its rectangle without every pixel of one
// colour), given to windows as their mask (each window holds its own copy), saved to and loaded
// from region data. Errors are vyro::Error under the source "<program>.cDIBSectionRegion".
class cDIBSectionRegion {
 public:
  static constexpr int32_t kNoRegion = 26010, kNoSize = 26011, kNoData = 26012, kNoLibrary = 26013,
                           kNoResource = 26014;

  cDIBSectionRegion() = default;
  ~cDIBSectionRegion() { Destroy(); }
  cDIBSectionRegion(const cDIBSectionRegion&) = delete;
  cDIBSectionRegion& operator=(const cDIBSectionRegion&) = delete;

  bool Applied(QWidget* hWnd) const { return IndexForHwnd(hWnd) > 0; }
  // True: the window joins the list (once) and takes the region as its mask; false: its mask is
  // taken away and it leaves the list.
  void Applied(QWidget* hWnd, bool State);
  int32_t AppliedToCount() const { return int32_t(applied_.size()); }
  // The window at a 1-based place of the list; null outside 1..AppliedToCount.
  QWidget* hWndForIndex(int32_t Index) const;
  void Destroy();
  // The bitmap's rectangle without its pixels of `TransparentColour` (0x00BBGGRR), built from
  // one-pixel-wide vertical strips. A bitmap without pixels gives no region.
  void Create(const cDIBSection& bitmap, uint32_t TransparentColour);
  bool Save(const std::string& FileName) const;
  bool LoadFromFile(const std::string& FileName);
  // No resource libraries here: a library name gives error 26013; an empty one reads the
  // program's resource ":/rcdata/<id>".
  bool LoadFromResource(const std::string& Id, const std::string& LibraryFileName = "");

  // The region held (nullopt when none).
  const std::optional<QRegion>& Region() const { return region_; }
  static std::string ErrorSource();

 private:
  int32_t IndexForHwnd(QWidget* hWnd) const;
  void UnapplyAll();
  bool CreateFromRegionData(const std::vector<uint8_t>& bytes);

  std::optional<QRegion> region_;
  std::vector<QPointer<QWidget>> applied_;
};

}  // namespace vyro
