// The preview of the current entry, as far as the shell needs it. Interim: the player back ends
// and preview replace it (choice of back end, layout by kind, stream waits).
#include "playback/preview_part.h"

#include "base/folders.h"
#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "store/collection.h"

#include <QListWidget>

namespace vyro::playback {

int16_t PreviewPart::PreviewMovie(int16_t Indexno, bool IsForced) {
  if (Indexno < 1 || Indexno > gMovies.Count()) return 0;
  w_.filList->setCurrentRow(Indexno - 1);
  const Movie& m = gMovies.Item(Indexno);
  const bool address = InStr(m.MovieName(), "://") > 0;
  const std::string source = address ? m.MovieName() : m.Path() + m.MovieName();
  w_.Lbl_StreamInfo->hide();
  w_.Lbl_Name->setText(QString::fromStdString(m.AltName() != " " ? m.AltName() : m.MovieName()));
  if (!w_.Checked(menus::mnu_AllDetOff) && !gMiniMode) w_.Lbl_Name->show();
  if (m.IsTrueRM()) {
    w_.Med_Preview->setClipSource("");
    shell::SetLeft(w_.Med_Preview, 20000);
    w_.RealAudio1->setRmSource(QString::fromStdString(source));
    if (!gMiniMode)
      shell::SetTwipsGeometry(w_.RealAudio1, 3540 + (w_.Width() - 3540) / 2 - 3700 / 2.0, 1076, 3700, 2155);
    w_.RealAudio1->show();
  } else {
    ClearRM();
    w_.Med_Preview->setClipSource(QString::fromStdString(source));
    w_.Med_Preview->show();
    // The layout places the loaded clip and its details, as the back ends do after each load.
    if (!gMiniMode) {
      w_.PositionAndSize(Indexno, address);
      w_.Displaymovieinfo(Indexno);
    }
  }
  w_.Lbl_Pos->setText(QString::fromStdString("Time = 0 of " + m.DurationTime().toString()));
  return 0;
}

void PreviewPart::ClearRM() {
  w_.RealAudio1->RmStop();
  w_.RealAudio1->setRmSource("");
  shell::SetLeft(w_.RealAudio1, 20000);
  w_.RealAudio1->hide();
}

void PreviewPart::Med_previewClear() {
  shell::SetLeft(w_.Med_Preview, 20000);
  w_.Med_Preview->setClipSource(QString::fromStdString(ProgramFolderText() + "cdmovie3.m1v"));
  w_.Med_Preview->setClipSource("");
}

bool PreviewPart::IsASFASXStream() {
  if (gMovies.Count() == 0) return false;
  const int cur = w_.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return false;
  return InStr(UCase(gMovies.Item(cur).MovieName()), "://") > 0;
}

}  // namespace vyro::playback
