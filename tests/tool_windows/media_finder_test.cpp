// The media finder over a generated tree, with a scripted add routine.
#include "tool_windows/media_finder.h"
#include "store/logo.h"
#include "tools_fixture.h"

#include "base/file_names.h"
#include "platform/mediaplayer/mediaplayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using tool_windows::FrmMediaFind;

// Runs the media finder window over a small tree on disk and checks what it lists, shows, plays
// and adds. Each window test hands Drive a script for the finder, then opens the finder through
// mnu_MediaFind_Click; the script points the window at the tree, searches, and ends with a click
// on Command3. What the script leaves in captured variables, and the message boxes recorded in
// dlg_, are checked after the menu call returns, so those variables must outlive it. The last test
// works on the result list and its filler directly, without the finder.
class MediaFinder : public test::ToolsWindowTest {
 protected:
  void SetUp() override {
    ToolsWindowTest::SetUp();
    // The trailing slash matters: P() appends relative names straight to it, and the folder names
    // the finder reports end in a slash too.
    root_ = tree_.path().string() + "/";
    for (const char* f : {"b.mpg", "A.AVI", "c.Mp3", "note.txt", "z.rm", "y.WAV", "x.asf"})
      test::writeFile(tree_ / f, "x");
    fs::create_directories(tree_ / "sub" / "deeper");
    test::writeFile(tree_ / "sub" / "CLIP.AVI", "x");
    test::writeFile(tree_ / "sub" / "deeper" / "d.mpg", "x");
    fs::create_directories(tree_ / ".hidden");
    test::writeFile(tree_ / ".hidden" / "secret.avi", "x");
    // A folder named like a clip plays two parts: it is listed as a match itself, and it is
    // searched, which gives x.avi/inner.wav.
    fs::create_directories(tree_ / "x.avi");
    test::writeFile(tree_ / "x.avi" / "inner.wav", "x");
    // The link points back at the top of the tree, so a walk that followed it would meet the same
    // files again under sub/loop/. The expected lists hold no such path.
    fs::create_directory_symlink(tree_.path(), tree_ / "sub" / "loop");
  }
  // Searches the tree in a finder window `f`.
  void UseTree(FrmMediaFind& f) {
    f.Drive1->addItem(QString::fromStdString(root_));
    // The new entry is the last one, so its index is the count less one; the drives the window
    // listed for itself stay in the box unused.
    f.Drive1->setCurrentIndex(f.Drive1->count() - 1);
  }
  std::vector<std::string> Results(FrmMediaFind& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.ResultCount(); ++i) out.push_back(f.ResultPath(i));
    return out;
  }
  std::string P(const std::string& rel) { return root_ + rel; }

  test::TempDir tree_;
  std::string root_;
};

TEST_F(MediaFinder, ListsMatchesGroupedByKindAndShowsTheCountAndPattern) {
  SetCollection({{media_.string() + "/", "clip.mpg"}, {media_.string() + "/", "clip.avi"}}, 1);
  bool mainHidden = false;
  Drive<FrmMediaFind>([&](FrmMediaFind& f) {
    // Visibility is sampled here, while the finder is open, because the main window is back by the
    // time the menu call returns.
    mainHidden = !MainForm().isVisible();
    UseTree(f);
    for (QPushButton* b : {f.Command1, f.Command2, f.Command3, f.Command4, f.Command5}) EXPECT_TRUE(b->isEnabled());
    f.Command1_Click();
    // Seven rows come from the top folder, ordered by kind and not by name, then one each from
    // sub/, sub/deeper/ and x.avi/: ten in all. The names keep their own case although the kinds
    // match without regard to it.
    EXPECT_EQ(Results(f), (std::vector<std::string>{P("A.AVI"), P("x.avi"), P("b.mpg"), P("c.Mp3"), P("x.asf"),
                                                    P("y.WAV"), P("z.rm"), P("sub/CLIP.AVI"), P("sub/deeper/d.mpg"),
                                                    P("x.avi/inner.wav")}));
    // The caption counts the matches of every kind but names one pattern, that of the kind
    // searched last.
    EXPECT_EQ(f.Caption(), "            Find File(s): 10 items found matching \"*.rm\"");
    EXPECT_TRUE(f.Command1->isEnabled());
    // Stop was enabled when the window opened, but a finished search leaves it disabled.
    EXPECT_FALSE(f.Command2->isEnabled());
    // The first row is selected.
    EXPECT_EQ(f.List2->currentIndex().row(), 0);

    // No box ticked: nothing, and the pattern "*.mpg".
    for (QCheckBox* c : {f.Chk_AVI, f.Chk_MPEG, f.Chk_ASF, f.Chk_MP3, f.Chk_WAV, f.Chk_RM, f.Chk_JPG}) c->setChecked(false);
    f.Command1_Click();
    EXPECT_EQ(f.ResultCount(), 0);
    EXPECT_EQ(f.Caption(), "            Find File(s): 0 items found matching \"*.mpg\"");
    // With nothing found the status line names the last folder searched.
    EXPECT_EQ(f.Label1->text().toStdString(), "Searching - " + P("x.avi/"));
    // A new search replaces the old rows, so one ticked kind gives exactly one row here.
    f.Chk_MP3->setChecked(true);
    f.Command1_Click();
    EXPECT_EQ(Results(f), std::vector<std::string>{P("c.Mp3")});
    EXPECT_EQ(f.CurrentPattern(), "*.mp3");
    f.Command3->click();
  });
  MainForm().mnu_MediaFind_Click();
  EXPECT_EQ(modalShows_, 1);
  EXPECT_TRUE(mainHidden);
  EXPECT_TRUE(MainForm().isVisible());
  // Entry 1 is previewed, whatever was current before.
  EXPECT_EQ(MainForm().filList->currentRow(), 0);
  // The first entry of the collection is clip.mpg, so that is the file the preview must hold after
  // the finder closes.
  EXPECT_EQ(MainForm().Med_Preview->FileName().toStdString(), media_.string() + "/clip.mpg");
}

TEST_F(MediaFinder, FindsWhatTheMediaLibraryPlaysWithTheKindItPlaysAs) {
  for (const char* f : {"m.MP4", "k.mkv", "w.webm", "s.flac", "o.opus", "a.m4a", "p.png", "q.JPEG", "r.jpg"})
    test::writeFile(tree_ / f, "x");
  Drive<FrmMediaFind>([&](FrmMediaFind& f) {
    UseTree(f);
    EXPECT_TRUE(f.Chk_JPG->isChecked());
    EXPECT_EQ(f.Chk_JPG->text().toStdString(), "JPG");
    // Each case ticks one box. Within a folder the rows follow the extensions of the kind, not the
    // names: r.jpg comes before q.JPEG and p.png, and m.MP4 before k.mkv.
    struct Case {
      QCheckBox* only;
      std::vector<std::string> found;
      std::string pattern;
    } cases[] = {
        {f.Chk_MPEG, {P("b.mpg"), P("m.MP4"), P("k.mkv"), P("w.webm"), P("sub/deeper/d.mpg")}, "*.mpg"},
        {f.Chk_MP3, {P("c.Mp3"), P("a.m4a"), P("o.opus"), P("s.flac")}, "*.mp3"},
        {f.Chk_JPG, {P("r.jpg"), P("q.JPEG"), P("p.png")}, "*.jpg"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.pattern);
      for (QCheckBox* b : {f.Chk_AVI, f.Chk_MPEG, f.Chk_ASF, f.Chk_MP3, f.Chk_WAV, f.Chk_RM, f.Chk_JPG})
        b->setChecked(b == c.only);
      f.Command1_Click();
      EXPECT_EQ(Results(f), c.found);
      EXPECT_EQ(f.CurrentPattern(), c.pattern);
    }
    // With every kind ticked the pictures come before the RealMedia files, which end the search.
    for (QCheckBox* b : {f.Chk_AVI, f.Chk_MPEG, f.Chk_ASF, f.Chk_MP3, f.Chk_WAV, f.Chk_RM, f.Chk_JPG}) b->setChecked(true);
    f.Command1_Click();
    const std::vector<std::string> all = Results(f);
    // The index below subtracts 4 from an unsigned size, so a list that is too short has to stop
    // the script here.
    ASSERT_GE(all.size(), 7u);
    // Three rows follow those of the top folder: sub/CLIP.AVI, sub/deeper/d.mpg and
    // x.avi/inner.wav. The fourth from the end is therefore the last of the top folder, and z.rm
    // there means the pictures came earlier.
    EXPECT_EQ(all[all.size() - 4], P("z.rm"));
    EXPECT_EQ(f.CurrentPattern(), "*.rm");
    f.Command3->click();
  });
  MainForm().mnu_MediaFind_Click();
}

// A file whose name is not UTF-8: its row and the label read as the user reads the name, the
// preview player is given the file by its own bytes, and Add hands the import the same bytes.
TEST_F(MediaFinder, NamesThatAreNotUtf8AreShownAsReadAndPreviewedAndAddedAsTheirBytes) {
  // The bytes FF and FE occur nowhere in valid UTF-8, so this name cannot pass through an ordinary
  // UTF-8 conversion and come back the same.
  const std::string odd = "bad\xff\xfename.mpg";
  test::writeFile(tree_ / odd, "x");
  // The simulated player needs a clip under this name, given in the form NameToQString makes of
  // the bytes, before the finder previews it.
  world_.addClip(NameToQString(P(odd)), media::sim::Clip{});
  std::vector<std::string> added;
  Drive<FrmMediaFind>([&](FrmMediaFind& f) {
    UseTree(f);
    for (QCheckBox* b : {f.Chk_AVI, f.Chk_MPEG, f.Chk_ASF, f.Chk_MP3, f.Chk_WAV, f.Chk_RM, f.Chk_JPG})
      b->setChecked(b == f.Chk_MPEG);
    f.Command1_Click();
    const std::vector<std::string> found = Results(f);
    const auto at = std::find(found.begin(), found.end(), P(odd));
    ASSERT_NE(at, found.end());
    const int row = int(at - found.begin());
    // Each of the two bad bytes is shown as one replacement character, so the text on screen no
    // longer tells which bytes the file has.
    const QString shown = QString::fromStdString(root_) + QString::fromUtf8("bad\uFFFD\uFFFDname.mpg");
    EXPECT_EQ(f.List2->model()->index(row, 0).data().toString(), shown);
    f.List2_Click(row);
    EXPECT_EQ(f.Label1->text(), shown);
    // Turning the player's file name back with QStringToName must give the original bytes, which
    // the text in the label could not do.
    EXPECT_EQ(QStringToName(f.MediaPlayer1->FileName()), P(odd)) << f.MediaPlayer1->PlayerErrorText().toStdString();
    f.AddMovie = [&](const std::string& path) { added.push_back(path); };
    f.SelectRows({row});
    f.Command4->click();
    f.Command3->click();
  });
  MainForm().mnu_MediaFind_Click();
  EXPECT_EQ(added, std::vector<std::string>{P(odd)});
}

TEST_F(MediaFinder, ListsAndFramesTakeTheDisplayColourInTheirFonts) {
  // Red sits in the low byte of the colour number, so 255 becomes #ff0000 in the style sheets and
  // not #0000ff.
  gSettings.DisplayColor("255");  // red
  Drive<FrmMediaFind>([&](FrmMediaFind& f) {
    // The widgets have different classes, so the list needs its element type spelled out; a plain
    // braced list could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{f.List2, f.Drive1, f.Frame3, f.Frame2})
      EXPECT_NE(w->styleSheet().indexOf("color: #ff0000"), -1) << w->objectName().toStdString() << " "
                                                               << w->styleSheet().toStdString();
    EXPECT_EQ(f.Label1->font().pointSizeF(), 10.5);
    EXPECT_TRUE(f.Label1->font().bold() && f.Label1->font().italic());
    EXPECT_EQ(f.Label2->font().pointSizeF(), 10.5);
    EXPECT_EQ(f.picLogo->font().pointSizeF(), 14.25);
    f.Command3->click();
  });
  MainForm().mnu_MediaFind_Click();
}

TEST_F(MediaFinder, StopEndsTheSearchAsACompleteOneEnds) {
  Drive<FrmMediaFind>([&](FrmMediaFind& f) {
    UseTree(f);
    // Stop is pressed from inside the search, at a pause while sub/ is the folder in hand, and
    // just when the button can take a click.
    f.OnPause = [&] {
      if (f.SearchingFolder() == P("sub/") && f.Command2->isEnabled())
        f.Command2->click();
    };
    f.Command1_Click();
    // The folder being read is finished, so sub/CLIP.AVI is listed, but sub/deeper/ and x.avi/ are
    // not entered: 7 + 1 = 8 rows.
    EXPECT_EQ(Results(f), (std::vector<std::string>{P("A.AVI"), P("x.avi"), P("b.mpg"), P("c.Mp3"), P("x.asf"),
                                                    P("y.WAV"), P("z.rm"), P("sub/CLIP.AVI")}));
    EXPECT_EQ(f.Caption(), "            Find File(s): 8 items found matching \"*.rm\"");
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_TRUE(f.Command3->isEnabled());
    f.Command3->click();
  });
  MainForm().mnu_MediaFind_Click();
  ASSERT_EQ(dlg_->calls.size(), 1u);
  EXPECT_EQ(dlg_->calls[0].prompt, "Search Aborted");
  EXPECT_EQ(dlg_->calls[0].title, "Vyro Drive Search");
}

TEST_F(MediaFinder, AddAllAddsEveryRowWithTheAddButtonsDisabledMeanwhile) {
  std::vector<std::string> added;
  Drive<FrmMediaFind>([&](FrmMediaFind& f) {
    UseTree(f);
    f.Command1_Click();
    // The checks in this routine run in the middle of the adding, once for each file, when the
    // buttons must be locked and Stop must serve the adding instead of the search.
    f.AddMovie = [&](const std::string& path) {
      added.push_back(path);
      EXPECT_FALSE(f.Command4->isEnabled());
      EXPECT_FALSE(f.Command5->isEnabled());
      EXPECT_FALSE(f.Command1->isEnabled());
      EXPECT_FALSE(f.Command3->isEnabled());
      EXPECT_TRUE(f.Command2->isEnabled());
      EXPECT_EQ(f.Command2->text().toStdString(), "Stop Adding");
      // A click on Add now does nothing.
      f.Command5->click();
      f.Command4->click();
    };
    f.Command5->click();
    // A nested click that got through would start the adding again from within itself and push the
    // count past ten.
    EXPECT_EQ(added.size(), 10u);
    EXPECT_EQ(added.front(), P("A.AVI"));
    EXPECT_EQ(f.Label1->text().toStdString(), "10 Clips Added.");
    EXPECT_EQ(f.Command2->text().toStdString(), "S&top Search");
    EXPECT_FALSE(f.Command2->isEnabled());
    EXPECT_TRUE(f.Command5->isEnabled());

    // Add Selected, stopped at the second file: that one is added but not counted.
    added.clear();
    // Rows 2, 4 and 6 are b.mpg, x.asf and z.rm in the order the search listed them.
    f.SelectRows({2, 4, 6});
    f.AddMovie = [&](const std::string& path) {
      added.push_back(path);
      // Stop is clicked while x.asf is being added, so z.rm is never handed over and the count
      // stays at the one file finished before.
      if (added.size() == 2) f.Command2->click();
    };
    f.Command4->click();
    EXPECT_EQ(added, (std::vector<std::string>{P("b.mpg"), P("x.asf")}));
    EXPECT_EQ(f.Label1->text().toStdString(), "1 Clips Added ");
    f.Command3->click();
  });
  MainForm().mnu_MediaFind_Click();
  std::vector<std::string> boxes;
  for (const auto& c : dlg_->calls) boxes.push_back(c.prompt);
  // The complete run gives one box. The stopped run gives two, first that it was aborted and then
  // how many clips were counted.
  EXPECT_EQ(boxes, (std::vector<std::string>{"10 Clips added", "Addition of clips Aborted", "1 Clips added"}));
  EXPECT_EQ(dlg_->calls[0].title, "Movies Added to Collection");
  EXPECT_EQ(dlg_->calls[0].style, dialogs::OKOnly + dialogs::Information);
}

// The result list as the search fills it: rows reach the view only when the filler shows them, in
// one step for everything kept since, and each comes out as its folder and name whole.
TEST(FinderResultList, KeptRowsReachTheViewWhenShownAndComeOutWhole) {
  // With a delay of 0, the batches of two and one rows are shown as they come, so finish() has
  // nothing left to insert. With an hour, the first two rows show at once and z.rm waits for
  // finish(), which makes the second insert.
  struct Case {
    int refreshMs;
    size_t insertsBeforeFinish;  // how often the view heard of new rows before the end
    int rowsBeforeFinish;        // and how many it had then
    size_t inserts;              // how often in all
  } cases[] = {
      {0, 2, 3, 2},            // every batch at once; an empty one tells the view nothing
      {3600 * 1000, 1, 2, 2},  // the first batch at once, the rest at the end
  };
  for (const Case& c : cases) {
    tool_windows::ResultList model;
    QListView view;
    view.setModel(&model);
    size_t inserts = 0;
    // Counting the signal shows how often the view was told of new rows, which a row count alone
    // would not reveal.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    const std::string a = "/m\xc3\xbcsic/", b = "/m\xc3\xbcsic/sub folder/";
    const std::string avi = "Clip one.AVI", wav = "\xc3\xa9t\xc3\xa9.wav", rm = "z.rm";
    tool_windows::ListFiller filler(&view, &model, c.refreshMs);
    filler.add(a, {avi, wav});
    filler.add(b, {});
    filler.add(b, {rm});
    // Under the long delay this call must do nothing, since the time since the first showing is
    // far too short.
    filler.refreshIfDue();
    EXPECT_EQ(inserts, c.insertsBeforeFinish) << c.refreshMs;
    EXPECT_EQ(model.rowCount(), c.rowsBeforeFinish) << c.refreshMs;
    filler.finish();
    EXPECT_EQ(inserts, c.inserts) << c.refreshMs;
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.pathText(0), a + avi);
    EXPECT_EQ(model.pathText(1), a + wav);
    EXPECT_EQ(model.pathText(2), b + rm);
    EXPECT_EQ(model.data(model.index(1)).toString(), QString::fromUtf8("/m\u00fcsic/\u00e9t\u00e9.wav"));
    // Row 3 is one past the end, and asking for it gives an empty value instead of a row.
    EXPECT_FALSE(model.data(model.index(3)).isValid());

    // A new search starts from nothing.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    // Without the filler the two steps are separate: add() keeps the rows and publish() makes them
    // count in the model.
    model.add(b, {rm});
    model.publish();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.path(0).toStdString(), b + rm);
  }
}

}  // namespace
}  // namespace vyro
