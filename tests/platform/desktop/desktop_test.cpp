// The desktop layer on scripted windows, the platform rule the programs apply before Qt starts,
// and the real backend where there is no X display to talk to. The real backend on a real X
// server is exercised with the movie viewer (tests/movie_viewer).
#include "platform/desktop/desktop.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

namespace vyro::desktop {
namespace {

using Call = SimulatedBackend::Call;

TEST(DesktopSimulated, FindsOnlyTheExactTitleAndTheUppermostOfTwins) {
  ScopedSimulation sim;
  const WindowId clip = sim->addWindow("-a clip.mov - VyroPlayer Vyro");
  const WindowId lower = sim->addWindow("twin");
  const WindowId upper = sim->addWindow("twin");
  EXPECT_EQ(FindWindow("-a clip.mov - VyroPlayer Vyro"), clip);
  // No prefix, case, blank or partial match counts.
  for (const char* miss : {"-a clip.mov - VyroPlayer", "-A CLIP.MOV - VYROPLAYER VYRO", " -a clip.mov - VyroPlayer Vyro",
                           "-a clip.mov - VyroPlayer Vyro ", "-a clip - VyroPlayer Vyro", ""})
    EXPECT_EQ(FindWindow(miss), std::nullopt) << '"' << miss << '"';
  EXPECT_EQ(FindWindow("twin"), upper);
  ASSERT_TRUE(RaiseWindow(lower));
  EXPECT_EQ(FindWindow("twin"), lower) << "after the raise the other twin is uppermost";
  EXPECT_EQ(sim->calls.front(), (Call{"find", "-a clip.mov - VyroPlayer Vyro", 0, Key::Space}));
}

TEST(DesktopSimulated, RaiseAndKeyReachOnlyTheWindowNamedAndAreRecorded) {
  ScopedSimulation sim;
  const WindowId viewer = sim->addWindow("viewer");
  const WindowId other = sim->addWindow("other");
  ASSERT_TRUE(RaiseWindow(viewer));
  ASSERT_EQ(TopLevelWindows().back().id, viewer);
  ASSERT_TRUE(SendKey(viewer, Key::Space));
  EXPECT_EQ(sim->window(viewer)->keys, std::vector<Key>{Key::Space});
  EXPECT_TRUE(sim->window(other)->keys.empty());
  EXPECT_EQ(sim->calls, (std::vector<Call>{{"raise", "", viewer, Key::Space}, {"key", "", viewer, Key::Space}}));
}

TEST(DesktopSimulated, AClosedWindowOrNoWindowSystemGivesNothing) {
  ScopedSimulation sim;
  const WindowId viewer = sim->addWindow("viewer");
  sim->removeWindow(viewer);
  EXPECT_EQ(FindWindow("viewer"), std::nullopt);
  EXPECT_FALSE(RaiseWindow(viewer));
  EXPECT_FALSE(SendKey(viewer, Key::Space));

  const WindowId again = sim->addWindow("viewer");
  sim->present = false;
  EXPECT_EQ(FindWindow("viewer"), std::nullopt);
  EXPECT_FALSE(RaiseWindow(again));
  EXPECT_FALSE(SendKey(again, Key::Space));
  EXPECT_TRUE(sim->window(again)->keys.empty());
}

TEST(DesktopPlatformRule, XcbOnlyWhenADisplayIsNamedAndTheUserChoseNothing) {
  struct Case {
    const char* display;
    const char* chosen;
    std::string expected;
  };
  const Case cases[] = {
      {":0", nullptr, "xcb"},          // an X desktop
      {":1", "", "xcb"},               // an empty choice is no choice
      {":0", "wayland", ""},           // the user's choice stands
      {":0", "offscreen", ""},
      {nullptr, nullptr, ""},          // no X at all: Qt chooses
      {"", nullptr, ""},
      {nullptr, "offscreen", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QtPlatformToSet(c.display, c.chosen), c.expected)
        << (c.display ? c.display : "(unset)") << " / " << (c.chosen ? c.chosen : "(unset)");
}

TEST(DesktopPlatformRule, SelectXcbPlatformSetsTheEnvironmentOnlyWhenTheRuleSaysSo) {
  const QByteArray savedDisplay = qgetenv("DISPLAY"), savedPlatform = qgetenv("QT_QPA_PLATFORM");
  const bool hadDisplay = qEnvironmentVariableIsSet("DISPLAY"), hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
  qputenv("DISPLAY", ":7");
  qunsetenv("QT_QPA_PLATFORM");
  SelectXcbPlatform();
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "xcb");
  qputenv("QT_QPA_PLATFORM", "wayland");
  SelectXcbPlatform();
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "wayland");
  qunsetenv("DISPLAY");
  qunsetenv("QT_QPA_PLATFORM");
  SelectXcbPlatform();
  EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
  if (hadDisplay) qputenv("DISPLAY", savedDisplay); else qunsetenv("DISPLAY");
  if (hadPlatform) qputenv("QT_QPA_PLATFORM", savedPlatform); else qunsetenv("QT_QPA_PLATFORM");
}

// A frame across an edge of the work area moves in by what lies beyond; one inside stays; one larger
// than the area shows its top left corner.
TEST(DesktopPlacement, AFrameIsPlacedInsideTheWorkArea) {
  const QRect area(0, 30, 1280, 770);  // a panel of 30 pixels at the top
  struct Case {
    const char* what;
    QRect frame;
    QPoint at;
  } cases[] = {
      {"inside", QRect(100, 100, 642, 505), QPoint(100, 100)},
      {"below the bottom", QRect(0, 315, 642, 505), QPoint(0, 295)},
      {"beyond the right", QRect(900, 100, 642, 505), QPoint(638, 100)},
      {"at the bottom right corner", QRect(958, 535, 322, 265), QPoint(958, 535)},
      {"beyond both", QRect(1000, 600, 642, 505), QPoint(638, 295)},
      {"above and left", QRect(-40, 0, 642, 505), QPoint(0, 30)},
      {"larger than the area", QRect(200, 200, 1400, 900), QPoint(0, 30)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceInside(c.frame, area), c.at) << c.what;
    if (c.frame.width() <= area.width() && c.frame.height() <= area.height()) {
      EXPECT_TRUE(area.contains(QRect(PlaceInside(c.frame, area), c.frame.size()))) << c.what;
    }
  }
}

// The keeper's looks at a window as the manager places it, one placing each: what it asks at each
// look and whether it still watches the window's moves after it.
TEST(DesktopPlacement, TheKeeperAsksOnlyWhileTheManagerPlacesTheWindow) {
  const QRect area(0, 0, 1024, 768);
  // A 640x480 window with a frame of 1, 1, 20 and 5 pixels, its own area at `at`.
  const auto seen = [](QPoint at, bool managed) {
    const QRect own(at, QSize(640, 480));
    return OnScreen{own, own.adjusted(-1, -20, 1, 5), managed};
  };
  const QPoint inside(101, 120), below(101, 323), movedIn(101, 283);
  struct Look {
    OnScreen now;
    std::optional<QPoint> asks;
    bool placingAfter;
  };
  struct Case {
    const char* what;
    std::vector<Look> looks;
  } cases[] = {
      {"shown first where it stands, then placed across the bottom edge by the manager",
       {{seen(QPoint(0, 0), false), std::nullopt, true},
        {seen(below, false), std::nullopt, true},
        {seen(below, true), movedIn, true},
        {seen(movedIn, true), std::nullopt, false}}},
      {"placed inside: a later move across the edge is the user's",
       {{seen(inside, true), std::nullopt, false}, {seen(below, true), std::nullopt, false}}},
      {"a manager that keeps it across the edge is asked three times",
       {{seen(below, true), movedIn, true},
        {seen(below, true), movedIn, true},
        {seen(below, true), movedIn, true},
        {seen(below, true), std::nullopt, false},
        {seen(below, true), std::nullopt, false}}},
      {"a frame larger than the work area shows its title bar",
       {{OnScreen{QRect(300, 100, 1100, 900), QRect(299, 80, 1102, 925), true}, QPoint(1, 20), true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkAreaKeeper keeper;
    EXPECT_EQ(keeper.next(seen(below, true), area), std::nullopt) << "asked before any show";
    keeper.restart();
    for (size_t i = 0; i < c.looks.size(); ++i) {
      EXPECT_EQ(keeper.next(c.looks[i].now, area), c.looks[i].asks) << "look " << i;
      EXPECT_EQ(keeper.placing(), c.looks[i].placingAfter) << "look " << i;
    }
  }
  // A change of size starts a placing again, and so does the next show after a hide.
  WorkAreaKeeper keeper;
  keeper.restart();
  EXPECT_EQ(keeper.next(seen(inside, true), area), std::nullopt);
  keeper.restart();
  EXPECT_EQ(keeper.next(seen(below, true), area), movedIn);
  keeper.stop();
  EXPECT_EQ(keeper.next(seen(below, true), area), std::nullopt);
}

// The test program runs on Qt's offscreen platform: even with a display named (a developer's
// desktop), the real backend finds no window there, raises nothing and sends nothing.
TEST(DesktopReal, OffscreenOrWithoutADisplayNothingIsFoundOrSent) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  const QByteArray saved = qgetenv("DISPLAY");
  const bool had = qEnvironmentVariableIsSet("DISPLAY");
  for (const char* display : std::initializer_list<const char*>{":0", nullptr}) {
    if (display) qputenv("DISPLAY", display); else qunsetenv("DISPLAY");
    auto real = MakeXcbBackend();
    EXPECT_FALSE(real->available());
    EXPECT_TRUE(real->topLevelWindows().empty());
    EXPECT_EQ(real->findWindow("VyroView"), std::nullopt);
    EXPECT_FALSE(real->raise(0x400001));
    EXPECT_FALSE(real->sendKey(0x400001, Key::Space));
  }
  if (had) qputenv("DISPLAY", saved); else qunsetenv("DISPLAY");
}

}  // namespace
}  // namespace vyro::desktop
