// Adding and removing entries, the playlist buttons, the add-media prompt's right click and the
// preview player's end and mouse events.
#include "editing/editing_part.h"
#include "editing/editing_rules.h"

#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "skin/collection_totals.h"
#include "store/collection.h"
#include "transport/line_control.h"

#include "base/twips.h"

#include <QFontMetricsF>
#include <QListWidget>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace vyro::editing {
namespace {
constexpr double kParked = 20000;
constexpr double kPromptHeight = 400;  // the prompt's design height: one line
}  // namespace

void EditingPart::Mnu_AddMovie_Click() {
  w_.EndAnim();
  w_.AddMoviesm("");
}

void EditingPart::mnu_Remove_Click() { w_.Removeit(); }

// ---- The playlist buttons

void EditingPart::Image1_Click() { w_.mnu_Advmovie_Click(); }
void EditingPart::Image2_Click() { w_.mnu_RetMovie_Click(); }
void EditingPart::Image3_Click() { w_.Removeit(); }
void EditingPart::Image4_Click() { w_.AddMoviesm(""); }

void EditingPart::SetPrompt(const std::string& caption) {
  w_.lbl_Novid_SetCaption(caption);
  const QFontMetricsF fm(w_.lbl_Novid->font());
  const double lines = double(std::count(caption.begin(), caption.end(), '\n') + 1);
  const double needed = std::max(PixelsToTwipsY(std::ceil(fm.lineSpacing() * lines) + 4), kPromptHeight);
  const double height = shell::Height(w_.lbl_Novid);
  if (needed == height) return;
  shell::SetTop(w_.lbl_Novid, shell::Top(w_.lbl_Novid) - (needed - height) / 2);
  shell::SetHeight(w_.lbl_Novid, needed);
}

void EditingPart::lbl_Novid_MouseUp(int Button, int /*Shift*/) {
  if (Button != 2) return;
  w_.EnabledMenus();
  PopupFileMenu();
}

// ---- Removing the current entry

void EditingPart::Removeit() {
  using shell::Skip;
  QListWidget* list = w_.filList;
  // 1-2. Stop; the first row stands for the current entry when none is selected.
  Skip([&] { w_.Timer1.stop(); });
  Skip([&] { w_.EndAnim(); });
  Skip([&] { w_.Lbl_StreamInfo->hide(); });
  Skip([&] { w_.RealAudio1->RmStop(); });
  if (list->count() > 0 && list->currentRow() < 0) list->setCurrentRow(0);
  if (list->currentRow() < 0) return;

  // 3. The entry and its row go.
  Skip([&] { shell::SetLeft(w_.Med_Preview, kParked); });
  const int entry = w_.iCurMov();
  const int row = list->currentRow();
  if (entry >= 1 && entry <= gMovies.Count()) gMovies.Remove(entry);
  w_.PreviewedEntry = PreviewedAfterRemoval(w_.PreviewedEntry, entry);
  delete list->takeItem(row);
  Skip([&] { w_.Lbl_Name->setText(""); });
  Skip([&] { w_.FraDetsONOFF(0); });
  Skip([&] { w_.Lbl_Pos->hide(); });
  gSettings.IsDirty(true);

  const bool empty = gMovies.Count() == 0;
  // 4. The empty state, first half.
  if (empty) {
    Skip([&] {
      for (QWidget* c : std::initializer_list<QWidget*>{w_.Lbl_Name, w_.Label2, w_.Image1, w_.Image2, w_.Image3,
                                                         w_.Image4})
        c->hide();
    });
    Skip([&] { w_.Timer2.start(); });
    Skip([&] { SetPrompt("Right Click to Add Media."); });
    Skip([&] { w_.PosNoVid(); });
    Skip([&] { w_.Label12->hide(); });
    Skip([&] { w_.EndAnim(); });
    Skip([&] { shell::SetLeft(w_.Med_AudAnim, kParked); });
    Skip([&] {
      w_.RealAudio1->setRmSource("");
      shell::SetLeft(w_.RealAudio1, kParked);
    });
    Skip([&] { w_.lbl_Novid->show(); });
    Skip([&] { w_.Timer1.stop(); });
  }

  // 5. The totals of what remains; a duration that cannot be read counts 0 s.
  Skip([&] {
    std::vector<skin::EntryTimes> times;
    for (const Movie& m : gMovies)
      times.push_back({m.MovieName(), m.DurationTime().toString(), m.DurationFrames().toString()});
    const skin::CollectionTotals t = skin::TotalsOf(times);
    w_.Label11->setText(QString::fromStdString(t.frames));
    w_.Label12->setText(QString::fromStdString(t.time));
  });

  // 6. The count, or the empty state's second half.
  if (!empty) {
    Skip([&] { w_.Label15->setText(QString::number(gMovies.Count())); });
  } else {
    Skip([&] { list->hide(); });
    Skip([&] { w_.CollDetsONOFF(0); });
    Skip([&] { w_.PosNoVid(); });
    Skip([&] { w_.Label15->setText(""); });
    Skip([&] {
      list->setToolTip("");
      w_.Med_Preview->setToolTip("");
    });
    Skip([&] {
      shell::SetLeft(w_.RealAudio1, kParked);
      w_.RealAudio1->setRmSource("");
    });
    Skip([&] { MCIbas::StopCD(); });
    Skip([&] { w_.Med_Preview->setEnabled(false); });
    Skip([&] { w_.Timer5.stop(); });
    Skip([&] {
      w_.Line1->hide();
      w_.ImageBlob->hide();
    });
  }

  // 7-8. The row above becomes current (the new first row when the first was removed).
  list->setCurrentRow(row - 1);
  if (list->count() > 0) {
    if (list->currentRow() < 0) list->setCurrentRow(0);
    Skip([&] { w_.Timer1.start(); });
    if (!gStartupClipPlaying) Skip([&] { w_.PreviewMovie(w_.iCurMov(), false); });
  } else {
    Skip([&] {
      w_.Med_Preview->PausePlayback();
      w_.Med_Preview->hide();
      w_.Med_Preview->setFileName("");
      shell::SetLeft(w_.Med_Preview, kParked);
    });
    Skip([&] { shell::SetLeft(w_.Med_AudAnim, kParked); });
    Skip([&] { w_.ShowSliderStuff(false); });
  }
  // 9.
  Skip([&] { w_.EnabledMenus(); });
}

// ---- The preview player's events

void EditingPart::Med_Preview_EndOfStream() {
  using shell::Skip;
  // The position text says where the clip now rests, with the picture, not where the status
  // timer's last tick found it playing.
  Skip([&] { w_.PositionTextNow(); });
  const bool looping = w_.Checked(menus::mnu_Looping);
  if (!gMiniMode && !looping) Skip([&] { w_.BuildButton("PLAYOFF"); });
  // The end of the start-up clip: the slider laid out hidden and the clip's flag cleared, so the
  // start-up can finish, whether or not previews loop.
  if (gStartupClipPlaying) Skip([&] { w_.StartupClipEndStep(); });
  if (!looping) {
    // The row after the one that played is selected now and previewed by the command timer's
    // next tick.
    const int rows = w_.filList->count();
    const EndOfClip next = EndOfClipCommand(EntryThatPlayed(w_.PreviewedEntry, w_.iCurMov(), rows), rows);
    if (next.row >= 0) Skip([&] { w_.filList->setCurrentRow(next.row); });
    w_.PendingCommand = next.command;
    return;
  }
  gStartupClipPlaying = false;
}

void EditingPart::Med_Preview_MouseUp(int Button) {
  if (Button == 2) return;
  RemoteControl().Show();
}

}  // namespace vyro::editing
