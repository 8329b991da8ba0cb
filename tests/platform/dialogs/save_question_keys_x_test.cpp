// The save dialog's question under a real window manager (openbox on Xvfb), worked with the keys and
// the pointer through XTEST: the Return pressed again before the question showed (delivered to it
// once it shows, with the time the X server gave that press) is no answer to it, also where the X
// server's time cannot be read when the question is made, at its first picture or at all. A
// Return pressed once the question has read a time answers it; where it never reads one, no key
// does, and the pointer answers it.
#include "platform/desktop/desktop.h"
#include "platform/dialogs/file_dialog.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vyro::dialogs {
namespace {

using namespace test::x11;

// The real X desktop, whose clock the program can read only while `readable` says so.
class Clock : public desktop::Backend {
 public:
  explicit Clock(std::function<bool()> readable)
      : real_(desktop::MakeXcbBackend()), readable_(std::move(readable)) {}
  bool available() override { return real_->available(); }
  std::vector<desktop::WindowInfo> topLevelWindows() override { return real_->topLevelWindows(); }
  bool raise(desktop::WindowId w) override { return real_->raise(w); }
  bool sendKey(desktop::WindowId w, desktop::Key k) override { return real_->sendKey(w, k); }
  bool minimise(desktop::WindowId w) override { return real_->minimise(w); }
  std::optional<std::uint32_t> serverTime() override {
    if (!readable_()) return std::nullopt;
    const auto t = real_->serverTime();
    if (t) ++given;
    return t;
  }
  int given = 0;  // the times read

 private:
  std::unique_ptr<desktop::Backend> real_;
  std::function<bool()> readable_;
};

// When the program can read the X server's time.
enum class Readable {
  Always,
  AfterTheFirstPicture,    // not from the question's making to the end of its first picture
  ButNotAtTheFirstPicture, // when the question is made, not while it draws its first picture
  Never,
};

// The user: types the new name's Return in the save dialog, meets the question, and answers it.
class User : public QObject {
 public:
  User(FileDialog& dialog, Clock& clock, Readable readable)
      : dialog_(dialog), clock_(clock), readable_(readable), deadline_(60000) {
    qApp->installEventFilter(this);
    connect(&tick_, &QTimer::timeout, this, [this] { look(); });
    tick_.start(20);
  }
  ~User() override {
    qApp->removeEventFilter(this);
    if (keys_) qApp->removeEventFilter(keys_.get());
  }

  // What happened, once done.
  bool done = false;
  std::string failure;             // set when something did not come in its time
  bool answeredEarly = false;      // the Return from before the question answered it
  bool answeredByTheKey = false;   // the Return pressed once it showed answered it
  bool answeredByThePointer = false;
  // The question's first picture has been drawn (as this filter, installed before the question's
  // own, sees its first paint event once that filter has had it).
  bool pictured = false;
  QPointer<QMessageBox> box;

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && !enterTime_ && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return &&
        qobject_cast<QWidget*>(watched) && static_cast<QWidget*>(watched)->window() == &dialog_)
      enterTime_ = static_cast<QKeyEvent*>(e)->timestamp();
    if (e->type() == QEvent::Paint && qobject_cast<QMessageBox*>(watched)) pictured = true;
    return false;
  }

 private:
  // Sees the keys that reach the question before its own filter judges them (installed after it).
  class KeysSeen : public QObject {
   public:
    explicit KeysSeen(QMessageBox* box) : box_(box) {}
    int returnsReleased = 0;  // the Returns of the keyboard released in the question
    bool eventFilter(QObject* watched, QEvent* e) override {
      const auto* widget = qobject_cast<QWidget*>(watched);
      if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return &&
          e->spontaneous() && widget && widget->window() == box_)
        ++returnsReleased;
      return false;
    }

   private:
    QPointer<QMessageBox> box_;
  };

  enum class Step { Type, Question, Key, Judge, Pointer, Over };

  void fail(const std::string& why) {
    failure = why;
    if (box) box->reject();
    dialog_.reject();
    finish();
  }
  void finish() {
    done = true;
    tick_.stop();
  }
  void answered(bool& by) {
    by = true;
    step_ = Step::Over;
    finish();
  }

  void look() {
    if (deadline_.hasExpired() && !done) return fail("the step " + std::to_string(int(step_)) + " did not end in time");
    switch (step_) {
      case Step::Type: {
        auto* edit = dialog_.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit || !dialog_.isActiveWindow() || !edit->hasFocus()) return;
        edit->setText(QStringLiteral("new show.INI"));
        TapKey(kReturn);
        step_ = Step::Question;
        return;
      }
      case Step::Question: {
        box = dialog_.findChild<QMessageBox*>();
        if (!box || !box->isVisible() || !pictured || !box->isActiveWindow() || !enterTime_) return;
        keys_ = std::make_unique<KeysSeen>(box);
        qApp->installEventFilter(keys_.get());
        // The Return pressed again while the question was on its way reaches it only now.
        QWidget* to = box->focusWidget() ? box->focusWidget() : box.data();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
          QKeyEvent again(type, Qt::Key_Return, Qt::NoModifier);
          again.setTimestamp(*enterTime_);
          QApplication::sendEvent(to, &again);
        }
        if (!box->isVisible()) return answered(answeredEarly);
        step_ = Step::Key;
        return;
      }
      case Step::Key:
        // The user presses Return again once the question has a time, or at once where it never has.
        if (readable_ != Readable::Never && clock_.given == 0) return;
        TapKey(kReturn);
        step_ = Step::Judge;
        return;
      case Step::Judge:
        if (!box || !box->isVisible()) return answered(answeredByTheKey);
        // The Return has reached the question and it still stands: it took no key.
        if (keys_->returnsReleased == 0) return;
        step_ = Step::Pointer;
        return;
      case Step::Pointer: {
        if (!box || !box->isVisible()) return answered(answeredByThePointer);
        QAbstractButton* no = box->button(QMessageBox::No);
        if (!no || !InPlace(*no) || clicked_) return;
        ClickAt(ScreenPoint(*no, no->rect().center()));
        clicked_ = true;
        return;
      }
      case Step::Over: return;
    }
  }

  FileDialog& dialog_;
  Clock& clock_;
  const Readable readable_;
  QDeadlineTimer deadline_;
  QTimer tick_;
  Step step_ = Step::Type;
  std::optional<std::uint32_t> enterTime_;
  std::unique_ptr<KeysSeen> keys_;
  bool clicked_ = false;
};

class SaveQuestionKeys : public ::testing::TestWithParam<Readable> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed";
  }
};

TEST_P(SaveQuestionKeys, AKeyPressedBeforeTheQuestionShowedIsNoAnswer) {
  const Readable readable = GetParam();
  test::TempDir folder;
  FileDialog dialog(nullptr);
  QStringList chosen;
  QObject::connect(&dialog, &QFileDialog::filesSelected, [&chosen](const QStringList& files) { chosen = files; });
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setSaveQuestions(true, true);
  dialog.setDirectory(QString::fromStdString(folder.path().string()));
  dialog.setWindowTitle(QStringLiteral("Save Collection As"));

  User* user = nullptr;
  const auto readableNow = [&] {
    const QMessageBox* box = dialog.findChild<QMessageBox*>();
    switch (readable) {
      case Readable::Always: return true;
      case Readable::AfterTheFirstPicture: return !box || user->pictured;
      case Readable::ButNotAtTheFirstPicture: return !box || !box->isVisible() || user->pictured;
      case Readable::Never: return false;
    }
    return false;
  };
  auto owned = std::make_unique<Clock>(readableNow);
  Clock& clock = *owned;
  auto previous = desktop::exchange(std::move(owned));
  User theUser(dialog, clock, readable);
  user = &theUser;
  dialog.show();
  const bool ended = test::waitFor([&] { return theUser.done; }, 120000);
  desktop::exchange(std::move(previous));
  ASSERT_TRUE(ended) << "the user never ended";
  ASSERT_EQ(theUser.failure, "");

  EXPECT_FALSE(theUser.answeredEarly) << "the Return pressed before the question showed answered it";
  if (readable == Readable::Never) {
    EXPECT_FALSE(theUser.answeredByTheKey) << "a key answered a question that never read the server's time";
    EXPECT_TRUE(theUser.answeredByThePointer);
    // No: back in the dialog, nothing chosen.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(chosen.isEmpty());
    dialog.reject();
  } else {
    EXPECT_TRUE(theUser.answeredByTheKey) << "the Return pressed once the question had a time did not answer it";
    // Yes, the question's preselected answer: the new name is chosen.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(chosen, QStringList{QString::fromStdString((folder / "new show.INI").string())});
  }
}

INSTANTIATE_TEST_SUITE_P(Clocks, SaveQuestionKeys,
                         ::testing::Values(Readable::Always, Readable::AfterTheFirstPicture,
                                           Readable::ButNotAtTheFirstPicture, Readable::Never),
                         [](const ::testing::TestParamInfo<Readable>& i) {
                           switch (i.param) {
                             case Readable::Always: return std::string("Always");
                             case Readable::AfterTheFirstPicture: return std::string("AfterTheFirstPicture");
                             case Readable::ButNotAtTheFirstPicture: return std::string("ButNotAtTheFirstPicture");
                             case Readable::Never: return std::string("Never");
                           }
                           return std::string();
                         });

}  // namespace
}  // namespace vyro::dialogs
