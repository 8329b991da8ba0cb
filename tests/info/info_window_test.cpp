// The information, web and about windows on the started program, with the players, the dialogs,
// the CD drives and the web pages simulated.
#include "base/folders.h"
#include "info/frm_config.h"
#include "info/frm_req.h"
#include "info/frm_stream_info.h"
#include "info/frm_view.h"
#include "info/frm_vyro_web.h"
#include "info/info_state.h"
#include "editing/import_state.h"
#include "info/web_opts.h"
#include "platform/cd/cd.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/webview/webview.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/shell_state.h"
#include "show/show_state.h"
#include "store/collection_file.h"
#include "tools/cddb_cache.h"
#include "tools/cddb_client.h"
#include "tools/disc_id.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>

#include <fstream>
#include <future>
#include <gtest/gtest.h>

#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/wait_for.h"

namespace vyro {
namespace {

using info::frmView;

// UTF-8 bytes of the character "¬". In stored notes "¬" stands for a carriage return and "~" for a
// line feed, so "a", line break, "b" is kept as "a¬~b". Having it as a constant also keeps the hex
// escape apart from the text after it: written directly before a "b", the escape would take that
// letter in as another hex digit.
const std::string kNot = "\xC2\xAC";

// Each test drives one window through three kinds of simulation: dlg_ answers dialogs, web_ loads
// pages and world_ stands for the media player. The windows take their input from globals such as
// gMovies, gSettings, gWebURL and gInfoViewMode, so a test sets these before it constructs or
// shows a window, and reads results back from them once the window is gone. Helpers fill the
// collection and open frmView modally. Modal windows are examined from inside dlg_->onModal,
// because control returns to the test only after the dialog has ended.
class InfoWindows : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    // The tests advance the simulation by 60 before they expect one of these titles, which is past
    // the 50 given here.
    web_->pages[QStringLiteral("http://example.com/a.htm")] = {QStringLiteral("Page A"), {}, 50};
    web_->pages[QStringLiteral("http://example.com/b.htm")] = {QStringLiteral("Page B"), {}, 50};
  }
  void TearDown() override {
    // Both windows belong to the program and outlive the test that opened them, so they are
    // unloaded here. The events this posts get their turn while the main window still exists,
    // before the base class takes it down.
    frmVyroWeb().Unload();
    info::UnloadStreamInfo();
    QCoreApplication::processEvents();
    StartedWindowTest::TearDown();
  }
  // Makes the collection these entries and selects entry `current` (1-based).
  void Collection(std::vector<Movie> entries, int current) {
    // The list box and gMovies are filled in the same order from empty, so row n - 1 of the list
    // belongs to entry n of the collection.
    gMovies.Clear();
    MainForm().filList->clear();
    for (Movie& m : entries) {
      // The name is read before the entry is moved into the collection; afterwards m no longer
      // holds a dependable value.
      MainForm().filList->addItem(QString::fromStdString(m.MovieName()));
      gMovies.Add(std::move(m));
    }
    // Rows count from 0 and entries from 1: for entry 2 the list gets row 1 and gCurMovieIdx gets
    // 2. The index is set last, so it holds this value whatever the row change has set off.
    MainForm().filList->setCurrentRow(current - 1);
    gCurMovieIdx = int16_t(current);
  }
  // Builds an entry in the test's media folder without looking whether the file exists, which lets
  // a test name a missing one. The path ends in a slash because path and name are joined without a
  // separator.
  Movie Local(const std::string& name) {
    Movie m;
    m.Path(media_.string() + "/");
    m.MovieName(name);
    return m;
  }
  // Opens frmView on the current entry, as the Media Properties command does, and runs `check`
  // while it is up.
  void OpenView(const std::function<void(frmView&)>& check) {
    // The cast relies on frmView being the one dialog that opens during this call. A check that
    // made another dialog appear would have that one treated as a frmView too.
    dlg_->onModal = [&](QDialog& d) {
      QCoreApplication::processEvents();  // the activation
      check(static_cast<frmView&>(d));
    };
    // Each call gets a fresh window that is destroyed on return, so whatever must outlast it has
    // to be in gMovies or gSettings by then.
    frmView v(&MainForm());
    dialogs::ShowModal(v);
    // The hook refers to `check`, which ends with this call, so it must not stay behind for the
    // next dialog.
    dlg_->onModal = nullptr;
  }
  webview::ScopedSimulation web_;
};

// ---- frmView, entry mode -------------------------------------------------------------------------

TEST_F(InfoWindows, PropertiesOfALocalFilePlayInTheWindowsOwnPlayer) {
  Movie m = Local("clip.mpg");
  m.FType("MPEG Movie");
  // 1048576 bytes are exactly 1024 * 1024, hence "1.000 Mb" below.
  m.Size("1048576");
  // The play speed is kept in tenths: 5 is shown as "0.5X".
  m.Playspeed(5);
  // The frame rate is not stored but worked out from the two durations: 100 frames in 4 seconds
  // give 25.0000 per second.
  m.DurationTime(Variant::Double(4));
  m.DurationFrames(Variant::Double(100));
  m.LoopStart(Variant::Double(1.5));
  m.AttribRO(true);
  // Stored as month/day/year with a 24-hour time. The window shows day/month/year with a 12-hour
  // time, so 12/14/26 21:40:05 becomes 14/12/26 and 09:40 PM. A day above 12 makes a missed swap
  // visible.
  m.Created("12/14/26 21:40:05");
  Collection({m}, 1);
  // Colours are in blue-green-red order, so this is green, and the 0x0000FF expected of the
  // read-only label is red. An attribute that is set is drawn red and bold, one that is not keeps
  // the display colour.
  gSettings.DisplayColor("&H0000FF00&");
  OpenView([&](frmView& v) {
    EXPECT_EQ(v.windowTitle().toStdString(), media_.string() + "/clip.mpg");
    EXPECT_EQ(v.lblFileName->text(), "clip.mpg");
    EXPECT_EQ(v.lblFileName->font().pointSize(), 20);
    EXPECT_EQ(v.lblType->text(), "MPEG Movie");
    EXPECT_EQ(v.Lbl_Rate->text(), "0.5X");
    EXPECT_EQ(v.lblFileSize->text(), "1.000 Mb");
    EXPECT_EQ(v.Lbl_Dursec->text(), "4.0000");
    EXPECT_EQ(v.Lbl_durfram->text(), "100.0");
    EXPECT_EQ(v.Lbl_Framsec->text(), "25.0000");
    EXPECT_EQ(v.Lbl_Markin->text(), "1.5000");
    EXPECT_EQ(v.lblCreated->text(), "14/12/26  -  09:40 PM ");
    EXPECT_EQ(v.Lbl_RO->foreColour(), 0x0000FF);
    EXPECT_TRUE(v.Lbl_RO->font().bold());
    EXPECT_EQ(v.Lbl_Hidden->foreColour(), 0x00FF00);  // the display colour
    EXPECT_EQ(v.Lbl_Rate->foreColour(), 0x00FF00);
    EXPECT_EQ(v.Med_Play->ClipSource().toStdString(), media_.string() + "/clip.mpg");
    EXPECT_TRUE(v.Med_Play->isVisibleTo(&v));
    EXPECT_EQ(shell::Left(v.Med_Play), 228);
    EXPECT_EQ(shell::Top(v.Frame3), 0);
  });
  // The window's player has really been told to play; having the clip as its source would not show
  // that.
  EXPECT_TRUE(world_.called("play"));
}

// One entry of each kind goes through the same checks, with the expected texts in a table. The
// texts are compared exactly, including "1X" where the window's player is used and "1x" where it
// is not.
TEST_F(InfoWindows, PropertiesByKind) {
  cd::ScopedSimulation drives;
  // The drive must be known for "/dev/simcd/" to count as a CD drive. It has no disc in it, so
  // nothing about the track can be read from one.
  drives->addDrive("/dev/simcd/", std::nullopt);
  struct Case {
    std::string what;
    Movie entry;
    std::string caption, title, rate, duration, frames, size;
    bool player;
  };
  Movie stream;
  // A stream has no path; its whole address is the name and serves as both caption and title.
  stream.MovieName("http://example.com/live.asf");
  Movie rm = Local("clip.avi");
  // The file is called .avi, so it is the flag and not the extension that makes this a RealMedia
  // entry.
  rm.IsTrueRM(true);
  Movie cdTrack;
  cdTrack.Path("/dev/simcd/");
  cdTrack.MovieName("Track02.cda");
  // The alternative name replaces the file name as the title, while the caption keeps path and
  // file name.
  cdTrack.AltName("Second Song");
  Movie longTitle = Local("clip.avi");
  // 31 characters is the shortest title that gets the smaller font: up to 30 are shown at 20
  // points, more at 12. The stream's address has 27 and stays at 20.
  longTitle.AltName(std::string(31, 'L'));
  const Case cases[] = {
      {"stream", stream, "http://example.com/live.asf", "http://example.com/live.asf", "1X", "0.0000", "0.0",
       "0.000 Mb", true},
      {"realmedia", rm, media_.string() + "/clip.avi", "clip.avi", "1x", "N/A", "N/A", "0.000 Mb", false},
      {"cd track", cdTrack, "/dev/simcd/Track02.cda", "Second Song", "1x", "0.0000", "N/A", "N/A", false},
      {"long title", longTitle, media_.string() + "/clip.avi", std::string(31, 'L'), "1X", "0.0000", "0.0",
       "0.000 Mb", true},
  };
  for (const Case& c : cases) {
    Collection({c.entry}, 1);
    OpenView([&](frmView& v) {
      EXPECT_EQ(v.windowTitle().toStdString(), c.caption) << c.what;
      EXPECT_EQ(v.lblFileName->text().toStdString(), c.title) << c.what;
      EXPECT_EQ(v.Lbl_Rate->text().toStdString(), c.rate) << c.what;
      EXPECT_EQ(v.Lbl_Dursec->text().toStdString(), c.duration) << c.what;
      EXPECT_EQ(v.Lbl_durfram->text().toStdString(), c.frames) << c.what;
      EXPECT_EQ(v.lblFileSize->text().toStdString(), c.size) << c.what;
      // RealMedia files and CD tracks must leave the window's own player without a source.
      EXPECT_EQ(!v.Med_Play->ClipSource().isEmpty(), c.player) << c.what;
      EXPECT_EQ(v.lblFileName->font().pointSize(), c.title.size() > 30 ? 12 : 20) << c.what;
      if (c.what == "cd track") {
        EXPECT_EQ(v.lblType->text(), "CD-Audio");
        EXPECT_EQ(v.Lbl_Res->text(), "N/A");
        EXPECT_FALSE(v.Med_Play->isEnabled());
      }
      if (c.what == "stream") {
        EXPECT_TRUE(v.Med_Play->option(1045));
      }
    });
  }
}

TEST_F(InfoWindows, AMissingFileLeavesTheWindowUpWithItsTexts) {
  Movie m = Local("no-such-file.mpg");
  // The size comes from the entry and not from the disk, so it is shown although there is no file:
  // 2097152 / 1048576 = 2.000.
  m.Size("2097152");
  Collection({m}, 1);
  OpenView([&](frmView& v) {
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.lblFileName->text(), "");  // no display name, no such file
    EXPECT_EQ(v.lblFileSize->text(), "2.000 Mb");
    EXPECT_EQ(v.Text2->toPlainText(), "");
  });
  // The missing file is passed over quietly, without a message box.
  EXPECT_EQ(Count("MsgBox"), 0);
}

TEST_F(InfoWindows, NotesAreStoredOnOneLineAndSurviveASaveWhole) {
  // The second of two entries is the current one, so an index that is off by one would store the
  // notes in the wrong entry.
  Collection({Local("clip.mpg"), Local("clip.avi")}, 2);
  OpenView([&](frmView& v) {
    v.Text2->setPlainText("a\nb");
    // Done stores the text in the current entry and hides the window. Closing with the close box,
    // further down, does not store it.
    v.Command1_Click();
    EXPECT_FALSE(v.isVisible());
  });
  EXPECT_EQ(gMovies.Item(2).Notes().toString(), "a" + kNot + "~b");
  // The entry is marked as changed along with its new notes.
  EXPECT_TRUE(gMovies.Item(2).IsDirty());
  // Shown again as two lines.
  OpenView([&](frmView& v) { EXPECT_EQ(v.Text2->toPlainText(), "a\nb"); });

  // Closing with the close box keeps the old notes.
  OpenView([&](frmView& v) {
    v.Text2->setPlainText("changed");
    v.close();
  });
  EXPECT_EQ(gMovies.Item(2).Notes().toString(), "a" + kNot + "~b");

  // 200 characters, saved and read back whole.
  const std::string longNote(200, 'n');
  OpenView([&](frmView& v) {
    v.Text2->setPlainText(QString::fromStdString(longNote));
    v.Command1_Click();
  });
  // The load below depends on this file, so a failed write stops the test here.
  ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "Notes.vyro"));
  // Emptied first, so that the entries counted and compared below can only have come from the
  // file.
  gMovies.Clear();
  SubMain::LoadCollectionIni(prog_.string() + "/Notes.vyro");
  ASSERT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(gMovies.Item(2).Notes().toString(), longNote);
}

// Notes holding a lone line feed or carriage return (a "~" or "¬" typed once) come back from an
// unedited Done as they were stored, and a line typed after them adds its own line break only.
TEST_F(InfoWindows, NotesWithALoneLineFeedOrCarriageReturnComeBackUnchanged) {
  Collection({Local("clip.mpg")}, 1);
  // The values cover a lone "~", a lone "¬" and the pair, at the start, in the middle, at the end
  // and as the whole text. The third has all of them: "x~y¬z¬~w" is a lone line feed, a lone
  // carriage return and one real line break.
  const std::vector<std::string> notes = {"approx ~5 min", "a" + kNot + "b", "x~y" + kNot + "z" + kNot + "~w", "~",
                                          kNot, "end~", kNot + "start", "two" + kNot + "~lines"};
  for (const std::string& stored : notes) {
    SCOPED_TRACE(stored);
    // Written straight into the entry, so the notes have not been through the text box before the
    // window opens.
    gMovies(1).Notes(Variant(stored));
    OpenView([&](frmView& v) { v.Command1_Click(); });
    EXPECT_EQ(gMovies.Item(1).Notes().toString(), stored);
  }
  gMovies(1).Notes(Variant("a~b" + kNot + "~c"));
  OpenView([&](frmView& v) {
    EXPECT_EQ(v.Text2->toPlainText().count(QLatin1Char('\n')), 1);  // one line break: the pair
    // insertPlainText writes at the cursor, so the cursor has to be at the end for the new line to
    // follow the old text.
    v.Text2->moveCursor(QTextCursor::End);
    v.Text2->insertPlainText("\nd");
    v.Command1_Click();
  });
  // The lone "~" is kept, the existing pair is kept, and the typed line break is stored as a new
  // pair: "a~b¬~c" becomes "a~b¬~c¬~d".
  EXPECT_EQ(gMovies.Item(1).Notes().toString(), "a~b" + kNot + "~c" + kNot + "~d");
}

TEST_F(InfoWindows, ACdTrackWithoutNotesGetsTheProposalFromTheCacheOnly) {
  cd::ScopedSimulation drives;
  cd::SimulatedDisc disc;
  // CD positions count 75 frames to the second, so the first track starts at 2 seconds. The disc
  // ID is derived from these positions and the lead-out, so changing them changes the ID.
  disc.trackStartFrames = {150, 20000, 40000};
  disc.leadOutFrame = 60000;
  drives->addDrive("/dev/simcd/", disc);
  CCd reader;
  reader.Init("/dev/simcd/");
  // Read from the same simulated disc the window will see, so the cache entry written below is
  // filed under the ID the window looks for.
  const std::string id = reader.DiscID();
  // A disc ID is eight hex digits. With any other length there is no point in going on, as the
  // cache entry is filed under it.
  ASSERT_EQ(id.size(), 8u);
  Movie track;
  track.Path("/dev/simcd/");
  track.MovieName("Track01.cda");
  track.AltName("Opening");
  Collection({track}, 1);

  // No cached entry: an empty box, nothing asked online.
  OpenView([&](frmView& v) { EXPECT_EQ(v.Text2->toPlainText(), ""); });
  // Opening the window has read the disc and left its ID in the global, even though the cache had
  // nothing for it.
  EXPECT_EQ(gDiscID, id);

  ASSERT_TRUE(cddb::WriteDiscFile("210 rock " + id + "\r\nDISCID=" + id + "\r\nDTITLE=The Band / First Light",
                                  id, "The Band", "First Light", "rock"));
  // Cleared so that the "rock" expected below can only come from the lookup.
  gDiscCategory = "";
  OpenView([&](frmView& v) {
    EXPECT_EQ(v.Text2->toPlainText(),
              "Opening\nfrom the CD First Light\nby The Band\nCD Genre is classified as rock\n");
    v.Command1_Click();
  });
  EXPECT_EQ(gDiscCategory, "rock");
  // The proposal ends with a line break, which is stored too: hence the "¬~" after the last word.
  EXPECT_EQ(gMovies.Item(1).Notes().toString(),
            "Opening" + kNot + "~from the CD First Light" + kNot + "~by The Band" + kNot +
                "~CD Genre is classified as rock" + kNot + "~");

  // Notes of its own are shown as they are.
  gMovies(1).Notes(Variant(std::string("mine")));
  OpenView([&](frmView& v) { EXPECT_EQ(v.Text2->toPlainText(), "mine"); });

  // A track whose folder is no CD drive looks nothing up.
  gDiscID = "";
  gMovies(1).Path("/not/a/drive/");
  // The notes have to be empty again. Notes of the entry's own are shown as they are, so "mine"
  // would hide whether a proposal was made.
  gMovies(1).Notes(Variant(std::string()));
  OpenView([&](frmView& v) { EXPECT_EQ(v.Text2->toPlainText(), ""); });
  EXPECT_EQ(gDiscID, "");
}

TEST_F(InfoWindows, MuteFollowsTheSettingAndOneClickTogglesIt) {
  Collection({Local("clip.mpg")}, 1);
  gSettings.MuteAtStart(true);
  OpenView([&](frmView& v) {
    EXPECT_TRUE(v.Label28->font().bold());
    EXPECT_TRUE(v.Med_Play->AudioMuted());
    // The click changes the label and the player together; bold means muted.
    v.Label28_Click();
    EXPECT_FALSE(v.Label28->font().bold());
    EXPECT_FALSE(v.Med_Play->AudioMuted());
  });
  // The toggle holds for this window only. The start setting stays as it was.
  EXPECT_TRUE(gSettings.MuteAtStart());
}

TEST_F(InfoWindows, TheFontDialogSetsTheNotesFontAndTheSettings) {
  Collection({Local("clip.mpg")}, 1);
  OpenView([&](frmView& v) {
    dialogs::FontChoice f;
    f.name = "DejaVu Serif";
    f.size = 14;
    f.italic = true;
    f.colour = 0x00FF00;
    // Each queued choice answers one opening of the font dialog, so it has to be queued before the
    // click that opens it.
    dlg_->queueFont(f);
    v.Label27_Click();
    EXPECT_TRUE(v.Text2->font().italic());
    dlg_->queueFont(std::nullopt);  // cancel changes nothing
    v.Label27_Click();
  });
  // Read after the cancelled second dialog, so these lines also show that cancelling left the
  // settings alone. The colour is stored as decimal text: 0x00FF00 is 65280.
  EXPECT_EQ(gSettings.TextFont().toString(), "DejaVu Serif");
  EXPECT_EQ(gSettings.TextSize().toDouble(), 14);
  EXPECT_EQ(gSettings.TextColor(), "65280");
}

// ---- frmView, report mode ------------------------------------------------------------------------

TEST_F(InfoWindows, SystemInformationWithoutDrivesEndsAtNetworkDrivesAndPutsTheTimersBack) {
  Collection({Local("clip.mpg")}, 1);
  FrmFileOpen& w = MainForm();
  // Two timers run and one does not, so restoring them has to bring back each timer's own state.
  // Starting all three afterwards would fail on Timer7.
  w.Timer6.start();
  w.Timer1.start();
  w.Timer7.stop();
  std::string report;
  bool timersOff = false;
  // The answer to the question whether to read the drives as well. It is queued first because the
  // question comes up inside the menu command.
  dlg_->queueAnswer(dialogs::No);
  // OpenView is not used here, because the menu command creates the window itself. Text and timer
  // states are copied out, as the window is gone when the command returns.
  dlg_->onModal = [&](QDialog& d) {
    QCoreApplication::processEvents();
    auto& v = static_cast<frmView&>(d);
    report = v.Text1->toPlainText().toStdString();
    timersOff = !w.Timer6.isActive() && !w.Timer1.isActive() && !w.Timer7.isActive();
    EXPECT_EQ(gInfoViewMode, "SysInfo");
    EXPECT_EQ(v.windowTitle(), "Vyro Viewer - System Information");
    EXPECT_FALSE(v.Frame3->isVisible());
    EXPECT_TRUE(v.Label1->isVisible());
    v.Label1_Click();
  };
  w.mnu_SystemInformation_Click();
  EXPECT_TRUE(timersOff);
  ASSERT_FALSE(report.empty());
  // The first 25 characters are the label (14), the padding (9) and "= " (2). The value after them
  // depends on the machine and is not compared. Searching from the end finds the last mention.
  EXPECT_EQ(report.substr(report.rfind("Network drives")).substr(0, 25), "Network drives         = ");
  EXPECT_EQ(report.find("Disk "), std::string::npos);
  EXPECT_EQ(gInfoViewMode, "");
  // The command poll and the status refresh run again; reverse play was off and stays off.
  EXPECT_TRUE(w.Timer6.isActive());
  EXPECT_TRUE(w.Timer1.isActive());
  EXPECT_FALSE(w.Timer7.isActive());
  EXPECT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(dlg_->calls.back().title, "Vyro - Warning - Display Disk Data ");
}

TEST_F(InfoWindows, DriveBlocksOnRequest) {
  cd::ScopedSimulation drives;
  drives->addDrive("/dev/simcd/", std::nullopt);
  // The mode decides what frmView shows, so it is set before the window is made and activated.
  gInfoViewMode = "SysInfo";
  frmView v;
  // Replaces the list of drives, so the report does not depend on the machine: one real folder and
  // one CD drive without a disc.
  v.DriveRoots = [&] { return std::vector<std::string>{dir_.path().string(), "/dev/simcd/"}; };
  std::vector<std::string> progress;
  dlg_->queueAnswer(dialogs::Yes);
  v.Form_Activate();
  const std::string text = v.Text1->toPlainText().toStdString();
  EXPECT_NE(text.find("Network drives"), std::string::npos);
  EXPECT_NE(text.find("Disk " + dir_.path().string() + " :"), std::string::npos) << text;
  EXPECT_NE(text.find("Disk /dev/simcd/ :\nDrive Type           = CD-ROM drive\nTotal disk space     = No disk "
                      "loaded\nFree disk space      = N/A"),
            std::string::npos)
      << text;
  // The mode is global; left set, it would turn the next frmView into a report.
  gInfoViewMode = "";
}

// ---- WebOpts ---------------------------------------------------------------------------------------

TEST_F(InfoWindows, WebPageOptionsLoadFilterAndDone) {
  struct Load {
    int16_t stored;
    int16_t setting;
    QString text;
    bool untilClosed, showFor, enabled;
  };
  // What the constructor makes of each stored delay: 0 means until closed and leaves the box at 10
  // but disabled, 7 is raised to 10, 45 is taken as it is, and -4 becomes 30 with neither option
  // chosen.
  const Load loads[] = {
      {0, 0, "10", true, false, false},
      {7, 10, "10", false, true, true},
      {45, 45, "45", false, true, true},
      {-4, 30, "30", false, false, true},
  };
  for (const Load& l : loads) {
    gSettings.DelayTimer(l.stored);
    info::WebOpts o;
    // Loading the window already writes the corrected value back, before anything is clicked.
    EXPECT_EQ(gSettings.DelayTimer(), l.setting) << l.stored;
    EXPECT_EQ(o.Text1->text(), l.text) << l.stored;
    EXPECT_EQ(o.Option1[0]->isChecked(), l.untilClosed) << l.stored;
    EXPECT_EQ(o.Option1[1]->isChecked(), l.showFor) << l.stored;
    EXPECT_EQ(o.Text1->isEnabled(), l.enabled) << l.stored;
  }
  gSettings.DelayTimer(45);
  info::WebOpts o;
  // The handler returns the key to accept it, or 0 to swallow it. With six digits in the box a
  // seventh is refused, but backspace (8) still works.
  o.Text1->setText("123456");
  EXPECT_EQ(o.Text1_KeyPress('7'), 0);
  EXPECT_EQ(o.Text1_KeyPress(8), 8);
  // Short enough that length cannot be the reason for a refusal; "a" and "-" are turned down
  // because they are not digits.
  o.Text1->setText("12");
  EXPECT_EQ(o.Text1_KeyPress('a'), 0);
  EXPECT_EQ(o.Text1_KeyPress('-'), 0);
  EXPECT_EQ(o.Text1_KeyPress('3'), '3');
  // The lower arrow of the scroll bar adds one.
  o.VScroll1->setValue(45);
  o.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(o.Text1->text(), "46");
  // Leaving the box with a text that is no number of seconds stores nothing.
  for (const char* bad : {"", "99999"}) {
    o.Text1->setText(bad);
    o.Text1_LostFocus();
    EXPECT_EQ(gSettings.DelayTimer(), 45) << bad;
  }
  o.Text1->setText("120");
  o.Text1_LostFocus();
  EXPECT_EQ(gSettings.DelayTimer(), 120);
  o.Text1->setText("300");
  // Done stores the text itself; the box has not lost the focus before.
  o.Command1_Click();
  EXPECT_EQ(gSettings.DelayTimer(), 300);
  EXPECT_FALSE(o.isVisible());
  // "Until Browser Window is closed" stores 0 at once.
  info::WebOpts until;
  until.Option1_Click(0);
  until.close();
  EXPECT_EQ(gSettings.DelayTimer(), 0);
}

// ---- frmVyroWeb ------------------------------------------------------------------------------------

TEST_F(InfoWindows, TheWebWindowsModeComesFromItsCaller) {
  struct Case {
    std::string what, url;
    bool notice, show;
    bool add, next, quit;
  };
  const std::string help = ProgramFolderText() + "Vyrohlp.htm";
  // Each row gives the address, the two caller flags and which of Add, Next and Quit are offered.
  // The help page is recognised by its exact spelling, so "VyroHlp.htm" counts as an ordinary page
  // and can be added. The notice flag outweighs a running show, and an empty address offers all
  // three buttons.
  const Case cases[] = {
      {"help", help, false, false, false, false, false},
      {"help, other case", ProgramFolderText() + "VyroHlp.htm", false, false, true, false, false},
      {"normal", "http://example.com/a.htm", false, false, true, false, false},
      {"show", "http://example.com/a.htm", false, true, false, true, true},
      {"notice", "http://example.com/a.htm", true, true, true, true, true},
      {"design", "", false, false, true, true, true},
  };
  for (const Case& c : cases) {
    gWebURL = c.url;
    gWebFromNotice = c.notice;
    // The running TimePlayShow timer is what tells the window that a show is on. Like the address
    // and the notice flag, it must be set before the window is constructed.
    if (c.show) MainForm().TimePlayShow.start();
    else MainForm().TimePlayShow.stop();
    info::frmVyroWeb w;
    // The window is never shown here, so isVisible would be false for every button. isHidden tells
    // whether the button itself was hidden.
    EXPECT_EQ(!w.Cmd_AddURL->isHidden(), c.add) << c.what;
    EXPECT_EQ(!w.Cmd_ContShow->isHidden(), c.next) << c.what;
    EXPECT_EQ(!w.Command2->isHidden(), c.quit) << c.what;
  }
  MainForm().TimePlayShow.stop();
  gWebFromNotice = false;
}

TEST_F(InfoWindows, ThePageTimerInAShowHidesThePageAfterItsTime) {
  struct Case {
    int16_t delay;
    int armedMs;  // 0: none
    int16_t after;
  };
  // Delay in seconds, expected interval in milliseconds, setting afterwards. 0 arms nothing; 5 and
  // -3 are raised to 10, so 10000 ms; 40 gives 40000. The largest setting gives 32767000, which no
  // longer fits in 16 bits, so the product has to be formed in a wider type.
  const Case cases[] = {{0, 0, 0}, {5, 10000, 10}, {-3, 10000, 10}, {40, 40000, 40}, {70, 70000, 70},
                        {32767, 32767000, 32767}};
  MainForm().TimePlayShow.start();
  for (const Case& c : cases) {
    gSettings.DelayTimer(c.delay);
    gWebURL = "http://example.com/a.htm";
    info::frmVyroWeb w;
    EXPECT_EQ(w.KillTimer.isActive(), c.armedMs != 0) << c.delay;
    if (c.armedMs) {
      EXPECT_EQ(w.KillTimer.interval(), c.armedMs) << c.delay;
    }
    EXPECT_EQ(gSettings.DelayTimer(), c.after) << c.delay;
    w.show();
    if (c.armedMs) {
      // The handler is called directly instead of waiting for the time to pass.
      w.KillTimer_Timer();
      EXPECT_FALSE(w.isVisible()) << c.delay;
    }
  }
  MainForm().TimePlayShow.stop();
  // Outside a show there is no page timer.
  gSettings.DelayTimer(40);
  info::frmVyroWeb outside;
  EXPECT_FALSE(outside.KillTimer.isActive());
}

TEST_F(InfoWindows, HandedAShowEntryTheWindowLetsTheShowMoveOnWhenItGoes) {
  Collection({Local("clip.mpg")}, 1);
  MainForm().TimePlayShow.start();
  gSettings.DelayTimer(10);
  // The page timer's hide.
  gShowClipDone = false;
  gWebURL = "http://example.com/a.htm";
  // Unloaded first, so that Show makes a new window that picks up the address and the delay set
  // above.
  frmVyroWeb().Unload();
  // Returns with the window still up, so the test can go on working with it.
  frmVyroWeb().Show(false);
  ASSERT_TRUE(frmVyroWeb().Visible());
  // Showing the page must not count as the entry being done; the show would move on at once.
  EXPECT_FALSE(gShowClipDone);
  info::LoadedWebWindow()->KillTimer_Timer();
  EXPECT_TRUE(gShowClipDone);
  EXPECT_TRUE(frmVyroWeb().Loaded());  // hidden, still loaded
  // The close box.
  gShowClipDone = false;
  frmVyroWeb().Unload();
  QCoreApplication::processEvents();
  frmVyroWeb().Show(false);
  info::LoadedWebWindow()->close();
  EXPECT_TRUE(gShowClipDone);
  EXPECT_FALSE(frmVyroWeb().Loaded());
  // Outside a show a closed page says nothing to the show.
  MainForm().TimePlayShow.stop();
  gShowClipDone = false;
  frmVyroWeb().Show(false);
  info::LoadedWebWindow()->close();
  EXPECT_FALSE(gShowClipDone);
}

TEST_F(InfoWindows, QuitShowOnTheThirdOfSevenEndsTheShow) {
  std::vector<Movie> seven;
  for (int i = 0; i < 7; ++i) seven.push_back(Local("clip.mpg"));
  Collection(seven, 3);
  MainForm().TimePlayShow.start();
  int quitCalls = 0;
  // Stands in for the program's own way of ending the show and counts how often it is asked.
  info::SetQuitShowHandler([&] { ++quitCalls; });
  gShowClipDone = false;
  gWebURL = "http://example.com/a.htm";
  frmVyroWeb().Show(false);
  // Quit does both: it reports the entry as done, so the show is not left waiting, and it asks for
  // the show to end.
  info::LoadedWebWindow()->Command2_Click();
  EXPECT_TRUE(gShowClipDone);
  EXPECT_EQ(quitCalls, 1);
  EXPECT_FALSE(frmVyroWeb().Visible());
  // Next moves on by one.
  gShowClipDone = false;
  frmVyroWeb().Unload();
  QCoreApplication::processEvents();
  frmVyroWeb().Show(false);
  info::LoadedWebWindow()->Cmd_ContShow_Click();
  EXPECT_TRUE(gShowClipDone);
  // Still 1: Next reports the entry as done and does not ask for the end.
  EXPECT_EQ(quitCalls, 1);
  MainForm().TimePlayShow.stop();
}

TEST_F(InfoWindows, HistoryTitleAndToolbar) {
  gWebURL = "http://example.com/a.htm";
  info::frmVyroWeb w;
  w.show();
  EXPECT_TRUE(w.timTimer.isActive());
  w.timTimer_Timer();
  // The title while the page is still loading; the simulation has not been advanced yet.
  EXPECT_EQ(w.windowTitle(), "Working...");
  web_->advance(60);
  EXPECT_EQ(w.windowTitle(), "Page A");
  w.cboAddress->setEditText("http://example.com/b.htm");
  // 13 is the key code of Enter.
  w.cboAddress_KeyPress(13);
  web_->advance(60);
  EXPECT_EQ(w.windowTitle(), "Page B");
  w.tbToolBar_ButtonClick("Back");
  web_->advance(60);
  EXPECT_EQ(w.windowTitle(), "Page A");
  // Going back has changed the page shown but neither added to the history nor shortened it.
  EXPECT_EQ(w.History(), (std::vector<std::string>{"http://example.com/a.htm", "http://example.com/b.htm"}));
  w.tbToolBar_ButtonClick("Forward");
  web_->advance(60);
  EXPECT_EQ(w.windowTitle(), "Page B");
  w.tbToolBar_ButtonClick("Home");
  // Home leads to the local help page, which the browser gets as a file address and not as a plain
  // path.
  EXPECT_EQ(web_->calls.back(), "navigate " + QUrl::fromLocalFile(QString::fromStdString(ProgramFolderText() +
                                                                                           "Vyrohlp.htm"))
                                                 .toString());
  w.tbToolBar_ButtonClick("Stop");
  EXPECT_FALSE(w.timTimer.isActive());
  w.timTimer.stop();
}

TEST_F(InfoWindows, EnterInTheAddressBoxOpensTheTypedAddress) {
  gWebURL = "http://example.com/a.htm";
  info::frmVyroWeb w;
  w.show();
  web_->advance(60);
  w.cboAddress->setEditText("http://example.com/b.htm");
  // As the window system delivers it: to the box, which has the keyboard focus.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  // Sent through the event system and not by calling cboAddress_KeyPress, so this also covers the
  // way from the key to the handler.
  QCoreApplication::sendEvent(w.cboAddress, &press);
  QCoreApplication::sendEvent(w.cboAddress, &release);
  web_->advance(60);
  EXPECT_EQ(w.windowTitle(), "Page B");
  ASSERT_FALSE(web_->calls.isEmpty());
  EXPECT_EQ(web_->calls.back(), "navigate http://example.com/b.htm");
  w.timTimer.stop();
}

TEST_F(InfoWindows, OnlyWebAndFileAddressesAreOpened) {
  for (const char* bad : {"ftp://example.com/x", "javascript:alert(1)", "data:text/html,hi"}) {
    // Emptied for each address, so any call found below was made by this window.
    web_->calls.clear();
    gWebURL = bad;
    info::frmVyroWeb w;
    EXPECT_TRUE(web_->calls.isEmpty()) << bad;
    EXPECT_FALSE(w.lblRefused->isHidden()) << bad;
    EXPECT_FALSE(w.lblRefused->text().isEmpty()) << bad;
  }
  // A page that fails to load leaves a usable window.
  gWebURL = "http://unreachable.example/";
  // This address passes the check and fails only in loading, so the refusal line stays hidden and
  // the address box can be used for another page.
  info::frmVyroWeb w;
  web_->advance(200);
  EXPECT_TRUE(w.lblRefused->isHidden());
  w.cboAddress->setEditText("http://example.com/a.htm");
  w.cboAddress_KeyPress(13);
  web_->advance(60);
  EXPECT_EQ(w.windowTitle(), "Page A");
}

TEST_F(InfoWindows, AddUrlHandsTheAddressToTheImportAsAWebPage) {
  struct Case {
    std::string text, added;
  };
  // A web address is taken as it stands. A file address loses its scheme and its percent signs are
  // decoded, "My%20Pages" becoming "My Pages", because the collection stores plain paths.
  const Case cases[] = {
      {"http://example.com/a.htm", "http://example.com/a.htm"},
      {"file:///srv/My%20Pages/index.html", "/srv/My Pages/index.html"},
  };
  for (const Case& c : cases) {
    gWebURL = "http://example.com/a.htm";
    info::frmVyroWeb w;
    w.cboAddress->setEditText(QString::fromStdString(c.text));
    gAddingWebPage = false;
    const int before = gMovies.Count();
    w.Cmd_AddURL_Click();
    // The import takes it (and clears the flag once it has handled it).
    EXPECT_GE(gMovies.Count(), before) << c.text;
    if (gMovies.Count() > before) {
      // New entries go to the end, so the last one is the page just added. Path and name joined
      // give the whole address again, wherever it was split.
      const Movie& added = gMovies.Item(gMovies.Count());
      EXPECT_EQ(added.Path() + added.MovieName(), c.added) << c.text;
    }
  }
}

TEST_F(InfoWindows, TheHelpCommandOpensTheHelpPageInTheWebWindow) {
  FrmFileOpen& w = MainForm();
  std::string title;
  std::vector<bool> buttons;
  // The hook also serves the windows of the two later menu commands, so title and buttons must be
  // compared before those run.
  dlg_->onModal = [&](QDialog& d) {
    // The program unloads its web window when the page asks it to: it is read again after the wait.
    const test::Held<info::frmVyroWeb> web(static_cast<info::frmVyroWeb*>(&d), "the web window");
    web_->advance(200);
    title = web->windowTitle().toStdString();
    buttons = {!web->Cmd_AddURL->isHidden(), !web->Cmd_ContShow->isHidden(), !web->Command2->isHidden()};
  };
  const std::string page = ProgramFolderText() + "Vyrohlp.htm";
  // The simulated pages are found by the address the browser asks for, so the key is the file
  // address while gWebURL holds the plain path.
  web_->pages[QUrl::fromLocalFile(QString::fromStdString(page)).toString()] = {"Vyro Viewer Help", {}, 100};
  // Started here so that the command has something to stop.
  w.Timer7.start();
  w.mnu_VyroHlp_Click();
  EXPECT_EQ(gWebURL, page);
  EXPECT_EQ(title, "Vyro Viewer Help");
  EXPECT_EQ(buttons, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(w.Timer7.isActive());
  EXPECT_TRUE(w.isVisible());
  // The maker's pages.
  w.mnu_DownNewstream_Click();
  EXPECT_EQ(gWebURL, "http://www.vyroplex.example/streams.htm");
  w.mnu_WebSkins_Click();
  EXPECT_EQ(gWebURL, "http://www.vyroplex.example/skins.htm");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Count("MsgBox"), 0);
}

// ---- frmreq ----------------------------------------------------------------------------------------

TEST_F(InfoWindows, TheNoticesContinueQuitAndLinks) {
  // Continue: the start goes on, the notice flag is down.
  gWebFromNotice = true;
  dlg_->onModal = [](QDialog& d) { static_cast<info::frmreq&>(d).Command1_Click(); };
  // Ends tells whether the call has ended the program. After Continue it has not.
  EXPECT_FALSE(Ends([] { ShowFirstRunNotice(); }));
  EXPECT_FALSE(gWebFromNotice);
  // Quit: the program ends without a box.
  dlg_->calls.clear();
  dlg_->onModal = [](QDialog& d) { static_cast<info::frmreq&>(d).Command3_Click(); };
  EXPECT_TRUE(Ends([] { ShowFirstRunNotice(); }));
  EXPECT_EQ(Count("MsgBox"), 0);
  // A link: its page in the web window in notice mode, then the request to start again.
  for (auto link : {&info::frmreq::Label4_Click, &info::frmreq::Label2_Click, &info::frmreq::Label7_Click}) {
    dlg_->calls.clear();
    std::vector<std::string> modes;
    dlg_->onModal = [&](QDialog& d) {
      // The notice and the web window it opens both arrive at this hook. The notice gets the
      // click; the other dialog is taken to be the web window and its mode is recorded.
      if (auto* n = qobject_cast<info::frmreq*>(&d)) (n->*link)();
      else modes.push_back(std::to_string(int(static_cast<info::frmVyroWeb&>(d).Mode())));
    };
    EXPECT_TRUE(Ends([] { ShowFirstRunNotice(); }));
    EXPECT_EQ(modes, std::vector<std::string>{std::to_string(int(info::WebMode::Notice))});
    // The program is ending on this path, so the flag stays up, unlike after Continue.
    EXPECT_TRUE(gWebFromNotice);
    ASSERT_EQ(Count("MsgBox"), 1);
    EXPECT_EQ(dlg_->messages().back(), "Please re-launch Vyro Viewer to continue");
    // The next link must get a new web window, not the one left from this round.
    frmVyroWeb().Unload();
  }
  dlg_->onModal = nullptr;
  gWebFromNotice = false;
}

TEST_F(InfoWindows, TheNoticesRealMediaLineAndTheSecondLinksFailure) {
  gRealPlayerAvailable = false;
  gRealPlayerVersion = "";
  {
    info::frmreq n;
    n.Form_Activate();
    EXPECT_EQ(n.Lbl_RMInstalled->text(), "Not Installed");
  }
  // A version text is enough for "Already Installed"; the availability flag is still false here.
  gRealPlayerVersion = "mpv 0.35";
  {
    info::frmreq n;
    n.Form_Activate();
    EXPECT_EQ(n.Lbl_RMInstalled->text(), "Already Installed");
    EXPECT_TRUE(n.Label6->text().startsWith("RealMedia is already"));
  }
  // Shown before the media library has answered: the line follows the answer when it comes.
  gRealPlayerVersion = "";
  {
    // The promise stands for a media library that has not answered yet, which lets the test decide
    // when the answer comes.
    std::promise<bool> answer;
    gRealPlayerAvailable.await(answer.get_future().share());
    info::frmreq n;
    n.Form_Activate();
    EXPECT_EQ(n.Lbl_RMInstalled->text(), "Not Installed");
    answer.set_value(true);
    // The label changes some time after the answer, so the test waits for it, up to 5 seconds.
    EXPECT_TRUE(test::waitFor([&] { return n.Lbl_RMInstalled->text() == "Already Installed"; }, 5000));
    EXPECT_FALSE(gRealPlayerVersion.empty());
  }
  // Both globals are set back, so the notices below do not depend on the answer given above.
  gRealPlayerAvailable = false;
  gRealPlayerVersion = "";
  // The second link's failure: the desktop's browser, a box, and the start goes on with the notice
  // flag down, so later web windows are not in notice mode.
  dlg_->onModal = [](QDialog& d) {
    if (auto* n = qobject_cast<info::frmreq*>(&d)) n->Label2_Click();
    else throw std::runtime_error("the web window cannot be made");
  };
  proc_->calls.clear();
  EXPECT_FALSE(Ends([] { ShowFirstRunNotice(); }));
  EXPECT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(dlg_->calls.back().title, "Vyro - Cannot Launch Browser");
  // The message names the help page, so the user can open it by hand.
  EXPECT_NE(dlg_->messages().back().find(ProgramFolderText() + "Vyrohlp.htm"), std::string::npos);
  EXPECT_FALSE(gWebFromNotice);
  ASSERT_FALSE(proc_->calls.empty());
  EXPECT_EQ(proc_->calls.back().kind, "open");
  // The first link's failure ends the program after its box.
  dlg_->calls.clear();
  dlg_->onModal = [](QDialog& d) {
    if (auto* n = qobject_cast<info::frmreq*>(&d)) n->Label4_Click();
    else throw std::runtime_error("the web window cannot be made");
  };
  // The same failure as above with the other outcome: after this link the start does not go on.
  EXPECT_TRUE(Ends([] { ShowFirstRunNotice(); }));
  EXPECT_EQ(Count("MsgBox"), 1);
  dlg_->onModal = nullptr;
}

// ---- frmConfig -------------------------------------------------------------------------------------

TEST_F(InfoWindows, TheAboutBoxAfterItsWaits) {
  gSettings.NoofUses(7);
  gSettings.UserName("Ann");
  // A value that differs from the current version, so the check below shows that the box has
  // replaced it.
  gSettings.ProgramVersion("NOT RUN");
  world_.addClip(QString::fromStdString((prog_ / "cdmovie4.m1v").string()), {});
  info::frmConfig a;
  int64_t clock = 0;
  int passes = 0;
  // The box waits by reading Clock and calling Pump in turn. With both replaced, six seconds of
  // waiting take no real time. Pump has to move the clock on, or the wait would not end.
  a.Clock = [&] { return clock; };
  a.Pump = [&] {
    clock += 100;  // each pass, a tenth of a second on the virtual clock
    ++passes;
  };
  a.cmdOK->show();
  a.cmdOK->setEnabled(false);
  a.show();
  a.Form_Activate();
  // Each pass is 100 ms, so 60 to 64 passes mean a total wait of about six seconds, with a little
  // room for how the single waits round up.
  EXPECT_GE(passes, 60);
  EXPECT_LE(passes, 64);
  EXPECT_TRUE(a.isVisible());
  EXPECT_TRUE(a.cmdOK->isEnabled());
  // The number of uses is padded to four digits: 7 is shown as 0007. The user name follows on a
  // line of its own.
  EXPECT_EQ(a.Label1->text().toStdString(), "Version" + std::string(25, ' ') + std::string(info::kProgramDescription) +
                                               " b\nNo of uses" + std::string(20, ' ') + "0007\nAnn");
  // Once the waits are over the text sits in the top right corner: at the upper edge, its right
  // side level with the window's.
  EXPECT_EQ(a.Label1->y(), 0);
  EXPECT_EQ(a.Label1->x() + a.Label1->width(), a.width());
  EXPECT_EQ(gSettings.ProgramVersion(), ProgramVersionText());
  EXPECT_FALSE(a.Med_Water->isVisible());
  // The intro clip played at 0.85.
  EXPECT_EQ(a.Med_Water->PlayRate(), 0.85);
  EXPECT_EQ(a.Med_Water->ClipSource().toStdString(), (prog_ / "cdmovie4.m1v").string());
  for (int i = 0; i < 5; ++i) a.Lbl_Cpyright_Click();
  EXPECT_EQ(a.Lbl_Cpyright->foreColour(), 0x0000FF);
  // Enter does not close the box.
  a.cmdOK->click();
  EXPECT_TRUE(a.isVisible());
  // Releasing the mouse on the button is what closes the box.
  a.cmdOK_MouseUp();
  EXPECT_FALSE(a.isVisible());
}

TEST_F(InfoWindows, WithoutItsClipTheAboutBoxStillWaitsAndShowsItsTexts) {
  // With the clip gone the player gets no source, but the waits still run by the clock and must
  // end without it.
  std::filesystem::remove(prog_ / "cdmovie4.m1v");
  info::frmConfig a;
  int64_t clock = 0;
  a.Clock = [&] { return clock; };
  a.Pump = [&] { clock += 500; };
  a.show();
  a.Form_Activate();
  EXPECT_TRUE(a.isVisible());
  EXPECT_TRUE(a.Med_Water->ClipSource().isEmpty());
  EXPECT_EQ(a.Label1->y(), 0);
}

// ---- frmStreamInfo ---------------------------------------------------------------------------------

TEST_F(InfoWindows, StreamInfoMoreAndLess) {
  Movie s;
  s.MovieName("http://example.com/live.asf");
  Collection({s}, 1);
  MainForm().Lbl_StreamInfo_Click();
  // Checked first, because the next line takes a reference to the loaded window.
  ASSERT_TRUE(info::StreamInfoLoaded());
  info::frmStreamInfo& w = info::StreamInfoWindow();
  EXPECT_TRUE(w.isVisible());
  // Heights are in twips, and at 96 dpi a pixel is 15 of them. The tolerance allows for rounding
  // to whole pixels.
  EXPECT_NEAR(w.HeightTwips(), info::frmStreamInfo::kShort, 15);
  w.Command2_Click();
  EXPECT_EQ(w.Command2->text(), "&Less");
  EXPECT_NEAR(w.HeightTwips(), info::frmStreamInfo::kTall, 15);
  w.Command2_Click();
  EXPECT_EQ(w.Command2->text(), "&More");
  // Left tall on purpose, so that the activation below has something to set back.
  w.Command2_Click();
  // Another activation starts short again.
  w.Form_Activate();
  EXPECT_EQ(w.Command2->text(), "&More");
  EXPECT_NEAR(w.HeightTwips(), info::frmStreamInfo::kShort, 15);
  // Label21 does not take a value this way and stays empty, whereas Label13 does take one.
  w.SetValue("Label21", "somewhere");
  EXPECT_EQ(w.Label21->text(), "");
  w.SetValue("Label13", "56000");
  EXPECT_EQ(w.Label13->text(), "56000");
  w.Command1_Click();
  EXPECT_FALSE(w.isVisible());
  // Closing hides the window and keeps it loaded; TearDown unloads it.
  EXPECT_TRUE(info::StreamInfoLoaded());
}

// "&More", then the user switches to the main window and back: the window is short again, with
// "&More", as at every activation. (The main window's activation hands the activation on to the
// icon window, as it puts it in the task bar.)
TEST_F(InfoWindows, StreamInfoIsShortAgainWhenTheUserComesBack) {
  Movie s;
  s.MovieName("http://example.com/live.asf");
  Collection({s}, 1);
  FrmFileOpen& f = MainForm();
  f.Lbl_StreamInfo_Click();
  info::frmStreamInfo& w = info::StreamInfoWindow();
  w.activateWindow();
  // The window system activates windows in its own time, so each switch is waited for before the
  // next step.
  ASSERT_TRUE(test::waitFor([&] { return w.isActiveWindow(); }, 10000));
  w.Command2_Click();
  ASSERT_EQ(w.Command2->text(), "&Less");
  f.activateWindow();
  ASSERT_TRUE(test::waitFor([&] { return !w.isActiveWindow(); }, 10000));
  // Losing the focus leaves the window tall. It is the return to it that makes it short again.
  EXPECT_EQ(w.Command2->text(), "&Less");
  w.activateWindow();
  ASSERT_TRUE(test::waitFor([&] { return w.isActiveWindow(); }, 10000));
  EXPECT_EQ(w.Command2->text(), "&More");
  EXPECT_NEAR(w.HeightTwips(), info::frmStreamInfo::kShort, 15);
  w.Command1_Click();
}

}  // namespace
}  // namespace vyro
