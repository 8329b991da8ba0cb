// The commands on single entries of the started main window: reordering, display names,
// removal, the end of a preview clip, drops, the playlist buttons, and a user's whole round of
// adding, ordering, naming, saving, emptying and opening a collection.
#include "editing/editing_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/keys.h"
#include "shell/shell_state.h"
#include "shell/store_calls.h"
#include "shell/windows.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

class EntryCommands : public test::MainWindowTest {
 protected:
  void StartOn(const std::vector<std::string>& media) {
    WriteCollection(media);
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
    shell::ClearDirtyFlags();
    // The preview's waits (a stream's connection) read the players' virtual clock.
    MainForm().SetPreviewClock([this] { return 1'000'000 + world_.now(); }, [this] {
      world_.advance(10);
      QCoreApplication::processEvents();
    });
  }
  void TearDown() override {
    if (MainFormLoaded()) MainForm().SetPreviewClock({}, {});
    MainWindowTest::TearDown();
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int i = 0; i < MainForm().filList->count(); ++i) out.push_back(MainForm().filList->item(i)->text().toStdString());
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const Movie& m : gMovies) out.push_back(m.MovieName());
    return out;
  }
  // A clip the simulated players know, under `name` in a folder of the test.
  fs::path Clip(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    const fs::path p = folder / name;
    fs::copy_file(media_ / "clip.mpg", p, fs::copy_options::overwrite_existing);
    media::sim::Clip c;
    c.width = 320;
    c.height = 240;
    c.duration = 4;
    world_.addClip(QString::fromStdString(p.string()), c);
    return p;
  }
};

TEST_F(EntryCommands, MovingAnEntryExchangesAllItsValuesAndRow) {
  StartOn({"clip.mpg", "clip.avi", "tone.mp3"});
  FrmFileOpen& f = MainForm();
  gMovies.Item(1).Orderinplaylist(1);
  gMovies.Item(1).XPos(111);
  gMovies.Item(2).Orderinplaylist(2);
  gMovies.Item(2).AltName("Second");
  f.filList->item(1)->setText("Second");
  shell::ClearDirtyFlags();
  const std::vector<std::string> rows = Rows();

  // Move down on row 0 of 3.
  f.filList->setCurrentRow(0);
  f.mnu_RetMovie_Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"clip.avi", "clip.mpg", "tone.mp3"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Second", "clip.mpg", "tone.mp3"}));
  EXPECT_EQ(f.filList->currentRow(), 1);
  EXPECT_EQ(gMovies.Item(1).Orderinplaylist(), 2);
  EXPECT_EQ(gMovies.Item(2).Orderinplaylist(), 1);
  EXPECT_EQ(gMovies.Item(2).XPos(), 111);
  EXPECT_EQ(gMovies.Item(1).AltName(), "Second");
  EXPECT_TRUE(gMovies.Item(1).IsDirty());
  EXPECT_TRUE(gMovies.Item(2).IsDirty());
  EXPECT_FALSE(gMovies.Item(3).IsDirty());
  EXPECT_TRUE(gSettings.IsDirty());

  // The up button takes it back.
  f.Image1_Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"clip.mpg", "clip.avi", "tone.mp3"}));
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(f.filList->currentRow(), 0);

  // The edges change nothing, with no message: up on the first row, down on the last, no row.
  shell::ClearDirtyFlags();
  f.mnu_Advmovie_Click();
  f.filList->setCurrentRow(2);
  f.Image2_Click();
  f.filList->setCurrentRow(-1);
  f.mnu_RetMovie_Click();
  f.mnu_Advmovie_Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"clip.mpg", "clip.avi", "tone.mp3"}));
  EXPECT_EQ(Rows(), rows);
  EXPECT_FALSE(shell::AnyChanged());
  EXPECT_TRUE(dlg_->calls.empty());
}

TEST_F(EntryCommands, ADisplayNameIsGivenAndRemovedAndMarksTheCollectionChanged) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(0);

  // Cancel or an empty answer: nothing changes.
  dlg_->queueInput(std::nullopt);
  f.mnu_SectionName_Click();
  dlg_->queueInput("");
  f.mnu_SectionName_Click();
  EXPECT_EQ(gMovies.Item(1).AltName(), " ");
  EXPECT_FALSE(shell::AnyChanged());
  EXPECT_EQ(dlg_->calls.at(0).prompt, "Please enter the display Name ");

  // 45 characters: the first 40 are stored and shown in the row; the label shows the file.
  const std::string answer = "An evening at the lake with the whole family";
  ASSERT_EQ(answer.size(), 44u);
  dlg_->queueInput(answer + "!");
  f.mnu_SectionName_Click();
  EXPECT_EQ(gMovies.Item(1).AltName(), answer.substr(0, 40));
  EXPECT_EQ(f.filList->item(0)->text().toStdString(), answer.substr(0, 40));
  EXPECT_EQ(f.Lbl_Name->text().toStdString(), "clip.mpg");
  EXPECT_EQ(f.Lbl_Name->font().pointSizeF(), 14);
  EXPECT_DOUBLE_EQ(shell::Top(f.Lbl_Name), shell::Top(f.Med_Preview) - 1.5 * 330);
  EXPECT_FALSE(f.Lbl_Name->isHidden());
  EXPECT_TRUE(gSettings.IsDirty());

  // With a name: the question; No keeps it, Yes removes it and the row shows the file again.
  shell::ClearDirtyFlags();
  dlg_->calls.clear();
  dlg_->queueAnswer(dialogs::No);
  f.mnu_SectionName_Click();
  EXPECT_EQ(dlg_->messages(), (std::vector<std::string>{"Remove Display Name ?"}));
  EXPECT_EQ(gMovies.Item(1).AltName(), answer.substr(0, 40));
  EXPECT_FALSE(shell::AnyChanged());
  dlg_->queueAnswer(dialogs::Yes);
  f.mnu_SectionName_Click();
  EXPECT_EQ(gMovies.Item(1).AltName(), " ");
  EXPECT_EQ(f.filList->item(0)->text().toStdString(), "clip.mpg");
  EXPECT_TRUE(gSettings.IsDirty());
  // The next command asks for a name again.
  dlg_->calls.clear();
  dlg_->queueInput(std::nullopt);
  f.mnu_SectionName_Click();
  EXPECT_EQ(dlg_->calls.at(0).kind, "InputBox");
}

TEST_F(EntryCommands, TheNameLabelOfALongOrMissingFile) {
  StartOn({"clip.mpg"});
  FrmFileOpen& f = MainForm();
  const std::string longName = std::string(40, 'L') + std::string(16, 'r') + ".mpg";
  const fs::path longFile = Clip(dir_.path() / "long", longName);
  Movie e;
  e.Path(longFile.parent_path().string() + "/");
  e.MovieName(longName);
  e.AltName("Named");
  gMovies.Add(std::move(e));
  f.filList_AddItem("Named");
  f.filList->setCurrentRow(1);
  dlg_->queueAnswer(dialogs::Yes);
  f.mnu_SectionName_Click();
  EXPECT_EQ(f.Lbl_Name->text().toStdString(), std::string(40, 'L') + "\n" + std::string(16, 'r') + ".mpg");
  EXPECT_EQ(f.Lbl_Name->font().pointSizeF(), 8);
  EXPECT_EQ(f.filList->item(1)->text().toStdString(), longName);
  EXPECT_NEAR(shell::Left(f.Lbl_Name) + shell::Width(f.Lbl_Name) / 2,
              shell::Left(f.Med_Preview) + shell::Width(f.Med_Preview) / 2, 1);

  // The file has gone: the shown name is empty, and so is the row after a removal.
  gMovies.Item(2).AltName("Gone");
  fs::remove(longFile);
  dlg_->queueAnswer(dialogs::Yes);
  f.mnu_SectionName_Click();
  EXPECT_EQ(f.Lbl_Name->text().toStdString(), "");
  EXPECT_EQ(f.filList->item(1)->text().toStdString(), "");
}

TEST_F(EntryCommands, RemovalPreviewsTheNeighbourCountsTheRestAndEmptiesTheWindow) {
  StartOn({"clip.mpg", "clip.avi", "tone.mp3"});
  FrmFileOpen& f = MainForm();
  // A CD track of 3 min 25 s, a clip of 12.5 s, and a CD track whose length is unknown.
  Movie cd;
  cd.Path("/dev/nodrive/");
  cd.MovieName("Track03.cda");
  cd.DurationTime(Variant("03m 25s"));
  Movie unknown = cd;
  unknown.MovieName("Track04.cda");
  unknown.DurationTime(Variant("N/A"));
  gMovies.Add(std::move(cd));
  gMovies.Add(std::move(unknown));
  f.filList_AddItem("Track03.cda");
  f.filList_AddItem("Track04.cda");
  gMovies.Item(1).DurationTime(Variant("12.5"));
  gMovies.Item(1).DurationFrames(Variant("25"));
  shell::ClearDirtyFlags();

  // Row 1 of 5 removed: the entry above is current and previewed.
  f.filList->setCurrentRow(1);
  f.mnu_Remove_Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"clip.mpg", "tone.mp3", "Track03.cda", "Track04.cda"}));
  EXPECT_EQ(f.filList->count(), 4);
  EXPECT_EQ(f.iCurMov(), 1);
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), (media_ / "clip.mpg").string());
  EXPECT_TRUE(gSettings.IsDirty());
  EXPECT_EQ(f.Label15->text().toStdString(), "4");

  // The tone removed with the button: CD 205 s + 12.5 s, the unknown track counts 0.
  f.filList->setCurrentRow(1);
  f.Image3_Click();
  EXPECT_EQ(f.Label12->text().toStdString(), "217.50 (s)");
  EXPECT_EQ(f.Label11->text().toStdString(), "025");
  EXPECT_EQ(f.Label15->text().toStdString(), "3");

  // The first row removed: the entry after it is now first and current.
  f.filList->setCurrentRow(0);
  f.Removeit();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Track03.cda", "Track04.cda"}));
  EXPECT_EQ(f.filList->currentRow(), 0);
  EXPECT_EQ(f.Label12->text().toStdString(), "205.00 (s)");

  // No row selected: the first row is removed.
  f.filList->setCurrentRow(-1);
  f.Removeit();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Track04.cda"}));

  // The last entry: the empty state.
  f.Removeit();
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(f.filList->count(), 0);
  EXPECT_EQ(f.lbl_Novid->text().toStdString(), "Right Click to Add Media.");
  EXPECT_FALSE(f.lbl_Novid->isHidden());
  for (QWidget* w : std::initializer_list<QWidget*>{f.Image1, f.Image2, f.Image3, f.Image4, f.filList, f.Lbl_Name})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_FALSE(f.Timer1.isActive());
  EXPECT_FALSE(f.Timer5.isActive());
  EXPECT_TRUE(f.Timer2.isActive());
  EXPECT_EQ(shell::Left(f.Med_Preview), 20000);
  EXPECT_FALSE(f.Med_Preview->isEnabled());
  EXPECT_EQ(f.Label15->text().toStdString(), "");

  // An empty playlist: nothing more happens.
  f.Removeit();
  EXPECT_EQ(gMovies.Count(), 0);
}

// The end of a clip selects the row after the one that played, and leaves the command timer its
// command; the highlight may have gone elsewhere meanwhile (a key, a scroll), and the entry that
// played keeps its place through moves in the playlist.
TEST_F(EntryCommands, TheEndOfAClipSelectsTheRowAfterTheOneThatPlayedAndLeavesItsCommand) {
  StartOn({"clip.mpg", "clip.avi", "tone.mp3", "clip.mpg", "clip.avi"});
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_Looping, false);
  f.PreviewMovie(3, true);
  const QString previewed = f.Med_Preview->ClipSource();
  f.Med_Preview_EndOfStream();
  EXPECT_EQ(f.filList->currentRow(), 3);
  EXPECT_EQ(f.PendingCommand, "REDO");
  EXPECT_EQ(f.Med_Preview->ClipSource(), previewed);  // the command timer previews it

  // The highlight moved on without a preview: the row after the one that played all the same.
  f.PreviewMovie(2, true);
  f.filList->setCurrentRow(4);
  f.Med_Preview_EndOfStream();
  EXPECT_EQ(f.filList->currentRow(), 2);
  EXPECT_EQ(f.PendingCommand, "REDO");

  // The entry that plays moves up a row, and the next one follows its new place.
  f.PreviewMovie(3, true);
  f.mnu_Advmovie_Click();
  ASSERT_EQ(f.filList->currentRow(), 1);
  f.Med_Preview_EndOfStream();
  EXPECT_EQ(f.filList->currentRow(), 2);

  f.PreviewMovie(5, true);
  f.Med_Preview_EndOfStream();
  EXPECT_EQ(f.filList->currentRow(), 4);
  EXPECT_EQ(f.PendingCommand, "KILL");

  // No entry known to have played, and no row selected: the first row.
  f.PreviewedEntry = 0;
  f.filList->setCurrentRow(-1);
  f.Med_Preview_EndOfStream();
  EXPECT_EQ(f.filList->currentRow(), 0);
  EXPECT_EQ(f.PendingCommand, "REDO");

  // Looping previews: nothing is selected or left.
  f.PendingCommand.clear();
  f.SetChecked(menus::mnu_Looping, true);
  f.Med_Preview_EndOfStream();
  EXPECT_EQ(f.filList->currentRow(), 0);
  EXPECT_EQ(f.PendingCommand, "");
}

TEST_F(EntryCommands, DropsOpenOneCollectionOrAddFilesInPathOrder) {
  const fs::path drop = dir_.path() / "drop";
  fs::create_directories(drop);
  WriteCollection({"tone.mp3"});
  fs::copy_file(prog_ / "VyroView.INI", drop / "show.Ini");
  StartOn({"clip.mpg"});
  FrmFileOpen& f = MainForm();
  const fs::path c = Clip(drop, "c.mpg"), a = Clip(drop, "A.mpg"), b = Clip(drop, "b.mpg");

  // Three files dropped on the window as c, A, b: added as A, b, c.
  gStartupClipPlaying = true;
  f.Form_OLEDragDrop({c.string(), a.string(), b.string()});
  EXPECT_FALSE(gStartupClipPlaying);
  EXPECT_EQ(Names(), (std::vector<std::string>{"clip.mpg", "A.mpg", "b.mpg", "c.mpg"}));
  EXPECT_EQ(f.filList->count(), 4);

  // Two collection files together go to the import like any file, in name order; neither is
  // opened. These two are no media, so the import refuses both and names them.
  test::writeFile(drop / "one.INI", "x");
  test::writeFile(drop / "two.ini", "x");
  dlg_->calls.clear();
  f.filList_OLEDragDrop({(drop / "two.ini").string(), (drop / "one.INI").string()});
  EXPECT_EQ(gMovies.Count(), 4);
  EXPECT_EQ(Count("Open"), 0);
  ASSERT_FALSE(dlg_->calls.empty());
  std::vector<std::string> named;  // the files the closing boxes name, in order
  for (const auto& c : dlg_->calls)
    for (const char* n : {"one.INI", "two.ini"})
      if (c.prompt.find("not added") != std::string::npos && c.prompt.find(n) != std::string::npos)
        named.push_back(n);
  EXPECT_EQ(named, (std::vector<std::string>{"one.INI", "two.ini"}));

  // One collection file, dropped on the playlist: opened without its dialog; the start-up clip's
  // flag stays.
  gStartupClipPlaying = true;
  dlg_->calls.clear();
  dlg_->queueAnswer(dialogs::No);  // the question about the changed collection
  f.filList_OLEDragDrop({(drop / "show.Ini").string()});
  EXPECT_EQ(dlg_->messages(), (std::vector<std::string>{"Do you want to save the changes you made to 'VyroView.INI' ?"}));
  EXPECT_TRUE(gStartupClipPlaying);
  gStartupClipPlaying = false;
  EXPECT_EQ(Count("Open"), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"tone.mp3"}));
  EXPECT_EQ(gCollFile, "show.Ini");
  EXPECT_TRUE(gDroppedFile.empty());

  // A drop that carries no file: the playlist and the File menu are usable again.
  f.Form_OLEDragDrop({});
  EXPECT_TRUE(f.filList->isEnabled());
  EXPECT_TRUE(f.mnu_Dummy->isEnabled());
  EXPECT_EQ(f.Med_Preview->ClipSource().toStdString(), (media_ / "tone.mp3").string());

  // A real drop on the window: local files only, web addresses left out.
  QMimeData data;
  data.setUrls({QUrl("http://example.com/x.mpg"), QUrl::fromLocalFile(QString::fromStdString(c.string()))});
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &dropped);
  EXPECT_EQ(Names(), (std::vector<std::string>{"tone.mp3", "c.mpg"}));
  // Addresses alone are not taken.
  QMimeData web;
  web.setUrls({QUrl("http://example.com/x.mpg")});
  QDragEnterEvent webEnter(at, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &webEnter);
  EXPECT_FALSE(webEnter.isAccepted());
}

TEST_F(EntryCommands, PlaylistKeysActOnceAndButtonsAndPromptForward) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmFileOpen& f = MainForm();
  auto release = [&](int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(f.filList, &e);
  };
  // Ctrl+S: the Alt-letter table once (one Save As dialog).
  dlg_->queueSave(std::nullopt);
  release(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Count("Save"), 1);
  // Ctrl with a function key is no letter: F3 would read as "R" (remove) in the letter table.
  f.filList->setCurrentRow(0);
  release(Qt::Key_F3, Qt::ControlModifier);
  EXPECT_EQ(gMovies.Count(), 2);
  // Space: one pause or play.
  world_.clearCalls();
  release(Qt::Key_Space, Qt::NoModifier);
  int transport = 0;
  for (const auto& c : world_.calls()) transport += c.op == "play" || c.op == "pause";
  EXPECT_EQ(transport, 1);

  // The right click on the add-media prompt pops up the File menu; the left does nothing.
  std::vector<std::string> shown;
  f.PopupHook = [&](QMenu* m) { shown.push_back(m->objectName().toStdString()); };
  f.lbl_Novid_MouseUp(1, 0);
  f.lbl_Novid_MouseUp(2, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"mnu_Dummy"}));

  // A button released over the video shows the remote control, but not the right one.
  const int shows = RemoteControl().ShowCount();
  emit f.Med_Preview->ButtonReleased(2, 0, 10, 10);
  EXPECT_EQ(RemoteControl().ShowCount(), shows);
  emit f.Med_Preview->ButtonReleased(1, 0, 10, 10);
  EXPECT_EQ(RemoteControl().ShowCount(), shows + 1);

  // The add button opens the add dialog; its tool tips name the four buttons.
  dlg_->calls.clear();
  dlg_->queueOpen(std::nullopt);
  f.Image4_Click();
  EXPECT_EQ(Count("Open"), 1);
  EXPECT_EQ(f.Image1->toolTipText(), "Advance in Playlist");
  EXPECT_EQ(f.Image2->toolTipText(), "Move Down Playlist");
  EXPECT_EQ(f.Image3->toolTipText(), "Remove from Playlist");
  EXPECT_EQ(f.Image4->toolTipText(), "Add clip to Playlist");
}

TEST_F(EntryCommands, AUsersRoundAddOrderNameSaveNewAndOpen) {
  StartOn({});
  FrmFileOpen& f = MainForm();
  const std::string address = "http://127.0.0.1:8080/live.mp3";
  media::sim::Clip stream;
  stream.duration = 0;
  world_.addClip(QString::fromStdString(address), stream);
  media::sim::Clip rm;
  rm.width = 320;
  rm.height = 240;
  rm.duration = 2;
  world_.addClip(QString::fromStdString((media_ / "clip.rm").string()), rm);

  for (const char* m : {"clip.mpg", "tone.mp3", "clip.rm"}) f.AddMoviesm((media_ / m).string());
  f.AddMoviesm(address);
  ASSERT_EQ(gMovies.Count(), 4);
  // Reorder: the address to the top.
  f.filList->setCurrentRow(3);
  for (int i = 0; i < 3; ++i) f.mnu_Advmovie_Click();
  EXPECT_EQ(f.filList->currentRow(), 0);
  // A name, a section and a zoom for the tone.
  f.filList->setCurrentRow(2);
  dlg_->queueInput("Test tone");
  f.mnu_SectionName_Click();
  gMovies.Item(3).LoopStart(Variant::Double(0.5));
  gMovies.Item(3).LoopEnd(Variant::Double(1.5));
  gMovies.Item(3).ZoomLevel(Variant("200%"));
  const std::vector<std::string> order = Names();
  const std::vector<std::string> rows = Rows();
  EXPECT_EQ(order, (std::vector<std::string>{address, "clip.mpg", "tone.mp3", "clip.rm"}));

  const fs::path saved = dir_.path() / "my shows" / "Round.INI";
  fs::create_directories(saved.parent_path());
  dlg_->queueSave(dialogs::FileDialogResult{{saved.string()}, 2});
  f.mnu_SaveShow_Click();
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(gCollFile, "Round.INI");

  f.mnu_New_Click();
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(gCollFile, "Untitled.INI");

  dlg_->calls.clear();
  dlg_->queueOpen(dialogs::FileDialogResult{{saved.string()}, 2});
  f.mnu_LoadShow_Click();
  EXPECT_TRUE(dlg_->messages().empty()) << dlg_->messages().front();
  EXPECT_EQ(Names(), order);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(gMovies.Item(3).AltName(), "Test tone");
  EXPECT_DOUBLE_EQ(gMovies.Item(3).LoopStart().toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(gMovies.Item(3).LoopEnd().toDouble(), 1.5);
  EXPECT_EQ(gMovies.Item(3).ZoomLevel().toString(), "200%");
  EXPECT_EQ(f.Label1->text().toStdString(), "Round Collection");
}

}  // namespace
}  // namespace vyro
