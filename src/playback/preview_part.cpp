/*
 * Builds the preview's labels and two players on the main window and passes the window's preview
 * calls on to the part that handles them. The constructor stores each control in a member of the
 * window, so the part and the window work on the same objects. Connect comes afterwards, because
 * it needs the RealMedia player to exist.
 */
#include "playback/preview_part.h"

#include "base/colour.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"

namespace vyro::playback {

PreviewPart::PreviewPart(FrmFileOpen& window) : w_(window) {
  w_.Lbl_Name = w_.MakeLabel("Lbl_Name", "", 3540, 700, 4700, 330);
  shell::SetArialFont(w_.Lbl_Name, 9, true);
  w_.Lbl_Name->setAlignment(Qt::AlignCenter);
  w_.Lbl_Name->setForeColour(Rgb(0xc8, 0xd1, 0xdc));
  w_.Lbl_StreamInfo = w_.MakeLabel("Lbl_StreamInfo", "Stream Info", 6720, 3500, 1200, 260);
  shell::SetArialFont(w_.Lbl_StreamInfo, 8.25, true);
  w_.Lbl_StreamInfo->setForeColour(Rgb(0xff, 0xff, 0xff));
  w_.Lbl_StreamInfo->setToolTipText("Detailed Stream Info");
  w_.Lbl_StreamInfo->hide();
  w_.Lbl_Buff = w_.MakeLabel("Lbl_Buff", "", 6720, 3280, 1200, 260);
  w_.Lbl_Buff->hide();

  // The players, parked until an entry is previewed.
  w_.Med_Preview = new media::MediaPlayer(&w_);
  w_.Med_Preview->setObjectName("Med_Preview");
  // Both players start at the same left edge, 20000, and the same size; ClearRM puts the RealMedia
  // player back at that edge when it empties it.
  shell::SetTwipsGeometry(w_.Med_Preview, 20000, 1076, 3700, 2155);
  w_.Med_Preview->hide();
  w_.RealAudio1 = new realplayer::RealPlayer(&w_);
  w_.RealAudio1->setObjectName("RealAudio1");
  shell::SetTwipsGeometry(w_.RealAudio1, 20000, 1076, 3700, 2155);
  w_.RealAudio1->hide();
}

// The players' end events are the editing's and the transport's; the RealMedia player's failure
// is this part's.
void PreviewPart::Connect() {
  // The handler is given as a member pointer, so it needs no slot declaration in the header.
  connect(w_.RealAudio1, &realplayer::RealPlayer::Failed, this, &PreviewPart::RealAudio1_Failed);
}

}  // namespace vyro::playback

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

int16_t FrmFileOpen::PreviewMovie(int16_t Indexno, bool IsForced) { return preview_->PreviewMovie(Indexno, IsForced); }
// Like its neighbours, this goes straight through preview_, so the part must have been made before
// the window is asked.
void FrmFileOpen::ClearRM() { preview_->ClearRM(); }
void FrmFileOpen::RealAudio1_Failed() { preview_->RealAudio1_Failed(); }
void FrmFileOpen::Med_previewClear() { preview_->Med_previewClear(); }
bool FrmFileOpen::IsASFASXStream() { return preview_->IsASFASXStream(); }

}  // namespace vyro
