/*
 * Shows the figures of the playing stream in two groups of prompt and value rows. Other code fills
 * the values by object name through SetValue and moves the bar through SetProgress; nothing here
 * fetches data by itself. A single instance sits behind a static pointer: StreamInfoWindow makes
 * it on demand, Done only hides it, and UnloadStreamInfo destroys it. The height switches between
 * a short form with the connection group and a tall one that adds the properties group, and each
 * activation returns it to the short form.
 */
#include "info/frm_stream_info.h"

#include "base/plain_text.h"
#include "base/twips.h"
#include "info/info_part.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "store/collection.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace vyro::info {

namespace {

using shell::SetTwipsGeometry;

// Returns the pointer by reference, so that StreamInfoWindow can fill and UnloadStreamInfo empty
// the same one.
std::unique_ptr<frmStreamInfo>& Instance() {
  static std::unique_ptr<frmStreamInfo> w;
  return w;
}

QPixmap AntennaPicture() {
  QImage img(34, 34, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 60, 160), 2));
  p.drawLine(17, 12, 17, 32);
  // Qt counts arc angles in sixteenths of a degree: each arc starts at 30 degrees and spans 120,
  // so it is centred straight above the mast's top at (17, 12).
  for (int r : {5, 10, 15}) p.drawArc(17 - r, 12 - r, 2 * r, 2 * r, 30 * 16, 120 * 16);
  return QPixmap::fromImage(img);
}

}  // namespace

frmStreamInfo::frmStreamInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmStreamInfo");
  setWindowTitle("Stream Info");
  QFont bold("Arial");
  bold.setPointSizeF(10.5);
  bold.setBold(true);
  Frame1 = new QGroupBox("Connection Statistics", this);
  Frame1->setFont(bold);
  SetTwipsGeometry(Frame1, 0, 0, 6612, 1872);
  Frame2 = new QGroupBox("Stream Properties", this);
  Frame2->setFont(bold);
  // The group starts at 2580 twips, so at kShort (2955) nearly all of it lies below the window's
  // edge; its end at 6312 fits into kTall (6595).
  SetTwipsGeometry(Frame2, 0, 2580, 6612, 3732);
  QFont plain("Arial");
  plain.setPointSizeF(8.25);
  // Adds a prompt and a value label side by side and returns the value alone; the prompt belongs
  // to the frame and is not touched again. The object name given here is the key that ValueLabel
  // searches for.
  auto row = [&](QGroupBox* frame, const char* prompt, const char* name, double top, double width, bool border) {
    auto* p = new PlainLabel(QString::fromLatin1(prompt), frame);
    p->setFont(plain);
    SetTwipsGeometry(p, 240, top, 2352, 252);
    auto* v = new PlainLabel(frame);
    v->setObjectName(name);
    v->setFont(plain);
    if (border) v->setFrameShape(QFrame::Box);
    SetTwipsGeometry(v, 2700, top, width, 252);
    return v;
  };
  Label13 = row(Frame1, "Connected Speed (bps)", "Label13", 300, 2772, false);
  Label14 = row(Frame1, "Current Reception Speed (bps)", "Label14", 600, 2772, false);
  Label15 = row(Frame1, "Stream Buffering Progress", "Label15", 900, 2772, false);
  Label16 = row(Frame1, "Packets Lost", "Label16", 1200, 2772, false);
  // This value is only 612 twips wide, so it ends at 3312, short of the progress bar that starts
  // at 3420 in the same row.
  Label17 = row(Frame1, "Bandwidth Utillisation (%)", "Label17", 1500, 612, false);
  ProgressBar1 = new QProgressBar(Frame1);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  SetTwipsGeometry(ProgressBar1, 3420, 1440, 3072, 312);
  Label18 = row(Frame2, "Channel Description", "Label18", 300, 3732, true);
  Label19 = row(Frame2, "Channel Name", "Label19", 600, 3732, true);
  Label20 = row(Frame2, "Channel URL", "Label20", 900, 3732, true);
  Label21 = row(Frame2, "Contact Address", "Label21", 1200, 3732, true);
  Label22 = row(Frame2, "Contact Email", "Label22", 1500, 3732, true);
  Label23 = row(Frame2, "Creation Date", "Label23", 1800, 3732, true);
  Label25 = row(Frame2, "Copyright", "Label25", 2100, 3732, true);
  Label27 = row(Frame2, "Author", "Label27", 2400, 3732, true);
  Label29 = row(Frame2, "Description", "Label29", 2700, 3732, true);
  auto* codecs = new PlainLabel("Stream Codecs", Frame2);
  codecs->setFont(plain);
  SetTwipsGeometry(codecs, 240, 3000, 1572, 252);
  Lbl_Codecs = new PlainLabel(Frame2);
  Lbl_Codecs->setObjectName("Lbl_Codecs");
  Lbl_Codecs->setFont(plain);
  Lbl_Codecs->setFrameShape(QFrame::Box);
  // The box is 612 twips high against 252 for a row, so the text starts at the top and has room
  // for a second line.
  Lbl_Codecs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTwipsGeometry(Lbl_Codecs, 1740, 3000, 4692, 612);

  Command1 = new QPushButton("&Done", this);
  Command1->setObjectName("Command1");
  SetTwipsGeometry(Command1, 120, 2100, 1152, 372);
  Command2 = new QPushButton("&More", this);
  Command2->setObjectName("Command2");
  SetTwipsGeometry(Command2, 1440, 2100, 1152, 372);
  Command3 = new QPushButton("&Player Stream Options", this);
  Command3->setObjectName("Command3");
  SetTwipsGeometry(Command3, 3960, 2100, 1992, 372);
  Image1 = new PlainLabel(this);
  Image1->setScaledContents(true);
  Image1->setPixmap(AntennaPicture());
  SetTwipsGeometry(Image1, 6120, 1980, 504, 504);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  Form_Load();
}

// The width stays the same and just the height varies. A fixed size moves the minimum and maximum
// together, so the user cannot resize the window by hand.
void frmStreamInfo::setHeightTwips(double h) { setFixedSize(TwipsToPixelsX(6660), TwipsToPixelsY(h)); }
// Worked back from whole pixels, so the result need not equal kShort or kTall exactly.
double frmStreamInfo::HeightTwips() const { return PixelsToTwipsY(height()); }

void frmStreamInfo::Form_Load() { setHeightTwips(kShort); }

void frmStreamInfo::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

// A first show can run Form_Activate twice, from showEvent and from here; the second run sets the
// same state again.
bool frmStreamInfo::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(e);
}

// Folds the window up each time, so a user who chose More and went to another window finds the
// short form on return.
void frmStreamInfo::Form_Activate() {
  setHeightTwips(kShort);
  Command2->setText("&More");
}

void frmStreamInfo::Command1_Click() { hide(); }

// The button's caption is the only record of the state. Its two literals must match those set here
// and in Form_Activate, or the button stops working.
void frmStreamInfo::Command2_Click() {
  if (Command2->text() == "&More") {
    setHeightTwips(kTall);
    Command2->setText("&Less");
  } else if (Command2->text() == "&Less") {
    setHeightTwips(kShort);
    Command2->setText("&More");
  }
}

void frmStreamInfo::Command3_Click() {
  // MainForm() is asked for only after MainFormLoaded() has said yes, and the preview player may
  // still be null.
  if (MainFormLoaded() && MainForm().Med_Preview) MainForm().Med_Preview->ShowPlayerDialog(2);
}

QLabel* frmStreamInfo::ValueLabel(std::string_view name) const {
  // A value label added to the window has to be added here too, or SetValue drops its text without
  // a sign.
  for (QLabel* l : {Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21, Label22,
                    Label23, Label25, Label27, Label29, Lbl_Codecs})
    if (l->objectName().toStdString() == name) return l;
  return nullptr;
}

void frmStreamInfo::SetValue(std::string_view name, const std::string& text) {
  // The contact address is never filled.
  if (name == "Label21") return;
  if (QLabel* l = ValueLabel(name)) l->setText(QString::fromStdString(text));
}

void frmStreamInfo::SetProgress(double value) {
  // Limits the value first and then cuts off the fraction: 99.9 shows as 99 and 250 as 100.
  ProgressBar1->setValue(int(std::clamp(value, 0.0, 100.0)));
}

frmStreamInfo& StreamInfoWindow() {
  // Makes the window on the first call and again after an unload. Each time it registers
  // UnloadStreamInfo for the application's end, so the window does not wait for the destruction of
  // statics.
  if (!Instance()) {
    dialogs::AtApplicationEnd(&UnloadStreamInfo);
    Instance() = std::make_unique<frmStreamInfo>(dialogs::parentWindow());
  }
  return *Instance();
}
bool StreamInfoLoaded() { return Instance() != nullptr; }
void UnloadStreamInfo() { Instance().reset(); }

// The "Stream Info" link: the window shown modeless; the status refresh fills it.
void InfoPart::ShowStreamInfo() {
  frmStreamInfo& s = StreamInfoWindow();
  s.setModal(false);
  s.show();
  // show() changes nothing for a window that is already visible, so this brings one covered by
  // others to the front.
  s.raise();
}

}  // namespace vyro::info
