// The collection file commands: Open Existing Collection, New Collection and Save Current
// Collection As.
#include "editing/editing_part.h"
#include "editing/editing_rules.h"
#include "editing/editing_state.h"

#include "base/folders.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/store_calls.h"
#include "show/show_state.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "platform/system/system.h"
#include "tool_windows/tool_windows_state.h"
#include "transport/line_control.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>

namespace vyro::editing {
namespace {

constexpr const char* kTitle = "Vyro Viewer";
constexpr double kParked = 20000;

void Pump() { QCoreApplication::processEvents(); }

// What New's question came to.
enum class SaveOutcome { NotAsked, No, Saved, Failed };

}  // namespace

template <class F>
auto EditingPart::Bracketed(F&& show) {
  if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(0);
  auto r = show();
  if (w_.Checked(menus::mnu_StayOnTop)) w_.OnTop(-1);
  return r;
}

void EditingPart::PlaylistTitle() {
  w_.Label1->setText(QString::fromStdString(editing::PlaylistTitle(gCollFile)));
}

void EditingPart::PlaylistRestore() {
  if (w_.Checked(menus::mnu_Showfillist) && !w_.Checked(menus::mnu_AllDetOff)) {
    w_.filList->show();
    w_.filList->setEnabled(true);
    w_.FraDetsONOFF(-1);
    w_.Lbl_Pos->show();
  }
}

namespace {

// New's question, and on Yes its save dialog and the write. A cancelled dialog raises the cancel
// error. After a failed write the failure box has been shown and gCollFile is as it was.
template <class Bracket>
SaveOutcome AskToSave(Bracket&& bracketed) {
  const dialogs::Answer a = bracketed([] {
    return dialogs::MsgBox(SaveChangesPrompt(gCollFile), dialogs::YesNo + dialogs::Question, kTitle);
  });
  if (a != dialogs::Yes) return SaveOutcome::No;
  const dialogs::FileDialogResult chosen =
      dialogs::ShowSave(NewSaveRequest(shell::CollectionSaveName(), shell::CollectionSaveFolder()));
  std::string why;
  if (!shell::SaveCollectionTo(chosen.files.at(0), &why)) {
    bracketed([&] { return dialogs::MsgBox(shell::WriteFailedMessage(why), dialogs::OKOnly, kTitle); });
    Pump();
    return SaveOutcome::Failed;
  }
  Pump();
  return SaveOutcome::Saved;
}

}  // namespace

// ---- Open Existing Collection

void EditingPart::mnu_LoadShow_Click() {
  // Changes made before this command: the question below asks about these only (the command's own
  // steps change the settings too).
  const bool changed = shell::AnyChanged();
  bool emptied = false;
  try {
    // 1-3. Pause the preview, hide the playlist buttons and the slider, stop the animation and CD.
    w_.Med_Preview->PausePlayback();
    w_.RealAudio1->RmStop();
    w_.CDIdentTried = false;
    gCDIdentDone = false;
    for (Label* l : {w_.Image1, w_.Image2, w_.Image3, w_.Image4}) l->hide();
    w_.SetChecked(menus::mnu_ShowSlider, false);
    w_.ShowSliderStuff(false);
    Pump();
    w_.EndAnim();
    MCIbas::StopCD();

    // 4. The file: a dropped one, or one chosen in the dialog.
    std::string file;
    if (!gDroppedFile.empty()) {
      file = gDroppedFile;
    } else {
      // The folder of the collection last opened or saved, the hidden program folder too: the
      // collections saved there are reached from it.
      if (gSettings.LoadFrom().empty()) gSettings.LoadFrom(ProgramFolderText());
      const dialogs::FileDialogResult chosen = dialogs::ShowOpen(OpenCollectionRequest(gSettings.LoadFrom()));
      Pump();
      file = chosen.files.at(0);
      if (!IsCollectionKind(file)) {
        Bracketed([] {
          return dialogs::MsgBox("Collections must have an INI extension. This show has NOT been loaded",
                                 dialogs::Exclamation, "Vyro Bad Collection Extension");
        });
        w_.PreviewMovie(1, false);
        return;
      }
      gSettings.LoadFrom(ModFile::FolderOf(file));
    }

    // 5-6. Details hidden; the collection test.
    w_.FraDetsONOFF(0);
    w_.CollDetsONOFF(0);
    if (!SubMain::IsValidCollection(file)) {
      Bracketed([] {
        return dialogs::MsgBox("This is not a valid Vyro Collection File", dialogs::Exclamation,
                               "Invalid Collection File");
      });
      gDroppedFile.clear();
      if (gMovies.Count() >= 1) w_.PreviewMovie(1, false);
      return;
    }

    // The changes of the collection in memory would be lost: the user may save them first. A
    // cancelled or failed save ends the command with nothing replaced.
    if (changed) {
      const SaveOutcome saved = AskToSave([this](auto&& show) { return Bracketed(show); });
      if (saved == SaveOutcome::Failed) {
        OpenFailure(true, false);
        return;
      }
    }

    // 7-8. The new name; the old collection emptied, the window disabled.
    gCollFile = ModFile::FileNameOf(file);
    shell::SetCollectionFile(file);
    emptied = true;
    w_.filList->clear();
    w_.FraDetsONOFF(0);
    w_.Lbl_Pos->hide();
    for (int i = gMovies.Count(); i >= 1; --i) gMovies.Remove(i);
    for (int i = gAudMovies.Count(); i >= 1; --i) gAudMovies.Remove(i);
    if (gCDPlaying) MCIbas::StopCD();
    gMovies.Clear();
    w_.Med_Preview->hide();
    w_.Med_Preview->setClipSource("");
    w_.Lbl_Name->setText("");
    w_.DisabAll(0);

    // 9. The file read.
    SubMain::LoadCollectionIni(file);
    gDroppedFile.clear();

    // 10. CD tracks re-timed from the disc.
    for (int i = 1; i <= gMovies.Count(); ++i) {
      Movie& m = gMovies.Item(i);
      if (UCase(ModFile::ExtensionOf(m.MovieName())) != "CDA") continue;
      if (!system::FindFileName(m.Path() + m.MovieName())) continue;
      const int track = CdTrackOfName(m.MovieName());
      MCIbas::LoadCDTrack(int16_t(track));
      std::string t = "D";
      MCIbas::CDStatus(t, int16_t(track));
      m.DurationTime(Variant(t));
      m.LoopEnd(Variant(t));
    }

    // 11. The file's skin.
    if (gSettings.SkinPath().empty()) {
      gSkinName = "Def";
      gSettings.SkinPath("Def");
      w_.skins(-1, -1, "", 0);
    } else {
      w_.skins(0, -1, gSettings.SkinPath(), 0);
    }

    // 12-13. The playlist and the layout for the number of entries.
    SubMain::FillPlayList();
    w_.CollectionTotTime();
    if (gMovies.Count() >= 1) {
      w_.lbl_Novid->hide();
      w_.Timer2.stop();
      w_.Timer1.start();
      w_.FadBorder("Vyroplex Viewer", gStripColour);
      w_.filList->setCurrentRow(0);
      w_.Label15->setText(QString::number(gMovies.Count()));
      w_.PreviewMovie(1, true);
      w_.filList->setVisible(!w_.Checked(menus::mnu_AllDetOff));
    } else {
      w_.Label15->setText("");
      w_.Label11->setText("");
      shell::SetLeft(w_.Med_Preview, kParked);
      shell::SetLeft(w_.Med_AudAnim, kParked);
      w_.FadBorder("Vyroplex Viewer", gStripColour);
      w_.Lbl_StreamInfo->hide();
      w_.filList->hide();
      w_.PosNoVid();
      SetPrompt(" Empty Collection \n Right click to Add Media to this collection");
      w_.Lbl_Buff->hide();
      w_.lbl_Novid->show();
      w_.Lbl_Pos->hide();
      w_.Timer2.setInterval(1500);
      w_.Med_Preview->hide();
      shell::SetLeft(w_.Med_Preview, kParked);
      w_.Med_Preview->PausePlayback();
      w_.Med_Preview->setClipSource("");
      w_.RealAudio1->RmStop();
      shell::SetLeft(w_.RealAudio1, kParked);
      w_.ShowSliderStuff(false);
      w_.Timer1.stop();
      w_.Timer2.start();
    }

    // 14-16. The window enabled again, the title, nothing changed.
    gStartupPending = false;
    w_.DisabAll(-1);
    w_.show();
    w_.EnabledMenus();
    PlaylistTitle();
    SubMain::ClearDirtyFlags();

    // 17-18. The file's settings applied to the window.
    w_.Med_Preview->setAudioMuted(gSettings.MuteAtStart());
    w_.SetChecked(menus::mnu_Audio, gSettings.MuteAtStart());
    gSettings.ProgramVersion(ProgramVersionText());
    const int zoom = DefZoomChoice(gSettings.DefZoom());
    w_.SetChecked(menus::mnu_DefZoom100, zoom == 100);
    w_.SetChecked(menus::mnu_DefZoom200, zoom == 200);
    w_.SetChecked(menus::mnu_DefZoom300, zoom == 300);
    w_.SetChecked(menus::mnu_LoopCollectionsOnPlayback, gSettings.LoopCol());
    w_.CollectionTotTime();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception& e) {
    OpenFailure(dialogs::IsCancelError(e), emptied);
  }
}

void EditingPart::OpenFailure(bool cancelled, bool emptied) {
  using shell::Skip;
  Skip([&] { gDroppedFile.clear(); });
  if (!cancelled) {
    Skip([&] {
      Bracketed([] {
        return dialogs::MsgBox("Some Movies were not found - Please check their locations", dialogs::Information,
                               "Vyro - Problems on loading Movie Collection");
      });
    });
  }
  if (emptied) {
    // The playlist was emptied and the window disabled: show what the collection now holds and
    // give the window back to the user.
    Skip([&] { w_.filList->clear(); });
    Skip([&] { SubMain::FillPlayList(); });
    Skip([&] { w_.CollectionTotTime(); });
    Skip([&] { PlaylistTitle(); });
    Skip([&] { w_.DisabAll(-1); });
    Skip([&] {
      if (gMovies.Count() > 0 && w_.filList->currentRow() < 0) w_.filList->setCurrentRow(0);
    });
  }
  Skip([&] { w_.Label15->setText(QString::number(gMovies.Count())); });
  Skip([&] {
    w_.lbl_Novid->hide();
    SetPrompt("Add Media - Right Click to Add Media");
  });
  Skip([&] {
    if (gMovies.Count() == 0) {
      w_.filList->hide();
      w_.Timer2.start();
      w_.lbl_Novid->show();
    } else {
      w_.Timer2.stop();
      w_.lbl_Novid->hide();
    }
  });
  Skip([&] {
    w_.Med_Preview->setEnabled(true);
    w_.unsetCursor();
  });
  Skip([&] {
    if (gMovies.Count() > 0 && !SubMain::IsSelectedCDTrack() &&
        UCase(gMovies.Item(w_.iCurMov()).MovieName()).find("://") == std::string::npos &&
        !w_.Med_Preview->ClipSource().isEmpty())
      w_.Med_Preview->StartPlayback();
  });
  Skip([&] {
    w_.filList->setEnabled(true);
    w_.mnu_Dummy->setEnabled(true);
  });
  if (emptied) Skip([&] { w_.EnabledMenus(); });
}

// ---- New Collection

void EditingPart::mnu_New_Click() {
  try {
    w_.Timer7.stop();
    w_.EndAnim();
    w_.CDIdentTried = false;
    gCDIdentDone = false;
    w_.SetChecked(menus::mnu_ShowSlider, false);
    w_.ShowSliderStuff(false);
    if (!w_.Med_Preview->ClipSource().isEmpty()) w_.Med_Preview->PausePlayback();

    if (shell::AnyChanged()) {
      const SaveOutcome saved = AskToSave([this](auto&& show) { return Bracketed(show); });
      if (saved == SaveOutcome::Failed) {
        // Nothing was saved: nothing is emptied either.
        NewFailure();
        return;
      }
      if (saved == SaveOutcome::No) {
        w_.Med_Preview->hide();
        w_.Med_Preview->PausePlayback();
        w_.Med_Preview->setClipSource("");
        w_.Med_Preview->setCodecDownloadAllowed(false);
        MCIbas::StopCD();
        w_.ClearRM();
      }
    }

    MCIbas::StopCD();
    gMovies.Clear();
    gAudMovies.Clear();

    for (Label* l : {w_.Image1, w_.Image2, w_.Image3, w_.Image4}) l->hide();
    w_.filList->clear();
    w_.filList->setToolTip("");
    w_.Med_Preview->setClipSource("");
    w_.Med_Preview->hide();
    shell::SetLeft(w_.Med_Preview, kParked);
    w_.ClearRM();
    w_.Med_Preview->setCodecDownloadAllowed(false);
    w_.CollDetsONOFF(0);
    w_.FraDetsONOFF(0);
    w_.Lbl_Pos->hide();
    w_.Lbl_StreamInfo->hide();
    w_.Timer1.stop();
    w_.filList->hide();
    w_.PosNoVid();
    SetPrompt("New Collection\nRight Click to Add Media");
    w_.Lbl_Name->setText("");
    w_.Med_Preview->hide();
    w_.Med_Preview->setClipSource("");
    w_.Med_Preview->setEnabled(false);
    gCollFile = "Untitled.INI";
    w_.Label1->setText("Untitled Collection");
    w_.FadBorder("Vyro Viewer", gStripColour);
    Pump();
    w_.Timer1.stop();
    w_.Timer2.start();
    w_.lbl_Novid->show();
    w_.BuildButton("PLAYOFF");
    gCDPlaying = false;
    gWarnNoAnims = true;
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    NewFailure();
  }
}

void EditingPart::NewFailure() {
  shell::Skip([&] {
    if (!w_.Med_Preview->ClipSource().isEmpty()) {
      w_.BuildButton("PLAYON");
      w_.Med_Preview->StartPlayback();
    } else {
      w_.BuildButton("PLAYOFF");
    }
  });
}

// ---- Save Current Collection As

void EditingPart::mnu_SaveShow_Click() {
  try {
    w_.EndAnim();
    w_.Med_Preview->PausePlayback();
    w_.RealAudio1->RmStop();
    w_.RealAudio1->setRmSource("");
    shell::SetLeft(w_.RealAudio1, kParked);
    Pump();

    const dialogs::FileDialogResult chosen =
        dialogs::ShowSave(SaveAsRequest(shell::CollectionSaveName(), shell::CollectionSaveFolder()));
    Pump();
    // The dialog has given a name typed without an extension the collection's; another kind is
    // refused.
    const std::string path = chosen.files.at(0);
    if (!IsCollectionKind(path)) {
      Bracketed([] {
        return dialogs::MsgBox("Collections must be saved with an INI extension. This show has NOT been saved",
                               dialogs::Exclamation, "Vyro Bad Collection Extension");
      });
      if (!w_.Med_Preview->ClipSource().isEmpty()) w_.Med_Preview->StartPlayback();
      return;
    }

    gSettings.LoadFrom(ModFile::FolderOf(path));
    w_.DisabAll(0);
    w_.Med_Preview->hide();
    shell::SetLeft(w_.Med_Preview, kParked);
    w_.filList->hide();
    w_.FraDetsONOFF(0);
    w_.Lbl_Pos->hide();
    w_.Line1->hide();
    w_.ImageBlob->hide();

    // The saving notice, centred in the window.
    SetPrompt(" Saving \n Please Wait ");
    {
      QFont f = w_.lbl_Novid->font();
      f.setFamily("Ariel");
      w_.lbl_Novid->setFont(f);
    }
    const double lw = shell::Width(w_.lbl_Novid), lh = shell::Height(w_.lbl_Novid);
    shell::SetLeft(w_.lbl_Novid, w_.Width() / 2 - lw / 2);
    shell::SetTop(w_.lbl_Novid, w_.Height() / 2 - (lh / 2 + lh));
    w_.lbl_Novid->show();
    w_.Timer2.start();
    w_.Lbl_Name->hide();

    // A failed write changes no name and no flag: the collection is still unsaved.
    std::string why;
    const bool ok = shell::SaveCollectionTo(path, &why);

    w_.lbl_Novid->hide();
    w_.Timer2.stop();
    PlaylistRestore();
    w_.Timer1.start();
    w_.DisabAll(-1);
    w_.PreviewMovie(w_.iCurMov(), true);
    PlaylistTitle();
    if (!ok) {
      Bracketed([&] { return dialogs::MsgBox(shell::WriteFailedMessage(why), dialogs::OKOnly, kTitle); });
      return;
    }
    SubMain::ClearDirtyFlags();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    SaveAsFailure();
  }
}

void EditingPart::SaveAsFailure() {
  using shell::Skip;
  Skip([&] {
    Bracketed([] {
      return dialogs::MsgBox("The Collection was NOT saved ", dialogs::Information, "Vyro - Collection not saved");
    });
  });
  Skip([&] { w_.lbl_Novid->hide(); });
  Skip([&] { w_.Timer2.stop(); });
  Skip([&] { PlaylistRestore(); });
  Skip([&] { w_.DisabAll(-1); });
  Skip([&] { w_.PreviewMovie(1, true); });
}

}  // namespace vyro::editing
