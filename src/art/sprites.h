#pragma once
#include <QImage>
#include <QPoint>

#include <functional>
#include <string>

// The painter of the main window's sprite buttons: a table of keys, each with a picture of image
// list 1 and its place for small and for large fonts, drawn with the picture's key colour
// transparent, so the skin shows around it. It keeps the play and pause buttons' state; the
// program's flags it reads and sets are given with each call.
namespace vyro::art {

// Draws `sprite` onto `target` at `at` (pixels): every pixel of the sprite's key colour (its pixel
// at (1, 1)) leaves the target's pixel as it was; every other pixel replaces it.
void DrawKeyed(QImage& target, QPoint at, const QImage& sprite);

// What a paint reads of the program (the font size in force, mini mode) and the play flags it
// sets (the preview plays, the CD plays), which stay the caller's.
struct ButtonFlags {
  bool smallFonts;
  bool miniMode;
  bool& previewPlaying;
  bool& cdPlaying;
};

struct SpritePlace {
  int picture;
  QPoint small;
  QPoint large;
};

class SpriteBoard {
 public:
  // `target` is the window's persistent image; `skinPath` reads Vyro2.SkinPath; `refresh` shows
  // the image again after a paint.
  SpriteBoard(QImage* target, std::function<std::string()> skinPath, std::function<void()> refresh);

  // The remembered state of play and pause: "", "PLAYING" or "PAUSED".
  std::string ButtonState;
  // The lit Play Collection button is on screen.
  bool PlayAllLit = false;

  // Paints the sprite or sprites of `key` (blanks and letter case ignored) and updates the state.
  // Paints nothing in mini mode; a key outside the table paints and changes nothing.
  void BuildButton(const std::string& key, const ButtonFlags& flags);
  void CreateActbut(int x, int y, int picNo);
  void PlayOn(const ButtonFlags& flags);
  void PlayOff(const ButtonFlags& flags);
  void PauseOn(const ButtonFlags& flags);
  void PauseOff(const ButtonFlags& flags);

  // A key's pictures and places; picture 0 for keys outside the table.
  static SpritePlace PlaceOf(const std::string& key);

 private:
  QImage* target_;
  std::function<std::string()> skinPath_;
  std::function<void()> refresh_;
};

}  // namespace vyro::art
