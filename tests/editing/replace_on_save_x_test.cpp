// A collection saved under the name of one that exists, as a user saves it: VyroView under a real
// window manager (openbox on Xvfb), on the real players, with Qt's own save dialog and boxes; the
// pointer and the keys go through the X server. The collection is saved as "myshow" and then
// changed; each road that saves a collection (the close hot spot, Alt+S, New, Open) has the user
// type "myshow" with no extension, or "myshow.INI", and press Return. The question whether to
// replace the file comes for both names in the same words, with No preselected; No leaves the file,
// the collection and the program as they were (the user is back in the dialog and leaves it with
// Escape); Yes replaces the file. The name completed with ".INI" is asked about like the one typed
// with it.
// A name that does not exist is asked about in the dialog too, whether typed with its ".INI" or
// without: No keeps the user in the dialog with the name and writes nothing, Yes writes the file; a
// name that exists is asked about once, whether to replace it, never whether to create it. A full
// path typed into a folder whose name holds quotes (double and single) and Cyrillic writes the file
// there, under the name typed: its double quotes are part of the one name, not a list of names.
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/store_calls.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 60000;

// The real boxes titled "Vyro Viewer" (the question whether to save the changes) and Qt's own open
// and save dialogs; the program's end is noted, as the real backend ends the event loop, instead of
// being raised through the window's event handler.
class Dialogs : public test::RealDialogs {
 public:
  std::optional<int> ended;
  void quitProgram(int code) override {
    calls.push_back({"End", "", "", code, {}});
    ended = code;
  }
};
using ScopedDialogs = platform::ScopedSimulation<Dialogs, dialogs::Backend, &dialogs::exchange>;

QPoint Middle(const QWidget* w) { return ScreenPoint(*w, w->rect().center()); }

// The user at the boxes and dialogs that one command shows, with the pointer and the keys: Yes to
// the question whether to save the changes; in the open dialog `openName` typed and Return; in the
// save dialog `typed` typed and Return; the question whether to replace a file, or to create one,
// answered Yes or No (after No, back in the save dialog, Escape). What the user saw is kept.
class User {
 public:
  struct Box {
    std::string text, title, preselected;
  };
  User(std::string typed, bool replace, std::string openName = "")
      : typed_(std::move(typed)), openName_(std::move(openName)), replace_(replace),
        deadline_(QDeadlineTimer(kWaitMs)) {
    QObject::connect(&tick_, &QTimer::timeout, [this] { look(); });
    tick_.start(20);
    qApp->installEventFilter(&enterTime_);
  }
  ~User() { qApp->removeEventFilter(&enterTime_); }

  std::vector<Box> replaceQuestions, createQuestions, otherBoxes;
  bool timedOut = false;
  // Before answering a question, the user presses Enter once more as if while the question was
  // on its way: a press of the time of the Enter that the save dialog took. Whether that answered
  // the question is kept.
  bool enterAgain = false;
  bool answeredByTheEnterBefore = false;
  // The save dialog's name field when the user was back in it after a No.
  std::optional<std::string> backWith;

  // The save dialog has been answered and has gone, and nothing is up any more.
  bool done() const { return entered_ && !saveDialog_ && !QApplication::activeModalWidget(); }

 private:
  enum class Typing { Waiting, Typed, Entered };
  struct Field {
    QPointer<QFileDialog> dialog;
    Typing state = Typing::Waiting;
  };

  void look() {
    QWidget* up = QApplication::activeModalWidget();
    if (deadline_.hasExpired()) {
      if (!timedOut) ADD_FAILURE() << "the user waited in vain for the program: " << Scene(up);
      timedOut = true;
      if (up) up->close();
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(up)) answer(box);
    if (auto* d = qobject_cast<QFileDialog*>(up)) work(d);
    if (saveDialog_ && !saveDialog_->isVisible()) saveDialog_ = nullptr;
  }

  // What the user saw when the wait ran out.
  std::string Scene(QWidget* up) const {
    std::string s = up ? std::string(up->metaObject()->className()) + " \"" + up->windowTitle().toStdString() +
                             "\" active " + std::to_string(up->isActiveWindow())
                       : std::string("nothing modal up");
    if (auto* d = qobject_cast<QFileDialog*>(up))
      if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        s += ", name field \"" + edit->text().toStdString() + "\" focused " + std::to_string(edit->hasFocus());
    if (QWidget* popup = QApplication::activePopupWidget())
      s += ", popup " + std::string(popup->metaObject()->className());
    if (QWidget* focus = QApplication::focusWidget())
      s += ", focus in " + std::string(focus->metaObject()->className());
    return s + ", typing " + std::to_string(int(save_.state)) + "/" + std::to_string(int(open_.state)) +
           ", entered " + std::to_string(entered_);
  }

  void answer(QMessageBox* box) {
    for (const QPointer<QMessageBox>& b : answered_)
      if (b == box) return;
    // A box is answered once it has the keyboard and stands where it shows.
    if (!box->isActiveWindow() || !InPlace(*box)) return;
    const std::string text = box->text().toStdString();
    auto button = [&](QMessageBox::ButtonRole role) -> QAbstractButton* {
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == role) return b;
      return nullptr;
    };
    QAbstractButton* click = nullptr;
    const std::string preselected = box->defaultButton() ? box->defaultButton()->text().toStdString() : "";
    if (enterAgain && enterTime_.taken && box->text().contains(QStringLiteral("does not exist")) &&
        createQuestions.empty()) {
      // The Enter pressed again before the question showed reaches the box only now.
      QWidget* to = box->focusWidget() ? box->focusWidget() : box;
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent again(type, Qt::Key_Return, Qt::NoModifier);
        again.setTimestamp(*enterTime_.taken);
        QApplication::sendEvent(to, &again);
      }
      if (!box->isVisible()) {
        answeredByTheEnterBefore = true;
        answered_.push_back(box);
        return;
      }
    }
    if (text.find("already exists") != std::string::npos) {
      replaceQuestions.push_back({text, box->windowTitle().toStdString(), preselected});
      click = button(replace_ ? QMessageBox::YesRole : QMessageBox::NoRole);
      backInDialog_ = !replace_;
    } else if (text.find("does not exist") != std::string::npos) {
      createQuestions.push_back({text, box->windowTitle().toStdString(), preselected});
      click = button(replace_ ? QMessageBox::YesRole : QMessageBox::NoRole);
      backInDialog_ = !replace_;
    } else if (text.rfind("Do you want to save the changes", 0) == 0) {
      click = button(QMessageBox::YesRole);
    } else {
      otherBoxes.push_back({text, box->windowTitle().toStdString(), preselected});
      click = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
    }
    answered_.push_back(box);
    if (click) ClickAt(Middle(click));
  }

  void work(QFileDialog* d) {
    const bool save = d->acceptMode() == QFileDialog::AcceptSave;
    Field& field = save ? save_ : open_;
    if (field.dialog != d) field = {d, Typing::Waiting};
    if (save) saveDialog_ = d;
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || !d->isActiveWindow()) return;
    const std::string& name = save ? typed_ : openName_;
    switch (field.state) {
      case Typing::Waiting:
        if (!edit->hasFocus()) return;
        // What the dialog offers is selected and typed over.
        TapWith(kControl, 'a');
        TypeText(name);
        field.state = Typing::Typed;
        break;
      case Typing::Typed:
        if (edit->text().toStdString() != name) return;
        // The list of names that begin so, which the field opens as it is typed into, is closed
        // first: the Return then goes to the dialog.
        if (QApplication::activePopupWidget()) {
          TapKey(kEscape);
          return;
        }
        TapKey(kReturn);
        field.state = Typing::Entered;
        if (save) entered_ = true;
        break;
      case Typing::Entered:
        // Back in the dialog after No: the user leaves it.
        if (save && backInDialog_) {
          backInDialog_ = false;
          backWith = edit->text().toStdString();
          TapKey(kEscape);
        }
        break;
    }
  }

  // The time of the last Enter the save dialog's name field took.
  struct EnterTime : QObject {
    std::optional<quint64> taken;
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return &&
          watched->objectName() == QLatin1String("fileNameEdit"))
        taken = static_cast<QKeyEvent*>(e)->timestamp();
      return false;
    }
  } enterTime_;
  std::string typed_, openName_;
  bool replace_;
  QDeadlineTimer deadline_;
  QTimer tick_;
  Field save_, open_;
  QPointer<QFileDialog> saveDialog_;
  bool entered_ = false, backInDialog_ = false;
  std::vector<QPointer<QMessageBox>> answered_;
};

// The roads that save a collection, as the user takes each.
enum class Road { Close, SaveAs, New, Open };

class ReplaceOnSave : public test::WindowManagerTest<::testing::TestWithParam<Road>> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    dlg_->realBoxTitles = {"Vyro Viewer"};
    dlg_->realSave = dlg_->realOpen = true;
    // The shows and their media in a folder of their own.
    shows_ = dir_.path() / "Shows";
    fs::create_directories(shows_);
    for (const char* name : {"clip.mpg", "clip.avi"}) fs::copy_file(test::mediaDir() / name, shows_ / name);
    Movie m;
    m.Path(shows_.string() + "/");
    m.MovieName("clip.mpg");
    gMovies.Add(std::move(m));
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Settled(); }, kWaitMs));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Settled(); }, kWaitMs));

    // Saved as "myshow" (and a second collection beside it, for Open), then changed: one entry more.
    ASSERT_TRUE(shell::SaveCollectionTo(Show().string()));
    SubMain::ClearDirtyFlags();
    fs::copy_file(Show(), shows_ / "other.INI");
    saved_ = test::readFile(Show());
    f().AddMoviesm((shows_ / "clip.avi").string());
    ASSERT_EQ(gMovies.Count(), 2);
    ASSERT_TRUE(shell::AnyChanged());
  }
  void TearDown() override {
    if (MainFormLoaded()) test::EndProgramRun();
    gMovies.Clear();
    WindowManagerTest::TearDown();
  }

  FrmFileOpen& f() { return MainForm(); }
  bool Settled() {
    return f().isVisible() && f().windowHandle() && f().windowHandle()->isExposed() && Mapped(f()) && InPlace(f());
  }
  // The window takes the user's input: on the screen, enabled again after the work of the last
  // command (an import, a preview or a save disables it while it works), no box or dialog up.
  bool Ready() {
    return Settled() && f().isEnabled() && f().filList->isEnabled() && !QApplication::activeModalWidget();
  }
  fs::path Show() const { return shows_ / "myshow.INI"; }

  // The main window has the keyboard: the playlist's first row clicked, and its preview (which
  // holds the window's input while it loads the clip) done.
  void TakeTheKeyboard() {
    ASSERT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs));
    QListWidget* list = f().filList;
    ASSERT_TRUE(list->isVisible() && list->count() > 0);
    bool previewed = false;
    f().PreviewStepHook = [&](const std::string& step) { previewed = previewed || step == "Timers.Enable"; };
    ClickAt(list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center()));
    const bool taken = test::waitFor([&] { return previewed && f().isActiveWindow() && Ready(); }, kWaitMs);
    f().PreviewStepHook = {};
    ASSERT_TRUE(taken) << "previewed " << previewed << " active " << f().isActiveWindow() << " enabled "
                       << f().isEnabled();
  }

  // The user takes the road, and answers what comes as `user` does, until the command has ended.
  void Take(Road road, User& user) {
    if (road == Road::Close) {
      ASSERT_TRUE(test::waitFor([&] { return Ready() && f().Label16->isVisible(); }, kWaitMs));
      ClickAt(Middle(f().Label16));
    } else {
      TakeTheKeyboard();
      const char letter = road == Road::SaveAs ? 's' : road == Road::New ? 'n' : 'o';
      ASSERT_TRUE(TapWith(kAlt, xcb_keysym_t(letter)));
    }
    ASSERT_TRUE(test::waitFor([&] { return user.done() || user.timedOut; }, 2 * kWaitMs));
    ASSERT_FALSE(user.timedOut);
  }

  // After a No: the program runs on, with the changed collection of two entries, still changed and
  // still named as it was.
  void ExpectTheChangedCollectionStays() {
    EXPECT_FALSE(dlg_->ended) << "the program ended";
    EXPECT_EQ(gMovies.Count(), 2);
    EXPECT_TRUE(shell::AnyChanged());
    EXPECT_EQ(gCollFile, "myshow.INI");
  }

  fs::path shows_;
  std::string saved_;
  ScopedDialogs dlg_;
};

TEST_P(ReplaceOnSave, TheNameTypedWithoutItsExtensionIsAskedAboutAndReplacedOnlyOnYes) {
  const Road road = GetParam();
  const std::string open = road == Road::Open ? "other.INI" : "";
  const std::string question = "myshow.INI already exists.\nDo you want to replace it?";

  // The full name, then the name without its extension, each answered No: the same question,
  // with No preselected; the file, the collection and the program as they were.
  for (const char* typed : {"myshow.INI", "myshow"}) {
    SCOPED_TRACE(typed);
    User user(typed, false, open);
    Take(road, user);
    ASSERT_EQ(user.replaceQuestions.size(), 1u) << "no question before the file was replaced";
    EXPECT_EQ(user.replaceQuestions[0].text, question);
    EXPECT_EQ(user.replaceQuestions[0].preselected, "&No");
    EXPECT_TRUE(user.otherBoxes.empty()) << user.otherBoxes[0].text;
    EXPECT_EQ(test::readFile(Show()), saved_) << "the file was replaced";
    EXPECT_TRUE(f().isVisible());
    ExpectTheChangedCollectionStays();
  }

  // The name without its extension, answered Yes: the file holds the changed collection.
  User user("myshow", true, open);
  Take(road, user);
  ASSERT_EQ(user.replaceQuestions.size(), 1u);
  EXPECT_EQ(user.replaceQuestions[0].text, question);
  EXPECT_TRUE(user.otherBoxes.empty()) << user.otherBoxes[0].text;
  const std::string now = test::readFile(Show());
  EXPECT_NE(now, saved_);
  EXPECT_NE(now.find("clip.avi"), std::string::npos) << "the new entry is not in the file";
  EXPECT_FALSE(fs::exists(shows_ / "myshow")) << "a file without the extension";
  switch (road) {
    case Road::Close:
      EXPECT_EQ(dlg_->ended, 0) << "the program did not end";
      break;
    case Road::SaveAs:
      EXPECT_FALSE(shell::AnyChanged());
      EXPECT_EQ(gMovies.Count(), 2);
      break;
    case Road::New:
      EXPECT_EQ(gMovies.Count(), 0);
      EXPECT_EQ(gCollFile, "Untitled.INI");
      break;
    case Road::Open:
      // The other collection, of the one entry the file held, is open.
      EXPECT_EQ(gMovies.Count(), 1);
      EXPECT_EQ(gCollFile, "other.INI");
      break;
  }
}

TEST_P(ReplaceOnSave, ANewNameIsAskedAboutAndWrittenOnlyOnYesWithOrWithoutItsExtension) {
  const Road road = GetParam();
  const std::string open = road == Road::Open ? "other.INI" : "";
  const std::string question = "newshow.INI does not exist. Do you want to create it?";
  const fs::path created = shows_ / "newshow.INI";

  // Answered No: the user is back in the dialog with the name typed; nothing is written and the
  // collection and the program are as they were.
  for (const char* typed : {"newshow", "newshow.INI"}) {
    SCOPED_TRACE(typed);
    User user(typed, false, open);
    Take(road, user);
    ASSERT_EQ(user.createQuestions.size(), 1u) << "no question before a new file was written";
    EXPECT_EQ(user.createQuestions[0].text, question);
    EXPECT_EQ(user.createQuestions[0].preselected, "&Yes");
    EXPECT_TRUE(user.replaceQuestions.empty()) << user.replaceQuestions[0].text;
    EXPECT_TRUE(user.otherBoxes.empty()) << user.otherBoxes[0].text;
    EXPECT_EQ(user.backWith, std::optional<std::string>(typed)) << "No did not return to the dialog";
    EXPECT_FALSE(fs::exists(created)) << "written after No";
    EXPECT_FALSE(fs::exists(shows_ / "newshow"));
    ExpectTheChangedCollectionStays();
  }

  // Answered Yes: the new file holds the changed collection; the old one is untouched.
  User user("newshow", true, open);
  Take(road, user);
  ASSERT_EQ(user.createQuestions.size(), 1u);
  EXPECT_EQ(user.createQuestions[0].text, question);
  EXPECT_TRUE(user.replaceQuestions.empty());
  EXPECT_TRUE(user.otherBoxes.empty()) << user.otherBoxes[0].text;
  ASSERT_TRUE(fs::exists(created));
  EXPECT_NE(test::readFile(created).find("clip.avi"), std::string::npos) << "the new entry is not in the file";
  EXPECT_EQ(test::readFile(Show()), saved_);
  if (road == Road::SaveAs) {
    EXPECT_EQ(gCollFile, "newshow.INI");
  }
  if (road == Road::Close) {
    EXPECT_EQ(dlg_->ended, 0) << "the program did not end";
  }
}

// Enter pressed once more while the question about a new name is on its way (the dialog looks
// idle) answers nothing: the question stays up with its Yes preselected until the user answers it,
// here No, and nothing is written.
TEST_P(ReplaceOnSave, AnEnterPressedBeforeTheQuestionShowedDoesNotAnswerIt) {
  const Road road = GetParam();
  const fs::path created = shows_ / "newshow.INI";
  User user("newshow", false, road == Road::Open ? "other.INI" : "");
  user.enterAgain = true;
  Take(road, user);
  EXPECT_FALSE(user.answeredByTheEnterBefore) << "the Enter pressed before the question answered it";
  ASSERT_EQ(user.createQuestions.size(), 1u);
  EXPECT_EQ(user.backWith, std::optional<std::string>("newshow")) << "No did not return to the dialog";
  EXPECT_FALSE(fs::exists(created)) << "written without an answer";
  ExpectTheChangedCollectionStays();
}

TEST_P(ReplaceOnSave, AFullPathIntoAFolderNamedWithQuotesWritesTheNameTypedThere) {
  const Road road = GetParam();
  const std::string open = road == Road::Open ? "other.INI" : "";
  const fs::path folder = dir_.path() / "Коллекции 'мои' \"2026\"";
  fs::create_directories(folder);
  User user((folder / "летняя").string(), true, open);
  Take(road, user);
  EXPECT_EQ(user.createQuestions.size(), 1u) << "no question before a new file was written";
  if (!user.createQuestions.empty()) {
    EXPECT_EQ(user.createQuestions[0].text, "летняя.INI does not exist. Do you want to create it?");
  }
  EXPECT_TRUE(user.otherBoxes.empty()) << user.otherBoxes[0].text;
  ASSERT_TRUE(fs::exists(folder / "летняя.INI")) << "not written in the folder typed";
  EXPECT_NE(test::readFile(folder / "летняя.INI").find("clip.avi"), std::string::npos);
  // No other file was written: nothing named after the quoted part of the folder's name.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().filename().string().find("2026.INI"), std::string::npos) << e.path();
  EXPECT_FALSE(fs::exists(fs::current_path() / "2026.INI"));
  EXPECT_EQ(test::readFile(Show()), saved_);
  if (road == Road::SaveAs) {
    EXPECT_EQ(gCollFile, "летняя.INI");
    EXPECT_EQ(f().Label1->text().toStdString(), "летняя Collection");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ReplaceOnSave,
                         ::testing::Values(Road::Close, Road::SaveAs, Road::New, Road::Open),
                         [](const ::testing::TestParamInfo<Road>& i) {
                           switch (i.param) {
                             case Road::Close: return std::string("CloseHotSpotYes");
                             case Road::SaveAs: return std::string("AltS");
                             case Road::New: return std::string("NewYes");
                             case Road::Open: return std::string("OpenYes");
                           }
                           return std::string();
                         });

}  // namespace
}  // namespace vyro
