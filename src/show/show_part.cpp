#include "show/show_part.h"

#include "base/colour.h"
#include "shell/frm_file_open.h"
#include "show/interim_windows.h"

namespace vyro::show {

ShowPart::ShowPart(FrmFileOpen& window) : w_(window) {
  w_.lbl_Novid = w_.MakeLabel("lbl_Novid", "Right Click to Add  Media", 3540, 2000, 4700, 400);
  shell::SetArialFont(w_.lbl_Novid, 12, true);
  w_.lbl_Novid->setAlignment(Qt::AlignCenter);
  w_.lbl_Novid->setForeColour(Rgb(0x3f, 0xd0, 0xe0));
  w_.lbl_Novid->hide();
  w_.Label2 = w_.MakeLabel("Label2", "Anim ON", 7380, 3480, 800, 260);
  shell::SetArialFont(w_.Label2, 8.25, true);
  w_.Label2->setForeColour(Rgb(0xff, 0xff, 0xff));
  w_.Label2->hide();
  w_.Med_AudAnim = new AudAnimPlayer(&w_);
  w_.Med_AudAnim->setObjectName("Med_AudAnim");
  shell::SetTwipsGeometry(w_.Med_AudAnim, 20000, 1076, 3700, 2155);
  w_.Med_AudAnim->hide();
  w_.Timer1.setInterval(900);
  w_.Timer2.setInterval(940);
  w_.Timer4.setInterval(650);
}

void ShowPart::Connect() {
  connect(&w_.Timer2, &QTimer::timeout, this, &ShowPart::Timer2_Timer);
  connect(w_.Label22, &Label::Click, this, &ShowPart::Label22_Click);
}

}  // namespace vyro::show

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::EndAnim() { show_->EndAnim(); }
void FrmFileOpen::EnabledMenus() { show_->EnabledMenus(); }
void FrmFileOpen::Updatecoldets() { show_->Updatecoldets(); }
void FrmFileOpen::DisableAll() { show_->DisableAll(); }
void FrmFileOpen::EnableAll() { show_->EnableAll(); }
void FrmFileOpen::Label22_Click() { show_->Label22_Click(); }
void FrmFileOpen::Timer2_Timer() { show_->Timer2_Timer(); }
void FrmFileOpen::Displaymovieinfo(int16_t Indexno) { show_->Displaymovieinfo(Indexno); }
void FrmFileOpen::Label2_Click() { show_->Label2_Click(); }

}  // namespace vyro
