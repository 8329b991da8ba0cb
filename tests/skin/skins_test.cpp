// The skins: built-in and chosen pictures and their fall-back.
#include "art/art.h"
#include "base/colour.h"
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "playback/playback_state.h"
#include "shell/shell_state.h"
#include "skin/skin_state.h"
#include "transport/transport_state.h"
#include "store/collection.h"
#include "store/logo.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "transport/line_control.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Closing = test::StartedWindowTest;
using Skins = test::StartedWindowTest;
using Colours = test::StartedWindowTest;
using TitleColour = test::MainWindowTest;

// ---- Skins -------------------------------------------------------------------------------------------

TEST_F(Closing, SkinsAndTheirFallBack) {
  FrmFileOpen& f = MainForm();
  EXPECT_EQ(gSettings.SkinPath(), "Def");
  // A picture that cannot be read (a WMF has no reader here) falls back to "Def", stored.
  test::writeFile(dir_.path() / "skin.wmf", "\xd7\xcd\xc6\x9a not really");
  gSettings.SkinPath("");
  f.skins(0, -1, (dir_.path() / "skin.wmf").string(), 0);
  EXPECT_EQ(gSettings.SkinPath(), "Def");
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(gSkinLoading);
  // A missing stored file likewise.
  gSettings.SkinPath((dir_.path() / "gone.jpg").string());
  f.skins(0, -1, gSettings.SkinPath(), 0);
  EXPECT_EQ(gSettings.SkinPath(), "Def");
  // Plastique paints the other built-in skin; the corner sprite appears with it.
  f.mnu_Plastique_Click();
  EXPECT_EQ(gSettings.SkinPath(), "Zorph");
  EXPECT_EQ(gSkinName, "Zorph");
  EXPECT_EQ(gStripColour, 0xFF0000);
  const QImage& corner = art::SpritePicture(18);
  EXPECT_EQ(f.Picture().pixel(425 + 40, 10), corner.pixel(40, 10));
  // The Load Skin dialog cancelled: the skin on screen stays, the setting is left empty.
  const QImage before = f.Picture();
  dlg_->queueOpen(std::nullopt);
  f.mnu_Skin_Click();
  EXPECT_EQ(gSettings.SkinPath(), "");
  EXPECT_EQ(f.Picture(), before);
  EXPECT_TRUE(f.isVisible());
  // A chosen picture file is painted and stored.
  QImage pic(64, 48, QImage::Format_RGB32);
  pic.fill(QColor(10, 200, 30));
  ASSERT_TRUE(pic.save(QString::fromStdString((dir_.path() / "green.bmp").string())));
  dialogs::FileDialogResult r;
  r.files = {(dir_.path() / "green.bmp").string()};
  dlg_->queueOpen(r);
  f.mnu_Skin_Click();
  EXPECT_EQ(gSettings.SkinPath(), (dir_.path() / "green.bmp").string());
  EXPECT_EQ(f.Picture().pixel(300, 200), qRgb(10, 200, 30));
}

// The sprite painter sets the program's play flags through the window, and paints nothing in mini
// mode.
TEST_F(Skins, ThePlayAndPauseButtonsSetTheProgramsPlayFlags) {
  FrmFileOpen& f = MainForm();
  f.BuildButton("PAUSEON");
  EXPECT_EQ(f.ButtonState(), "PAUSED");
  EXPECT_FALSE(gPreviewPlaying);
  EXPECT_FALSE(gCDPlaying);
  f.BuildButton("PLAYON");
  EXPECT_EQ(f.ButtonState(), "PLAYING");
  EXPECT_TRUE(gPreviewPlaying);
  EXPECT_TRUE(gCDPlaying);
  gMiniMode = true;
  f.BuildButton("PAUSEON");
  EXPECT_EQ(f.ButtonState(), "PLAYING");
  EXPECT_TRUE(gPreviewPlaying);
  gMiniMode = false;
}

// ---- Caption strip and display colours -------------------------------------------------------------

// The colours the display colour reaches, read back from the window.
struct DisplayColours {
  std::vector<int32_t> values, sideMenu, hotSpots;
  int32_t position = -1;
  QColor track, playlist;
};

DisplayColours ColoursOf(FrmFileOpen& f) {
  DisplayColours c;
  for (Label* l : {f.Label15, f.Label12, f.Label11, f.Lbl_Duro, f.Lbl_Frameo, f.Lbl_Speedo, f.Lbl_Sizeo, f.Lbl_Loopo,
                   f.Lbl_Zoomo, f.Lbl_Volo, f.Lbl_Reso, f.Lbl_Balo, f.Lbl_Acto})
    c.values.push_back(l->foreColour());
  for (Label* l : {f.Label4, f.Label5, f.Label6, f.Label7, f.Label8, f.Label9}) c.sideMenu.push_back(l->foreColour());
  for (Label* l : {f.Label19, f.Label16, f.Lbl_Speed05, f.Lbl_Speed02, f.lbl_Speed025, f.Label3})
    c.hotSpots.push_back(l->foreColour());
  c.position = f.Lbl_Pos->foreColour();
  c.track = f.Line1->Colour();
  c.playlist = f.filList->palette().color(QPalette::Text);
  return c;
}

TEST_F(Colours, TheStripIsFiveBlanksAndTheTrimmedCaptionOnAGradientThatStartsBlueWhenUnset) {
  FrmFileOpen& f = MainForm();
  gStripColour = 0;
  f.FadBorder("  Title  ", gStripColour);
  EXPECT_EQ(f.Logo().Caption(), "     Title");
  EXPECT_EQ(gStripColour, 0xFF0000);
  EXPECT_EQ(f.Logo().StartColor(), 0xFF0000);
  EXPECT_EQ(f.Logo().EndColor(), 0);
  // Passed back, the caption keeps exactly five blanks.
  f.FadBorder(f.Logo().Caption(), gStripColour);
  EXPECT_EQ(f.Logo().Caption(), "     Title");
  // A separate colour 0: black to black, the strip colour stays.
  const int32_t black = 0;
  f.FadBorder("Other", black);
  EXPECT_EQ(f.Logo().StartColor(), 0);
  EXPECT_EQ(gStripColour, 0xFF0000);
}

// Display Color Palette: the chosen colour on the values, the side menu, the position, the hot spots,
// the slider track and the playlist, and on the strip; a cancel changes nothing.
TEST_F(Colours, TheColourChosenInThePaletteReachesTheTextsTheTrackAndTheStrip) {
  FrmFileOpen& f = MainForm();
  const int32_t chosen = Rgb(0x12, 0x34, 0x56);
  dlg_->queueColour(chosen);
  f.mnu_Display_Click();
  EXPECT_EQ(gSettings.DisplayColor(), std::to_string(chosen));
  const DisplayColours c = ColoursOf(f);
  EXPECT_EQ(c.values, std::vector<int32_t>(13, chosen));
  EXPECT_EQ(c.sideMenu, std::vector<int32_t>(6, chosen));
  EXPECT_EQ(c.hotSpots, std::vector<int32_t>(6, chosen));
  EXPECT_EQ(c.position, chosen);
  EXPECT_EQ(c.track, ToQColor(chosen));
  EXPECT_EQ(c.playlist, ToQColor(chosen));
  EXPECT_EQ(gStripColour, chosen);
  EXPECT_EQ(f.Logo().StartColor(), chosen);

  // Cancelled: nothing changes.
  dlg_->queueColour(std::nullopt);
  f.mnu_Display_Click();
  EXPECT_EQ(gSettings.DisplayColor(), std::to_string(chosen));
  EXPECT_EQ(ColoursOf(f).track, ToQColor(chosen));

  // Black: stored as "0", the texts black, the strip blue all the same.
  dlg_->queueColour(0);
  f.mnu_Display_Click();
  EXPECT_EQ(gSettings.DisplayColor(), "0");
  EXPECT_EQ(ColoursOf(f).values, std::vector<int32_t>(13, 0));
  EXPECT_EQ(ColoursOf(f).track, ToQColor(0));
  EXPECT_EQ(f.Logo().StartColor(), 0xFF0000);
}

// Default Colors: values, playlist and slider track in 9079296, the side menu and the position
// white, the hot spots black, the strip blue.
TEST_F(Colours, DefaultColorsPutEveryTextTheTrackAndTheStripBack) {
  FrmFileOpen& f = MainForm();
  dlg_->queueColour(Rgb(0x12, 0x34, 0x56));
  f.mnu_Display_Click();
  f.mnu_Defaultcols_Click();
  EXPECT_EQ(gSettings.DisplayColor(), "9079296");
  const DisplayColours c = ColoursOf(f);
  EXPECT_EQ(c.values, std::vector<int32_t>(13, 9079296));
  EXPECT_EQ(c.sideMenu, std::vector<int32_t>(6, 0xFFFFFF));
  EXPECT_EQ(c.hotSpots, std::vector<int32_t>(6, 0));
  EXPECT_EQ(c.position, 0xFFFFFF);
  EXPECT_EQ(c.track, ToQColor(9079296));
  EXPECT_EQ(c.playlist, ToQColor(9079296));
  EXPECT_EQ(gStripColour, 0xFF0000);
  EXPECT_EQ(f.Logo().StartColor(), 0xFF0000);
  // The reset alone makes the track white.
  f.Cupdisptextcol(-1);
  EXPECT_EQ(f.Line1->Colour(), QColor(Qt::white));
}

// The caption colour is grey after every load of the main window, whatever the file held.
TEST_F(TitleColour, EveryLoadOfTheWindowPutsTheCaptionColourBackToGrey) {
  gSettings.TitleDispClr("65280");
  WriteCollection({"clip.mpg"});
  gCaptionColour = 0;
  ASSERT_FALSE(Start());
  EXPECT_EQ(gSettings.TitleDispClr(), "8421504");
  EXPECT_EQ(gCaptionColour, 8421504);
  EXPECT_FALSE(MainForm().Label13->isHidden());  // the collection details are shown
}

}  // namespace
}  // namespace vyro
