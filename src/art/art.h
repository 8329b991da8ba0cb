#pragma once
#include <QIcon>
#include <QImage>
#include <QRgb>
#include <QSize>

#include <functional>
#include <vector>

// The main window's pictures, painted from code: the sprite buttons (image list 1), the built-in
// skins and toolbar strips (image list 2), the icon window's picture and the program icon.
// Every picture is made the same way on every run; each is painted once and kept.
namespace vyro::art {

inline constexpr int SpriteCount = 19;
inline constexpr int SkinPictureCount = 6;

// Numbers of image list 2.
namespace pic {
inline constexpr int Def = 1;            // the default skin, 600 x 431
inline constexpr int MiniBackground = 2; // the mini-mode window background
inline constexpr int Graph = 3;          // the full-screen toolbar strip, also the skin "Graph", 605 x 32
inline constexpr int MiniToolbar = 4;    // the mini-mode toolbar strip
inline constexpr int IconWindow = 5;     // the icon window's backdrop
inline constexpr int Zorph = 6;          // the "Plastique" skin, 714 x 513
// The ones the main window's first show needs: painted when the program is built and carried in it.
inline constexpr int FirstShow[] = {MiniToolbar, Def, IconWindow};
}  // namespace pic

// The size of sprite `picNo` (1 to 19); an empty size for any other number.
QSize SpriteSize(int picNo);
// Sprite `picNo` of image list 1; its key colour is the pixel at (1, 1). A null image for a
// number outside 1 to 19.
const QImage& SpritePicture(int picNo);
// Picture `picNo` of image list 2; a null image for a number outside 1 to 6.
const QImage& SkinPicture(int picNo);
QIcon ProgramIcon();
// The same pictures painted now, by code: the program takes them from the pictures painted when it
// was built where it can, these paint them again (a null image for a number out of range).
// The pictures ProgramIcon() is made of: 16, 32, 48 and 64 pixels square.
const std::vector<QImage>& ProgramIconSizes();
QImage PaintSprite(int picNo);
QImage PaintSkinPicture(int picNo);
std::vector<QImage> PaintProgramIconSizes();  // 16, 32, 48 and 64 pixels square
// Paints the pictures the main window's first show needs on one thread beside the start (a task
// of Qt's thread pool) while the windows are being built, so that they find them ready (a picture
// asked for meanwhile is waited for); where the program carries them painted at its build, that
// thread only reads the fonts' set-up. PaintTheRestAhead, once the window has been painted, paints
// the others the same way (nothing unless PaintAhead ran). Call PaintAhead once a QGuiApplication
// exists, and FinishPaintingAhead before it goes; the pictures are the same either way.
void PaintAhead();
void PaintTheRestAhead();
void FinishPaintingAhead();
// The size of the main window's face at the usual 96 dots an inch: the program carries the default
// skin painted at that size.
inline constexpr QSize UsualFaceSize(562, 410);
// Paints `picture` over the whole of `face`, scaled smoothly to its size (on a thread of the pool,
// see PaintInPool).
void PaintOnto(QImage& face, const QImage& picture);
// The same for picture `picNo` of image list 2; where the program carries the picture painted at
// the face's size, it is copied instead (the same pixels). Nothing for a number out of range.
void PaintSkinOnto(QImage& face, int picNo);
// Runs `paint`, which paints on QImages only, on a thread of Qt's pool and waits for it (its
// exception is thrown here): on a thread outside the pool, Qt spreads large fills and smooth
// scalings over new threads of the pool, where a thread of the pool does them itself. Runs it here
// when this thread is one of the pool's, or the pool takes no task.
void PaintInPool(const std::function<void()>& paint);

// The palette the pictures share, for widgets drawn beside them.
namespace colours {
inline constexpr QRgb Body = 0xff232933;     // graphite panel
inline constexpr QRgb BodyDark = 0xff161a21;
inline constexpr QRgb Well = 0xff11141a;     // the recess under every sprite
inline constexpr QRgb Accent = 0xff3fd0e0;   // lit glyphs and rims
inline constexpr QRgb Glyph = 0xffc8d1dc;    // unlit glyphs
inline constexpr QRgb Screen = 0xff000000;   // the video recess
}  // namespace colours

}  // namespace vyro::art
