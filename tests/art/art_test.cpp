#include "art/art.h"
#include "art/prepainted.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <stdexcept>

namespace vyro::art {
namespace {

TEST(SkinArt, SpritesHaveTheirSizesAndAKeyColourAtOneOne) {
  const QSize expected[SpriteCount] = {{57, 46}, {57, 46}, {31, 33}, {31, 33}, {46, 47},
                                       {31, 33}, {31, 33}, {31, 33}, {31, 33}, {31, 33},
                                       {31, 33}, {31, 33}, {31, 33}, {93, 33}, {50, 33},
                                       {32, 35}, {32, 35}, {93, 33}, {30, 19}};
  for (int n = 1; n <= SpriteCount; ++n) {
    SCOPED_TRACE(n);
    const QImage& img = SpritePicture(n);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), expected[n - 1]);
    EXPECT_EQ(SpriteSize(n), expected[n - 1]);
    const QRgb key = img.pixel(1, 1);
    int keyed = 0, drawn = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) (img.pixel(x, y) == key ? keyed : drawn)++;
    // Every sprite shows something, and the skin shows through around it.
    EXPECT_GT(drawn, img.width() * img.height() / 3);
    EXPECT_GT(keyed, 0);
  }
  EXPECT_TRUE(SpritePicture(0).isNull());
  EXPECT_TRUE(SpritePicture(20).isNull());
}

TEST(SkinArt, LitAndUnlitSpritesDiffer) {
  for (auto [lit, unlit] : {std::pair{2, 1}, {4, 3}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {17, 16}})
    EXPECT_NE(SpritePicture(lit), SpritePicture(unlit)) << lit;
}

TEST(SkinArt, PicturesPaintedAheadAreWholeWhenAskedForMeanwhile) {
  PaintAhead();
  // Asked for in the opposite order while the thread paints: each is painted once, by one side.
  for (int n = SpriteCount; n >= 1; --n) EXPECT_EQ(SpritePicture(n).size(), SpriteSize(n)) << n;
  const QImage def = SkinPicture(pic::Def);
  FinishPaintingAhead();
  EXPECT_EQ(def.size(), QSize(600, 431));
  EXPECT_EQ(SkinPicture(pic::Def), def);
  EXPECT_EQ(SkinPicture(pic::MiniToolbar).size(), QSize(759, 42));
  FinishPaintingAhead();  // a second call finds nothing to wait for
}

TEST(SkinArt, TheRestPaintedAheadAfterTheFirstPicturesIsTheSameAsPaintedWhereAskedFor) {
  PaintAhead();
  PaintTheRestAhead();
  PaintTheRestAhead();  // asked for once only
  const QIcon icon = ProgramIcon();  // waits for the sizes the painting thread paints first
  FinishPaintingAhead();
  EXPECT_EQ(icon.availableSizes().size(), 4u);
  EXPECT_EQ(SkinPicture(pic::Zorph).size(), QSize(714, 513));
  EXPECT_EQ(SkinPicture(pic::MiniBackground).size(), QSize(320, 240));
  EXPECT_EQ(SkinPicture(pic::Graph).size(), QSize(605, 32));
  FinishPaintingAhead();
}

TEST(SkinArt, PaintInPoolPaintsOnAThreadOfThePoolAndPassesItsFailureOn) {
  QThreadPool* pool = QThreadPool::globalInstance();
  bool inPool = false, nestedHere = false;
  PaintInPool([&] {
    inPool = pool->contains(QThread::currentThread());
    const QThread* outer = QThread::currentThread();
    PaintInPool([&] { nestedHere = QThread::currentThread() == outer; });
  });
  EXPECT_TRUE(inPool);
  EXPECT_TRUE(nestedHere);
  EXPECT_THROW(PaintInPool([] { throw std::runtime_error("no paint"); }), std::runtime_error);
  // A stretch painted there is the one painted here.
  const QImage& def = SkinPicture(pic::Def);
  QImage here(562, 410, QImage::Format_RGB32), there(562, 410, QImage::Format_RGB32);
  for (QImage* face : {&here, &there}) face->fill(Qt::black);
  auto stretch = [&def](QImage& face) {
    QPainter p(&face);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), face.size()), def);
  };
  stretch(here);
  PaintInPool([&] { stretch(there); });
  EXPECT_EQ(here, there);
}

TEST(SkinArt, BuiltInSkinsHaveTheirSizes) {
  EXPECT_EQ(SkinPicture(pic::Def).size(), QSize(600, 431));
  EXPECT_EQ(SkinPicture(pic::Zorph).size(), QSize(714, 513));
  EXPECT_EQ(SkinPicture(pic::Graph).size(), QSize(605, 32));
  for (int n = 1; n <= SkinPictureCount; ++n) EXPECT_FALSE(SkinPicture(n).isNull()) << n;
  EXPECT_TRUE(SkinPicture(7).isNull());
}

// The program carries the first show's pictures painted when it was built: each must be the picture
// the painting code paints now, pixel for pixel (a stale or misread copy shows the wrong face).
TEST(SkinArt, PicturesCarriedFromTheBuildAreThePicturesPaintedNow) {
  for (int n = 1; n <= SpriteCount; ++n) EXPECT_EQ(SpritePicture(n), PaintSprite(n)) << "sprite " << n;
  for (int n = 1; n <= SkinPictureCount; ++n) EXPECT_EQ(SkinPicture(n), PaintSkinPicture(n)) << "picture " << n;
  EXPECT_TRUE(PaintSprite(0).isNull());
  EXPECT_TRUE(PaintSkinPicture(SkinPictureCount + 1).isNull());
  const std::vector<QImage> painted = PaintProgramIconSizes();
  ASSERT_EQ(painted.size(), 4u);
  EXPECT_EQ(ProgramIconSizes(), painted);
  // The first show's pictures are read where the program holds them, never painted at run time.
  prepainted::Picture carried;
  for (int n : {pic::Def, pic::MiniToolbar, pic::IconWindow}) {
    ASSERT_TRUE(prepainted::Find(prepainted::SkinPictures, n, carried)) << n;
    EXPECT_EQ(SkinPicture(n).constBits(), carried.bits) << n;
  }
  for (int n = 1; n <= SpriteCount; ++n) EXPECT_TRUE(prepainted::Find(prepainted::Sprites, n, carried)) << n;
  EXPECT_FALSE(prepainted::Find(prepainted::Sprites, SpriteCount + 1, carried));
  EXPECT_EQ(ProgramIcon().availableSizes().size(), painted.size());
}

// The main window's face takes the default skin from the copy painted at the build where it fits:
// it must be the face the painting makes now, whatever the face held before; a face of any other
// size or kind, or a picture the program does not carry at that size, is painted.
TEST(SkinArt, SkinPaintedOntoAFaceIsTheSameCarriedOrPainted) {
  prepainted::Picture carried;
  ASSERT_TRUE(prepainted::Find(prepainted::Faces, pic::Def, carried));
  EXPECT_EQ(QSize(carried.width, carried.height), UsualFaceSize);
  EXPECT_FALSE(prepainted::Find(prepainted::Faces, pic::Zorph, carried));
  struct Case {
    QSize size;
    QImage::Format format;
    int picNo;
  } cases[] = {
      {UsualFaceSize, QImage::Format_RGB32, pic::Def},       // carried
      {UsualFaceSize, QImage::Format_RGB32, pic::Zorph},     // not carried at any size
      {QSize(600, 431), QImage::Format_RGB32, pic::Def},     // another size
      {UsualFaceSize, QImage::Format_ARGB32, pic::Def},      // another kind of picture
      {UsualFaceSize + QSize(1, 0), QImage::Format_RGB32, pic::Def},
  };
  for (const Case& c : cases) {
    QImage expected(c.size, c.format);
    expected.fill(Qt::black);
    PaintOnto(expected, SkinPicture(c.picNo));
    QImage face(c.size, c.format);
    face.fill(Qt::white);
    PaintSkinOnto(face, c.picNo);
    EXPECT_EQ(face, expected) << c.size.width() << "x" << c.size.height() << " format " << c.format << " picture "
                              << c.picNo;
  }
  QImage face(UsualFaceSize, QImage::Format_RGB32);
  face.fill(Qt::white);
  const QImage before = face;
  PaintSkinOnto(face, SkinPictureCount + 1);
  EXPECT_EQ(face, before);
}

// A sheet of every picture, written into the build tree for a person to look at.
TEST(SkinArt, ContactSheet) {
  QImage sheet(1500, 620, QImage::Format_RGB32);
  sheet.fill(QColor(90, 90, 90));
  QPainter p(&sheet);
  int x = 10;
  for (int n = 1; n <= SpriteCount; ++n) {
    p.drawImage(x, 10, SpritePicture(n).scaled(SpritePicture(n).size() * 2));
    x += SpritePicture(n).width() * 2 + 8;
    if (x > 1300) x = 10;
  }
  p.drawImage(10, 110, SkinPicture(pic::Def));
  p.drawImage(620, 110, SkinPicture(pic::Zorph).scaled(600, 431));
  p.drawImage(10, 550, SkinPicture(pic::Graph));
  p.drawImage(620, 550, SkinPicture(pic::MiniToolbar));
  p.drawImage(1230, 110, SkinPicture(pic::IconWindow));
  p.end();
  EXPECT_TRUE(sheet.save("skin-art.png"));
}

}  // namespace
}  // namespace vyro::art
