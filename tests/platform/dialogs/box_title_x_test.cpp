// Every kind of window of the programs that has a title bar, each shown for real under a real
// window manager (openbox on Xvfb, on a screen of 1024 x 768 and on one of 1366 x 768), with the
// titles the programs give them: message boxes, input boxes, the viewer's MOV question, open and
// save dialogs with the save's own question, the list choice, the colour and font dialogs, and the
// ripper's output folder dialog. Each is as wide as its title needs in the title bar openbox draws,
// so the title shows whole, and stays inside the screen when its title is wider than the screen.
// What is checked is the frame the X server shows.
#include "base/folders.h"
#include "converter/converter_dialog.h"
#include "editing/import_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/title_room.h"
#include "ripper/frm_dir.h"
#include "ripper/rip_window.h"
#include "store/message_window.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_window_manager.h"
#include "tools/cddb_client.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace vyro::dialogs {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 60000;

// What the X server showed of a window: its frame's outer rectangle and width, the height of its
// title bar and its own width, read while the window was up; zero when it never stood framed.
struct ShownFrame {
  int frameWidth = 0, titleBar = 0, clientWidth = 0;
  QRect outer;
};

ShownFrame Measure(const QWidget& w) {
  ShownFrame seen;
  const OnScreen where = Where(w);
  if (where.frame.size() != 4) return seen;
  const int left = int(where.frame[0]), right = int(where.frame[1]), top = int(where.frame[2]);
  const QRect inner = AreaOf(xcb_window_t(w.winId()));
  seen.clientWidth = inner.width();
  seen.frameWidth = inner.width() + left + right;
  seen.titleBar = top - left;  // the bar, below the frame's top edge (as wide as its side edges)
  seen.outer = QRect(where.outer(), QSize(seen.frameWidth, inner.height() + top + int(where.frame[3])));
  return seen;
}

// The visible top-level window titled `title` (of the class `kind`, when given) that has a title
// bar and that openbox has framed; null while there is none.
QWidget* FramedWindow(const QString& title, const char* kind) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title && (!kind || w->inherits(kind)) && HasTitleBar(*w) && Mapped(*w) &&
        Where(*w).framed())
      return w;
  return nullptr;
}

// Closes a window the test measured: a dialog ends rejected, any other window is closed.
void CloseIt(QWidget& w) {
  if (auto* d = qobject_cast<QDialog*>(&w))
    d->reject();
  else
    w.close();
}

// From the event loop (a modal window's own too), once a window titled `title` (of the class
// `kind`, when given) stands framed on the screen and the window and the window manager have
// settled its size and place: measures it into `seen`, then does `then` with it (closes it, unless
// told otherwise). A window that never comes up within a minute leaves `seen` empty, and whatever
// modal window is up is closed.
void MeasureWhenShown(const QString& title, ShownFrame& seen, const char* kind = nullptr,
                      std::function<void(QWidget&)> then = CloseIt, QDeadlineTimer deadline = QDeadlineTimer(kWaitMs)) {
  QTimer::singleShot(10, [=, &seen] {
    if (QPointer<QWidget> w = FramedWindow(title, kind)) {
      Settle();
      if (!w) return;
      seen = Measure(*w);
      then(*w);
    } else if (!deadline.hasExpired()) {
      MeasureWhenShown(title, seen, kind, then, deadline);
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
      CloseIt(*modal);
    }
  });
}

// The resolution the X server gives for its screen, which openbox draws its fonts at (Qt draws at 96
// dots per inch whatever the server says).
double ServerDotsPerInch() {
  const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
  return s->width_in_millimeters > 0 ? s->width_in_pixels * 25.4 / s->width_in_millimeters : 96.0;
}

// The title openbox draws, in the font of its default settings (sans, 8 points, bold, at the X
// server's resolution), has room in the frame it gives the window: openbox's default theme sets
// about six title-bar heights beside the text (the window's icon, minimise, maximise and close, and
// the padding around the title; shown at growing widths, "Vyro - Collection not saved" at 100 dots
// per inch, 174 pixels, is whole from a width of 286 on). A title too wide for the screen gets the
// widest window the work area holds, inside the screen. The window's own width is at least what
// the program takes the title to need.
void ExpectRoomForTitle(const ShownFrame& seen, const QString& title) {
  ASSERT_GT(seen.frameWidth, 0) << "the window never stood framed on the screen";
  const QScreen& screen = *QGuiApplication::primaryScreen();
  EXPECT_TRUE(screen.geometry().contains(seen.outer))
      << "the frame " << seen.outer.x() << "," << seen.outer.y() << " " << seen.outer.width() << "x"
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
    EXPECT_GE(seen.clientWidth, WidthForTitle(title, WindowTitleFont(), WidestWindow(workArea)));
  } else {
    EXPECT_GE(seen.clientWidth, WidestWindow(workArea)) << "a title wider than the screen gets the widest window";
  }
}

// One window of a program: the program, the kind of window, its title, and how the program shows
// it (for a modal window, until it is closed).
struct TitledWindow {
  const char* program;
  const char* kind;
  std::string title;
  std::function<void(const std::string& title, const fs::path& folder)> show;
};

void PrintTo(const TitledWindow& w, std::ostream* os) { *os << w.program << "'s " << w.kind << " \"" << w.title << "\""; }

void Box(const std::string& title, const fs::path&) { MsgBox("The Collection was NOT saved ", OKOnly + Information, title); }
void Prompt(const std::string& title, const fs::path&) { InputBox("Please enter the output filename", title); }
void OpenDialog(const std::string& title, const fs::path& folder, const std::string& filter) {
  FileDialogRequest r;
  r.title = title;
  r.filter = filter;
  r.initialFolder = folder.string();
  current().openFile(r);
}

const std::string kLongTitle =
    "Vyro - the collection /home/someone/shows/a name long enough to run past the right edge of a small screen and "
    "on beyond it.INI could not be saved";

const TitledWindow kWindows[] = {
    {"VyroView", "box", "Vyro - Collection not saved", Box},
    {"VyroView", "box", "Vyro Warning - Download CODEC ", Box},
    {"VyroView", "box", "Vyro - Error Playing Stream", Box},
    {"VyroView", "box", kLongTitle, Box},
    {"VyroView", "input box", "Vyro Mpeg Join - New File name", Prompt},
    {"VyroView", "input box", editing::kWebTitle, Prompt},
    {"VyroView", "question", "Attempt Viewing through Vyro MOV Viewer",
     [](const std::string&, const fs::path&) {
       QuestionFrm question;
       question.exec();
     }},
    {"VyroView", "open dialog", editing::kAddDialogTitle,
     [](const std::string& title, const fs::path& folder) { OpenDialog(title, folder, "All Movie Media|*.mpg;*.avi"); }},
    {"VyroView", "open dialog", "Vyro - Open existing Collection",
     [](const std::string& title, const fs::path& folder) { OpenDialog(title, folder, "Vyro Collections|*.INI"); }},
    {"VyroView", "save dialog", "Vyro - Save Collection",
     [](const std::string& title, const fs::path& folder) {
       FileDialogRequest r;
       r.title = title;
       r.filter = "Vyro Collections|*.INI";
       r.initialFolder = folder.string();
       current().saveFile(r);
     }},
    {"VyroView", "list choice", cddb::ChoiceCaption,
     [](const std::string& title, const fs::path&) { ChooseFromList(title, "Choose one", {"Rock", "Pop"}); }},
    {"VyroView", "colour dialog", "Select Color", [](const std::string&, const fs::path&) { current().chooseColour(0); }},
    {"VyroView", "font dialog", "Select Font", [](const std::string&, const fs::path&) { current().chooseFont({}); }},
    {"VyroCDRip", "output folder dialog", "Select Output Folder",
     [](const std::string&, const fs::path&) {
       ripper::Rip rip;
       ripper::frmDir dialog(rip);
       dialog.exec();
     }},
    {"VyroCDRip", "open dialog", "Add Tracks to be encoded - Use Shift Extend to add many tracks.",
     [](const std::string& title, const fs::path& folder) { OpenDialog(title, folder, "Audio CD Files (*.CDA)|*.CDA"); }},
    {"VyroCDRip", "box", ripper::kProgramTitle, Box},
    {"VyroCDRip", "box", "Vyro Conversion Error", Box},
    {"VyroCDRip", "input box", "Rename WAV", Prompt},
    {"CorvidBuild", "box", converter::kProgramTitle, Box},
};

class TitleRoom : public ::testing::TestWithParam<TitledWindow> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it draws the title bar";
    SetProgramFolder(dir_.path());
  }
  test::TempDir dir_;
};

TEST_P(TitleRoom, TheWindowIsAsWideAsItsTitleNeedsWithinTheScreen) {
  const TitledWindow& w = GetParam();
  ShownFrame seen;
  MeasureWhenShown(QString::fromStdString(w.title), seen);
  w.show(w.title, dir_.path());
  ExpectRoomForTitle(seen, QString::fromStdString(w.title));
}

INSTANTIATE_TEST_SUITE_P(Windows, TitleRoom, ::testing::ValuesIn(kWindows));

// The save dialog's own question before it replaces a file, which bears the dialog's title.
TEST_F(TitleRoom, TheSaveDialogsQuestionIsAsWideAsItsTitleNeeds) {
  const std::string title = "Vyro - Save changes to Current Colllection";
  std::ofstream(dir_.path() / "show.INI") << "[Vyro]\n";
  ShownFrame question;
  bool answered = false;
  MeasureWhenShown(QString::fromStdString(title), question, "QFileDialog", [&](QWidget& dialog) {
    auto* d = static_cast<FileDialog*>(&dialog);
    MeasureWhenShown(QString::fromStdString(title), question, "QMessageBox", [&](QWidget& box) {
      answered = true;
      CloseIt(box);  // No: the dialog stays up
    });
    d->accept();
    d->reject();
  });
  FileDialogRequest r;
  r.title = title;
  r.filter = "Vyro Collections|*.INI";
  r.initialFolder = dir_.path().string();
  r.fileName = "show.INI";
  current().saveFile(r);
  ASSERT_TRUE(answered) << "the question never came up";
  ExpectRoomForTitle(question, QString::fromStdString(title));
}

}  // namespace
}  // namespace vyro::dialogs
