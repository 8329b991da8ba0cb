// The preview dispatcher on the simulated players, dialogs, processes and desktop: which steps
// each back end's branch runs, in order, and which of the window's timers it leaves on.
#include "editing/import_state.h"
#include "playback/playback_state.h"
#include "platform/cd/cd.h"
#include "platform/desktop/desktop.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/preview_fixture.h"
#include "remote/effects.h"
#include "shell/controls.h"
#include "shell/menu_table.h"
#include "shell/windows.h"
#include "transport/frm_position.h"

#include <QListWidget>
#include <QPointer>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace vyro {
namespace {

using Steps = std::vector<std::string>;

const Steps kOpening = {"Frm_Position.Unload", "PlaylistButtons", "Effects.Stopit", "HideMarks", "EndAnim",
                        "Med_AudAnim.ClipSource", "Timers.Disable", "HideLabels", "DisabAll(False)",
                        "Lbl_Name.Hide", "filList.Select"};
const Steps kClose = {"Mute", "Displaymovieinfo", "gDiscID", "DisabAll(True)", "ResizeincSlider", "Timers.Enable"};

Steps Join(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Dispatcher : public test::PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    // A viewer program in the per-user program folder, where the process table looks first.
    viewer_ = prog_ / "VyroMovieViewer";
    std::ofstream(viewer_) << "#!/bin/sh\n";
    ::chmod(viewer_.c_str(), 0755);
    media::sim::Clip stream;
    stream.buffering = {{0, 30}, {400, 70}, {900, 100}};
    world_.addClip("http://127.0.0.1/live.asf", stream);
  }
  Steps Branch(const Steps& all) {
    if (all.size() < kOpening.size() || !std::equal(kOpening.begin(), kOpening.end(), all.begin())) {
      ADD_FAILURE() << "the opening steps differ";
      return all;
    }
    return Steps(all.begin() + kOpening.size(), all.end());
  }
  int Starts() {
    int n = 0;
    for (const auto& c : proc_->calls) n += c.kind == "start";
    return n;
  }
  std::filesystem::path viewer_;
  desktop::ScopedSimulation desk_;
};

struct BranchCase {
  const char* name;
  std::function<Movie(test::PreviewTest&)> entry;
  Steps steps;
  std::set<std::string> timers;
  bool slider = false;  // "Show Slider Control" checked when the preview starts
};

Movie Flagged(Movie m, void (Movie::*set)(const bool&)) {
  (m.*set)(true);
  return m;
}

TEST_F(Dispatcher, EachBackEndRunsItsStepsInOrderAndLeavesOnlyItsTimersOn) {
  const BranchCase cases[] = {
      {"local file", [this](auto&) { return Local("clip.mpg"); },
       Join({"ClearRM", "ShowNormalWMP", "Displaymovieinfo", "FadBorder"}, kClose), {"Timer1", "Timer6"}},
      {"outside viewer", [this](auto&) { return Flagged(Local("clip.mpg"), &Movie::IsTrueQT4); },
       {"MCIbas.StopCD", "Med_AudAnim.ClipSource", "ClearRM", "Med_Preview.Release", "ShortPathOf", "Med_Preview.Park",
        "FindMovWindow", "MovieViewer.Start", "EnabledMenus", "Collection", "FraDetsONOFF(False)",
        "DisabAll(True)", "ShowSliderStuff(False)", "gDiscID", "Timer6.Enable"},
       {"Timer6"}},
      {"audio-CD track",
       [](auto&) {
         Movie m;
         m.Path("/dev/sr0/");
         m.MovieName("Track03.cda");
         return m;
       },
       {"Med_previewClear", "Effects.Stopit", "Form1.Hide", "Label2.Caption", "EndAnim", "ClearRM", "Med_Preview.Park",
        "Med_AudAnim.AudioMuted", "Med_previewClear", "frmVyroWeb.Unload", "FadBorder", "AudioDisplayMode(CD)",
        "Displaymovieinfo", "DisabAll(True)", "mnu_Audio.Uncheck", "NewUserSlider", "Details", "mnu_CDDBIDNow",
        "Med_AudAnim.AudioMuted", "Label2.Click", "Displaymovieinfo", "ShowSliderStuff(False)", "Timers.Enable"},
       // A new user gets the slider, and a track has one: its timer runs.
       {"Timer1", "Timer5", "Timer6"}},
      {"local RealMedia", [this](auto&) { return Flagged(Local("clip.rm"), &Movie::IsTrueRM); },
       Join({"Med_previewClear", "Med_AudAnim.Clear", "ShowRMFormat", "Displaymovieinfo", "FadBorder"}, kClose),
       {"Timer1", "Timer6"}},
      // The video area's layout shows a wanted slider for the clip, and the slider's timer runs.
      {"local RealMedia, slider shown", [this](auto&) { return Flagged(Local("clip.rm"), &Movie::IsTrueRM); },
       Join({"Med_previewClear", "Med_AudAnim.Clear", "ShowRMFormat", "Displaymovieinfo", "FadBorder"}, kClose),
       {"Timer1", "Timer5", "Timer6"}, true},
      {"local web page", [this](auto&) { return Flagged(Local("page.htm"), &Movie::IsHTML); },
       Join({"ClearRM", "Med_Preview.ClipSource", "ShowWeb", "Details"}, kClose), {"Timer1", "Timer6"}},
      // The branch itself switches only Timer6 on; the RealMedia preview's layout of the video
      // area restarts the status refresh.
      {"RealMedia stream", [](auto&) { return Flagged(Address("http://127.0.0.1/a.rm"), &Movie::IsTrueRM); },
       {"Med_Preview.ClipSource", "MCIbas.StopCD", "Med_previewClear", "Med_AudAnim.Clear", "ShowRMFormat",
        "Displaymovieinfo", "DisabAll(True)", "filList.Focus", "ShowSliderStuff(False)", "RealAudio1.277", "StatusTick",
        "Timer6.Enable"},
       {"Timer1", "Timer6"}},
      {"web address", [](auto&) { return Flagged(Address("http://127.0.0.1/page.html"), &Movie::IsHTML); },
       {"Med_Preview.ClipSource", "Med_previewClear", "ClearRM", "ShowWeb", "Details", "DisabAll(True)", "filList.Focus",
        "Timer6.Enable"},
       {"Timer6"}},
      {"stream", [](auto&) { return Address("http://127.0.0.1/live.asf"); }, Join({"ClearRM", "ShowStreamWMP"}, kClose),
       {"Timer1", "Timer6"}},
      {"dead stream", [](auto&) { return Address("http://127.0.0.1/dead.asf"); },
       {"ClearRM", "ShowStreamWMP", "StreamFailed", "FraDetsONOFF(False)", "DisabAll(True)"},
       // The address failed while the player waited for it: the video area's layout after the
       // waits restarts the status refresh, and switching the slider off restarts the command
       // timer.
       {"Timer1", "Timer6"}},
  };
  // The RealMedia clip opens: its length is known when the details are filled, so its slider stays.
  world_.addClip(QString::fromStdString((media_ / "clip.rm").string()), {});
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetEntries({c.entry(*this), Local("clip.avi")});
    MainForm().SetChecked(menus::mnu_ShowSlider, c.slider);
    MainForm().StatusTick = 7;
    MainForm().Timer1.start(1000);
    MainForm().Timer3.start(1000);
    MainForm().Timer5.start(1000);
    MainForm().Timer7.start(1000);
    // The layout's Play sprite sets the CD flag too; the CD is stopped when it is set.
    gCDPlaying = false;
    // While the entry is prepared every timer is off.
    bool allOffWhilePrepared = false;
    MainForm().PreviewStepHook = [&](const std::string& name) {
      trace.push_back(name);
      if (name == "filList.Select") allOffWhilePrepared = RunningTimers().empty();
    };
    EXPECT_EQ(Branch(Preview(1)), c.steps);
    EXPECT_TRUE(allOffWhilePrepared);
    EXPECT_EQ(RunningTimers(), c.timers);
    EXPECT_EQ(MainForm().filList->currentRow(), 0);
  }
}

// A clip left in the animation player while it is hidden (where the animation's end leaves it
// loaded) goes whatever the next entry is, and the player is parked; a RealMedia entry lets its
// sound back on.
TEST_F(Dispatcher, EveryKindOfEntryEmptiesTheAnimationPlayer) {
  struct Case {
    const char* name;
    std::function<Movie()> entry;
    bool muted;
  };
  const Case cases[] = {
      {"local file", [this] { return Local("clip.mpg"); }, true},
      {"outside viewer", [this] { return Flagged(Local("clip.mpg"), &Movie::IsTrueQT4); }, true},
      {"local RealMedia", [this] { return Flagged(Local("clip.rm"), &Movie::IsTrueRM); }, false},
      {"RealMedia stream", [] { return Flagged(Address("http://127.0.0.1/a.rm"), &Movie::IsTrueRM); }, false},
  };
  world_.addClip(QString::fromStdString((media_ / "clip.rm").string()), {});
  media::MediaPlayer* anim = MainForm().Med_AudAnim;
  ASSERT_NE(anim, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEntries({c.entry(), Local("clip.avi")});
    anim->hide();
    shell::SetLeft(anim, 1800);
    anim->setAudioMuted(true);
    anim->setClipSource(QString::fromStdString((media_ / "clip.avi").string()));
    ASSERT_FALSE(anim->ClipSource().isEmpty());
    Preview(1);
    EXPECT_TRUE(anim->ClipSource().isEmpty());
    EXPECT_EQ(shell::Left(anim), 20000);
    EXPECT_EQ(anim->AudioMuted(), c.muted);
  }
}

// The remote's clouds clip runs ("Animate the Remote Control" ticked): a local preview takes it away
// with the rest (the slider's layout hides its window) and, outside mini mode with the command still
// ticked, starts the remote's animation again at its end, the sprites now that the clouds window is
// hidden. The animation player is left paused, hidden, empty and below the window.
TEST_F(Dispatcher, ALocalPreviewStartsTheRemotesAnimationAgain) {
  struct Case {
    const char* what;
    bool ticked, mini;
    bool spritesAfter;
  };
  const Case cases[] = {
      {"ticked", true, false, true},
      {"not ticked", false, false, false},
      {"mini mode", true, true, false},
  };
  FrmFileOpen& f = MainForm();
  world_.addClip(QString::fromStdString((prog_ / "Cloud.m1v").string()), {});
  SetEntries({Local("clip.mpg"), Local("clip.avi")});
  // The sound card has an output meter: without one the sprites' timer stops itself at its first
  // tick, and on a slow machine it could tick before the check below.
  mixer_->addControl(mixer::kDstSpeakers, mixer::kPeakMeter, 0, 32768);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteControl().Show();
    RemoteAnimation().Start(true);
    ASSERT_TRUE(Clouds().Visible());
    f.SetChecked(menus::mnu_AniRC, c.ticked);
    gMiniMode = c.mini;
    f.Med_AudAnim->setClipSource(QString::fromStdString((media_ / "clip.avi").string()));
    f.Med_AudAnim->StartPlayback();
    Preview(1);
    gMiniMode = false;
    EXPECT_EQ(EffectsWindow().Visible(), c.spritesAfter);
    EXPECT_EQ(EffectsWindow().Timer2.isActive(), c.spritesAfter);
    EXPECT_TRUE(f.Med_AudAnim->isHidden());
    EXPECT_TRUE(f.Med_AudAnim->ClipSource().isEmpty());
    EXPECT_EQ(shell::Top(f.Med_AudAnim), 12000);
    Clouds().EmptyPlayer();
    Clouds().Hide();
    RemoteAnimation().Stopit();
  }
}

TEST_F(Dispatcher, IsForcedChangesNothing) {
  for (bool viewer : {false, true}) {
    Movie m = Local("clip.mpg");
    m.IsTrueQT4(viewer);
    SetEntries({m, Local("clip.avi")});
    gCDPlaying = false;
    const Steps unforced = Preview(1, false);
    const auto timers = RunningTimers();
    const QString source = MainForm().Med_Preview->ClipSource();
    gCDPlaying = false;
    const Steps forced = Preview(1, true);
    EXPECT_EQ(forced, unforced);
    EXPECT_EQ(RunningTimers(), timers);
    EXPECT_EQ(MainForm().Med_Preview->ClipSource(), source);
  }
}

// The command poll runs on over an empty collection: a file handed over later is not kept waiting.
TEST_F(Dispatcher, AnEmptyCollectionParksThePlayersAndStartsThePromptsPulseAndTheCommandPoll) {
  SetEntries({});
  MainForm().Timer1.start(1000);
  MainForm().Timer6.start(1000);
  world_.clearCalls();
  EXPECT_EQ(Preview(1), (Steps{"Frm_Position.Unload", "Effects.Stopit", "HideMarks", "EndAnim", "Med_AudAnim.ClipSource",
                               "Timers.Disable", "filList.Hide", "Med_Preview.Park", "PosNoVid", "Timer2.Enable",
                               "Timer6.Enable", "RealAudio1.Park", "filList.Clear"}));
  EXPECT_EQ(RunningTimers(), (std::set<std::string>{"Timer2", "Timer6"}));
  EXPECT_FALSE(MainForm().filList->isVisible());
  EXPECT_EQ(shell::Left(MainForm().Med_Preview), 20000);
  EXPECT_EQ(shell::Left(MainForm().RealAudio1), 20000);
  EXPECT_FALSE(world_.called("open"));
  EXPECT_FALSE(world_.called("play"));
}

TEST_F(Dispatcher, APreviewClosesTheDirectPositionDialogFirst) {
  SetEntries({Local("clip.mpg"), Local("clip.avi")});
  FrmFileOpen& f = MainForm();
  QPointer<transport::FrmPosition> dialog = f.Frm_Position();
  dialog->show();
  bool closedFirst = false;
  f.PreviewStepHook = [&](const std::string& name) {
    trace.push_back(name);
    if (name == "Effects.Stopit" && !closedFirst) closedFirst = dialog && !dialog->isVisible();
  };
  Preview(1);
  EXPECT_TRUE(closedFirst);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

TEST_F(Dispatcher, AShowsCoverWindowIsRemovedBeforeAnythingElse) {
  SetEntries({Local("clip.mpg"), Local("clip.avi")});
  FrmFileOpen& f = MainForm();
  f.ShowActive = true;
  Cover().Med_Saver->setClipSource(QString::fromStdString(media_.string() + "/clip.mpg"));
  Cover().Show();
  f.TimePlayShow.start(1000);
  bool coverGoneBeforeEffects = false;
  f.PreviewStepHook = [&](const std::string& name) {
    trace.push_back(name);
    if (name == "Effects.Stopit") coverGoneBeforeEffects = LoadedCover() == nullptr;
  };
  const Steps steps = Preview(1);
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(Steps(steps.begin(), steps.begin() + 5),
            (Steps{"Frm_Position.Unload", "frmCover.Med_Saver.ClipSource", "frmCover.Unload", "ShowActive",
                   "TimePlayShow.Disable"}));
  EXPECT_TRUE(coverGoneBeforeEffects);
  EXPECT_EQ(LoadedCover(), nullptr);
  EXPECT_FALSE(f.ShowActive);
  EXPECT_FALSE(f.TimePlayShow.isActive());
}

TEST_F(Dispatcher, AnAddressMarkedForTheViewerGoesToTheViewer) {
  SetEntries({Flagged(Address("http://127.0.0.1/live.asf"), &Movie::IsTrueQT4), Local("clip.avi")});
  const Steps steps = Branch(Preview(1));
  EXPECT_NE(std::find(steps.begin(), steps.end(), "MovieViewer.Start"), steps.end());
  EXPECT_EQ(std::find(steps.begin(), steps.end(), "ShowStreamWMP"), steps.end());
  ASSERT_EQ(Starts(), 1);
  EXPECT_EQ(proc_->calls.back().args, (std::vector<std::string>{"http://127.0.0.1/live.asf"}));
}

TEST_F(Dispatcher, AFailingStepIsSkippedAndTheStepsAfterItRun) {
  SetEntries({Local("clip.mpg"), Local("clip.avi")});
  failStep = "ShowNormalWMP";
  gCDPlaying = false;
  const Steps steps = Branch(Preview(1));
  EXPECT_EQ(steps, Join({"ClearRM", "ShowNormalWMP", "Displaymovieinfo", "FadBorder"}, kClose));
  EXPECT_EQ(RunningTimers(), (std::set<std::string>{"Timer1", "Timer6"}));
}

// The viewer gets the file's absolute path as its one argument, whatever the name holds: no shell
// and no command line ever see it. A file that is not there starts nothing.
TEST_F(Dispatcher, TheViewerGetsTheAbsolutePathAsItsOneArgumentAndNothingForAMissingFile) {
  const std::filesystem::path folder = dir_.path() / "my movies";
  std::filesystem::create_directories(folder);
  const std::string name = "-a clip; with $(blanks).mov";
  std::ofstream(folder / name) << "x";
  Movie odd;
  odd.Path(folder.string() + "/");
  odd.MovieName(name);
  odd.IsTrueQT4(true);
  Movie missing = odd;
  missing.MovieName("gone.mov");
  SetEntries({odd, missing});
  Preview(1);
  ASSERT_EQ(Starts(), 1);
  EXPECT_EQ(proc_->calls.back().program, viewer_.string());
  EXPECT_EQ(proc_->calls.back().args, (std::vector<std::string>{(folder / name).string()}));
  Preview(2);
  EXPECT_EQ(Starts(), 1);
}

TEST_F(Dispatcher, AViewerWindowAlreadyShowingTheFileIsRaisedAndNoSecondViewerStarts) {
  SetEntries({Flagged(Local("clip.mpg"), &Movie::IsTrueQT4), Flagged(Local("clip.avi"), &Movie::IsTrueQT4)});
  Preview(1);
  ASSERT_EQ(Starts(), 1);
  // The viewer's window is up: by its full title for the first file, without the extension for
  // the second.
  const auto first = desk_->addWindow("clip.mpg - VyroPlayer Vyro");
  desk_->addWindow("some other window");
  Preview(1);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(desk_->calls.back(), (desktop::SimulatedBackend::Call{"raise", "", first}));
  Preview(2);
  EXPECT_EQ(Starts(), 2);
  const auto second = desk_->addWindow("clip - VyroPlayer Vyro");
  Preview(2);
  EXPECT_EQ(Starts(), 2);
  EXPECT_EQ(desk_->calls.back(), (desktop::SimulatedBackend::Call{"raise", "", second}));
}

TEST_F(Dispatcher, ACdTrackUnchecksMuteAndIsIdentifiedOncePerCollectionAndNeverWhileAdding) {
  cd::ScopedSimulation discs;
  cd::SimulatedDisc disc;
  disc.trackStartFrames = {150, 13650, 32175, 34425, 38925, 47935};
  disc.leadOutFrame = 53935;
  discs->addDrive("/dev/sr0/", disc);
  mci::ScopedSimulation clock;  // made after the disc, so the device closes before the disc goes
  Movie track;
  track.Path("/dev/sr0/");
  track.MovieName("Track05.cda");
  SetEntries({track, Local("clip.avi")});
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_Audio, true);
  gAddingMedia = true;
  Preview(1);
  EXPECT_FALSE(f.Checked(menus::mnu_Audio));
  EXPECT_TRUE(gCDPlaying);
  EXPECT_FALSE(f.CDIdentTried);
  gAddingMedia = false;
  Preview(1);
  EXPECT_TRUE(f.CDIdentTried);
}

TEST_F(Dispatcher, ASoundFileSetsUpTheAudioDisplayByTheAutomaticAnimationSetting) {
  FrmFileOpen& f = MainForm();
  for (bool autoAnim : {true, false}) {
    SCOPED_TRACE(autoAnim);
    gSettings.CDAutoAnim(autoAnim);
    SetEntries({Local("tone.mp3"), Local("clip.avi")});
    gAudioDisplayOn = false;
    Preview(1);
    EXPECT_EQ(gAudioDisplayOn, autoAnim);
    EXPECT_FALSE(f.Label2->isHidden());
    EXPECT_FALSE(f.Lbl_Pos->isHidden());
  }
  // A video file takes the audio display down.
  SetEntries({Local("clip.mpg"), Local("clip.avi")});
  gSettings.CDAutoAnim(true);
  gAudioDisplayOn = true;
  Preview(1);
  EXPECT_FALSE(gAudioDisplayOn);
}

// The player is hidden while a local clip loads: the layout's place is where it shows again, in
// either details mode; a RealAudio sound file, whose video area the layout parks, stays hidden.
TEST_F(Dispatcher, ALocalClipShowsThePlayerWhereTheLayoutPutsIt) {
  FrmFileOpen& f = MainForm();
  for (bool minimal : {false, true}) {
    SCOPED_TRACE(minimal);
    f.SetChecked(menus::mnu_AllDetOff, minimal);
    SetEntries({Local("clip.mpg"), Local("song.ra")});
    Preview(1);
    EXPECT_FALSE(f.Med_Preview->isHidden());
    EXPECT_LT(shell::Left(f.Med_Preview), 20000);
    Preview(2);
    EXPECT_TRUE(f.Med_Preview->isHidden());
    EXPECT_EQ(shell::Left(f.Med_Preview), 20000);
  }
}

TEST_F(Dispatcher, ALoopingEntryRepeatsWithoutEndWhetherOrNotPreviewsLoop) {
  // The preview plays a looping entry without end, and any other once unless "Loop Movie
  // Previews" is ticked; unticking it leaves a looping entry repeating.
  FrmFileOpen& f = MainForm();
  ASSERT_FALSE(f.Checked(menus::mnu_Looping));
  Movie looped = Local("clip.mpg");
  looped.LoopForever(true);
  SetEntries({looped, Local("clip.mpg")});
  Preview(1);
  EXPECT_EQ(f.Med_Preview->PlayCount(), media::MediaPlayer::kEndlessRepeat);
  for (bool ticked : {true, false}) {
    f.Action(menus::mnu_Looping)->trigger();
    ASSERT_EQ(f.Checked(menus::mnu_Looping), ticked);
    EXPECT_EQ(f.Med_Preview->PlayCount(), media::MediaPlayer::kEndlessRepeat) << ticked;
  }
  Preview(2);
  EXPECT_EQ(f.Med_Preview->PlayCount(), 1);
  f.Action(menus::mnu_Looping)->trigger();
  Preview(2);
  EXPECT_EQ(f.Med_Preview->PlayCount(), media::MediaPlayer::kEndlessRepeat);
  f.Action(menus::mnu_Looping)->trigger();
  EXPECT_EQ(f.Med_Preview->PlayCount(), 1);
}

}  // namespace
}  // namespace vyro
