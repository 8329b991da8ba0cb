/*
 * Edits one setting, gSettings.DelayTimer, through two options, a seconds box and a scroll bar.
 * The constructor builds and places the controls, connects them, and ends with Form_Load, which
 * turns the stored value into the state of the controls. From then on the handlers carry changes
 * back: the first option stores 0 at once, while seconds are stored when the box loses the focus
 * or Done is pressed. The scroll bar writes to the box alone, so the box's text is what gets
 * stored.
 */
#include "info/web_opts.h"

#include "base/twips.h"
#include "info/view_rules.h"
#include "shell/controls.h"
#include "store/collection.h"
#include "store/vyro2.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace vyro::info {

using shell::SetTwipsGeometry;

WebOpts::WebOpts(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("WebOpts");
  setWindowTitle("Web Page Options");
  setFixedSize(TwipsToPixelsX(6090), TwipsToPixelsY(1830));
  QFont f("Arial");
  f.setPointSizeF(9.75);
  setFont(f);

  Frame1 = new QGroupBox("Show Web pages in Collections / Screensavers", this);
  QFont ff("Arial");
  ff.setPointSizeF(12);
  ff.setBold(true);
  Frame1->setFont(ff);
  SetTwipsGeometry(Frame1, 0, 0, 6075, 1335);
  Option1[0] = new QRadioButton("Until Browser Window is closed", Frame1);
  Option1[0]->setObjectName("Option1_0");
  Option1[0]->setFont(f);
  SetTwipsGeometry(Option1[0], 120, 420, 3675, 255);
  Option1[1] = new QRadioButton("Show page for", Frame1);
  Option1[1]->setObjectName("Option1_1");
  Option1[1]->setFont(f);
  SetTwipsGeometry(Option1[1], 120, 840, 1635, 255);
  // Neither option is marked at first, and either may be unmarked again.
  Option1[0]->setAutoExclusive(false);
  Option1[1]->setAutoExclusive(false);
  Text1 = new QLineEdit("10", Frame1);
  Text1->setObjectName("Text1");
  Text1->setFont(f);
  SetTwipsGeometry(Text1, 1800, 780, 720, 405);
  Label2 = new shell::Label(Frame1, "Label2", "Seconds");
  Label2->setFont(f);
  SetTwipsGeometry(Label2, 2880, 840, 1095, 255);
  Command1 = new QPushButton("Done", this);
  Command1->setObjectName("Command1");
  SetTwipsGeometry(Command1, 2160, 1440, 1455, 315);
  VScroll1 = new QScrollBar(Qt::Vertical, Frame1);
  VScroll1->setObjectName("VScroll1");
  VScroll1->setRange(0, 32767);
  VScroll1->setSingleStep(1);
  SetTwipsGeometry(VScroll1, 2580, 780, 195, 435);
  // Runs after the fonts and places are set, because it compares each option's width with the
  // width its caption needs in that font.
  FitCaptions();
  setTabOrder(Option1[0], Option1[1]);
  setTabOrder(Option1[1], Text1);
  setTabOrder(Text1, Command1);
  setTabOrder(Command1, VScroll1);

  Text1->installEventFilter(this);
  // clicked comes from the user and not from setChecked, so Form_Load can mark an option without
  // running Option1_Click and storing a value.
  connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
  connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  Form_Load();
}

// The layout's places suit the fonts it was drawn with; a wider font here would cut the captions.
// An option grows to its caption (the controls right of the second one move along), and the
// frame's title takes a smaller size until it fits.
void WebOpts::FitCaptions() {
  for (QRadioButton* o : Option1) {
    // An option 109 pixels wide whose hint is 125 gives 16: it widens by 16, and for the second
    // option the box, bar and label move right by 16.
    const int extra = o->sizeHint().width() - o->width();
    if (extra <= 0) continue;
    o->resize(o->width() + extra, std::max(o->height(), o->sizeHint().height()));
    if (o != Option1[1]) continue;
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(Label2)})
      w->move(w->x() + extra, w->y());
  }
  QFont title = Frame1->font();
  const int room = Frame1->width() - 16;
  // Goes down in half points from 12 and stops at 7 even if the title is still too wide, so the
  // loop ends after ten steps at most.
  while (QFontMetrics(title).horizontalAdvance(Frame1->title()) > room && title.pointSizeF() > 7) {
    title.setPointSizeF(title.pointSizeF() - 0.5);
    Frame1->setFont(title);
  }
}

// A negative value is replaced by 30 in the setting and leaves both options unmarked; 0 marks the
// first option and disables the seconds controls; anything else marks the second.
void WebOpts::Form_Load() {
  int16_t t = gSettings.DelayTimer();
  if (t < 0) {
    gSettings.DelayTimer(30);
    Text1->setText("30");
    VScroll1->setValue(30);
    Option1[1]->setChecked(false);
    return;
  }
  if (t == 0) {
    Text1->setEnabled(false);
    VScroll1->setEnabled(false);
    Option1[0]->setChecked(true);
    return;
  }
  // One to nine seconds are raised to ten and written back: a stored 4 becomes 10.
  if (t < 10) {
    t = 10;
    gSettings.DelayTimer(t);
  }
  VScroll1->setValue(t);
  // Set directly as well, since setValue sends no valueChanged when the bar already stands at t.
  Text1->setText(QString::number(t));
  Option1[1]->setChecked(true);
}

void WebOpts::Option1_Click(int Index) {
  // With auto-exclusion off, a click on a marked option unmarks it; this marks it again. Index
  // must be 0 or 1 for the line below to find the other one.
  Option1[Index]->setChecked(true);
  Option1[1 - Index]->setChecked(false);
  const bool seconds = Index == 1;
  Text1->setEnabled(seconds);
  VScroll1->setEnabled(seconds);
  // Written last, because the box stores its seconds when it loses the focus, and the 0 has to
  // stand over them.
  if (!seconds) gSettings.DelayTimer(0);
}

// Judges the key against the text as it is before the key takes effect.
int WebOpts::Text1_KeyPress(int KeyAscii) {
  return DelayKeyAllowed(Text1->text().toStdString(), KeyAscii) ? KeyAscii : 0;
}

void WebOpts::Text1_LostFocus() {
  // A text that is no number of seconds (empty, or above 32767) is not stored, as with Done.
  if (const auto s = DelaySeconds(Text1->text().toStdString())) gSettings.DelayTimer(*s);
}

void WebOpts::VScroll1_Change() { Text1->setText(QString::number(VScroll1->value())); }

void WebOpts::Command1_Click() {
  // Needed besides Text1_LostFocus, as the scroll bar changes the text without the box having the
  // focus. A disabled box is skipped so that a chosen 0 is not overwritten.
  if (Text1->isEnabled())
    if (const auto s = DelaySeconds(Text1->text().toStdString())) gSettings.DelayTimer(*s);
  hide();
  done(QDialog::Accepted);
}

bool WebOpts::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Text1) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Stays 0 for arrows and other keys without printable text, which pass unfiltered. Backspace
      // lies below 32 and is therefore named separately.
      int code = 0;
      if (k->key() == Qt::Key_Backspace) code = 8;
      else if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32) code = k->text().at(0).unicode();
      // Returning true keeps a refused key from reaching the box. A focus loss is only noted and
      // still goes on to it.
      if (code != 0 && Text1_KeyPress(code) == 0) return true;
    } else if (e->type() == QEvent::FocusOut) {
      Text1_LostFocus();
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace vyro::info
