// Every program that links the Qt dialogs has tool tips shown in each of its windows whichever
// window has the keyboard: a window shown at any time, also one made after the application object
// and one that became a window later (a control taken out of its window).
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ToolTipsInEveryWindow, EachWindowShownShowsItsTipsWhicheverWindowHasTheKeyboard) {
  auto window = std::make_unique<QWidget>();
  auto* control = new QWidget(window.get());
  EXPECT_FALSE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
  window->show();
  EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
  // A control is no window: its window's mark is what counts.
  EXPECT_FALSE(control->testAttribute(Qt::WA_AlwaysShowToolTips));

  control->setParent(nullptr);
  std::unique_ptr<QWidget> ownWindow(control);
  ownWindow->show();
  EXPECT_TRUE(ownWindow->testAttribute(Qt::WA_AlwaysShowToolTips));
}

}  // namespace
