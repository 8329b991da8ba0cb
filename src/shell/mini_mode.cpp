// Mini (free zoom) mode and the main window's resize handler.
#include "art/art.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/logo.h"
#include "store/playlist.h"
#include "transport/transport_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>

namespace vyro {
namespace {

using shell::Skip;

// Entries count from 1, so 0 or a number past the end gives null, which callers must check. The
// pointer leads into gMovies and should not be kept across changes to it.
Movie* Current() {
  const int i = MainForm().iCurMov();
  return i >= 1 && i <= gMovies.Count() ? &gMovies.Item(i) : nullptr;
}

}  // namespace

// Switches between the two modes. gMiniMode is changed before miniEnter or miniReturn runs,
// because their size and border changes can reach Form_Resize, which picks its layout by that
// flag.
void FrmFileOpen::Lbl_MiniMode_Click() {
  Skip([&] {
    Timer1.stop();
    Timer6.stop();
  });
  // A radio stream may leave mini mode but not enter it, so this test comes before the general
  // switch.
  if (Lbl_Duro->text() == "Radio") {
    if (gMiniMode) {
      gMiniMode = false;
      miniReturn();
      return;
    }
    dialogs::MsgBox("Radio Streams cannot be zoomed.", dialogs::OKOnly + dialogs::Information,
                    "Vyro -Cannot Zoom Radio");
    return;
  }
  Skip([&] {
    for (Label* l : {Img_MarkIn, Img_MarkOut, Img_Mark1, Img_Mark2, Img_Mark3}) l->hide();
  });
  if (gStartupClipPlaying) Skip([&] { StartupClipEndStep(); });
  // With no entries there is nothing to zoom, so the mode stays as it was.
  if (gMovies.Count() == 0) {
    NonLoaded();
    return;
  }
  if (gMiniMode) {
    gMiniMode = false;
    Timer1.start();
    Timer6.start();
  } else {
    gMiniMode = true;
  }
  if (gMiniMode)
    miniEnter();
  else
    miniReturn();
}

// Hides the window, rearranges it, sizes it for the current entry and shows it again. The work is
// cut into Skip steps, and a return inside one leaves only that step.
void FrmFileOpen::miniEnter() {
  Skip([&] {
    gAnimClipPlaying = false;
    update();
    hide();
  });
  Skip([&] { StopAnimations(false); });
  Skip([&] {
    Lbl_Oversize->hide();
    Lbl_MiniMode->setToolTipText("Normal Mode");
    Med_Preview->setOption(1021, true);
  });
  Skip([&] {
    // The hint appears while the use count is below 30, so 29 still shows it.
    if (gSettings.NoofUses() < 30) {
      if (Checked(menus::mnu_StayOnTop)) OnTop(0);
      dialogs::MsgBox(
          "To Move the Window, use any black space or the top of the ToolBar.\r\nDouble Click on the Toolbar to "
          "activate the Remote Control.Right Click the Movie to activate further controls.",
          dialogs::OKOnly + dialogs::Information, "Minimal Mode");
      if (Checked(menus::mnu_StayOnTop)) OnTop(-1);
    }
  });
  Skip([&] {
    if (Label2->isVisible()) Label2->hide();
  });
  Skip([&] {
    frmIcon& icon = IconForm();
    icon.SetCaption("Vyro");
    icon.ShowMinimised();
  });
  Skip([&] {
    shell::SetLeft(Lbl_Line, 200);
    shell::SetWidth(Lbl_Line, Width() - 200 - 200);
    shell::SetTop(Lbl_Line, 540);
    // Centres the blob on 550: at a height of 200 its top is 450.
    shell::SetTop(ImageBlob, 550 - shell::Height(ImageBlob) / 2);
  });
  Skip([&] {
    // 20000 twips is the parking place for controls not in use, the value of shell::Parked.
    shell::SetLeft(RealAudio1, 20000);
    for (Label* l : {Label4, Label5, Label6, Label7, Label8, Label9}) l->hide();
    shell::SetLeft(Lbl_StreamInfo, 20000);
  });
  Skip([&] {
    SetChecked(menus::mnu_AllDetOff, false);
    mnu_AllDetOff_Click();
  });
  Skip([&] {
    ShowSliderStuff(false);
    Lbl_Pos->hide();
    ReposAllLabels(-1);
  });
  Skip([&] {
    hide();
    SetCaption("");
  });
  const double screenW = screenWidthTwips() + 100, screenH = screenHeightTwips() + 50;
  Skip([&] {
    Img_Toolbar->setPixmap(QPixmap::fromImage(art::SkinPicture(art::pic::MiniToolbar)));
    RoundedShape(false);
    // The toolbar must have its height of 420 before the sizing step reads it; with the fixed 600
    // that adds 1020 twips to the picture's height.
    shell::SetTwipsGeometry(Img_Toolbar, 0, 0, shell::Width(Img_Toolbar), 420);
    Img_Toolbar->show();
    Img_Toolbar->lower();
  });
  Skip([&] {
    SetSizableBorder(true);
    SetSize(screenW, screenH);
    Movie* m = Current();
    shell::MiniSizeInput in{};
    in.screenWidth = screenWidthTwips();
    in.screenHeight = screenHeightTwips();
    in.twipsPerPixelX = Screen().perPixelX;
    in.twipsPerPixelY = Screen().perPixelY;
    in.toolbarHeight = shell::Height(Img_Toolbar);
    in.realMedia = m && m->IsTrueRM();
    in.playerHasFile = !Med_Preview->ClipSource().isEmpty();
    // The picture size must come from the player that holds the entry, so the RealMedia test is
    // made first.
    in.sourceWidthPx = in.realMedia ? RealAudio1->RmNaturalWidth() : Med_Preview->ImageWidth();
    in.sourceHeightPx = in.realMedia ? RealAudio1->RmNaturalHeight() : Med_Preview->ImageHeight();
    in.audioDisplayOn = gAudioDisplayOn;
    const shell::Size s = shell::MiniWindowSize(in);
    SetSize(s.width, s.height);
  });
  Skip([&] { SetCaption(shell::MiniCaption); });
  Skip([&] {
    lbl_Novid->hide();
    Timer2.stop();
    picLogo->hide();
    show();
  });
  Skip([&] {
    // This return ends only the play-count step; the rest of miniEnter still runs.
    if (Checked(menus::mnu_Looping)) return;
    const Movie* m = Current();
    Med_Preview->setPlayCount(m ? PlayCountOf(*m) : 1);
  });
  Skip([&] {
    Movie* m = Current();
    if (m && m->IsHTML()) {
      CollDetsONOFF(0);
      FraDetsONOFF(0);
      for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Name, filList, Image1, Image2, Image3, Image4,
                                                        Lbl_StreamInfo, Label2, Lbl_Oversize, Label1})
        w->hide();
    }
  });
  Skip([&] {
    gAnimClipPlaying = false;
    if (shell::Shown(ImageBlob)) ResizeincSlider();
    update();
    // The mini branch of Form_Resize ends by starting both timers, so they are stopped again after
    // the resizing above.
    Timer1.stop();
    Timer6.stop();
  });
  Skip([&] {
    Movie* m = Current();
    // Only a RealMedia entry whose path and name contain "://" is toggled here; local files are
    // left alone.
    if (m && InStr(UCase(m->Path() + m->MovieName()), "://") > 0 && m->IsTrueRM() && RealAudio1->RmPlayable())
      RealAudio1->RmPlayPause();
  });
}

// Undoes miniEnter: quiets the players, restores border, size, skin and labels, then shows the
// window. The current entry is fetched once at the start and used again at the end to resume
// RealMedia.
void FrmFileOpen::miniReturn() {
  Movie* m = Current();
  Skip([&] {
    Med_Preview->setOption(1021, false);
    Lbl_MiniMode->setToolTipText("Free Zoom Mode");
  });
  Skip([&] {
    if (m && !Trim(m->Path()).empty()) {
      if (m->IsTrueRM()) {
        if (RealAudio1->RmPausable()) RealAudio1->RmPause();
        RealAudio1->hide();
        shell::SetLeft(RealAudio1, 20000);
      } else if (!Med_Preview->ClipSource().isEmpty() && !IsASFASXStream()) {
        Med_Preview->StopPlayback();
      }
    }
  });
  Skip([&] { shell::SetLeft(Lbl_Pos, 20000); });
  Skip([&] {
    if (WindowState() == 2) {
      SetWindowState(0);
      SetSize(shell::NormalWidth, shell::NormalHeight);
      // Width() and Height() are read after SetSize, so the new size is centred: 8430 by 6150 on a
      // 15360 by 11520 screen goes to 3465, 2685.
      const shell::Size at = shell::CentredOn(screenWidthTwips(), screenHeightTwips(), Width(), Height());
      Move(at.width, at.height);
    }
  });
  Skip([&] {
    hide();
    shell::SetLeft(Img_Toolbar, 20000);
    Img_Toolbar->hide();
    if (RemoteAnimation().Visible()) RemoteAnimation().Stopit();
  });
  Skip([&] {
    SetChecked(menus::mnu_AllDetOff, true);
    hide();
    mnu_AllDetOff_Click();
  });
  Skip([&] {
    // The add-media prompt belongs to an empty collection only: shown beside a small clip it
    // would invite adding media to a collection that has some.
    lbl_Novid->setVisible(gMovies.Count() == 0);
    picLogo->show();
    SetSizableBorder(false);
    SetCaption("");
    // The frame change reaches the resize handler, which gives the window its normal size.
    Form_Resize();
    update();
    RoundedShape(true);
  });
  Skip([&] {
    ReposAllLabels(0);
    skins(0, -1, gSettings.SkinPath(), 0);
  });
  // Brings the label back from the 20000 where miniEnter parked it.
  Skip([&] { shell::SetLeft(Lbl_StreamInfo, 6720); });
  Skip([&] { mnu_AllDetOff_Click(); });
  Skip([&] {
    ReposAllLabels(0);
    for (Label* l : {Label4, Label5, Label6, Label7, Label8, Label9}) l->show();
    show();
  });
  Skip([&] {
    if (m && !Trim(m->Path()).empty() && m->IsTrueRM() && RealAudio1->RmPlayable()) RealAudio1->RmPlay();
  });
}

// Lays out the toolbar, strip and player to fit in mini mode; in normal mode it puts the window
// back to its fixed size.
void FrmFileOpen::Form_Resize() {
  // The border and size calls below can cause further resizes; without this test they would enter
  // the handler again halfway through.
  if (inResize_) return;
  // Clears the flag on every way out, including the early returns and an exception.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(inResize_);
  Timer8.stop();
  const double W = Width(), H = Height();
  if (gMiniMode) {
    Movie* m = Current();
    const bool rm = m && m->IsTrueRM();
    Skip([&] {
      Timer1.stop();
      Timer6.stop();
    });
    if (rm) Skip([&] { RealAudio1->RmPause(); });
    Skip([&] { shell::SetWidth(Img_Toolbar, W); });
    // The track and its click strip run across the toolbar at its new width.
    Skip([&] {
      if (shell::Shown(ImageBlob)) LayOutMiniTrack();
    });
    Skip([&] {
      // The spots and labels are paired by index, so a change in the order of one array needs the
      // same change in the other.
      static constexpr shell::StripSpot spots[] = {
          shell::StripSpot::Play,     shell::StripSpot::Pause,    shell::StripSpot::Rewind5,
          shell::StripSpot::Rewind1,  shell::StripSpot::Advance1, shell::StripSpot::Advance5,
          shell::StripSpot::Speed025, shell::StripSpot::Speed05,  shell::StripSpot::Speed02,
          shell::StripSpot::Slider,   shell::StripSpot::MinMax,   shell::StripSpot::MiniMode};
      Label* labels[] = {Lbl_PlayGraphic, Lbl_PauseGraphic, Lbl_Rew5d,   Lbl_Snglfrbackdummy,
                         Lbl_F1Dummy,     Lbl_Adv5dummy,    lbl_Speed025, Lbl_Speed05,
                         Lbl_Speed02,     Lbl_SliderMiniMode, Lbl_MinMax, Lbl_MiniMode};
      for (Label* l : labels) l->hide();
      for (int i = 0; i < shell::StripSpotCount; ++i) {
        const shell::Span s = shell::StripSpan(spots[i], W);
        shell::SetLeft(labels[i], s.left);
        shell::SetWidth(labels[i], s.width);
      }
      // Raised after being placed so that they lie above the toolbar picture and receive the
      // clicks.
      for (Label* l : labels) {
        l->show();
        l->raise();
      }
    });
    Skip([&] { SetSizableBorder(true); });
    // A RealMedia entry does not use Med_Preview, so this path starts the timers itself and leaves
    // before that player is laid out.
    if (rm) {
      Skip([&] { ResizeincSlider(); });
      Skip([&] {
        if (shell::Shown(Lbl_Line)) ShowSliderStuff(true);
      });
      Timer1.start();
      Timer6.start();
      return;
    }
    Skip([&] {
      if (SubMain::IsSelectedCDTrack()) {
        Med_Preview->setClipSource("");
        shell::SetLeft(Med_Preview, 20000);
        // Leaves only this step, so the timers below are still started for a CD track.
        return;
      }
      Med_Preview->setDisplaySize(4);
      if (shell::Shown(ImageBlob)) {
        const double top = shell::Top(ImageBlob) + shell::Height(ImageBlob) + shell::Height(Picture4);
        shell::SetTwipsGeometry(Med_Preview, 0, top, W, H - shell::Top(ImageBlob) + shell::Height(ImageBlob));
        ResizeincSlider();
        ShowSliderStuff(true);
      } else {
        // Fills the space under the toolbar: a window 6130 high with a 420 toolbar leaves 5710 for
        // the picture.
        shell::SetTwipsGeometry(Med_Preview, 0, shell::Top(Img_Toolbar) + shell::Height(Img_Toolbar), W,
                                H - shell::Height(Img_Toolbar));
      }
      if (m && !Trim(m->Path()).empty()) {
        // Read before the pause, so that a clip that was already paused is not started by a
        // resize.
        const bool playing = Med_Preview->Playing();
        Med_Preview->PausePlayback();
        if (playing) Med_Preview->StartPlayback();
      }
    });
    Timer1.start();
    Timer6.start();
    return;
  }
  Skip([&] {
    if (WindowState() == 1)
      SetCaption("Vyro Viewer");
    else {
      SetCaption("");
      SetSizableBorder(false);
    }
  });
  Skip([&] { shell::SetHeight(picLogo, Height()); });
  logo_->Draw();
  if (WindowState() == 2) SetWindowState(0);
  // Cleared by hand before SetSize so that a resize it causes is handled and not dropped. The
  // guard clears it once more on leaving, which changes nothing.
  inResize_ = false;
  SetSize(shell::NormalWidth, shell::NormalHeight);
  RoundedShape(true);
}

}  // namespace vyro
