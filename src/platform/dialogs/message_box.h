#pragma once
// The real message box: the box the Qt backend shows for MsgBox, and the one its own dialogs show.
#include <QString>

#include <cstdint>

#include "platform/dialogs/dialogs.h"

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

// Gives `box` `prompt` as its text, as typed (never read as markup) and fitted to the screen the
// box shows on; when the text had to be shortened, the box holds the whole of it in its details.
void SetFittedText(QMessageBox& box, const QString& prompt);

// Shows a message box of `style` over `parent`, titled `title`, with `prompt` as typed (never read
// as markup), fitted to the screen with the whole text in its details when it had to be shortened;
// returns the button chosen.
Answer ShowMessageBox(QWidget* parent, const QString& prompt, int32_t style, const QString& title);

}  // namespace vyro::dialogs
