/*
 * Builds the message window and the question window from controls placed in twips and pictures
 * painted at run time. ShowFrmMsg makes a message window on the heap, fills it and then either
 * waits in it or leaves it open; Continue and Escape both end in Image2_Click, which closes the
 * window and has it deleted. The question window gives its answers through two globals, so they
 * outlive it.
 */
#include "store/message_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <iostream>

#include "base/folders.h"
#include "base/plain_text.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "store/main_window.h"

namespace vyro {

bool gUseMovViewer = false;
bool gMovQuestionOff = false;

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel and a width of 1800 comes
// to 120 pixels.
QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// The pictures of the window's buttons and logo, drawn here rather than shipped.
QPixmap ButtonPicture(const QSize& size, const QString& text, const QColor& tint) {
  QPixmap pm(size);
  // Black like the message window's background, so the corners outside the rounded frame do not
  // stand out.
  pm.fill(Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size.height());
  // lighter(160) multiplies the colour's brightness by 1.6 and darker(160) divides by it: the
  // Continue button's green of 96 runs from about 154 at the top to 60 at the bottom.
  g.setColorAt(0, tint.lighter(160));
  g.setColorAt(1, tint.darker(160));
  p.setBrush(g);
  p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
  // Inset by a pixel because the pen is centred on the edge; at the very border half of the
  // outline would be cut off.
  p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 8, 8);
  QFont f("Arial", 10, QFont::Bold);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
  return pm;
}

QPixmap LogoPicture(const QSize& size) {
  QPixmap pm(size);
  pm.fill(Qt::black);
  QPainter p(&pm);
  QFont f("Arial", 20, QFont::Bold, true);
  p.setFont(f);
  p.setPen(QColor(0x40, 0x80, 0xFF));
  p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, "Vyro");
  return pm;
}

// The question window's picture: a question mark on a blue disc.
QPixmap QuestionPicture(const QSize& size) {
  QPixmap pm(size);
  // Transparent here, since the question window keeps its normal background, which must show round
  // the disc.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x20, 0x40, 0xC0));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(2, 2, size.width() - 4, size.height() - 4));
  QFont f("Arial", 14, QFont::Bold);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, "?");
  return pm;
}

void CentreOnScreen(QWidget* w) {
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // The screen's own origin is added so that a window on a second screen stays there: with a
  // screen 1920 wide starting at 1920, a window 600 wide goes to 1920 + 960 - 300 = 2580.
  w->move(area.left() + area.width() / 2 - w->width() / 2, area.top() + area.height() / 2 - w->height() / 2);
}

// The cast fails for a null instance and for an application object without widget support;
// creating a QWidget under either would abort the program.
bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  // Letting go outside the picture cancels the click. The signal is sent last, because its slot
  // may close the window this picture belongs to.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// ---- frmMsg -------------------------------------------------------------------------------------

frmMsg::frmMsg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmMsg");
  setFixedSize(TwipsToPixelsX(8655), TwipsToPixelsY(6060));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);

  Lbl_Heading = new PlainLabel(this);
  Lbl_Heading->setObjectName("Lbl_Heading");
  Lbl_Heading->setGeometry(TwipsRect(3192, 72, 2256, 420));
  Lbl_Heading->setFont(QFont("Arial", 18, QFont::Bold));
  Lbl_Heading->setStyleSheet("color: white; background: transparent;");
  Lbl_Heading->setAlignment(Qt::AlignCenter);

  Lbl_Msg = new PlainLabel(this);
  Lbl_Msg->setObjectName("Lbl_Msg");
  Lbl_Msg->setGeometry(TwipsRect(120, 780, 8400, 3705));
  Lbl_Msg->setFont(QFont("Arial", 9));
  Lbl_Msg->setStyleSheet("color: #E0E0E0; background: transparent; border: 1px solid #E0E0E0;");
  Lbl_Msg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Lbl_Msg->setWordWrap(true);

  Image1 = new PlainLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(TwipsRect(3432, 4872, 1800, 792));
  // Painted at the label's size, so the geometry has to be set before this; the same holds for the
  // two buttons below.
  Image1->setPixmap(LogoPicture(Image1->size()));
  Image1->setScaledContents(true);

  Image2 = new PictureButton(this);
  Image2->setObjectName("Image2");
  Image2->setGeometry(TwipsRect(1800, 4980, 1335, 690));
  Image2->setPixmap(ButtonPicture(Image2->size(), "Continue", QColor(0x20, 0x60, 0x20)));
  Image2->setToolTip("Click here to continue");
  Image2->setCursor(Qt::PointingHandCursor);
  connect(Image2, &PictureButton::clicked, this, &frmMsg::Image2_Click);

  Image3 = new PictureButton(this);
  Image3->setObjectName("Image3");
  Image3->setGeometry(TwipsRect(5820, 4980, 1335, 690));
  Image3->setPixmap(ButtonPicture(Image3->size(), "Read Me", QColor(0x20, 0x20, 0x80)));
  Image3->setToolTip("View the ReadMe File");
  Image3->setCursor(Qt::PointingHandCursor);
  connect(Image3, &PictureButton::clicked, this, &frmMsg::Image3_Click);
}

void frmMsg::SetHeading(const std::string& heading) {
  // The heading sizes itself to its text, centred; a heading wider than the window gets a smaller
  // font rather than losing its ends.
  QFont f("Arial", 18, QFont::Bold);
  // Starts again from 18 points, so a short heading set after a long one does not keep the reduced
  // font.
  Lbl_Heading->setFont(f);
  Lbl_Heading->setText(QString::fromStdString(heading));
  Lbl_Heading->adjustSize();
  // Goes down a point at a time until the label leaves 16 pixels of the window's width free. It
  // stops at 8 points even if the text is still too wide, which also ensures that the loop ends.
  while (Lbl_Heading->width() > width() - 16 && f.pointSize() > 8) {
    f.setPointSize(f.pointSize() - 1);
    Lbl_Heading->setFont(f);
    Lbl_Heading->adjustSize();
  }
  // Only the left edge is worked out anew. A label wider than the window gets a negative one, so
  // it loses about as much at either end.
  Lbl_Heading->move((width() - Lbl_Heading->width()) / 2, Lbl_Heading->y());
}

void frmMsg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

void frmMsg::Form_Activate() { CentreOnScreen(this); }

void frmMsg::Image2_Click() {
  // Hidden before the events run, so that whatever lay behind the window can repaint before the
  // caller of a modal show goes on.
  hide();
  QCoreApplication::processEvents();
  // Escape arrives here too, through reject(), so it gives the same Accepted result as the button.
  done(QDialog::Accepted);
  // Deletion waits for the event loop because this usually runs inside a signal of the window's
  // own child, and a modal exec() has still to return through the window.
  deleteLater();
}

void frmMsg::Image3_Click() {
  const std::string url = ProgramFolderText() + "Vyrohlp.htm";
  // An exception on the first try leads to the second, and one on the second is dropped, so none
  // escapes into Qt's event handling. Without a main window nothing is tried.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      MainWindow* w = TheMainWindow();
      if (!w) return;
      w->frmVyroWeb_ShowModal(url);
      return;
    } catch (...) {
    }
  }
}

// ---- QuestionFrm --------------------------------------------------------------------------------

QuestionFrm::QuestionFrm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("QuestionFrm");
  setWindowTitle("Attempt Viewing through Vyro MOV Viewer");
  setFixedSize(TwipsToPixelsX(4800), TwipsToPixelsY(1680));
  QFont f("Arial");
  // The fractional setter is needed, as setPointSize takes whole points only.
  f.setPointSizeF(7.5);

  Image1 = new PlainLabel(this);
  Image1->setGeometry(TwipsRect(0, 0, 564, 576));
  Image1->setPixmap(QuestionPicture(Image1->size()));
  Image1->setScaledContents(true);

  Label1 = new PlainLabel("Do you wish Vyro to attempt to view the Movie or Still with the Vyro QuickTime MOV Viewer ?", this);
  Label1->setGeometry(TwipsRect(660, 120, 4092, 552));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setFont(f);

  Label2 = new PlainLabel("(Close the Window after Vyro has previewed it)", this);
  Label2->setGeometry(TwipsRect(960, 780, 3672, 432));
  Label2->setWordWrap(true);
  Label2->setFont(f);
  Label2->setStyleSheet("color: black;");

  Check1 = new QCheckBox("Don't display this message again", this);
  Check1->setGeometry(TwipsRect(60, 1320, 2952, 252));
  Check1->setFont(f);
  // clicked, unlike toggled, is not sent when code sets the box, so only the user's own tick
  // changes the flag.
  connect(Check1, &QCheckBox::clicked, this, &QuestionFrm::Check1_Click);

  Command1 = new QPushButton("&Yes", this);
  Command1->setGeometry(TwipsRect(3120, 1320, 792, 312));
  Command1->setFont(f);
  connect(Command1, &QPushButton::clicked, this, &QuestionFrm::Command1_Click);

  Command2 = new QPushButton("&No", this);
  Command2->setGeometry(TwipsRect(3960, 1320, 792, 312));
  Command2->setFont(f);
  connect(Command2, &QPushButton::clicked, this, &QuestionFrm::Command2_Click);
}

void QuestionFrm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  CentreOnScreen(this);
}

void QuestionFrm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Half of the width beyond the design, and never negative. With a design of 320 pixels, a window
  // of 420 gives a shift of 50.
  const int shift = std::max(0, (width() - TwipsToPixelsX(4800)) / 2);
  // Each control moves by the difference from the last shift, so repeated resizing does not add
  // up: going from a shift of 50 to one of 20 moves it by -30. Only direct children are moved,
  // since anything inside them travels along.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    child->move(child->x() + shift - shifted_, child->y());
  shifted_ = shift;
}

// Takes effect at the tick itself, whichever button follows, and unticking takes it back.
void QuestionFrm::Check1_Click() { gMovQuestionOff = Check1->isChecked(); }

void QuestionFrm::Command1_Click() {
  gUseMovViewer = true;
  // Hiding a dialog also ends its exec(). The answer is in the global, not in the dialog's result,
  // and the window is not deleted here, so that is left to its owner.
  hide();
}

void QuestionFrm::Command2_Click() {
  gUseMovViewer = false;
  hide();
}

// ---- Showing ------------------------------------------------------------------------------------

void ShowFrmMsg(const std::string& message, const std::string& caption, const std::string& heading,
                int16_t modeless) {
  if (!HaveWidgets()) {
    // No screen to show it on (a tool run without a window system): say it on standard error.
    std::cerr << heading << "\n" << message << std::endl;
    return;
  }
  // Not deleted in this function: Image2_Click schedules that, so the pointer must not be kept for
  // use after the window has closed.
  auto* w = new frmMsg(dialogs::parentWindow());
  w->setWindowTitle(QString::fromStdString(caption));
  // Handlers of other windows can run during these calls, before this window is on the screen.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  w->SetHeading(heading);
  w->Lbl_Msg->setText(QString::fromStdString(message));
  QCoreApplication::processEvents();
  if (modeless == 0) {
    w->setModal(true);
    // Returns only once the window has been left, while the other branch returns at once and the
    // window lives on until the user continues.
    w->exec();
  } else {
    w->setModal(false);
    w->show();
  }
}

// Has the plain form without arguments that SetPendingEventsRunner takes.
void RunWindowEvents() { QCoreApplication::processEvents(); }

}  // namespace vyro
