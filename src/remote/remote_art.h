#pragma once
// The remote control's pictures, painted from code: its face (the picture "RCV.bmp", painted at
// build time into the shipped data) and the seven note sprites of its animation window.
#include <QImage>

namespace vyro::remote {

// The remote's face: 321 x 202 pixels on pure black (which the window cuts away), its buttons
// under the hot spots of the design layout.
QImage PaintRemoteFace();
// Sprite `number` (1..7): 54 x 27 pixels, the note on the left (black around it) and its mask on
// the right (white around, black under the note).
QImage PaintNoteSprite(int number);

}  // namespace vyro::remote
