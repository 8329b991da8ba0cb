// The outside viewer's calls on the simulated processes and desktop: the question and its
// answers, the 2 s rule on an injected clock, the argument vector, the confirmation, the search.
#include "platform/desktop/desktop.h"
#include "playback/preview_fixture.h"
#include "shell/windows.h"
#include "store/message_window.h"

#include <QCheckBox>
#include <QPushButton>

#include <fstream>

#include <sys/stat.h>

namespace vyro {
namespace {

// The fixture drives PreviewQT4OnAdd without a real viewer or real time. A file named like the
// viewer stands in prog_, proc_ records the runs, and every run moves clock_ on by runMs. A test
// sets yes, tick and runMs before the call and reads asked and Runs() after it.
class ViewerCalls : public test::PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    viewer_ = prog_ / "VyroMovieViewer";
    std::ofstream(viewer_) << "#!/bin/sh\n";
    ::chmod(viewer_.c_str(), 0755);
    file_ = (dir_.path() / "a movie.mov").string();
    std::ofstream(file_) << "x";
    // Both flags are global and outlive a test. They are reset here and again in TearDown, since a
    // ticked answer left behind would keep the question from coming up in the next test.
    gUseMovViewer = false;
    gMovQuestionOff = false;
    FrmFileOpen& f = MainForm();
    // The viewer runs for runMs of the clock the preview reads.
    f.SetPreviewClock([this] { return clock_; }, [] {});
    // The simulated run takes no real time: it adds runMs to the clock that the preview reads and
    // gives 0 as its result.
    proc_->onWait = [this](const process::SimulatedBackend::Call&) -> std::optional<int> {
      clock_ += runMs;
      return 0;
    };
    // The box is ticked before the button is clicked, so the tick is already set when the answer
    // is given.
    f.AskViewerQuestion = [this](QuestionFrm& q) {
      ++asked;
      if (tick) q.Check1->click();
      (yes ? q.Command1 : q.Command2)->click();
    };
  }
  void TearDown() override {
    gUseMovViewer = false;
    gMovQuestionOff = false;
    PreviewTest::TearDown();
  }
  int Runs() {
    int n = 0;
    for (const auto& c : proc_->calls) n += c.kind == "wait";
    return n;
  }

  std::filesystem::path viewer_;
  std::string file_;
  int64_t clock_ = 1'000'000;
  int64_t runMs = 5000;
  int asked = 0;
  bool yes = true, tick = false;
};

TEST_F(ViewerCalls, TheViewerCountsAsShownWhenItStayedOpenTwoSeconds) {
  // The limit is inclusive: 1999 ms does not count and 2000 ms does. clock_ is not set back
  // between cases, so the third run goes from 1,001,500 to 1,003,499 and the result has to come
  // from the difference.
  const struct {
    int64_t ms;
    bool shown;
  } cases[] = {{0, false}, {1500, false}, {1999, false}, {2000, true}, {60000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    runMs = c.ms;
    EXPECT_EQ(MainForm().PreviewQT4OnAdd(file_), c.shown);
  }
  // All five cases ran the viewer; a run that is too short changes the result, not whether it is
  // started.
  ASSERT_EQ(Runs(), 5);
  EXPECT_EQ(proc_->calls.back().program, viewer_.string());
  EXPECT_EQ(proc_->calls.back().args, (std::vector<std::string>{file_}));
}

TEST_F(ViewerCalls, NoRunsNothingAndShowsTheWindowAgain) {
  yes = false;
  FrmFileOpen& f = MainForm();
  RemoteControl().Show();
  EXPECT_FALSE(f.PreviewQT4OnAdd(file_));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Runs(), 0);
  EXPECT_TRUE(f.isVisible());
}

// "Don't display this message again" keeps the answer it was given with: a No stays No.
TEST_F(ViewerCalls, ATickedNoStaysNoForLaterImports) {
  yes = false;
  tick = true;
  // The first call asks and gets the ticked No. The second has to return false from the kept
  // answer, which asked staying at 1 proves.
  EXPECT_FALSE(MainForm().PreviewQT4OnAdd(file_));
  EXPECT_FALSE(MainForm().PreviewQT4OnAdd(file_));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Runs(), 0);
}

TEST_F(ViewerCalls, ATickedYesRunsTheViewerWithoutAskingAgain) {
  tick = true;
  EXPECT_TRUE(MainForm().PreviewQT4OnAdd(file_));
  EXPECT_TRUE(MainForm().PreviewQT4OnAdd(file_));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Runs(), 2);
}

TEST_F(ViewerCalls, AMissingFileStartsNothing) {
  EXPECT_FALSE(MainForm().PreviewQT4OnAdd((dir_.path() / "gone.mov").string()));
  EXPECT_EQ(Runs(), 0);
}

TEST_F(ViewerCalls, TheRemoteControlThatWasUpIsUpAgain) {
  FrmFileOpen& f = MainForm();
  // The entry starts unchecked, so the check at the end cannot pass on a state that was there
  // before.
  f.SetChecked(menus::mnu_Easy, false);
  RemoteControl().Show();
  bool hiddenWhileRunning = false;
  // This replaces the fixture's handler, because the windows can only be looked at while the run
  // lasts. It still has to advance clock_, or the run would measure 0 ms and not count as shown.
  proc_->onWait = [&](const process::SimulatedBackend::Call&) -> std::optional<int> {
    hiddenWhileRunning = !RemoteControl().Visible() && !f.isVisible();
    clock_ += runMs;
    return 0;
  };
  EXPECT_TRUE(f.PreviewQT4OnAdd(file_));
  EXPECT_TRUE(hiddenWhileRunning);
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_TRUE(f.Checked(menus::mnu_Easy));
}

TEST_F(ViewerCalls, AConfirmedViewerEntryIsMarkedAndARefusedOneKept) {
  SetEntries({Local("clip.mpg"), Local("clip.avi")});
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(0);
  // The same entry is asked about twice: the No must leave it unmarked, so that the Yes afterwards
  // is what marks it.
  dlg_->queueAnswer(dialogs::No);
  EXPECT_FALSE(f.DidPlayAdd());
  EXPECT_FALSE(gMovies.Item(1).IsTrueQT4());
  dlg_->queueAnswer(dialogs::Yes);
  EXPECT_TRUE(f.DidPlayAdd());
  const Movie& m = gMovies.Item(1);
  EXPECT_TRUE(m.IsTrueQT4());
  EXPECT_EQ(m.DurationTime().toString(), "N/A");
  EXPECT_EQ(m.LoopEnd().toString(), "N/A");
  EXPECT_EQ(m.DurationFrames().toString(), "N/A");
  EXPECT_EQ(m.LoopStart().toDouble(), 0);
  EXPECT_FALSE(m.LoopForever());
  EXPECT_EQ(dlg_->calls.back().prompt, "Did the Movie / Image display Correctly ?\r\n");
  EXPECT_EQ(dlg_->calls.back().title, "Correct QuickTime Playback");
  EXPECT_EQ(dlg_->calls.back().style, dialogs::YesNo);
}

TEST_F(ViewerCalls, TheViewerWindowIsFoundByEitherTitleAndRaised) {
  desktop::ScopedSimulation desk;
  FrmFileOpen& f = MainForm();
  EXPECT_FALSE(f.FindMovWindow("clip.mov"));
  const auto bare = desk->addWindow("clip - VyroPlayer Vyro");
  // The blanks around the name are dropped, and the window is found by the name without its
  // extension. Once the window with the full name exists too, the search below has to raise that
  // one, although the bare title is still there.
  EXPECT_TRUE(f.FindMovWindow("  clip.mov "));
  EXPECT_EQ(desk->calls.back(), (desktop::SimulatedBackend::Call{"raise", "", bare}));
  const auto full = desk->addWindow("clip.mov - VyroPlayer Vyro");
  EXPECT_TRUE(f.FindMovWindow("clip.mov"));
  EXPECT_EQ(desk->calls.back(), (desktop::SimulatedBackend::Call{"raise", "", full}));
  // A name too short to have an extension is only looked for whole.
  EXPECT_FALSE(f.FindMovWindow("ab"));
  desk->present = false;
  EXPECT_FALSE(f.FindMovWindow("clip.mov"));
}

TEST_F(ViewerCalls, ExecuteAndWaitGivesTheArgumentsAsTheyAre) {
  // The blank, the semicolon and the $(d) would be split or expanded by a shell. They must arrive
  // as three unchanged elements.
  MainForm().ExecuteAndWait("/usr/bin/prog", {"-x", "a b; c", "$(d)"});
  ASSERT_EQ(proc_->calls.size(), 1u);
  EXPECT_EQ(proc_->calls[0].kind, "wait");
  EXPECT_EQ(proc_->calls[0].program, "/usr/bin/prog");
  EXPECT_EQ(proc_->calls[0].args, (std::vector<std::string>{"-x", "a b; c", "$(d)"}));
}

}  // namespace
}  // namespace vyro
