// The window that offers the exact matches, shown by the real dialogs backend.
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `fn` on the modal dialog once it is shown (polled from the event loop, bounded in count).
void whenShown(std::function<void(QDialog*)> fn, int triesLeft = 5000) {
  // Must be called before the dialog opens: ChooseFromList blocks in the dialog's own event loop,
  // and it is that loop which runs this timer.
  QTimer::singleShot(0, [fn = std::move(fn), triesLeft] {
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      fn(w);
    } else if (triesLeft > 0) {
      // Each miss queues one more try instead of looping here, so the event loop gets to show the
      // dialog in between.
      whenShown(fn, triesLeft - 1);
    } else {
      ADD_FAILURE() << "no dialog appeared";
    }
  });
}

// The two lines differ only in the category, so the row alone tells which was taken.
const std::vector<std::string> kLines = {"Classification = <rock > -  A / B",
                                         "Classification = <misc > -  A / B"};

}  // namespace

TEST(ChoiceWindow, DoneTakesTheSelectedLine) {
  vyro::dialogs::install(nullptr);
  QString caption;
  QStringList shown;
  // Capturing by reference works because the callback runs while ChooseFromList is still blocking,
  // with the locals alive.
  whenShown([&](QDialog* d) {
    caption = d->windowTitle();
    auto* list = d->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    EXPECT_EQ(list->currentRow(), 0);
    // Row 0 is preselected, so moving to row 1 proves that the result follows the selection and
    // not the default.
    list->setCurrentRow(1);
    for (auto* b : d->findChildren<QPushButton*>())
      if (b->text() == "Done") b->click();
  });
  auto row = vyro::dialogs::ChooseFromList("Vyro - Multiple CDDB classification", "Choose", kLines, 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, 1);
  EXPECT_EQ(caption, "Vyro - Multiple CDDB classification");
  EXPECT_EQ(shown, (QStringList{QString::fromStdString(kLines[0]), QString::fromStdString(kLines[1])}));
}

TEST(ChoiceWindow, ClosingWithoutDoneChoosesNothing) {
  vyro::dialogs::install(nullptr);
  whenShown([](QDialog* d) { d->reject(); });
  EXPECT_EQ(vyro::dialogs::ChooseFromList("t", "p", kLines, 0), std::nullopt);
}
