#pragma once
// Tool tips in every window of a program, whichever window has the keyboard.

namespace vyro {

// From now on each window of the program shows the tool tips of its controls when the pointer
// rests on them, also while another window (or another program) has the keyboard: Qt shows them
// only in the active window unless a window says otherwise, and the programs' windows float beside
// each other (the remote beside the main window, a full-screen window beside the remote). Every
// window shown later is included. Does nothing where the application is not a QApplication.
void ShowToolTipsInEveryWindow();

}  // namespace vyro
