/*
 * Paints the sprite buttons onto the skin picture and keeps the play and pause state.
 * BuildButton() takes a key; the play, pause and rebuild keys go to paired methods, while the
 * others are looked up in one table for picture and position. CreateActbut() then draws with one
 * colour left out and calls the refresh. ButtonState remembers the last state for a rebuild, and
 * the methods also set the program-wide playing flags.
 */
#include "skin/sprites.h"

#include "base/strings.h"
#include "shell/shell_state.h"
#include "skin/art.h"

#include <map>

namespace vyro::skin {
namespace {

// Each row gives a picture number, the place with small fonts and the place with large ones. Keys
// are upper case because PlaceOf() folds its argument first.
const std::map<std::string, SpritePlace>& Table() {
  static const std::map<std::string, SpritePlace> t{
      {"PLAYOFF", {1, {70, 350}, {93, 435}}},   {"PLAYON", {2, {70, 350}, {93, 435}}},
      {"PAUSEOFF", {3, {126, 355}, {150, 440}}}, {"PAUSEON", {4, {126, 355}, {150, 440}}},
      {"VOLUME", {5, {30, 338}, {42, 429}}},     {"FFON", {6, {250, 370}, {315, 465}}},
      {"FFOFF", {7, {250, 370}, {315, 465}}},    {"RRON", {8, {158, 370}, {215, 465}}},
      {"RROFF", {9, {158, 370}, {215, 465}}},    {"FON", {10, {220, 370}, {280, 465}}},
      {"FOFF", {11, {220, 370}, {280, 465}}},    {"RON", {12, {188, 370}, {250, 465}}},
      {"ROFF", {13, {188, 370}, {250, 465}}},    {"025", {14, {300, 370}, {378, 465}}},
      {"MAG", {15, {402, 370}, {500, 463}}},     {"PLAYALL", {16, {444, 370}, {560, 463}}},
      {"PLAYALLB", {17, {444, 370}, {560, 463}}}, {"MIN", {18, {425, 0}, {538, 1}}},
      {"MINI", {19, {500, 375}, {635, 470}}},
  };
  return t;
}

// These repeat the play and pause places of the table; a move has to be made in both.
const QPoint PlaySmall{70, 350}, PlayLarge{93, 435}, PauseSmall{126, 355}, PauseLarge{150, 440};

}  // namespace

void DrawKeyed(QImage& target, QPoint at, const QImage& sprite) {
  // The key colour is read at (1, 1), so a sprite needs at least two pixels each way.
  if (sprite.isNull() || sprite.width() < 2 || sprite.height() < 2) return;
  const QRgb key = sprite.pixel(1, 1);
  for (int y = 0; y < sprite.height(); ++y) {
    const int ty = at.y() + y;
    if (ty < 0 || ty >= target.height()) continue;
    for (int x = 0; x < sprite.width(); ++x) {
      const int tx = at.x() + x;
      if (tx < 0 || tx >= target.width()) continue;
      const QRgb s = sprite.pixel(x, y);
      if (s != key) target.setPixel(tx, ty, s);
    }
  }
}

SpriteBoard::SpriteBoard(QImage* target, std::function<std::string()> skinPath, std::function<void()> refresh)
    : target_(target), skinPath_(std::move(skinPath)), refresh_(std::move(refresh)) {}

SpritePlace SpriteBoard::PlaceOf(const std::string& key) {
  const auto it = Table().find(UCase(Trim(key)));
  // Picture 0 marks an unknown key, so real pictures must start at 1.
  return it == Table().end() ? SpritePlace{0, {}, {}} : it->second;
}

QPoint SpriteBoard::at(QPoint small, QPoint large) const { return gSmallFonts ? small : large; }

void SpriteBoard::CreateActbut(int x, int y, int picNo) {
  if (!target_) return;
  DrawKeyed(*target_, QPoint(x, y), SpritePicture(picNo));
  if (refresh_) refresh_();
}

void SpriteBoard::PlayOn() {
  const QPoint p = at(PlaySmall, PlayLarge);
  CreateActbut(p.x(), p.y(), 2);
  gPreviewPlaying = true;
  gCDPlaying = true;
}

void SpriteBoard::PlayOff() {
  const QPoint p = at(PlaySmall, PlayLarge);
  CreateActbut(p.x(), p.y(), 1);
  gPreviewPlaying = false;
}

void SpriteBoard::PauseOn() {
  const QPoint p = at(PauseSmall, PauseLarge);
  CreateActbut(p.x(), p.y(), 4);
  gPreviewPlaying = false;
  gCDPlaying = false;
}

void SpriteBoard::PauseOff() {
  const QPoint p = at(PauseSmall, PauseLarge);
  CreateActbut(p.x(), p.y(), 3);
  gPreviewPlaying = true;
}

void SpriteBoard::BuildButton(const std::string& keyIn) {
  // Mini mode drops the call entirely, ButtonState included.
  if (gMiniMode) return;
  const std::string key = UCase(Trim(keyIn));
  if (key == "PLAYON") {
    // Already lit, so nothing is painted; after a new skin picture the REBUILD key is what draws
    // the pair again.
    if (ButtonState == "PLAYING") return;
    PlayOn();
    PauseOff();
    ButtonState = "PLAYING";
    return;
  }
  if (key == "PAUSEON") {
    PauseOn();
    PlayOff();
    ButtonState = "PAUSED";
    return;
  }
  if (key == "PLAYOFF") return PlayOff();
  if (key == "PAUSEOFF") return PauseOff();
  if (key == "REBUILD") {
    if (ButtonState.empty()) {
      PlayOff();
      PauseOff();
    }
    if (ButtonState == "PLAYING") {
      PlayOn();
      PauseOff();
    }
    if (ButtonState == "PAUSED") {
      PauseOn();
      PlayOff();
    }
    return;
  }
  // The Def skin gets no MIN and MINI sprites; without a skinPath_ function they are drawn.
  if ((key == "MIN" || key == "MINI") && skinPath_ && skinPath_() == "Def") return;
  const SpritePlace place = PlaceOf(key);
  if (place.picture == 0) return;
  if (key == "PLAYALLB") PlayAllLit = true;
  const QPoint p = at(place.small, place.large);
  CreateActbut(p.x(), p.y(), place.picture);
  // The step keys that end in ON light the pause button after their own sprite.
  if (key == "FFON" || key == "RRON" || key == "FON" || key == "RON") {
    // Recorded as paused so that REBUILD lights pause and the next PLAYON is not skipped.
    ButtonState = "PAUSED";
    PauseOn();
  }
}

}  // namespace vyro::skin
