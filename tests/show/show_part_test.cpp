// The show's part of the main window: the add-media prompt's pulse on its timer.
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <QFontMetrics>
#include <QListWidget>
#include <gtest/gtest.h>

namespace vyro {
namespace {

using ShowPart = test::MainWindowTest;

TEST_F(ShowPart, ThePromptPulsesThroughThreeSizesOnTheSecondTimerAndKeepsItsPlace) {
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(f.Timer2.isActive());
  EXPECT_EQ(f.Timer2.interval(), 940);
  f.Timer2.stop();
  f.lbl_Novid->setText("");
  f.Picture4->show();
  // The timer's tick is the handler.
  ASSERT_TRUE(QMetaObject::invokeMethod(&f.Timer2, "timeout", Qt::DirectConnection));
  EXPECT_EQ(f.lbl_Novid->text(), "    ");
  EXPECT_EQ(f.lbl_Novid->font().family(), "Ariel");
  EXPECT_EQ(f.lbl_Novid->font().pointSizeF(), 10);
  EXPECT_FALSE(f.lbl_Novid->font().italic());
  EXPECT_FALSE(f.Picture4->isVisible());
  f.Timer2_Timer();
  EXPECT_EQ(f.lbl_Novid->font().pointSizeF(), 12);
  EXPECT_EQ(f.lbl_Novid->foreColour(), 0xFFFFFF);
  f.Timer2_Timer();
  EXPECT_EQ(f.lbl_Novid->font().pointSizeF(), 14);
  EXPECT_TRUE(f.lbl_Novid->font().italic());
  f.Timer2_Timer();
  EXPECT_EQ(f.lbl_Novid->font().pointSizeF(), 10);
  EXPECT_TRUE(f.lbl_Novid->font().bold());
  // Centred while the playlist is hidden, at the playlist's right edge while it shows.
  f.filList->hide();
  const double width = shell::Width(f.lbl_Novid);  // the place is taken before the size changes
  f.Timer2_Timer();
  EXPECT_NEAR(shell::Left(f.lbl_Novid), (f.Width() - width) / 2, 1);
  f.filList->show();
  f.Timer2_Timer();
  EXPECT_EQ(shell::Left(f.lbl_Novid), shell::Left(f.filList) + shell::Width(f.filList));
}

// The prompt is white at design and sizes itself to its text at every change of its caption: a long
// caption after a pulse over a short one shows whole at once, not cut until the next pulse.
TEST_F(ShowPart, ThePromptIsWhiteAndTakesTheWidthOfEachNewCaptionAtOnce) {
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  Label* l = f.lbl_Novid;
  f.Timer2.stop();
  EXPECT_EQ(l->foreColour(), 0xFFFFFF);
  l->setText("");
  for (int tick = 0; tick < 3; ++tick) f.Timer2_Timer();  // four blanks, at 14 points italic
  ASSERT_EQ(l->text(), "    ");
  for (const char* caption : {"Right Click to Add  Media", "Locating Server....", "Buffering Progress = 50%"}) {
    SCOPED_TRACE(caption);
    const double left = shell::Left(l), top = shell::Top(l);
    l->setText(caption);
    const QFontMetrics fm(l->font());
    EXPECT_GE(l->width(), fm.horizontalAdvance(QString::fromLatin1(caption)));
    EXPECT_GE(l->height(), fm.height());
    EXPECT_EQ(shell::Left(l), left);
    EXPECT_EQ(shell::Top(l), top);
  }
}

}  // namespace
}  // namespace vyro
