#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class QImage;

namespace vyro {

// cDIBSection: an off-screen 24-bit bitmap whose pixel bytes are read and written in place.
// Rows are stored bottom-up: scan line n holds image row Height-1-n; each line is
// BytesPerScanLine() bytes ((Width*3+3) with the low two bits cleared), pixels as blue, green,
// red, and the bytes after the last pixel of a line are padding. A picture's pixels come in
// through CreateFromPicture; LoadPictureBlt and PaintPicture copy rectangles in and out.
class cDIBSection {
 public:
  cDIBSection() = default;
  ~cDIBSection() { ClearUp(); }
  cDIBSection(const cDIBSection&) = delete;
  cDIBSection& operator=(const cDIBSection&) = delete;

  // A blank (black) bitmap of this size; false (and empty) for a size that is not positive.
  bool Create(int32_t Width, int32_t Height);
  // The picture's pixels at its own size, whatever its depth; empty when the picture is null.
  void CreateFromPicture(const QImage& picture);
  static int32_t BytesPerScanLineFor(int32_t width) { return (width * 3 + 3) & ~3; }
  int32_t BytesPerScanLine() const { return BytesPerScanLineFor(width_); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // First byte of the pixel bits; null while empty.
  uint8_t* DIBSectionBitsPtr() { return bits_.empty() ? nullptr : bits_.data(); }
  const uint8_t* DIBSectionBitsPtr() const { return bits_.empty() ? nullptr : bits_.data(); }
  // Copies a rectangle of `source` (from Left, Top) to this bitmap's 0, 0; a width or height below
  // 0 means this bitmap's own.
  void LoadPictureBlt(const QImage& source, int32_t SrcLeft, int32_t SrcTop, int32_t Width = -1, int32_t Height = -1);
  // Copies this bitmap's rectangle from (SrcLeft, SrcTop) onto `target` at (Left, Top); a width
  // or height below 0 means this bitmap's own.
  void PaintPicture(QImage& target, int32_t Left, int32_t Top, int32_t Width = -1, int32_t Height = -1,
                    int32_t SrcLeft = 0, int32_t SrcTop = 0) const;
  // Noise: grey (one value on all three bytes of a pixel) or blue 0 with random green and red.
  // `random` gives values in [0, 1).
  void RandomiseBits(bool Grey, double (*random)() = nullptr);
  void ClearUp();
  // A new bitmap of NewHeight x NewWidth (height first), bilinear; the same size is a straight
  // copy. Null when the new bitmap cannot be made.
  std::unique_ptr<cDIBSection> Resample(int32_t NewHeight, int32_t NewWidth) const;

  // The pixel at image row `row` (0 = top), column `x`, as 0x00RRGGBB (for tests and painting).
  uint32_t PixelAt(int32_t x, int32_t row) const;
  // The bitmap as a picture.
  QImage ToImage() const;

 private:
  bool ResampleInto(cDIBSection& dest) const;

  int32_t width_ = 0, height_ = 0;
  std::vector<uint8_t> bits_;
};

}  // namespace vyro
