// The main window's skin, sprite buttons, hot-spot layout, caption strip and display colours.
#include "skin/skin_part.h"

#include "art/art.h"
#include "art/hotspots.h"
#include "art/sprites.h"
#include "base/colour.h"
#include "base/folders.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/logo.h"
#include "store/mod_file.h"
#include "transport/line_control.h"
#include "transport/transport_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QImageReader>
#include <QListWidget>

#include <filesystem>

namespace vyro::skin {
namespace {

// The number the common dialog reports a cancel with.
struct SkinCancelled {};
// Thrown for a null picture or a path that is no regular file; the catch-all in skins() answers it
// with the default skin.
struct SkinFailed {};

}  // namespace

void SkinPart::BuildButton(const std::string& ButtonType) {
  try {
    sprites_.BuildButton(ButtonType, art::ButtonFlags{gSmallFonts, gMiniMode, gPreviewPlaying, gCDPlaying});
  } catch (const std::exception&) {
    // A failed paint leaves that step undone.
  }
}

void SkinPart::Label22_MouseMove() {
  if (!PlayAllLit()) BuildButton("PLAYALLB");
}

// -1 stands for true here and any other value, 1 included, for false. False skips the step sprites
// and disables their labels.
void SkinPart::BuildAllButs(int16_t FrameControlsToo) {
  const bool frame = FrameControlsToo == -1;
  if (frame)
    for (const char* k : {"FOFF", "FFOFF", "ROFF", "RROFF", "025"}) BuildButton(k);
  for (Label* l : {w_.Lbl_Rew5d, w_.Lbl_Snglfrbackdummy, w_.Lbl_F1Dummy, w_.Lbl_Adv5dummy, w_.lbl_Speed025,
                   w_.Lbl_Speed05, w_.Lbl_Speed02})
    l->setEnabled(frame);
  // The timers rest while the buttons are painted, because both processEvents() calls below would
  // otherwise deliver their ticks halfway through.
  w_.Timer1.stop();
  w_.Timer6.stop();
  w_.Timer7.stop();
  for (const char* k : {"VOLUME", "CLOSE", "MIN", "MINI"}) BuildButton(k);
  QCoreApplication::processEvents();
  for (const char* k : {"MAG", "PLAYALL", "REBUILD"}) BuildButton(k);
  QCoreApplication::processEvents();
  w_.Timer1.start();
  w_.Timer6.start();
  if (!w_.Med_Preview->ClipSource().isEmpty()) w_.Med_Preview->StartPlayback();
}

// Chooses the picture in a fixed order: a built-in key in the stored setting wins over both
// arguments, then a non-empty SkinPath is read as a file, then Defaultskin 0 opens the dialog, and
// any other Defaultskin uses gSkinName. A caller that wants the dialog or a file must therefore
// clear a stored key such as "Zorph" first. Except for a cancel and the end of the program,
// failures end with Def painted and stored.
void SkinPart::skins(int16_t Defaultskin, int16_t Rebuildbuts, std::string SkinPath, int16_t ShowMe) {
  QImage strecher;  // img_Strecher: the picture before it is painted
  bool restartAnimation = false;
  frmIcon& icon = IconForm();
  auto hasFile = [this] { return !w_.Med_Preview->ClipSource().isEmpty(); };
  auto paint = [this](const QImage& pic) {
    // Thrown before PaintOnto(), so the window's picture is still the old one when the fallback
    // starts.
    if (pic.isNull()) throw SkinFailed{};
    art::PaintOnto(w_.PictureImage(), pic);
  };
  auto paintBuiltIn = [this](int picNo) { art::PaintSkinOnto(w_.PictureImage(), picNo); };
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
    if (w_.isVisible() && gMovies.Count() > 0 && hasFile() && w_.Med_Preview->ImageHeight() > 0)
      w_.Med_Preview->StopPlayback();
    w_.hide();
    icon.show();
    // Each way out below clears this again, except the rethrown end of the program.
    gSkinLoading = true;
    icon.Connecting(true, false);
    if (gMovies.Count() > 0 && hasFile() && !w_.IsASFASXStream()) w_.Med_Preview->StopPlayback();

    const std::string stored = gSettings.SkinPath();
    bool dialogRoad = false;
    int strecherNo = 0;  // the built-in picture in img_Strecher, if it holds one
    if (int n = builtIn(stored)) {
      strecherNo = n;
    } else if (SkinPath.empty()) {
      if (Defaultskin == 0) {
        dialogRoad = true;
      } else if (int m = builtIn(gSkinName)) {
        strecherNo = m;
      } else {
        // SkinPath is empty on this branch, so the load gives a null picture, paint() throws and
        // Def takes over.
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
      w_.update();
      if (hasFile()) {
        w_.show();
        if (gMovies.Count() > 0 && w_.iCurMov() > 0 && !Trim(gMovies.Item(w_.iCurMov()).Path()).empty())
          w_.Med_Preview->StartPlayback();
      }
      icon.Connecting(false, false);
      icon.hide();
      gSkinLoading = false;
      if (restartAnimation) RemoteAnimation().Start(false);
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
      // Leaves before paint(), so a cancel keeps the picture.
      if (!chosen || chosen->files.empty()) throw SkinCancelled{};
      const std::string file = chosen->files.front();
      QImageReader reader(QString::fromStdString(file));
      reader.setDecideFormatFromContent(true);
      paint(reader.read());
      // Stored only after paint() succeeded; an unreadable file therefore never becomes the stored
      // skin.
      gSettings.SkinPath(file);
      gSettings.SkinLoadfrom(ModFile::FolderOf(file));
    } else if (strecherNo) {
      paintBuiltIn(strecherNo);
    } else {
      paint(strecher);
    }
    w_.hide();
    BuildAllButs(-1);
    if (ShowMe == -1) w_.show();
    if (hasFile()) w_.Med_Preview->StartPlayback();
    icon.hide();
    gSkinLoading = false;
    if (restartAnimation) RemoteAnimation().Start(false);
    w_.update();
    return;
  } catch (const SkinCancelled&) {
    if (hasFile()) w_.Med_Preview->StartPlayback();
    w_.show();
    icon.hide();
    gSkinLoading = false;
    return;
  } catch (const dialogs::ProgramEnded&) {
    // Passed on before the catch-all below can take the end of the program for a failed skin.
    throw;
  } catch (...) {
    // Any other failure: the default skin, stored.
  }
  if (hasFile()) w_.Med_Preview->StartPlayback();
  w_.show();
  // With Def stored, the next skins() call finds a built-in key and does not try the failed file
  // again.
  gSettings.SkinPath("Def");
  paintBuiltIn(art::pic::Def);
  w_.hide();
  BuildAllButs(-1);
  w_.show();
  gSkinLoading = false;
  icon.Connecting(false, false);
  icon.hide();
  w_.update();
}

void SkinPart::ReposAllLabels(int16_t MinMode) {
  if (MinMode != 0) {
    for (const auto& place : art::MiniRow)
      if (Label* l = w_.LabelNamed(place.name)) shell::SetTwipsGeometry(l, place.left, 90, 400, 250);
    // Parked labels are moved far right rather than hidden, so their visible flag stays as it was.
    for (std::string_view name : art::ParkedInMiniRow)
      if (Label* l = w_.LabelNamed(name)) shell::SetLeft(l, 20000);
    return;
  }
  for (const auto& place : art::FullLayout) {
    Label* l = w_.LabelNamed(place.name);
    if (!l) continue;
    shell::SetTwipsGeometry(l, place.left, place.top, place.width, place.height);
    if (place.makeVisible) {
      // The side-menu words size themselves to their caption.
      l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
      l->show();
    }
  }
}

void SkinPart::FadBorder(const std::string& StringIn, const int32_t& NewColor) {
  // Must come before NewColor is read. NewColor is a reference and callers pass gStripColour
  // itself, so an unset 0 becomes 0xFF0000 here and is then drawn as that.
  if (gStripColour == 0) gStripColour = 0xFF0000;
  const int32_t start = NewColor;
  w_.Logo().DrawingObject(w_.picLogo);
  // Callers pass the logo's own caption back in; trimming first keeps the five spaces from piling
  // up.
  w_.Logo().Caption("     " + Trim(StringIn));
  w_.Logo().StartColor(start);
  w_.Logo().EndColor(0);
  w_.Logo().Draw();
}

// Reads the colour from the stored setting, so a new colour has to be stored before the call. With
// Resetcol -1 a second pass turns part of the labels to 0 and the line white; the other readouts
// and the list keep the stored colour.
void SkinPart::Cupdisptextcol(int16_t Resetcol) {
  int32_t c = 0;
  ColourFromText(gSettings.DisplayColor(), c);
  for (Label* l : {w_.Label15, w_.Label12, w_.Label11, w_.Lbl_Duro, w_.Lbl_Frameo, w_.Lbl_Speedo, w_.Lbl_Sizeo,
                   w_.Lbl_Loopo, w_.Lbl_Zoomo, w_.Lbl_Volo, w_.Lbl_Reso, w_.Lbl_Balo, w_.Lbl_Acto, w_.Lbl_Pos, w_.Label4,
                   w_.Label5, w_.Label6, w_.Label7, w_.Label8, w_.Label9, w_.Label19, w_.Label16, w_.Lbl_Speed05,
                   w_.Lbl_Speed02, w_.lbl_Speed025, w_.Label3})
    l->setForeColour(c);
  w_.Line1->SetColour(ToQColor(c));
  shell::SetListColours(w_.filList, ToQColor(c));
  if (Resetcol == -1) {
    for (Label* l : {w_.Label4, w_.Label5, w_.Label6, w_.Label7, w_.Label8, w_.Label9, w_.Label19, w_.Label16,
                     w_.Lbl_Speed05, w_.Lbl_Speed02, w_.lbl_Speed025, w_.Label3})
      l->setForeColour(0);
    w_.Line1->SetColour(Qt::white);
  }
}

void SkinPart::SetDefTitleCol() {
  // The text setting and the number hold the same grey, 8421504 or 0x808080; change them together.
  gSettings.TitleDispClr("8421504");
  gCaptionColour = 8421504;
  CollDetsONOFF(-1);
}

void SkinPart::mnu_Display_Click() {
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
    FadBorder(w_.Logo().Caption(), gStripColour);
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    // Ends silently; what was done stays done.
  }
}

void SkinPart::mnu_Defaultcols_Click() {
  FadBorder(w_.Logo().Caption(), 0xFF0000);
  gSettings.DisplayColor("9079296");
  gStripColour = 0xFF0000;
  Cupdisptextcol(-1);
  for (Label* l : {w_.Label4, w_.Label5, w_.Label6, w_.Label7, w_.Label8, w_.Label9, w_.Lbl_Pos})
    l->setForeColour(0xFFFFFF);
  w_.Line1->SetColour(ToQColor(9079296));
}

void SkinPart::mnu_Skin_Click() {
  // Cleared first, because a stored built-in key would make skins() repaint that skin instead of
  // opening the dialog.
  gSettings.SkinPath("");
  skins(0, -1, "", -1);
}

// The key is stored before skins() runs, which then finds it in the setting and paints the
// built-in picture without a dialog. The colours follow last.
void SkinPart::mnu_DefaultSkin_Click() {
  gSkinName = "Def";
  gSettings.SkinPath("Def");
  skins(-1, -1, "", -1);
  mnu_Defaultcols_Click();
  FadBorder(w_.Logo().Caption(), 0xFF0000);
  gStripColour = 0xFF0000;
}

void SkinPart::mnu_Plastique_Click() {
  const auto step = [](auto&& f) { shell::Skip(f); };
  step([&] {
    gSkinName = "Zorph";
    gSettings.SkinPath("Zorph");
  });
  step([&] { skins(-1, -1, "", -1); });
  step([&] { mnu_Defaultcols_Click(); });
  step([&] { FadBorder(w_.Logo().Caption(), 0xFF0000); });
  step([&] { gStripColour = 0xFF0000; });
}

}  // namespace vyro::skin
