/*
 * Paints the main window's buttons into one shared image and remembers which of play and pause is
 * lit. BuildButton normalises the key, sends play, pause and REBUILD keys to the four PlayOn to
 * PauseOff methods, and looks the rest up in the table. Both routes end in CreateActbut, which
 * draws the picture with DrawKeyed and then calls the refresh callback. ButtonState carries the
 * state from one call to the next, so that REBUILD can paint it again.
 */
#include "art/sprites.h"

#include "art/art.h"
#include "base/strings.h"

#include <map>

namespace vyro::art {
namespace {

const std::map<std::string, SpritePlace>& Table() {
  // Keys must be upper case, because PlaceOf upper-cases and trims what it looks up: " playon "
  // finds PLAYON. Picture numbers start at 1, which leaves 0 free to mean a key that is not here.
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

// The same places as the table's play and pause rows. BuildButton handles those four keys before
// its table lookup, so moving a button means changing both.
const QPoint PlaySmall{70, 350}, PlayLarge{93, 435}, PauseSmall{126, 355}, PauseLarge{150, 440};

QPoint At(QPoint small, QPoint large, const ButtonFlags& flags) { return flags.smallFonts ? small : large; }

}  // namespace

void DrawKeyed(QImage& target, QPoint at, const QImage& sprite) {
  // The key colour is read at (1, 1), so a sprite needs at least two pixels each way.
  if (sprite.isNull() || sprite.width() < 2 || sprite.height() < 2) return;
  const QRgb key = sprite.pixel(1, 1);
  for (int y = 0; y < sprite.height(); ++y) {
    const int ty = at.y() + y;
    // Rows and columns outside the target are skipped, so a sprite may hang over any edge.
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
  return it == Table().end() ? SpritePlace{0, {}, {}} : it->second;
}

void SpriteBoard::CreateActbut(int x, int y, int picNo) {
  if (!target_) return;
  DrawKeyed(*target_, QPoint(x, y), SpritePicture(picNo));
  if (refresh_) refresh_();
}

void SpriteBoard::PlayOn(const ButtonFlags& flags) {
  const QPoint p = At(PlaySmall, PlayLarge, flags);
  CreateActbut(p.x(), p.y(), 2);
  // The flags object is const, but these members are references, so the assignments reach the
  // caller's own variables.
  flags.previewPlaying = true;
  flags.cdPlaying = true;
}

void SpriteBoard::PlayOff(const ButtonFlags& flags) {
  const QPoint p = At(PlaySmall, PlayLarge, flags);
  CreateActbut(p.x(), p.y(), 1);
  flags.previewPlaying = false;
}

void SpriteBoard::PauseOn(const ButtonFlags& flags) {
  const QPoint p = At(PauseSmall, PauseLarge, flags);
  CreateActbut(p.x(), p.y(), 4);
  flags.previewPlaying = false;
  flags.cdPlaying = false;
}

void SpriteBoard::PauseOff(const ButtonFlags& flags) {
  const QPoint p = At(PauseSmall, PauseLarge, flags);
  CreateActbut(p.x(), p.y(), 3);
  flags.previewPlaying = true;
}

void SpriteBoard::BuildButton(const std::string& keyIn, const ButtonFlags& flags) {
  if (flags.miniMode) return;
  const std::string key = UCase(Trim(keyIn));
  if (key == "PLAYON") {
    // A repeated PLAYON neither paints nor sets the flags again; REBUILD repaints a playing state.
    if (ButtonState == "PLAYING") return;
    PlayOn(flags);
    PauseOff(flags);
    ButtonState = "PLAYING";
    return;
  }
  if (key == "PAUSEON") {
    PauseOn(flags);
    PlayOff(flags);
    ButtonState = "PAUSED";
    return;
  }
  if (key == "PLAYOFF") {
    // The play button released leaves the playing state (the end of a clip, New): the next Play
    // lights it again and marks the preview as playing.
    PlayOff(flags);
    if (ButtonState == "PLAYING") ButtonState.clear();
    return;
  }
  if (key == "PAUSEOFF") return PauseOff(flags);
  if (key == "REBUILD") {
    // None of the paint methods changes ButtonState, so at most one of these three blocks runs.
    if (ButtonState.empty()) {
      PlayOff(flags);
      PauseOff(flags);
    }
    if (ButtonState == "PLAYING") {
      PlayOn(flags);
      PauseOff(flags);
    }
    if (ButtonState == "PAUSED") {
      PauseOn(flags);
      PlayOff(flags);
    }
    return;
  }
  if ((key == "MIN" || key == "MINI") && skinPath_ && skinPath_() == "Def") return;
  const SpritePlace place = PlaceOf(key);
  if (place.picture == 0) return;
  if (key == "PLAYALLB") PlayAllLit = true;
  const QPoint p = At(place.small, place.large, flags);
  CreateActbut(p.x(), p.y(), place.picture);
  // The step keys that end in ON light the pause button after their own sprite.
  if (key == "FFON" || key == "RRON" || key == "FON" || key == "RON") {
    // PAUSED also lets the next PLAYON past its early return.
    ButtonState = "PAUSED";
    PauseOn(flags);
  }
}

}  // namespace vyro::art
