// The media settings window's tools: zoom, pan, full screen and statistics, play speed, looping
// and marks, and the transport with its stepping and position display.
#include "settings_windows/custsize.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "settings_windows/settings_hooks.h"
#include "settings_windows/settings_rules.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>

namespace vyro::settings_windows {

namespace {

// Colours here hold red in the low byte and blue in the high one, so 0x000000FF is red, not blue
// as an RGB literal would read.
constexpr int32_t kWhite = 0x00FFFFFF;
constexpr int32_t kRed = 0x000000FF;
constexpr int32_t kGreen = 0x0000FF00;

// Font and colour change together, so the hover handlers can read the italic flag alone to tell
// which look a label has.
void SetLook(shell::Label* l, bool italic, double points, int32_t colour) {
  QFont f = l->font();
  f.setItalic(italic);
  f.setPointSizeF(points);
  l->setFont(f);
  l->setForeColour(colour);
}

// How long a release of the position slider waits for the player to land on the asked second.
constexpr int kReleaseWaitMs = 2000;
// The pass limit ends the waiting loop even if the clock it measures by does not advance.
constexpr int kReleaseMaxPasses = 20000;
// The waits of Playit for a stream.
constexpr int kDurationWaitMs = 7000, kBufferingWaitMs = 9000, kWaitMaxPasses = 200000;

}  // namespace

// ---- Zoom --------------------------------------------------------------------------------------

void Custsize::SetSlider1(int value) { Slider1->setValue(value); }

// Picture changes are made on a paused player, so playback pauses as soon as the zoom slider takes
// the focus. IsPlaying is left as it was.
void Custsize::Slider1_GotFocus() { Stopit(); }

// Makes the box a square with sides of value twips. The player's size is read back from the box
// instead of taken from value, so the two agree even if the box took a slightly different size.
void Custsize::zoomTo(QWidget* box, QWidget* player, int value) {
  shell::SetHeight(box, value);
  shell::SetWidth(box, value);
  shell::SetHeight(player, shell::Height(box));
  shell::SetWidth(player, shell::Width(box));
}

// Applies the slider's value as the new picture size, stores it with the entry and resumes
// playback if it was on. Events are pumped between the stages, and the work is dropped as soon as
// pumpAlive reports false, since the window may have been closed meanwhile.
void Custsize::Slider1_Change() {
  if (closed_) return;
  if (main_.filList_ListIndex() < 0) return;
  Movie* m = selectedEntry();
  const int value = Slider1->value();
  const std::optional<std::string> percent = ZoomPercentText(value, BaseWidth);
  // The zoom asked for, kept with the entry and shown in the zoom frame's title.
  const auto storeZoom = [&] {
    // With no entry selected the picture is still resized, but nothing is stored. A return inside
    // a Step body leaves that step alone, not the whole handler.
    if (!m) return;
    m->Playsize(value);
    if (percent) m->ZoomLevel(*percent);
  };
  // When no percentage can be worked out, the frame keeps its former title and the entry its
  // former zoom level.
  const auto showZoomTitle = [&] {
    if (percent) Fra_Zoom->setTitle(QString::fromStdString("Zoom - " + *percent));
  };
  // An audio entry has no picture: its frame and player are parked and the audio notice is shown.
  // The code then runs on into the sections below, so the zoom value is still stored for it.
  if (isAudioKind()) {
    park(Frame1);
    park(Med1);
    Step("Zoom.AudOnly", [&] {
      showAudioOnly();
      Med1->Stop();
    });
    repaintToolbar();
    if (!pumpAlive() || !pumpAlive()) return;
    repaintToolbar();
    if (!pumpAlive()) return;
    Step("Zoom.AudOnly.play", [&] { Med1->Play(); });
  } else {
    Lbl_AudOnly->hide();
    park(Lbl_AudOnly);
  }
  // RealMedia plays in Frame6 through its own control, so it has a separate path that returns
  // before the Med1 code below.
  if (isRealMedia()) {
    Step("Zoom.RM.store", storeZoom);
    Step("Zoom.RM.size", [&] {
      zoomTo(Frame6, RealAudio1, value);
      RealAudio1->MainTainAspect(true);
      shell::SetTop(RealAudio1, 0);
      shell::SetLeft(RealAudio1, 0);
      centre(Frame6);
    });
    showZoomTitle();
    if (!pumpAlive()) return;
    // Once the zoomed box reaches up to the bottom edge of the tools frame, it is given the full
    // screen width and a height worked out from the screen and the heights of the two tool frames.
    if (shell::Top(Fra_Tools) + shell::Height(Fra_Tools) >= shell::Top(Frame6)) {
      Step("Zoom.RM.fill", [&] {
        RealAudio1->RmStop();
        shell::SetHeight(Frame6, ScreenFillHeight(screenH_, shell::Height(Fra_Tools), shell::Height(Fra_Zoom)));
        shell::SetWidth(Frame6, screenW_);
        fillFrame6();
        RealAudio1->displayCall(277, true);
        shell::SetTop(RealAudio1, 0);
        shell::SetLeft(RealAudio1, 0);
        centre(Frame6);
        // Lowering the maximum can pull the slider's value down with it and send a change signal,
        // which would start this handler again from inside itself. The signals are blocked for
        // that, and the value left afterwards is noted in lastSlider1_.
        Slider1->blockSignals(true);
        Slider1->setMaximum(Whole(shell::Height(Frame6)));
        Slider1->blockSignals(false);
        lastSlider1_ = Slider1->value();
      });
    }
    return;
  }
  // The player is paused and hidden while its box is resized and centred, then shown again at the
  // new size.
  Step("Zoom.Stopit", [&] { Stopit(); });
  Med1->hide();
  if (!pumpAlive()) return;
  Step("Zoom.store", storeZoom);
  Step("Zoom.size", [&] {
    zoomTo(Frame1, Med1, value);
    placeZoomedMed1();
    centre(Frame1);
    Med1->show();
  });
  showZoomTitle();
  if (!pumpAlive()) return;
  // Stopit does not touch IsPlaying, so the flag still tells whether the clip was running before
  // the zoom. A clip the user had paused stays paused.
  if (IsPlaying) Step("Zoom.Playit", [&] { Playit(); });
}

// Lets the slider carry the new size, then pauses and resumes the player. The closed_ test comes
// after SetSlider1 because handling a slider change pumps events, during which the window can be
// closed.
void Custsize::ReSizeNorm(double SizeTo, bool smaller) {
  SetSlider1(ZoomPresetValue(BaseWidth, SizeTo, smaller));
  if (closed_) return;
  Step("ReSizeNorm.Stopit", [&] { Stopit(); });
  if (IsPlaying) Step("ReSizeNorm.Playit", [&] { Playit(); });
}

// SizeTo is a percentage. With BaseWidth 4000 and SizeTo 200 the factor is 2, so the side becomes
// 4000 / 2 = 2000 when smaller is set and 2 * 4000 = 8000 otherwise.
void Custsize::ResizeRM(double SizeTo, bool smaller) {
  // One stop may not be enough while the player is still busy, so it is asked up to five times,
  // with events pumped after each stop to let it take effect.
  for (int i = 0; i < 5; ++i) {
    if (RealAudio1->RmStoppable()) {
      RealAudio1->RmStop();
      if (!pumpAlive()) return;
    }
  }
  for (int i = 0; i < 4; ++i)
    if (!pumpAlive()) return;
  // A preset size ends full screen, so the flag, the entry and the label colour are all reset
  // together.
  IsFullScreen = false;
  if (Movie* m = selectedEntry()) m->PlayFullScreen(false);
  Label13->setForeColour(kWhite);
  const double factor = SizeTo / 100;
  double side = 0;
  if (smaller) {
    side = BaseWidth / factor;
    shell::SetWidth(Frame6, side);
    shell::SetHeight(Frame6, side);
  } else {
    side = factor * BaseWidth;
    shell::SetWidth(Frame6, side);
    shell::SetHeight(Frame6, side);
    // A side beyond the slider's range is replaced by the slider's maximum, and the filling and
    // centring below are skipped. Shrinking has no such test.
    if (Slider1->maximum() < side) {
      SetSlider1(Slider1->maximum());
      return;
    }
  }
  fillFrame6();
  centre(Frame6);
  RealAudio1->displayCall(277, true);
  SetSlider1(Whole(side));
  if (closed_) return;
  // The zoom frame and, if it is shown, the tools frame are raised so that the resized picture
  // does not cover them.
  Fra_Zoom->raise();
  if (!Fra_Tools->isHidden()) Fra_Tools->raise();
}

// Returns to the base size. For RealMedia the box becomes a BaseWidth square and playback starts
// again at the end, while other media are fitted to the picture's own shape.
void Custsize::Cmd_Reset_Click() {
  if (isRealMedia()) {
    Step("Reset.RM", [&] {
      RealAudio1->RmPlayPause();
      IsFullScreen = false;
      shell::SetWidth(Frame6, BaseWidth);
      shell::SetHeight(Frame6, BaseWidth);
      if (Movie* m = selectedEntry()) m->PlayFullScreen(false);
      Label13->setForeColour(kWhite);
      fillFrame6();
      centre(Frame6);
      SetSlider1(BaseWidth);
      RealAudio1->displayCall(277, true);
      RealAudio1->RmPlay();
    });
    return;
  }
  SetSlider1(BaseWidth);
  if (closed_) return;
  // This has to follow SetSlider1: the slider's handler makes Frame1 a square, and fitting it to
  // the picture afterwards replaces that square.
  Step("Reset.natural", [&] {
    fitFrame1ToPicture();
    centre(Frame1);
    Med1->setAutoSize(false);
  });
  Step("Reset.Stopit", [&] { Stopit(); });
  if (IsPlaying) Step("Reset.Playit", [&] { Playit(); });
}

// Runs one of eight zoom presets. Each row holds the same zoom twice, as a factor for ReSizeNorm
// and as a percentage for ResizeRM, so the two columns must be changed together.
void Custsize::PresetClick(int row) {
  struct Row {
    double factor, percent;
    bool shrink;
  };
  // With shrink set the base size is divided instead of multiplied: row 0 gives a quarter of the
  // size and row 5 four times the size, though both hold factor 4.
  static const Row rows[] = {{4, 400, true},  {2, 200, true},  {1, 100, false}, {1.25, 125, false},
                             {2, 200, false}, {4, 400, false}, {8, 800, false}, {10, 1000, false}};
  // The row indexes the table directly, so this range must be kept in step with the number of
  // entries in it.
  if (row < 0 || row > 7) return;
  if (row == 2) return Cmd_Reset_Click();
  if (isRealMedia()) return ResizeRM(rows[row].percent, rows[row].shrink);
  ReSizeNorm(rows[row].factor, rows[row].shrink);
  if (row == 4 && !closed_) Fra_Zoom->repaint();
}

// ---- Pan, full screen, statistics --------------------------------------------------------------

void Custsize::PanClick(int dx, int dy) {
  // dx and dy give the direction on each axis, and 0 leaves that axis alone. The step is also kept
  // in the global gPanStep, as a 16-bit number.
  gPanStep = static_cast<int16_t>(PanStep(BaseWidth));
  const double step = gPanStep;
  // Both players and both frames move by the same step, whichever of them is in use, so their
  // offsets from one another stay as they were.
  for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Med1), static_cast<QWidget*>(Frame6),
                     static_cast<QWidget*>(RealAudio1)}) {
    if (dx) shell::SetLeft(w, shell::Left(w) + dx * step);
    if (dy) shell::SetTop(w, shell::Top(w) + dy * step);
  }
  // The positions are stored after the move, and just for the axis that changed. It is Frame1 and
  // Med1 that are recorded; the RealMedia box is moved without being stored.
  Movie* m = selectedEntry();
  if (!m) return;
  if (dx) {
    m->PanLeft(Whole(shell::Left(Frame1)));
    m->MedLeft(Whole(shell::Left(Med1)));
  }
  if (dy) {
    m->PanUp(Whole(shell::Top(Frame1)));
    m->MedUp(Whole(shell::Top(Med1)));
  }
}

// Enlarges the picture. RealMedia first shows a notice and is then sized to eight times BaseWidth,
// while other media get a slider value equal to the screen width.
void Custsize::Label13_Click() {
  if (isRealMedia()) {
    Step("FullScreen.notice", [&] { ShowModal(*Frm_Fullsc()); });
    // The notice is modal and runs its own event loop, so the window may have been closed by the
    // time it returns.
    if (closed_) return;
    if (Movie* m = selectedEntry()) m->PlayFullScreen(true);
    IsFullScreen = true;
    Label13->setForeColour(kRed);
    const int eight = 8 * BaseWidth;
    // If the slider cannot reach eight times the base, its maximum is used and the rest is
    // skipped. With BaseWidth 4000, a maximum below 32000 takes this way.
    if (Slider1->maximum() < eight) {
      SetSlider1(Slider1->maximum());
      return;
    }
    Step("FullScreen.size", [&] {
      shell::SetWidth(Frame6, eight);
      shell::SetHeight(Frame6, eight);
      fillFrame6();
      centre(Frame6);
      RealAudio1->displayCall(277, true);
    });
    SetSlider1(eight);
    if (closed_) return;
    Step("FullScreen.293", [&] { RealAudio1->displayCall(293); });
    return;
  }
  SetSlider1(Whole(screenW_));
  if (closed_) return;
  Step("FullScreen.Stopit", [&] { Stopit(); });
  // Unlike the zoom presets, this starts playback without looking at IsPlaying, so a paused clip
  // begins to play.
  Step("FullScreen.Playit", [&] { Playit(); });
}

void Custsize::Label25_Click() {
  if (isRealMedia()) Step("Stats.RM", [&] { RealAudio1->RmStatistics(true); });
  else Step("Stats", [&] { Med1->ShowPlayerDialog(1); });
}

// Mouse moves arrive in quick succession, so the font is changed just on the first one, when the
// label is not yet italic. Red is kept for Label13 while full screen is on, so hovering does not
// hide that state.
void Custsize::Label13_MouseMove() {
  if (!Label13->font().italic()) SetLook(Label13, true, 9, IsFullScreen ? kRed : kGreen);
  if (Label25->font().italic()) SetLook(Label25, false, 8, kWhite);
}

void Custsize::Label25_MouseMove() {
  if (!Label25->font().italic()) SetLook(Label25, true, 9, kGreen);
}

// Undoes the hover look of both labels. Label13 goes back to red instead of white while full
// screen is on.
void Custsize::LblFontOff() {
  if (Label13->font().italic()) SetLook(Label13, false, 8, IsFullScreen ? kRed : kWhite);
  if (Label25->font().italic()) SetLook(Label25, false, 8, kWhite);
}

// ---- Speed -------------------------------------------------------------------------------------

void Custsize::SetSld_rate(int value) { Sld_rate->setValue(value); }

// Sets the player's rate, keeps the slider value with the entry and resumes. For a stream it stops
// short of Playit, whose stream path would go through its waits again.
void Custsize::Sld_rate_Change() {
  if (closed_) return;
  const int v = Sld_rate->value();
  Step("Speed.pause", [&] { Med1->Pause(); });
  Step("Speed.rate", [&] { Med1->setRate(RateOfSpeed(v)); });
  Step("Speed.store", [&] {
    if (Movie* m = selectedEntry()) m->Playspeed(v);
  });
  if (isStream()) return;
  Step("Speed.Playit", [&] { Playit(); });
}

// The rate is set here as well as by the slider's handler, because setting a slider to the value
// it already has sends no change signal. Clicking the same preset twice therefore still applies it
// and plays.
void Custsize::SpeedPreset_Click(int value) {
  Step("SpeedPreset.pause", [&] { Med1->Pause(); });
  Step("SpeedPreset.rate", [&] { Med1->setRate(RateOfSpeed(value)); });
  SetSld_rate(value);
  if (closed_) return;
  Step("SpeedPreset.Playit", [&] { Playit(); });
}

// ---- Looping and marks -------------------------------------------------------------------------

int Custsize::SelectedLoopOption() const { return loopOption_; }

// A single space as the alternative name means that there is none, and the movie name is used
// instead.
std::string Custsize::entryName() const {
  const Movie* m = selectedEntry();
  if (!m) return std::string();
  return m->AltName() != " " ? m->AltName() : m->MovieName();
}

void Custsize::setRow(const std::string& text) {
  if (!main_.filList) return;
  if (QListWidgetItem* item = main_.filList->currentItem()) item->setText(QString::fromStdString(text));
}

// The compact form is for whole-clip play; the tall one makes room for the section's marks. The
// frame and the progress bar must change together.
void Custsize::compactLayout(bool compact) {
  shell::SetHeight(Fra_Section, compact ? 1695 : 4370);
  shell::SetHeight(ProgressBar1, compact ? 1215 : 4070);
}

// Works out from the entry's stored loop values which of the four options fits, and applies it.
// With no entry or no fitting option the window is left as it is.
void Custsize::SelectLoopOption() {
  const Movie* m = selectedEntry();
  if (!m) return;
  const std::optional<LoopChoice> choice =
      ClassifyLoop(m->LoopForever(), m->LoopStart(), m->LoopEnd(), m->DurationTime());
  if (!choice) return;
  // The labels have to be filled before Option1_Click, because option 2 takes its section from
  // their text.
  if (choice->setsMarks) {
    Label6->setText(QString::fromStdString(m->LoopStart().toString()));
    Label7->setText(QString::fromStdString(m->LoopEnd().toString()));
  }
  Option1_Click(choice->option);
}

void Custsize::Option1_Click(int index) {
  if (index < 0 || index > 3 || closed_) return;
  // Signals are blocked while the four buttons are set, so that checking one and clearing the
  // others does not apply options on the way. The chosen one is then applied once, below.
  for (int i = 0; i < 4; ++i) {
    Option1[i]->blockSignals(true);
    Option1[i]->setChecked(i == index);
    Option1[i]->blockSignals(false);
  }
  loopOption_ = index;
  applyLoopOption(index);
}

void Custsize::refuseSection() {
  dialogs::MsgBox("Start of clip must be before end of clip", dialogs::OKOnly, "");
  boxClosedAt_ = NowMs();
}

// Applies one of four ways to play: 0 the whole clip over and over, 1 the whole clip once, 2 a
// section once, 3 a section over and over. Each stores its choice in the entry before Playit,
// which takes the play count from there.
void Custsize::applyLoopOption(int index) {
  Movie* m = selectedEntry();
  if (!m) return;
  // Playit and the message box can process events, and the window may be destroyed meanwhile. The
  // guarded pointer is then null, so it is tested before closed_ or another member is read.
  const QPointer<Custsize> self(this);
  auto label = [](shell::Label* l) { return l->text().toStdString(); };
  auto setLabel = [](shell::Label* l, const std::string& t) { l->setText(QString::fromStdString(t)); };
  switch (index) {
    case 0:
      Image16->show();
      Step("Option0.pause", [&] { Med1->Pause(); });
      Step("Option0.end", [&] { Med1->setSelectionEnd(duration()); });
      m->LoopForever(true);
      setRow(entryName() + "  <<Looped>>");
      Step("Option0.store", [&] {
        m->LoopStart(Variant::Long(0));
        m->LoopEnd(Variant::Double(duration()));
      });
      Step("Option0.start", [&] { Med1->setSelectionStart(0); });
      Step("Option0.Playit", [&] { Playit(); });
      if (!self || closed_) return;
      compactLayout(true);
      return;
    case 1:
      Image16->show();
      Label6->setText(QString());
      Label7->setText(QString());
      Step("Option1.pause", [&] { Med1->Pause(); });
      Step("Option1.section", [&] {
        Med1->setSelectionStart(0);
        Med1->setSelectionEnd(duration());
      });
      setRow(entryName());
      Step("Option1.store", [&] {
        m->LoopForever(false);
        m->LoopStart(Variant::Long(0));
        m->LoopEnd(Variant::Double(duration()));
      });
      Step("Option1.Playit", [&] { Playit(); });
      if (!self || closed_) return;
      compactLayout(true);
      return;
    case 2: {
      Image16->hide();
      setRow(entryName());
      m->LoopForever(false);
      // Missing marks fall back to the whole clip: an empty start becomes 0 and an empty end the
      // clip's duration.
      if (label(Label6).empty()) setLabel(Label6, "0");
      if (label(Label7).empty()) setLabel(Label7, MarkText(duration()));
      compactLayout(false);
      if (SectionRefused(label(Label6), label(Label7))) {
        refuseSection();
        if (!self || closed_) return;
        // A refused section puts the entry back to the whole clip and clears both labels, so the
        // next choice of this option starts from the defaults.
        Step("Option2.refused", [&] {
          Med1->setSelectionStart(0);
          m->LoopStart(Variant::Long(0));
          m->LoopEnd(Variant::Double(duration()));
          if (Med1->SelectionEnd() > 0) Med1->setSelectionEnd(duration());
        });
        Label7->setText(QString());
        Label6->setText(QString());
        return;
      }
      // The end is set before the start, and again after it, so that the mark holds whatever the
      // player did to its end when the start changed. Playback is then placed at the start of the
      // section.
      Step("Option2.section", [&] {
        Med1->setSelectionEnd(MarkValue(label(Label7)));
        Med1->Pause();
        Med1->setSelectionStart(MarkValue(label(Label6)));
        Med1->setSelectionEnd(MarkValue(label(Label7)));
        Med1->setPlayPositionSeconds(Med1->SelectionStart());
      });
      // The marks are read back from the player, so the entry keeps the section the player
      // accepted, not the text of the labels.
      Step("Option2.store", [&] {
        m->LoopForever(false);
        m->LoopStart(Variant::Double(Med1->SelectionStart()));
        m->LoopEnd(Variant::Double(Med1->SelectionEnd()));
      });
      Step("Option2.Playit", [&] { Playit(); });
      if (!self || closed_) return;
      Timer1.start();
      return;
    }
    case 3: {
      Image16->hide();
      // Here the entry's stored marks are the source and the labels just show them, the reverse of
      // option 2.
      setLabel(Label6, m->LoopStart().toString());
      setLabel(Label7, m->LoopEnd().toString());
      if (label(Label7).empty()) {
        Step("Option3.end", [&] {
          m->LoopEnd(Variant::Double(duration()));
          setLabel(Label7, MarkText(duration()));
        });
      }
      m->LoopForever(true);
      setRow(entryName() + "  <<Looped>>");
      compactLayout(false);
      if (SectionRefused(label(Label6), label(Label7))) {
        refuseSection();
        if (!self || closed_) return;
        Label7->setText(QString());
        Label6->setText(QString());
        Step("Option3.refused", [&] {
          Med1->setSelectionStart(0);
          Med1->setSelectionEnd(duration());
          Med1->setSelectionStart(m->LoopStart().toDouble());
          Med1->setSelectionEnd(m->LoopEnd().toDouble());
        });
        return;
      }
      Step("Option3.section", [&] {
        Med1->setSelectionEnd(m->LoopEnd().toDouble());
        Med1->Pause();
        Med1->setSelectionStart(MarkValue(label(Label6)));
        Med1->setPlayPositionSeconds(Med1->SelectionStart());
        Med1->setSelectionStart(m->LoopStart().toDouble());
        Med1->setSelectionEnd(m->LoopEnd().toDouble());
      });
      Step("Option3.Playit", [&] { Playit(); });
      if (!self || closed_) return;
      Timer1.start();
      return;
    }
  }
}

// Sets the start of the section at the current position. A negative position is ignored and leaves
// the marks as they were.
void Custsize::Image5_Click() {
  Movie* m = selectedEntry();
  if (!m) return;
  Step("MarkIn", [&] {
    Med1->setPositionUnit(0);
    const double pos = position();
    if (pos < 0) return;
    Label6->setText(QString::fromStdString(MarkText(pos)));
    Med1->setSelectionStart(pos);
    // A start past the present end is not refused; the end moves to the end of the clip instead.
    // In a 60-second clip with the end at 20, marking at 25 gives a section from 25 to 60.
    if (SectionRefused(Label6->text().toStdString(), Label7->text().toStdString()))
      Label7->setText(QString::fromStdString(MarkText(duration())));
    // The entry gets the values as the labels show them, so both agree to the same number of
    // decimals.
    m->LoopStart(Variant::Double(MarkValue(Label6->text().toStdString())));
    m->LoopEnd(Variant::Double(MarkValue(Label7->text().toStdString())));
    if (!Label7->text().isEmpty()) Med1->setSelectionEnd(MarkValue(Label7->text().toStdString()));
  });
}

// Sets the end of the section at the current position. If that end does not lie after the start,
// the user is told, both marks are dropped and the whole clip plays once.
void Custsize::Image6_Click() {
  Movie* m = selectedEntry();
  if (!m) return;
  const QPointer<Custsize> self(this);
  Step("MarkOut.pause", [&] { Med1->Pause(); });
  Step("MarkOut.mark", [&] {
    const double pos = position();
    Label7->setText(QString::fromStdString(MarkText(pos)));
    m->LoopEnd(Variant::Double(pos));
  });
  Step("MarkOut.pause2", [&] { Med1->Pause(); });
  if (SectionRefused(Label6->text().toStdString(), Label7->text().toStdString())) {
    refuseSection();
    if (!self || closed_) return;
    Label7->setText(QString());
    Label6->setText(QString());
    Step("MarkOut.refused.pause", [&] { Med1->Pause(); });
    Step("MarkOut.refused.section", [&] {
      Med1->setSelectionStart(0);
      // A duration of 0 means that the length is not known yet, and the player's selection end is
      // then left alone.
      if (duration() != 0) Med1->setSelectionEnd(duration());
    });
    setRow(m->MovieName());
    m->LoopForever(false);
    m->LoopStart(Variant::Long(0));
    Step("MarkOut.refused.end", [&] { m->LoopEnd(Variant::Double(duration())); });
    Step("MarkOut.refused.Playit", [&] { Playit(); });
    if (!self || closed_) return;
    Timer1.start();
    return;
  }
  Step("MarkOut.section", [&] { Med1->setSelectionStart(MarkValue(Label6->text().toStdString())); });
  Step("MarkOut.end", [&] { Med1->setSelectionEnd(MarkValue(Label7->text().toStdString())); });
  Step("MarkOut.pause3", [&] { Med1->Pause(); });
  // Playback now rests at the new end mark. With the flag cleared, a later zoom or reset does not
  // start the clip again.
  IsPlaying = false;
  Step("MarkOut.rest", [&] {
    Med1->setSelectionEnd(MarkValue(Label7->text().toStdString()));
    Med1->setPlayPositionSeconds(Med1->SelectionEnd());
    m->LoopStart(Variant::Double(Med1->SelectionStart()));
  });
}

// Drops both marks and the looping, then plays the whole clip. The row text is rewritten too,
// which removes its looping mark.
void Custsize::Lbl_Reset_Click() {
  Movie* m = selectedEntry();
  if (!m) return;
  const QPointer<Custsize> self(this);
  Label6->setText(QString());
  Label7->setText(QString());
  Step("Reset.pause", [&] { Med1->Pause(); });
  Step("Reset.section", [&] {
    Med1->setSelectionStart(0);
    if (duration() > 0) Med1->setSelectionEnd(duration());
  });
  setRow(m->MovieName());
  m->LoopForever(false);
  m->LoopStart(Variant::Long(0));
  Step("Reset.end", [&] { m->LoopEnd(Variant::Double(duration())); });
  Step("Reset.Playit", [&] { Playit(); });
  if (!self || closed_) return;
  Timer1.start();
}

// ---- Transport ---------------------------------------------------------------------------------

void Custsize::Playit() {
  // Starts the current entry by one of three ways: the RealMedia control, a stream with its waits,
  // or a plain file. It leaves IsPlaying alone, so callers set that themselves.
  if (closed_) return;
  Movie* m = entry();
  if (!m) return;
  const QPointer<Custsize> self(this);
  if (m->IsTrueRM()) {
    Step("Playit.RM.centre", [&] {
      shell::SetLeft(RealAudio1, screenW_ / 2 - shell::Width(RealAudio1) / 2);
      shell::SetTop(RealAudio1, screenH_ / 2 - shell::Height(RealAudio1) / 2);
    });
    Step("Playit.RM.231", [&] {
      const Movie* s = selectedEntry();
      // Repeating is switched on for local RealMedia but off for a name containing "://", which is
      // played from a network address.
      RealAudio1->RmRepeat(!(s && UCase(s->MovieName()).find("://") != std::string::npos));
    });
    Step("Playit.RM.play", [&] { RealAudio1->RmPlay(); });
    return;
  }
  if (isStream()) {
    // Waits for the duration (about 7 s) and the buffering (about 9 s), on the hooks' clock.
    int64_t start = NowMs();
    // Ends when the duration is known, the time is up or the passes run out, and playing is tried
    // in each case. Events are pumped so the window still responds while it waits.
    for (int pass = 0; pass < kWaitMaxPasses; ++pass) {
      if (Med1->DurationKnown()) break;
      if (!pumpAlive()) return;
      if (NowMs() - start > kDurationWaitMs) break;
      if (!pumpAlive()) return;
    }
    if (!pumpAlive()) return;
    Step("Playit.stream.play", [&] { Med1->Play(); });
    if (!pumpAlive()) return;
    // The clock starts anew, so the buffering wait gets its full time however long the duration
    // took.
    start = NowMs();
    for (int pass = 0; pass < kWaitMaxPasses; ++pass) {
      if (Med1->BufferingPercent() == 100) break;
      if (!pumpAlive()) return;
      if (NowMs() - start > kBufferingWaitMs) {
        if (!pumpAlive()) return;
        break;
      }
    }
    pumpAlive();
    return;
  }
  Step("Playit.play", [&] {
    if (Med1->FileName().isEmpty()) return;
    // The entry's looping is what the window plays: a looping entry (its whole clip or its
    // section) over and over, any other once.
    Med1->setPlayCount(PlayCountOf(*m));
    Med1->Play();
  });
}

// Pauses without losing the position, so a later Playit goes on from there. Streams are left
// running.
void Custsize::Stopit() {
  if (closed_ || isStream()) return;
  Step("Stopit", [&] {
    if (!Med1->FileName().isEmpty()) Med1->Pause();
  });
}

void Custsize::Lab8upd() {
  const double pos = position();
  Label8->setText(QString::fromStdString(Format(pos, "####.###0")));
  Label5->setText(QString::fromStdString("(t)=" + Format(pos, "##.###0")));
}

void Custsize::Img_Play_Click() {
  Step("Play.rate", [&] {
    // The stored speed is in tenths: 10 plays at the normal rate 1.0 and 15 at 1.5.
    if (const Movie* m = selectedEntry()) Med1->setRate(m->Playspeed() / 10.0);
  });
  const QPointer<Custsize> self(this);
  Step("Play.Playit", [&] { Playit(); });
  if (!self || closed_) return;
  // Frame stepping leaves the player counting in frames, so it is put back to seconds before the
  // display timer reads positions again.
  Med1->setPositionUnit(0);
  IsPlaying = true;
  Timer1.start();
}

void Custsize::Image8_Click() {
  Step("Pause", [&] { Med1->Pause(); });
  IsPlaying = false;
}

// Starts stepping for as long as the button is held. The sign of stepCount gives the direction and
// its size the number of frames: -10 rewinds with a tick each 100 ms, while 1 advances with a tick
// each 150 ms.
void Custsize::Step_MouseDown(int stepCount) {
  if (isRealMedia()) return;
  Step("Step.pause", [&] { Med1->Pause(); });
  // The display timer must rest while stepping, because its tick switches the player back from
  // frames to seconds.
  Timer1.stop();
  Timer2.setInterval(std::abs(stepCount) == 10 ? 100 : 150);
  Timer2.start();
  StepCount = static_cast<int16_t>(stepCount);
  if (stepCount > 0) AdvanceHeld = true;
  else RewindHeld = true;
}

// Ends the held step and hands the display back to Timer1. The clip counts as paused afterwards,
// for RealMedia too.
void Custsize::Step_MouseUp(int stepCount) {
  if (!isRealMedia()) {
    if (stepCount > 0) AdvanceHeld = false;
    else RewindHeld = false;
    Timer2.stop();
    Timer1.start();
  }
  IsPlaying = false;
}

void Custsize::Step_Click(int stepCount) {
  if (stepCount > 0 && !closed_) Timer1.start();
}

void Custsize::Timer2_Timer() {
  if (closed_) return;
  Step("StepTick", [&] {
    if (Med1->ClipDurationSeconds() <= 0) return;
    const Movie* m = selectedEntry();
    if (!m) return;
    // The frame rate comes from the entry's stored seconds: none ("N/A" or 0), no step.
    if (Med1->PositionUnit() != 1) Med1->setPositionUnit(1);
    const std::optional<double> unit = StepUnit(Med1->ClipDuration(), m->DurationTime());
    if (!unit) return;
    const double pos = Med1->PlayPosition();
    if (AdvanceHeld) {
      // Without a target the position stays where it is.
      if (const std::optional<double> target = AdvanceTarget(pos, StepCount, *unit, Med1->ClipDuration()))
        Med1->setPlayPosition(*target);
    }
    if (RewindHeld) Med1->setPlayPosition(RewindTarget(pos, StepCount, *unit));
    // The position is read again after the move, so the label shows the frame the player really
    // landed on.
    Label5->setText(QString::fromStdString("Frame=" + Format(Med1->PlayPosition(), "###0.##0")));
  });
}

void Custsize::Timer1_Timer() {
  if (closed_) return;
  Step("DisplayTick", [&] {
    if (Med1->PositionUnit() == 1) Med1->setPositionUnit(0);
    const double pos = position();
    // The bar counts thousandths of a second and the slider whole seconds: at 12.3 the bar gets
    // 12300 and the slider 12.
    ProgressBar1->setValue(Whole(pos * 1000));
    // Signals are blocked so that showing the position is not taken for the user moving the
    // slider.
    Slider2->blockSignals(true);
    Slider2->setValue(Whole(pos));
    Slider2->blockSignals(false);
    Lab8upd();
  });
}

void Custsize::Slider2_Scroll() {
  if (closed_) return;
  Timer1.stop();
  Step("Slider2.seek", [&] { Med1->setPlayPositionSeconds(Slider2->value()); });
  Timer1.start();
}

// Turns the place of the release into a slider value and, while playing, repeats the seek until
// the player reports that second.
void Custsize::Slider2_MouseUp(double xTwips) {
  if (closed_) return;
  const SliderRelease r = ReleaseAt(xTwips, shell::Width(Slider2), Slider2->minimum(), Slider2->maximum());
  Slider2->blockSignals(true);
  Slider2->setValue(r.value);
  Slider2->blockSignals(false);
  if (!r.seek) return;
  const QPointer<Custsize> self(this);
  if (IsPlaying) {
    Step("Slider2.pause", [&] { Med1->Pause(); });
    // A player that lands on key frames only may never report the asked second: the loop gives
    // up after about two seconds and shows where the player is.
    const int64_t start = NowMs();
    for (int pass = 0; pass < kReleaseMaxPasses; ++pass) {
      if (Whole(position()) == Slider2->value()) break;
      if (NowMs() - start > kReleaseWaitMs) break;
      Step("Slider2.seek", [&] { Med1->setPlayPositionSeconds(Slider2->value()); });
      // Events pumped below may start the timers again, and a display tick would overwrite the
      // slider value that this loop is aiming for. They are therefore stopped on each pass.
      Timer1.stop();
      Timer2.stop();
      if (!pumpAlive()) return;
    }
  }
  Slider2->blockSignals(true);
  Slider2->setValue(Whole(position()));
  Slider2->blockSignals(false);
  if (IsPlaying) Step("Slider2.play", [&] { Med1->Play(); });
}

}  // namespace vyro::settings_windows
