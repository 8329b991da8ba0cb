/*
 * Builds the playlist with its title label and ties the user's input to the part's handlers. The
 * constructor makes the list and publishes it through the window; Connect then uses that pointer
 * and needs Med_Preview, lbl_Novid and Image1 to Image4 to exist already. Input arrives by event
 * filter, signal or menu handler, while the window's members at the end forward to the same
 * handlers, so code that holds only the window, such as the stream commands, reaches them too.
 */
#include "editing/editing_part.h"

#include "base/colour.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "store/movie.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace vyro::editing {
namespace {

// The picture of a playlist button: a small light glyph on the window's dark ground.
QPixmap ButtonPicture(QSize size, int kind) {
  // The glyph is drawn in fractions of the size, so it scales with the label. At 20 by 20 pixels
  // the up arrow has its tip at (10, 4) and its base from (3, 16) to (17, 16).
  QPixmap p(size);
  p.fill(QColor(0x1d, 0x3a, 0x44));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0xa8, 0xf6, 0xff));
  const double w = size.width(), h = size.height();
  switch (kind) {
    case 1: g.drawPolygon(QPolygonF{{w / 2, h * 0.2}, {w * 0.85, h * 0.8}, {w * 0.15, h * 0.8}}); break;  // up
    case 2: g.drawPolygon(QPolygonF{{w * 0.15, h * 0.2}, {w * 0.85, h * 0.2}, {w / 2, h * 0.8}}); break;  // down
    case 3: g.drawRect(QRectF(w * 0.2, h * 0.42, w * 0.6, h * 0.16)); break;                              // remove
    default:                                                                                               // add
      g.drawRect(QRectF(w * 0.2, h * 0.42, w * 0.6, h * 0.16));
      g.drawRect(QRectF(w * 0.42, h * 0.2, w * 0.16, h * 0.6));
      break;
  }
  return p;
}

}  // namespace

EditingPart::EditingPart(FrmFileOpen& window) : w_(window) {
  // The playlist.
  QListWidget* list = new QListWidget(&w_);
  w_.filList = list;
  list->setObjectName("filList");
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Every row is one line of text in the list's one font, so every row is as tall as the first:
  // the list lays out a thousand rows without measuring each one's text.
  list->setUniformItemSizes(true);
  {
    QFont f("Arial");
    f.setPointSizeF(7.5);
    list->setFont(f);
    shell::SetListColours(list, Qt::red);
  }
  shell::SetTwipsGeometry(list, 1200, 1076, 2220, 2610);
  w_.Label1 = w_.MakeLabel("Label1", "Playlist", 1200, 790, 2220, 260);
  shell::SetArialFont(w_.Label1, 8.25, true);
  w_.Label1->setForeColour(Rgb(0xc8, 0xd1, 0xdc));
}

// Defined here because TempMovie is a unique_ptr to a class the header only declares; deleting it
// needs the full Movie from store/movie.h.
EditingPart::~EditingPart() = default;

void EditingPart::Connect() {
  QListWidget* list = w_.filList;
  // Key events go to the list itself, but a scroll area's mouse and drop events arrive at its
  // viewport, so the filter watches both.
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
  // Files may be dropped on the window and on the playlist.
  w_.installEventFilter(this);
  w_.setAcceptDrops(true);
  // Qt offers a drag to the nearest widget under the pointer that accepts drops; without these
  // flags a drop on the playlist would go to the window instead.
  list->setAcceptDrops(true);
  list->viewport()->setAcceptDrops(true);
  connect(list, &QListWidget::itemDoubleClicked, this, &EditingPart::filList_DblClick);
  connect(w_.Med_Preview, &media::MediaPlayer::ClipEnded, this, &EditingPart::Med_Preview_EndOfStream);
  connect(w_.Med_Preview, &media::MediaPlayer::ButtonReleased, this,
          [this](int button, int, int, int) { Med_Preview_MouseUp(button); });
  connect(w_.lbl_Novid, &Label::MouseUp, this, &EditingPart::lbl_Novid_MouseUp);
  // The four playlist buttons, in a row under the playlist.
  struct Button {
    Label* label;
    const char* tip;
    void (EditingPart::*click)();
  };
  // Counts along with the table below, so a button's place decides its picture: Image1 gets the up
  // arrow (1), Image4 the plus (4, the default case). Reordering the rows changes both glyphs and
  // positions.
  int kind = 1;
  double left = 1200;
  for (const Button& b : {Button{w_.Image1, "Advance in Playlist", &EditingPart::Image1_Click},
                          Button{w_.Image2, "Move Down Playlist", &EditingPart::Image2_Click},
                          Button{w_.Image3, "Remove from Playlist", &EditingPart::Image3_Click},
                          Button{w_.Image4, "Add clip to Playlist", &EditingPart::Image4_Click}}) {
    shell::SetTwipsGeometry(b.label, left, 3705, 200, 200);
    // The picture is made at the label's current size, so the geometry has to be set first.
    b.label->setPixmap(ButtonPicture(b.label->size(), kind++));
    b.label->setScaledContents(true);
    b.label->setToolTipText(b.tip);
    b.label->setCursor(Qt::PointingHandCursor);
    connect(b.label, &Label::Click, this, b.click);
    // Buttons are 200 twips wide with gaps of 60, so they start at 1200, 1460, 1720 and 1980.
    left += 260;
  }
  // Each handler holds a bare pointer to this part, so the part must live as long as the menus can
  // call it.
  w_.SetMenuHandler(menus::Mnu_AddMovie, [this] { Mnu_AddMovie_Click(); });
  w_.SetMenuHandler(menus::mnu_New, [this] { mnu_New_Click(); });
  w_.SetMenuHandler(menus::mnu_SaveShow, [this] { mnu_SaveShow_Click(); });
  w_.SetMenuHandler(menus::mnu_LoadShow, [this] { mnu_LoadShow_Click(); });
  w_.SetMenuHandler(menus::mnu_Remove, [this] { mnu_Remove_Click(); });
  w_.SetMenuHandler(menus::mnu_SectionName, [this] { mnu_SectionName_Click(); });
  w_.SetMenuHandler(menus::mnu_Advmovie, [this] { mnu_Advmovie_Click(); });
  w_.SetMenuHandler(menus::mnu_RetMovie, [this] { mnu_RetMovie_Click(); });
}

}  // namespace vyro::editing

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::filList_KeyUp(int KeyCode, int Shift) { editing_->filList_KeyUp(KeyCode, Shift); }
void FrmFileOpen::filList_MouseUp(int Button, int Shift) { editing_->filList_MouseUp(Button, Shift); }
void FrmFileOpen::filList_DblClick() { editing_->filList_DblClick(); }
void FrmFileOpen::Form_OLEDragDrop(const std::vector<std::string>& Files) { editing_->Form_OLEDragDrop(Files); }
void FrmFileOpen::filList_OLEDragDrop(const std::vector<std::string>& Files) {
  editing_->filList_OLEDragDrop(Files);
}
void FrmFileOpen::AddMoviesm(const std::string& FilesToAdd) { editing_->AddMoviesm(FilesToAdd); }
void FrmFileOpen::Med_Preview_EndOfStream() { editing_->Med_Preview_EndOfStream(); }
void FrmFileOpen::Med_Preview_MouseUp(int Button) { editing_->Med_Preview_MouseUp(Button); }
void FrmFileOpen::Mnu_AddMovie_Click() { editing_->Mnu_AddMovie_Click(); }
void FrmFileOpen::mnu_LoadShow_Click() { editing_->mnu_LoadShow_Click(); }
void FrmFileOpen::mnu_New_Click() { editing_->mnu_New_Click(); }
void FrmFileOpen::mnu_SaveShow_Click() { editing_->mnu_SaveShow_Click(); }
void FrmFileOpen::mnu_Remove_Click() { editing_->mnu_Remove_Click(); }
void FrmFileOpen::mnu_Advmovie_Click() { editing_->mnu_Advmovie_Click(); }
void FrmFileOpen::mnu_RetMovie_Click() { editing_->mnu_RetMovie_Click(); }
void FrmFileOpen::mnu_SectionName_Click() { editing_->mnu_SectionName_Click(); }
void FrmFileOpen::Removeit() { editing_->Removeit(); }
void FrmFileOpen::Image1_Click() { editing_->Image1_Click(); }
void FrmFileOpen::Image2_Click() { editing_->Image2_Click(); }
void FrmFileOpen::Image3_Click() { editing_->Image3_Click(); }
void FrmFileOpen::Image4_Click() { editing_->Image4_Click(); }
void FrmFileOpen::lbl_Novid_MouseUp(int Button, int Shift) { editing_->lbl_Novid_MouseUp(Button, Shift); }
// The title is built from gCollFile at the moment of the call, so a command that changes the
// collection's name sets that first.
void FrmFileOpen::PlaylistTitle() { editing_->PlaylistTitle(); }

}  // namespace vyro
