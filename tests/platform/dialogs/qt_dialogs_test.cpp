// The Qt dialogs themselves, answered from a timer the way a user would answer them.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/message_box.h"
#include "support/cd_image.h"
#include "support/child_program.h"
#include "support/file_dialog_user.h"
#include "support/pipe_guard.h"
#include "support/test_support.h"

namespace vyro::dialogs {
namespace {

// Runs `fn` on the next modal dialog of type W once it is shown (polled from the event loop, for a
// minute at most: a loaded machine may take its time to show it).
template <class W>
void whenShown(std::function<void(W*)> fn, QDeadlineTimer until = QDeadlineTimer(60000)) {
  QTimer::singleShot(1, [fn = std::move(fn), until] {
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      fn(w);
    } else if (!until.hasExpired()) {
      whenShown<W>(fn, until);
    } else {
      ADD_FAILURE() << "no dialog appeared";
      if (auto* any = QApplication::activeModalWidget()) any->close();
    }
  });
}

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
  for (auto* b : box->buttons())
    if (b->text() == text) return b;
  return nullptr;
}

void pressEscape(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

TEST(QtDialogs, MessageBoxShowsTheStyleAndReportsTheButtonClicked) {
  QString title, defaultText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList texts;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    icon = box->icon();
    defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
    for (auto* b : box->buttons()) texts << b->text();
    buttonWithText(box, "&No")->click();
  });
  Answer a = current().messageBox("Save the collection?", YesNoCancel + Question + DefaultButton2, "");
  EXPECT_EQ(a, No);
  EXPECT_EQ(title, QCoreApplication::applicationName());  // the program's name when no title is given
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(defaultText, "&No");
  EXPECT_EQ(texts.size(), 3);
  EXPECT_TRUE(texts.contains("&Yes") && texts.contains("Cancel"));
}

TEST(QtDialogs, EscapeAnswersCancelButCannotLeaveAYesNoBox) {
  whenShown<QMessageBox>([](QMessageBox* box) { pressEscape(box); });
  EXPECT_EQ(current().messageBox("Continue?", OKCancel, "Vyro"), Cancel);

  whenShown<QMessageBox>([](QMessageBox* box) {
    pressEscape(box);
    box->close();
    // Still open: only a button ends a Yes/No box.
    EXPECT_TRUE(box->isVisible());
    buttonWithText(box, "&Yes")->click();
  });
  EXPECT_EQ(current().messageBox("Delete?", YesNo + Exclamation, "Vyro"), Yes);
}

TEST(QtDialogs, ABoxThatOnlyTellsIsNotShownAgainOnTopOfItself) {
  // While the box waits for its OK, something asks for the same box again (a timer, a hand-over):
  // it is answered OK at once and stays one box; a different box is still shown.
  QStringList onTop;
  std::optional<Answer> again, other;
  whenShown<QMessageBox>([&](QMessageBox* first) {
    // Any box that comes up over the first is noted and closed, as the user would close it.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* top = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (top && top != first && top->isVisible()) {
        onTop << top->text();
        top->done(0);
      }
    });
    closer.start();
    again = MsgBox("There are no animations.", Information, "No Audio animations");
    other = MsgBox("Something else.", Information, "No Audio animations");
    closer.stop();
    first->done(0);
  });
  EXPECT_EQ(MsgBox("There are no animations.", Information, "No Audio animations"), OK);
  EXPECT_EQ(again, std::optional<Answer>(OK));
  EXPECT_TRUE(other.has_value());
  EXPECT_EQ(onTop.join(" | ").toStdString(), "Something else.");
  // Once closed, the box is shown again when asked for.
  bool shownAgain = false;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    shownAgain = true;
    box->done(0);
  });
  MsgBox("There are no animations.", Information, "No Audio animations");
  EXPECT_TRUE(shownAgain);
}

// Boxes that tell of long file names stay inside the screen, and the names stay whole: a name of
// 5,000 characters made of folders, one with no break at all, and a list of a hundred names. The
// box shows what it cannot hold shortened, no run of its text wider than its label, and holds the
// whole text in its details.
TEST(QtDialogs, ABoxOfLongNamesStaysInsideTheScreenAndKeepsThemWhole) {
  QString folders, unbroken, list;
  while (folders.size() < 5000) folders += "/" + QString(200, 'd');
  folders += "/clip.mpg";
  unbroken = QString(4990, 'u') + ".mpg";
  for (int i = 0; i < 100; ++i) list += "/media/clips/" + QString(60, QChar('a' + i % 26)) + ".mpg\r\n";
  struct Case {
    const char* what;
    QString name;
  };
  const Case cases[] = {{"folders", folders}, {"unbroken", unbroken}, {"a list", list}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString prompt = "These files were not added to the collection:\r\n" + c.name + "\r\n";
    QSize size, room;
    QString details, shown;
    QStringList tooWide;
    whenShown<QMessageBox>([&](QMessageBox* box) {
      size = box->frameGeometry().size();
      room = box->screen()->availableGeometry().size();
      details = box->detailedText();
      if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
        shown = label->text();
        const QFontMetrics fm(label->font());
        // The places it may break a line: blanks, and zero-width spaces.
        for (const QString& run : shown.split(QRegularExpression("[\\s\\x{200B}]+"), Qt::SkipEmptyParts))
          if (fm.horizontalAdvance(run) > label->contentsRect().width()) tooWide << run.left(40) + "...";
      }
      box->done(0);
    });
    MsgBox(prompt.toStdString(), OKOnly + Exclamation, "Media not added to collection");
    EXPECT_LE(size.width(), room.width());
    EXPECT_LE(size.height(), room.height());
    EXPECT_TRUE(tooWide.isEmpty()) << "wider than the box: " << tooWide.join(", ").toStdString();
    EXPECT_EQ(details.toStdString(), QString(prompt).replace("\r\n", "\n").toStdString())
        << "the whole text is not in the box";
    // What the box shows of a name begins and ends as the name does.
    shown.remove(QChar(0x200B));
    EXPECT_TRUE(shown.contains(c.name.left(10))) << shown.toStdString();
    if (c.name != list) {
      EXPECT_TRUE(shown.contains(c.name.right(10))) << shown.toStdString();
    }
  }
  // A text that fits is shown as it is, with no details.
  QString details = "none yet", shown;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    details = box->detailedText();
    shown = box->text();
    box->done(0);
  });
  MsgBox("These files were not added to the collection:\r\n/media/clip.mpg\r\n", OKOnly, "Media not added");
  EXPECT_EQ(details, "");
  EXPECT_EQ(shown, "These files were not added to the collection:\r\n/media/clip.mpg\r\n");
}

// The question for 99 tracks that exist, as the ripper asks it: one long line of names, then the
// question.
QString NinetyNineTracksQuestion() {
  std::vector<std::string> names;
  for (int i = 1; i <= 99; ++i) names.push_back(QString("Track%1.wav").arg(i, 2, 10, QChar('0')).toStdString());
  return QString::fromStdString(ReplaceQuestion(names));
}

// A box on a narrow screen keeps what it asks: a line too long for the rows the box may take is
// shortened in its middle, and the lines after it stay; with more lines than rows, the first and
// the last ones stay and those between give way.
TEST(QtDialogs, ABoxOnANarrowScreenShortensItsLongLinesAndKeepsItsQuestion) {
  const QFontMetrics fm(QApplication::font("QMessageBox"));
  const QRect narrow(0, 0, 800, 800);
  const int mostRows = narrow.height() / 2 / fm.lineSpacing();
  // The rows a text takes in the box's 280 pixels of text on an 800-pixel screen.
  auto rows = [&](const QString& shown) {
    int n = 0;
    for (const QString& line : shown.split('\n')) n += std::max(1, int(std::ceil(fm.horizontalAdvance(line) / 280.0)));
    return n;
  };

  const BoxText tracks = FittedForBox(NinetyNineTracksQuestion(), fm, narrow);
  const QStringList lines = tracks.shown.split('\n');
  EXPECT_TRUE(tracks.shortened);
  ASSERT_EQ(lines.size(), 2) << tracks.shown.toStdString();
  EXPECT_EQ(lines[1], "Do you want to replace them?");
  EXPECT_TRUE(lines[0].startsWith("Track01.wav, Track02.wav, ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(", Track99.wav already exist.")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains(QChar(0x2026)));
  EXPECT_LT(rows(tracks.shown), mostRows);

  // A list of a hundred names on lines of their own, and the question after them.
  QString list = "These files cannot be read:\n";
  for (int i = 0; i < 100; ++i) list += QString("/media/clips/clip%1.mpg\n").arg(i);
  list += "Do you want to add the others?";
  const BoxText listed = FittedForBox(list, fm, narrow);
  const QStringList kept = listed.shown.split('\n');
  EXPECT_TRUE(listed.shortened);
  EXPECT_LT(kept.size(), mostRows);
  EXPECT_EQ(kept.first(), "These files cannot be read:");
  EXPECT_EQ(kept.last(), "Do you want to add the others?");
  EXPECT_EQ(kept[kept.size() - 2], "/media/clips/clip99.mpg");
  EXPECT_TRUE(kept.contains(QString(QChar(0x2026))));

  // A text that fits is left as it is.
  const BoxText small = FittedForBox("Track01.wav already exists.\nDo you want to replace it?", fm, narrow);
  EXPECT_FALSE(small.shortened);
  EXPECT_EQ(small.shown, "Track01.wav already exists.\nDo you want to replace it?");
}

// The real box shows the same: the question for 99 tracks keeps its question and its answers on
// the test's screen, and holds the whole text in its details.
TEST(QtDialogs, TheRealBoxKeepsTheQuestionForNinetyNineTracks) {
  QString shown, details;
  QStringList buttons;
  QSize size, room;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) shown = label->text();
    details = box->detailedText();
    for (auto* b : box->buttons())
      if (box->buttonRole(b) != QMessageBox::ActionRole || b->text() != "Show Details...") buttons << b->text();
    size = box->frameGeometry().size();
    room = box->screen()->availableGeometry().size();
    buttonWithText(box, "&No")->click();
  });
  const QString prompt = NinetyNineTracksQuestion();
  EXPECT_EQ(MsgBox(prompt.toStdString(), YesNo + Exclamation + DefaultButton2, "Vyro CD Ripper"), No);
  EXPECT_TRUE(shown.endsWith("\nDo you want to replace them?")) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("Track01.wav, ")) << shown.toStdString();
  EXPECT_TRUE(buttons.contains("&Yes") && buttons.contains("&No")) << buttons.join(",").toStdString();
  EXPECT_EQ(details, prompt);
  EXPECT_LE(size.height(), room.height());
  EXPECT_LE(size.width(), room.width());
}

TEST(QtDialogs, InputBoxGivesTheTextOrNothingOnCancel) {
  whenShown<QInputDialog>([](QInputDialog* d) {
    EXPECT_EQ(d->textValue(), "old name");
    d->setTextValue("new name");
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(current().inputBox("Name of the entry", "Rename", "old name"), std::optional<std::string>("new name"));
  whenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
  EXPECT_EQ(current().inputBox("Name of the entry", "Rename", "old name"), std::nullopt);
}

TEST(QtDialogs, OpenDialogTakesSeveralFilesWithTheProgramsFilter) {
  test::TempDir dir;
  test::writeFile(dir / "a.AVI", "x");
  test::writeFile(dir / "b c.avi", "x");
  test::writeFile(dir / "notes.txt", "x");
  FileDialogRequest req;
  req.title = "Add Media to Collection";
  req.filter = "All Files (*.*)|*.*|Avi Files(*.Avi)|*.Avi";
  req.filterIndex = 2;
  req.initialFolder = dir.path().string();
  req.multiSelect = true;
  QString shownFilter, shownTitle;
  bool caseSensitive = true;
  whenShown<QFileDialog>([&](QFileDialog* d) {
    shownFilter = d->selectedNameFilter();
    shownTitle = d->windowTitle();
    caseSensitive = d->filter().testFlag(QDir::CaseSensitive);
    d->findChild<QLineEdit*>("fileNameEdit")->setText("\"a.AVI\" \"b c.avi\"");
    static_cast<QDialog*>(d)->accept();
  });
  auto res = current().openFile(req);
  ASSERT_TRUE(res);
  EXPECT_EQ(shownTitle, "Add Media to Collection");
  EXPECT_EQ(shownFilter, "Avi Files (*.Avi)");
  EXPECT_FALSE(caseSensitive);
  EXPECT_EQ(res->filterIndex, 2);
  std::vector<std::string> expected{(dir / "a.AVI").string(), (dir / "b c.avi").string()};
  EXPECT_EQ(res->files, expected);

  whenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(current().openFile(req), std::nullopt);
}

// A dialog test with a runtime folder of its own.
class OwnRuntimeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = qgetenv("XDG_RUNTIME_DIR");
    std::filesystem::create_directories(run_);
    ::chmod(run_.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run_.string()));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous_); }

  test::TempDir dir_;
  std::filesystem::path run_ = dir_ / "run";
  QByteArray previous_;
};

using OpenDialogNames = OwnRuntimeFolder;

// Names that are not UTF-8 in the open dialog: listed among the others as the user reads them (each
// byte that is no character as U+FFFD), two that read alike both listed, and handed back as their
// bytes, several chosen together or one double-clicked; a file that comes while the dialog is up is
// listed too; the Delete key leaves such a file and its row alone; nothing of the dialog's own
// stays in the runtime folder once it has closed.
TEST_F(OpenDialogNames, NamesThatAreNotUtf8AreListedAndComeBackAsTheirBytes) {
  namespace fs = std::filesystem;
  const fs::path media = dir_ / "media";
  fs::create_directories(media);
  const std::string bad = "bad\xff\xfename.wav", alike = "bad\xfe\xffname.wav", cafe = "caf\xe9 \x80.wav";
  for (const std::string& name : {bad, alike, cafe, std::string("good.wav"), std::string("notes\xff.txt")})
    test::writeFile(media / name, name);
  const QString badShown = QString::fromUtf8("bad\uFFFD\uFFFDname.wav"), cafeShown = QString::fromUtf8("caf\uFFFD \uFFFD.wav");
  FileDialogRequest req;
  req.title = "Add Media to Collection";
  req.filter = "Wave (*.wav)|*.wav";
  req.initialFolder = media.string();
  req.multiSelect = true;
  auto files = [](const std::optional<FileDialogResult>& r) {
    std::vector<std::string> out = r ? r->files : std::vector<std::string>{};
    std::sort(out.begin(), out.end());
    return out;
  };
  auto paths = [&](std::vector<std::string> names) {
    for (std::string& n : names) n = (media / n).string();
    std::sort(names.begin(), names.end());
    return names;
  };

  // All four chosen with the pointer (Ctrl held for each after the first), then Open.
  QStringList listed;
  whenShown<QFileDialog>([&](QFileDialog* d) {
    if (!test::WaitListed(d, {badShown, cafeShown, "good.wav"})) return d->reject();
    listed = test::ListedNames(d);
    QListView* view = test::FileList(d);
    Qt::KeyboardModifiers held = Qt::NoModifier;
    for (const QString& name : {badShown, cafeShown, QStringLiteral("good.wav")})
      for (const QModelIndex& row : test::RowsNamed(d, name)) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, held, test::RowPoint(d, row));
        held = Qt::ControlModifier;
      }
    QPushButton* open = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    QTest::mouseClick(open, Qt::LeftButton);
  });
  std::optional<FileDialogResult> res = current().openFile(req);
  EXPECT_EQ(listed, (QStringList{badShown, badShown, cafeShown, "good.wav"}));
  EXPECT_EQ(files(res), paths({bad, alike, cafe, "good.wav"}));

  // One double-clicked.
  whenShown<QFileDialog>([&](QFileDialog* d) {
    if (!test::DoubleClickName(d, cafeShown)) d->reject();
  });
  EXPECT_EQ(files(current().openFile(req)), paths({cafe}));

  // A file that comes while the dialog is up; Delete on a row of such a name.
  const std::string later = "later\xfe.wav";
  bool laterListed = false, badStays = false;
  std::vector<std::string> boxes;
  whenShown<QFileDialog>([&](QFileDialog* d) {
    if (!test::WaitListed(d, {badShown})) return d->reject();
    test::writeFile(media / later, later);
    laterListed = test::WaitListed(d, {QString::fromUtf8("later\uFFFD.wav")});
    // Delete on a row: a box the key brings is noted and answered No.
    QListView* view = test::FileList(d);
    auto deleteRow = [&](const QString& name) {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, test::RowPoint(d, test::RowsNamed(d, name)[0]));
      QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          boxes.push_back(box->text().toStdString());
          box->done(QMessageBox::No);
        }
      });
      view->setFocus();
      QTest::keyClick(view, Qt::Key_Delete);
      QApplication::processEvents();
    };
    deleteRow(badShown);
    badStays = test::RowsNamed(d, badShown).size() == 2;
    deleteRow("good.wav");  // the key does reach the list: it asks about a UTF-8 name
    d->reject();
  });
  EXPECT_EQ(current().openFile(req), std::nullopt);
  EXPECT_TRUE(laterListed);
  EXPECT_TRUE(badStays);
  ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_NE(boxes[0].find("good.wav"), std::string::npos) << boxes[0];
  EXPECT_TRUE(fs::exists(media / bad));
  for (const fs::directory_entry& e : fs::directory_iterator(run_)) ADD_FAILURE() << "left in the runtime folder: " << e.path();
}

// The open dialog where tracks are asked for, with a runtime folder of the test's own.
class TrackDialog : public OwnRuntimeFolder {
 protected:
  static FileDialogRequest tracksRequest() {
    FileDialogRequest req;
    req.title = "Add Tracks to be encoded";
    req.filter = "Audio CD Files (*.CDA)|*.CDA";
    req.multiSelect = true;
    return req;
  }
  std::string trackFolder(const std::string& name) const { return (run_ / "vyro-cd" / name).string(); }
};

// Each drive with an audio disc is a place of the side bar: a folder listing its tracks, whose
// paths come back as the drive's own.
TEST_F(TrackDialog, EachDriveWithAnAudioDiscIsAPlaceThatListsItsTracks) {
  cd::ScopedSimulation drives;
  drives->addDrive("/dev/sr0/", cd::SimulatedDisc{{150, 5000, 9000}, 12000, {}});
  drives->addDrive("/dev/sr1/", std::nullopt);
  QStringList places, listed;
  QString shownFilter;
  bool clicked = false;
  test::WhenFileDialogShown([&](QFileDialog* d) {
    places = test::PlaceFolders(d);
    shownFilter = d->selectedNameFilter();
    clicked = test::ClickPlace(d, QString::fromStdString(trackFolder("Audio CD (sr0)")));
    test::WaitListed(d, {"Track01.cda", "Track02.cda", "Track03.cda"});
    listed = test::ListedNames(d);
    test::TypeAndEnter(d, "\"Track01.cda\" \"Track03.cda\"");
  });
  auto res = current().openFile(tracksRequest());
  ASSERT_TRUE(res);
  EXPECT_TRUE(places.contains(QString::fromStdString(trackFolder("Audio CD (sr0)"))));
  EXPECT_FALSE(places.contains(QString::fromStdString(trackFolder("Audio CD (sr1)"))));
  EXPECT_TRUE(clicked);
  EXPECT_EQ(shownFilter, "Audio CD Files (*.CDA *.cue)");
  EXPECT_EQ(listed, (QStringList{"Track01.cda", "Track02.cda", "Track03.cda"}));
  EXPECT_EQ(res->files, (std::vector<std::string>{"/dev/sr0/Track01.cda", "/dev/sr0/Track03.cda"}));

  // A dialog that asks for no tracks has no such places, and takes a CUE sheet as a file.
  test::writeFile(dir_ / "disc.cue", "x");
  FileDialogRequest other;
  other.filter = "All Files (*.*)|*.*";
  other.initialFolder = dir_.path().string();
  test::WhenFileDialogShown([&](QFileDialog* d) {
    places = test::PlaceFolders(d);
    test::TypeAndEnter(d, "disc.cue");
  });
  res = current().openFile(other);
  ASSERT_TRUE(res);
  EXPECT_FALSE(places.contains(QString::fromStdString(trackFolder("Audio CD (sr0)"))));
  EXPECT_EQ(res->files, std::vector<std::string>{(dir_ / "disc.cue").string()});
}

// A CUE sheet chosen where tracks are asked for opens its image, read through libcdio, as a folder
// of its tracks; a track chosen there comes back in the sheet's own folder.
TEST_F(TrackDialog, ACueSheetChosenOpensItsImageAsAFolderOfTracks) {
  const test::CdImage image = test::WriteCdImage(dir_.path(), {100, 200, 50}, "album");
  test::writeFile(dir_ / "bad.cue", "this is not a cue sheet\n");
  FileDialogRequest req = tracksRequest();
  req.initialFolder = dir_.path().string();
  QStringList before, tracks, places;
  QString box, stayedIn, shownIn;
  test::WhenFileDialogShown([&](QFileDialog* d) {
    test::WaitListed(d, {"album.cue", "bad.cue"});
    before = test::ListedNames(d);
    // A sheet that is no image: a box says why and the dialog stays where it was.
    whenShown<QMessageBox>([&](QMessageBox* b) {
      box = b->text();
      b->accept();
    });
    test::DoubleClickName(d, "bad.cue");
    stayedIn = d->directory().absolutePath();
    test::DoubleClickName(d, "album.cue");
    test::WaitListed(d, {"Track01.cda", "Track02.cda", "Track03.cda"});
    tracks = test::ListedNames(d);
    shownIn = d->directory().absolutePath();
    places = test::PlaceFolders(d);
    test::DoubleClickName(d, "Track02.cda");
  });
  auto res = current().openFile(req);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->files, std::vector<std::string>{image.cue.string() + "/Track02.cda"});
  EXPECT_TRUE(before.contains("album.cue") && !before.contains("album.bin")) << before.join(",").toStdString();
  EXPECT_EQ(box.toStdString(), "The CD image " + (dir_ / "bad.cue").string() + " cannot be read as a disc.");
  EXPECT_EQ(stayedIn.toStdString(), dir_.path().string());
  EXPECT_EQ(shownIn.toStdString(), trackFolder("album (CD image)"));
  EXPECT_EQ(tracks, (QStringList{"Track01.cda", "Track02.cda", "Track03.cda"}));
  EXPECT_TRUE(places.contains(QString::fromStdString(trackFolder("album (CD image)"))));

  // The next dialog starting in the image's folder (where the track was taken from) opens on its
  // tracks; once the image is gone, on the folder its sheet was in.
  req.initialFolder = image.cue.string() + "/";
  test::WhenFileDialogShown([&](QFileDialog* d) {
    shownIn = d->directory().absolutePath();
    d->reject();
  });
  EXPECT_EQ(current().openFile(req), std::nullopt);
  EXPECT_EQ(shownIn.toStdString(), trackFolder("album (CD image)"));
  std::filesystem::remove(image.cue);
  test::WhenFileDialogShown([&](QFileDialog* d) {
    shownIn = d->directory().absolutePath();
    d->reject();
  });
  EXPECT_EQ(current().openFile(req), std::nullopt);
  EXPECT_EQ(shownIn.toStdString(), dir_.path().string());
  cd::UnregisterImage(image.cue.string() + "/");
}

// The folders of the images a program opened in the dialog go when it ends, by the dialogs layer's
// end or by returning from main, except one that another running program uses; that one goes at
// the end of the last program that used it.
TEST_F(TrackDialog, AProgramsImageFoldersGoWhenItEndsButNotOneAnotherProgramUses) {
  namespace fs = std::filesystem;
  const test::CdImage first = test::WriteCdImage(dir_.path(), {80}, "first");
  const test::CdImage second = test::WriteCdImage(dir_.path(), {80, 90}, "second");
  const fs::path firstFolder = trackFolder("first (CD image)"), secondFolder = trackFolder("second (CD image)");
  constexpr auto kBound = std::chrono::minutes(2);  // far beyond a start and a dialog on any machine
  {
    test::ChildProgram other(VYRO_TRACK_FOLDER_USER, {"stay", second.cue.string()});
    ASSERT_TRUE(other.WaitFor("opened", kBound)) << other.said();
    ASSERT_TRUE(fs::exists(secondFolder / "Track02.cda"));
    for (const char* how : {"end", "return"}) {
      test::ChildProgram user(VYRO_TRACK_FOLDER_USER, {how, first.cue.string(), second.cue.string()});
      ASSERT_TRUE(user.WaitFor("opened", kBound)) << how << ": " << user.said();
      const int status = user.Finish();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << how << ": " << status;
      EXPECT_FALSE(fs::exists(firstFolder)) << how;
      EXPECT_TRUE(fs::exists(secondFolder / "Track02.cda")) << how << ": the other program uses it";
    }
    other.Kill();  // an end without its end: its folder stays behind it
  }
  EXPECT_TRUE(fs::exists(secondFolder / "Track02.cda"));
  test::ChildProgram last(VYRO_TRACK_FOLDER_USER, {"end", second.cue.string()});
  ASSERT_TRUE(last.WaitFor("opened", kBound)) << last.said();
  last.Finish();
  EXPECT_TRUE(fs::is_empty(run_ / "vyro-cd"));
}

// A name that looks like markup is shown as typed, in the program's boxes and in the box the
// track dialog shows for a CUE sheet it cannot open: no bold, no link, and no picture, whose file
// the box would open to draw it (a named pipe there would hold the program until someone wrote
// to it).
TEST_F(TrackDialog, ANameThatLooksLikeMarkupIsShownAsTypedAndOpensNothing) {
  const std::filesystem::path pipe = dir_ / "pic.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  test::PipeGuard guard({pipe});
  struct Seen {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
  };
  auto look = [](Seen& seen) {
    whenShown<QMessageBox>([&seen](QMessageBox* box) {
      if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
        seen.format = label->textFormat();
        seen.text = label->text();
      }
      box->done(0);
    });
  };
  const std::string picture = "y<img src=" + pipe.string() + ">.cue";
  for (const std::string& name : {std::string("x<b>bold</b>.cue"), std::string("z<a href=x>link</a>.cue"), picture}) {
    SCOPED_TRACE(name);
    Seen seen;
    look(seen);
    MsgBox(name + " cannot be read as a disc.", OKOnly + Exclamation, "Vyro");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.text.remove(QChar(0x200B)).toStdString(), name + " cannot be read as a disc.");
  }

  // The input box and the list choice show their prompts as typed too.
  Seen seen;
  whenShown<QInputDialog>([&](QInputDialog* d) {
    if (const auto* label = d->findChild<QLabel*>()) {
      seen.format = label->textFormat();
      seen.text = label->text();
    }
    d->reject();
  });
  InputBox("New name for " + picture, "Rename", "");
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.text.toStdString(), "New name for " + picture);
  seen = {};
  whenShown<QDialog>([&](QDialog* d) {
    if (const auto* label = d->findChild<QLabel*>()) {
      seen.format = label->textFormat();
      seen.text = label->text();
    }
    d->reject();
  });
  ChooseFromList("Vyro", picture + " is on which disc?", {"one", "two"});
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.text.toStdString(), picture + " is on which disc?");

  // A sheet of that name (a path: the name holds "/") typed into the dialog where tracks are asked
  // for.
  const std::filesystem::path sheet = dir_.path().string() + "/" + picture;
  std::filesystem::create_directories(sheet.parent_path());
  test::writeFile(sheet, "this is not a cue sheet\n");
  FileDialogRequest req = tracksRequest();
  req.initialFolder = dir_.path().string();
  seen = {};
  test::WhenFileDialogShown([&](QFileDialog* d) {
    look(seen);
    test::TypeAndEnter(d, QString::fromStdString(sheet.string()));
    d->reject();
  });
  EXPECT_EQ(current().openFile(req), std::nullopt);
  EXPECT_EQ(seen.format, Qt::PlainText);
  // (A long path may break after its "/"s.)
  EXPECT_EQ(seen.text.remove(QChar(0x200B)).toStdString(), "The CD image " + sheet.string() + " cannot be read as a disc.");

  // A name typed that names no file: the dialog's own box says so, the name as typed (a name
  // without "/", which would make the rest of it a folder).
  seen = {};
  test::WhenFileDialogShown([&](QFileDialog* d) {
    look(seen);
    test::TypeAndEnter(d, "x<b>bold.cue");
    d->reject();
  });
  EXPECT_EQ(current().openFile(req), std::nullopt);
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_TRUE(seen.text.startsWith("x<b>bold.cue\n")) << seen.text.toStdString();
  EXPECT_FALSE(guard.released()) << "a box opened the pipe its text names";
}

// The collection's save request, as the program makes it, in `folder` with "Show.INI" filled in.
FileDialogRequest SaveCollectionRequest(const std::filesystem::path& folder) {
  FileDialogRequest req;
  req.title = "Vyro - Save Collection";
  req.filter = "All Files (*.*)|*.*|INI Files(*.INI)|*.INI";
  req.filterIndex = 2;
  req.initialFolder = folder.string();
  req.fileName = "Show.INI";
  req.defaultExtension = "INI";
  return req;
}

// The question comes for the name typed in full and for the name the dialog completes with its
// default extension, in the same words with No preselected; No keeps the user in the dialog. A
// free name is taken without a question, completed.
TEST(QtDialogs, SaveDialogAsksBeforeOverwritingTheNameTypedOrCompleted) {
  test::TempDir dir;
  test::writeFile(dir / "Show.INI", "[x]");
  FileDialogRequest req = SaveCollectionRequest(dir.path());
  struct Case {
    const char* typed;
    bool asked;
    const char* chosen;
  } cases[] = {{"Show.INI", true, "Show.INI"}, {"Show", true, "Show.INI"}, {"Other", false, "Other.INI"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> questions;
    whenShown<QFileDialog>([&](QFileDialog* d) {
      d->selectFile(QString::fromUtf8(c.typed));
      if (c.asked) {
        // No first: the dialog stays, with the name; then Yes.
        whenShown<QMessageBox>([&, d](QMessageBox* box) {
          questions.push_back(box->text().toStdString() + "|" + box->windowTitle().toStdString() + "|" +
                              box->defaultButton()->text().toStdString());
          box->button(QMessageBox::No)->click();
          QTimer::singleShot(0, [&, d] {
            EXPECT_TRUE(d->isVisible());
            whenShown<QMessageBox>([&](QMessageBox* again) { again->button(QMessageBox::Yes)->click(); });
            static_cast<QDialog*>(d)->accept();
          });
        });
      }
      static_cast<QDialog*>(d)->accept();
    });
    auto res = current().saveFile(req);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->files, std::vector<std::string>{(dir / c.chosen).string()});
    if (c.asked)
      EXPECT_EQ(questions, std::vector<std::string>{
                               "Show.INI already exists.\nDo you want to replace it?|Vyro - Save Collection|&No"});
    else
      EXPECT_TRUE(questions.empty());
  }
}

// The user at the next file dialog: `typed` typed into its name field and Return. Each box that
// comes is kept ("text|preselected button") and answered with the next of `answers` (the box's
// preselected button once they are used up); back in the dialog after a box, the user presses
// Return again while answers are left, and leaves the dialog with Escape when none are. Each step
// runs from the event loop on its own: a box or dialog it brings up runs a loop of its own, in which
// the timer that looks must come round again.
class DialogUser {
 public:
  DialogUser(QString typed, std::vector<QMessageBox::StandardButton> answers)
      : typed_(std::move(typed)), answers_(std::move(answers)), deadline_(60000) {
    QObject::connect(&tick_, &QTimer::timeout, [this] { look(); });
    tick_.start(10);
  }
  std::vector<std::string> boxes;
  // The name field each time the user was back in the dialog after a box.
  std::vector<std::string> backWith;
  // How each box stood on the screen: its size and the room the screen gives, its text as its label
  // shows it, its details, and the runs of its text (between the places it may break a line) wider
  // than its label.
  struct Shown {
    QSize size, room;
    QString label, details;
    QStringList tooWide;
  };
  std::vector<Shown> shown;

 private:
  void look() {
    QWidget* up = QApplication::activeModalWidget();
    if (deadline_.hasExpired()) {
      tick_.stop();
      ADD_FAILURE() << "the user waited in vain";
      if (up) up->close();
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(up); box && box->isVisible()) {
      for (const QPointer<QMessageBox>& b : answered_)
        if (b == box) return;
      answered_.push_back(box);
      boxes.push_back(box->text().toStdString() + "|" +
                      (box->defaultButton() ? box->defaultButton()->text().toStdString() : std::string()));
      Shown seen{box->frameGeometry().size(), box->screen()->availableGeometry().size(), {}, box->detailedText(), {}};
      if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
        seen.label = label->text();
        const QFontMetrics fm(label->font());
        for (const QString& run : seen.label.split(QRegularExpression("[\\s\\x{200B}]+"), Qt::SkipEmptyParts))
          if (fm.horizontalAdvance(run) > label->contentsRect().width()) seen.tooWide << run.left(40) + "...";
      }
      shown.push_back(seen);
      QAbstractButton* click = box->defaultButton();
      if (next_ < answers_.size()) click = box->button(answers_[next_++]);
      // Yes takes the name and closes the dialog; after any other answer the user is back in it.
      afterBox_ = click && box->standardButton(click) != QMessageBox::Yes;
      if (click) QTimer::singleShot(0, click, [click] { click->click(); });
      return;
    }
    auto* d = qobject_cast<QFileDialog*>(up);
    if (!d || !d->isVisible()) return;
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!typed_.isNull()) {
      QTimer::singleShot(0, d, [d, text = std::exchange(typed_, QString())] { typeAndEnter(d, text); });
    } else if (afterBox_) {
      afterBox_ = false;
      backWith.push_back(edit ? edit->text().toStdString() : std::string());
      if (next_ < answers_.size() && edit)
        QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
      else
        QTimer::singleShot(0, d, [d] { pressEscape(d); });
    }
  }

  // Types `text` over what the name field offers, character by character as a keyboard layout
  // gives them (Cyrillic and quotes among them), and presses Return.
  static void typeAndEnter(QFileDialog* d, const QString& text) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return;
    d->activateWindow();
    edit->setFocus();
    edit->selectAll();
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
      QApplication::sendEvent(edit, &release);
    }
    QTest::keyClick(edit, Qt::Key_Return);
  }

  QString typed_;
  std::vector<QMessageBox::StandardButton> answers_;
  size_t next_ = 0;
  bool afterBox_ = false;
  QDeadlineTimer deadline_;
  QTimer tick_;
  std::vector<QPointer<QMessageBox>> answered_;
};

// With the question before creating asked for: a name that does not exist, typed with its extension
// or completed with it, is asked about in those words with Yes preselected, No keeps the user in
// the dialog with the name, Yes takes it; a name that exists gets the question whether to replace
// it and no other. Without it, nothing is asked about a new name.
TEST(QtDialogs, SaveDialogAsksBeforeCreatingTheNameTypedOrCompleted) {
  test::TempDir dir;
  test::writeFile(dir / "Show.INI", "[x]");
  FileDialogRequest req = SaveCollectionRequest(dir.path());
  req.askCreate = true;
  const std::string create = "New.INI does not exist. Do you want to create it?|&Yes";
  const std::string replace = "Show.INI already exists.\nDo you want to replace it?|&No";
  using B = QMessageBox::StandardButton;
  struct Case {
    const char* typed;
    std::vector<B> answers;
    std::vector<std::string> boxes;
    const char* chosen;  // nullptr: cancelled
  } cases[] = {
      {"New", {B::No, B::Yes}, {create, create}, "New.INI"},
      {"New.INI", {B::Yes}, {create}, "New.INI"},
      {"New", {B::No}, {create}, nullptr},
      {"Show", {B::Yes}, {replace}, "Show.INI"},
      {"Show.INI", {B::No}, {replace}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogUser user(QString::fromUtf8(c.typed), c.answers);
    auto res = current().saveFile(req);
    EXPECT_EQ(user.boxes, c.boxes);
    // Back in the dialog after each No, with the name as typed.
    EXPECT_EQ(user.backWith.size(), size_t(std::count(c.answers.begin(), c.answers.end(), B::No)));
    for (const std::string& back : user.backWith) EXPECT_EQ(back, c.typed);
    if (!c.chosen) {
      EXPECT_EQ(res, std::nullopt);
      continue;
    }
    ASSERT_TRUE(res);
    EXPECT_EQ(res->files, std::vector<std::string>{(dir / c.chosen).string()});
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "New.INI"));

  req.askCreate = false;
  DialogUser user(QStringLiteral("New"), {});
  auto res = current().saveFile(req);
  EXPECT_TRUE(user.boxes.empty());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->files, std::vector<std::string>{(dir / "New.INI").string()});
}

// On the test's screen, far too narrow for them, the save dialog's own boxes stay inside it and keep
// what they say and ask, as every other box of the program: a new name of 240 characters, one that
// exists, and a folder nine levels deep that is not there. The name is shortened in its middle (a
// path breaks after its "/"s instead), the box holds the whole text in its details, the question
// and the preselected answer stay, and the answer still counts.
TEST(QtDialogs, TheSaveDialogsOwnBoxesFitALongNameToTheScreen) {
  test::TempDir dir;
  const std::string fresh = std::string(236, 'n'), old = std::string(236, 'o') + ".INI";
  test::writeFile(dir / old, "[x]");
  std::filesystem::path deep = dir.path();
  for (int i = 0; i < 9; ++i) deep /= std::string(45, char('a' + i));
  FileDialogRequest req = SaveCollectionRequest(dir.path());
  req.askCreate = true;
  using B = QMessageBox::StandardButton;
  struct Case {
    const char* what;
    std::string typed;
    B answer;
    std::string said, asked;  // the box's text: what it says of the name, then its last line
    std::string preselected;
    bool taken;
  } cases[] = {
      {"a new name", fresh, B::Yes, fresh + ".INI does not exist. ", "Do you want to create it?", "&Yes", true},
      {"a name that exists", old, B::No, old + " already exists.\n", "Do you want to replace it?", "&No", false},
      {"a folder that is not there", (deep / "Show").string(), B::Ok, deep.string() + "\nFolder not found.\n",
       "Please verify the correct folder name was given.", "OK", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogUser user(QString::fromStdString(c.typed), {c.answer});
    auto res = current().saveFile(req);
    ASSERT_EQ(user.shown.size(), 1u);
    const DialogUser::Shown& box = user.shown[0];
    EXPECT_LE(box.size.width(), box.room.width());
    EXPECT_LE(box.size.height(), box.room.height());
    EXPECT_TRUE(box.tooWide.isEmpty()) << "wider than the box: " << box.tooWide.join(", ").toStdString();
    const QString text = QString::fromStdString(c.said + c.asked);
    QString label = box.label;
    label.remove(QChar(0x200B));
    EXPECT_TRUE(label.startsWith(text.left(10))) << label.toStdString();
    EXPECT_TRUE(label.endsWith(QString::fromStdString(c.asked))) << label.toStdString();
    EXPECT_TRUE(label == text || box.details == text) << "the whole text is not in the box";
    EXPECT_TRUE(user.boxes[0].ends_with("|" + c.preselected)) << user.boxes[0];
    if (!c.taken) {
      EXPECT_EQ(res, std::nullopt);
      continue;
    }
    ASSERT_TRUE(res);
    EXPECT_EQ(res->files, std::vector<std::string>{(dir / (fresh + ".INI")).string()});
  }
}

// A name typed with double quotes, in full or in the dialog's folder, is the name taken by the save,
// the open and the folder dialog: Qt's own reading takes such a text for a list of quoted names.
// A name that cannot be taken is said so, in the dialog.
TEST(QtDialogs, ANameTypedWithQuotesIsTheNameTaken) {
  test::TempDir dir;
  const std::filesystem::path quoted = dir / "Коллекции 'мои' \"2026\"";
  std::filesystem::create_directories(quoted);
  test::writeFile(quoted / "clip \"1\".avi", "x");
  test::writeFile(dir / "2026", "x");  // what Qt's reading of the folder's name finds
  const auto path = [](const std::filesystem::path& p) { return QString::fromStdString(p.string()); };
  using B = QMessageBox::StandardButton;
  FileDialogRequest save;
  save.filter = "All Files (*.*)|*.*|Collection Files(*.INI)|*.INI";
  save.filterIndex = 2;
  save.initialFolder = dir.path().string();
  save.defaultExtension = "INI";
  save.askCreate = true;

  struct SaveCase {
    QString typed;
    std::string question, chosen;
  } saves[] = {
      {path(quoted / "летняя"), "летняя.INI does not exist. Do you want to create it?|&Yes",
       (quoted / "летняя.INI").string()},
      {QStringLiteral("\"летняя\" 'x'"), "\"летняя\" 'x'.INI does not exist. Do you want to create it?|&Yes",
       (dir / "\"летняя\" 'x'.INI").string()},
      {path(quoted / "летняя \"2027\".v1"), "летняя \"2027\".v1 does not exist. Do you want to create it?|&Yes",
       (quoted / "летняя \"2027\".v1").string()},
  };
  for (const SaveCase& c : saves) {
    SCOPED_TRACE(c.typed.toStdString());
    DialogUser user(c.typed, {B::Yes});
    auto res = current().saveFile(save);
    EXPECT_EQ(user.boxes, std::vector<std::string>{c.question});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->files, std::vector<std::string>{c.chosen});
  }
  {
    // Into a folder that is not there: said so, and the user stays in the dialog.
    const std::filesystem::path missing = dir / "нет \"такой\"";
    DialogUser user(path(missing / "летняя"), {B::Ok});
    EXPECT_EQ(current().saveFile(save), std::nullopt);
    EXPECT_EQ(user.boxes, std::vector<std::string>{
                              missing.string() + "\nFolder not found.\nPlease verify the correct folder name was given.|OK"});
  }

  FileDialogRequest open;
  open.filter = "AVI files|*.avi|All files|*.*";
  open.initialFolder = dir.path().string();
  for (bool several : {false, true}) {
    SCOPED_TRACE(several);
    open.multiSelect = several;
    DialogUser user(path(quoted / "clip \"1\".avi"), {});
    auto res = current().openFile(open);
    EXPECT_TRUE(user.boxes.empty());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->files, std::vector<std::string>{(quoted / "clip \"1\".avi").string()});
  }
  {
    open.multiSelect = false;
    DialogUser user(path(quoted / "clip \"2\".avi"), {B::Ok});
    EXPECT_EQ(current().openFile(open), std::nullopt);
    EXPECT_EQ(user.boxes, std::vector<std::string>{
                              "clip \"2\".avi\nFile not found.\nPlease verify the correct file name was given.|OK"});
  }

  DialogUser user(path(quoted), {});
  EXPECT_EQ(current().chooseFolder("Output folder", dir.path().string()), std::optional<std::string>(quoted.string()));
  EXPECT_TRUE(user.boxes.empty());
}

TEST(QtDialogs, ColourDialogUsesTheWindowSystemColourOrder) {
  QColor shown;
  whenShown<QColorDialog>([&](QColorDialog* d) {
    shown = d->currentColor();
    d->setCurrentColor(QColor(0, 0, 255));
    static_cast<QDialog*>(d)->accept();
  });
  auto c = current().chooseColour(0x0000FF);  // red
  EXPECT_EQ(shown, QColor(255, 0, 0));
  EXPECT_EQ(c, std::optional<int32_t>(0xFF0000));  // blue in the high byte
  whenShown<QColorDialog>([](QColorDialog* d) { d->reject(); });
  EXPECT_EQ(current().chooseColour(0), std::nullopt);
}

TEST(QtDialogs, FontDialogReturnsTheChosenFontAndItsColour) {
  whenShown<QFontDialog>([](QFontDialog* d) {
    QFont f = d->currentFont();
    f.setPointSize(14);
    f.setUnderline(true);
    f.setStrikeOut(true);
    d->setCurrentFont(f);
    // The colour comes from the extra button, through the colour dialog.
    whenShown<QColorDialog>([](QColorDialog* c) {
      c->setCurrentColor(QColor(0, 255, 0));
      c->accept();
      whenShown<QFontDialog>([](QFontDialog* again) { again->accept(); });
    });
    d->findChild<QPushButton*>("fontColour")->click();
  });
  FontChoice start;
  start.colour = 0x123456;
  auto f = current().chooseFont(start);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->name.empty());
  EXPECT_EQ(f->size, 14);
  EXPECT_TRUE(f->underline);
  EXPECT_TRUE(f->strikeout);
  EXPECT_EQ(f->colour, 0x00FF00);

  whenShown<QFontDialog>([](QFontDialog* d) { d->reject(); });
  EXPECT_EQ(current().chooseFont(start), std::nullopt);
}

TEST(QtDialogs, FolderDialogGivesTheChosenFolder) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "out");
  whenShown<QFileDialog>([&](QFileDialog* d) {
    d->findChild<QLineEdit*>("fileNameEdit")->setText("out");
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(current().chooseFolder("Output folder", dir.path().string()),
            std::optional<std::string>((dir / "out").string()));
}

}  // namespace
}  // namespace vyro::dialogs
