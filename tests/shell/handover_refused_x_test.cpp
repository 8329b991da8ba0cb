// A second start whose running program does not answer, on a real X display under a real window
// manager (openbox): the running VyroView is a real start, stopped as a stopped program stands;
// the second start is a real start of VyroView on the display, and its box is answered with a key
// through the X server.
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/program_folders.h"
#include "support/second_start.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// The bound on each wait for the programs to get somewhere; their starts take seconds, many times
// that on a loaded machine.
constexpr int kWaitMs = 120000;

// The title the window manager shows for `window` (_NET_WM_NAME).
std::string TitleOf(xcb_window_t window) {
  xcb_connection_t* c = test::x11::Connection();
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, test::x11::Atom("_NET_WM_NAME"), test::x11::Atom("UTF8_STRING"), 0, 1024),
      nullptr);
  std::string title;
  if (r) title.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
  free(r);
  return title;
}

// A window of process `pid` that the window manager manages; 0 when it has none.
xcb_window_t ManagedWindowOf(long pid) {
  using test::x11::Cardinals;
  for (uint32_t w : Cardinals(test::x11::Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, 256)) {
    const std::vector<uint32_t> owner = Cardinals(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, 1);
    if (!owner.empty() && long(owner[0]) == pid) return w;
  }
  return 0;
}

bool TraceHas(const fs::path& trace, const std::string& text) {
  return fs::exists(trace) && test::readFile(trace).find(text) != std::string::npos;
}

class SecondStartToAProgramThatDoesNotAnswer : public test::WindowManagerTest<> {};

// The files of a second start that the running program does not take are named in a box and on the
// start's error stream, and the start ends with a status that is not 0. The running program, once
// it goes on, does not take them afterwards behind the user's back; a later start hands it a file
// as before.
TEST_F(SecondStartToAProgramThatDoesNotAnswer, NamesTheFilesNotHandedOverInABoxAndEndsWithAFailure) {
  const fs::path media = test::mediaDir();
  const test::ProgramFolders folders(dir_.path() / "programs");
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(folders.prog.string() + "/", "VyroView.INI"));
  const fs::path firstTrace = dir_.path() / "first.txt";
  test::ChildProgram first(test::ProgramPath("VyroView"), {}, test::StartOptions(folders.Environment(firstTrace)));
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(test::waitFor([&] { return TraceHas(firstTrace, "step preview"); }, kWaitMs))
      << test::readFile(firstTrace);
  ASSERT_EQ(::kill(pid_t(first.pid()), SIGSTOP), 0);
  struct GoOn {
    long pid;
    ~GoOn() { ::kill(pid_t(pid), SIGCONT); }
  } goOn{first.pid()};

  const std::vector<std::string> files = {(media / "tone.wav").string(), (media / "small.mpg").string()};
  test::ChildProgram second(test::ProgramPath("VyroView"), files,
                            test::StartOptions(folders.Environment(dir_.path() / "second.txt", "xcb")));
  ASSERT_TRUE(second.started());
  const long secondPid = second.pid();
  xcb_window_t box = 0;
  ASSERT_TRUE(test::waitFor([&] { return (box = ManagedWindowOf(secondPid)) != 0 || !second.Running(); }, kWaitMs))
      << "the second start neither ended nor showed a box";
  ASSERT_NE(box, 0u) << "the second start ended without a word; it said: " << (second.Finish(), second.said());
  EXPECT_EQ(TitleOf(box), "Files not handed over");
  ASSERT_TRUE(test::waitFor([&] { return test::x11::ActiveWindow() == box; }, kWaitMs))
      << "the box never got the keyboard";
  ASSERT_TRUE(test::x11::TapKey(test::x11::kReturn));
  const int status = second.Finish(std::chrono::milliseconds(kWaitMs));
  ASSERT_NE(status, -1) << "the second start did not end once its box was answered";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  const std::string said = second.said();
  EXPECT_NE(said.find("The running Vyro Viewer did not answer."), std::string::npos) << said;
  for (const std::string& f : files) EXPECT_NE(said.find(f), std::string::npos) << said;

  ASSERT_EQ(::kill(pid_t(first.pid()), SIGCONT), 0);
  const std::string later = (media / "clip.mpg").string();
  test::ChildProgram third(test::ProgramPath("VyroView"), {later},
                           test::StartOptions(folders.Environment(dir_.path() / "third.txt")));
  const int thirdStatus = third.Finish(std::chrono::milliseconds(kWaitMs));
  EXPECT_TRUE(WIFEXITED(thirdStatus) && WEXITSTATUS(thirdStatus) == 0) << thirdStatus << " " << third.said();
  EXPECT_TRUE(test::waitFor([&] { return TraceHas(firstTrace, "handover " + later); }, kWaitMs))
      << test::readFile(firstTrace);
  for (const std::string& f : files) EXPECT_FALSE(TraceHas(firstTrace, "handover " + f)) << test::readFile(firstTrace);
}

}  // namespace
}  // namespace vyro
