// Mini mode, full screen and the resize handler.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/layout_rules.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QListWidget>
#include <QScreen>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Closing = test::StartedWindowTest;

// ---- Modes -------------------------------------------------------------------------------------------

TEST_F(Closing, MiniModeSizesForTheClipAndLaysTheStripOut) {
  FrmFileOpen& f = MainForm();
  // Set before the click, because the use count decides whether a message box joins the recorded
  // calls counted below.
  gSettings.NoofUses(40);
  f.Lbl_MiniMode_Click();
  ASSERT_TRUE(gMiniMode);
  EXPECT_EQ(f.Caption(), "Vyro Controller");
  EXPECT_TRUE(f.SizableBorder());
  EXPECT_FALSE(f.RoundedShapeOn());
  // 320 x 240 pixels: 4800 wide, 3600 + 420 + 600 high.
  EXPECT_EQ(f.Width(), 4800);
  // At 15 twips to the pixel, 320 gives 4800 and 240 gives 3600. The 420 is the strip above the
  // preview, the same value as the preview's top checked below.
  EXPECT_EQ(f.Height(), 4620);
  // The expected places come from the layout rule itself at this width, so these checks show that
  // the window applies the rule.
  const shell::Span play = shell::StripSpan(shell::StripSpot::Play, 4800);
  const shell::Span mini = shell::StripSpan(shell::StripSpot::MiniMode, 4800);
  EXPECT_NEAR(shell::Left(f.Lbl_PlayGraphic), play.left, 1e-6);
  EXPECT_NEAR(shell::Left(f.Lbl_MiniMode), mini.left, 1e-6);
  EXPECT_NEAR(shell::Width(f.Lbl_MiniMode), mini.width, 1e-6);
  // A left of 20000 lies far beyond the right edge of a window 4800 wide: the control is moved out
  // of sight, not hidden.
  EXPECT_EQ(shell::Left(f.Label19), 20000);
  EXPECT_EQ(shell::Left(f.Label16), 20000);
  EXPECT_EQ(shell::Top(f.Lbl_MiniMode), 90);
  EXPECT_EQ(shell::Top(f.Med_Preview), 420);
  EXPECT_EQ(shell::Width(f.Med_Preview), 4800);
  EXPECT_FALSE(f.Label4->isVisible());
  EXPECT_FALSE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer6.isActive());
  EXPECT_EQ(Count("MsgBox"), 0);  // the hint shows only below 30 uses
  // A resize by the user lays the strip out for the new width.
  f.SetSize(15180, 9000);
  // Fixed numbers here, so the rule is pinned too: 14200 plus 800 ends at 15000, which is 180
  // short of the new width.
  EXPECT_NEAR(shell::Left(f.Lbl_MiniMode), 14200, 1e-6);
  EXPECT_NEAR(shell::Width(f.Lbl_MiniMode), 800, 1e-6);
  EXPECT_TRUE(f.Timer6.isActive());
  // And back: the fixed, rounded window in minimal details.
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
  EXPECT_EQ(f.Width(), shell::NormalWidth);
  EXPECT_EQ(f.Height(), shell::NormalHeight);
  EXPECT_TRUE(f.RoundedShapeOn());
  EXPECT_FALSE(f.SizableBorder());
  EXPECT_TRUE(f.Checked("mnu_AllDetOff"));
  EXPECT_FALSE(f.filList->isVisible());
  EXPECT_FALSE(f.Lbl_Name->isVisible());
  EXPECT_FALSE(f.lbl_Novid->isVisible());  // the add-media prompt is for an empty collection
  EXPECT_EQ(shell::Left(f.Label19), 6820);
  // The two controls change places: Label19 comes back into the window and Lbl_MinMax is parked
  // outside it.
  EXPECT_EQ(shell::Left(f.Lbl_MinMax), 20000);
  EXPECT_TRUE(f.Timer1.isActive());
  EXPECT_TRUE(f.Timer6.isActive());
}

TEST_F(Closing, TheMiniModeHintShowsBelowThirtyUses) {
  FrmFileOpen& f = MainForm();
  // 29 is the highest count that still brings the hint.
  gSettings.NoofUses(29);
  f.Lbl_MiniMode_Click();
  ASSERT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(dlg_->calls[0].title, "Minimal Mode");
}

TEST_F(Closing, RadioCannotBeZoomedAndAnEmptyCollectionAddsMedia) {
  FrmFileOpen& f = MainForm();
  // The label's text is what marks the current entry as a radio stream, so setting it is enough to
  // reach the refusal.
  f.Lbl_Duro->setText("Radio");
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
  EXPECT_EQ(dlg_->messages().back(), "Radio Streams cannot be zoomed.");
  // Without this the radio refusal would come first again and the empty collection would not be
  // reached.
  f.Lbl_Duro->setText("4");
  gMovies.Clear();
  f.filList->clear();
  f.Lbl_MiniMode_Click();
  EXPECT_FALSE(gMiniMode);
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(Closing, TheWindowStartsCentredWhereAReturnFromFullScreenPutsIt) {
  FrmFileOpen& f = MainForm();
  const QRect screen = f.screen()->geometry();
  // The sum is done in twips and converted last. On a screen 1920 pixels wide, at 15 twips each, a
  // window of 4800 twips would start at 14400 - 2400 = 12000 twips, which is pixel 800.
  const QPoint centred(TwipsToPixelsX(PixelsToTwipsX(screen.width()) / 2 - f.Width() / 2),
                       TwipsToPixelsY(PixelsToTwipsY(screen.height()) / 2 - f.Height() / 2));
  const QPoint at = f.pos();
  // Within the few pixels of frame that some platforms count in the position.
  EXPECT_LE((at - centred).manhattanLength(), 4);
  gSettings.NoofUses(40);
  f.Lbl_MiniMode_Click();
  f.Lbl_MinMax_Click();
  // Leaves full screen by the mini mode button, not by the button that entered it; the window must
  // return to its starting place.
  f.Lbl_MiniMode_Click();
  EXPECT_LE((f.pos() - at).manhattanLength(), 4);
}

TEST_F(Closing, FullScreenFromMiniModeAndBack) {
  FrmFileOpen& f = MainForm();
  gSettings.NoofUses(40);
  f.Lbl_MiniMode_Click();
  f.Lbl_MinMax_Click();
  // State 2 is full screen and 0 the normal window. The tool tip names the mode that the next
  // click leads to.
  EXPECT_EQ(f.WindowState(), 2);
  EXPECT_EQ(f.Lbl_MinMax->toolTipText(), "Sizable Mode");
  EXPECT_FALSE(f.SizeSwitchFlag);
  EXPECT_FALSE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer6.isActive());
  f.Lbl_MinMax_Click();
  EXPECT_EQ(f.WindowState(), 0);
  EXPECT_EQ(f.Lbl_MinMax->toolTipText(), "Full Screen Mode");
  EXPECT_EQ(f.Caption(), "Vyro Controller");
  EXPECT_EQ(f.Width(), shell::NormalWidth);
  EXPECT_EQ(f.Height(), shell::NormalHeight);
  // Unlike a return through Lbl_MiniMode, this way back restores the normal size but keeps the
  // controller caption and leaves Timer6 stopped.
  EXPECT_FALSE(f.Timer6.isActive());
}

}  // namespace
}  // namespace vyro
