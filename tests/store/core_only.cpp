// A program that links the store's QtCore-only library (`store_core`), as a tool that only loads
// and saves collections does: no window library is linked, so a box or message window the store
// shows goes to standard error and takes its default answer, and nothing waits for a user.
#include "base/error.h"
#include "platform/dialogs/dialogs.h"
#include "store/message_calls.h"

#include <gtest/gtest.h>

namespace vyro {
namespace {

TEST(StoreCoreOnly, BoxesAndMessageWindowsGoToStandardErrorWithTheirDefaultAnswer) {
  struct Case {
    int32_t style;
    dialogs::Answer answer;
  };
  for (const Case& c : {Case{dialogs::OKOnly, dialogs::OK}, Case{dialogs::YesNo, dialogs::Yes},
                        Case{dialogs::YesNoCancel + dialogs::DefaultButton2, dialogs::No},
                        Case{dialogs::AbortRetryIgnore + dialogs::DefaultButton3, dialogs::Ignore}}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialogs::MsgBox("The file is damaged.", c.style, "Vyro Warning"), c.answer);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Vyro Warning"), std::string::npos) << err;
    EXPECT_NE(err.find("The file is damaged."), std::string::npos) << err;
  }
  EXPECT_EQ(dialogs::InputBox("Name?", "Rename", "old"), std::nullopt);
  EXPECT_EQ(dialogs::ChooseFromList("Pick", "One of these", {"a", "b"}, 1), std::nullopt);
  EXPECT_THROW(dialogs::ShowOpen({}), Error);  // cancelled: the caller's failure path runs

  testing::internal::CaptureStderr();
  SubMain::ShowMessageWindow("Line 12 could not be read.", "Vyroplex Viewer", "<<ERR031>>", 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("<<ERR031>>"), std::string::npos) << err;
  EXPECT_NE(err.find("Line 12 could not be read."), std::string::npos) << err;

  // A capture still takes the window first.
  ScopedMessageCapture capture;
  SubMain::ShowMessageWindow("text", "caption", "heading", 1);
  ASSERT_EQ(capture.shown.size(), 1u);
  EXPECT_FALSE(capture.shown[0].modal);
}

}  // namespace
}  // namespace vyro
