/*
 * Searches a chosen drive or folder for media files of the ticked kinds, lists the paths as they
 * turn up, previews one and adds the selected or all of them to the collection. Command1_Click
 * hands the window itself to the search, whose reports go through Searching, Found and Pump; found
 * names pass through a ListFiller into the ResultList, which shows them in batches. No second
 * thread is used here: Pump runs the event loop inside the search or the adding, so button clicks
 * arrive while those methods are still on the stack. The stop flags and the enabled state of the
 * buttons exist for that reason.
 */
#include "tool_windows/media_finder.h"

#include "tool_windows/modal.h"
#include "tool_windows/tools_part.h"

#include "art/art.h"
#include "base/colour.h"
#include "base/file_names.h"
#include "base/plain_text.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/logo.h"
#include "store/mod_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

#include <algorithm>

namespace vyro::tool_windows {

// ---- The result list -------------------------------------------------------------------------------

int ResultList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_); }

// All paths lie end to end in text_, and ends_ holds the offset just past each one. With
// "/a/x.avi" and "/a/y.mp3", ends_ is 8 and 16, so row 1 starts at 8 and is 8 characters long. The
// view points into text_, which a later add() may move and clear() empties, so callers that let
// events run take a copy first. The row must exist; it is not checked here.
std::string_view ResultList::pathText(int row) const {
  const size_t begin = row == 0 ? 0 : ends_[size_t(row) - 1];
  return std::string_view(text_).substr(begin, ends_[size_t(row)] - begin);
}

// Gives the name for opening the file, while data() gives the form meant for reading; the two
// conversions are not interchangeable.
QString ResultList::path(int row) const { return NameToQString(pathText(row)); }

QVariant ResultList::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return NameForDisplay(pathText(index.row()));
}

// Only stores the rows: views learn of them in publish(). Folder and name are joined as they are,
// so the folder must already end with its separator.
void ResultList::add(const std::string& folder, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    text_ += folder;
    text_ += name;
    ends_.push_back(text_.size());
  }
}

// The model must announce new rows before rowCount() grows, so shown_ changes between the begin
// and end calls. The range is inclusive: with 3 rows shown and 5 stored, rows 3 to 4 are inserted.
// With nothing new the range would be reversed, hence the early return.
void ResultList::publish() {
  if (!hasUnpublished()) return;
  beginInsertRows(QModelIndex(), int(shown_), int(ends_.size()) - 1);
  shown_ = ends_.size();
  endInsertRows();
}

// A model reset makes the view drop its current row and selection along with the old paths.
void ResultList::clear() {
  beginResetModel();
  text_.clear();
  ends_.clear();
  shown_ = 0;
  endResetModel();
}

ListFiller::ListFiller(QListView* view, ResultList* model, int refreshMs)
    : view_(view), model_(model), refreshMs_(refreshMs) {}

// Every folder's names are stored at once, but the view is touched only when the interval has
// passed, so a search with many hits does not spend its time on repainting.
void ListFiller::add(const std::string& folder, const std::vector<std::string_view>& names) {
  model_->add(folder, names);
  refreshIfDue();
}

// Also called from Pump, so rows held back by the interval still appear while a long stretch
// without hits is searched.
void ListFiller::refreshIfDue() {
  // The first rows found show at once.
  if (!sinceRefresh_.isValid() || sinceRefresh_.elapsed() >= refreshMs_) refresh();
}

// The clock restarts only when rows were published. After a quiet stretch the next find is
// therefore already due and shows without delay.
void ListFiller::refresh() {
  if (model_->hasUnpublished()) {
    model_->publish();
    view_->scrollToBottom();
    sinceRefresh_.start();
  }
}

// Ignores the interval, so the rows found since the last refresh are not left out of the list.
void ListFiller::finish() { refresh(); }

// ---- The window -----------------------------------------------------------------------------------

namespace {

// The button's caption doubles as state: Command2_Click compares it with this text to tell a
// search from an adding pass.
const char* const kSearchCaption = "S&top Search";
const char* const kAddingCaption = "Stop Adding";
// While a search runs the status line names the folder being searched, changing at most this often
// (nobody reads a hundred folder names a second, and each change is a paint).
constexpr int kStatusEveryMs = 100;

QCheckBox* KindBox(QWidget* parent, const char* caption, double top) {
  auto* c = new QCheckBox(caption, parent);
  PlaceTwips(c, 420, top, 732, 192);
  c->setChecked(true);
  c->setStyleSheet("QCheckBox { background: black; color: white; }");
  return c;
}

QPushButton* Button(QWidget* parent, const char* caption, double l, double t, double w, double h) {
  auto* b = new QPushButton(caption, parent);
  PlaceTwips(b, l, t, w, h);
  return b;
}

// Clicks and timers are handled inside this call, so any method that reaches it can be entered
// again through a button that is still enabled.
void LetEventsRun() { QCoreApplication::processEvents(); }

}  // namespace

FrmMediaFind::FrmMediaFind(FrmFileOpen& main) : QDialog(&main), main_(main) {
  setObjectName("FrmMediaFind");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(TwipsToPixelsX(8700), TwipsToPixelsY(5760));
  setAutoFillBackground(false);

  picLogo = new PictureBox(this);
  PlaceTwips(picLogo, 0, -180, 435, 5960);
  QFont logoFont("Arial");
  logoFont.setPointSizeF(14.25);
  logoFont.setItalic(true);
  picLogo->setFont(logoFont);
  QPalette logoPalette = picLogo->palette();
  logoPalette.setColor(QPalette::WindowText, Qt::white);
  picLogo->setPalette(logoPalette);

  Label1 = new PlainLabel("Search drives for Media", this);
  PlaceTwips(Label1, 1200, 120, 6732, 552);
  QFont statusFont("Arial");
  statusFont.setPointSizeF(10.5);
  statusFont.setBold(true);
  statusFont.setItalic(true);
  Label1->setFont(statusFont);
  Label1->setStyleSheet("color: #ffff80;");

  Drive1 = new QComboBox(this);
  PlaceTwips(Drive1, 1200, 720, 4452, 348);
  Drive1->setStyleSheet("QComboBox { background: black; color: white; }");

  Label2 = new PlainLabel("Find", this);
  PlaceTwips(Label2, 480, 1080, 672, 312);
  QFont findFont("Arial");
  findFont.setPointSizeF(10.5);
  findFont.setBold(true);
  Label2->setFont(findFont);
  Label2->setStyleSheet("color: white;");

  Chk_AVI = KindBox(this, "AVI", 1500);
  Chk_MPEG = KindBox(this, "MPG", 1920);
  Chk_ASF = KindBox(this, "ASF", 2340);
  Chk_MP3 = KindBox(this, "MP3", 2760);
  Chk_WAV = KindBox(this, "WAV", 3180);
  Chk_RM = KindBox(this, "RM", 3600);
  Chk_JPG = KindBox(this, "JPG", 4020);  // pictures

  results_ = new ResultList(this);
  List2 = new QListView(this);
  List2->setModel(results_);
  List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Lets the view take one row's height for all of them instead of measuring each, which matters
  // with many thousands of results.
  List2->setUniformItemSizes(true);
  List2->setFont(QFont("Arial", 9));
  List2->setStyleSheet("QListView { background: black; color: white; }");
  PlaceTwips(List2, 1200, 1140, 4452, 3168);

  Frame3 = new QGroupBox("Preview", this);
  PlaceTwips(Frame3, 5760, 720, 2292, 2292);
  Frame3->setStyleSheet("QGroupBox { background: black; color: white; font-weight: bold; }");
  MediaPlayer1 = new media::MediaPlayer(Frame3);
  PlaceTwips(MediaPlayer1, 120, 180, 2052, 1992);

  Frame2 = new QGroupBox("Add to Collection", this);
  PlaceTwips(Frame2, 5760, 3240, 2292, 1032);
  Frame2->setStyleSheet("QGroupBox { background: black; color: white; font-weight: bold; }");
  Command4 = Button(Frame2, "&Add Selected", 240, 240, 1812, 312);
  Command5 = Button(Frame2, "A&dd All", 240, 600, 1812, 312);
  Command1 = Button(this, "&Search Drive", 2040, 5280, 1392, 372);
  Command2 = Button(this, kSearchCaption, 3600, 5280, 1452, 372);
  Command2->setCursor(Qt::ArrowCursor);
  Command3 = Button(this, "&Done", 6000, 5280, 1212, 372);

  for (const std::string& root : finder::SearchRoots()) Drive1->addItem(QString::fromStdString(root));
  // Held as a replaceable function; addRows skips the call when it is empty.
  AddMovie = [this](const std::string& path) { main_.AddMoviesm(path); };

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  // The signal comes from mouse clicks; moving through the list with the arrow keys selects rows
  // without loading them into the preview.
  connect(List2, &QListView::clicked, this, [this](const QModelIndex& i) { List2_Click(i.row()); });
}

FrmMediaFind::~FrmMediaFind() = default;

void FrmMediaFind::Form_Load() {
  RoundedShape(true);
  skins(gSettings.SkinPath());
}

void FrmMediaFind::skins(const std::string&) {
  // The background is picture 5 of the main window's pictures, stretched over the window.
  const QImage& picture = art::SkinPicture(art::pic::IconWindow);
  // Without a picture the background stays as it was; if there was none, the grey fill in
  // paintEvent is what shows.
  if (!picture.isNull())
    background_ = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  update();
}

void FrmMediaFind::RoundedShape(bool on) {
  rounded_ = on;
  QPainterPath path;
  // The corner ellipse is 284 by 154 pixels, so the radii are 142 and 77. The shape is taken from
  // the present size, which the constructor has fixed.
  path.addRoundedRect(QRectF(0, 0, width(), height()), 284 / 2.0, 154 / 2.0);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void FrmMediaFind::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
  if (!background_.isNull()) p.drawImage(rect(), background_);
}

// Each showing runs the activation steps again, so a display colour changed in the settings is
// picked up.
void FrmMediaFind::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

void FrmMediaFind::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // A resize event can come before the first activation has made the logo.
  if (logo_) logo_->Draw();
}

void FrmMediaFind::Form_Activate() {
  if (!logo_) logo_ = std::make_unique<cLogo>();
  logo_->DrawingObject(picLogo);
  logo_->Caption("           Vyro - Media Finder");
  logo_->StartColor(0xFF0000);
  logo_->EndColor(0);
  logo_->Draw();
  MediaPlayer1->hide();
  int32_t colour = 0;
  // A colour setting that cannot be read leaves the styles in place. Setting a style sheet
  // replaces the whole previous one, so the black background and bold weight are repeated with the
  // colour.
  if (ColourFromText(gSettings.DisplayColor(), colour)) {
    const QString css = QString("color: %1;").arg(ToQColor(colour).name());
    List2->setStyleSheet("QListView { background: black; " + css + " }");
    Drive1->setStyleSheet("QComboBox { background: black; " + css + " }");
    for (QGroupBox* frame : {Frame3, Frame2})
      frame->setStyleSheet("QGroupBox { background: black; " + css + " font-weight: bold; }");
  }
  QFont f = Label1->font();
  f.setBold(true);
  Label1->setFont(f);
  Label1->setStyleSheet("color: white;");
  MediaPlayer1->setDisplaySize(4);
}

// Returns the patterns of the ticked kinds and sets `last` to the first pattern of the last ticked
// kind, in the order of this table, not of the boxes on screen. With AVI and MP3 ticked, the
// result is the AVI pattern followed by those of finder::Sound, and `last` is the first of
// finder::Sound. With no box ticked the result is empty and `last` is finder::MPG.
std::vector<std::string> FrmMediaFind::tickedPatterns(std::string& last) const {
  auto all = [](const auto& patterns) { return std::vector<const char*>(std::begin(patterns), std::end(patterns)); };
  const std::vector<std::pair<QCheckBox*, std::vector<const char*>>> kinds = {
      {Chk_AVI, {finder::AVI}}, {Chk_MPEG, all(finder::Films)},   {Chk_MP3, all(finder::Sound)}, {Chk_ASF, {finder::ASF}},
      {Chk_WAV, {finder::WAV}}, {Chk_JPG, all(finder::Pictures)}, {Chk_RM, {finder::RM}}};
  std::vector<std::string> out;
  last = finder::MPG;
  for (const auto& [box, patterns] : kinds) {
    if (box->checkState() == Qt::Unchecked) continue;
    out.insert(out.end(), patterns.begin(), patterns.end());
    last = patterns.front();
  }
  return out;
}

// Only notes the folder; the label changes when the interval allows, and statusBehind_ remembers
// that it still shows an older name.
void FrmMediaFind::Searching(const std::string& folder) {
  searching_ = folder;
  statusBehind_ = true;
  showSearchingIfDue();
}

void FrmMediaFind::showSearchingIfDue() {
  if (statusBehind_ && (!sinceStatus_.isValid() || sinceStatus_.elapsed() >= kStatusEveryMs)) showSearching();
}

void FrmMediaFind::showSearching() {
  Label1->setText(QString::fromStdString("Searching - " + searching_));
  statusBehind_ = false;
  sinceStatus_.start();
}

// The names are copied into the list during the call, so the views need not outlive it. Outside a
// search there is no filler and the names are dropped.
void FrmMediaFind::Found(const std::string& folder, const std::vector<std::string_view>& names) {
  if (filler_) filler_->add(folder, names);
}

// Events run last, so the new status text and rows can be painted in the same turn. addRows calls
// this too: by then filler_ is null and statusBehind_ is false, so its "Analysing" text is not
// overwritten by a folder name.
void FrmMediaFind::Pump() {
  // A large folder entered just after the line last changed is named while it is read.
  showSearchingIfDue();
  if (filler_) filler_->refreshIfDue();
  if (OnPause) OnPause();
  LetEventsRun();
}

void FrmMediaFind::Command1_Click() {
  // Disabled before the search starts, because Pump delivers clicks while this method is still
  // running, and a second search would clear the list being filled.
  Command1->setEnabled(false);
  Command4->setEnabled(false);
  Command5->setEnabled(false);
  Command3->setEnabled(false);
  Command2->setEnabled(true);
  MediaPlayer1->hide();
  MediaPlayer1->setFileName("");
  results_->clear();
  stop_ = false;
  searching_.clear();
  statusBehind_ = false;
  // An invalid clock counts as due, so the first folder's name appears at once.
  sinceStatus_.invalidate();
  QApplication::setOverrideCursor(Qt::WaitCursor);

  const std::vector<std::string> patterns = tickedPatterns(pattern_);
  const std::string root = Drive1->currentText().toStdString();
  if (!root.empty()) {
    ListFiller filler(List2, results_);
    // The filler lives on this stack frame, so the pointer is set for the length of the search and
    // cleared before the frame ends.
    filler_ = &filler;
    finder::SearchFolder(root, patterns, *this);
    filler_ = nullptr;
    // rowCount() counts published rows only; the title, the first-row preview and Add All below
    // depend on this last publish.
    filler.finish();
    // The status line ends on the last folder searched.
    showSearching();
  }

  QApplication::restoreOverrideCursor();
  setWindowTitle(QString::fromStdString("            Find File(s): " + std::to_string(results_->rowCount()) +
                                        " items found matching \"" + pattern_ + "\""));
  if (results_->rowCount() > 0) {
    const QModelIndex first = results_->index(0);
    List2->setCurrentIndex(first);
    List2->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    // Loads the first result but does not start it; the lines below show and play the preview
    // unless the file is an RM one.
    List2_Click(0);
    MediaPlayer1->setDisplaySize(4);
    if (UCase(ModFile::ExtensionOf(std::string(results_->pathText(0)))) != "RM") {
      MediaPlayer1->setFileName(results_->path(0));
      MediaPlayer1->show();
      MediaPlayer1->Play();
    }
  }
  Command1->setEnabled(true);
  Command4->setEnabled(true);
  Command5->setEnabled(true);
  Command3->setEnabled(true);
  Command2->setEnabled(false);
}

// An RM file is not given to this player: the preview is emptied instead, so it does not go on
// showing the file chosen before.
void FrmMediaFind::List2_Click(int row) {
  if (row < 0 || row >= results_->rowCount()) return;
  const std::string path(results_->pathText(row));
  PlaceTwips(MediaPlayer1, 120, 180, 2052, 1992);
  if (UCase(ModFile::ExtensionOf(path)) != "RM") {
    MediaPlayer1->setDisplaySize(4);
    MediaPlayer1->setFileName(results_->path(row));
    MediaPlayer1->setDisplaySize(4);
    MediaPlayer1->setShowControls(false);
    Label1->setText(NameForDisplay(path));
  } else {
    MediaPlayer1->Pause();
    MediaPlayer1->setFileName("");
    MediaPlayer1->setShowControls(false);
  }
  PlaceTwips(MediaPlayer1, 120, 180, 2052, 1992);
}

// Rows outside the list are ignored. This only changes the selection; it neither loads a preview
// nor moves the current row.
void FrmMediaFind::SelectRows(const std::vector<int>& rows) {
  QItemSelectionModel* s = List2->selectionModel();
  s->clearSelection();
  for (int r : rows)
    if (r >= 0 && r < results_->rowCount()) s->select(results_->index(r), QItemSelectionModel::Select);
}

// Adds the given rows in order, letting events run between clips so that the Stop button can end
// the pass. The rows must be in ascending order, since the loop ends at the first one beyond the
// list.
void FrmMediaFind::addRows(const std::vector<int>& rows, bool all) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Must differ from kSearchCaption while adding, or Command2_Click would not set abortAdding_.
  Command2->setText(kAddingCaption);
  Command2->setEnabled(true);
  Command1->setEnabled(false);
  Command3->setEnabled(false);
  // A click on Add while adding would run a second pass inside this one.
  Command4->setEnabled(false);
  Command5->setEnabled(false);
  abortAdding_ = false;
  MediaPlayer1->Pause();
  // Add All quiets the main window's players once, before the loop; Add Selected does it after
  // each clip.
  if (all) {
    if (main_.Med_Preview) main_.Med_Preview->Pause();
    if (main_.RealAudio1) main_.RealAudio1->RmStop();
  }

  int count = 0;
  for (int row : rows) {
    if (row >= results_->rowCount()) break;
    // An owned copy, because AddMovie and the event loop run while it is in use.
    const std::string path(results_->pathText(row));
    Label1->setText("Analysing " + NameForDisplay(path));
    if (AddMovie) AddMovie(path);
    Label1->setText(NameForDisplay(path) + " Added");
    if (all) {
      // Counted before the stop flag is tested, so the clip just added is included in the total.
      ++count;
      if (abortAdding_) break;
      Pump();
    } else {
      Pump();
      if (abortAdding_) break;
      Pump();
      if (main_.Med_Preview) main_.Med_Preview->Pause();
      if (main_.RealAudio1) main_.RealAudio1->RmStop();
      ++count;
    }
  }

  dialogs::MsgBox(std::to_string(count) + " Clips added", dialogs::OKOnly + dialogs::Information,
                  "Movies Added to Collection");
  List2->selectionModel()->clearSelection();
  QApplication::restoreOverrideCursor();
  Command2->setText(kSearchCaption);
  Command2->setEnabled(false);
  Command1->setEnabled(true);
  Command3->setEnabled(true);
  Command4->setEnabled(true);
  Command5->setEnabled(true);
  Label1->setText(QString::fromStdString(std::to_string(count) + (all ? " Clips Added." : " Clips Added ")));
}

void FrmMediaFind::Command4_Click() {
  std::vector<int> rows;
  for (const QModelIndex& i : List2->selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection model promises no order; sorting adds the clips in list order and gives addRows
  // the ascending rows it needs.
  std::sort(rows.begin(), rows.end());
  addRows(rows, false);
}

// The row numbers are fixed before adding begins, from 0 to one less than the row count.
void FrmMediaFind::Command5_Click() {
  std::vector<int> rows(size_t(results_->rowCount()));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = int(i);
  addRows(rows, true);
}

// Runs inside Pump, with the search or the adding suspended beneath it. The flags are set before
// the message box opens, so the suspended loop finds them once the box is closed and control
// returns to it.
void FrmMediaFind::Command2_Click() {
  stop_ = true;
  if (Command2->text() != kSearchCaption) {
    abortAdding_ = true;
    dialogs::MsgBox("Addition of clips Aborted", dialogs::OKOnly, "Vyro Drive Search");
  } else {
    dialogs::MsgBox("Search Aborted", dialogs::OKOnly, "Vyro Drive Search");
  }
  Command1->setEnabled(true);
  Command3->setEnabled(true);
  MediaPlayer1->setDisplaySize(4);
}

void FrmMediaFind::Command3_Click() {
  stop_ = true;
  hide();
  accept();
}

// ---- The menu command ------------------------------------------------------------------------------

void ToolsPart::mnu_MediaFind_Click() {
  w_.EndAnim();
  gCurMovieIdx = w_.iCurMov();
  w_.Timer7.stop();
  if (w_.Med_Preview) {
    w_.Med_Preview->Pause();
    w_.Med_Preview->setFileName("");
    w_.Med_Preview->hide();
  }
  if (w_.RealAudio1) w_.RealAudio1->RmStop();
  MCIbas::StopCD();
  w_.SetChecked(menus::mnu_AniRC, false);
  w_.Timer2.stop();
  w_.Timer1.stop();
  // Repeats the request until the player reports no file, with a limit of 300 tries so that a
  // player that keeps its name cannot hang the command.
  for (int i = 0; i < 300 && w_.Med_Preview && !w_.Med_Preview->FileName().isEmpty(); ++i)
    w_.Med_Preview->setFileName("");
  bracketOff();
  w_.hide();
  UnloadIconForm();
  {
    // The inner block destroys the finder, and its preview player with it, before the main window
    // shows again.
    FrmMediaFind finder(w_);
    finder.Form_Load();
    ShowModal(finder);
  }
  w_.show();
  w_.CollectionTotTime();
  bracketOn();
  if (w_.filList->count() > 0) {
    // gCurMovieIdx counts from 1 and list rows from 0, so entry 5 is row 4. The list then moves to
    // row 0, which matches the entry 1 previewed next.
    w_.filList->setCurrentRow(gCurMovieIdx - 1);
    w_.filList->setCurrentRow(0);
    w_.PreviewMovie(1, false);
    w_.BuildButton("PLAYON");
  }
  if (w_.Checked(menus::mnu_Easy)) RemoteControl().Show();
}

}  // namespace vyro::tool_windows
