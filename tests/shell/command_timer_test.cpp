// The command timer with the real mailbox of a second start.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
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

TEST_F(Closing, WhileADialogOrAMenuIsOpenTheTickWaits) {
  // A clip's end has left the next entry to preview, and a second start has handed a file over;
  // the user has a box (or a menu) open meanwhile. Nothing moves until it is closed.
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(0);
  f.filList->setCurrentRow(1);
  const QString before = f.Med_Preview->ClipSource();
  f.PendingCommand = "REDO";
  Messenger().post((media_ / "tone.mp3").string());
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "menu" : "box");
    QDialog box(&f);
    QMenu popup(&f);
    QTimer::singleShot(0, [&] {
      f.Timer6_Timer();
      f.Timer6_Timer();
      if (menu) popup.close(); else box.done(0);
    });
    if (menu) {
      popup.addAction("Remove Media from Collection");
      popup.exec(f.mapToGlobal(QPoint(10, 10)));
    } else {
      box.exec();
    }
    EXPECT_EQ(f.PendingCommand, "REDO");
    EXPECT_EQ(gMovies.Count(), 2);
    EXPECT_EQ(f.Med_Preview->ClipSource(), before);
  }
  f.Timer6_Timer();  // the next entry's preview
  EXPECT_TRUE(f.PendingCommand.empty());
  f.Timer6_Timer();  // the hand-over
  EXPECT_EQ(gMovies.Count(), 3);
}

}  // namespace
}  // namespace vyro
