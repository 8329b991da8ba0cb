// The skins: built-in and chosen pictures and their fall-back.
#include "art/art.h"
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "playback/playback_state.h"
#include "shell/shell_state.h"
#include "skin/skin_state.h"
#include "transport/transport_state.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Closing = test::StartedWindowTest;
using Skins = test::StartedWindowTest;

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

}  // namespace
}  // namespace vyro
