// Files whose names are not UTF-8 added through File > Add Media to Collection as a user adds them:
// VyroView under a real window manager (openbox on Xvfb), Qt's own Add dialog, the pointer and the
// keys through the X server, the real player (libmpv) measuring each file. The dialog lists each
// such name as the user reads it (each byte that is no character as U+FFFD); one double-clicked,
// then two that read alike chosen together with Ctrl and Return, each becomes an entry under the
// file's own bytes, and its playlist row reads as the dialog's did.
#include "base/file_names.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "support/file_dialog_user.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 60000;

class AddMediaNames : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    dlg_->realOpen = true;
    fs::create_directories(media_);
    for (const std::string& name : {cafe_, bad_, alike_}) fs::copy_file(test::mediaDir() / "tone.wav", media_ / name);
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs));
    ASSERT_EQ(gMovies.Count(), 0);
  }
  void TearDown() override {
    if (MainFormLoaded()) test::EndProgramRun();
    gMovies.Clear();
    WindowManagerTest::TearDown();
  }

  bool Ready() {
    FrmFileOpen& f = MainForm();
    return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed() && f.isEnabled() &&
           !QApplication::activeModalWidget();
  }

  // File > Add Media to Collection from the media folder; `choose` works the dialog once it stands
  // active on the screen listing the names `listed` (sorted), no more and no fewer. Returns once the
  // add has ended; an add that has not ended within its bound has its dialog closed and fails with
  // what stood.
  void AddMedia(const QStringList& listed, const std::function<void(QFileDialog*)>& choose) {
    gSettings.LoadFrom(media_.string() + "/");
    bool ended = false, chosen = false;
    std::string standing;
    const QDeadlineTimer bound(3 * kWaitMs);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (bound.hasExpired()) {
        if (standing.empty())
          standing = d ? "the dialog listing " + test::ListedNames(d).join(" | ").toStdString() +
                             (d->isActiveWindow() ? ", active" : ", not active") +
                             (ShownList(d) && InPlace(*ShownList(d)) ? ", in place" : ", not in place") +
                             (chosen ? ", worked, choosing " + d->selectedFiles().join(" | ").toStdString() +
                                           " with the name box reading " +
                                           d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString()
                                     : ", not worked")
                       : "no dialog";
        if (auto* up = qobject_cast<QDialog*>(QApplication::activeModalWidget())) up->reject();
        return;
      }
      if (!d || chosen || !d->isActiveWindow() || !ShownList(d) || !InPlace(*ShownList(d))) return;
      if (test::ListedNames(d) != listed) return;
      chosen = true;
      choose(d);
    });
    look.start(20);
    QTimer::singleShot(0, [&] {
      MainForm().Action(menus::Mnu_AddMovie)->trigger();
      ended = true;
    });
    const bool done = test::waitFor([&] { return ended && Ready(); }, 4 * kWaitMs);
    ASSERT_TRUE(standing.empty()) << "the add had not ended when its time ran out: " << standing;
    ASSERT_TRUE(done && chosen) << "the add ended: " << ended << ", the dialog was worked: " << chosen;
  }

  // The view of the folder the dialog shows (its list or its table of details, as it was last
  // left); null while neither is shown.
  static QAbstractItemView* ShownList(QFileDialog* d) {
    for (const char* name : {"listView", "treeView"})
      if (auto* view = d->findChild<QAbstractItemView*>(QLatin1String(name)); view && view->isVisible()) return view;
    return nullptr;
  }

  // The point of the screen at the middle of the name of a row of the shown view, the row scrolled
  // into view first.
  static QPoint OnScreen(QFileDialog* d, const QModelIndex& row) {
    QAbstractItemView* view = ShownList(d);
    view->scrollTo(row);
    return ScreenPoint(*view->viewport(), view->visualRect(row).center());
  }

  // The full path of each entry of the collection, in its order, and its playlist row.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (int i = 1; i <= gMovies.Count(); ++i) out.push_back(gMovies.Item(i).Path() + gMovies.Item(i).MovieName());
    return out;
  }
  QStringList Rows() const {
    QStringList out;
    for (int i = 0; i < MainForm().filList->count(); ++i) out << MainForm().filList->item(i)->text();
    return out;
  }

  test::ScopedRealDialogs dlg_;
  fs::path media_ = dir_.path() / "media";
  const std::string cafe_ = "caf\xe9 \x80.wav", bad_ = "bad\xff\xfename.wav", alike_ = "bad\xfe\xffname.wav";
  const QString cafeShown_ = QString::fromUtf8("caf\uFFFD \uFFFD.wav"),
                badShown_ = QString::fromUtf8("bad\uFFFD\uFFFDname.wav");
};

TEST_F(AddMediaNames, FilesWhoseNamesAreNotUtf8AreAddedUnderTheirBytes) {
  // One double-clicked. A double click that came while the list was laid out again (its rows
  // move as the folder's names are merged in) is made again, as a user makes it.
  ASSERT_NO_FATAL_FAILURE(AddMedia({badShown_, badShown_, cafeShown_}, [&](QFileDialog* d) {
    QPointer<QFileDialog> up(d);
    for (int attempt = 0; attempt < 2 && up && up->isVisible(); ++attempt) {
      DoubleClickAt(OnScreen(up, test::RowsNamed(up, cafeShown_).first()));
      test::waitFor([&] { return !up || !up->isVisible(); }, kWaitMs);
    }
  }));
  ASSERT_EQ(Entries(), std::vector<std::string>{(media_ / cafe_).string()});
  // The player measured it: it opened the file by its bytes.
  EXPECT_NEAR(gMovies.Item(1).DurationTime().toDouble(), 2.0, 0.1);

  // Two that read alike, the second with Ctrl held, then Return. Clicks that came while the list
  // was laid out again are made again where its rows then stand, as a user makes them.
  ASSERT_NO_FATAL_FAILURE(AddMedia({badShown_, badShown_, cafeShown_}, [&](QFileDialog* d) {
    QPushButton* open = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    const auto chosen = [&] { return ShownList(d)->selectionModel()->selectedRows(); };
    const auto bothChosen = [&] { return chosen().size() == 2 && open->isEnabled(); };
    // What each try met, for a failure: the rows clicked, where, and what was chosen after.
    std::string tries;
    const auto noteTry = [&](const char* step, const QModelIndex& row, QPoint at) {
      QAbstractItemView* view = ShownList(d);
      const QModelIndex hit = view->indexAt(view->viewport()->mapFrom(d, at - Where(*d).inner));
      tries += std::string(step) + " row " + std::to_string(row.row()) + " at " + std::to_string(at.x()) + "," +
               std::to_string(at.y()) + " (the row there now " + std::to_string(hit.row()) + "), chosen:";
      for (const QModelIndex& i : chosen()) tries += " " + std::to_string(i.row());
      tries += "; ";
    };
    for (int attempt = 0; attempt < 3 && !bothChosen(); ++attempt) {
      QModelIndexList found = test::RowsNamed(d, badShown_);
      ASSERT_EQ(found.size(), 2);
      const QPersistentModelIndex first(found[0]), second(found[1]);
      // The first alone, and the list settled under it, before the second's place is taken: the
      // second is scrolled into view only once the first click has landed.
      const QPoint firstAt = OnScreen(d, first);
      ClickAt(firstAt);
      const bool firstChosen = test::waitFor(
          [&] { return first.isValid() && chosen() == QModelIndexList{QModelIndex(first)}; }, kWaitMs);
      noteTry("click", first, firstAt);
      if (!firstChosen || !second.isValid()) continue;
      const QPoint secondAt = OnScreen(d, second);
      FakeInput(XCB_KEY_PRESS, KeyOf(kControl));
      ClickAt(secondAt);
      FakeInput(XCB_KEY_RELEASE, KeyOf(kControl));
      Sync();
      test::waitFor(bothChosen, kWaitMs);
      noteTry("Ctrl-click", second, secondAt);
    }
    ASSERT_TRUE(bothChosen()) << d->selectedFiles().join(" | ").toStdString() << "; the tries: " << tries;
    ASSERT_TRUE(TapKeys({kReturn}));
  }));
  std::vector<std::string> added = Entries();
  ASSERT_EQ(added.size(), 3u);
  std::sort(added.begin() + 1, added.end());
  EXPECT_EQ(added, (std::vector<std::string>{(media_ / cafe_).string(), (media_ / alike_).string(),
                                             (media_ / bad_).string()}));
  EXPECT_EQ(Rows().size(), 3) << Rows().join(" | ").toStdString();
  EXPECT_TRUE(Rows()[0].contains(NameForDisplay(cafe_).section('.', 0, 0))) << Rows()[0].toStdString();
  for (int i = 1; i <= gMovies.Count(); ++i) EXPECT_NEAR(gMovies.Item(i).DurationTime().toDouble(), 2.0, 0.1) << i;
  for (const std::string& n : Entries()) EXPECT_EQ(n.find("vyro-names"), std::string::npos) << n;
}

}  // namespace
}  // namespace vyro
