// The command timer with the real mailbox of a second start.
#include "platform/dialogs/dialogs.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Closing = test::StartedWindowTest;

// ---- Command timer with the real mailbox ------------------------------------------------------------

TEST_F(Closing, AHandOverInTheMailboxIsAddedAndPreviewed) {
  FrmFileOpen& f = MainForm();
  Messenger().post((media_ / "tone.mp3").string());
  f.Timer6_Timer();
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(gMovies.Item(3).MovieName(), "tone.mp3");
  EXPECT_EQ(f.iCurMov(), 3);
  EXPECT_EQ(f.filList->count(), 3);
}

}  // namespace
}  // namespace vyro
