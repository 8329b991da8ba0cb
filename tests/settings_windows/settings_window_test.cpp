// The Media Settings command, the media settings window and the position-and-size editor on the
// simulated players.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "settings_windows/custsize.h"
#include "settings_windows/frm_posit.h"
#include "settings_windows/settings_hooks.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/controls.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace vyro {
namespace {

using settings_windows::Custsize;
using settings_windows::FrmPosit;
using settings_windows::Hooks;

// A message box backend that notes, for each box, whether the program's windows were topmost.
struct RecordingBoxes : dialogs::SimulatedBackend {
  // One flag per box in the order shown, so entry i belongs to the box the simulated backend keeps
  // as calls[i].
  std::vector<bool> topmostAtBox;
  // The flag is read before the call is passed on, so it holds the window state at the moment the
  // box would open. The answer still comes from the simulated backend.
  dialogs::Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override {
    topmostAtBox.push_back(RemoteControl().OnTop());
    return SimulatedBackend::messageBox(prompt, style, title);
  }
};

// Fixture that drives the real command handlers without a nested dialog loop or real waiting. The
// modal hook stands in for running the dialog, and the clock and pump hooks run on the simulated
// world, so a test calls the window's handlers directly and in a fixed order.
class SettingsWindow : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    // The hooks are global, so whatever an earlier test installed is dropped before this fixture
    // sets its own.
    Hooks() = {};
    Hooks().nowMs = [this] { return int64_t(world_.now()); };
    // A wait loop in the window calls the pump until its clock runs out. Each pass moves simulated
    // time on by 10 ms, so a two-second wait is about 200 passes and takes almost no real time.
    Hooks().pump = [this] {
      world_.advance(10);
      QCoreApplication::processEvents();
    };
    // Entries count from 1. With the section end equal to the 4-second duration, an entry starts
    // as the whole clip played once, which the looping tests rely on.
    for (int i = 1; i <= gMovies.Count(); ++i) {
      gMovies.Item(i).DurationTime(Variant::Double(4));
      gMovies.Item(i).LoopEnd(Variant::Double(4));
    }
    // A high use count keeps the hint boxes away; the hint test lowers it to bring them back.
    gSettings.NoofUses(100);
  }
  // The hooks go first because their lambdas hold this fixture and, in some tests, locals of a
  // test body that has already ended. The editor is unloaded while the base fixture is still up.
  void TearDown() override {
    Hooks() = {};
    settings_windows::Frm_Posit().Unload();
    StartedWindowTest::TearDown();
  }
  FrmFileOpen& f() { return MainForm(); }
  Movie& entry(int i = 1) { return gMovies.Item(i); }
  // Runs the Media Settings command; `inside` runs while the window is shown, after its
  // activation, and Done closes it unless `inside` did.
  void RunSettings(const std::function<void(Custsize&)>& inside = {}) {
    // Reset on each run, so a command that refuses the entry leaves 0 here, even after an earlier
    // run that opened the window.
    shown_ = 0;
    // The hook stays installed after this function returns, so it keeps its own copy of `inside`
    // rather than a reference to the parameter.
    Hooks().modal = [&, inside](QDialog& d) {
      auto* c = dynamic_cast<Custsize*>(&d);
      // A failed ASSERT leaves only this lambda, not the test; shown_ then stays 0 and the
      // caller's own checks report it.
      ASSERT_NE(c, nullptr);
      ++shown_;
      // The main window is sampled before Form_Activate, so the values show what the command
      // itself did before it handed over to the dialog.
      mainVisibleInside_ = f().isVisible();
      timersInside_ = f().Timer1.isActive() || f().Timer2.isActive() || f().Timer6.isActive() ||
                      f().Timer7.isActive();
      c->Form_Activate();
      if (inside) inside(*c);
      // Tests that press Done themselves have already closed the window, and it must not be closed
      // twice.
      if (!c->Closed()) c->Done();
    };
    f().mnu_Settings_Click();
  }
  // Adds the entry to the collection and to the list box together, because Select relies on both
  // having the same order. `edit` runs last, so it can replace the default path, duration or
  // section end. The collection starts with two entries, so the first one added is number 3.
  void AddEntry(const std::string& name, const std::function<void(Movie&)>& edit = {}) {
    Movie m;
    m.Path(media_.string() + "/");
    m.MovieName(name);
    m.DurationTime(Variant::Double(4));
    m.LoopEnd(Variant::Double(4));
    if (edit) edit(m);
    gMovies.Add(std::move(m));
    f().filList_AddItem(name);
  }
  // Takes the collection's index, which counts from 1, while list rows count from 0. The row
  // change is what makes the entry current.
  void Select(int index) { f().filList->setCurrentRow(index - 1); }
  void SetTwipsGeometryOfPreview(double l, double t, double w, double h) {
    shell::SetTwipsGeometry(f().Med_Preview, l, t, w, h);
  }

  int shown_ = 0;
  // These two start as true, the failing value, so the checks for false cannot pass unless the
  // window was really shown.
  bool mainVisibleInside_ = true;
  bool timersInside_ = true;
};

// Entries 3, 4 and 5 are a CD track, a .smi file and one marked as true QT4. Besides not opening
// the window, a refusal must leave the preview player on the file it had.
TEST_F(SettingsWindow, CommandRefusesEntriesItCannotEdit) {
  world_.addClip(QString::fromStdString((media_ / "Track01.cda").string()), {});
  AddEntry("Track01.cda");
  AddEntry("show.smi");
  AddEntry("viewer.mov", [](Movie& m) { m.IsTrueQT4(true); });
  for (int i : {3, 4, 5}) {
    Select(i);
    const QString before = f().Med_Preview->FileName();
    RunSettings();
    EXPECT_EQ(shown_, 0) << entry(i).MovieName();
    EXPECT_EQ(f().Med_Preview->FileName(), before) << entry(i).MovieName();
  }
  // Nothing selected, and an empty collection.
  f().filList->setCurrentRow(-1);
  RunSettings();
  EXPECT_EQ(shown_, 0);
  gMovies.Clear();
  f().filList_Clear();
  RunSettings();
  EXPECT_EQ(shown_, 0);
}

// The state is checked in two places: inside the window, where the preview is emptied and the
// remote control hidden, and after it closes, where both must be back. Speeds are stored in
// tenths, so an entry value of 20 becomes a player rate of 2.0.
TEST_F(SettingsWindow, StopsEveryPlayerAndRestoresTheMainWindowAfterwards) {
  Select(1);
  RemoteControl().Show();
  f().SetChecked(menus::mnu_Audio, true);
  entry(1).Playspeed(20);
  RunSettings([&](Custsize& c) {
    EXPECT_TRUE(f().Med_Preview->FileName().isEmpty());
    EXPECT_FALSE(RemoteControl().Visible());
    EXPECT_FALSE(c.Med1->FileName().isEmpty());
  });
  EXPECT_EQ(shown_, 1);
  EXPECT_FALSE(mainVisibleInside_);
  EXPECT_FALSE(timersInside_);
  EXPECT_TRUE(f().isVisible());
  EXPECT_TRUE(f().Timer6.isActive());
  EXPECT_TRUE(f().Timer1.isActive());
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_EQ(gCurMovieIdx, 1);
  // The entry is previewed again, muted as the menu says, at its speed.
  EXPECT_TRUE(f().Med_Preview->FileName().endsWith("clip.mpg"));
  EXPECT_TRUE(f().Med_Preview->Mute());
  EXPECT_DOUBLE_EQ(f().Med_Preview->Rate(), 2.0);
  // A remote control that the user hid ("Show Remote Control Unit" unchecked) stays hidden.
  RemoteControl().Hide();
  // The menu item has to be unchecked before the command runs, since it tells a remote control the
  // user hid from one the command hid.
  f().SetChecked(menus::mnu_Easy, false);
  RunSettings();
  EXPECT_FALSE(RemoteControl().Visible());
}

TEST_F(SettingsWindow, HintBoxesShowInsideTheStayOnTopBracket) {
  auto rec = std::make_unique<RecordingBoxes>();
  // The dialogs module takes ownership in the exchange below, so this plain pointer is kept for
  // reading the results. It is valid only until the previous backend is put back at the end of the
  // test.
  RecordingBoxes* boxes = rec.get();
  std::unique_ptr<dialogs::Backend> previous = dialogs::exchange(std::move(rec));
  world_.addClip(QString::fromStdString((media_ / "movie.rm").string()), {});
  AddEntry("movie.rm", [](Movie& m) { m.IsTrueRM(true); });
  f().SetChecked(menus::mnu_StayOnTop, true);
  f().OnTop(-1);
  // Few enough uses for the tool hint to appear; the last part of the test raises the count to 30,
  // where it no longer does.
  gSettings.NoofUses(5);
  Select(3);
  RunSettings();
  ASSERT_EQ(boxes->calls.size(), 2u);
  EXPECT_EQ(boxes->calls[0].title, "RealMedia Zoom Warning");
  EXPECT_EQ(boxes->calls[1].title, "Vyro Tool Hint");
  EXPECT_EQ(boxes->calls[1].prompt,
            "Right click on the black space in the toolbar\r\nto hide the tools. Right click again to re-display\r\n");
  // Both boxes must find the stay-on-top state lifted, and the check after this one shows that it
  // is set again once the command is over. Otherwise a topmost window could cover the box.
  EXPECT_EQ(boxes->topmostAtBox, (std::vector<bool>{false, false}));
  EXPECT_TRUE(RemoteControl().OnTop());
  // A file entry: the tool hint only. At 30 uses: no box.
  boxes->calls.clear();
  Select(1);
  RunSettings();
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].title, "Vyro Tool Hint");
  boxes->calls.clear();
  gSettings.NoofUses(30);
  RunSettings();
  EXPECT_TRUE(boxes->calls.empty());
  dialogs::exchange(std::move(previous));
}

TEST_F(SettingsWindow, ToolbarButtonsSwitchTheirFramesAndStore) {
  AddEntry("http://example.invalid/live.asf");
  Select(1);
  RunSettings([&](Custsize& c) {
    ASSERT_EQ(c.ToolbarButtons(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(c.ToolbarButtonEnabled(i)) << i;
    // Four buttons plus an eighth of a button's width; the frame around them is four and a half
    // buttons wide.
    EXPECT_DOUBLE_EQ(shell::Width(c.Toolbar1), c.ButtonWidth() * (4 + 1.0 / 8));
    EXPECT_DOUBLE_EQ(shell::Width(c.Fra_Tools), c.ButtonWidth() * 4.5);
    // Zoom shows its frame; hiding it through the button stores the slider's value.
    EXPECT_FALSE(!c.Fra_Zoom->isHidden());
    c.Toolbar1_ButtonClick("Zoom");
    EXPECT_TRUE(!c.Fra_Zoom->isHidden());
    c.SetSlider1(6000);
    // A value the slider cannot have produced, so finding 6000 afterwards proves that the button
    // press stored it.
    entry(1).Playsize(1);
    c.Toolbar1_ButtonClick("Zoom");
    EXPECT_FALSE(!c.Fra_Zoom->isHidden());
    EXPECT_EQ(entry(1).Playsize(), 6000);
    // Play Speed stores the slider on every press and runs the display timer while shown.
    c.Sld_rate->setValue(20);
    // Moving the slider already writes the entry, so the speed is set back to 10 here. Only the
    // press below can then bring it to 20.
    entry(1).Playspeed(10);
    c.Toolbar1_ButtonClick("Play Speed");
    EXPECT_EQ(entry(1).Playspeed(), 20);
    EXPECT_TRUE(!c.Fra_Rate->isHidden());
    EXPECT_TRUE(c.Timer1.isActive());
    c.Toolbar1_ButtonClick("Play Speed");
    EXPECT_FALSE(!c.Fra_Rate->isHidden());
    EXPECT_FALSE(c.Timer1.isActive());
    // A right click on the Tools frame hides every frame; Shift brings all four back.
    c.Frame_MouseUp(c.Fra_Tools, 2, 1);
    for (QWidget* w : {static_cast<QWidget*>(c.Fra_Tools), static_cast<QWidget*>(c.Fra_Zoom),
                       static_cast<QWidget*>(c.Fra_Rate), static_cast<QWidget*>(c.Fra_Section)})
      EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    c.Frame_MouseUp(c.Fra_Tools, 2, 0);
    EXPECT_FALSE(!c.Fra_Tools->isHidden());
    EXPECT_FALSE(!c.Fra_Section->isHidden());
    c.Form_Click();
    EXPECT_TRUE(!c.Fra_Tools->isHidden());
    c.Form_MouseUp(2);
    EXPECT_TRUE(!c.Fra_Tools->isHidden());
    // The drop point becomes the frame's left and top edges directly, in twips.
    c.Fra_Tools_DragOver(3000, 1500);
    EXPECT_DOUBLE_EQ(shell::Left(c.Fra_Tools), 3000);
    EXPECT_DOUBLE_EQ(shell::Top(c.Fra_Tools), 1500);
  });
  // A stream: Play Speed and Loop\Edit are disabled.
  Select(3);
  RunSettings([&](Custsize& c) {
    EXPECT_TRUE(c.ToolbarButtonEnabled(1));
    EXPECT_FALSE(c.ToolbarButtonEnabled(2));
    EXPECT_FALSE(c.ToolbarButtonEnabled(3));
    EXPECT_TRUE(c.ToolbarButtonEnabled(4));
  });
}

// An entry that loops forever over a section selects option 3. The zoom range follows from the
// natural width of 4800: a quarter of it, 1200, up to ten times it, 48000.
TEST_F(SettingsWindow, LoadOpensTheAskedFrameAndTheMatchingLoopOption) {
  entry(1).LoopForever(true);
  entry(1).LoopStart(Variant::Double(1));
  entry(1).LoopEnd(Variant::Double(4));
  // Asks for the Loop\Edit frame at opening. The request counts once: it must be back at 0
  // afterwards, or the next opening would start at that frame too.
  gStartupToolFrame = 4;
  Select(1);
  RunSettings([&](Custsize& c) {
    EXPECT_TRUE(!c.Fra_Section->isHidden());
    EXPECT_FALSE(!c.Fra_Zoom->isHidden());
    EXPECT_EQ(c.SelectedLoopOption(), 3);
    EXPECT_TRUE(f().filList->item(0)->text().endsWith("  <<Looped>>"));
    EXPECT_DOUBLE_EQ(c.Med1->SelectionStart(), 1);
    // The base: the clip's natural width; the zoom range from it.
    EXPECT_EQ(c.BaseWidth, 4800);
    EXPECT_EQ(c.Slider1->minimum(), 1200);
    EXPECT_EQ(c.Slider1->maximum(), 48000);
    EXPECT_EQ(gPanStep, 768);
  });
  EXPECT_EQ(gStartupToolFrame, 0);
  EXPECT_DOUBLE_EQ(entry(1).LoopStart().toDouble(), 1);
}

// Every looping option shows its circle on the frame's black, chosen or not: a ring of light
// pixels where the option's indicator is drawn.
TEST_F(SettingsWindow, EveryLoopingOptionShowsItsCircleOnTheBlackFrame) {
  Select(1);
  RunSettings([&](Custsize& c) {
    if (c.Fra_Section->isHidden()) c.Toolbar1_ButtonClick("Loop\\Edit");
    ASSERT_FALSE(c.Fra_Section->isHidden());
    ASSERT_EQ(c.SelectedLoopOption(), 1);
    for (QRadioButton* option : c.Option1) {
      SCOPED_TRACE(option->text().toStdString());
      QStyleOptionButton o;
      // The style is asked where it draws the indicator for this very widget, so the test follows
      // the style in use instead of fixed pixel positions.
      o.initFrom(option);
      const QRect circle = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &o, option);
      ASSERT_FALSE(circle.isEmpty());
      const QImage shot = option->grab().toImage();
      // Counts pixels with a grey value of 120 or more within the indicator's rectangle; eight are
      // enough for a thin ring.
      int light = 0;
      for (int y = circle.top(); y <= circle.bottom(); ++y)
        for (int x = circle.left(); x <= circle.right(); ++x) light += qGray(shot.pixel(x, y)) >= 120;
      EXPECT_GE(light, 8) << "the option's circle does not show";
      // The top pixel row must be black. Without this check an option on a light background would
      // pass the count with no circle visible.
      EXPECT_EQ(qGray(shot.pixel(circle.center().x(), 0)), 0) << "the frame's black";
    }
  });
}

// The help page names the tools of Media Settings as the window has them, and for each clip
// caption it names, the tool a click on that caption opens the window at.
TEST_F(SettingsWindow, TheHelpPageTellsTheToolsAndTheCaptionsThatOpenThem) {
  const std::string page = test::readFile(std::filesystem::path(std::getenv("VYRO_SOURCE_DIR")) / "apps/data/Vyrohlp.htm");
  // Takes the three bold names that follow the colon after "has three tools for the current
  // entry". The order matters, since they are compared with the toolbar's buttons from left to
  // right.
  const std::regex tools(R"(<b>Media Settings</b>[^:]*has three tools for the current entry:\s+<b>([^<]+)</b>,\s+<b>([^<]+)</b>\s+and\s+<b>([^<]+)</b>)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(page, m, tools)) << "the page does not name the tools of Media Settings";
  const std::vector<std::string> named = {m[1], m[2], m[3]};
  Select(1);
  std::vector<std::string> buttons;
  RunSettings([&](Custsize& c) {
    // Done closes the window and is no tool, so it is left out, which leaves three of the four
    // buttons.
    for (QAction* a : c.Toolbar1->actions())
      if (a->text() != "Done") buttons.push_back(a->text().toStdString());
  });
  EXPECT_EQ(named, buttons);

  // "<b>Zoom</b> or <b>Size</b> at Zoom, <b>Speed</b> at Play Speed, ..."
  const size_t from = page.find("A click on a caption of the clip details opens it at a tool:");
  ASSERT_NE(from, std::string::npos);
  const std::string sentence = page.substr(from, page.find("</p>", from) - from);
  // One match is a run of bold captions joined by commas or "or", then the tool's name.
  // "<b>Zoom</b> or <b>Size</b> at Zoom" gives both captions in group 1 and Zoom in group 2.
  const std::regex group(R"(((?:<b>[^<]+</b>(?:,\s+|\s+or\s+)?)+)\s+at\s+(Zoom|Play Speed|Loop\\Edit))");
  const std::regex bold("<b>([^<]+)</b>");
  int captions = 0;
  for (std::sregex_iterator g(sentence.begin(), sentence.end(), group), end; g != end; ++g) {
    // Copied into strings because the inner iterator refers to the text it searches, which must
    // live as long as the loop.
    const std::string names = (*g)[1], tool = (*g)[2];
    for (std::sregex_iterator b(names.begin(), names.end(), bold); b != end; ++b) {
      const std::string caption = (*b)[1];
      SCOPED_TRACE(caption + " at " + tool);
      ++captions;
      shell::Label* label = nullptr;
      for (shell::Label* l : {f().Lbl_Zoom, f().Lbl_Volume, f().Lbl_Res, f().lbl_Bal, f().Lbl_Active, f().Lbl_Duration,
                              f().Lbl_Frames, f().Label14, f().Lbl_Size, f().Lbl_Looped})
        if (l->text().toStdString() == caption) label = l;
      ASSERT_NE(label, nullptr) << "no clip caption of that name";
      // Collects the name of each tool frame found open. Two open frames would give a joined name
      // such as "ZoomPlay Speed" and fail the comparison.
      std::string opened;
      // Installed directly rather than through RunSettings, which would start the menu command;
      // here the click on the caption has to open the window.
      Hooks().modal = [&](QDialog& d) {
        auto* c = dynamic_cast<Custsize*>(&d);
        ASSERT_NE(c, nullptr);
        c->Form_Activate();
        if (!c->Fra_Zoom->isHidden()) opened += "Zoom";
        if (!c->Fra_Rate->isHidden()) opened += "Play Speed";
        if (!c->Fra_Section->isHidden()) opened += "Loop\\Edit";
        c->Done();
      };
      emit label->Click();
      EXPECT_EQ(opened, tool);
    }
  }
  // Guards against a reworded sentence that the patterns match only in part, or not at all, which
  // would let the loop pass without checking its captions.
  EXPECT_EQ(captions, 7);
}

TEST_F(SettingsWindow, LoopingOptionsAndMarksWriteTheEntry) {
  Select(1);
  RunSettings([&](Custsize& c) {
    c.Option1_Click(2);  // both marks empty: the whole clip as a section
    EXPECT_EQ(c.Label6->text(), "0");
    EXPECT_EQ(c.Label7->text(), "4");
    // The frame is tall while a section can be edited and shrinks to 1695 when option 1 clears the
    // marks.
    EXPECT_DOUBLE_EQ(shell::Height(c.Fra_Section), 4370);
    c.Image8_Click();
    // The player is placed by hand before each mark: in at 0.5 s, out at 1.5 s. Both marks are
    // written to the entry at once, without waiting for Done.
    c.Med1->setPlayPositionSeconds(0.5);
    c.Image5_Click();
    c.Med1->setPlayPositionSeconds(1.5);
    c.Image6_Click();
    EXPECT_DOUBLE_EQ(entry(1).LoopStart().toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(entry(1).LoopEnd().toDouble(), 1.5);
    EXPECT_FALSE(c.IsPlaying);
    c.Option1_Click(3);
    EXPECT_TRUE(entry(1).LoopForever());
    EXPECT_TRUE(f().filList->item(0)->text().endsWith("  <<Looped>>"));
    // Marking out before the mark in is refused: the entry becomes the whole clip played once.
    c.Med1->setPlayPositionSeconds(0.2);
    c.Image6_Click();
    ASSERT_FALSE(dlg_->messages().empty());
    EXPECT_EQ(dlg_->messages().back(), "Start of clip must be before end of clip");
    EXPECT_FALSE(entry(1).LoopForever());
    EXPECT_DOUBLE_EQ(entry(1).LoopStart().toDouble(), 0);
    EXPECT_DOUBLE_EQ(entry(1).LoopEnd().toDouble(), 4);
    EXPECT_EQ(f().filList->item(0)->text(), "clip.mpg");
    // Option 1 clears the marks; an option selected again runs again.
    c.Option1_Click(1);
    c.Option1_Click(1);
    EXPECT_TRUE(c.Label6->text().isEmpty());
    EXPECT_DOUBLE_EQ(shell::Height(c.Fra_Section), 1695);
  });
}

TEST_F(SettingsWindow, DoneSetsASectionThatEndsBeforeItStartsBackToTheWholeClip) {
  Select(1);
  RunSettings([&](Custsize& c) {
    // Written straight into the entry, past the mark buttons and their check, so only Done is left
    // to notice that 3 comes after 1.
    entry(1).LoopStart(Variant::Double(3));
    entry(1).LoopEnd(Variant::Double(1));
    c.Done();
    EXPECT_TRUE(c.Closed());
    EXPECT_TRUE(c.Med1->FileName().isEmpty());
  });
  EXPECT_DOUBLE_EQ(entry(1).LoopStart().toDouble(), 0);
  EXPECT_DOUBLE_EQ(entry(1).LoopEnd().toDouble(), 4);
  // An end of 0 becomes the player's duration, in seconds even after a step tick counted frames.
  RunSettings([&](Custsize& c) {
    entry(1).LoopStart(Variant::Long(0));
    entry(1).LoopEnd(Variant::Long(0));
    // One step tick switches the player to counting frames, where this 4-second clip would read
    // 100. The end stored by Done must still be 4.
    c.Step_MouseDown(1);
    c.Timer2_Timer();
    c.Step_MouseUp(1);
    ASSERT_EQ(c.Med1->PositionUnit(), 1);
    c.Done();
  });
  EXPECT_DOUBLE_EQ(entry(1).LoopEnd().toDouble(), 4);
}

TEST_F(SettingsWindow, ZoomPanAndSpeedWriteTheEntry) {
  Select(1);
  RunSettings([&](Custsize& c) {
    // Twice the natural width of 4800 gives 9600, which is both the stored size and the frame's
    // width.
    c.PresetClick(4);  // 200%
    EXPECT_EQ(entry(1).Playsize(), 9600);
    EXPECT_EQ(entry(1).ZoomLevel().toString(), "200.00%");
    EXPECT_DOUBLE_EQ(shell::Width(c.Frame1), 9600);
    EXPECT_EQ(c.Fra_Zoom->title(), "Zoom - 200.00%");
    // Read after the zoom, so that each later difference is exactly one pan step of 768 twips. The
    // frame and the player inside it are stored separately, both rounded to whole twips.
    const double frameLeft = shell::Left(c.Frame1), medLeft = shell::Left(c.Med1);
    c.PanClick(1, 0);
    EXPECT_EQ(entry(1).PanLeft(), std::lround(frameLeft + 768));
    EXPECT_EQ(entry(1).MedLeft(), std::lround(medLeft + 768));
    c.PanClick(-1, 0);
    EXPECT_DOUBLE_EQ(shell::Left(c.Frame1), frameLeft);
    c.SpeedPreset_Click(20);
    EXPECT_EQ(entry(1).Playspeed(), 20);
    EXPECT_DOUBLE_EQ(c.Med1->Rate(), 2.0);
    c.Sld_rate->setValue(7);
    EXPECT_DOUBLE_EQ(c.Med1->Rate(), 0.7);
    EXPECT_EQ(entry(1).Playspeed(), 7);
    // Hover looks.
    c.Label13_MouseMove();
    EXPECT_TRUE(c.Label13->font().italic());
    // Moving on to another label leaves the first one italic; only LblFontOff clears the hover
    // look.
    c.Label25_MouseMove();
    EXPECT_TRUE(c.Label13->font().italic());
    c.LblFontOff();
    EXPECT_FALSE(c.Label13->font().italic());
    EXPECT_FALSE(c.Label25->font().italic());
  });
}

// A sound-only entry shows the "Audio Playback" label in the middle in place of the picture, with
// the zoom button off and the zoom frame hidden, on opening and again after a zoom.
TEST_F(SettingsWindow, SoundOnlyEntryShowsTheAudioLabelInPlaceOfThePicture) {
  world_.addClip(QString::fromStdString((media_ / "tone.mp3").string()), {});
  AddEntry("tone.mp3");
  Select(3);
  RunSettings([&](Custsize& c) {
    auto expectAudioLabel = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_FALSE(c.Lbl_AudOnly->isHidden());
      EXPECT_EQ(c.Lbl_AudOnly->text(), "Audio Playback");
      EXPECT_NEAR(shell::Left(c.Lbl_AudOnly) + shell::Width(c.Lbl_AudOnly) / 2, shell::Width(&c) / 2, 30);
      EXPECT_FALSE(c.ToolbarButtonEnabled(1));
      EXPECT_TRUE(c.Fra_Zoom->isHidden());
    };
    expectAudioLabel("opened");
    // The frame is shown by force and the slider then moved, because a Qt slider signals only a
    // changed value. The zoom this starts must hide the frame again.
    c.Fra_Zoom->show();
    c.Slider1->setValue(c.Slider1->value() + 100);
    expectAudioLabel("zoomed");
  });
  EXPECT_EQ(shown_, 1);
}

// A frame rate is frames divided by seconds, so a duration of "N/A" or 0 gives none. The tick must
// then leave the player at 1 second.
TEST_F(SettingsWindow, StepTickDoesNothingWithoutSecondsToRateFrames) {
  for (const Variant& d : {Variant("N/A"), Variant::Long(0)}) {
    entry(1).DurationTime(d);
    Select(1);
    RunSettings([&](Custsize& c) {
      // "N/A" gives the position slider no range, and no failure.
      if (!d.isNumeric()) {
        EXPECT_EQ(c.Slider2->maximum(), 0);
      }
      c.Med1->setPlayPositionSeconds(1);
      c.Step_MouseDown(10);
      c.Timer2_Timer();
      c.Step_MouseUp(10);
      EXPECT_DOUBLE_EQ(c.Med1->PlayPositionSeconds(), 1) << d.toString();
    });
  }
}

TEST_F(SettingsWindow, HeldAdvanceStepsFramesAndStopsBeforeTheEnd) {
  Select(1);
  RunSettings([&](Custsize& c) {
    // The clip has 100 frames in 4 seconds, 25 a second. The ticks are called by hand, so their
    // number is exact.
    c.Med1->setPlayPositionSeconds(1);  // frame 25 of 100
    c.Step_MouseDown(10);
    EXPECT_EQ(c.Timer2.interval(), 100);
    // Timer1 shows the time and puts the player back to seconds, so it rests while Timer2 counts
    // in frames and resumes on release.
    EXPECT_FALSE(c.Timer1.isActive());
    c.Timer2_Timer();
    EXPECT_DOUBLE_EQ(c.Med1->PlayPosition(), 35);
    EXPECT_EQ(c.Label5->text(), "Frame=35.000");
    // Six of these ticks go from frame 35 to 95. The next would reach 105, past the last frame, so
    // the other four change nothing.
    for (int i = 0; i < 10; ++i) c.Timer2_Timer();
    EXPECT_DOUBLE_EQ(c.Med1->PlayPosition(), 95);
    c.Step_MouseUp(10);
    EXPECT_TRUE(c.Timer1.isActive());
    c.Step_MouseDown(-10);
    // Nine ticks go from 95 down to 5; the next would go below the start and stops at frame 1. At
    // 25 frames a second that is the .0400 seconds shown below.
    for (int i = 0; i < 20; ++i) c.Timer2_Timer();
    EXPECT_DOUBLE_EQ(c.Med1->PlayPosition(), 1);
    c.Step_MouseUp(-10);
    c.Timer1_Timer();
    EXPECT_EQ(c.Med1->PositionUnit(), 0);
    EXPECT_EQ(c.Label5->text(), "(t)=.0400");
  });
}

TEST_F(SettingsWindow, SliderReleaseGivesUpOnAPlayerThatNeverLands) {
  AddEntry("clip.avi", [](Movie& m) {
    m.DurationTime(Variant::Double(200));
    m.LoopEnd(Variant::Double(200));
  });
  Select(3);
  RunSettings([&](Custsize& c) {
    c.Img_Play_Click();
    ASSERT_TRUE(c.IsPlaying);
    ASSERT_EQ(c.Slider2->maximum(), 200);
    // A player that only lands on a key frame at 0.
    Hooks().pump = [&] {
      world_.advance(10);
      c.Med1->setPlayPositionSeconds(0);
    };
    const int64_t before = world_.now();
    c.Slider2_MouseUp(0.3 * 2715);
    const int64_t waited = world_.now() - before;
    // Measured on the simulated clock: the wait lasts at least 2 seconds and must end before 3.
    EXPECT_GE(waited, 2000);
    EXPECT_LT(waited, 3000);
    EXPECT_EQ(c.Slider2->value(), 0);  // the slider shows where the player is
    Hooks().pump = [&] { world_.advance(10); };
    // Outside the slider: only the slider moves.
    c.Med1->setPlayPositionSeconds(3);
    c.Slider2_MouseUp(-300);
    EXPECT_EQ(c.Slider2->value(), 0);
  });
}

TEST_F(SettingsWindow, DoneDuringAStreamWaitLeavesThePlayersAlone) {
  media::sim::Clip live;
  // Playit waits for the stream, and with no duration ever arriving the wait is still running when
  // the window is closed.
  live.durationDelayMs = -1;  // never known
  world_.addClip("http://example.invalid/live.asf", live);
  AddEntry("http://example.invalid/live.asf", [](Movie& m) {
    m.Path("");
    m.DurationTime(Variant("N/A"));
  });
  Select(3);
  Custsize* window = nullptr;
  int passes = 0;
  Hooks().pump = [&] {
    world_.advance(10);
    // Closes the window on the 50th pass, 500 ms into the wait. Until `window` is set, the passes
    // made while opening do nothing.
    if (++passes == 50 && window) window->Done();
  };
  RunSettings([&](Custsize& c) {
    window = &c;
    world_.clearCalls();
    // Opening may already have pumped past 50, and the equality above would then never hold. The
    // call log is cleared for the same reason: only calls from Playit onwards count.
    passes = 0;
    c.Playit();
    EXPECT_TRUE(c.Closed());
    EXPECT_FALSE(world_.called("play"));
  });
}

TEST_F(SettingsWindow, AFailingStepIsLoggedAndSkipped) {
  // A hand-edited section end that is no number: the steps that read it fail, are logged and
  // skipped; the window still opens, works and closes.
  entry(1).LoopEnd(Variant("end of clip"));
  Select(1);
  RunSettings([&](Custsize& c) {
    EXPECT_EQ(c.BaseWidth, 4800);
    c.PresetClick(4);
    EXPECT_EQ(entry(1).Playsize(), 9600);
  });
  EXPECT_EQ(shown_, 1);
  EXPECT_TRUE(f().isVisible());
  const std::string log = test::readFile(prog_ / "VyroError.Log");
  EXPECT_NE(log.find("Settings window step"), std::string::npos) << log;
}

// ---- The position-and-size editor

class PositionEditor : public SettingsWindow {
 protected:
  // The editor does not block: the command returns with it open, so no modal hook is needed. The
  // reference is good only until the editor unloads, which Command2_Click does.
  FrmPosit& Open() {
    f().mnu_Position_Click();
    FrmPosit* w = settings_windows::Frm_Posit().Window();
    EXPECT_NE(w, nullptr);
    w->Form_Activate();
    return *w;
  }
};

TEST_F(PositionEditor, OpensOnThePreviewAndStopsTheCommandPoll) {
  Select(1);
  RemoteAnimation().Show();
  f().SetChecked(menus::mnu_AniRC, true);
  // Set before opening, because the editor takes its starting values from the preview's box.
  SetTwipsGeometryOfPreview(2000, 1500, 4800, 3600);
  FrmPosit& w = Open();
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_FALSE(f().Checked(menus::mnu_AniRC));
  EXPECT_FALSE(f().Timer6.isActive());
  EXPECT_EQ(w.Label4->text(), "Movie");
  EXPECT_EQ(w.Option2[0]->text(), "Set for this Movie");
  // The steps follow from the range: a tenth of 16650 is 1665 for a page, and a hundredth, 166.5,
  // is cut to 166 for a single step.
  EXPECT_EQ(w.HScroll1->maximum(), 16650);
  EXPECT_EQ(w.HScroll1->pageStep(), 1665);
  EXPECT_EQ(w.HScroll1->singleStep(), 166);
  EXPECT_EQ(w.HScroll2->minimum(), std::lround(shell::Left(f().Label5) + shell::Width(f().Label5)));
  EXPECT_EQ(w.VScroll2->maximum(), std::lround(f().Height() - shell::Height(f().Label5)));
  EXPECT_FALSE(w.Loading);
  EXPECT_EQ(w.AppliedRegion().width, 349);
  EXPECT_EQ(w.AppliedRegion().height, 213);
  EXPECT_EQ(w.RoundedShape(), 1);
  // A bar stores the geometry and marks the collection changed.
  gSettings.IsDirty(false);
  // One bar sets both sides, so 4800 by 3600 becomes a square of 5000, and the entry needs a
  // single size.
  w.HScroll1->setValue(5000);
  EXPECT_DOUBLE_EQ(shell::Width(f().Med_Preview), 5000);
  EXPECT_DOUBLE_EQ(shell::Height(f().Med_Preview), 5000);
  EXPECT_EQ(entry(1).Dsize(), 5000);
  EXPECT_TRUE(entry(1).DispChange());
  EXPECT_TRUE(gSettings.IsDirty());
  w.VScroll2->setValue(1800);
  EXPECT_EQ(entry(1).Ypos(), 1800);
  w.Command2_Click();
  EXPECT_FALSE(settings_windows::Frm_Posit().Loaded());
  EXPECT_TRUE(f().Timer6.isActive());
}

// No bar is moved here. The box comes from the current player, whose width of 4800 is stored as
// the size, and is then copied to the other entries with their own-geometry flag set.
TEST_F(PositionEditor, DoneForAllFirstKeepsTheCurrentPlayersBox) {
  Select(1);
  SetTwipsGeometryOfPreview(2000, 1500, 4800, 3600);
  FrmPosit& w = Open();
  gSettings.IsDirty(false);
  w.Option2[1]->setChecked(true);
  w.Command2_Click();
  for (int i = 1; i <= gMovies.Count(); ++i) {
    EXPECT_TRUE(entry(i).DispChange()) << i;
    EXPECT_EQ(entry(i).Dsize(), 4800) << i;
    EXPECT_EQ(entry(i).XPos(), 2000) << i;
    EXPECT_EQ(entry(i).Ypos(), 1500) << i;
  }
  EXPECT_TRUE(gSettings.IsDirty());
}

// Done alone stores the box but does not set the flag, which moving a bar does. Entry 2 keeps its
// size of 0, so nothing was copied.
TEST_F(PositionEditor, DoneForThisKeepsTheBoxAndLeavesTheOwnGeometryFlag) {
  Select(1);
  SetTwipsGeometryOfPreview(2000, 1500, 4800, 3600);
  FrmPosit& w = Open();
  w.Command2_Click();
  EXPECT_EQ(entry(1).Dsize(), 4800);
  EXPECT_EQ(entry(1).XPos(), 2000);
  EXPECT_FALSE(entry(1).DispChange());
  EXPECT_EQ(entry(2).Dsize(), 0);
}

TEST_F(PositionEditor, AnimationTargetSizesTheClipAndCopiesToAll) {
  for (int i = 0; i < 3; ++i) {
    AudMovies clip;
    clip.MovieName("anim.mpg");
    gAudMovies.Add(std::move(clip));
  }
  gAudMovies.Item(2).Size(3000);
  gAudMovies.Item(2).XPos(2000);
  gAudMovies.Item(2).Ypos(1200);
  // With the audio display on, the editor works on the animation clip instead of the movie; the
  // hook below names clip 2, counting from 1.
  gAudioDisplayOn = true;
  Hooks().curAnimIdx = [] { return int16_t(2); };
  // The stored colour is unreadable on purpose: the editor must still open and work.
  gSettings.DisplayColor("not a colour");
  Select(1);
  FrmPosit& w = Open();
  EXPECT_EQ(w.Label4->text(), "Animation");
  EXPECT_EQ(w.Option2[1]->text(), "Set for all Animations");
  EXPECT_DOUBLE_EQ(shell::Width(f().Med_AudAnim), 3000);
  EXPECT_DOUBLE_EQ(shell::Top(f().Med_AudAnim), 1200);
  // A negative minimum lets the animation's top edge go above the window's.
  EXPECT_EQ(w.VScroll2->minimum(), -2500);
  w.HScroll1->setValue(4000);
  EXPECT_EQ(gAudMovies.Item(2).Size(), 4000);
  w.Option2[1]->setChecked(true);
  w.Command2_Click();
  for (int i = 1; i <= 3; ++i) {
    // Clips 1 and 3 were given no size or position, so finding clip 2's values in them proves the
    // copy.
    EXPECT_EQ(gAudMovies.Item(i).Size(), 4000) << i;
    EXPECT_EQ(gAudMovies.Item(i).XPos(), 2000) << i;
  }
  // A global that the fixture's own teardown does not reset; left on, it would turn the editor to
  // animations in later tests.
  gAudioDisplayOn = false;
}

}  // namespace
}  // namespace vyro
