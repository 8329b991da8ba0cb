// The real message box under a real window manager (openbox on Xvfb, a 1024 x 768 screen): the box
// is as wide as its title needs in the title bar openbox draws, so the title shows whole, and stays
// inside the screen when its title is wider than the screen. What is checked is the frame the X
// server shows.
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/message_box.h"
#include "support/wait_for.h"
#include "support/x_window_manager.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace vyro::dialogs {
namespace {

using namespace test::x11;

// What the X server showed of a box: its frame's outer width and the height of its title bar,
// read while the box was up; zero when it never stood framed on the screen.
struct ShownBox {
  int frameWidth = 0, titleBar = 0, clientWidth = 0;
  QRect outer;
};

// Shows the real box titled `title` and reads its frame once openbox has framed it, then closes it.
ShownBox ShowAndMeasure(const QString& title) {
  ShownBox seen;
  QTimer::singleShot(0, [&] {
    QPointer<QMessageBox> box;
    test::waitFor(
        [&] {
          box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          return box && box->isVisible() && Mapped(*box) && Where(*box).framed();
        },
        30000);
    // The window manager has acted on the box's size as well as its frame.
    WaitForWindowManager();
    if (!box) return;
    const OnScreen where = Where(*box);
    if (where.frame.size() == 4) {
      const int left = int(where.frame[0]), right = int(where.frame[1]), top = int(where.frame[2]);
      const QRect inner = AreaOf(xcb_window_t(box->winId()));
      seen.clientWidth = inner.width();
      seen.frameWidth = inner.width() + left + right;
      seen.titleBar = top - left;  // the bar, below the frame's top edge (as wide as its side edges)
      seen.outer = QRect(where.outer(), QSize(seen.frameWidth, inner.height() + top + int(where.frame[3])));
    }
    box->close();
  });
  ShowMessageBox(nullptr, QStringLiteral("The Collection was NOT saved "), OKOnly + Information, title);
  return seen;
}

class BoxTitle : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it draws the title bar";
  }
};

// The resolution the X server gives for its screen, which openbox draws its fonts at (Qt draws at 96
// dots per inch whatever the server says).
double ServerDotsPerInch() {
  const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
  return s->width_in_millimeters > 0 ? s->width_in_pixels * 25.4 / s->width_in_millimeters : 96.0;
}

// The title openbox draws, in the font of its default settings (sans, 8 points, bold, at the X
// server's resolution), has room in the frame it gives the box: openbox's default theme sets about
// six title-bar heights beside the text (the window's icon, minimise, maximise and close, and the
// padding around the title; shown at growing widths, "Vyro - Collection not saved" at 100 dots per
// inch, 174 pixels, is whole from a width of 286 on). A title too wide for the screen leaves the
// box inside the screen. The box's own width is at least what the program takes the title to
// need. Before, the box was only as wide as its text and buttons needed, and openbox cut "Vyro -
// Collection not saved" to "Vyro - Coll… not saved".
TEST_P(BoxTitle, TheBoxIsAsWideAsItsTitleNeedsWithinTheScreen) {
  const QString title = QString::fromUtf8(GetParam());
  const ShownBox seen = ShowAndMeasure(title);
  ASSERT_GT(seen.frameWidth, 0) << "the box never stood framed on the screen";
  const QScreen& screen = *QGuiApplication::primaryScreen();
  ASSERT_EQ(screen.geometry().size(), QSize(1024, 768)) << "the test is made for a 1024 x 768 screen";
  EXPECT_TRUE(screen.geometry().contains(seen.outer))
      << "the box's frame " << seen.outer.x() << "," << seen.outer.y() << " " << seen.outer.width() << "x"
      << seen.outer.height() << " leaves the screen";
  QFont openboxTitle(QStringLiteral("Sans"));
  openboxTitle.setPointSizeF(8 * ServerDotsPerInch() / screen.logicalDotsPerInch());
  openboxTitle.setBold(true);
  const int drawn = QFontMetrics(openboxTitle).horizontalAdvance(title);
  constexpr int kBars = 6;
  const int needed = drawn + kBars * seen.titleBar;
  const QRect workArea = screen.availableGeometry();
  if (needed <= workArea.width()) {
    EXPECT_GE(seen.frameWidth, needed) << "the title takes " << drawn << " pixels, and the bar beside it "
                                       << kBars * seen.titleBar;
    EXPECT_GE(seen.clientWidth, WidthForTitle(title, WindowTitleFont(), WidestBox(workArea)));
  } else {
    EXPECT_GE(seen.clientWidth, WidestBox(workArea)) << "a title wider than the screen gets the widest box";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Titles, BoxTitle,
    ::testing::Values("Vyro - Collection not saved", "Vyro Warning - Download CODEC ", "Vyro - Error Playing Stream",
                      "Vyro - the collection /home/someone/shows/a name long enough to run past the right edge of "
                      "a small screen and on beyond it.INI could not be saved"));

}  // namespace
}  // namespace vyro::dialogs
