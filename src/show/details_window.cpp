// The entry details panel on the main window: the display name above the video and the ten values
// of an entry, from the entry and from what the players report about the media loaded now.
#include "show/show_part.h"

#include "base/strings.h"
#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "show/details_text.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"

#include <QFontMetricsF>

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vyro::show {

namespace {

constexpr double NameTop = 500;
constexpr double NameHeight = 330;

// The name the panel shows for an entry: an address as it is written, a file under the name the
// file system gives it ("" when it is gone); a display name replaces either.
std::string ShownName(const Movie& e) {
  std::string name;
  if (InStr(e.Path() + e.MovieName(), "://") > 0) {
    name = Trim(e.MovieName());
  } else {
    const std::filesystem::path file = Trim(e.Path()) + Trim(e.MovieName());
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) name = file.filename().string();
  }
  if (!Trim(e.AltName()).empty()) name = e.AltName();
  return name;
}

// Centred on the main window: the window's and the label's widths in whole twips, each halved.
void CentreName(FrmFileOpen& w) {
  const long long window = std::llround(std::floor(w.Width()));
  const long long label = std::llround(std::floor(shell::Width(w.Lbl_Name)));
  shell::SetLeft(w.Lbl_Name, double(window / 2 - label / 2));
}

}  // namespace

void ShowPart::Displaymovieinfo(int16_t Indexno) {
  using shell::Skip;
  Label* name = w_.Lbl_Name;
  const bool minimal = w_.Checked(menus::mnu_AllDetOff);

  // ---- The display name
  Skip([&] {
    w_.Lbl_Pos->show();
    name->hide();
    name->setText("");
  });
  Skip([&] {
    const NameCaption c = DisplayNameCaption(ShownName(gMovies.Item(Indexno)));
    QFont f = name->font();
    f.setPointSizeF(c.points);
    name->setFont(f);
    // The label's second line begins after the carriage return; a Qt label breaks at a line feed.
    std::string shown = c.caption;
    for (char& ch : shown)
      if (ch == '\r') ch = '\n';
    if (!c.twoLines) name->setWordWrap(false);
    name->setText(QString::fromStdString(shown));
    // The label sizes itself to its text: one line is 330 twips high, two lines as high as they are.
    const QFontMetricsF fm(f);
    double widthPx = 0;
    for (const QString& line : name->text().split('\n')) widthPx = std::max(widthPx, fm.horizontalAdvance(line));
    shell::SetWidth(name, PixelsToTwipsX(std::ceil(widthPx) + 4));
    shell::SetHeight(name, c.twoLines ? PixelsToTwipsY(std::ceil(fm.lineSpacing() * 2) + 2) : NameHeight);
  });
  Skip([&] {
    shell::SetTop(name, NameTop);
    CentreName(w_);
  });
  Skip([&] {
    if (!gMiniMode && !minimal) name->show();
  });

  // ---- The entry's values
  std::optional<EntryDetailsTexts> t;
  Skip([&] {
    Movie& e = gMovies.Item(Indexno);
    DetailsReadings r;
    media::MediaPlayer& p = *w_.Med_Preview;
    realplayer::RealPlayer& rm = *w_.RealAudio1;
    Skip([&] { r.cdSelection = SubMain::IsSelectedCDTrack(); });
    if (r.cdSelection)
      Skip([&] {
        std::string text = "Y";
        MCIbas::CDStatus(text, 0);
        r.cdStatusText = text;
      });
    Skip([&] { r.currentKind = UCase(ModFile::ExtensionOf(gMovies.Item(w_.iCurMov()).MovieName())); });
    r.previewHoldsFile = !p.FileName().isEmpty();
    Skip([&] { r.previewDuration = p.Duration(); });
    Skip([&] {
      r.sourceWidth = p.ImageWidth();
      r.sourceHeight = p.ImageHeight();
    });
    Skip([&] { r.codec1 = p.CodecText(1).toStdString(); });
    Skip([&] { r.realLengthMs = rm.RmLength(); });
    // The RealMedia clip's size is read again, up to three more times, while it reads 0 x 0.
    Skip([&] {
      for (int i = 0; i < 4; ++i) {
        r.realWidth = rm.RmNaturalWidth();
        r.realHeight = rm.RmNaturalHeight();
        if (*r.realWidth != 0 || *r.realHeight != 0) break;
      }
    });
    t = DetailsOf(e, r);
    // The players know these better than the collection file; neither marks the entry changed.
    if (t->newDurationTime) e.DurationTime(Variant::Double(*t->newDurationTime));
    if (t->storeResolution)
      Skip([&] { gMovies.Item(w_.iCurMov()).Resolution(Variant(*t->storeResolution)); });
    const std::pair<Label*, const std::string*> values[] = {
        {w_.Lbl_Balo, &t->Lbl_Balo},     {w_.Lbl_Acto, &t->Lbl_Acto},     {w_.Lbl_Duro, &t->Lbl_Duro},
        {w_.Lbl_Frameo, &t->Lbl_Frameo}, {w_.Lbl_Sizeo, &t->Lbl_Sizeo},   {w_.Lbl_Zoomo, &t->Lbl_Zoomo},
        {w_.Lbl_Reso, &t->Lbl_Reso},     {w_.Lbl_Speedo, &t->Lbl_Speedo}, {w_.Lbl_Volo, &t->Lbl_Volo},
        {w_.Lbl_Loopo, &t->Lbl_Loopo}};
    for (const auto& [label, text] : values) label->setText(QString::fromStdString(*text));
  });
  // The details mode.
  if (minimal) {
    Skip([&] { w_.FraDetsONOFF(0); });
    Skip([&] { w_.Label1->hide(); });
    Skip([&] { w_.Lbl_Pos->hide(); });
  } else {
    Skip([&] { w_.Label1->show(); });
    Skip([&] { w_.FraDetsONOFF(-1); });
    Skip([&] { w_.Lbl_Pos->show(); });
  }
  if (t && t->hidePosition) Skip([&] { w_.Lbl_Pos->hide(); });
  Skip([&] { CentreName(w_); });
  if (t && t->sliderOff)
    Skip([&] {
      w_.SetChecked(menus::mnu_ShowSlider, false);
      w_.ShowSliderStuff(false);
    });
}

}  // namespace vyro::show
