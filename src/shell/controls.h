#pragma once
#include <QLabel>
#include <QListWidget>
#include <QRectF>

#include <optional>
#include <string>

#include "base/plain_text.h"

class QPainter;

// The main window's controls are placed in twips; these helpers keep each control's place in
// twips (so a control parked at left 20000 reads back 20000) and put it on screen in pixels.
namespace vyro::shell {

QRectF TwipsGeometry(const QWidget* w);
void SetTwipsGeometry(QWidget* w, double left, double top, double width, double height);
double Left(const QWidget* w);
double Top(const QWidget* w);
double Width(const QWidget* w);
double Height(const QWidget* w);
void SetLeft(QWidget* w, double v);
void SetTop(QWidget* w, double v);
void SetWidth(QWidget* w, double v);
void SetHeight(QWidget* w, double v);
// Applies the kept twips geometry again (after the twips-per-pixel scale changed).
void ApplyTwipsGeometry(QWidget* w);
// Whether a control is shown as the program last set it (its own visible flag), also while its
// window is off the screen: a mode switch lays the main window out while the window is hidden, and
// there every control reads as not visible on the screen.
inline bool Shown(const QWidget* w) { return !w->isHidden(); }

// A label of the window: a caption, a value, or a hot spot (transparent, no caption) that takes
// clicks over the painted pictures. Hot spots report clicks, double clicks and moves. Its text is
// shown as typed.
class Label : public PlainLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent, const QString& name, const QString& caption = {});
  void setToolTipText(const std::string& t) { setToolTip(QString::fromStdString(t)); }
  std::string toolTipText() const { return toolTip().toStdString(); }
  void setForeColour(int32_t colour);
  int32_t foreColour() const { return foreColour_; }
  // A label that sizes itself to its text keeps its left and top and takes the width and height
  // of its caption at every change of the caption or the font.
  void setAutoSize(bool on);
  bool autoSize() const { return autoSize_; }
  void setText(const QString& text);

 signals:
  void Click();
  void DblClick();
  void MouseMove(int button, int shift);
  void MouseDown(int button, int shift);
  void MouseUp(int button, int shift);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void fitToText();
  int32_t foreColour_ = 0;
  bool autoSize_ = false;
};

// Colours a list as the window's lists look: a black ground and rows in `text`; the selected row
// light cyan on dark teal whether the window is active, inactive or disabled. The list's scroll
// bars keep the program's own colours. Called again, it changes the rows' colour.
void SetListColours(QListWidget* list, const QColor& text);

// The fresh pages of a picture come in one call, before it is first painted: page by page, on the
// first write to each, a picture of a window's size (a few hundred pages) costs about twice as
// long.
void ProvidePicturePages(const QImage& picture);
// The same for the drawing surface of `w`'s window, which its first paint writes all over.
void ProvideSurfacePages(QWidget* w);

// Copies `picture` (placed at the widget's corner) onto the part of a widget that `region` asks
// to be painted, one rectangle at a time. Drawn at once through the region (whose rectangles go
// round the widget's children), a large picture is handed to the painter's helper threads, which
// a window's first paint would have to make and then wait for; each rectangle alone is a plain copy.
void CopyPicture(QPainter& p, const QRegion& region, const QImage& picture);

// Gives `w` the font "Arial" at `points`, bold and italic as asked.
void SetArialFont(QWidget* w, double points, bool bold, bool italic = false);

// Buttons and shift state of a mouse event in the program's numbers (1 left, 2 right, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt).
int ButtonsOf(Qt::MouseButtons b);
int ShiftOf(Qt::KeyboardModifiers m);
// The program's key code of a key event, through the one key table (shell/keys.h): nullopt for a
// key without a code, which reaches no table.
std::optional<int> KeyCodeOf(const QKeyEvent* e);

// Keeps the window `w` out of the task bar each time it is shown: a window that another window
// stands for there (the main window, which the icon window stands for), and the borderless windows
// without a minimise button (the remote control and its animations). A window that `takesKeyboard`
// (the main window, the remote control) is also named a dialog to the window manager, which hands
// the keyboard on to a dialog out of the task bar when another window of the program goes (a box,
// the icon window), as it does not to other windows out of it.
void KeepOutOfTaskBar(QWidget* w, bool takesKeyboard);

// The program's windows run their key commands when a key comes up. A key pressed in one window
// and released in another (the press closed a box, and the window under it took the keyboard) is
// no command in the second: from the first call on, such a release is not delivered. Nor is one
// whose press went to another program's window (a box of a second start, closed by that press)
// before the keyboard came to this program. A press taken as a shortcut counts as a press. The
// program's own key events (input held while a clip opens and handed on later) are delivered as
// they are. A rule of the whole application: the program installs it once it has made its
// application object.
void DropKeyReleasesFromOtherWindows();

}  // namespace vyro::shell
