// The show's part of the main window: the add-media prompt's pulse on its timer.
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <gtest/gtest.h>

namespace vyro {
namespace {

using ShowPart = test::MainWindowTest;

TEST_F(ShowPart, ThePromptPulsesOnTheSecondTimerOverAnEmptyCollection) {
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(f.Timer2.isActive());
  ASSERT_TRUE(f.lbl_Novid->isVisible());
  EXPECT_EQ(f.Timer2.interval(), 940);
  f.Timer2_Timer();
  EXPECT_FALSE(f.lbl_Novid->isVisible());
  // The timer's tick is the handler.
  ASSERT_TRUE(QMetaObject::invokeMethod(&f.Timer2, "timeout", Qt::DirectConnection));
  EXPECT_TRUE(f.lbl_Novid->isVisible());
  ASSERT_TRUE(QMetaObject::invokeMethod(&f.Timer2, "timeout", Qt::DirectConnection));
  EXPECT_FALSE(f.lbl_Novid->isVisible());
  // With entries the prompt stays shown.
  Movie m;
  m.MovieName("clip.mpg");
  gMovies.Add(std::move(m));
  f.Timer2_Timer();
  f.Timer2_Timer();
  EXPECT_TRUE(f.lbl_Novid->isVisible());
}

}  // namespace
}  // namespace vyro
