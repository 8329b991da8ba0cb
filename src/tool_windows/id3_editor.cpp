#include "tool_windows/id3_editor.h"

#include "tool_windows/modal.h"
#include "tool_windows/tools_part.h"

#include "base/plain_text.h"
#include "base/text_encoding.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/profile/profile.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vyro::tool_windows {

namespace {

// A field's caption, left of its box (whose left edge is `boxLeft`): a font wider than the
// layout's moves the caption left, so the box does not cover its end.
QLabel* FieldLabel(QWidget* parent, const char* caption, double left, double top, double boxLeft) {
  auto* l = new PlainLabel(caption, parent);
  l->setFont(QFont("MS Sans Serif", 8));
  l->adjustSize();
  PlaceTwips(l, left, top, 450, 240);
  l->adjustSize();
  const int limit = TwipsToPixelsX(boxLeft) - 3;
  if (l->x() + l->width() > limit) l->move(std::max(0, limit - l->width()), l->y());
  return l;
}

QLineEdit* TextBox(QWidget* parent, double left, double top, double width, int maxLength) {
  auto* t = new QLineEdit(parent);
  PlaceTwips(t, left, top, width, 300);
  t->setMaxLength(maxLength);
  return t;
}

// A tag field as its box shows it: up to its first zero byte (tags written by other programs pad
// with zeros).
QString Shown(const std::string& field) {
  return QString::fromStdString(field.substr(0, field.find('\0')));
}

// Said when the name leads to another file than the one read.
constexpr const char* kReplaced = "it is no longer the file that was read: another file has been put under its name";

// Why a file cannot be written, for the box.
std::string WhyNotWritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return "the write failed";
}

}  // namespace

frmID3Edit::frmID3Edit(FrmFileOpen& main) : QDialog(&main), main_(main) {
  setObjectName("frmID3Edit");
  setWindowTitle("Vyro ID3 Editor");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  {
    QFont f("Arial");
    f.setPointSizeF(7.5);
    setFont(f);
  }
  setFixedSize(TwipsToPixelsX(6000), TwipsToPixelsY(2940));

  txtFilename = new QLineEdit(this);
  PlaceTwips(txtFilename, 60, 90, 5895, 300);
  txtFilename->setReadOnly(true);
  {
    QFont f("Arial");
    f.setPointSizeF(10.5);
    txtFilename->setFont(f);
  }
  txtFilename->setStyleSheet("background: palette(button);");

  FieldLabel(this, "Title", 465, 555, 855);
  txtTitle = TextBox(this, 855, 510, 2520, 30);
  FieldLabel(this, "Artist", 420, 930, 855);
  txtArtist = TextBox(this, 855, 885, 2520, 30);
  FieldLabel(this, "Album", 330, 1305, 855);
  txtAlbum = TextBox(this, 855, 1260, 2520, 30);
  FieldLabel(this, "Year", 435, 1680, 855);
  txtYear = TextBox(this, 855, 1635, 570, 4);
  FieldLabel(this, "Genre", 1560, 1680, 2055);
  cboGenre = new QComboBox(this);
  cboGenre->setEditable(false);
  PlaceTwips(cboGenre, 2055, 1620, 1320, 315);
  FieldLabel(this, "Comment", 105, 2055, 855);
  txtComment = TextBox(this, 855, 2010, 2520, 30);

  Frame1 = new QGroupBox("MP3 Info", this);
  PlaceTwips(Frame1, 3510, 435, 2445, 2430);
  lblInfo = new PlainLabel(Frame1);
  lblInfo->setFont(QFont("MS Sans Serif", 8));
  lblInfo->move(TwipsToPixelsX(165), TwipsToPixelsY(360));

  cmdSave = new QPushButton("&Save", this);
  PlaceTwips(cmdSave, 90, 2475, 975, 345);
  cmdSave->setDefault(true);
  cmdRemove = new QPushButton("&Remove Tag", this);
  PlaceTwips(cmdRemove, 1140, 2475, 1170, 345);
  cmdCancel = new QPushButton("&Cancel", this);
  PlaceTwips(cmdCancel, 2400, 2475, 975, 345);

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cboGenre, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) genreChosen_ = true;
  });
}

cIDV3& frmID3Edit::tag() {
  if (!tag_) tag_ = std::make_unique<cIDV3>();
  return *tag_;
}

void frmID3Edit::Form_Load() {
  loading_ = true;
  genreChosen_ = false;
  const int i = SubMain::SelectedIndex();
  std::string path;
  if (i >= 1 && i <= gMovies.Count()) path = gMovies(i).Path() + gMovies(i).MovieName();
  txtFilename->setText(QString::fromStdString(path));
  cIDV3& t = tag();
  t.Filename(path);
  newTag_ = !t.HasTag();
  if (!newTag_) {
    cIDV3::FillComboGenre(*cboGenre, t.Genre());
    txtAlbum->setText(Shown(t.Album()));
    txtArtist->setText(Shown(t.Artist()));
    txtComment->setText(Shown(t.Comments()));
    txtTitle->setText(Shown(t.Title()));
    txtYear->setText(Shown(t.Year()));
  } else {
    cIDV3::FillComboGenre(*cboGenre, 0);
    // A new tag takes the genre the list shows.
    genreChosen_ = true;
  }
  // A tag that holds a track number (ID3v1.1) keeps it: its comment has 28 bytes.
  txtComment->setMaxLength(t.Track() != 0 ? 28 : 30);
  lblInfo->setText(QString::fromStdString(t.InfoString()));
  lblInfo->adjustSize();
  loading_ = false;
}

template <class F>
void frmID3Edit::writeReleased(F&& write, const char* what) {
  media::MediaPlayer* player = main_.Med_Preview;
  const QString held = player ? player->FileName() : QString();
  if (player) {
    player->Pause();
    player->setFileName("");
  }
  const std::string path = tag().Filename();
  std::string reason;
  struct stat st {};
  const bool named = !path.empty() && ::stat(path.c_str(), &st) == 0;
  // A file the user may not write is left alone, also by the super-user, who could write it.
  if (!path.empty() && !profile::UserMayWrite(path, &reason)) {
    if (reason.empty()) reason = "the file is read-only";
  } else if (named && !tag().SameFileAsRead()) {
    // Only the file that was read is written (cIDV3 checks again as it writes).
    reason = kReplaced;
  } else if (!write() && !path.empty()) {
    reason = named && !tag().SameFileAsRead() ? kReplaced : WhyNotWritable(path);
  }
  if (player) {
    player->setFileName(held);
    if (!held.isEmpty()) player->Play();
  }
  if (!reason.empty())
    dialogs::MsgBox(std::string("Vyro could not ") + what + " of " + path + ":\r\n" + reason +
                        "\r\nThe file has not been changed.",
                    dialogs::OKOnly + dialogs::Exclamation, "Vyro ID3 Editor");
}

void frmID3Edit::cmdSave_Click() {
  cIDV3& t = tag();
  // A field the user did not touch keeps the bytes the file has (zero padding, a track number in
  // the comment's last byte); a new tag takes every box.
  auto written = [this](QLineEdit* box) { return newTag_ || box->isModified(); };
  // The tag holds Latin-1 characters only: the user hears which fields lose characters to "?"
  // before anything is written, and No writes nothing and leaves the editor open.
  std::string lossy;
  for (const auto& [box, name] : {std::pair{txtTitle, "Title"}, std::pair{txtArtist, "Artist"},
                                  std::pair{txtAlbum, "Album"}, std::pair{txtYear, "Year"},
                                  std::pair{txtComment, "Comment"}})
    if (written(box) && !IsLatin1(box->text().toStdString())) lossy += std::string(lossy.empty() ? "" : ", ") + name;
  if (!lossy.empty() &&
      dialogs::MsgBox("An ID3 version 1 tag holds only Western European (Latin-1) characters. The other "
                      "characters in " + lossy + " would be saved as \"?\".\r\nDo you want to save the tag anyway?",
                      dialogs::YesNo + dialogs::Exclamation + dialogs::DefaultButton2,
                      "Vyro ID3 Editor") != dialogs::Yes)
    return;
  auto put = [&written](QLineEdit* box, auto setter) {
    if (written(box)) setter(box->text().toStdString());
  };
  put(txtAlbum, [&t](const std::string& v) { t.Album(v); });
  put(txtArtist, [&t](const std::string& v) { t.Artist(v); });
  put(txtComment, [&t](const std::string& v) { t.Comments(v); });
  put(txtTitle, [&t](const std::string& v) { t.Title(v); });
  put(txtYear, [&t](const std::string& v) { t.Year(v); });
  if (genreChosen_ && cboGenre->currentIndex() >= 0) t.Genre(uint8_t(cboGenre->currentIndex()));
  writeReleased([&] { return t.WriteTag(); }, "write the tag");
  accept();
}

void frmID3Edit::cmdRemove_Click() {
  cIDV3& t = tag();
  // A file without a tag has nothing to remove: that is no failure.
  const bool hadTag = t.HasTag();
  writeReleased([&] { return t.ClearTag() || !hadTag; }, "remove the tag");
  accept();
}

void frmID3Edit::cmdCancel_Click() { reject(); }

void ToolsPart::mnu_ID3_Click() {
  bracketOff();
  {
    frmID3Edit editor(w_);
    editor.Form_Load();
    ShowModal(editor);
  }
  bracketOn();
}

}  // namespace vyro::tool_windows
