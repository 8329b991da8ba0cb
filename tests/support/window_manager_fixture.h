#pragma once
// The set-up of a test of the real main window under a real window manager (openbox on Xvfb, or
// IceWM where the test's environment names it): the test skips where the program runs on no X
// server or without that manager, gets a seeded program folder and runtime folder of its own, and
// fails at once on a menu name that the table does not have. The application's own rules are
// installed as the program's main installs them.
#include "platform/mediaplayer/engine.h"
#include "remote/frm_control.h"
#include "shell/controls.h"
#include "shell/menu_table.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"
#include "transport/slider_math.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace vyro::test {

// The place of `window`'s background nearest its middle, along its middle row, that no control
// covers (in the window's own pixels); nullopt where controls cover the whole row.
inline std::optional<QPoint> BackgroundNearTheMiddle(const QWidget& window) {
  const QPoint middle = window.rect().center();
  for (int d = 0; d < middle.x(); d += 4)
    for (const QPoint p : {middle + QPoint(d, 0), middle - QPoint(d, 0)})
      if (!window.childAt(p)) return p;
  return std::nullopt;
}

// The first place of `strip` (a control of `window`), row by row, that no other control covers,
// in the window's own pixels; nullopt where controls cover all of it.
inline std::optional<QPoint> FreePlaceOn(const QWidget& window, const QWidget& strip) {
  for (int y = 2; y < strip.height(); y += 2)
    for (int x = 2; x < strip.width(); x += 4)
      if (const QPoint p = strip.mapTo(&window, QPoint(x, y)); window.childAt(p) == &strip) return p;
  return std::nullopt;
}

// A point of a shaped window's face (the pixels its mask keeps, all of it when it has none) that no
// control covers, with 6 pixels of the same all round, in the window's own pixels; a null point
// where there is none.
inline QPoint FreeFace(const QWidget& window) {
  const QRegion shape = window.mask();
  auto free = [&](QPoint p) {
    for (int dy = -6; dy <= 6; dy += 3)
      for (int dx = -6; dx <= 6; dx += 3) {
        const QPoint q = p + QPoint(dx, dy);
        if (!window.rect().contains(q) || (!shape.isEmpty() && !shape.contains(q)) || window.childAt(q)) return false;
      }
    return true;
  };
  for (int y = 20; y < window.height() - 20; y += 4)
    for (int x = 20; x < window.width() - 20; x += 4)
      if (free({x, y})) return {x, y};
  return {};
}

// A start as a user starts the program, on a saved collection of one clip (the test media's
// "clip.mpg") that has run often enough to show no start-up clip and no hints: true once the main
// window stands on the screen and the start is over, each within `ms`.
inline bool StartOnOneClip(const std::filesystem::path& programFolder, const std::filesystem::path& root, int ms) {
  Movie m;
  m.Path(mediaDir().string() + "/");
  m.MovieName("clip.mpg");
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
  auto shown = [] { return MainFormLoaded() && MainForm().isVisible() && x11::Mapped(MainForm()); };
  return (StartOnSavedCollection(programFolder, root) || waitFor(shown, 2 * ms)) && SubMain::FinishStart(ms) &&
         waitFor(shown, ms);
}

// Mini mode fits the player to the current clip and hides the remote control once the position
// read-out names the clip's length; entered while the clip still opens (a loaded machine), it
// leaves both as they stand. True once no clip is opening and the read-out names a length (or is
// hidden), within `ms`: then a click on the mini-mode button takes the one road.
inline bool ClipLengthShown(const FrmFileOpen& main, int ms) {
  return waitFor(
      [&] {
        return !media::OpenWaiting() &&
               !transport::NoDurationCaption(shell::Shown(main.Lbl_Pos), main.Lbl_Pos->text().toStdString());
      },
      ms);
}

// The user shows the remote control with Alt+L in the main window, which has the keyboard and
// takes Alt with a letter (its playlist has its current row). Alt+L toggles the menu's check, which
// a start may leave on while the remote is hidden: then the second Alt+L shows it. Empty once the
// remote stands on the screen within `ms`; otherwise what stood.
inline std::string ShowTheRemoteWithAltL(FrmFileOpen& main, int ms) {
  auto shown = [] { return RemoteWindowMade() && RemoteWindow().isVisible() && x11::Mapped(RemoteWindow()); };
  if (!waitFor([&] { return main.filList->currentRow() >= 0; }, ms)) return "the playlist has no current row";
  for (int tries = 0; tries < 2 && !shown(); ++tries) {
    const bool checked = main.Checked(menus::mnu_Easy);
    if (!x11::TapWith(x11::kAlt, 'l')) return "Alt+L could not be typed";
    if (!waitFor([&] { return main.Checked(menus::mnu_Easy) != checked; }, ms)) return "Alt+L did nothing";
    waitFor([&] { return shown() || !main.Checked(menus::mnu_Easy); }, ms);
  }
  return waitFor(shown, ms) ? "" : "the remote control never stood on the screen";
}

// `Base` is ::testing::Test, or ::testing::TestWithParam<...> for a table of cases. A fixture that
// adds to SetUp calls this one first and returns when it skipped.
template <class Base = ::testing::Test>
class WindowManagerTest : public Base {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!x11::SharedWindowManager())
      GTEST_SKIP() << x11::ManagerName(x11::ChosenManager())
                   << " is needed: it frames and stacks the windows and gives them the pointer and the keyboard";
    prog_ = UseProgramFolders(dir_.path());
    menus::SetUnknownNameHandler(
        [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
    shell::DropKeyReleasesFromOtherWindows();
  }
  void TearDown() override { menus::SetUnknownNameHandler({}); }

  TempDir dir_;
  std::filesystem::path prog_;
};

}  // namespace vyro::test
