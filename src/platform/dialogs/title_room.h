#pragma once
// Room for a window's title: every window of the program with a title bar is at least as wide as
// its title needs in the title bar a window manager draws around it (WidthForTitle), within its
// screen's work area (WidestWindow).
class QWidget;

namespace vyro::dialogs {

// Whether `window` is a top-level window that a window manager gives a title bar: a plain window,
// dialog or tool window that has not asked to go without a frame or without a title, and that does
// not fill the screen or stand minimised.
bool HasTitleBar(const QWidget& window);

// From the first call on, every top-level window of the program with a title bar gets the room its
// title needs each time the program shows it, before it goes onto the screen, whoever made it: the
// program's own windows, its boxes and input boxes, and Qt's file, folder, colour and font dialogs
// with the boxes they show. A window laid out by a grid or a column gets a row that wide, which its
// layout lays the controls out across whatever size rules it keeps; another window gets that width
// (a window of one fixed size as its fixed width, laying its controls out for it as it is resized).
// A window still narrower once it has worked out its own size (a message box keeps to a width Qt
// sets for boxes) is widened then, a dialog that Qt centred staying centred inside the work area.
// A window the window system brings back (from minimised) keeps its size. Every program that links
// the Qt dialogs has this from the moment its application object is made (qt_hook.cpp).
void MakeRoomForTitlesInEveryWindow();

}  // namespace vyro::dialogs
