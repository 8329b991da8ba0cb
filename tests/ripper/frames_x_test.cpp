// The ripper's windows under a real window manager (openbox on Xvfb): the frame each asks for.
#include "ripper/frm_dir.h"
#include "ripper/rip_window.h"
#include "ripper/select_cd_to_wav.h"
#include "ripper_fixture.h"
#include "support/x_window_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace vyro::ripper {
namespace {

using namespace vyro::test::x11;
using test::RipperTest;

class RipperFrames : public RipperTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it frames the windows";
  }
};

// The main window can be minimised but not maximised; its dialogs can be neither. All keep their
// size.
TEST_F(RipperFrames, EachWindowAsksForItsOwnButtonsOnAFixedFrame) {
  Rip main;
  EXPECT_EQ(FixedFramesProblems({
                {"Rip", [] { return std::make_unique<Rip>(); }, true},
                {"SelectCDtoWAV", [&] { return std::make_unique<SelectCDtoWAV>(&main); }, false},
                {"frmDir", [&] { return std::make_unique<frmDir>(main); }, false},
            }),
            "");
}

}  // namespace
}  // namespace vyro::ripper
