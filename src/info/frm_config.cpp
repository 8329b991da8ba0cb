/*
 * Shows a frameless About box with a painted picture, an optional film clip and a text that
 * appears late. The constructor builds the children and centres the box; the first show event
 * queues Form_Activate, which fills in the text, starts the clip and waits twice before moving the
 * text into view. The waits let events run, so clicks and key presses are handled while
 * Form_Activate is still on the stack. Visibility is therefore the shared signal: hiding the box
 * ends a wait early and stops the remaining steps.
 */
#include "info/frm_config.h"

#include "base/colour.h"
#include "base/file_names.h"
#include "base/folders.h"
#include "base/plain_text.h"
#include "base/twips.h"
#include "info/view_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/controls.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/vyro2.h"
#include "info/step.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QEventLoop>

#include <filesystem>

namespace vyro::info {

namespace {

using shell::SetTwipsGeometry;

// The About picture: the maker's name over a deep blue gradient with a band of light.
QPixmap AboutPicture(QSize size) {
  // An empty size would give a null image that cannot be painted on, so 410 by 224 is used
  // instead.
  QImage img(size.isEmpty() ? QSize(410, 224) : size, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, img.width(), img.height());
  g.setColorAt(0, QColor(8, 16, 64));
  g.setColorAt(0.6, QColor(24, 48, 140));
  g.setColorAt(1, QColor(4, 8, 32));
  p.fillRect(img.rect(), g);
  p.setPen(QPen(QColor(120, 170, 255, 90), 6));
  p.drawLine(0, img.height() * 2 / 3, img.width(), img.height() / 3);
  QFont f("Arial");
  // The text scales with the picture but has a floor: a height of 224 gives 44 pixels, a height of
  // 50 gives 12 rather than 10.
  f.setPixelSize(std::max(12, img.height() / 5));
  f.setBold(true);
  f.setItalic(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, img.height() / 3, img.width(), img.height() / 3), Qt::AlignCenter, "Vyro Viewer");
  f.setPixelSize(std::max(9, img.height() / 14));
  f.setItalic(false);
  p.setFont(f);
  p.setPen(QColor(200, 215, 255));
  p.drawText(QRect(0, img.height() * 2 / 3 - 4, img.width(), img.height() / 6), Qt::AlignCenter, "Vyroplex");
  return QPixmap::fromImage(img);
}

}  // namespace

frmConfig::frmConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool) {
  setObjectName("frmConfig");
  setWindowTitle("Vyroplex");
  setFixedSize(TwipsToPixelsX(6150), TwipsToPixelsY(3315));
  Image1 = new PlainLabel(this);
  Image1->setObjectName("Image1");
  Image1->setScaledContents(true);
  SetTwipsGeometry(Image1, -24, -48, 6216, 3360);
  Image1->setPixmap(AboutPicture(Image1->size()));
  Med_Water = new media::MediaPlayer(this);
  Med_Water->setObjectName("Med_Water");
  SetTwipsGeometry(Med_Water, 4560, -240, 2448, 1200);
  Med_Water->hide();
  Lbl_Cpyright = new shell::Label(this, "Lbl_Cpyright", "(C) Vyroplex");
  SetTwipsGeometry(Lbl_Cpyright, 105, 2835, 1965, 375);
  Lbl_Cpyright->setAlignment(Qt::AlignCenter);
  Lbl_Cpyright->setWordWrap(true);
  Lbl_Cpyright->setToolTipText("Vyroplex - all your media in one place");
  Lbl_Cpyright->setForeColour(Rgb(255, 255, 255));
  shell::SetArialFont(Lbl_Cpyright, 7.5, true);
  Label1 = new shell::Label(this, "Label1", "asdas");
  // Starts to the right of the box, whose width is 6150, so the text stays out of sight until
  // Form_Activate moves it in.
  SetTwipsGeometry(Label1, 9855, 2850, 4290, 210);
  Label1->setForeColour(Rgb(255, 255, 255));
  Label1->setWordWrap(false);  // sized to its three lines
  shell::SetArialFont(Label1, 8.25, true);
  cmdOK = new QPushButton("Ok", this);
  cmdOK->setObjectName("cmdOK");
  SetTwipsGeometry(cmdOK, 2400, 2895, 720, 360);
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  cmdOK->hide();
  cmdOK->installEventFilter(this);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(Lbl_Cpyright, &shell::Label::Click, this, [this] { Lbl_Cpyright_Click(); });
  connect(Label1, &shell::Label::Click, this, [this] { Label1_Click(); });
  // Comes last because the centring reads the box's size, which has to be fixed by then.
  Form_Load();
}

frmConfig::~frmConfig() {
  Step([&] { Med_Water->setClipSource(""); });
}

void frmConfig::Form_Load() {
  Step([&] {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->geometry();
    move(r.x() + r.width() / 2 - width() / 2, r.y() + r.height() / 2 - height() / 2);
  });
}

void frmConfig::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activated_) return;
  activated_ = true;
  // The activation runs once the box is on the screen.
  QMetaObject::invokeMethod(this, [this] { Form_Activate(); }, Qt::QueuedConnection);
}

void frmConfig::Form_Activate() {
  Step([&] { cmdOK->setEnabled(true); });
  Step([&] {
    Med_Water->hide();
    Lbl_Cpyright->hide();
  });
  Step([&] { gSettings.ProgramVersion(ProgramVersionText()); });
  Step([&] {
    Label1->setText(QString::fromStdString(AboutText(kProgramDescription, gSettings.NoofUses(), gSettings.UserName()))
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .trimmed());
    Label1->adjustSize();
  });
  Step([&] {
    const double full = 6150 + 100;
    // The widths run 1, 351 and so on to 5951; the next, 6301, is past 6250, so the call after the
    // loop sets the exact final width.
    for (double w = 1; w <= full; w += 350) shell::SetWidth(Image1, w);
    shell::SetWidth(Image1, full);
  });
  Step([&] { Lbl_Cpyright->show(); });
  Step([&] {
    const std::filesystem::path clip = ProgramFolder() / "cdmovie4.m1v";
    std::error_code ec;
    // A missing clip, or an error in looking for it, leaves just this step: the player stays
    // hidden and both waits still run.
    if (!std::filesystem::exists(clip, ec)) return;
    Med_Water->setEnabled(false);
    Med_Water->setShowControls(false);
    Med_Water->setClipSource(NameToQString(clip.string()));
    Med_Water->setPlayRate(0.85);
    Med_Water->show();
    Med_Water->StartPlayback();
  });
  wait(0);
  // The box may have been closed during the wait; the player and the text are then left as they
  // are.
  if (!isVisible()) return;
  wait(1);
  if (!isVisible()) return;
  Step([&] { Med_Water->hide(); });
  // Puts the label's right edge on the box's: a label 200 pixels wide in a box 410 wide lands at
  // 210.
  Step([&] { Label1->move(width() - Label1->width(), 0); });
  Step([&] {
    if (cmdOK->isVisible()) cmdOK->setEnabled(true);
  });
}

// About three seconds, letting events run. Each pass waits for events a few ms, so the pass count
// is a second bound beside the monotonic clock, not the clock itself.
void frmConfig::wait(int firstPass) {
  QElapsedTimer steady;
  steady.start();
  const auto now = [&]() -> int64_t { return Clock ? Clock() : steady.elapsed(); };
  // Time is measured from this reading, so a supplied clock need not begin at zero; the pass limit
  // ends the loop even if that clock stands still.
  const int64_t start = now();
  for (int pass = firstPass; pass < 125000 && now() <= start + 3000; ++pass) {
    if (Pump) Pump();
    else {
      QEventLoop loop;
      QTimer::singleShot(5, &loop, &QEventLoop::quit);
      loop.exec();
    }
    if (!isVisible()) return;  // closed meanwhile
  }
}

void frmConfig::Lbl_Cpyright_Click() { Lbl_Cpyright->setForeColour(CopyrightClickColour(clicks_)); }

void frmConfig::cmdOK_MouseUp() {
  // Hiding makes a running wait return at its next visibility test; done then ends the dialog with
  // Accepted.
  hide();
  done(QDialog::Accepted);
}

void frmConfig::keyPressEvent(QKeyEvent* e) {
  // The box has no cancel: Escape does nothing, and Enter presses the default button.
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

bool frmConfig::eventFilter(QObject* watched, QEvent* e) {
  if (watched == cmdOK && e->type() == QEvent::MouseButtonRelease && cmdOK->isEnabled() &&
      cmdOK->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
    // Queued, so that the button finishes handling its own release before the box is hidden.
    QMetaObject::invokeMethod(this, [this] { cmdOK_MouseUp(); }, Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace vyro::info
