// The start-up clip: one clip played in the main window before the collection shows.
#include "base/folders.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/store_calls.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>

#include <filesystem>

namespace vyro {

// Adds the clip to gMovies and records in StartupClipAdded whether the count grew, which
// IntroEnder_Timer later reads to decide on removal. An address containing "://" is added as it
// stands and leaves the menu and Label1 alone. A file name is taken as a full path when Iscmdline
// is nonzero, otherwise it is appended to the program folder.
void FrmFileOpen::ShowStartupVid(int16_t Iscmdline) {
  StartupClipAdded = false;
  const std::string clip = gSettings.DefaultStartupVid();
  if (clip.empty()) return;
  const int before = gMovies.Count();
  if (InStr(clip, "://") > 0) {
    AddMoviesm(clip);
    Lbl_StreamInfo->hide();
    StartupClipAdded = gMovies.Count() > before;
    return;
  }
  SetChecked(menus::mnu_Easy, false);
  Label1->hide();
  if (Iscmdline != 0) {
    if (!std::filesystem::exists(clip)) return;
    mnu_AllDetOff_Click();
    Med_Preview->setShowControls(false);
    AddMoviesm(clip);
  } else {
    AddMoviesm(ProgramFolderText() + clip);
    Lbl_Name->hide();
    Lbl_StreamInfo->hide();
  }
  StartupClipAdded = gMovies.Count() > before;
  // Rows count from 0, so with 5 entries the new one is row 4. A list without a current row is
  // left without one.
  if (filList->currentRow() >= 0) filList->setCurrentRow(gMovies.Count() - 1);
  Lbl_Name->hide();
}

void FrmFileOpen::StartupClipEndStep() {
  SetChecked(menus::mnu_ShowSlider, false);
  ShowSliderStuff(false);
  shell::SetTop(Lbl_Pos, 3500);
  shell::SetLeft(Lbl_Pos, 4150);
  // Clearing this flag lets the next IntroEnder_Timer tick go past its first line.
  gStartupClipPlaying = false;
}

// Runs on each tick of IntroEnder and does nothing while the clip plays. After that it stops the
// players, takes the clip out of the collection, refills the list and shows the first preview,
// then stops its own timer.
void FrmFileOpen::IntroEnder_Timer() {
  if (gStartupClipPlaying) return;
  const auto step = [](auto&& f) { shell::Skip(f); };
  step([&] {
    shell::SetLeft(RealAudio1, 20000);
    shell::SetLeft(Med_Preview, 20000);
    RealAudio1->RmStop();
    RealAudio1->setRmSource("");
    Med_Preview->PausePlayback();
    Med_Preview->setClipSource("");
  });
  // With a start file from the command line the added entry and the stored key stay, and
  // DefaultStartupVid is put back from gSavedStartupVid further down.
  if (gCmdLineStartFile.empty()) {
    // Only an entry the start-up itself appended is the clip's; the collection's own last entry
    // stays when the clip was never added.
    step([&] {
      // Entries count from 1: with 7 entries, Remove(7) takes the last and leaves 6.
      if (StartupClipAdded && gMovies.Count() > 0) gMovies.Remove(gMovies.Count());
      StartupClipAdded = false;
    });
    step([&] { gSettings.IsDirty(false); });
    step([&] { shell::ClearStartupClipKey(gCollFile); });
    step([&] { gSettings.DefaultStartupVid(""); });
  }
  for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
  // The list is rebuilt after the removal, so the clip's row does not outlive its entry.
  step([&] {
    filList->clear();
    SubMain::FillPlayList();
    filList->update();
  });
  step([&] { DisabAll(-1); });
  step([&] {
    SetChecked(menus::mnu_Showfillist, true);
    SetChecked(menus::mnu_AllDetOff, false);
  });
  step([&] { RealAudio1->RmProbe(true); });
  gStartupPending = false;
  if (gMovies.Count() == 0) {
    step([&] {
      shell::SetLeft(Med_Preview, 20000);
      filList->hide();
      lbl_Novid->setText("Right Click to Add Media");
      PosNoVid();
      lbl_Novid->show();
      Lbl_Name->hide();
      FraDetsONOFF(0);
      CollDetsONOFF(0);
      Timer2.start();
    });
  } else {
    // Without a start file the first entry is previewed; with one, the last, so 4 entries give
    // PreviewMovie(4).
    step([&] { PreviewMovie(int16_t(gCmdLineStartFile.empty() ? 1 : gMovies.Count()), true); });
    step([&] { CollectionTotTime(); });
    step([&] { filList->show(); });
    step([&] {
      if (Checked(menus::mnu_AllDetOff) || gMiniMode) {
        filList->hide();
        Label1->hide();
      }
    });
  }
  if (!gCmdLineStartFile.empty()) step([&] { gSettings.DefaultStartupVid(gSavedStartupVid); });
  step([&] {
    SetChecked(menus::mnu_ShowSlider, false);
    RemoteControl().Show();
    SetChecked(menus::mnu_Easy, true);
  });
  IntroEnder.stop();
  TaskBarEntryAfterStart();
}

}  // namespace vyro
