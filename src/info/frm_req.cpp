/*
 * Builds the first-run notice in code and runs it. The constructor lays out labels, emblems and
 * buttons, then calls Form_Load, which starts the RealMedia probe; the first show runs
 * Form_Activate, which writes the RealMedia line and calls itself again by timer while the probe
 * is still running. Clicks on links and pictures end up in OpenLink, which sets gWebFromNotice and
 * gWebURL before it shows the web window and as a rule ends the program through Tellem.
 * ShowFirstRunNotice is the way in for other code.
 */
#include "info/frm_req.h"

#include "base/colour.h"
#include "base/folders.h"
#include "base/twips.h"
#include "info/info_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"
#include "platform/realplayer/realplayer.h"
#include "shell/controls.h"
#include "shell/shell_state.h"

#include <QTimer>

#include <chrono>
#include "shell/startup.h"
#include "shell/windows.h"
#include "info/step.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace vyro::info {

namespace {

using shell::Label;
using shell::SetTwipsGeometry;

// Takes the place of Label6's install advice once gRealPlayerVersion holds text.
const char* const kRealMediaInstalled =
    "RealMedia is already readable on this system. For more information on the reader in use, click the "
    "RealMedia Icon. If you need to upgrade it, please click the link below.";

// A small emblem for each kind of player: a play triangle in a ring of the kind's colour.
QPixmap Emblem(QSize size, QColor colour, const char* text) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The shorter side less 6 leaves 3 pixels around the ring, room for the outer half of the
  // 4-pixel pen. At 88 by 31, d is 25 and the ring starts at x 31 (63 / 2, cut off) and y 3.
  const int d = std::min(size.width(), size.height()) - 6;
  const QRect ring((size.width() - d) / 2, 3, d, d);
  p.setPen(QPen(colour, 4));
  p.drawEllipse(ring);
  // The brush is set after the ring is drawn, so the ring stays hollow and the triangle is filled.
  p.setBrush(colour);
  p.setPen(Qt::NoPen);
  const QPointF c = ring.center();
  // With d 25, r is 6.25: the triangle reaches 4.375 to the left of the centre, 6.25 to the right,
  // and 6.25 up and down.
  const double r = d / 4.0;
  const QPointF tri[3] = {{c.x() - r * 0.7, c.y() - r}, {c.x() - r * 0.7, c.y() + r}, {c.x() + r, c.y()}};
  p.drawPolygon(tri, 3);
  // A null text leaves the emblem without lettering. Otherwise the text is centred in the ring's
  // lower half, at d / 6 pixels but never under 8, a floor that holds until d reaches 48.
  if (text) {
    p.setPen(Qt::white);
    QFont f("Arial");
    f.setPixelSize(std::max(8, d / 6));
    f.setBold(true);
    p.setFont(f);
    p.drawText(ring.adjusted(0, d / 2, 0, 0), Qt::AlignCenter, text);
  }
  return QPixmap::fromImage(img);
}

}  // namespace

// Also supplies the captions of the three link labels, so the address the user reads is the one
// OpenLink passes on.
std::string frmreq::PageOf(Link link) {
  switch (link) {
    case Link::MediaLibrary: return "http://www.mediaplayer.example/windows/windowsmedia";
    case Link::QuickTime: return "http://www.movieplayer.example/quicktime/install";
    case Link::RealMedia: return "http://www.realmedia.example";
  }
  return "";
}

// The window flags ask for a title bar without a system menu or close button, in line with
// keyPressEvent and closeEvent, which refuse those ways out.
frmreq::frmreq(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmreq");
  setWindowTitle("Vyro Viewer Requirements");
  setFixedSize(TwipsToPixelsX(8550), TwipsToPixelsY(6180));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  // Without tracking, Qt reports mouse moves only while a button is held; the notice and its
  // labels both need it for the italic hover effect.
  setMouseTracking(true);
  auto label = [&](const char* name, const char* caption, double l, double t, double w, double h, double pt,
                   bool bold) {
    auto* x = new Label(this, QString::fromLatin1(name), QString::fromUtf8(caption));
    SetTwipsGeometry(x, l, t, w, h);
    shell::SetArialFont(x, pt, bold);
    x->setForeColour(0);
    x->setMouseTracking(true);
    return x;
  };
  Label5 = label("Label5", "System Requirements", 2376, 48, 3768, 420, 18, true);
  {
    QFont f = Label5->font();
    f.setUnderline(true);
    Label5->setFont(f);
    Label5->adjustSize();
  }
  Picture2 = label("Picture2", "", 270, 645, 975, 855, 8.25, false);
  Picture2->setPixmap(Emblem(Picture2->size(), QColor(20, 90, 200), "VIDEO"));
  Label3 = label("Label3",
                 "The media library of this system (libmpv with FFmpeg) must be installed: it plays every video "
                 "and audio file and stream. If you require to install it or for further information, contact :-",
                 1476, 696, 6900, 732, 9.75, false);
  Label4 = label("Label4", PageOf(Link::MediaLibrary).c_str(), 1740, 1560, 5820, 288, 12, true);
  Picture1 = label("Picture1", "", 45, 2175, 1545, 1830, 8.25, false);
  Picture1->setPixmap(Emblem(QSize(TwipsToPixelsX(1545), TwipsToPixelsY(1830)), QColor(120, 120, 130), "MOV"));
  Label1 = label("Label1",
                 "QuickTime movies and video streams are played by the same media library, through its QuickTime "
                 "reader. If your system lacks it, it can be freely installed; see the following website.",
                 1620, 2280, 6750, 945, 9.75, false);
  Label2 = label("Label2", PageOf(Link::QuickTime).c_str(), 2415, 3420, 4410, 285, 12, true);
  Image1 = label("Image1", "", 135, 4380, 1320, 465, 8.25, false);
  // The emblem is painted at 88 by 31 pixels and stretched to the label's own size.
  Image1->setScaledContents(true);
  Image1->setPixmap(Emblem(QSize(88, 31), QColor(0, 70, 150), nullptr));
  Lbl_RMInstalled = label("Lbl_RMInstalled", "Not Installed", 180, 4920, 1140, 240, 9.75, true);
  Lbl_RMInstalled->setForeColour(Rgb(255, 0, 0));
  {
    QFont f = Lbl_RMInstalled->font();
    f.setItalic(true);
    Lbl_RMInstalled->setFont(f);
  }
  Label6 = label("Label6",
                 "The media library's RealMedia reader (FFmpeg) must be installed on your system for playback of "
                 "RealMedia type movies. If you wish to play RM format movies or upgrade your existing reader, "
                 "please click the link below.",
                 1860, 4260, 6435, 1035, 9.75, false);
  Label7 = label("Label7", PageOf(Link::RealMedia).c_str(), 3555, 5340, 2280, 285, 12, true);
  for (Label* l : {Label3, Label1, Label6}) {
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
  }
  // adjustSize fits each link label to its text, so the hand cursor and the click area match the
  // words.
  for (Label* l : {Label4, Label2, Label7}) {
    l->setForeColour(Rgb(0, 0, 255));
    l->setCursor(Qt::PointingHandCursor);
    l->adjustSize();
  }
  // Stays hidden: it is there for ProbeRealPlayer and Image1_Click, which ask it for the reader
  // and its version.
  RealAudio2 = new realplayer::RealPlayer(this);
  RealAudio2->setObjectName("RealAudio2");
  SetTwipsGeometry(RealAudio2, 480, 5520, 495, 435);
  RealAudio2->hide();
  Command1 = new QPushButton("Continue", this);
  Command1->setObjectName("Command1");
  {
    QFont f("Arial");
    f.setPointSizeF(9.75);
    Command1->setFont(f);
  }
  SetTwipsGeometry(Command1, 2940, 5760, 3420, 315);
  Command3 = new QPushButton("Quit", this);
  Command3->setObjectName("Command3");
  SetTwipsGeometry(Command3, 7635, 5760, 825, 315);

  // Each picture leads to the same page as the link next to it, except Image1, whose click first
  // looks at gRealPlayerAvailable.
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Label4, &Label::Click, this, [this] { Label4_Click(); });
  connect(Picture2, &Label::Click, this, [this] { Picture2_Click(); });
  connect(Label2, &Label::Click, this, [this] { Label2_Click(); });
  connect(Picture1, &Label::Click, this, [this] { Picture1_Click(); });
  connect(Label7, &Label::Click, this, [this] { Label7_Click(); });
  connect(Image1, &Label::Click, this, [this] { Image1_Click(); });
  for (Label* l : {Label4, Label2, Label7})
    connect(l, &Label::MouseMove, this, [this, l](int, int) { HoverOver(l); });
  // Comes last because the probe may use RealAudio2 at once.
  Form_Load();
}

frmreq::~frmreq() = default;

void frmreq::Form_Load() {
  // On a first start the notice comes before the start has asked its probe (it asks once the main
  // window is up): the probe starts now, beside the notice. One that answers at once (a probe that
  // cannot run beside) is read here; one still under way is not waited for, the RealMedia line
  // follows its answer (Form_Activate).
  Step([&] {
    SubMain::StartRealPlayerProbe();
    if (!gRealPlayerAvailable.running() && gRealPlayerAvailable) ProbeRealPlayer();
  });
}

// Stores the outcome in two globals. A plain "no" from the player is thrown, so it shares one
// failure path with the player's own exceptions. The version is written on success only; a failed
// probe leaves the old text in place.
bool frmreq::ProbeRealPlayer() {
  try {
    if (!RealAudio2->RmProbe(true)) throw std::runtime_error("no RealMedia reader");
    // The flag is raised before the version is read; if that read throws, the catch-all below
    // lowers it again.
    gRealPlayerAvailable = true;
    gRealPlayerVersion = RealAudio2->RmVersion().toStdString();
    return true;
  } catch (const dialogs::ProgramEnded&) {
    // The end of the program travels as an exception and has to get past the catch-all, or the
    // program would go on.
    throw;
  } catch (...) {
    gRealPlayerAvailable = false;
    return false;
  }
}

// activated_ limits this to the first show; later rounds of Form_Activate come from its own timer.
void frmreq::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activated_) return;
  activated_ = true;
  Form_Activate();
}

// The version text, not the availability flag, decides which wording appears. While the probe
// runs, a new round follows every 100 ms until the 20 seconds counted from construction are over,
// so about 200 rounds at most. The notice is the timer's context object, so destroying it also
// stops the rounds.
void frmreq::Form_Activate() {
  if (!gRealPlayerVersion.empty()) {
    Label6->setText(kRealMediaInstalled);
    Lbl_RMInstalled->setText("Already Installed");
  } else {
    Lbl_RMInstalled->setText("Not Installed");
    // The media library may not have said yet whether it reads RealMedia (the start goes on while
    // it loads): the line follows its answer, for as long as the answer may take.
    if (gRealPlayerAvailable.running() && std::chrono::steady_clock::now() < answerDeadline_)
      QTimer::singleShot(100, this, [this] {
        // When the probe has settled on yes, this fetches the version, which the call below needs
        // to switch to the installed wording.
        if (gRealPlayerAvailable.settled() && gRealPlayerAvailable) ProbeRealPlayer();
        Form_Activate();
      });
  }
  Lbl_RMInstalled->adjustSize();
}

// Sets all three links on each call, so moving straight from one link to another also turns the
// first one upright.
void frmreq::HoverOver(Label* link) {
  for (Label* l : {Label4, Label2, Label7}) {
    QFont f = l->font();
    f.setItalic(l == link);
    l->setFont(f);
  }
}

void frmreq::mouseMoveEvent(QMouseEvent* e) {
  HoverOver(nullptr);
  QDialog::mouseMoveEvent(e);
}

void frmreq::Tellem() {
  dialogs::MsgBox("Please re-launch Vyro Viewer to continue", dialogs::OKOnly + dialogs::Exclamation,
                  "Re-launch Vyro");
  dialogs::EndProgram(0);
}

void frmreq::Command1_Click() {
  // The user goes on without a link, so web windows opened later do not count as the notice's.
  // Hiding and one pass of the event loop take the notice off the screen before done() hands
  // control back to the start.
  gWebFromNotice = false;
  hide();
  QCoreApplication::processEvents();
  done(QDialog::Accepted);
}

void frmreq::Command3_Click() { dialogs::EndProgram(0); }

void frmreq::OpenLink(Link link) {
  const std::string page = PageOf(link);
  // The RealMedia page has no browser fallback. Tellem does not return, so this branch never runs
  // on into the try below.
  if (link == Link::RealMedia) {
    Step([&] {
      gWebFromNotice = true;
      gWebURL = page;
    });
    Step([&] { hide(); });
    Step([&] { frmVyroWeb().Show(true); });
    Tellem();
  }
  try {
    gWebFromNotice = true;
    gWebURL = page;
    hide();
    frmVyroWeb().Show(true);
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (...) {
    // The desktop's browser, with the address as one argument.
    Step([&] { process::OpenDocument(page); });
    const std::string help = ProgramFolderText() + "Vyrohlp.htm";
    // Two links can get here, and they part ways: QuickTime shows its message and lets the program
    // go on, MediaLibrary shows its message and ends it.
    if (link == Link::QuickTime) {
      dialogs::MsgBox("Vyro was not able to launch your Internet Browser.\r\n Open your Internet browser and load "
                      "the file \r\n" + help + "\r\n",
                      dialogs::OKOnly + dialogs::Exclamation, "Vyro - Cannot Launch Browser");
      // The notice is over: later web windows are not the notice's.
      gWebFromNotice = false;
      return;
    }
    dialogs::MsgBox("If Vyro was not able to launch your Internet Browser \r\nopen your Internet browser and load the "
                    "file \r\n" + help + "\r\n",
                    dialogs::OKOnly + dialogs::Exclamation, "Vyro - Cannot Launch Browser");
    dialogs::EndProgram(0);
  }
  // Reached only when the web window was shown without an exception.
  Tellem();
}

// With a reader present the click shows its version, asked from the player afresh; without one it
// acts like the RealMedia link.
void frmreq::Image1_Click() {
  if (gRealPlayerAvailable) {
    Step([&] {
      dialogs::MsgBox("RealMedia reader of the media library\r\n" + RealAudio2->RmVersion().toStdString(),
                      dialogs::OKOnly + dialogs::Information, "About RealMedia");
    });
    return;
  }
  OpenLink(Link::RealMedia);
}

void frmreq::keyPressEvent(QKeyEvent* e) {
  // No control box: Escape does not close the notice.
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

// Refuses a close only while the notice is visible; after the hide() in Command1_Click or OpenLink
// a close event goes through.
void frmreq::closeEvent(QCloseEvent* e) {
  // The notice ends through its own buttons only.
  if (isVisible()) e->ignore();
}

}  // namespace vyro::info

namespace vyro {

// The store's and the shell's first-run notice: frmreq, modal.
void ShowFirstRunNotice() {
  // Lives on the stack for the length of the modal run, so its controls and any pending timer
  // round go with it.
  info::frmreq notice(dialogs::parentWindow());
  dialogs::ShowModal(notice);
}

}  // namespace vyro
