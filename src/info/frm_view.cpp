/*
 * Shows one of two pages in the same dialog: the properties, notes and a playing preview of a
 * collection entry, or a report on the system. The first show queues Form_Activate, which reads
 * gInfoViewMode and goes to reportMode or entryMode, so that global and gCurMovieIdx must be set
 * before the window is shown. entryMode fills the labels, slides the panel in and starts the clip;
 * Command1_Click writes the notes back. reportMode gathers its facts, prints them and on request
 * adds the drives, using the notes box as a buffer.
 */
#include "info/frm_view.h"

#include "base/colour.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/twips.h"
#include "info/info_state.h"
#include "info/view_rules.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/system/system.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/logo.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "store/system_info.h"
#include "store/vyro2.h"
#include "tools/cddb_cache.h"
#include "tools/cddb_client.h"
#include "tools/disc_id.h"
#include "info/step.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vyro::info {

namespace {

using shell::Label;
using shell::SetTwipsGeometry;

constexpr int32_t kRed = Rgb(255, 0, 0);
constexpr int32_t kPrompt = Rgb(0xE0, 0xE0, 0xE0);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// White stands in when the stored setting cannot be read as a colour.
int32_t DisplayColour() {
  int32_t c = 0;
  return ColourFromText(gSettings.DisplayColor(), c) ? c : Rgb(255, 255, 255);
}

void SetFont(QWidget* w, const char* family, double points, bool bold, bool italic = false) {
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  w->setFont(f);
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, double l, double t, double w,
                     double h) {
  auto* g = new QGroupBox(QString::fromLatin1(caption), parent);
  g->setObjectName(name);
  g->setStyleSheet(QStringLiteral("QGroupBox { background: black; color: white; border: 1px solid #808080; "
                                  "margin-top: 8px; } QGroupBox::title { subcontrol-origin: margin; left: 6px; }"));
  SetFont(g, "Arial", 9.75, true);
  SetTwipsGeometry(g, l, t, w, h);
  return g;
}

// The text a notes box holds for stored notes, and the stored form of a box's text: the box's own
// line breaks are the window's line-break text (CR LF). A lone line feed or carriage return of the
// notes is no line break: the box shows each as its control picture (U+240A, U+240D) and gives it
// back as it was, so notes that were not edited come back character for character.
constexpr QChar LoneLineFeed(0x240A), LoneCarriageReturn(0x240D);

QString BoxText(const std::string& decoded) {
  const QString t = Q(decoded);
  QString box;
  box.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    // The pair is tested first, or its carriage return would be taken for a lone one. For example
    // "a", CR LF, "b", LF, "c" becomes "a", newline, "b", U+240A, "c", and NotesOfBox turns that
    // back into the same text.
    if (t[i] == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')) {
      box += QLatin1Char('\n');
      ++i;
    } else if (t[i] == QLatin1Char('\n')) {
      box += LoneLineFeed;
    } else if (t[i] == QLatin1Char('\r')) {
      box += LoneCarriageReturn;
    } else {
      box += t[i];
    }
  }
  return box;
}

// The notes as the box holds them: each line break a carriage return and a line feed.
std::string NotesOfBox(QString box) {
  // The box's own newlines must be widened first. Were the lone line feeds restored before this,
  // they too would become CR LF and unedited notes would change.
  box.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  box.replace(LoneLineFeed, QLatin1Char('\n'));
  box.replace(LoneCarriageReturn, QLatin1Char('\r'));
  return box.toStdString();
}

}  // namespace

// Builds the controls of both pages, with the report's Text1, Label17 and Label1 hidden, and calls
// Form_Load last because it colours and styles controls made here.
frmView::frmView(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmView");
  setWindowTitle("File Information - ");
  setFixedSize(TwipsToPixelsX(9855), TwipsToPixelsY(6555));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  SetFont(this, "Arial", 8.25, false);
  // A replaceable function, so the list of drives can be supplied from outside; Drives takes an
  // unset one as an empty list.
  DriveRoots = [] { return system::DriveRoots(); };

  picLogo = new PictureBox(this);
  picLogo->setObjectName("picLogo");
  SetFont(picLogo, "Arial", 14.25, false, true);

  Frame3 = MakeFrame(this, "Frame3", "Properties", 435, -45, 9405, 6570);
  SetFont(Frame3, "Arial", 12, true);
  Frame3->hide();

  auto label = [&](QWidget* parent, const char* name, const QString& caption, double l, double t, double w,
                   double h) {
    auto* x = new Label(parent, QString::fromLatin1(name), caption);
    SetTwipsGeometry(x, l, t, w, h);
    x->setForeColour(kPrompt);
    SetFont(x, "Arial", 8.25, false);
    return x;
  };
  lblFileName = label(Frame3, "lblFileName", {}, 225, 255, 8970, 510);
  lblFileName->setAlignment(Qt::AlignCenter);
  lblFileName->setWordWrap(true);
  SetFont(lblFileName, "Arial", 20.25, true, true);

  Frame4 = MakeFrame(Frame3, "Frame4", "Settings", 105, 810, 4560, 2208);
  Frame4->setToolTip("Settings for this movie");
  Frame2 = MakeFrame(Frame3, "Frame2", "History", 4740, 810, 4620, 1515);
  Frame1 = MakeFrame(Frame3, "Frame1", "Attributes:", 4740, 2310, 4620, 672);
  Frame5 = MakeFrame(Frame3, "Frame5", "Looping:", 75, 3060, 4590, 1050);
  Frame8 = new QGroupBox(Frame3);
  Frame8->setObjectName("Frame8");
  Frame8->setStyleSheet(QStringLiteral("QGroupBox { background: black; border: 1px solid #808080; }"));
  SetTwipsGeometry(Frame8, 4755, 3048, 4605, 3120);
  Frame7 = MakeFrame(Frame3, "Frame7", "Notes:", 75, 4080, 4575, 2076);
  Frame7->setToolTip("Enter any notes here");

  // Prompts in one column, values in another.
  auto row = [&](QGroupBox* frame, const char* prompt, const char* valueName, double top, double valueLeft) {
    // The prompt starts at 90 and is valueLeft - 120 wide, so it ends 30 twips before its value:
    // with valueLeft 2150 it covers 90 to 2120.
    promptLabels_.push_back(label(frame, "", QString::fromLatin1(prompt), 90, top, valueLeft - 120, 210));
    Label* v = label(frame, valueName, {}, valueLeft, top, 2300, 210);
    return v;
  };
  // Nine rows at this pitch put the last one at 195 + 8 * 220 = 1955; with its height of 210 it
  // ends at 2165, within Frame4's 2208.
  const double s0 = 195, sd = 220;
  Lbl_Dursec = row(Frame4, "Duration secs:", "Lbl_Dursec", s0, 2150);
  Lbl_durfram = row(Frame4, "Duration Frames:", "Lbl_durfram", s0 + sd, 2150);
  Lbl_Framsec = row(Frame4, "Frames Per Sec:", "Lbl_Framsec", s0 + 2 * sd, 2150);
  Lbl_Res = row(Frame4, "Resolution:", "Lbl_Res", s0 + 3 * sd, 2150);
  Lbl_Zoom = row(Frame4, "Zoom Level:", "Lbl_Zoom", s0 + 4 * sd, 2150);
  Lbl_Rate = row(Frame4, "Playback Rate:", "Lbl_Rate", s0 + 5 * sd, 2150);
  lbl_Vol = row(Frame4, "Volume:", "lbl_Vol", s0 + 6 * sd, 2150);
  lbl_Bal = row(Frame4, "Balance:", "lbl_Bal", s0 + 7 * sd, 2150);
  Lbl_Playfullsc = row(Frame4, "Play Full Screen:", "Lbl_Playfullsc", s0 + 8 * sd, 2150);
  lblCreated = row(Frame2, "Created:", "lblCreated", 195, 1270);
  lblAccessed = row(Frame2, "Accessed:", "lblAccessed", 390, 1270);
  lblModified = row(Frame2, "Modified:", "lblModified", 600, 1270);
  lblType = row(Frame2, "File Type:", "lblType", 900, 1270);
  lblFileSize = row(Frame2, "File Size:", "lblFileSize", 1110, 1270);
  Lbl_Looped = row(Frame5, "Looped:", "Lbl_Looped", 210, 2208);
  Lbl_Markin = row(Frame5, "Marked In:", "Lbl_Markin", 420, 2208);
  Lbl_Markout = row(Frame5, "Marked Out:", "Lbl_Markout", 630, 2208);
  Lbl_RO = label(Frame1, "Lbl_RO", "Read-Only", 105, 240, 900, 210);
  Lbl_Hidden = label(Frame1, "Lbl_Hidden", "Hidden", 1065, 240, 800, 210);
  Lbl_System = label(Frame1, "Lbl_System", "System", 1890, 240, 800, 210);
  Lbl_Archive = label(Frame1, "Lbl_Archive", "Archive", 2730, 240, 800, 210);
  Lbl_Comp = label(Frame1, "Lbl_Comp", "Compressed", 3540, 240, 1000, 210);

  Med_Play = new media::MediaPlayer(Frame8);
  Med_Play->setObjectName("Med_Play");
  Med_Play->setToolTip("Click to pause the movie");
  Med_Play->setSizeMode(4);
  SetTwipsGeometry(Med_Play, 228, 336, 4080, 2508);

  Text2 = new QPlainTextEdit(Frame7);
  Text2->setObjectName("Text2");
  Text2->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: white; }"));
  Text2->setToolTip("Any notes you wish to take about the movie - Limited to 120 chars");
  Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
  SetFont(Text2, "Arial", 7.5, false);
  SetTwipsGeometry(Text2, 150, 360, 4260, 1452);
  Label27 = label(Frame7, "Label27", "Text - Font - Color", 132, 1836, 2000, 210);
  Label27->setForeColour(Rgb(0xC0, 0xC0, 0xC0));
  SetFont(Label27, "Arial", 8.25, true);

  Command1 = new QPushButton("Done", Frame3);
  Command1->setObjectName("Command1");
  SetTwipsGeometry(Command1, 4095, 6255, 1200, 225);
  Label28 = label(Frame3, "Label28", "Mute", 8745, 6225, 600, 240);
  Label28->setForeColour(0x808000);
  Label28->setToolTipText("Switch off or on the audio");
  SetFont(Label28, "Arial", 8.25, true);

  // The report's controls.
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; }"));
  SetTwipsGeometry(Text1, 795, 960, 8730, 4755);
  Text1->hide();
  Label17 = label(this, "Label17", {}, 1530, 225, 7935, 510);
  Label17->setAlignment(Qt::AlignCenter);
  Label17->setWordWrap(true);
  SetFont(Label17, "Arial", 20.25, true, true);
  Label17->hide();
  Label1 = label(this, "Label1", "Done", 4545, 5985, 1000, 360);
  Label1->setForeColour(kRed);
  SetFont(Label1, "Arial", 15.75, true);
  Label1->hide();

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Label1, &Label::Click, this, [this] { Label1_Click(); });
  connect(Label27, &Label::Click, this, [this] { Label27_Click(); });
  connect(Label28, &Label::Click, this, [this] { Label28_Click(); });
  Form_Load();
}

frmView::~frmView() {
  // The player lets its file go before the window goes.
  Step([&] { Med_Play->setClipSource(""); });
}

// The labels that Form_Load recolours and entryMode fits to their text. The five attribute labels
// are left out because their colour depends on the entry's flags.
std::vector<Label*> frmView::valueLabels() const {
  return {lblFileName, Lbl_Dursec,  Lbl_durfram, Lbl_Framsec, Lbl_Res,       Lbl_Zoom,
          Lbl_Rate,    lbl_Vol,     lbl_Bal,     Lbl_Playfullsc, lblCreated, lblAccessed,
          lblModified, lblType,     lblFileSize, Lbl_Looped,  Lbl_Markin,    Lbl_Markout};
}

void frmView::pump(int times) {
  for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
}

void frmView::Form_Load() {
  Step([&] {
    const int32_t c = DisplayColour();
    for (Label* l : valueLabels()) l->setForeColour(c);
  });
  Step([&] {
    QPalette p = Text2->palette();
    // Val reads the colour as a number, the form in which Label27_Click stores it. The style sheet
    // below gets it as well, since a colour in a sheet takes precedence over the palette.
    p.setColor(QPalette::Text, ToQColor(int32_t(Val(gSettings.TextColor()))));
    Text2->setPalette(p);
    Text2->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: %1; }")
                             .arg(ToQColor(int32_t(Val(gSettings.TextColor()))).name()));
  });
  Step([&] {
    QFont f = Text2->font();
    const std::string family = gSettings.TextFont().toString();
    // An empty family or a size that is not above zero keeps the Arial 7.5 set in the constructor.
    if (!family.empty()) f.setFamily(Q(family));
    const double size = gSettings.TextSize().toDouble();
    if (size > 0) f.setPointSizeF(size);
    Text2->setFont(f);
  });
}

void frmView::Form_Resize() {
  Step([&] {
    picLogo->setGeometry(0, 0, TwipsToPixelsX(435), height());
    // Resize events can arrive before a page has been filled, when there is no logo object yet.
    if (logo_) logo_->Draw();
  });
}

void frmView::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}

// Only the first show queues the activation; another run of entryMode would load the stored notes
// over what the user has typed.
void frmView::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activated_) return;
  activated_ = true;
  // The activation runs once the window is up (and its modal loop runs).
  QMetaObject::invokeMethod(this, [this] { Form_Activate(); }, Qt::QueuedConnection);
}

void frmView::Form_Activate() {
  Step([&] { Label1->hide(); });
  Step([&] { Label17->hide(); });
  lineBreak_ = "\r\n";
  // Any mode other than "SysInfo" shows the entry page.
  if (gInfoViewMode == "SysInfo") {
    reportMode();
    return;
  }
  entryMode();
}

// Values come from the entry at gCurMovieIdx, while the kind (CD track, IsTrueRM, the CDA
// extension) is asked of the selected entry. Both indices are copied at the start because the
// event loop runs during the slide: a change of selection meanwhile does not mix two entries in
// the labels. The entries are fetched anew for each use and no reference is held across a pump.
void frmView::entryMode() {
  const int16_t idx = gCurMovieIdx;
  const bool cdTrack = SubMain::IsSelectedCDTrack();
  const int16_t sel = SubMain::SelectedIndex();
  auto entry = [&]() -> Movie& { return gMovies(idx); };
  auto current = [&]() -> Movie& { return gMovies(sel); };
  Step([&] { Text1->hide(); });
  Step([&] {
    Frame3->hide();
    // Parks the panel at 6690 twips, just below the window's height of 6555, where the slide
    // starts.
    shell::SetTop(Frame3, 6690);
  });
  // The player, by kind.
  Step([&] {
    // A CD track has its source cleared, so hasFile() below is false and the player stays hidden.
    // An RM entry is given no clip. An address is opened as it stands, a file as path plus name,
    // and the file is paused at once, as playback is to start only when the panel is in place.
    if (cdTrack) {
      Med_Play->setClipSource("");
      Med_Play->setEnabled(false);
      Med_Play->hide();
    } else if (current().IsTrueRM()) {
      Med_Play->hide();
    } else if (InStr(UCase(entry().MovieName()), "://") > 0) {
      Med_Play->setOption(1045, true);
      Med_Play->setClipSource(Q(entry().MovieName()));
    } else {
      Med_Play->setClipSource(Q(entry().Path() + entry().MovieName()));
      Med_Play->PausePlayback();
    }
  });
  const auto isAddress = [&] { return InStr(entry().MovieName(), "://") > 0; };
  Step([&] { setWindowTitle(Q(isAddress() ? entry().MovieName() : entry().Path() + entry().MovieName())); });
  Step([&] {
    std::string title;
    // The title is the entry's alternative name if it has one, then the address, then the name
    // FindFileName reports; if it reports none the title is empty. TitlePoints picks the font size
    // from the text.
    const std::string alt = Trim(entry().AltName());
    if (!alt.empty()) {
      title = alt;
    } else if (isAddress()) {
      title = Trim(entry().MovieName());
    } else {
      title = system::FindFileName(Trim(entry().Path()) + Trim(entry().MovieName())).value_or("");
    }
    lblFileName->setText(Q(title));
    QFont f = lblFileName->font();
    f.setPointSizeF(TitlePoints(title));
    lblFileName->setFont(f);
  });
  Step([&] {
    lblType->setText(UCase(ModFile::ExtensionOf(current().MovieName())) == "CDA" ? "CD-Audio"
                                                                                  : Q(entry().FType()));
  });
  Step([&] {
    const int32_t c = DisplayColour();
    const std::pair<Label*, bool> attrs[] = {{Lbl_Archive, entry().AttribA()},
                                             {Lbl_Comp, entry().AttribC()},
                                             {Lbl_Hidden, entry().AttribH()},
                                             {Lbl_RO, entry().AttribRO()},
                                             {Lbl_System, entry().AttribS()}};
    for (const auto& [l, on] : attrs) {
      l->setForeColour(on ? kRed : c);
      QFont f = l->font();
      f.setBold(on);
      l->setFont(f);
    }
  });
  Step([&] { Lbl_Dursec->setText(Q(Format(entry().DurationTime().toDouble(), "0.0000"))); });
  Step([&] { Lbl_durfram->setText(Q(Format(entry().DurationFrames().toDouble(), "0.0"))); });
  Step([&] {
    Lbl_Framsec->setText(
        Q(FramesPerSecondText(entry().DurationFrames().toDouble(), entry().DurationTime().toDouble())));
  });
  Step([&] { Lbl_Res->setText(Q(entry().Resolution().toString())); });
  Step([&] { Lbl_Zoom->setText(Q(entry().ZoomLevel().toString())); });
  Step([&] { Lbl_Rate->setText(Q(RateText(entry().Playspeed()))); });
  Step([&] { lbl_Vol->setText(QString::number(entry().volume())); });
  Step([&] { lbl_Bal->setText(Q(entry().Balance().toString())); });
  // Must follow the general fills above, since it overwrites them: a CD track has no frames,
  // resolution or zoom to show, but keeps its duration. The RM step after it also replaces the
  // duration.
  Step([&] {
    if (cdTrack) {
      for (Label* l : {Lbl_durfram, Lbl_Framsec, Lbl_Res, Lbl_Zoom}) l->setText("N/A");
      Lbl_Rate->setText("1x");
    }
  });
  Step([&] {
    if (current().IsTrueRM()) {
      for (Label* l : {Lbl_Dursec, Lbl_durfram, Lbl_Framsec, Lbl_Res, Lbl_Zoom}) l->setText("N/A");
      Lbl_Rate->setText("1x");
    }
  });
  Step([&] { Lbl_Playfullsc->setText(entry().PlayFullScreen() ? "Yes" : "No"); });
  Step([&] { lblCreated->setText(Q(DateLine(entry().Created()))); });
  Step([&] { lblAccessed->setText(Q(DateLine(entry().Accessed()))); });
  Step([&] { lblModified->setText(Q(DateLine(entry().Modified()))); });
  Step([&] { lblFileSize->setText(cdTrack ? QStringLiteral("N/A") : Q(SizeText(entry().Size()))); });
  Step([&] { Lbl_Looped->setText(entry().LoopForever() ? "Yes" : "No"); });
  Step([&] { Lbl_Markin->setText(Q(Format(entry().LoopStart().toDouble(), "0.0000"))); });
  Step([&] { Lbl_Markout->setText(Q(Format(entry().LoopEnd().toDouble(), "0.0000"))); });
  for (Label* l : valueLabels()) l->adjustSize();
  Step([&] {
    // Made once and kept, because Form_Resize draws it again. Draw comes after the caption and
    // both colours are set.
    if (!logo_) logo_ = std::make_unique<cLogo>();
    logo_->DrawingObject(picLogo);
    logo_->Caption("Movie Properties - " + entry().MovieName());
    logo_->StartColor(0xFF0000);
    logo_->EndColor(0);
    logo_->Draw();
  });
  // A function and not a stored value, so each later step asks the player for its source at that
  // moment.
  const auto hasFile = [&] { return !Med_Play->ClipSource().isEmpty(); };
  Step([&] { Frame3->show(); });
  Step([&] {
    if (hasFile()) {
      // The player is kept out of sight while the panel moves. Unless it plays a stream, it is
      // also paused and put at 20000 twips, far outside Frame8, which is 4605 wide; after the
      // slide it returns to 228, its place from the constructor.
      Med_Play->hide();
      const bool stream = MainFormLoaded() && MainForm().IsASFASXStream();
      if (!stream) {
        Med_Play->PausePlayback();
        shell::SetLeft(Med_Play, 20000);
      }
    }
  });
  // The panel slides in, paced by counting.
  for (int top = 6690; top > 0; top -= 80) {
    shell::SetTop(Frame3, top);
    pump();
    for (int i = 1; i <= 500; ++i)
      if (i % 30 == 0) pump();
  }
  shell::SetTop(Frame3, 0);
  Step([&] {
    if (hasFile()) {
      shell::SetLeft(Med_Play, 228);
      Med_Play->show();
    }
  });
  pump(2);
  Step([&] {
    // Bold type on Label28 means muted. Label28_Click reads the state back from the font, so the
    // font and the player have to be set together.
    const bool mute = gSettings.MuteAtStart();
    QFont f = Label28->font();
    f.setBold(mute);
    Label28->setFont(f);
    Med_Play->setAudioMuted(mute);
  });
  Step([&] {
    if (hasFile()) Med_Play->StartPlayback();
  });
  pump();
  Step([&] {
    const std::string notes = DecodeNotes(entry().Notes().toString());
    if (UCase(ModFile::ExtensionOf(current().MovieName())) == "CDA") {
      std::string proposal;
      // The lookup runs even if notes exist, as it also sets gDiscID and may set gDiscCategory.
      // Stored notes win over the proposal; a proposal put in the box is saved as notes when the
      // user presses Done.
      Step([&] { cdLookup(proposal); });
      // Unset notes are empty notes here.
      Text2->setPlainText(BoxText(!notes.empty() ? notes : proposal));
    } else {
      Text2->setPlainText(BoxText(notes));
    }
  });
}

// Leaves the proposal empty when the path belongs to no known drive, when the drive type does not
// match, or when no reply is found for the disc.
void frmView::cdLookup(std::string& proposal) {
  const Movie& cur = gMovies(SubMain::SelectedIndex());
  const std::optional<std::string> drive = cd::current().driveOf(cur.Path());
  if (!drive || CDDB::DriveTypeOf(*drive) != 5) return;
  CCd disc;
  disc.Init(*drive);
  gDiscID = disc.DiscID();
  // The main window's reader is used if that window is loaded, otherwise the disc file is read
  // directly.
  const std::string reply = MainFormLoaded() ? MainForm().locRead(gDiscID) : cddb::ReadDiscFile(gDiscID);
  if (reply.empty()) return;
  const CdReplyFacts facts = ParseCdReply(reply);
  // A reply without a category keeps the earlier gDiscCategory, and the proposal is then built
  // with that one.
  if (facts.category) gDiscCategory = *facts.category;
  proposal = CdProposal(cur.AltName(), facts, gDiscCategory);
}

void frmView::Command1_Click() {
  Step([&] {
    // The reverse of the loading path: the box's text regains its CR LF breaks in NotesOfBox and
    // is encoded before it goes into the entry.
    gMovies(gCurMovieIdx).Notes(Variant(EncodeNotes(NotesOfBox(Text2->toPlainText()))));
  });
  pump();
  hide();
  done(QDialog::Accepted);
}

// The report's Done. It stores no notes, and must not: on that page Text2 holds the drive listing,
// which would otherwise end up in a movie's entry.
void frmView::Label1_Click() {
  hide();
  done(QDialog::Accepted);
}

void frmView::Label27_Click() {
  try {
    // Cancel arrives as an exception, so nothing after this line runs and both the box and the
    // settings stay as they were.
    const dialogs::FontChoice c = dialogs::ShowFont(dialogs::FontChoice{});
    QFont f(Q(c.name));
    // Without a usable size the box keeps its present one. The setting below still stores the size
    // as given, and Form_Load skips a stored zero.
    f.setPointSizeF(c.size > 0 ? c.size : Text2->font().pointSizeF());
    f.setBold(c.bold);
    f.setItalic(c.italic);
    f.setUnderline(c.underline);
    f.setStrikeOut(c.strikeout);
    Text2->setFont(f);
    Text2->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: black; color: %1; }").arg(ToQColor(c.colour).name()));
    gSettings.TextColor(ColourDecimalText(c.colour));
    gSettings.TextFont(Variant(c.name));
    gSettings.TextSize(Variant::Double(c.size));
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (...) {
    // Cancel changes nothing; any other failure ends the handler.
  }
}

void frmView::Label28_Click() {
  Step([&] {
    // Bold means muted, so one click turns both the font and the player's sound to the opposite
    // state.
    const bool muted = Label28->font().bold();
    QFont f = Label28->font();
    f.setBold(!muted);
    Label28->setFont(f);
    Med_Play->setAudioMuted(!muted);
  });
}

// Fills the labels from the given entry with mostly unformatted values, without touching the
// player, the notes or the slide. If the window is then shown in entry mode, entryMode replaces
// these values with its formatted ones.
void frmView::Initialize(int16_t Indexno) {
  Step([&] {
    const Movie& m = gMovies(Indexno);
    setWindowTitle(Q(m.Path() + m.MovieName()));
    lblFileName->setText(Q(m.AltName()));
    lblType->setText(Q(m.FType()));
    Lbl_Dursec->setText(Q(m.DurationTime().toString()));
    Lbl_durfram->setText(Q(m.DurationFrames().toString()));
    Lbl_Res->setText(Q(m.Resolution().toString()));
    Lbl_Zoom->setText(Q(m.ZoomLevel().toString()));
    Lbl_Rate->setText(QString::number(m.Playspeed()));
    lbl_Vol->setText(QString::number(m.volume()));
    lbl_Bal->setText(Q(m.Balance().toString()));
    Lbl_Playfullsc->setText(Q(TruthText(m.PlayFullScreen())));
    lblCreated->setText(Q(m.Created()));
    lblAccessed->setText(Q(m.Accessed()));
    lblModified->setText(Q(m.Modified()));
    lblFileSize->setText(Q(m.Size()));
    Lbl_Looped->setText(Q(TruthText(m.LoopForever())));
    Lbl_Markin->setText(Q(m.LoopStart().toString()));
    Lbl_Markout->setText(Q(m.LoopEnd().toString()));
    const std::pair<Label*, bool> attrs[] = {{Lbl_Archive, m.AttribA()}, {Lbl_Comp, m.AttribC()},
                                             {Lbl_Hidden, m.AttribH()},  {Lbl_RO, m.AttribRO()},
                                             {Lbl_System, m.AttribS()}};
    for (const auto& [l, on] : attrs) l->setForeColour(on ? kRed : kPrompt);
    Step([&] {
      const double secs = m.DurationTime().toDouble();
      // A duration of zero would divide by zero, so the label is then left as it was. 300 frames
      // in 12 seconds give 25.
      if (secs != 0) Lbl_Framsec->setText(Q(NumberText(m.DurationFrames().toDouble() / secs)));
    });
    if (!logo_) logo_ = std::make_unique<cLogo>();
    logo_->DrawingObject(picLogo);
    logo_->Caption("Movie Properties - " + m.MovieName());
    logo_->StartColor(0xFF0000);
    logo_->EndColor(0);
    logo_->Draw();
  });
}

// ---- Report mode -----------------------------------------------------------------------------------

std::string frmView::GetDispdata() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // Without a screen the report gets an empty display text.
  if (!s) return "";
  const QSize size = s->size();
  return DisplayText(s->depth(), 1, size.width(), size.height());
}

// Clears the player, shows a waiting text, gathers the facts and prints them. Only then does it
// ask about the disks, so the report can already be read behind the question.
void frmView::reportMode() {
  Step([&] {
    Frame3->hide();
    shell::SetTop(Frame3, 6690);
  });
  Step([&] {
    Med_Play->setClipSource("");
    Med_Play->PausePlayback();
  });
  Step([&] {
    Label17->setText("System Information ");
    Label17->show();
  });
  setWindowTitle("Vyro Viewer - System Information");
  Step([&] {
    if (!logo_) logo_ = std::make_unique<cLogo>();
    logo_->DrawingObject(picLogo);
    logo_->Caption("System Information ");
    logo_->StartColor(0xFF0000);
    logo_->EndColor(0);
    logo_->Draw();
  });
  pump(2);
  repaint();
  Label1->show();
  Step([&] {
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: red; }"));
    Text1->show();
    QFont f("Ariel");
    f.setBold(true);
    f.setPointSize(20);
    Text1->setFont(f);
    Text1->setPlainText("Examining System.....Please wait.");
  });
  // Lets the waiting text appear first: the gathering below makes no pass of the event loop of its
  // own.
  pump();

  ReportFacts facts;
  facts.codeVersion = kProgramDescription;
  facts.uses = gSettings.NoofUses();
  facts.muteAtStart = gSettings.MuteAtStart();
  // Made on first need and shared with Drives, which has the same test in case it runs on its own.
  if (!system_) system_ = std::make_unique<System>();
  Step([&] {
    uint8_t load = 0;
    system_->FreeMemory(load, facts.totalKB, facts.freeKB);
  });
  Step([&] {
    int32_t mask = 0;
    system_->SystemInfo(facts.processor, facts.processors, mask);
  });
  Step([&] {
    // The counts go through locals, so the report's facts receive them only after the call has
    // returned; if it throws, they keep their defaults.
    int16_t r = 0, f = 0, c = 0, m = 0, n = 0;
    system_->Drives(r, f, c, m, n);
    facts.removable = r, facts.fixed = f, facts.cdrom = c, facts.ramdisk = m, facts.network = n;
  });
  // The operating system as this system names it: the distribution, the kernel's release and its
  // version text. There is no service pack and no Windows version here.
  Step([&] { facts.osName = system::DistributionName(); });
  Step([&] { sysInfo_ = std::make_unique<SysInfo>(); });
  Step([&] { facts.buildNo = system::KernelRelease(); });
  Step([&] { facts.version = system::KernelVersion(); });
  Step([&] { facts.winDir = system_->WinDir(); });
  Step([&] { facts.systemDir = system_->SystemDir(); });
  Step([&] { facts.tempDir = system_->TempDir(); });
  Step([&] { facts.computerName = system_->ComputerName(); });
  Step([&] { facts.userName = system_->UserName(); });
  Step([&] { facts.display = GetDispdata(); });
  Step([&] {
    QFont f("Courier");
    f.setBold(true);
    f.setPointSize(12);
    // The hint asks for a fixed-pitch face where no Courier is installed.
    f.setStyleHint(QFont::Monospace);
    Text1->setFont(f);
    Text1->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: black; color: %1; }").arg(ToQColor(DisplayColour()).name()));
  });
  // Kept in a member because the drive scan overwrites Text1 with its progress, after which the
  // report has to be put back.
  report_ = info::ReportText(facts);
  Text1->setPlainText(BoxText(report_));
  const dialogs::Answer a = dialogs::MsgBox(
      "Do you wish to display detailed disk information ?\r\nOn some Laptops and Networked PC's, this may take a "
      "while !",
      dialogs::YesNo, "Vyro - Warning - Display Disk Data ");
  if (a == dialogs::Yes) {
    Text1->setPlainText("Examining Drives. This may take a while !");
    Step([&] { Drives(); });
    // Drives hands over its result through Text2, which is out of sight inside the hidden Frame3;
    // here it is placed after the saved report.
    Text1->setPlainText(BoxText(report_) + Text2->toPlainText());
  }
}

// Writes its progress to Text1, collects one block of text for each drive and appends them all to
// Text2 at the end. The pumps around each progress text get it painted before the drive is
// queried, which may take a while.
void frmView::Drives() {
  if (!system_) system_ = std::make_unique<System>();
  std::vector<std::string> roots = DriveRoots ? DriveRoots() : std::vector<std::string>{};
  // At most 100 roots are examined; further ones are left out of the listing.
  if (roots.size() > 100) roots.resize(100);
  std::string blocks;
  int j = 0;
  for (const std::string& root : roots) {
    ++j;
    pump();
    Text1->setPlainText(Q(DriveProgressText(root, j)));
    pump();
    int64_t total = 0, free = 0;
    Step([&] {
      // DriveInfo leaves its results in two globals, so they are copied before the next drive's
      // call replaces them. 2 TiB are 2147483648 KB, one more than a signed 32-bit number can
      // hold.
      system_->DriveInfo(root);
      // The sizes stay 64-bit: a drive of 2 TiB and more does not run over.
      total = static_cast<int64_t>(gDriveTotalKB.toDouble());
      free = static_cast<int64_t>(gDriveFreeKB.toDouble());
    });
    std::string type, label, serial;
    Step([&] { type = system_->DriveType(root); });
    // A total of zero, as when the size could not be read, skips the label and the serial number.
    // The drive still gets its block, with those two empty.
    if (total != 0) {
      Step([&] { label = system_->VolumeLabel(root); });
      Step([&] { serial = system_->SerialNumber(root); });
    }
    blocks += DriveBlock(root, type, total, free, label, serial);
  }
  Text2->setPlainText(Text2->toPlainText() + BoxText(blocks));
}

}  // namespace vyro::info
