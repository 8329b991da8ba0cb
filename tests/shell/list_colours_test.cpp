// The window's lists: a black ground, rows in the display colour, the selected row light cyan on
// dark teal in every state of the window, scroll bars in the program's own colours.
#include "shell/controls.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace vyro {
namespace {

const QColor SelectedGround(0x1d, 0x3a, 0x44), SelectedText(0xa8, 0xf6, 0xff);

// Whether `p` is `c` give or take the rounding of the drawing.
bool Near(const QColor& p, const QColor& c) {
  return std::abs(p.red() - c.red()) <= 2 && std::abs(p.green() - c.green()) <= 2 && std::abs(p.blue() - c.blue()) <= 2;
}

// How many pixels of `area` are text of colour `text` drawn on `ground`: a blend of the two, at
// least half of it text, in the same proportion in every channel.
int TextPixels(const QImage& img, const QRect& area, const QColor& text, const QColor& ground) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor p(img.pixel(x, y));
      double lo = 1, hi = 0;
      bool blend = true;
      for (auto [pc, tc, gc] : {std::tuple{p.red(), text.red(), ground.red()}, std::tuple{p.green(), text.green(), ground.green()},
                                std::tuple{p.blue(), text.blue(), ground.blue()}}) {
        if (tc == gc) {
          blend = blend && std::abs(pc - gc) <= 2;
          continue;
        }
        const double a = double(pc - gc) / (tc - gc);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
      }
      if (blend && lo >= 0.5 && hi <= 1.05 && hi - lo <= 0.15) ++n;
    }
  return n;
}

struct ListOnWindow {
  QWidget top;
  QListWidget* list = new QListWidget(&top);
  explicit ListOnWindow(int rows) {
    top.resize(200, 200);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setGeometry(0, 0, 150, 120);
    QFont f("Arial");
    f.setPointSizeF(7.5);
    list->setFont(f);
    for (int i = 0; i < rows; ++i) list->addItem(QString("Clip number %1.mpg").arg(i));
  }
  QImage Grab() {
    top.show();
    QApplication::processEvents();
    return top.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QRect Row(int i) const { return list->visualItemRect(list->item(i)).translated(list->viewport()->pos()); }
};

TEST(ListColours, RowsGroundAndSelectionInEveryStateOfTheWindow) {
  struct Case {
    const char* what;
    QColor text;
    bool disabled;
  };
  for (const Case& c : {Case{"red rows", Qt::red, false}, Case{"green rows", QColor(0, 0xff, 0x80), false},
                        Case{"disabled window", QColor(0, 0xff, 0x80), true}}) {
    SCOPED_TRACE(c.what);
    ListOnWindow w(3);
    shell::SetListColours(w.list, c.text);
    w.list->setCurrentRow(1);
    w.top.setEnabled(!c.disabled);
    const QImage img = w.Grab();
    const QRect plain = w.Row(0), selected = w.Row(1);
    // The ground under and beside the rows is black.
    EXPECT_TRUE(Near(img.pixel(100, 110), Qt::black));
    EXPECT_TRUE(Near(img.pixel(plain.right() - 2, plain.center().y()), Qt::black));
    EXPECT_GT(TextPixels(img, plain, c.text, Qt::black), 0);
    EXPECT_EQ(TextPixels(img, plain, SelectedText, Qt::black), 0);
    // The selected row: its own ground and text.
    EXPECT_TRUE(Near(img.pixel(selected.right() - 2, selected.center().y()), SelectedGround));
    EXPECT_GT(TextPixels(img, selected, SelectedText, SelectedGround), 0);
    EXPECT_EQ(TextPixels(img, selected, c.text, SelectedGround), 0);
  }
}

TEST(ListColours, AChangeOfColourRecoloursTheRowsAndLeavesTheScrollBarsAlone) {
  ListOnWindow w(40);
  shell::SetListColours(w.list, Qt::red);
  QAbstractItemDelegate* delegate = w.list->itemDelegate();
  shell::SetListColours(w.list, QColor(0, 0xff, 0x80));
  EXPECT_EQ(w.list->itemDelegate(), delegate);
  const QImage img = w.Grab();
  ASSERT_TRUE(w.list->verticalScrollBar()->isVisible());
  EXPECT_GT(TextPixels(img, w.Row(5), QColor(0, 0xff, 0x80), Qt::black), 0);
  EXPECT_EQ(TextPixels(img, w.Row(5), Qt::red, Qt::black), 0);
  // The scroll bar is drawn in the program's colours, not the list's.
  const QScrollBar* bar = w.list->verticalScrollBar();
  EXPECT_EQ(bar->palette().color(QPalette::Window), QApplication::palette(bar).color(QPalette::Window));
  EXPECT_EQ(bar->palette().color(QPalette::Button), QApplication::palette(bar).color(QPalette::Button));
  const QRect groove(bar->mapTo(&w.top, QPoint(0, 0)), bar->size());
  int dark = 0;
  for (int y = groove.top(); y <= groove.bottom(); ++y)
    for (int x = groove.left(); x <= groove.right(); ++x) dark += Near(img.pixel(x, y), Qt::black);
  EXPECT_LT(dark, groove.width() * groove.height() / 4);
}

}  // namespace
}  // namespace vyro
