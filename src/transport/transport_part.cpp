#include "transport/transport_part.h"

#include "base/colour.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"

namespace vyro::transport {

TransportPart::TransportPart(FrmFileOpen& window) : w_(window) {
  w_.Lbl_Pos = w_.MakeLabel("Lbl_Pos", "", 4150, 3500, 3200, 260);
  shell::SetArialFont(w_.Lbl_Pos, 8.25, false);
  w_.Lbl_Pos->setForeColour(Rgb(0xff, 0xff, 0xff));
  // The slider's parts and the memo points, parked until the slider lays them out.
  for (auto [ptr, name] : std::initializer_list<std::pair<Label**, const char*>>{
           {&w_.Img_MarkIn, "Img_MarkIn"}, {&w_.Img_MarkOut, "Img_MarkOut"}, {&w_.Img_Mark1, "Img_Mark1"},
           {&w_.Img_Mark2, "Img_Mark2"}, {&w_.Img_Mark3, "Img_Mark3"}, {&w_.ImageBlob, "ImageBlob"},
           {&w_.Lbl_Line, "Lbl_Line"}, {&w_.Picture4, "Picture4"}, {&w_.Image1, "Image1"}, {&w_.Image2, "Image2"},
           {&w_.Image3, "Image3"}, {&w_.Image4, "Image4"}}) {
    *ptr = w_.MakeLabel(name, "", 20000, 0, 200, 200);
    (*ptr)->hide();
  }
  shell::SetTwipsGeometry(w_.ImageBlob, 20000, 3700, 180, 240);
  shell::SetTwipsGeometry(w_.Picture4, 20000, 3950, 900, 240);
  w_.Timer5.setInterval(750);
  w_.Timer7.setInterval(120);
  w_.Timer8.setInterval(200);
}

void TransportPart::Connect() {
  connect(w_.RealAudio1, &realplayer::RealPlayer::ClipRewound, this, &TransportPart::RealAudio1_ClipRewound);
  connect(w_.Lbl_PlayGraphic, &Label::Click, this, &TransportPart::Lbl_PlayGraphic_Click);
  connect(w_.Lbl_PauseGraphic, &Label::Click, this, &TransportPart::Lbl_PauseGraphic_Click);
}

}  // namespace vyro::transport

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::KeyCommand(int KeyChar) { transport_->KeyCommand(KeyChar); }
void FrmFileOpen::ShowSliderStuff(bool ReSizeMarks) { transport_->ShowSliderStuff(ReSizeMarks); }
void FrmFileOpen::NonLoaded() { transport_->NonLoaded(); }
void FrmFileOpen::ShowSliderMiniMode() { transport_->ShowSliderMiniMode(); }
void FrmFileOpen::RealAudio1_ClipRewound() { transport_->RealAudio1_ClipRewound(); }
void FrmFileOpen::Lbl_PlayGraphic_Click() { transport_->Lbl_PlayGraphic_Click(); }
void FrmFileOpen::Lbl_PauseGraphic_Click() { transport_->Lbl_PauseGraphic_Click(); }

}  // namespace vyro
