// The bitmap class and the window shape made from it: scan-line layout, resampling, the strips
// cut for the transparent colour, region data written and read back, and the errors.
#include "base/error.h"
#include "remote/cdib_section.h"
#include "remote/cdib_section_region.h"
#include "support/test_support.h"

#include <QFile>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace vyro {
namespace {

// A picture from rows of characters: '.' black, '#' white, 'r' red.
QImage Picture(const std::vector<std::string>& rows) {
  // The width comes from the first row, so the other rows must be at least as long or the loop
  // reads past their end. A character other than '.' and 'r' becomes white.
  QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const char c = rows[size_t(y)][size_t(x)];
      img.setPixel(x, y, c == '.' ? qRgb(0, 0, 0) : c == 'r' ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    }
  return img;
}

// The default colour 0 is black, the '.' of Picture. A picture made only of key pixels still has a
// region, an empty one, so the check for a value holds there too.
QRegion Shape(const std::vector<std::string>& rows, uint32_t colour = 0) {
  cDIBSection dib;
  dib.CreateFromPicture(Picture(rows));
  cDIBSectionRegion r;
  r.Create(dib, colour);
  EXPECT_TRUE(r.Region().has_value());
  return r.Region().value_or(QRegion());
}

// The region the rows mean: every pixel that is not '.'.
QRegion Expected(const std::vector<std::string>& rows) {
  // The region is put together pixel by pixel, independently of the strips the class cuts. QRegion
  // merges the squares, so the comparison is about the area covered.
  QRegion out;
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < int(rows[0].size()); ++x)
      if (rows[size_t(y)][size_t(x)] != '.') out += QRect(x, y, 1, 1);
  return out;
}

TEST(DibSection, ScanLinesArePaddedToFourBytes) {
  // A pixel takes 3 bytes and the line is rounded up to a multiple of 4: width 5 needs 15 and gets
  // 16, while width 4 needs 12 and stays at 12.
  const int expected[] = {4, 8, 12, 12, 16};
  for (int w = 1; w <= 5; ++w) EXPECT_EQ(cDIBSection::BytesPerScanLineFor(w), expected[w - 1]) << w;
  cDIBSection d;
  ASSERT_TRUE(d.Create(5, 3));
  EXPECT_EQ(d.BytesPerScanLine(), 16);
}

TEST(DibSection, RowsAreStoredBottomUpAsBlueGreenRed) {
  QImage img(2, 2, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(10, 20, 30));  // top left
  img.setPixel(1, 0, qRgb(1, 2, 3));
  img.setPixel(0, 1, qRgb(40, 50, 60));  // bottom left
  img.setPixel(1, 1, qRgb(4, 5, 6));
  cDIBSection d;
  d.CreateFromPicture(img);
  const uint8_t* bits = d.DIBSectionBitsPtr();
  ASSERT_NE(bits, nullptr);
  // Line 0 is the bottom row.
  EXPECT_EQ(bits[0], 60);
  EXPECT_EQ(bits[1], 50);
  EXPECT_EQ(bits[2], 40);
  EXPECT_EQ(bits[8], 30);  // line 1 starts 8 bytes in (2 pixels padded to 8)
  EXPECT_EQ(bits[10], 10);
  // After ClearUp the bitmap gives a null pointer and width 0, so a pointer fetched earlier, like
  // bits, must not be used any more.
  d.ClearUp();
  EXPECT_EQ(d.DIBSectionBitsPtr(), nullptr);
  EXPECT_EQ(d.Width(), 0);
}

TEST(DibSection, ResampleOfOnePixelSourcesAndToTheSameSize) {
  // One pixel wide: every column of the result is that one column.
  QImage column(1, 2, QImage::Format_RGB32);
  column.setPixel(0, 0, qRgb(200, 100, 50));
  column.setPixel(0, 1, qRgb(200, 100, 50));
  cDIBSection src;
  src.CreateFromPicture(column);
  auto wide = src.Resample(2, 4);  // height first
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Width(), 4);
  EXPECT_EQ(wide->Height(), 2);
  // PixelAt gives 0x00RRGGBB: 200, 100, 50 is C8, 64, 32. The transparent colour of the region has
  // its bytes the other way round.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(wide->PixelAt(x, 0), 0xC86432u) << x;

  // A single pixel stretched both ways.
  QImage dot(1, 1, QImage::Format_RGB32);
  dot.setPixel(0, 0, qRgb(7, 8, 9));
  cDIBSection one;
  one.CreateFromPicture(dot);
  auto big = one.Resample(3, 3);
  ASSERT_TRUE(big);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(big->PixelAt(x, y), 0x070809u);

  // The same size: a straight copy, bytes and all.
  QImage img(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.setPixel(x, y, qRgb(x * 80 + 1, y * 90 + 3, x * y + 5));
  // The formula gives each of the six pixels its own colour, so a swapped row or column would
  // show.
  cDIBSection s;
  s.CreateFromPicture(img);
  auto same = s.Resample(2, 3);
  ASSERT_TRUE(same);
  // Three pixels take 9 bytes, padded to 12, and two lines make 24. The comparison therefore
  // covers the padding as well.
  EXPECT_EQ(std::vector<uint8_t>(same->DIBSectionBitsPtr(), same->DIBSectionBitsPtr() + 24),
            std::vector<uint8_t>(s.DIBSectionBitsPtr(), s.DIBSectionBitsPtr() + 24));
  // A height of 0 gives a null result and no exception.
  EXPECT_EQ(s.Resample(0, 3), nullptr);
}

TEST(DibSectionRegion, ShapesCutExactlyTheTransparentPixels) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
  };
  // The narrow and odd widths leave padding at the end of each line: 1 byte for width 1, 2 for
  // width 2, 1 for width 5 and 3 for width 7. Padding read as pixels would shift or widen the
  // shape.
  const std::vector<Case> cases = {
      {"no key pixel", {"###", "###"}},
      {"all key", {"...", "..."}},
      {"runs touching top and bottom", {".#.", "###", ".#.", "#.#"}},
      {"width 1 (padded)", {".", "#", "#", "."}},
      {"width 2 (padded)", {".#", "#."}},
      {"width 5 (padded)", {"#.#.#", ".....", "##.##"}},
      {"width 7 (padded)", {"..###..", "#######", "#.....#"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shape(c.rows), Expected(c.rows)) << c.what;
  // The colour is 0x00BBGGRR: red is 0x0000FF.
  EXPECT_EQ(Shape({"r#", "#r"}, 0x0000FF), QRegion(1, 0, 1, 1) + QRegion(0, 1, 1, 1));
  // A bitmap without pixels gives no region.
  cDIBSection empty;
  cDIBSectionRegion r;
  r.Create(empty, 0);
  EXPECT_FALSE(r.Region().has_value());
}

TEST(DibSectionRegion, AppliedKeepsOneEntryPerWindowAndTakesTheMaskAway) {
  cDIBSection dib;
  dib.CreateFromPicture(Picture({".#", "##"}));
  cDIBSectionRegion r;
  r.Create(dib, 0);
  QWidget a, b;
  a.resize(2, 2);
  b.resize(2, 2);
  // Applying to the same window twice must leave one entry. Indexes start at 1 and follow the
  // order of applying, and one past the end gives null.
  r.Applied(&a, true);
  r.Applied(&a, true);
  r.Applied(&b, true);
  EXPECT_EQ(r.AppliedToCount(), 2);
  EXPECT_EQ(r.hWndForIndex(1), &a);
  EXPECT_EQ(r.hWndForIndex(2), &b);
  EXPECT_EQ(r.hWndForIndex(3), nullptr);
  EXPECT_EQ(a.mask(), Expected({".#", "##"}));
  EXPECT_TRUE(r.Applied(&b));
  QWidget c;
  c.setMask(QRegion(0, 0, 1, 1));
  r.Applied(&c, false);  // not in the list: its mask goes, the list stays
  EXPECT_TRUE(c.mask().isEmpty());
  EXPECT_EQ(r.AppliedToCount(), 2);
  // Taking out the first window moves the later ones down: b goes from index 2 to index 1, so an
  // index does not stay valid across a removal.
  r.Applied(&a, false);
  EXPECT_EQ(r.AppliedToCount(), 1);
  EXPECT_EQ(r.hWndForIndex(1), &b);
  EXPECT_TRUE(a.mask().isEmpty());
  // Destroy also takes the mask off the windows still in the list, here b, and empties the list.
  r.Destroy();
  EXPECT_EQ(r.AppliedToCount(), 0);
  EXPECT_TRUE(b.mask().isEmpty());
}

TEST(DibSectionRegion, SavedRegionDataReadsBackAsTheSameRegion) {
  test::TempDir dir;
  const std::string file = (dir.path() / "shape.rgn").string();
  cDIBSection dib;
  dib.CreateFromPicture(Picture({"..###..", "#######", "#.....#", "##.#.##"}));
  cDIBSectionRegion r;
  r.Create(dib, 0);
  { std::ofstream(file) << "old contents that are longer than the region data ......................."; }
  ASSERT_TRUE(r.Save(file));
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const std::vector<uint8_t> data = RegionDataOf(*r.Region());
  ASSERT_EQ(size_t(bytes.size()), data.size());  // replaced, not overwritten in place
  // Header: size 32, type 1, count, buffer size; bounding rectangle 0,0 - 7,4.
  auto word = [&](int at) { return int32_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 | uint8_t(bytes[at + 3]) << 24); };
  EXPECT_EQ(word(0), 32);
  EXPECT_EQ(word(4), 1);
  // Each rectangle is four 32-bit numbers, 16 bytes, and follows the 32-byte header, so the count
  // can be worked out from the file's length.
  EXPECT_EQ(word(8), (bytes.size() - 32) / 16);
  EXPECT_EQ(word(16), 0);
  EXPECT_EQ(word(20), 0);
  EXPECT_EQ(word(24), 7);
  EXPECT_EQ(word(28), 4);
  cDIBSectionRegion back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(*back.Region(), *r.Region());
}

TEST(DibSectionRegion, BadRegionDataIsRefusedWithoutReadingPastIt) {
  std::vector<uint8_t> good = RegionDataOf(QRegion(1, 2, 3, 4));
  // One rectangle makes 32 + 16 = 48 bytes. The cases below each spoil one thing in this valid
  // block.
  ASSERT_EQ(good.size(), 48u);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 31)});
  auto headerSize = good;
  headerSize[0] = 40;
  cases.push_back({"other header size", headerSize});
  auto type = good;
  type[4] = 2;
  cases.push_back({"other type", type});
  auto count = good;
  // Two rectangles would need 32 + 2 * 16 = 64 bytes, but only 48 are there.
  count[8] = 2;
  cases.push_back({"count beyond the data", count});
  auto huge = good;
  // Byte 11 is the highest byte of the count, which becomes 0xFF000001. Times 16 that no longer
  // fits 32 bits, and as a signed number it is negative, so a careless size check could let it
  // through.
  huge[11] = 0xFF;
  cases.push_back({"count that overflows", huge});
  cases.push_back({"rectangle cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  for (const Case& c : cases) EXPECT_FALSE(RegionFromData(c.data.data(), c.data.size())) << c.what;
  // The unspoiled block must still be read, or a function that refuses everything would pass the
  // loop above.
  EXPECT_EQ(RegionFromData(good.data(), good.size()), QRegion(1, 2, 3, 4));

  test::TempDir dir;
  const std::string file = (dir.path() / "short.rgn").string();
  { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(count.data()), std::streamsize(count.size())); }
  cDIBSectionRegion r;
  // Bad contents and a missing file are both reported by false, not by an exception, and the
  // object is left without a region.
  EXPECT_FALSE(r.LoadFromFile(file));
  EXPECT_FALSE(r.Region().has_value());
  EXPECT_FALSE(r.LoadFromFile((dir.path() / "missing.rgn").string()));
}

TEST(DibSectionRegion, ErrorsCarryTheirNumbersTextsAndSource) {
  const std::string source = cDIBSectionRegion::ErrorSource();
  EXPECT_TRUE(source.ends_with(".cDIBSectionRegion")) << source;
  struct Case {
    const char* what;
    std::function<void(cDIBSectionRegion&)> call;
    int32_t number;
    std::string text;
  };
  // Each call must throw an Error with the number and text given. The text for a missing resource
  // repeats the ID as it was passed, whether a number or a name.
  const std::vector<Case> cases = {
      {"save without region", [](cDIBSectionRegion& r) { r.Save("unused.rgn"); }, 26010, "No region to save"},
      {"resource from a library", [](cDIBSectionRegion& r) { r.LoadFromResource("101", "shapes.dll"); }, 26013,
       "Can't open DLL for Resource Access"},
      {"resource missing", [](cDIBSectionRegion& r) { r.LoadFromResource("101"); }, 26014,
       "Resource with ID 101 could not be found"},
      {"named resource missing", [](cDIBSectionRegion& r) { r.LoadFromResource("SHAPE"); }, 26014,
       "Resource with ID SHAPE could not be found"},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps it without a region, which the save case depends on.
    cDIBSectionRegion r;
    try {
      c.call(r);
      // This line is reached only when the call did not throw; without it a missing error would
      // pass unnoticed.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.what;
      EXPECT_EQ(e.description(), c.text) << c.what;
      EXPECT_EQ(e.source(), source) << c.what;
    }
  }
}

}  // namespace
}  // namespace vyro
