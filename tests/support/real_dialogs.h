#pragma once
// Real boxes and file dialogs for a test that works the window as a user does: the boxes a test
// names by title, and the open or save dialogs it asks for, are shown as the program shows them
// (the test answers them through their own widgets, see WhenShown); every other box and dialog is
// answered as the simulated backend answers, and the end of the program is the simulated one (it
// raises dialogs::ProgramEnded), so the test goes on after a close.
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace vyro::dialogs {
std::unique_ptr<Backend> MakeQtBackend();  // the Qt dialogs' own maker
}  // namespace vyro::dialogs

namespace vyro::test {

class RealDialogs : public dialogs::SimulatedBackend {
 public:
  std::set<std::string> realBoxTitles;
  bool realOpen = false, realSave = false;

  dialogs::Answer messageBox(const std::string& prompt, int32_t style, const std::string& title) override {
    if (!realBoxTitles.count(title)) return SimulatedBackend::messageBox(prompt, style, title);
    calls.push_back({"MsgBox", prompt, title, style, {}});
    return qt_->messageBox(prompt, style, title);
  }
  std::optional<dialogs::FileDialogResult> openFile(const dialogs::FileDialogRequest& r) override {
    if (!realOpen) return SimulatedBackend::openFile(r);
    calls.push_back({"Open", r.title, r.filter, 0, r});
    return qt_->openFile(r);
  }
  std::optional<dialogs::FileDialogResult> saveFile(const dialogs::FileDialogRequest& r) override {
    if (!realSave) return SimulatedBackend::saveFile(r);
    calls.push_back({"Save", r.title, r.filter, 0, r});
    return qt_->saveFile(r);
  }

 private:
  std::unique_ptr<dialogs::Backend> qt_ = dialogs::MakeQtBackend();
};

using ScopedRealDialogs = platform::ScopedSimulation<RealDialogs, dialogs::Backend, &dialogs::exchange>;

// Closes a modal window the test left up: a dialog ends rejected (a message box without an escape
// button ignores a close), any other window is closed.
inline void Dismiss(QWidget* w) {
  if (!w) return;
  qWarning("the test closes the window \"%s\" that is still up", qPrintable(w->windowTitle()));
  if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
  else w->close();
}

// Runs `work` on the first visible modal window of type W once it is up, from the event loop (the
// program is then waiting inside the window's own loop). It looks again each time the loop comes
// round, never holding the loop itself; when none has come up within `timeoutMs` it closes
// whatever modal window is up, so a test that waits in vain fails instead of hanging. A window
// that `work` answered but that is still up `timeoutMs` later (the answer went to another window)
// is closed the same way: the program's wait inside it ends and the test fails on what follows.
template <class W>
void WhenShown(std::function<void(W*)> work, int timeoutMs = 60000) {
  struct Look {
    static void again(std::function<void(W*)> work, QDeadlineTimer deadline, int timeoutMs) {
      QTimer::singleShot(10, [work = std::move(work), deadline, timeoutMs]() mutable {
        if (W* shown = dynamic_cast<W*>(QApplication::activeModalWidget()); shown && shown->isVisible()) {
          QPointer<QWidget> answered = shown;
          work(shown);
          gone(answered, QDeadlineTimer(timeoutMs));
        } else if (!deadline.hasExpired()) {
          again(std::move(work), deadline, timeoutMs);
        } else {
          Dismiss(QApplication::activeModalWidget());
        }
      });
    }
    static void gone(QPointer<QWidget> answered, QDeadlineTimer deadline) {
      if (!answered || !answered->isVisible()) return;
      QTimer::singleShot(50, [answered, deadline] {
        if (!answered || !answered->isVisible()) return;
        if (deadline.hasExpired()) Dismiss(answered);
        else gone(answered, deadline);
      });
    }
  };
  Look::again(std::move(work), QDeadlineTimer(timeoutMs), timeoutMs);
}

}  // namespace vyro::test
