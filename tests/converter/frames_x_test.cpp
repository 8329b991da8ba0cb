// The converter's dialogs under a real window manager (openbox on Xvfb): the frame each asks for.
#include "converter/converter_dialog.h"
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"
#include "support/test_support.h"
#include "support/x_window_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace vyro::converter {
namespace {

using namespace vyro::test::x11;

class ConverterFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it frames the windows";
    SetProgramFolder(programFolder.path());
  }
  void TearDown() override { SetProgramFolder({}); }

  test::TempDir programFolder;
  dialogs::ScopedSimulation boxes;
  process::ScopedSimulation programs;
};

// The main dialog has a minimise box, the About box none; neither can be maximised or resized.
TEST_F(ConverterFrames, EachDialogAsksForItsOwnButtonsOnAFixedFrame) {
  EXPECT_EQ(FixedFramesProblems({
                {"CConverterDlg", [] { return MakeMainDialog(); }, true},
                {"CAboutDlg", [] { return std::make_unique<CAboutDlg>(); }, false},
            }),
            "");
}

}  // namespace
}  // namespace vyro::converter
