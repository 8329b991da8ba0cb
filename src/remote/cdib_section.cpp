/*
 * Keeps a 24-bit bitmap in a byte vector, exchanges pixels with QImage, fills it with noise and
 * resamples it. Create sets the size and zeroes the bytes, and the other methods work within that
 * size. The methods that speak of image rows turn row r into stored line height_ - 1 - r, while
 * noise and resampling walk the stored lines directly. An empty vector means there are no pixels,
 * and copying, painting and noise then do nothing.
 */
#include "remote/cdib_section.h"

#include "base/numeric.h"

#include <QImage>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <random>

namespace vyro {

bool cDIBSection::Create(int32_t Width, int32_t Height) {
  // The old pixels go before the size is checked, so a refused size leaves the bitmap empty.
  ClearUp();
  if (Width <= 0 || Height <= 0 || Width > 32767 || Height > 32767) return false;
  width_ = Width;
  height_ = Height;
  // Width 5 gives (15 + 3) & ~3 = 16 bytes a line, one of them padding. The product is taken in
  // size_t because the largest size needs about 3.2 billion bytes, more than int32_t holds.
  bits_.assign(size_t(BytesPerScanLine()) * size_t(Height), 0);
  return true;
}

void cDIBSection::CreateFromPicture(const QImage& picture) {
  if (picture.isNull() || !Create(picture.width(), picture.height())) return;
  LoadPictureBlt(picture, 0, 0, -1, -1);
}

void cDIBSection::LoadPictureBlt(const QImage& source, int32_t SrcLeft, int32_t SrcTop, int32_t Width, int32_t Height) {
  if (bits_.empty() || source.isNull()) return;
  if (Width < 0) Width = width_;
  if (Height < 0) Height = height_;
  // With 32-bit pixels the line can be read as QRgb whatever the depth of the source.
  const QImage src = source.convertToFormat(QImage::Format_RGB32);
  const int32_t stride = BytesPerScanLine();
  for (int32_t r = 0; r < std::min(Height, height_); ++r) {
    const int32_t sy = SrcTop + r;
    // Where the rectangle reaches outside the source, the bytes here stay as they were.
    if (sy < 0 || sy >= src.height()) continue;
    const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    uint8_t* out = bits_.data() + size_t(height_ - 1 - r) * size_t(stride);
    for (int32_t x = 0; x < std::min(Width, width_); ++x) {
      const int32_t sx = SrcLeft + x;
      if (sx < 0 || sx >= src.width()) continue;
      out[x * 3] = uint8_t(qBlue(line[sx]));
      out[x * 3 + 1] = uint8_t(qGreen(line[sx]));
      out[x * 3 + 2] = uint8_t(qRed(line[sx]));
    }
  }
}

void cDIBSection::PaintPicture(QImage& target, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                               int32_t SrcLeft, int32_t SrcTop) const {
  if (bits_.empty() || target.isNull()) return;
  if (Width < 0) Width = width_;
  if (Height < 0) Height = height_;
  // The rows are written as QRgb below, so a target in another format is replaced by a converted
  // copy.
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
    target = target.convertToFormat(QImage::Format_RGB32);
  for (int32_t r = 0; r < Height; ++r) {
    const int32_t ty = Top + r, sy = SrcTop + r;
    if (ty < 0 || ty >= target.height() || sy < 0 || sy >= height_) continue;
    QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int32_t x = 0; x < Width; ++x) {
      const int32_t tx = Left + x, sx = SrcLeft + x;
      if (tx < 0 || tx >= target.width() || sx < 0 || sx >= width_) continue;
      // The top byte makes the pixel opaque, which matters for a target with alpha.
      line[tx] = 0xFF000000u | PixelAt(sx, sy);
    }
  }
}

uint32_t cDIBSection::PixelAt(int32_t x, int32_t row) const {
  // A place outside the bitmap reads as 0, the same value as a black pixel.
  if (bits_.empty() || x < 0 || x >= width_ || row < 0 || row >= height_) return 0;
  const uint8_t* p = bits_.data() + size_t(height_ - 1 - row) * size_t(BytesPerScanLine()) + size_t(x) * 3;
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

QImage cDIBSection::ToImage() const {
  // An empty bitmap gives a picture of one black pixel, not a null one.
  QImage out(std::max(width_, 1), std::max(height_, 1), QImage::Format_RGB32);
  out.fill(Qt::black);
  PaintPicture(out, 0, 0);
  return out;
}

void cDIBSection::RandomiseBits(bool Grey, double (*random)()) {
  if (bits_.empty()) return;
  static std::mt19937 gen;
  // The seed is the second of the day, so calls within one second give the same noise unless the
  // caller passes its own source.
  gen.seed(uint32_t(QTime::currentTime().msecsSinceStartOfDay() / 1000));
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // The value 0.5 gives 127.5, which rounds to the even 128.
  auto next = [&] { return uint8_t(RoundHalfEven((random ? random() : uniform(gen)) * 255.0)); };
  const int32_t stride = BytesPerScanLine();
  if (Grey) {
    for (int32_t n = 0; n < height_; ++n)
      for (int32_t x = 0; x < width_; ++x) {
        uint8_t* p = bits_.data() + size_t(n) * stride + size_t(x) * 3;
        p[0] = p[1] = p[2] = next();
      }
  } else {
    // Colour noise runs column by column and grey noise line by line, so the order decides which
    // pixel gets which value of a given source.
    for (int32_t x = 0; x < width_; ++x)
      for (int32_t n = 0; n < height_; ++n) {
        uint8_t* p = bits_.data() + size_t(n) * stride + size_t(x) * 3;
        p[0] = 0;
        p[1] = next();
        p[2] = next();
      }
  }
}

void cDIBSection::ClearUp() {
  bits_.clear();
  bits_.shrink_to_fit();
  width_ = height_ = 0;
}

std::unique_ptr<cDIBSection> cDIBSection::Resample(int32_t NewHeight, int32_t NewWidth) const {
  auto out = std::make_unique<cDIBSection>();
  // Create takes the width first, the reverse of this method's own order.
  if (!out->Create(NewWidth, NewHeight)) return nullptr;
  if (NewWidth == width_ && NewHeight == height_)
    out->bits_ = bits_;
  else
    ResampleInto(*out);
  return out;
}

bool cDIBSection::ResampleInto(cDIBSection& dest) const {
  if (bits_.empty()) return false;
  // From 4 to 6 columns the step is 3 / 6 = 0.5, so column 5 reads at 2.5, halfway between source
  // columns 2 and 3.
  const float xStep = float(width_ - 1) / float(dest.width_);
  const float yStep = float(height_ - 1) / float(dest.height_);
  const int32_t sStride = BytesPerScanLine(), dStride = dest.BytesPerScanLine();
  auto value = [&](int32_t x, int32_t y, int c) {
    // A neighbour beyond the bitmap has weight 0: the edge pixel is read again in its place.
    x = std::min(x, width_ - 1);
    y = std::min(y, height_ - 1);
    return double(bits_[size_t(y) * sStride + size_t(x) * 3 + c]);
  };
  for (int32_t y = 0; y < dest.height_; ++y) {
    const float fy = float(y) * yStep;
    const int32_t iy = int32_t(std::floor(fy));
    const double dy = double(fy) - iy;
    for (int32_t x = 0; x < dest.width_; ++x) {
      const float fx = float(x) * xStep;
      const int32_t ix = int32_t(std::floor(fx));
      const double dx = double(fx) - ix;
      uint8_t* out = dest.bits_.data() + size_t(y) * dStride + size_t(x) * 3;
      for (int c = 0; c < 3; ++c) {
        // The two vertical blends are rounded before the horizontal one: halfway between 10 and 13
        // is 11.5, which goes on as 12.
        const double left = RoundHalfEven((1 - dy) * value(ix, iy, c) + dy * value(ix, iy + 1, c));
        const double right = RoundHalfEven((1 - dy) * value(ix + 1, iy, c) + dy * value(ix + 1, iy + 1, c));
        out[c] = uint8_t(std::clamp(RoundHalfEven((1 - dx) * left + dx * right), 0.0, 255.0));
      }
    }
  }
  return false;
}

}  // namespace vyro
