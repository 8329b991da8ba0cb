// The menu tree: one table, built into the six hidden menus, with handlers attached by name and
// unknown names reported at once.
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace vyro {
namespace {

using menus::Flags;
using menus::Kind;

// One walk over the table is enough: parents holds only the menus and submenus already passed, so
// a row fails if its parent comes later, does not exist, or is a plain item.
TEST(MenuTable, EveryEntryHasOneNameAndComesAfterItsParent) {
  std::set<std::string_view> seen, parents;
  std::vector<std::string_view> tops;
  for (const menus::Row& row : menus::Tree) {
    if (row.kind == Kind::Separator) {
      EXPECT_TRUE(row.name.empty());
    } else {
      EXPECT_TRUE(seen.insert(row.name).second) << "twice: " << row.name;
      // Compares addresses: the lookup must return the table's own row. Of two rows sharing a name
      // it could return only one.
      EXPECT_EQ(menus::Find(row.name), &row);
    }
    if (row.kind == Kind::Menu) {
      EXPECT_TRUE(row.parent.empty()) << row.name;
      tops.push_back(row.name);
    } else {
      EXPECT_TRUE(parents.count(row.parent)) << row.name << " before its parent " << row.parent;
    }
    // Added after the parent check, so a submenu that names itself as its parent fails too.
    if (row.kind == Kind::Menu || row.kind == Kind::Submenu) parents.insert(row.name);
  }
  // The comparison covers order as well as membership, so moving a top-level menu within the table
  // fails here.
  EXPECT_EQ(tops, (std::vector<std::string_view>{menus::mnu_Dummy, menus::mnu_Media, menus::Mnu_Dummy46,
                                                  menus::mnu_Extractor, menus::mnu_Dummy353, menus::mnu_Help}));
  // Separator rows have empty names, so a plain comparison of names would return the first
  // separator for an empty string.
  EXPECT_EQ(menus::Find(""), nullptr);
  // Differs from the real entry, mnu_AllDetOff, only in the case of one letter.
  EXPECT_EQ(menus::Find("mnu_allDetOff"), nullptr);  // names are exact
}

class Menus : public test::ShellFixture {
 protected:
  FrmFileOpen& Form() {
    FrmFileOpen& f = MainForm();
    return f;
  }
};

TEST_F(Menus, TheWindowsMenusAreTheTable) {
  FrmFileOpen& f = Form();
  for (const menus::Row& row : menus::Tree) {
    if (row.kind == Kind::Separator) continue;
    SCOPED_TRACE(std::string(row.name));
    QAction* a = f.Action(row.name);
    ASSERT_NE(a, nullptr);
    // For a menu or submenu the name and title are read from the QMenu behind the action; the
    // remaining checks are for items alone.
    if (row.kind != Kind::Item) {
      ASSERT_NE(a->menu(), nullptr);
      EXPECT_EQ(a->menu()->objectName().toStdString(), row.name);
      EXPECT_EQ(a->menu()->title().toStdString(), row.caption);
      continue;
    }
    EXPECT_EQ(a->objectName().toStdString(), row.name);
    // Qt draws what follows a tab in an action's text as the shortcut column, so a row with a key
    // reads caption, tab, key, and a row without one has no trailing tab.
    EXPECT_EQ(a->text().toStdString(), row.key.empty() ? std::string(row.caption)
                                                        : std::string(row.caption) + "\t" + std::string(row.key));
    EXPECT_TRUE(f.Action(row.parent)->menu()->actions().contains(a));
    // An unchecked row must be checkable as well: the flag gives the starting mark, and rows with
    // other flags take no mark at all.
    EXPECT_EQ(a->isCheckable(), row.flags == Flags::Checked || row.flags == Flags::Unchecked);
    EXPECT_EQ(a->isVisible(), row.flags != Flags::Hidden);
  }
  EXPECT_EQ(f.mnu_Dummy->title(), "&File");
  EXPECT_EQ(f.mnu_Help->objectName(), "mnu_Help");
  // This entry is a submenu, so its disabled state must show both on the action in the parent menu
  // and on the menu itself.
  EXPECT_FALSE(f.Action(menus::mnu_Extract)->isEnabled());
  EXPECT_FALSE(f.Action(menus::mnu_Extract)->menu()->isEnabled());
}

TEST_F(Menus, AHandlerAttachedByNameRunsAfterTheCheckFlipsBack) {
  FrmFileOpen& f = Form();
  std::vector<bool> seen;
  // Qt flips a checkable action before it emits triggered. The mark goes from false to true, is
  // set back to false, and only then does the handler read it. This handler leaves the mark alone,
  // so the second click reads false again; without the flip back the readings would be true, then
  // false.
  f.SetMenuHandler(menus::mnu_SlidNotext, [&] { seen.push_back(f.Checked(menus::mnu_SlidNotext)); });
  f.Action(menus::mnu_SlidNotext)->trigger();
  f.Action(menus::mnu_SlidNotext)->trigger();
  // The handler sees the mark as it was before the click: the program's handlers flip it.
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
  // A top-level menu's handler runs as the menu opens.
  int opened = 0;
  f.SetMenuHandler(menus::mnu_Help, [&] { ++opened; });
  emit f.mnu_Help->aboutToShow();
  EXPECT_EQ(opened, 1);
}

// However a menu is first reached (opened, popped up, asked for by name), every menu then holds
// each of its entries once, in the table's order, with the state set on them before.
TEST_F(Menus, EveryMenuHoldsItsEntriesOnceHoweverTheMenusAreFirstReached) {
  // Each way runs against a main window of its own, because reaching the menus by one way would
  // leave nothing first about the next.
  const std::vector<std::pair<const char*, std::function<void(FrmFileOpen&)>>> ways = {
      {"opened", [](FrmFileOpen& f) { emit f.mnu_Media->aboutToShow(); }},
      {"popped up", [](FrmFileOpen& f) { f.backgroundRightClick(0); }},
      {"a submenu by name", [](FrmFileOpen& f) { f.Action(menus::mnu_Extract); }},
  };
  for (const auto& [what, reach] : ways) {
    SCOPED_TRACE(what);
    FrmFileOpen& f = Form();
    std::vector<std::string> shown;
    f.PopupHook = [&](QMenu* m) { shown.push_back(m->objectName().toStdString()); };
    // Set before the menus are reached and read again at the end of the pass, so filling the menus
    // must not reset a mark or an enabled state to the table's value.
    f.SetChecked(menus::mnu_Looping, true);
    f.Action(menus::mnu_Remove)->setEnabled(false);
    // The second round catches entries appended again on a repeated opening: the list found would
    // then be longer than the one wanted.
    for (int twice = 0; twice < 2; ++twice) {
      reach(f);
      emit f.mnu_Dummy->aboutToShow();
      for (const menus::Row& top : menus::Tree) {
        if (top.kind == Kind::Item || top.kind == Kind::Separator) continue;
        std::vector<std::string> want, have;
        // Separators have no name but do have a parent, so a dash stands for them in both lists
        // and their places are compared too.
        for (const menus::Row& row : menus::Tree)
          if (row.parent == top.name) want.push_back(row.kind == Kind::Separator ? "-" : std::string(row.name));
        // A submenu appears among its parent's actions as an action whose name is held by its
        // QMenu, hence the three cases.
        for (QAction* a : f.Action(top.name)->menu()->actions())
          have.push_back(a->isSeparator() ? "-" : a->menu() ? a->menu()->objectName().toStdString()
                                                           : a->objectName().toStdString());
        EXPECT_EQ(have, want) << top.name;
      }
    }
    EXPECT_TRUE(f.Checked(menus::mnu_Looping));
    EXPECT_FALSE(f.MenuEnabled(menus::mnu_Remove));
    // The hook refers to a list local to this pass, so it is removed before that list goes out of
    // scope.
    f.PopupHook = nullptr;
    UnloadMainForm();
  }
}

TEST_F(Menus, AnUnknownNameIsReportedAtOnceAndReadsAsAnEntryInNoMenu) {
  FrmFileOpen& f = Form();
  std::vector<std::string> reported;
  menus::SetUnknownNameHandler([&](std::string_view name) { reported.emplace_back(name); });
  EXPECT_FALSE(f.Checked("mnu_Eazy"));
  f.SetChecked("mnu_Eazy", true);
  EXPECT_FALSE(f.Checked("mnu_Eazy"));
  EXPECT_FALSE(f.MenuEnabled("mnu_Eazy"));
  // An unknown name still yields an action, a disabled one, so callers can use the result without
  // a null check.
  ASSERT_NE(f.Action("mnu_Eazy"), nullptr);
  EXPECT_FALSE(f.Action("mnu_Eazy")->isEnabled());
  f.SetMenuHandler("mnu_Eazy", [] {});
  // Every access reports, repeats included: Checked twice, SetChecked, MenuEnabled, Action twice
  // and SetMenuHandler make seven.
  EXPECT_EQ(reported.size(), 7u);
  for (const std::string& r : reported) EXPECT_EQ(r, "mnu_Eazy");
  // The real entry is untouched.
  EXPECT_TRUE(f.Checked(menus::mnu_Easy));
}

TEST_F(Menus, TheProgramLogsAnUnknownName) {
  FrmFileOpen& f = Form();
  // With an empty handler the report goes to the log in the program folder. The file is read
  // straight after the lookup, so the line must be written at once.
  menus::SetUnknownNameHandler({});
  EXPECT_FALSE(f.Checked("mnu_Eazy"));
  const std::string log = test::readFile(prog_ / "VyroError.Log");
  EXPECT_NE(log.find("The main window has no menu entry named 'mnu_Eazy'"), std::string::npos) << log;
}

}  // namespace
}  // namespace vyro
