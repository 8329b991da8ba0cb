#pragma once
#include <optional>
#include <string>
#include <string_view>

// The digital time readout (Picture4) without a window: whether it shows, its text, its cells,
// its size and its place, and what a click on it does.
//
// What the window passes:
// - the current entry's Movie.DurationTime (text: seconds or "N/A") and Movie.DurationFrames
//   (as a number, LeadingNumber of its text), SubMain.IsSelectedCDTrack;
// - the media player's ClipSource emptiness, PositionUnit, PlayPosition (in that unit) and
//   ClipDuration; Line1's visibility;
// - the Left/Top/Height of ImageBlob, Img_MarkIn and Img_MarkOut, and Picture4's present width and
//   height (from the previous paint);
// - gSmallFonts as the smallFonts flag.
// The window paints each cell of the text from the strip the ink selects (cell GlyphCell(c) of
// the strip, CellWidth wide and CellHeight high, at (i - 1) * CellWidth), then sets Picture4's
// size to ReadoutSize.
namespace vyro::transport {

inline constexpr int CellHeight = 150;
// 105 twips with gSmallFonts, 85 without.
int CellWidth(bool smallFonts);

// The glyph cell of a character in the strips ("0"-"9", " ", ":", ";", "-", "'", ".", ",") or
// nullopt for a character the strips lack (its cell stays black but takes its width).
std::optional<int> GlyphCell(char c);

// DisplayDigital's text: an empty text becomes two blanks.
std::string PaintedText(std::string_view text);
struct TwipsBox {
  double width = 0;
  double height = 0;
};
// The readout's size after painting text: (number of characters) x cell width by 150.
TwipsBox ReadoutSize(std::string_view text, bool smallFonts);

// The inks: 0 Picture3 cyan (thumb), 1 Picture5 green (in mark), 2 Picture6 yellow (out mark).
enum class Ink { Thumb = 0, InMark = 1, OutMark = 2 };
struct InkColour {
  int red, green, blue;
};
InkColour ColourOf(Ink ink);

// Steps 1 to 3 of the refresh: the readout hides and the refresh stops when any is true.
bool ReadoutHidden(std::string_view durationTime, bool cdTrack, bool clipSourceEmpty, bool trackVisible);

// The readout's text "mm:ss:f". unit is the player's PositionUnit (1 frames, anything else time);
// position the PlayPosition in that unit. nullopt: the frame rate could not be computed (a length
// of 0 or not a number), which ends the refresh and leaves the readout as it was.
std::optional<std::string> ReadoutText(int unit, double position, double durationFrames,
                                       std::string_view durationTime);

// The readout's place by WhattoMove, centred on the left edge of what it follows.
struct ReadoutBoxes {
  double thumbLeft = 0, thumbTop = 0, thumbHeight = 0;
  double inLeft = 0, inTop = 0;
  double outLeft = 0;
  double readoutWidth = 0, readoutHeight = 0;   // from the previous paint
};
struct ReadoutPlace {
  std::optional<double> left;   // nullopt: unchanged
  std::optional<double> top;
  Ink ink = Ink::Thumb;
};
ReadoutPlace PlaceReadout(int whattoMove, const ReadoutBoxes& b);
// Half a width as the placement uses it: whole twips, halved, the remainder dropped.
double HalfWidth(double width);
// In the frames unit the readout is placed again after the paint: thumb Left - half the new width.
double FramesUnitLeft(double thumbLeft, double newWidth);

// The Direct Position dialog's label text while it is visible: "####0.##0" (frames) or
// "###0.##0" (time).
std::string DialogLabelText(int unit, double position);
// The readout's tool tip: "Point Time" (frames) or "Point in Time" (time).
std::string ReadoutToolTip(int unit);

// A click on the readout.
enum class ReadoutClick { CloseDialog, OpenDialog, Nothing };
ReadoutClick ReadoutClicked(double clipDuration, bool clipSourceEmpty);

}  // namespace vyro::transport
