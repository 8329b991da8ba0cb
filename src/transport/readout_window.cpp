// The digital time readout in the main window: painted cell by cell from glyph strips, placed by
// what it follows, and the click that opens the Direct Position dialog.
#include "transport/transport_part.h"

#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "store/duration.h"
#include "store/playlist.h"
#include "transport/digital_readout.h"
#include "transport/frm_position.h"
#include "transport/glyph_strips.h"
#include "transport/line_control.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace vyro::transport {

void TransportPart::DisplayDigital(Label* DisplayPic, std::string& Strin, int16_t RGB) {
  const int w = CellWidth(gSmallFonts);
  const Ink ink = RGB == 1 ? Ink::InMark : RGB == 2 ? Ink::OutMark : Ink::Thumb;
  // Strin is replaced in the caller as well. This comes before ReadoutSize because the picture
  // must fit the text that is painted.
  Strin = PaintedText(Strin);
  const QImage& strip = GlyphStrip(ink);
  const TwipsBox box = ReadoutSize(Strin, gSmallFonts);
  const double ppx = Screen().perPixelX, ppy = Screen().perPixelY;
  // Sizes round to the nearest pixel, so 100 twips at 15 a pixel gives 7. The minimum of 1 keeps
  // the image valid for the painter when the box has no width.
  QImage picture(std::max(1, int(box.width / ppx + 0.5)), std::max(1, int(box.height / ppy + 0.5)),
                 QImage::Format_RGB32);
  picture.fill(Qt::black);
  {
    // The inner block ends the painter before the picture is turned into a pixmap.
    QPainter p(&picture);
    for (size_t i = 0; i < Strin.size(); ++i) {
      const auto cell = GlyphCell(Strin[i]);
      if (!cell) continue;  // a character the strips lack leaves its cell black
      // The strips are drawn at 15 twips a pixel; the readout at the screen's scale.
      const QRectF source(*cell * w / 15.0, 0, w / 15.0, CellHeight / 15.0);
      // Each cell's place is computed from its index and left fractional, so rounding does not add
      // up along the text.
      const QRectF target(double(i) * w / ppx, 0, w / ppx, CellHeight / ppy);
      p.drawImage(target, strip, source);
    }
  }
  DisplayPic->setPixmap(QPixmap::fromImage(picture));
  DisplayPic->setScaledContents(true);
  shell::SetWidth(DisplayPic, box.width);
  shell::SetHeight(DisplayPic, box.height);
}

void TransportPart::UpdateDigital(int16_t WhattoMove) {
  const int i = w_.iCurMov();
  // Without a current entry the readout keeps its last state, shown or hidden.
  if (i < 1 || i > gMovies.Count()) return;
  const Movie& m = gMovies.Item(i);
  media::MediaPlayer* p = w_.Med_Preview;
  const std::string durationTime = m.DurationTime().toString();
  if (ReadoutHidden(durationTime, SubMain::IsSelectedCDTrack(), p->ClipSource().isEmpty(), shell::Shown(w_.Line1))) {
    w_.Picture4->hide();
    return;
  }
  // These places are read before Picture4 is moved, so PlaceReadout works from one consistent
  // snapshot.
  ReadoutBoxes b;
  b.thumbLeft = shell::Left(w_.ImageBlob);
  b.thumbTop = shell::Top(w_.ImageBlob);
  b.thumbHeight = shell::Height(w_.ImageBlob);
  b.inLeft = shell::Left(w_.Img_MarkIn);
  b.inTop = shell::Top(w_.Img_MarkIn);
  b.outLeft = shell::Left(w_.Img_MarkOut);
  b.readoutWidth = shell::Width(w_.Picture4);
  b.readoutHeight = shell::Height(w_.Picture4);
  const ReadoutPlace place = PlaceReadout(WhattoMove, b);
  // An empty left or top leaves that coordinate of the readout as it was.
  if (place.left) shell::SetLeft(w_.Picture4, *place.left);
  if (place.top) shell::SetTop(w_.Picture4, *place.top);
  if (!shell::Shown(w_.Picture4)) w_.Picture4->show();
  w_.Picture4->raise();
  const int unit = p->PositionUnit();
  const double position = p->PlayPosition();
  const auto text = ReadoutText(unit, position, LeadingNumber(m.DurationFrames().toString()), durationTime);
  // The readout is already placed and shown by now, so without a text it keeps its former picture.
  if (!text) return;
  std::string s = *text;
  DisplayDigital(w_.Picture4, s, int16_t(place.ink));
  // position_ is tested directly, because Frm_Position() would create the dialog just to refresh
  // its label.
  if (position_ && position_->isVisible()) {
    const QString label = QString::fromStdString(DialogLabelText(unit, position));
    if (position_->Lbl_Pos->text() != label) position_->Lbl_Pos->setText(label);
  }
  // When the unit is 1 this overrides the Left set from PlaceReadout. The width is read again
  // because DisplayDigital has just resized Picture4, while b still holds the old one.
  if (unit == 1) shell::SetLeft(w_.Picture4, FramesUnitLeft(b.thumbLeft, shell::Width(w_.Picture4)));
  w_.Picture4->setToolTipText(ReadoutToolTip(unit));
}

void TransportPart::Picture4_Click() {
  media::MediaPlayer* p = w_.Med_Preview;
  switch (ReadoutClicked(p->ClipDuration(), p->ClipSource().isEmpty())) {
    case ReadoutClick::CloseDialog:
      if (position_) position_->Close();
      break;
    case ReadoutClick::OpenDialog: {
      FrmPosition* d = Frm_Position();
      d->show();
      d->raise();
      d->activateWindow();
      // Activating the window can run Form_Activate too, so it has to bear running twice for one
      // click.
      d->Form_Activate();
      break;
    }
    case ReadoutClick::Nothing: break;
  }
}

// The dialog is created on first use and then kept. After UnloadFrm_Position the next call makes a
// new one, so callers should not hold the pointer across an unload.
FrmPosition* TransportPart::Frm_Position() {
  if (!position_) position_ = std::make_unique<FrmPosition>(w_);
  return position_.get();
}

void TransportPart::UnloadFrm_Position() {
  if (!position_) return;
  // The dialog outlives this call until the event loop deletes it, so its timer is stopped first.
  // Releasing position_ at once makes UpdateDigital ignore the old dialog, and a second unload
  // does nothing.
  position_->Timer1.stop();
  position_->hide();
  position_->Unloaded = true;
  // The dialog may be unloading itself from one of its own handlers: delete it afterwards.
  position_.release()->deleteLater();
}

}  // namespace vyro::transport
