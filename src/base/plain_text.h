#pragma once
// Text that comes from outside the programs (a file name, a path, a tag, a title from a CD
// database or a server) is shown as typed. A Qt label, box or tool tip left to guess reads a text
// that looks like markup as markup: it formats it, shows a live link, or opens and reads the file
// an <img> names to draw it (a named pipe there holds the program until someone writes to it).
// Every label of the programs is a PlainLabel; a box or a dialog Qt makes has its label set with
// ShowAsTyped, and a window of Qt's that shows boxes of its own has them made so with
// ShowBoxesAsTyped; a tool tip's text goes through PlainToolTip.
#include <QLabel>
#include <QString>

namespace vyro {

class PlainLabel : public QLabel {
 public:
  explicit PlainLabel(QWidget* parent = nullptr);
  explicit PlainLabel(const QString& text, QWidget* parent = nullptr);
};

// Makes a label made elsewhere show its text, and every text set later, as typed.
void ShowAsTyped(QLabel& label);

// Qt's own boxes over `window` (a file dialog's "not found", its questions before it replaces or
// deletes a file) show their text as typed: each is set so once it is made, before it is laid out.
void ShowBoxesAsTyped(QWidget& window);

// The tool tip that shows `text` as typed (Qt reads a tool tip that looks like markup as markup,
// so the text is given as markup that says it).
QString PlainToolTip(const QString& text);

}  // namespace vyro
