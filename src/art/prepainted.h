#pragma once
// The pictures the main window's first show needs, painted by the program's own painting code when
// the program is built (make_art_pictures) and carried in the program, so that a start finds them
// ready instead of painting them again. The pixels are the same as painted at run time.

namespace vyro::art::prepainted {

// The lists a picture is found in: the sprites (image list 1), the skin pictures (image list 2),
// the program icon's sizes (1 to 4: 16, 32, 48 and 64 pixels square), and the faces.
inline constexpr int Sprites = 1;
inline constexpr int SkinPictures = 2;
inline constexpr int IconSizes = 3;
// Skin pictures (by their number in image list 2) scaled onto a face of UsualFaceSize.
inline constexpr int Faces = 4;

struct Picture {
  const unsigned char* bits = nullptr;  // bytesPerLine * height bytes, never freed
  int width = 0, height = 0, bytesPerLine = 0;
  int format = 0;  // a QImage::Format
};

// Picture `n` of `list`; false when the program does not carry it (it is then painted).
bool Find(int list, int n, Picture& out);

}  // namespace vyro::art::prepainted
