// A looping entry in the main window on a real X display (run under Xvfb) with libmpv, worked as a
// user works it: a 4 s clip set to "Loop section forever" in the media settings window (its whole
// clip is the section) plays round and round when its row is clicked, when the row before it ends
// and the preview moves on to it, and after the program has been closed and started again; the
// next row never starts. "Loop Movie Previews" stays unticked throughout.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "settings_windows/custsize.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using settings_windows::Custsize;

constexpr int kLoopedRow = 1;

void ClickRow(int row) {
  QListWidget* list = MainForm().filList;
  ASSERT_TRUE(list && list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

// The looped clip is on its row in the preview.
bool LoopedClipShows() {
  FrmFileOpen& f = MainForm();
  return f.filList->currentRow() == kLoopedRow && f.Med_Preview->ClipSource().endsWith(QLatin1String("join_blue.mpg"));
}

// What the preview did while it was sampled: how often it went back to its start after playing
// near its end, and whether anything else came on.
struct Watched {
  int wraps = 0;
  bool rowLeft = false;
  std::vector<double> samples;
};

// Samples the preview between the window's events until the looped clip has come to its end and
// gone back to its start `times` times, or the preview has left its row, or 60 s have passed
// (however loaded the machine).
Watched WatchLoopedRow(int times) {
  Watched w;
  double last = -1, peak = 0;
  test::waitFor(
      [&] {
        if (!LoopedClipShows()) {
          w.rowLeft = true;
          return true;
        }
        const double t = MainForm().Med_Preview->PlayPositionSeconds();
        w.samples.push_back(t);
        peak = std::max(peak, t);
        if (last >= 0 && t < last - 1.0) {
          if (peak > 3.5) ++w.wraps;  // it had come to the clip's end (3.96 s)
          peak = t;
        }
        last = t;
        return w.wraps >= times;
      },
      60000);
  return w;
}

void ExpectLoops(const char* how) {
  SCOPED_TRACE(how);
  ASSERT_TRUE(test::waitFor(LoopedClipShows, 30000));
  const Watched w = WatchLoopedRow(2);
  EXPECT_FALSE(w.rowLeft) << "the next row started";
  EXPECT_GE(w.wraps, 2) << ::testing::PrintToString(w.samples);
  EXPECT_EQ(MainForm().filList->currentRow(), kLoopedRow);
}

TEST(LoopedEntry, TheWholeClipLoopedAsASectionPlaysRoundAndRoundInTheMainWindow) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  test::ScopedRealDialogs dlg;
  media::mpvSettings().audioOutput = QStringLiteral("null");
  gMovies.Clear();
  gSettings = Vyro2();
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  ASSERT_FALSE(MainForm().Checked(menus::mnu_Looping));

  // The 4 s clip between two others.
  for (const char* name : {"clip.mpg", "join_blue.mpg", "clip_part2.mpg"}) MainForm().AddMoviesm(test::mediaFile(name).string());
  ASSERT_EQ(gMovies.Count(), 3);

  // Its row, then Media Settings, Loop\Edit, "Loop section forever", Done.
  ClickRow(kLoopedRow);
  ASSERT_TRUE(test::waitFor([] { return MainForm().Med_Preview->ClipSource().endsWith(QLatin1String("join_blue.mpg")); }));
  bool chosen = false;
  test::WhenShown<Custsize>([&chosen](Custsize* c) {
    for (QAction* a : c->Toolbar1->actions())
      if (a->text() == QLatin1String("Loop\\Edit")) QTest::mouseClick(c->Toolbar1->widgetForAction(a), Qt::LeftButton);
    QRadioButton* loopSection = c->Option1[3];
    if (loopSection->isVisible()) {
      QTest::mouseClick(loopSection, Qt::LeftButton);
      chosen = loopSection->isChecked();
    }
    for (QAction* a : c->Toolbar1->actions())
      if (a->text() == QLatin1String("Done")) QTest::mouseClick(c->Toolbar1->widgetForAction(a), Qt::LeftButton);
  });
  MainForm().Action(menus::mnu_Settings)->trigger();
  ASSERT_TRUE(chosen);
  ASSERT_TRUE(gMovies.Item(kLoopedRow + 1).LoopForever());
  EXPECT_TRUE(MainForm().filList->item(kLoopedRow)->text().endsWith(QLatin1String("<<Looped>>")));

  // A click on its row.
  ClickRow(kLoopedRow);
  ExpectLoops("its row clicked");

  // The row before it plays to its end, and the preview moves on to it.
  ClickRow(kLoopedRow - 1);
  ASSERT_TRUE(test::waitFor([] { return MainForm().Med_Preview->ClipSource().endsWith(QLatin1String("clip.mpg")); }));
  ExpectLoops("moved on to");

  // Saved, closed and started again: the collection file keeps the looping.
  ASSERT_TRUE(SubMain::WriteINI(prog.string() + "/", "VyroView.INI"));
  test::EndProgramRun();
  gMovies.Clear();
  gSettings = Vyro2();
  SubMain::Main({}, dir.path().string());
  ASSERT_TRUE(test::waitFor([] { return MainForm().isVisible() && MainForm().filList->count() == 3 && !gStartupPending; }, 30000));
  ASSERT_EQ(gMovies.Count(), 3);
  ASSERT_TRUE(gMovies.Item(kLoopedRow + 1).LoopForever());
  // The start previews the first entry; then the looped one's row is clicked.
  ASSERT_TRUE(test::waitFor([] { return MainForm().Med_Preview->ClipSource().endsWith(QLatin1String("clip.mpg")); }));
  ClickRow(kLoopedRow);
  ExpectLoops("after a new start");
  test::EndProgramRun();
}

}  // namespace
}  // namespace vyro
