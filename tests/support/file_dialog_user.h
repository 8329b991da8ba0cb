#pragma once
// Qt's own open dialog (the program's real one, not a scripted answer) worked as a user works it:
// the names its list shows, a name double-clicked, a name typed with Return pressed, a place of its
// side bar clicked. Each step that a user would wait for is waited for, bounded.
#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "platform/dialogs/dialogs.h"
#include "support/wait_for.h"

namespace vyro::dialogs {
std::unique_ptr<Backend> MakeQtBackend();  // qt_dialogs.cpp
}  // namespace vyro::dialogs

namespace vyro::test {

// Boxes and every other dialog answered from the simulation's script, and the open dialog Qt's
// own, shown to be worked by the test (its request is logged as an "Open" call all the same).
class RealOpenDialog : public dialogs::SimulatedBackend {
 public:
  std::optional<dialogs::FileDialogResult> openFile(const dialogs::FileDialogRequest& r) override {
    Call c;
    c.kind = "Open";
    c.prompt = r.title;
    c.title = r.filter;
    c.request = r;
    calls.push_back(c);
    return real_->openFile(r);
  }

 private:
  std::unique_ptr<dialogs::Backend> real_ = dialogs::MakeQtBackend();
};

// Runs `fn` on the next file dialog once it is shown (polled from the event loop, bounded).
inline void WhenFileDialogShown(std::function<void(QFileDialog*)> fn, int triesLeft = 5000) {
  QTimer::singleShot(0, [fn = std::move(fn), triesLeft] {
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
      fn(d);
    } else if (triesLeft > 0) {
      WhenFileDialogShown(fn, triesLeft - 1);
    } else if (auto* any = QApplication::activeModalWidget()) {
      any->close();
    }
  });
}

inline QListView* FileList(QFileDialog* d) { return d->findChild<QListView*>(QStringLiteral("listView")); }

// The names the dialog's list shows, sorted (the list sorts them a moment after it reads them).
inline QStringList ListedNames(QFileDialog* d) {
  QStringList names;
  QListView* view = FileList(d);
  if (!view || !view->model()) return names;
  for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
    names << view->model()->index(r, 0, view->rootIndex()).data().toString();
  names.sort();
  return names;
}

// Waits until the dialog's list shows every one of `names`.
inline bool WaitListed(QFileDialog* d, const QStringList& names) {
  return waitFor([&] {
    const QStringList shown = ListedNames(d);
    for (const QString& n : names)
      if (!shown.contains(n)) return false;
    return true;
  });
}

// The rows of the list that show `name` (two files may read alike); none until it is listed.
inline QModelIndexList RowsNamed(QFileDialog* d, const QString& name) {
  QModelIndexList rows;
  QListView* view = FileList(d);
  if (!view || !view->model()) return rows;
  for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
    const QModelIndex i = view->model()->index(r, 0, view->rootIndex());
    if (i.data().toString() == name) rows << i;
  }
  return rows;
}

// The middle of a row of the list in the list's own pixels, the row scrolled into view first.
inline QPoint RowPoint(QFileDialog* d, const QModelIndex& row) {
  QListView* view = FileList(d);
  view->scrollTo(row);
  return view->visualRect(row).center();
}

// Double-clicks a name of the list (it must be listed).
inline bool DoubleClickName(QFileDialog* d, const QString& name) {
  QListView* view = FileList(d);
  if (!view || !WaitListed(d, {name})) return false;
  const QModelIndexList rows = RowsNamed(d, name);
  if (rows.isEmpty()) return false;
  const QPoint at = RowPoint(d, rows.first());
  // As the window system sends a double click: press, release, the double click, release.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

// Types `text` into the file name box and presses Return. The box has the focus first, as a user's
// typing gives it: only then does the name typed replace the list's selection (the name the dialog
// offered) as the dialog's choice.
inline void TypeAndEnter(QFileDialog* d, const QString& text) {
  auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!edit) return;
  d->activateWindow();
  edit->setFocus();
  waitFor([&] { return edit->hasFocus(); }, 5000);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// The folders of the side bar's places, without a final "/".
inline QStringList PlaceFolders(QFileDialog* d) {
  QStringList out;
  for (const QUrl& u : d->sidebarUrls()) {
    QString f = u.toLocalFile();
    while (f.size() > 1 && f.endsWith('/')) f.chop(1);
    out << f;
  }
  return out;
}

// Clicks the side bar's place of `folder` (with or without its final "/").
inline bool ClickPlace(QFileDialog* d, QString folder) {
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  auto* bar = d->findChild<QListView*>(QStringLiteral("sidebar"));
  if (!bar || !bar->model()) return false;
  for (int r = 0; r < bar->model()->rowCount(); ++r) {
    const QModelIndex i = bar->model()->index(r, 0);
    QString place = i.data(Qt::UserRole + 1).toUrl().toLocalFile();
    while (place.size() > 1 && place.endsWith('/')) place.chop(1);
    if (place != folder) continue;
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, Qt::NoModifier, bar->visualRect(i).center());
    return true;
  }
  return false;
}

}  // namespace vyro::test
