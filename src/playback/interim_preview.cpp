// Letting go of the RealMedia player. Interim: the RealMedia preview replaces it.
#include "playback/preview_part.h"

#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"

namespace vyro::playback {

void PreviewPart::ClearRM() {
  w_.RealAudio1->RmStop();
  w_.RealAudio1->setRmSource("");
  shell::SetLeft(w_.RealAudio1, 20000);
  w_.RealAudio1->hide();
}

}  // namespace vyro::playback
