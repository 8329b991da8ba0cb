// The preview of the current entry, as far as the shell needs it. Interim: the player back ends
// and preview replace it (choice of back end, layout by kind, stream waits).
#include "base/folders.h"
#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "store/collection.h"

#include <QListWidget>

namespace vyro {

int16_t FrmFileOpen::PreviewMovie(int16_t Indexno, bool IsForced) {
  if (Indexno < 1 || Indexno > gMovies.Count()) return 0;
  filList->setCurrentRow(Indexno - 1);
  const Movie& m = gMovies.Item(Indexno);
  const bool address = InStr(m.MovieName(), "://") > 0;
  const std::string source = address ? m.MovieName() : m.Path() + m.MovieName();
  Lbl_StreamInfo->hide();
  Lbl_Name->setText(QString::fromStdString(m.AltName() != " " ? m.AltName() : m.MovieName()));
  if (!Checked(menus::mnu_AllDetOff) && !gMiniMode) Lbl_Name->show();
  if (m.IsTrueRM()) {
    Med_Preview->setClipSource("");
    shell::SetLeft(Med_Preview, 20000);
    RealAudio1->setRmSource(QString::fromStdString(source));
    if (!gMiniMode) shell::SetTwipsGeometry(RealAudio1, 3540 + (Width() - 3540) / 2 - 3700 / 2.0, 1076, 3700, 2155);
    RealAudio1->show();
  } else {
    ClearRM();
    Med_Preview->setClipSource(QString::fromStdString(source));
    if (!gMiniMode && !Checked(menus::mnu_AllDetOff))
      shell::SetTwipsGeometry(Med_Preview, 3540 + (Width() - 3540) / 2 - 3700 / 2.0, 1076, 3700, 2155);
    Med_Preview->show();
  }
  Lbl_Pos->setText(QString::fromStdString("Time = 0 of " + m.DurationTime().toString()));
  return 0;
}

void FrmFileOpen::ClearRM() {
  RealAudio1->RmStop();
  RealAudio1->setRmSource("");
  shell::SetLeft(RealAudio1, 20000);
  RealAudio1->hide();
}

void FrmFileOpen::Med_previewClear() {
  shell::SetLeft(Med_Preview, 20000);
  Med_Preview->setClipSource(QString::fromStdString(ProgramFolderText() + "cdmovie3.m1v"));
  Med_Preview->setClipSource("");
}

bool FrmFileOpen::IsASFASXStream() {
  if (gMovies.Count() == 0) return false;
  const int cur = iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return false;
  return InStr(UCase(gMovies.Item(cur).MovieName()), "://") > 0;
}

}  // namespace vyro
