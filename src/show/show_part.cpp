/*
 * Creates the main window's show controls, wires their signals and runs the audio animation
 * dialog. The controls are stored in the main window, which ShowPart reaches through w_, while the
 * FrmFileOpen methods at the end lead back here through show_. The constructor has to run before
 * Connect, which uses the label and player made there.
 */
#include "show/show_part.h"

#include "base/colour.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "show/frm_aud_config.h"

#include <QListWidget>

namespace vyro::show {

ShowPart::ShowPart(FrmFileOpen& window) : w_(window) {
  w_.lbl_Novid = w_.MakeLabel("lbl_Novid", "Right Click to Add  Media", 3540, 2000, 4700, 400);
  shell::SetArialFont(w_.lbl_Novid, 12, true);
  w_.lbl_Novid->setAlignment(Qt::AlignCenter);
  w_.lbl_Novid->setForeColour(Rgb(0xff, 0xff, 0xff));
  w_.lbl_Novid->setAutoSize(true);
  w_.lbl_Novid->hide();
  w_.Label2 = w_.MakeLabel("Label2", "Anim ON", 7380, 3480, 800, 260);
  shell::SetArialFont(w_.Label2, 7.5, true, true);
  w_.Label2->setForeColour(Rgb(0xff, 0, 0));
  w_.Label2->setToolTipText("Click to switch the Audio Animations ON/OFF");
  w_.Label2->hide();
  w_.Med_AudAnim = new media::MediaPlayer(&w_);
  w_.Med_AudAnim->setObjectName("Med_AudAnim");
  // Parked far to the right, as well as hidden and muted, until it is needed.
  shell::SetTwipsGeometry(w_.Med_AudAnim, 20000, 1076, 3700, 2155);
  w_.Med_AudAnim->setMute(true);
  w_.Med_AudAnim->hide();
  // Only the intervals, in milliseconds, are set here; none of these timers is started yet.
  w_.Timer1.setInterval(900);
  w_.Timer2.setInterval(940);
  w_.Timer4.setInterval(650);
  w_.TimePlayShow.setInterval(200);
  playAfterStart_.setInterval(20);
}


// Besides the controls made in the constructor, this needs filList and Label22 to exist already.
// Lbl_Oversize alone may be null.
void ShowPart::Connect() {
  connect(&w_.Timer1, &QTimer::timeout, this, &ShowPart::Timer1_Timer);
  connect(w_.filList, &QListWidget::currentRowChanged, this, &ShowPart::filList_RowChanged);
  connect(&w_.Timer2, &QTimer::timeout, this, &ShowPart::Timer2_Timer);
  connect(&w_.Timer4, &QTimer::timeout, this, &ShowPart::Timer4_Timer);
  connect(&w_.TimePlayShow, &QTimer::timeout, this, &ShowPart::TimePlayShow_Timer);
  connect(w_.Label22, &Label::Click, this, &ShowPart::Label22_Click);
  // A timeout that arrives while StartRunning() holds does nothing, so the click is left to a
  // later one.
  connect(&playAfterStart_, &QTimer::timeout, this, [this] {
    if (!StartRunning()) Label22_Click();
  });
  connect(w_.Label2, &Label::Click, this, &ShowPart::Label2_Click);
  if (w_.Lbl_Oversize) connect(w_.Lbl_Oversize, &Label::Click, this, &ShowPart::Lbl_Oversize_Click);
  connect(w_.Med_AudAnim, &media::MediaPlayer::ClipEnded, this, &ShowPart::Med_AudAnim_EndOfStream);
  connect(w_.Med_AudAnim, &media::MediaPlayer::ButtonReleased, this,
          [this](int button, int, int, int) { Med_AudAnim_MouseUp(button); });
  connect(w_.Med_AudAnim, &media::MediaPlayer::Clicked, this,
          [this](int button, int, int, int) { Med_AudAnim_Click(button); });
  w_.SetMenuHandler(menus::mnu_AudConfigure, [this] { mnu_AudConfigure_Click(); });
}

void ShowPart::OpenAudConfig() {
  frm_AudConfig dialog(&w_);
  dialog.setWindowFlag(Qt::Window);
  // exec() runs its own event loop, so other code can call AudConfigVisible and
  // SetAudConfigCaption while the dialog is open; this pointer is how they find it.
  audConfig_ = &dialog;
  // Clears the pointer on each way out, exceptions included. Being declared after the dialog, it
  // is destroyed first, so audConfig_ never points to a destroyed dialog.
  struct Reset {
    frm_AudConfig*& p;
    ~Reset() { p = nullptr; }
  } reset{audConfig_};
  // A hook, when set, receives the dialog in place of the modal loop and has to finish with it
  // before returning, as the dialog lives on this stack frame.
  if (w_.AudConfigHook)
    w_.AudConfigHook(dialog);
  else
    dialog.exec();
}

bool ShowPart::AudConfigVisible() const { return audConfig_ && audConfig_->isVisible(); }

void ShowPart::SetAudConfigCaption(const std::string& caption) {
  // Without an open dialog the caption is dropped, not kept for the next opening.
  if (audConfig_) audConfig_->setWindowTitle(QString::fromStdString(caption));
}

}  // namespace vyro::show

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::EndAnim() { show_->EndAnim(); }
// These members only forward, so show_ must be set before they are called.
void FrmFileOpen::EnabledMenus() { show_->EnabledMenus(); }
void FrmFileOpen::Updatecoldets() { show_->Updatecoldets(); }
void FrmFileOpen::DisableAll() { show_->DisableAll(); }
void FrmFileOpen::EnableAll() { show_->EnableAll(); }
void FrmFileOpen::Label22_Click() { show_->Label22_Click(); }
void FrmFileOpen::Timer1_Timer() { show_->Timer1_Timer(); }
void FrmFileOpen::PositionTextNow() { show_->PositionTextNow(); }
void FrmFileOpen::Timer2_Timer() { show_->Timer2_Timer(); }
void FrmFileOpen::Displaymovieinfo(int16_t Indexno) { show_->Displaymovieinfo(Indexno); }
void FrmFileOpen::Label2_Click() { show_->Label2_Click(); }
void FrmFileOpen::PlaySh() { show_->PlaySh(); }
void FrmFileOpen::TimePlayShow_Timer() { show_->TimePlayShow_Timer(); }
void FrmFileOpen::Timer4_Timer() { show_->Timer4_Timer(); }
void FrmFileOpen::mnu_AudConfigure_Click() { show_->mnu_AudConfigure_Click(); }
void FrmFileOpen::Lbl_Oversize_Click() { show_->Lbl_Oversize_Click(); }

}  // namespace vyro
