// Paints the pictures the main window's first show needs with the program's own painting code and
// writes them as a C++ source (argument: the file to write), which the art library carries. The
// file is rewritten only when a picture changed.
#include "art/art.h"
#include "art/prepainted.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// This program paints every picture itself.
bool vyro::art::prepainted::Find(int, int, Picture&) { return false; }

namespace {

struct Entry {
  int list, n;
  QImage image;
};

// The bytes as a string literal, a line of 40 bytes at a time: printable characters as they are,
// the others as three octal digits (never mistaken for the start of the next character).
void WriteBytes(std::ostream& out, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size(); at += 40) {
    out << "    \"";
    for (size_t i = at; i < std::min(bytes.size(), at + 40); ++i) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?') {
        out << char(b);
      } else {
        char esc[5];
        std::snprintf(esc, sizeof esc, "\\%03o", b);
        out << esc;
      }
    }
    out << "\"\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_art_pictures <source file to write>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  namespace art = vyro::art;
  namespace pp = vyro::art::prepainted;
  std::vector<Entry> entries;
  const std::vector<QImage> icons = art::PaintProgramIconSizes();
  for (size_t i = 0; i < icons.size(); ++i) entries.push_back({pp::IconSizes, int(i) + 1, icons[i]});
  for (int n = 1; n <= art::SpriteCount; ++n) entries.push_back({pp::Sprites, n, art::PaintSprite(n)});
  for (int n : art::pic::FirstShow)
    entries.push_back({pp::SkinPictures, n, art::PaintSkinPicture(n)});
  // The default skin on the main window's face, as the window paints it (a fresh face is black).
  QImage face(art::UsualFaceSize, QImage::Format_RGB32);
  face.fill(Qt::black);
  art::PaintOnto(face, art::PaintSkinPicture(art::pic::Def));
  entries.push_back({pp::Faces, art::pic::Def, face});

  std::string bytes;
  std::ostringstream table;
  for (const Entry& e : entries) {
    if (e.image.isNull()) {
      std::fprintf(stderr, "picture %d of list %d is empty\n", e.n, e.list);
      return 1;
    }
    while (bytes.size() % 16) bytes.push_back('\0');  // every picture starts on a 16-byte boundary
    table << "    {" << e.list << ", " << e.n << ", " << e.image.width() << ", " << e.image.height() << ", "
          << e.image.bytesPerLine() << ", " << int(e.image.format()) << ", " << bytes.size() << "},\n";
    bytes.append(reinterpret_cast<const char*>(e.image.constBits()), size_t(e.image.sizeInBytes()));
  }

  std::ostringstream out;
  out << "// Written by make_art_pictures when the program is built: the pictures the main window's first\n"
         "// show needs, painted by the program's own painting code.\n"
         "#include \"art/prepainted.h\"\n\n"
         "namespace vyro::art::prepainted {\n"
         "namespace {\n\n"
         "struct Entry {\n"
         "  int list, n, width, height, bytesPerLine, format;\n"
         "  unsigned long offset;\n"
         "};\n\n"
         "constexpr Entry kEntries[] = {\n"
      << table.str()
      << "};\n\n"
         "alignas(16) const unsigned char kBits[] =\n";
  WriteBytes(out, bytes);
  out << "    ;\n\n"
         "}  // namespace\n\n"
         "bool Find(int list, int n, Picture& out) {\n"
         "  for (const Entry& e : kEntries) {\n"
         "    if (e.list != list || e.n != n) continue;\n"
         "    out = Picture{kBits + e.offset, e.width, e.height, e.bytesPerLine, e.format};\n"
         "    return true;\n"
         "  }\n"
         "  return false;\n"
         "}\n\n"
         "}  // namespace vyro::art::prepainted\n";

  const std::string text = out.str();
  {
    std::ifstream old(argv[1], std::ios::binary);
    std::ostringstream was;
    was << old.rdbuf();
    if (old && was.str() == text) return 0;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
