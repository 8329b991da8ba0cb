// The preview goes on after a box that stayed up past the end of the clip it came with: a sound
// entry reached by the preview's own advance warns that the collection has no animations, the user
// leaves the box up while the sound plays to its end, then answers it. The real main window under a
// real window manager (openbox on Xvfb), on the real players, the box answered with the pointer
// through the X server.
#include "platform/mediaplayer/mediaplayer.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 120000;
constexpr const char* kNoAnimations = "No Audio animations";

class PreviewAfterABox : public test::WindowManagerTest<> {
 protected:
  void TearDown() override {
    test::EndProgramRun();
    gMovies.Clear();
    WindowManagerTest::TearDown();
  }

  // Starts the program on a collection of these test media, run often enough to have no start-up
  // clip and no hints, with sound entries starting their animations (and so warning once that
  // there are none), and waits until its window stands on the screen with the start over.
  void Start(const std::vector<std::string>& clips, bool loopCollections = false) {
    std::vector<fs::path> files;
    for (const std::string& name : clips) files.push_back(test::mediaFile(name));
    test::CollectionOf(files);
    gSettings = Vyro2();
    gSettings.NoofUses(40);
    gSettings.CDAutoAnim(true);
    gSettings.LoopCol(loopCollections);
    ASSERT_TRUE(test::SaveCollectionAndStart(prog_, dir_.path()));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return !SubMain::StartPending() && InPlace(*main().filList); }, kWaitMs));
  }

  FrmFileOpen& main() { return *main_->get(); }
  std::string Preview() { return main().Med_Preview->ClipSource().toStdString(); }
  // What the window shows as the previewed entry, and what the commands act on.
  std::string State() {
    QListWidget* list = main().filList;
    return "preview " + Preview() + ", title \"" + main().Lbl_Name->text().toStdString() + "\", previewed entry " +
           std::to_string(main().PreviewedEntry) + ", selected row " + std::to_string(list->currentRow()) +
           ", pending \"" + main().PendingCommand + "\"";
  }
  // The entry `row` previews, and the title, the previewed entry and the selection all name it.
  bool Previews(int row) {
    QListWidget* list = main().filList;
    const std::string file = (test::mediaDir() / list->item(row)->text().toStdString()).string();
    return Preview() == file && main().PreviewedEntry == row + 1 && list->currentRow() == row &&
           main().Lbl_Name->text() == list->item(row)->text() && !QApplication::activeModalWidget();
  }
  bool RemoteShown() { return RemoteWindowMade() && RemoteWindow().isVisible() && Mapped(RemoteWindow()); }

  // Leaves the next "No Audio animations" box up until the entry it came with has ended and its
  // end has posted `command` for the command timer, then clicks its OK; records what stood then.
  void AnswerWhenTheSoundHasEnded(const std::string& command) {
    dlg_->realBoxTitles.insert(kNoAnimations);
    test::WhenShown<QMessageBox>([this, command](QMessageBox* box) {
      const QPointer<QMessageBox> up(box);
      boxCameWith_ = Preview();
      // The end of a sound ends its player's play; the end event then posts the command.
      endedUnderTheBox_ = test::waitFor(
          [&] { return !up || (!main().Med_Preview->Playing() && main().PendingCommand == command); }, kWaitMs);
      const bool clicked = up && ClickOn(up->buttons().value(0));
      if (!clicked && up) up->reject();
      answered_ = true;
    }, 2 * kWaitMs);
  }

  test::ScopedRealDialogs dlg_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
  std::string boxCameWith_;
  bool endedUnderTheBox_ = false, answered_ = false;
};

// A clip, a sound, a clip: the preview reaches the sound by its own advance, the box comes, the
// sound ends under it and the playlist moves to the last clip. Once the box is answered the last
// clip previews (title, details and the playing file), and a left click on its picture shows the
// remote control, as on any picture.
TEST_F(PreviewAfterABox, ThePreviewGoesOnToTheEntryThePlaylistMovedToUnderTheBox) {
  Start({"clip.mpg", "tone.mp3", "clip.avi"});
  if (HasFatalFailure()) return;
  AnswerWhenTheSoundHasEnded("REDO");
  ASSERT_TRUE(test::waitFor([&] { return answered_; }, 2 * kWaitMs)) << "no box came: " << State();
  EXPECT_EQ(boxCameWith_, (test::mediaDir() / "tone.mp3").string());
  ASSERT_TRUE(endedUnderTheBox_) << "the sound did not end while the box was up: " << State();
  EXPECT_EQ(main().filList->currentRow(), 2);
  ASSERT_TRUE(test::waitFor([&] { return Previews(2); }, kWaitMs)) << State();

  if (RemoteShown()) RemoteWindow().Hide();
  ASSERT_TRUE(test::waitFor([&] { return !RemoteShown() && InPlace(*main().Med_Preview); }, kWaitMs));
  ClickAt(ScreenPoint(*main().Med_Preview, main().Med_Preview->rect().center()));
  EXPECT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << "a click on the picture showed no remote";
}

// The sound is the last entry and the collection loops: the sound ends under its box, and once
// the box is answered the preview starts the collection again at its first entry.
TEST_F(PreviewAfterABox, ACollectionThatLoopsStartsAgainAfterItsLastSoundEndedUnderTheBox) {
  Start({"clip.mpg", "tone.mp3"}, true);
  if (HasFatalFailure()) return;
  AnswerWhenTheSoundHasEnded("KILL");
  ASSERT_TRUE(test::waitFor([&] { return answered_; }, 2 * kWaitMs)) << "no box came: " << State();
  ASSERT_TRUE(endedUnderTheBox_) << "the sound did not end while the box was up: " << State();
  ASSERT_TRUE(test::waitFor([&] { return Previews(0); }, kWaitMs)) << State();
}

}  // namespace
}  // namespace vyro
