// The playlist's own handlers: a key released in it reaches the window's key-up handler first and
// then its own table; a mouse release previews the current entry or pops up the File menu.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/keys.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace vyro {
namespace {

using Playlist = test::StartedWindowTest;

void ReleaseKey(QWidget* w, int key, Qt::KeyboardModifiers mods, bool autoRepeat = false) {
  QKeyEvent e(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
  QCoreApplication::sendEvent(w, &e);
}

TEST_F(Playlist, AKeyReachesTheWindowFirstThenThePlaylistsOwnTable) {
  FrmFileOpen& f = MainForm();
  // Alt+S: the window's Alt table opens the Save dialog; the playlist's table has no row for it.
  dlg_->queueSave(std::nullopt);
  ReleaseKey(f.filList, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(Count("Save"), 1);
  EXPECT_EQ(Count("Open"), 0);
  // Ctrl+A: the playlist's Ctrl letters run the Alt table (Add Media); the window's single-key
  // table has nothing for it.
  dlg_->queueOpen(std::nullopt);
  ReleaseKey(f.filList, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Count("Open"), 1);
  // A held key's repeats run nothing.
  ReleaseKey(f.filList, Qt::Key_A, Qt::ControlModifier, true);
  EXPECT_EQ(Count("Open"), 1);
  // The arrows preview the row the list moved to.
  f.filList->setCurrentRow(1);
  ReleaseKey(f.filList, Qt::Key_Down, Qt::NoModifier);
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), (media_ / "clip.avi").string());
  // On an empty playlist its own table runs nothing.
  f.filList->clear();
  f.filList_KeyUp('A', shell::CtrlKey);
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(Playlist, AMouseReleasePreviewsTheRowOrPopsUpTheFileMenu) {
  FrmFileOpen& f = MainForm();
  std::vector<std::string> shown;
  f.PopupHook = [&](QMenu* m) { shown.push_back(m->objectName().toStdString()); };
  f.filList->setCurrentRow(1);
  f.filList_MouseUp(1, 0);
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), (media_ / "clip.avi").string());
  EXPECT_EQ(f.iCurMov(), 2);
  // The right button, on the list itself: the background's right-click.
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 200), QPointF(2, 200), Qt::RightButton, Qt::NoButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(f.filList->viewport(), &e);
  EXPECT_EQ(shown, (std::vector<std::string>{"mnu_Dummy"}));
  // A double click previews the current row.
  f.filList->setCurrentRow(0);
  emit f.filList->itemDoubleClicked(f.filList->item(0));
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), (media_ / "clip.mpg").string());
}

}  // namespace
}  // namespace vyro
