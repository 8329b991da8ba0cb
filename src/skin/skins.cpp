// The main window's skin, sprite buttons, hot-spot layout, caption strip and display colours.
#include "base/colour.h"
#include "base/folders.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "shell/skip.h"
#include "shell/icon_window.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "art/art.h"
#include "art/hotspots.h"
#include "art/sprites.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/logo.h"
#include "store/mod_file.h"
#include "transport/transport_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>

#include <filesystem>

namespace vyro {
namespace {

// The number the common dialog reports a cancel with.
struct SkinCancelled {};
struct SkinFailed {};

}  // namespace

std::string FrmFileOpen::ButtonState() const { return sprites_->ButtonState; }
bool FrmFileOpen::PlayAllLit() const { return sprites_->PlayAllLit; }
void FrmFileOpen::SetPlayAllLit(bool lit) { sprites_->PlayAllLit = lit; }

void FrmFileOpen::BuildButton(const std::string& ButtonType) {
  try {
    sprites_->BuildButton(ButtonType, art::ButtonFlags{gSmallFonts, gMiniMode, gPreviewPlaying, gCDPlaying});
  } catch (const std::exception&) {
    // A failed paint leaves that step undone.
  }
}

void FrmFileOpen::BuildAllButs(int16_t FrameControlsToo) {
  const bool frame = FrameControlsToo == -1;
  if (frame)
    for (const char* k : {"FOFF", "FFOFF", "ROFF", "RROFF", "025"}) BuildButton(k);
  for (Label* l : {Lbl_Rew5d, Lbl_Snglfrbackdummy, Lbl_F1Dummy, Lbl_Adv5dummy, lbl_Speed025, Lbl_Speed05, Lbl_Speed02})
    l->setEnabled(frame);
  Timer1.stop();
  Timer6.stop();
  Timer7.stop();
  for (const char* k : {"VOLUME", "CLOSE", "MIN", "MINI"}) BuildButton(k);
  QCoreApplication::processEvents();
  for (const char* k : {"MAG", "PLAYALL", "REBUILD"}) BuildButton(k);
  QCoreApplication::processEvents();
  Timer1.start();
  Timer6.start();
  if (!Med_Preview->ClipSource().isEmpty()) Med_Preview->StartPlayback();
}

void FrmFileOpen::skins(int16_t Defaultskin, int16_t Rebuildbuts, std::string SkinPath, int16_t ShowMe) {
  QImage strecher;  // img_Strecher: the picture before it is painted
  bool restartAnimation = false;
  frmIcon& icon = IconForm();
  auto hasFile = [this] { return !Med_Preview->ClipSource().isEmpty(); };
  auto paint = [this](const QImage& pic) {
    if (pic.isNull()) throw SkinFailed{};
    QPainter p(&image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), image_.size()), pic);
  };
  auto builtIn = [](const std::string& key) -> int {
    if (key == "Zorph") return art::pic::Zorph;
    if (key == "Graph") return art::pic::Graph;
    if (key == "Def") return art::pic::Def;
    return 0;
  };
  try {
    if (RemoteAnimation().Visible()) {
      RemoteAnimation().Stopit();
      restartAnimation = true;
    }
    if (isVisible() && gMovies.Count() > 0 && hasFile() && Med_Preview->ImageHeight() > 0)
      Med_Preview->StopPlayback();
    hide();
    icon.show();
    gSkinLoading = true;
    icon.Connecting(true, false);
    if (gMovies.Count() > 0 && hasFile() && !IsASFASXStream()) Med_Preview->StopPlayback();

    const std::string stored = gSettings.SkinPath();
    bool dialogRoad = false;
    if (int n = builtIn(stored)) {
      strecher = art::SkinPicture(n);
    } else if (SkinPath.empty()) {
      if (Defaultskin == 0) {
        dialogRoad = true;
      } else if (int m = builtIn(gSkinName)) {
        strecher = art::SkinPicture(m);
      } else {
        strecher = QImage(QString::fromStdString(SkinPath));
      }
    } else {
      // The file road.
      if (!std::filesystem::is_regular_file(SkinPath)) throw SkinFailed{};
      QImageReader reader(QString::fromStdString(SkinPath));
      reader.setDecideFormatFromContent(true);
      paint(reader.read());
      BuildAllButs(Rebuildbuts == -1 ? -1 : 0);
      if (hasFile()) BuildButton("PLAYON");
      update();
      if (hasFile()) {
        show();
        if (gMovies.Count() > 0 && iCurMov() > 0 && !Trim(gMovies.Item(iCurMov()).Path()).empty())
          Med_Preview->StartPlayback();
      }
      icon.Connecting(false, false);
      icon.hide();
      gSkinLoading = false;
      if (restartAnimation) RemoteAnimation().Show();
      return;
    }
    if (dialogRoad) {
      dialogs::FileDialogRequest r;
      r.title = "Change Vyro Skin.";
      r.initialFolder = gSettings.SkinLoadfrom().empty() ? ProgramFolderText() : gSettings.SkinLoadfrom();
      r.filter =
          "All Files (*.*)|*.*|All Supported Skin Types (*.Bmp;*.jpg;*.mov;*.dib;*.wmf)|*.bmp;*.gif;*.jpg;*.jpeg;"
          "*.wmf;*.dib";
      r.filterIndex = 2;
      const auto chosen = dialogs::current().openFile(r);
      if (!chosen || chosen->files.empty()) throw SkinCancelled{};
      const std::string file = chosen->files.front();
      QImageReader reader(QString::fromStdString(file));
      reader.setDecideFormatFromContent(true);
      paint(reader.read());
      gSettings.SkinPath(file);
      gSettings.SkinLoadfrom(ModFile::FolderOf(file));
    } else {
      paint(strecher);
    }
    hide();
    BuildAllButs(-1);
    if (ShowMe == -1) show();
    if (hasFile()) Med_Preview->StartPlayback();
    icon.hide();
    gSkinLoading = false;
    if (restartAnimation) RemoteAnimation().Show();
    update();
    return;
  } catch (const SkinCancelled&) {
    if (hasFile()) Med_Preview->StartPlayback();
    show();
    icon.hide();
    gSkinLoading = false;
    return;
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (...) {
    // Any other failure: the default skin, stored.
  }
  if (hasFile()) Med_Preview->StartPlayback();
  show();
  gSettings.SkinPath("Def");
  paint(art::SkinPicture(art::pic::Def));
  hide();
  BuildAllButs(-1);
  show();
  gSkinLoading = false;
  icon.Connecting(false, false);
  icon.hide();
  update();
}

void FrmFileOpen::ReposAllLabels(int16_t MinMode) {
  if (MinMode != 0) {
    for (const auto& place : art::MiniRow)
      if (Label* l = LabelNamed(place.name)) shell::SetTwipsGeometry(l, place.left, 90, 400, 250);
    for (std::string_view name : art::ParkedInMiniRow)
      if (Label* l = LabelNamed(name)) shell::SetLeft(l, 20000);
    return;
  }
  for (const auto& place : art::FullLayout) {
    Label* l = LabelNamed(place.name);
    if (!l) continue;
    shell::SetTwipsGeometry(l, place.left, place.top, place.width, place.height);
    if (place.makeVisible) {
      // The side-menu words size themselves to their caption.
      l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
      l->show();
    }
  }
}

void FrmFileOpen::FadBorder(const std::string& StringIn, const int32_t& NewColor) {
  if (gStripColour == 0) gStripColour = 0xFF0000;
  const int32_t start = NewColor;
  logo_->DrawingObject(picLogo);
  logo_->Caption("     " + Trim(StringIn));
  logo_->StartColor(start);
  logo_->EndColor(0);
  logo_->Draw();
}

void FrmFileOpen::Cupdisptextcol(int16_t Resetcol) {
  int32_t c = 0;
  ColourFromText(gSettings.DisplayColor(), c);
  for (Label* l : {Label15, Label12, Label11, Lbl_Duro, Lbl_Frameo, Lbl_Speedo, Lbl_Sizeo, Lbl_Loopo, Lbl_Zoomo,
                   Lbl_Volo, Lbl_Reso, Lbl_Balo, Lbl_Acto, Lbl_Pos, Label4, Label5, Label6, Label7, Label8, Label9,
                   Label19, Label16, Lbl_Speed05, Lbl_Speed02, lbl_Speed025, Label3})
    l->setForeColour(c);
  filList->setStyleSheet(QString("QListWidget { background: black; color: %1; }"
                                 "QListWidget::item:selected { background: #1d3a44; color: #a8f6ff; }")
                             .arg(ToQColor(c).name()));
  if (Resetcol == -1)
    for (Label* l : {Label4, Label5, Label6, Label7, Label8, Label9, Label19, Label16, Lbl_Speed05, Lbl_Speed02,
                     lbl_Speed025, Label3})
      l->setForeColour(0);
}

void FrmFileOpen::SetDefTitleCol() {
  gSettings.TitleDispClr("8421504");
  gCaptionColour = 8421504;
  CollDetsONOFF(-1);
}

void FrmFileOpen::mnu_Display_Click() {
  static int32_t lastChosen = 0;  // the dialog starts on the colour last chosen in this run
  try {
    const auto chosen = dialogs::current().chooseColour(lastChosen);
    if (!chosen) return;
    lastChosen = *chosen;
    gSettings.DisplayColor(ColourDecimalText(*chosen));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    Cupdisptextcol(0);
    gStripColour = *chosen;
    FadBorder(logo_->Caption(), gStripColour);
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    // Ends silently; what was done stays done.
  }
}

void FrmFileOpen::mnu_Defaultcols_Click() {
  FadBorder(logo_->Caption(), 0xFF0000);
  gSettings.DisplayColor("9079296");
  gStripColour = 0xFF0000;
  Cupdisptextcol(-1);
  for (Label* l : {Label4, Label5, Label6, Label7, Label8, Label9, Lbl_Pos}) l->setForeColour(0xFFFFFF);
}

void FrmFileOpen::mnu_Skin_Click() {
  gSettings.SkinPath("");
  skins(0, -1, "", -1);
}

void FrmFileOpen::mnu_DefaultSkin_Click() {
  gSkinName = "Def";
  gSettings.SkinPath("Def");
  skins(-1, -1, "", -1);
  mnu_Defaultcols_Click();
  FadBorder(logo_->Caption(), 0xFF0000);
  gStripColour = 0xFF0000;
}

void FrmFileOpen::mnu_Plastique_Click() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  step([&] {
    gSkinName = "Zorph";
    gSettings.SkinPath("Zorph");
  });
  step([&] { skins(-1, -1, "", -1); });
  step([&] { mnu_Defaultcols_Click(); });
  step([&] { FadBorder(logo_->Caption(), 0xFF0000); });
  step([&] { gStripColour = 0xFF0000; });
}

}  // namespace vyro
