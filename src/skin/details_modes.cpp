// Show Minimal Details: the switch between normal details (the fixed video box beside the
// playlist, with the details panels under it) and minimal details (playlist, panels and name gone,
// the video area laid out by PositionAndSize). The check of the menu entry is the mode.
//
// Every step goes on after a failing one, and a test that cannot be evaluated counts as met (see
// shell/skip.h). Three orderings matter: the preview player is parked and its position kept before
// the minimal layout is chosen; the check is set before PositionAndSize and ShowSliderStuff run,
// and cleared before ShowSliderStuff, EnabledMenus and Displaymovieinfo run, since all of them read
// it.
#include "skin/skin_part.h"

#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "settings_windows/frm_posit.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "transport/line_control.h"

#include <QListWidget>

namespace vyro::skin {

namespace {

using shell::Met;
using shell::Skip;

constexpr double kParked = 20000;
constexpr double kNormalWidth = 3700, kNormalHeight = 2155;
constexpr double kNormalPosLeft = 4150, kNormalPosTop = 3500;
constexpr double kNormalStreamInfoTop = 3480, kMinimalStreamInfoTop = 5100;
constexpr double kNormalNameTop = 500;

}  // namespace

void SkinPart::mnu_AllDetOff_Click() {
  // The current entry, looked up afresh by each step that reads it (a failed look-up fails the step).
  const auto entry = [this]() -> Movie& { return gMovies.Item(w_.iCurMov()); };

  if (Met([] { return gMovies.Count() == 0; })) return;
  Skip([&] {
    w_.Img_MarkIn->hide();
    w_.Img_MarkOut->hide();
  });

  if (Met([&] { return w_.Checked(menus::mnu_AllDetOff); })) {
    // ---- Back to normal details
    Skip([&] { w_.Lbl_Oversize->hide(); });
    Skip([&] { gAnimClipPlaying = false; });
    Skip([&] {
      w_.Med_AudAnim->hide();
      w_.Med_AudAnim->setFileName("");
    });
    Skip([&] { w_.SetChecked(menus::mnu_AllDetOff, false); });
    Skip([&] {
      w_.Action(menus::mnu_Position)->setEnabled(false);
      w_.Action(menus::mnu_Showfillist)->setEnabled(true);
    });
    Skip([&] {
      shell::SetLeft(w_.Lbl_Pos, kNormalPosLeft);
      shell::SetTop(w_.Lbl_Pos, kNormalPosTop);
    });
    Skip([&] { w_.ShowSliderStuff(false); });
    Skip([&] { w_.FraDetsONOFF(0); });
    if (Met([&] { return w_.Checked(menus::mnu_Showfillist); })) Skip([&] { w_.filList->show(); });
    Skip([&] { w_.EnabledMenus(); });
    Skip([&] {
      settings_windows::Frm_Posit().Hide();
      settings_windows::Frm_Posit().Unload();
    });
    Skip([&] {
      w_.Lbl_Pos->show();
      w_.Label1->show();
      w_.Lbl_Name->show();
    });
    Skip([&] {
      shell::SetLeft(w_.Lbl_Pos, kNormalPosLeft);
      shell::SetTop(w_.Lbl_Pos, kNormalPosTop);
    });
    Skip([&] { shell::SetTop(w_.Lbl_StreamInfo, kNormalStreamInfoTop); });
    Skip([&] { w_.CollDetsONOFF(-1); });
    Skip([&] {
      shell::SetHeight(w_.Med_Preview, kNormalHeight);
      shell::SetWidth(w_.Med_Preview, kNormalWidth);
    });
    Skip([&] { w_.SizeRM(); });
    // Centred between the layout anchor and the window's right edge, 1.5 name heights below the
    // name's top.
    const auto normalLeft = [&](double width) {
      const double marker = shell::Left(w_.LblMarker);
      return (w_.Width() - marker) / 2 + marker - width / 2;
    };
    const auto normalTop = [&] { return shell::Top(w_.Lbl_Name) + 1.5 * shell::Height(w_.Lbl_Name); };
    if (Met([] { return !SubMain::IsSelectedCDTrack(); })) {
      if (Met([&] { return !entry().IsTrueRM(); })) {
        Skip([&] { shell::SetTop(w_.Lbl_Name, kNormalNameTop); });
        Skip([&] { shell::SetTop(w_.Med_Preview, normalTop()); });
        Skip([&] { shell::SetLeft(w_.Med_Preview, normalLeft(shell::Width(w_.Med_Preview))); });
        if (Met([&] { return !w_.IsASFASXStream(); })) Skip([&] { w_.Med_Preview->Play(); });
      }
      if (Met([&] { return entry().IsTrueRM(); })) {
        Skip([&] { shell::SetTop(w_.Lbl_Name, kNormalNameTop); });
        Skip([&] { shell::SetTop(w_.RealAudio1, normalTop()); });
        Skip([&] { shell::SetLeft(w_.RealAudio1, normalLeft(shell::Width(w_.RealAudio1))); });
        Skip([&] {
          shell::SetLeft(w_.Lbl_Name,
                         shell::Left(w_.RealAudio1) + shell::Width(w_.RealAudio1) / 2 - shell::Width(w_.Lbl_Name) / 2);
        });
      } else {
        Skip([&] { shell::SetLeft(w_.RealAudio1, kParked); });
      }
    }
    Skip([&] {
      if (Met([] { return gSettings.CDAutoAnim(); }))
        w_.Timer4.start();
      else
        w_.Timer4.stop();
    });
    Skip([&] { w_.Timer1.start(); });
    Skip([&] { w_.Displaymovieinfo(w_.iCurMov()); });
    Skip([&] { w_.Lbl_MinDets->setToolTipText("Minimum Details Mode - dbl click to Position"); });
  } else {
    // ---- To minimal details
    if (Met([&] { return entry().IsHTML(); })) return;
    Skip([&] {
      for (Label* l : {w_.Lbl_Name, w_.Image1, w_.Image2, w_.Image3, w_.Image4, w_.Img_MarkIn, w_.Img_MarkOut,
                       w_.Lbl_Pos})
        l->hide();
    });
    Skip([&] {
      w_.Timer1.stop();
      w_.Timer5.stop();
    });
    // The slider: its track, its thumb and its click strip.
    Skip([&] {
      w_.Line1->hide();
      w_.ImageBlob->hide();
      w_.Lbl_Line->hide();
    });
    Skip([&] { gAnimClipPlaying = false; });
    Skip([&] {
      w_.Med_AudAnim->hide();
      w_.Med_AudAnim->setFileName("");
    });
    Skip([&] {
      w_.Action(menus::mnu_Position)->setEnabled(true);
      w_.Action(menus::mnu_Showfillist)->setEnabled(false);
    });
    Skip([&] { w_.CollDetsONOFF(0); });
    Skip([&] { w_.SetChecked(menus::mnu_AllDetOff, true); });
    Skip([&] { w_.FraDetsONOFF(0); });
    Skip([&] { w_.filList->hide(); });
    Skip([&] { shell::SetLeft(w_.Med_Preview, kParked); });
    Skip([&] {
      w_.repaint();
      w_.Label1->hide();
      w_.repaint();
    });
    double kept = 0;
    Skip([&] { kept = w_.Med_Preview->CurrentPosition(); });

    const auto streamInfoIfShown = [&] {
      Skip([&] {
        if (Met([&] { return w_.Lbl_StreamInfo->isVisible(); })) shell::SetTop(w_.Lbl_StreamInfo, kMinimalStreamInfoTop);
      });
    };
    if (Met([&] { return entry().IsTrueRM(); })) {
      Skip([&] { w_.PositionAndSize(w_.iCurMov(), true); });
      streamInfoIfShown();
    } else if (Met([] { return !SubMain::IsSelectedCDTrack(); })) {
      if (Met([&] { return InStr(UCase(entry().MovieName()), "://") > 0; })) {
        if (Met([&] {
              const std::string kind = UCase(ModFile::ExtensionOf(entry().MovieName()));
              return kind != "ASF" && kind != "ASX";
            })) {
          Skip([&] { w_.PreviewMovie(w_.iCurMov(), false); });
          Skip([&] { w_.Med_Preview->setCurrentPosition(kept); });
          Skip([&] { w_.Med_Preview->setDisplaySize(4); });
        } else {
          Skip([&] { w_.PositionAndSize(w_.iCurMov(), true); });
          streamInfoIfShown();
        }
      } else {
        Skip([&] { w_.PositionAndSize(w_.iCurMov(), true); });
        Skip([&] { shell::SetTop(w_.Lbl_StreamInfo, kMinimalStreamInfoTop); });
      }
    }

    // A RealAudio file takes up its audio animation again.
    if (Met([&] { return UCase(ModFile::ExtensionOf(entry().Path() + entry().MovieName())) == "RA"; })) {
      if (Met([] { return gSettings.CDAutoAnim(); })) {
        Skip([&] {
          gAnimClipPlaying = false;
          gAudioDisplayOn = true;
        });
        Skip([&] { w_.Label2->setText("Anim OFF"); });
        Skip([&] {
          if (!gMiniMode) w_.Label2->show();
        });
        Skip([&] { gAnimsStopped = false; });
        Skip([&] { w_.Label2_Click(); });
        Skip([&] { w_.Timer4.start(); });
      } else {
        Skip([&] { w_.Label2->setText("Anim ON"); });
        Skip([&] {
          if (!gMiniMode) w_.Label2->show();
        });
        Skip([&] { w_.Label2_Click(); });
        Skip([&] { w_.Lbl_Pos->show(); });
      }
    }
    Skip([&] {
      w_.Lbl_Name->hide();
      w_.filList->hide();
      w_.Lbl_Pos->hide();
    });
    Skip([&] { w_.Lbl_MinDets->setToolTipText("Normal Details Mode"); });
    Skip([&] {
      shell::SetTop(w_.Lbl_Pos, shell::Top(w_.Label1));
      shell::SetLeft(w_.Lbl_Pos, shell::Left(w_.Label1) + 250);
    });
    Skip([&] { w_.Lbl_Pos->show(); });
    Skip([&] { w_.Timer1.start(); });
    Skip([&] { w_.ShowSliderStuff(false); });
  }

  // Common end: everything but an internet stream plays on.
  if (Met([&] { return !w_.IsASFASXStream(); })) Skip([&] { w_.Med_Preview->Play(); });
}

}  // namespace vyro::skin
