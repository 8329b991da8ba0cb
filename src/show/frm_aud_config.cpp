// The animation clip list editor.
#include "show/frm_aud_config.h"

#include "base/error.h"
#include "base/file_names.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/shell_state.h"
#include "show/clip_list_rules.h"
#include "store/audmovies.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/vyro2.h"
#include "shell/skip.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace vyro::show {

namespace {

// A whole number for a bar: halves to even; lengths beyond what an int holds are clamped.
int BarValue(double v) {
  const double r = std::nearbyint(v);
  // The limit is applied before the cast, since converting a double beyond int's range is
  // undefined.
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  // The bar starts at 1, so a length of 0 still gives the valid range 1 to 1.
  if (r < 1) return 1;
  return int(r);
}

std::string LengthText(double length) { return NumberText(length); }

// The play-time bar's range for a clip of `length`. A value that the new range moves runs no change
// event: the change would store the moved value as the play time of the clip being shown.
void SetPlayTimeRange(QScrollBar* bar, double length) {
  const QSignalBlocker block(bar);
  bar->setRange(1, BarValue(length));
}

}  // namespace

// One folder shared by every instance of the dialog for the life of the program, empty until a
// clip has been picked. Callers assign through the returned reference.
std::string& LastClipFolder() {
  static std::string folder;
  return folder;
}

// Every control has a parent, so Qt deletes them with the window. The signals are connected at the
// very end, so the starting values set on the bars run no handler.
frm_AudConfig::frm_AudConfig(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frm_AudConfig");
  setWindowTitle("Configure Audio Animation");
  shell::SetTwipsGeometry(this, 0, 0, 7980, 3225);
  setFixedSize(size());
  Frame3 = new QGroupBox("General Options", this);
  shell::SetTwipsGeometry(Frame3, 0, 0, 7932, 612);
  Check2 = new QCheckBox("Show Animation Clips in Random Order", Frame3);
  shell::SetTwipsGeometry(Check2, 120, 180, 3972, 372);
  Check4 = new QCheckBox("Auto Launch Animations on Audio only clips", Frame3);
  shell::SetTwipsGeometry(Check4, 4200, 180, 3492, 312);
  // The options in Arial, which the window is laid out for; a box that its caption would pass
  // (the font draws wider than the design allowed for) widens up to the frame's inner edge.
  for (QCheckBox* c : {Check2, Check4}) {
    shell::SetArialFont(c, 8.25, false);
    // QRect::right() is the last pixel inside, hence the + 1: with right() at 520 and the box at x
    // = 280 there is room for 241 pixels.
    const int room = Frame3->contentsRect().right() + 1 - c->x();
    c->resize(std::min(room, std::max(c->width(), c->sizeHint().width())), c->height());
  }
  Frame5 = new QGroupBox("Animation Clips", this);
  shell::SetTwipsGeometry(Frame5, 0, 660, 7950, 1815);
  Tb_FileTab = new QTabBar(Frame5);
  Tb_FileTab->setObjectName("Tb_FileTab");
  Tb_FileTab->setExpanding(false);
  shell::SetTwipsGeometry(Tb_FileTab, 120, 240, 7710, 600);
  Frame1 = new QGroupBox("Animation Details", Frame5);
  shell::SetTwipsGeometry(Frame1, 180, 900, 7515, 732);
  Label1 = new shell::Label(Frame1, "Label1", "Playback for (frames)");
  shell::SetTwipsGeometry(Label1, 240, 300, 1812, 252);
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName("Text1");
  shell::SetTwipsGeometry(Text1, 2160, 240, 552, 288);
  // The focus loss is caught with an event filter because QLineEdit's editingFinished would also
  // fire on Return.
  Text1->installEventFilter(this);
  VScroll1 = new QScrollBar(Qt::Vertical, Frame1);
  VScroll1->setObjectName("VScroll1");
  VScroll1->setSingleStep(1);
  VScroll1->setPageStep(1);
  shell::SetTwipsGeometry(VScroll1, 2760, 240, 255, 315);
  Label3 = new shell::Label(Frame1, "Label3", "Play Speed");
  shell::SetTwipsGeometry(Label3, 5520, 300, 972, 252);
  Label6 = new shell::Label(Frame1, "Label6", "1");
  Label6->setAlignment(Qt::AlignCenter);
  shell::SetTwipsGeometry(Label6, 6600, 300, 552, 312);
  VScroll3 = new QScrollBar(Qt::Vertical, Frame1);
  VScroll3->setObjectName("VScroll3");
  // The bar counts tenths, so 1 to 30 stands for speeds of 0.1 to 3.0.
  VScroll3->setRange(1, 30);
  VScroll3->setValue(1);
  VScroll3->setSingleStep(1);
  VScroll3->setPageStep(1);
  shell::SetTwipsGeometry(VScroll3, 7200, 240, 252, 372);
  Frame4 = new QGroupBox(this);
  shell::SetTwipsGeometry(Frame4, 0, 2520, 7932, 672);
  Command1 = new QPushButton("Add New Clip", Frame4);
  shell::SetTwipsGeometry(Command1, 60, 240, 1332, 312);
  Command2 = new QPushButton("Remove Clip", Frame4);
  shell::SetTwipsGeometry(Command2, 1500, 240, 1332, 312);
  MediaPlayer1 = new media::MediaPlayer(Frame4);
  MediaPlayer1->setObjectName("MediaPlayer1");
  shell::SetTwipsGeometry(MediaPlayer1, 3240, 180, 852, 432);
  Command4 = new QPushButton("Done", Frame4);
  shell::SetTwipsGeometry(Command4, 6480, 240, 1332, 312);
  for (shell::Label* l : {Label1, Label3, Label6}) shell::SetArialFont(l, 9, false);

  // The bar has already moved when this signal arrives, so the tab being left is known only from
  // lastTab_. It must be saved before enterTab, which overwrites the Text1 and Label6 that still
  // hold its values. Tab indexes start at 0, clip numbers at 1.
  connect(Tb_FileTab, &QTabBar::currentChanged, this, [this](int index) {
    if (rebuilding_) return;
    leaveTab(lastTab_);
    enterTab(index + 1);
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  connect(VScroll3, &QScrollBar::valueChanged, this, [this] { VScroll3_Change(); });
  connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
  connect(Check4, &QCheckBox::toggled, this, [this] { Check4_Click(); });
}

// Covers a window closed without Done, which empties the file name itself. Child widgets are
// deleted only after this body, so MediaPlayer1 still exists here.
frm_AudConfig::~frm_AudConfig() {
  if (!MediaPlayer1->FileName().isEmpty()) MediaPlayer1->setFileName("");
}

void frm_AudConfig::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

// The event is passed on after the handler, so the line edit still does its own focus handling.
bool frm_AudConfig::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Text1 && e->type() == QEvent::FocusOut) Text1_LostFocus();
  return QDialog::eventFilter(watched, e);
}

void frm_AudConfig::Form_Activate() { Buildtabs(); }

// Answers for the file the player holds at that moment, so a new clip's file must be set before
// this is used for its range or play time.
double frm_AudConfig::length() const { return MediaPlayer1->Duration(); }

// Clip numbers start at 1; 0 means that no tab is selected.
int frm_AudConfig::SelectedTab() const { return Tb_FileTab->count() == 0 ? 0 : Tb_FileTab->currentIndex() + 1; }

void frm_AudConfig::SelectTab(int tab) {
  if (tab < 1 || tab > Tb_FileTab->count()) return;
  // Setting the bar to the tab it already shows emits no currentChanged, so saving and refilling
  // are done by hand here. Otherwise the signal handler does both.
  if (tab == SelectedTab()) {
    leaveTab(tab);
    enterTab(tab);
    return;
  }
  Tb_FileTab->setCurrentIndex(tab - 1);
}

void frm_AudConfig::Buildtabs() {
  shell::Skip([&] {
    Check2->setChecked(gSettings.AnimMovRand());
    Check4->setChecked(gSettings.CDAutoAnim());
  });
  // Removing and adding tabs makes the bar emit currentChanged. Without this flag the handler
  // would save the texts on screen through lastTab_, and after a removal those texts belong to a
  // clip that has left the list.
  rebuilding_ = true;
  while (Tb_FileTab->count() > 0) Tb_FileTab->removeTab(0);
  lastTab_ = 0;
  if (gAudMovies.Count() == 0) {
    rebuilding_ = false;
    Tb_FileTab->hide();
    Frame1->hide();
    MediaPlayer1->hide();
    return;
  }
  Tb_FileTab->show();
  MediaPlayer1->show();
  Frame1->hide();
  for (const std::string& caption : ClipTabCaptions(gAudMovies)) Tb_FileTab->addTab(QString::fromStdString(caption));
  Tb_FileTab->setCurrentIndex(0);
  rebuilding_ = false;
  // The handler ignored the selection of the first tab, so its two steps, recording the tab and
  // filling the fields, are done here.
  lastTab_ = 1;
  PopulateTab(1);
}

// Tabno only decides whether to show, hide or do nothing; the clip that fills the fields is the
// one selected in the tab bar. The selection must therefore be made before the call.
void frm_AudConfig::PopulateTab(int Tabno) {
  if (Tabno > gAudMovies.Count()) return;
  if (Tabno < 1) {
    Tb_FileTab->hide();
    Frame1->hide();
    MediaPlayer1->hide();
    return;
  }
  const int sel = SelectedTab();
  if (sel < 1 || sel > gAudMovies.Count()) return;
  AudMovies& c = gAudMovies.Item(sel);
  shell::Skip([&] {
    Tb_FileTab->show();
    Frame1->show();
    Check2->setChecked(gSettings.AnimMovRand());
    Check4->setChecked(gSettings.CDAutoAnim());
  });
  shell::Skip([&] {
    Label6->setText(QString::fromStdString(c.Playspeed().toString()));
    // A changed value runs VScroll3_Change, which rewrites Label6 and stores the speed in this
    // same clip, as the bar already selects it. A speed for which SpeedBarValue gives nothing
    // leaves the bar where it was.
    if (const auto v = SpeedBarValue(c.Playspeed())) VScroll3->setValue(*v);
  });
  shell::Skip([&] {
    MediaPlayer1->setPlayCount(500);
    MediaPlayer1->setMute(true);
    MediaPlayer1->setRate(c.Playspeed().toDouble());
    MediaPlayer1->show();
    MediaPlayer1->setFileName(NameToQString(c.Path() + c.MovieName()));
  });
  shell::Skip([&] {
    Text1->setText(QString::fromStdString(c.MoviePlayTime().toString()));
    // The range must be set before the value. A bar limits setValue to its range, so with an old
    // range of 1 to 200 a play time of 500 would land on 200, and VScroll1_Change would store the
    // 200.
    SetPlayTimeRange(VScroll1, length());
    Text1->setText(QString::fromStdString(c.MoviePlayTime().toString()));
  });
  shell::Skip([&] {
    const std::string typed = TypedPlayTime(Text1->text().toStdString(), length());
    Text1->setText(QString::fromStdString(typed));
    c.MoviePlayTime(Variant(typed));
    VScroll1->setValue(PlayTimeBarValue(typed));
  });
  shell::Skip([&] {
    const double playTime = c.MoviePlayTime().toDouble();
    // Only a play time shorter than the clip needs a selection: for 120 of 300 the player repeats
    // 0 to 120. Otherwise no selection is set here and the play count of 500 from above stands.
    if (playTime < length()) {
      MediaPlayer1->Pause();
      MediaPlayer1->setSelectionStart(0);
      MediaPlayer1->setSelectionEnd(playTime);
      MediaPlayer1->setPlayCount(1000);
      MediaPlayer1->Play();
    }
  });
}

// Saves what the fields show into clip `tab`, so it may be called only while they still show that
// clip. Both counts are checked because the list and the tab bar differ in length between a change
// to the list and the next Buildtabs.
void frm_AudConfig::leaveTab(int tab) {
  if (tab < 1 || tab > gAudMovies.Count() || tab > Tb_FileTab->count()) return;
  shell::Skip([&] {
    AudMovies& c = gAudMovies.Item(tab);
    SetClipPlayTime(c, gSettings, Text1->text().toStdString());
    SetClipSpeed(c, gSettings, Label6->text().toStdString());
  });
}

void frm_AudConfig::enterTab(int tab) {
  lastTab_ = tab;
  PopulateTab(tab);
}

void frm_AudConfig::Command1_Click() {
  dialogs::FileDialogRequest r;
  r.title = "Add Animation Clip.";
  r.initialFolder = LastClipFolder().empty() ? gSettings.LoadFrom() : LastClipFolder();
  r.filter = "All Files (*.*)|*.*|All Supported Media (*.mpg;*.avi;*.asf;*.mpeg;*.m1v;|*.mpg;*.avi;*.mpeg;*.m1v;|"
             "Avi Files(*.Avi)|*.Avi|M1v Files(*.M1v)|*.M1v|Mpg Files (*.Mpg)|*.Mpg|Mpeg Files (*.Mpeg)|*.Mpeg";
  r.filterIndex = 2;
  dialogs::FileDialogResult chosen;
  try {
    chosen = dialogs::ShowOpen(r);
  } catch (const Error&) {
    return;  // cancelled: nothing changes
  }
  if (chosen.files.empty()) return;
  const std::string file = chosen.files.front();
  // Tested before the folder is remembered, so a refused clip leaves LastClipFolder as it was.
  if (gAudMovies.Count() >= MaxAnimationClips) {
    dialogs::MsgBox(TooManyClipsText(), dialogs::Exclamation, TooManyClipsTitle);
    return;
  }
  LastClipFolder() = ModFile::FolderOf(file);
  QCoreApplication::processEvents();
  if (!AddClip(gAudMovies, gSettings, file)) return;
  // The new clip is the last one, so the count is also its tab number. The handler at the end uses
  // it to tell whether the clip is still in the list.
  const int added = gAudMovies.Count();
  try {
    MediaPlayer1->setPositionUnit(1);
    MediaPlayer1->setDisplaySize(4);
    Buildtabs();
    // Buildtabs always ends on tab 1, so the new clip has to be selected afterwards.
    SelectTab(added);
    MediaPlayer1->setPositionUnit(1);
    MediaPlayer1->setFileName(NameToQString(file));
    MediaPlayer1->setShowControls(false);
    // The length is known only once the player has the file, so the clip is added first and taken
    // out again here. Command2_Click removes the selected tab, which is the new one.
    if (length() <= 0) {
      dialogs::MsgBox("This clip cannot be used as an animation", dialogs::OKOnly, "Cannot use Animation");
      Command2_Click();
      return;
    }
    // Int bars: a clip of more than 32,767 frames is taken whole.
    SetPlayTimeRange(VScroll1, length());
    // Moving the bar can run VScroll1_Change, which writes the rounded value to Text1, so the text
    // is set after it. For a length of 123.4 the bar stands at 123, while Text1 and the clip end
    // with 123.4.
    VScroll1->setValue(BarValue(length()));
    Text1->setText(QString::fromStdString(LengthText(length())));
    SetClipPlayTime(gAudMovies.Item(added), gSettings, Text1->text().toStdString());
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    // Command2_Click may already have removed the clip before something threw; the count test
    // keeps a second clip from being removed.
    if (gAudMovies.Count() == added) Command2_Click();
  }
}

void frm_AudConfig::Command2_Click() {
  if (gAudMovies.Count() > 0) {
    const int sel = SelectedTab();
    // With no tab selected the last clip is removed.
    shell::Skip([&] { RemoveClip(gAudMovies, gSettings, sel >= 1 ? sel : gAudMovies.Count()); });
    shell::Skip([&] { Buildtabs(); });
  }
  // Buildtabs only hides the player when the list is empty; its file is let go here.
  if (gAudMovies.Count() == 0) {
    MediaPlayer1->setFileName("");
    MediaPlayer1->hide();
  }
}

void frm_AudConfig::Text1_LostFocus() {
  const int sel = SelectedTab();
  if (sel < 1 || sel > gAudMovies.Count()) return;
  const std::string typed = TypedPlayTime(Text1->text().toStdString(), length());
  Text1->setText(QString::fromStdString(typed));
  SetClipPlayTime(gAudMovies.Item(sel), gSettings, typed);
  // The bar moves last. If its value changes, VScroll1_Change writes the bar's whole number to
  // Text1 and the clip and restarts playback over the new section.
  VScroll1->setValue(PlayTimeBarValue(typed));
}

// Runs for changes made by code as well as by the user, except under SetPlayTimeRange's signal
// block. At 150 it stores "150" and plays the section from 0 to 150 repeatedly.
void frm_AudConfig::VScroll1_Change() {
  const int sel = SelectedTab();
  if (sel < 1 || sel > gAudMovies.Count()) return;
  Text1->setText(QString::number(VScroll1->value()));
  SetClipPlayTime(gAudMovies.Item(sel), gSettings, Text1->text().toStdString());
  shell::Skip([&] {
    MediaPlayer1->Pause();
    MediaPlayer1->setSelectionStart(0);
    MediaPlayer1->setSelectionEnd(VScroll1->value());
    MediaPlayer1->setPlayCount(1000);
    MediaPlayer1->Play();
  });
}

// The clip's speed is stored from the label's text, so the label must be set first. The player
// gets the bar's value in tenths: 15 plays at 1.5. Label and rate follow the bar even when no clip
// is selected.
void frm_AudConfig::VScroll3_Change() {
  Label6->setText(QString::fromStdString(SpeedLabelText(VScroll3->value())));
  const int sel = SelectedTab();
  if (sel >= 1 && sel <= gAudMovies.Count()) SetClipSpeed(gAudMovies.Item(sel), gSettings, Label6->text().toStdString());
  shell::Skip([&] { MediaPlayer1->setRate(VScroll3->value() / 10.0); });
}

// The option is stored at each toggle and does not wait for Done. It also runs when Buildtabs or
// PopulateTab changes the box to match the setting.
void frm_AudConfig::Check2_Click() { SetRandomOrder(gSettings, Check2->isChecked()); }
void frm_AudConfig::Check4_Click() { SetAutoLaunch(gSettings, Check4->isChecked()); }

void frm_AudConfig::Command4_Click() {
  shell::Skip([&] {
    // MainFormLoaded must be tested before MainForm() is used. isHidden is true only for a label
    // that was itself hidden, not for one that is out of sight because its window is.
    if (!Check4->isChecked() && !gMiniMode && MainFormLoaded() && MainForm().Label2->isHidden()) MainForm().Label2->show();
  });
  shell::Skip([&] {
    // The window is only hidden below, not destroyed, so the player is stopped and emptied here
    // rather than left to the destructor.
    MediaPlayer1->Pause();
    MediaPlayer1->setFileName("");
  });
  hide();
  done(QDialog::Accepted);
}

}  // namespace vyro::show
