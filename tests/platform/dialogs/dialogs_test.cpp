/*
 * Checks the dialog layer's rules with scripted answers instead of a user. The functions that work
 * out a box's layout, the filters and the completed file names are called directly and compared
 * with tables. The other tests create a ScopedSimulation, which stands in as the backend that
 * current() returns until its scope ends. A test queues its answers first, then makes the calls
 * the programs make; each call takes the next answer of its own kind and is logged in calls, where
 * the test reads back what was asked. With nothing queued, a box gives its first button and the
 * other dialogs count as cancelled.
 */
#include "platform/dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/test_support.h"

namespace vyro::dialogs {
namespace {

// One style value and the layout expected from it. The style is a sum of a button set, an icon, a
// default button and possibly higher flags, so one number has to be split into all the fields
// below.
struct StyleCase {
  int32_t style;
  std::vector<Answer> buttons;
  // Position in buttons, counted from 0: DefaultButton2 on a Yes/No box gives 1, which is No.
  int defaultIndex;
  // The icon's own style value, or 0 when the box shows none.
  int32_t icon;
  // What Escape answers: Cancel where the box has it, OK on a box with OK alone. It is nullopt for
  // Yes/No and Abort/Retry/Ignore, which have no button that means leaving.
  std::optional<Answer> escape;
};

TEST(BoxLayout, StyleValuesGiveButtonsIconDefaultAndEscape) {
  const StyleCase cases[] = {
      {OKOnly, {OK}, 0, 0, OK},
      {OKOnly + Exclamation, {OK}, 0, Exclamation, OK},
      {OKCancel + Information, {OK, Cancel}, 0, Information, Cancel},
      {AbortRetryIgnore + Critical, {Abort, Retry, Ignore}, 0, Critical, std::nullopt},
      {AbortRetryIgnore + DefaultButton3, {Abort, Retry, Ignore}, 2, 0, std::nullopt},
      {YesNoCancel + Question + DefaultButton2, {Yes, No, Cancel}, 1, Question, Cancel},
      {YesNo + Question, {Yes, No}, 0, Question, std::nullopt},
      {YesNo + DefaultButton2, {Yes, No}, 1, 0, std::nullopt},
      {RetryCancel + Critical, {Retry, Cancel}, 0, Critical, Cancel},
      // A default button the box does not have falls back to the first.
      {OKCancel + DefaultButton3, {OK, Cancel}, 0, 0, Cancel},
      {OKOnly + DefaultButton2, {OK}, 0, 0, OK},
      // Unknown button sets and icon bits show a plain OK box; higher flags are ignored.
      {7 + 0x70, {OK}, 0, 0, OK},
      {YesNo + Exclamation + 4096, {Yes, No}, 0, Exclamation, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    BoxLayout l = LayoutOfStyle(c.style);
    EXPECT_EQ(l.buttons, c.buttons);
    EXPECT_EQ(l.defaultIndex, c.defaultIndex);
    EXPECT_EQ(l.icon, c.icon);
    EXPECT_EQ(l.escape, c.escape);
  }
}

// A filter text is a row of description|patterns pairs. The patterns that count are those after
// the bar: a bracketed list at the end of the description is replaced by them, so "Avi
// Files(*.Avi)|*.Avi" becomes "Avi Files (*.Avi)", with one blank before the bracket. "*.*" turns
// into "*", which also matches names without a dot.
TEST(Filters, ProgramFilterTextsBecomeNameFilters) {
  struct Case {
    std::string filter;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"All Files (*.*)|*.*|Collection Files(*.INI)|*.INI",
       {"All Files (*)", "Collection Files (*.INI)"}},
      // Two filters joined directly, with the description's own list differing from the patterns.
      {"All Files (*.*)|*.*|All Supported Skin Types (*.Bmp;*.jpg;*.mov;*.dib;*.wmf)|"
       "*.bmp;*.gif;*.jpg;*.jpeg;*.wmf;*.dib",
       {"All Files (*)", "All Supported Skin Types (*.bmp *.gif *.jpg *.jpeg *.wmf *.dib)"}},
      {"Avi Files(*.Avi)|*.Avi", {"Avi Files (*.Avi)"}},
      {"Audio CD Files (*.CDA)|*.CDA", {"Audio CD Files (*.CDA)"}},
      // Blanks and repeated patterns are tidied; a description without a list gets one.
      {"Mpg Files|*.Mpg ; *.mpeg;*.Mpg", {"Mpg Files (*.Mpg *.mpeg)"}},
      // A trailing bar and an incomplete last pair are dropped; an empty pattern means all.
      {"Text|*.txt|", {"Text (*.txt)"}},
      {"Text|*.txt|Orphan", {"Text (*.txt)"}},
      {"Anything|", {"Anything (*)"}},
      {"", {}},
      {"|*.wav", {"*.wav (*.wav)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(NameFiltersOf(c.filter), c.expected);
  }
  // The same pairs as bare patterns, one inner list per pair in the order of the text.
  EXPECT_EQ(FilterPatterns("All Files (*.*)|*.*|Mpg|*.Mpg;*.mpeg"),
            (std::vector<std::vector<std::string>>{{"*"}, {"*.Mpg", "*.mpeg"}}));
}

TEST(Simulation, ScriptedAnswersAreTakenInOrderAndEveryCallIsLogged) {
  ScopedSimulation sim;
  // Answers and inputs wait in separate queues, so a box never uses up text meant for an input
  // box.
  sim->queueAnswer(No);
  sim->queueAnswer(Cancel);
  sim->queueInput("typed");
  sim->queueInput(std::nullopt);

  EXPECT_EQ(MsgBox("Save changes?", YesNo + Question, "Vyro"), No);
  EXPECT_EQ(MsgBox("Go on?", YesNoCancel), Cancel);
  // Unscripted boxes take their first button.
  EXPECT_EQ(MsgBox("Done"), OK);
  EXPECT_EQ(MsgBox("Problem", AbortRetryIgnore), Abort);
  // The unscripted answer is the first button, not the preselected one: DefaultButton2 would point
  // at Cancel here, yet Retry comes back.
  EXPECT_EQ(MsgBox("Again?", RetryCancel + DefaultButton2), Retry);
  EXPECT_EQ(InputBox("Name?", "Title", "default"), std::optional<std::string>("typed"));
  EXPECT_EQ(InputBox("Name?"), std::nullopt);
  EXPECT_EQ(InputBox("Name?"), std::nullopt);  // unscripted: cancelled

  // Five message boxes and three input boxes share one log in call order, so index 5 is the first
  // input box. The size is asserted first because the indexing below relies on it.
  ASSERT_EQ(sim->calls.size(), 8u);
  EXPECT_EQ(sim->calls[0].kind, "MsgBox");
  EXPECT_EQ(sim->calls[0].title, "Vyro");
  EXPECT_EQ(sim->calls[0].style, YesNo + Question);
  EXPECT_EQ(sim->calls[5].kind, "InputBox");
  EXPECT_EQ(sim->calls[5].prompt, "Name?");
  // messages() keeps the prompts of message boxes alone; the three "Name?" prompts are left out.
  EXPECT_EQ(sim->messages(), (std::vector<std::string>{"Save changes?", "Go on?", "Done", "Problem", "Again?"}));
}

// Only the last part of the path decides whether a name has an extension. The dot in
// "/h/dir.d/shows" belongs to a folder, so .INI is added, while "my.shows" and ".hidden" already
// contain a dot and stay as typed.
TEST(SaveNames, ADefaultExtensionCompletesANameWithoutOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"/h/shows", "/h/shows.INI"},       {"/h/shows.INI", "/h/shows.INI"}, {"/h/shows.txt", "/h/shows.txt"},
      {"/h/my.shows", "/h/my.shows"},     {"/h/dir.d/shows", "/h/dir.d/shows.INI"},
      {"/h/my shows", "/h/my shows.INI"}, {"/h/.hidden", "/h/.hidden"},     {"shows", "shows.INI"}};
  for (const auto& [typed, completed] : cases) EXPECT_EQ(WithDefaultExtension(typed, "INI"), completed) << typed;
  // The extension may be given with or without its dot, and an empty one adds nothing.
  EXPECT_EQ(WithDefaultExtension("/h/shows", ".mpg"), "/h/shows.mpg");
  EXPECT_EQ(WithDefaultExtension("/h/shows", ""), "/h/shows");

  // The simulated save dialog hands the scripted name back as the real one does: completed.
  ScopedSimulation sim;
  FileDialogRequest r;
  r.defaultExtension = "INI";
  sim->queueSave(FileDialogResult{{"/h/shows"}, 2});
  sim->queueSave(FileDialogResult{{"/h/shows.txt"}, 1});
  EXPECT_EQ(ShowSave(r).files, std::vector<std::string>{"/h/shows.INI"});
  EXPECT_EQ(ShowSave(r).files, std::vector<std::string>{"/h/shows.txt"});
}

// The question before a file is replaced comes for the names of files that exist (a link's, when
// it leads to one), never for a folder, a free name or a link that leads nowhere; No keeps the file.
TEST(SaveNames, AskBeforeReplacingAsksTheSaveDialogsQuestionAboutTheFilesThatExist) {
  namespace fs = std::filesystem;
  test::TempDir tmp;
  const fs::path dir = tmp.path();
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "old.mpg") << "old";
  fs::create_symlink(dir / "old.mpg", dir / "link.mpg");
  fs::create_symlink(dir / "nowhere", dir / "dangling.mpg");
  const std::string old = (dir / "old.mpg").string(), link = (dir / "link.mpg").string(),
                    free = (dir / "new.mpg").string(), folder = (dir / "folder").string();

  ScopedSimulation sim;
  // No answer is queued: a question here would be logged, and the empty log below shows that none
  // was asked.
  EXPECT_TRUE(AskBeforeReplacing({free, folder, (dir / "dangling.mpg").string()}, "Joiner"));
  EXPECT_TRUE(AskBeforeReplacing({}, "Joiner"));
  EXPECT_TRUE(sim->calls.empty());

  sim->queueAnswer(No);
  EXPECT_FALSE(AskBeforeReplacing({free, old}, "Joiner"));
  sim->queueAnswer(Yes);
  // The file listed twice is named once, and the link goes by its own name rather than its
  // target's. Two names are left, hence the plural wording checked below.
  EXPECT_TRUE(AskBeforeReplacing({old, link, old}, "Ripper"));
  ASSERT_EQ(sim->calls.size(), 2u);
  EXPECT_EQ(sim->calls[0].prompt, "old.mpg already exists.\nDo you want to replace it?");
  EXPECT_EQ(sim->calls[0].title, "Joiner");
  EXPECT_EQ(sim->calls[0].style, YesNo + Exclamation + DefaultButton2);
  EXPECT_EQ(sim->calls[1].prompt, "old.mpg, link.mpg already exist.\nDo you want to replace them?");
  EXPECT_EQ(sim->calls[1].title, "Ripper");
  // No preselected, as in the save dialog's own question.
  const BoxLayout layout = LayoutOfStyle(sim->calls[1].style);
  EXPECT_EQ(layout.buttons[size_t(layout.defaultIndex)], No);
}

TEST(Simulation, AScriptedAnswerTheBoxCannotGiveIsATestFault) {
  // The mismatch throws instead of returning a button the box lacks, so a wrong script cannot
  // steer the code under test down an impossible path.
  ScopedSimulation sim;
  sim->queueAnswer(Yes);
  EXPECT_THROW(MsgBox("Only OK here"), std::logic_error);
}

TEST(Simulation, EndProgramThrowsAndNeverReturns) {
  ScopedSimulation sim;
  // Work registered to be finished before the end runs first, latest first.
  std::vector<std::string> order;
  // The count is read when the callback runs, not when it is registered. It is 0 because the end
  // is logged only after the registered work is done.
  BeforeEnd([&] { order.push_back("first registered, calls so far " + std::to_string(sim->calls.size())); });
  BeforeEnd([&] { order.push_back("second registered"); });
  bool returned = false;
  try {
    // Under the simulation the end arrives as a ProgramEnded exception carrying the exit code,
    // which the log keeps in its style field.
    EndProgram(3);
    returned = true;
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code(), 3);
  }
  EXPECT_FALSE(returned);
  ASSERT_EQ(sim->calls.size(), 1u);
  EXPECT_EQ(sim->calls[0].kind, "End");
  EXPECT_EQ(sim->calls[0].style, 3);
  EXPECT_EQ(order, (std::vector<std::string>{"second registered", "first registered, calls so far 0"}));
}

TEST(Simulation, CancelOfTheErrorRaisingDialogsIsError32755) {
  ScopedSimulation sim;
  FileDialogRequest req;
  req.title = "Add Media";
  req.filter = "All Files (*.*)|*.*|Avi Files(*.Avi)|*.Avi";
  req.filterIndex = 2;
  req.multiSelect = true;
  sim->queueOpen(FileDialogResult{{"/media/a.avi", "/media/b c.avi"}, 2});
  // A queued nullopt is a scripted cancel. The save, colour and font calls below have nothing
  // queued and must end in the same error.
  sim->queueOpen(std::nullopt);

  FileDialogResult r = ShowOpen(req);
  EXPECT_EQ(r.files, (std::vector<std::string>{"/media/a.avi", "/media/b c.avi"}));
  EXPECT_EQ(r.filterIndex, 2);

  auto expectCancel = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no cancel error";
    } catch (const vyro::Error& e) {
      EXPECT_EQ(e.number(), 32755);
      EXPECT_EQ(e.description(), "Cancel was selected.");
      EXPECT_TRUE(IsCancelError(e));
    }
  };
  expectCancel([&] { ShowOpen(req); });
  expectCancel([&] { ShowSave(req); });
  expectCancel([&] { ShowColor(0); });
  expectCancel([&] { ShowFont({}); });

  // Cancelled calls are logged too: two opens, then save, colour and font, which puts the save at
  // index 2.
  ASSERT_EQ(sim->calls.size(), 5u);
  EXPECT_EQ(sim->calls[0].kind, "Open");
  EXPECT_EQ(sim->calls[0].prompt, "Add Media");
  EXPECT_EQ(sim->calls[0].request.filterIndex, 2);
  EXPECT_TRUE(sim->calls[0].request.multiSelect);
  EXPECT_EQ(sim->calls[2].kind, "Save");
  // Both the type and the number count: another exception type is no cancel, nor is an Error with
  // a different number.
  EXPECT_FALSE(IsCancelError(std::runtime_error("other")));
  EXPECT_FALSE(IsCancelError(vyro::Error(5, "Invalid procedure call")));
}

TEST(Simulation, ColourFontAndFolderAnswers) {
  ScopedSimulation sim;
  sim->queueColour(0x00FF00);
  FontChoice f;
  f.name = "DejaVu Sans";
  f.size = 12;
  f.colour = 255;
  sim->queueFont(f);
  sim->queueFolder("/music/out");
  EXPECT_EQ(ShowColor(0), 0x00FF00);
  EXPECT_EQ(ShowFont({}).name, "DejaVu Sans");
  EXPECT_EQ(BrowseForFolder("Output"), std::optional<std::string>("/music/out"));
  // The single queued folder is used up, and a cancelled folder choice returns nullopt rather than
  // raising the cancel error.
  EXPECT_EQ(BrowseForFolder("Output"), std::nullopt);
}

TEST(Simulation, ScopesNestAndRestoreTheBackendBefore) {
  ScopedSimulation outer;
  {
    ScopedSimulation inner;
    MsgBox("inner");
    EXPECT_EQ(&current(), &inner.sim());
  }
  // The inner scope has ended, so the outer simulation must be current again, with its own log
  // untouched by the inner box.
  EXPECT_EQ(&current(), &outer.sim());
  MsgBox("outer");
  EXPECT_EQ(outer->messages(), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace vyro::dialogs
