#pragma once
// The real message box: the box the Qt backend shows for MsgBox, and the one its own dialogs show.
#include <QString>

#include <cstdint>

#include "platform/dialogs/dialogs.h"

class QFont;
class QFontMetrics;
class QMessageBox;
class QRect;
class QWidget;

namespace vyro::dialogs {

// What a box shows of its text, and whether it left any of it out.
struct BoxText {
  QString shown;
  bool shortened = false;
};

// What a box shows of a text, so that it stays inside `screen` (its work area): a run of
// characters without a blank that is wider than the box may be breaks after each "/" (a file name
// wraps at its folders), and a part of it still too wide is shortened in its middle. Lines that
// need more rows than the box may hold are shortened in their middle, the longest first, each to
// the rows the other lines leave it; more lines than rows keep the first and the last, with the
// middle ones left out. The last lines (what the box asks) are always kept. Each cut is marked
// by "…".
BoxText FittedForBox(const QString& text, const QFontMetrics& fm, const QRect& screen);

// The font a window manager draws a window's title in, as far as the program can know it: the
// window system's title font, bold, as window managers commonly draw their titles (measured bold, a
// title drawn in the plain font is never found wider than this says).
QFont WindowTitleFont();

// The width a box needs for `title` to show whole in the title bar of the frame a window manager
// draws around it: the title in `font`, and room for the bar's buttons beside it (the window's
// icon, minimise, maximise and close, squares about as high as the bar), but no more than
// `widest`.
int WidthForTitle(const QString& title, const QFont& font, int widest);

// What a window manager's frame takes beside a window: a few pixels on each side.
inline constexpr int kFrameEdges = 2 * 6;

// The widest a window may be on a screen whose work area is `workArea`: the work area less the
// frame's edges.
int WidestWindow(const QRect& workArea);

// Gives `box` `prompt` as its text, as typed (never read as markup) and fitted to the screen the
// box shows on; when the text had to be shortened, the box holds the whole of it in its details.
// Each time it shows, the box is at least as wide as its title needs (WidthForTitle), within the
// screen, as every window with a title bar is (title_room.h).
void SetFittedText(QMessageBox& box, const QString& prompt);

// Shows a message box of `style` over `parent`, titled `title`, with `prompt` as typed (never read
// as markup), fitted to the screen with the whole text in its details when it had to be shortened,
// and wide enough for its title; returns the button chosen.
Answer ShowMessageBox(QWidget* parent, const QString& prompt, int32_t style, const QString& title);

}  // namespace vyro::dialogs
