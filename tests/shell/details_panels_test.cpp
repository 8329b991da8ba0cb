// The details panels' captions and the side menu bar.
#include "platform/dialogs/dialogs.h"
#include "settings_windows/custsize.h"
#include "settings_windows/settings_hooks.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Closing = test::StartedWindowTest;

TEST_F(Closing, DetailCaptionsChooseTheSettingsFrame) {
  FrmFileOpen& f = MainForm();
  const std::pair<Label*, int> rows[] = {{f.Lbl_Zoom, 1}, {f.Lbl_Size, 1}, {f.Label14, 3}, {f.Lbl_Looped, 4}};
  for (auto [caption, frame] : rows) {
    // The settings window opens on the caption's frame and uses the value up.
    int shown = 0;
    settings_windows::Hooks().modal = [&](QDialog& d) {
      auto& c = dynamic_cast<settings_windows::Custsize&>(d);
      shown = !c.Fra_Zoom->isHidden() ? 1 : !c.Fra_Rate->isHidden() ? 3 : !c.Fra_Section->isHidden() ? 4 : 0;
      c.Done();
    };
    gStartupToolFrame = 0;
    f.DetailCaption_Click(caption);
    EXPECT_EQ(shown, frame) << caption->objectName().toStdString();
    EXPECT_EQ(gStartupToolFrame, 0) << caption->objectName().toStdString();
  }
  settings_windows::Hooks() = {};
  // "Total Clips" adds media.
  emit f.Label20->Click();
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(Closing, SideMenuWordsPopUpTheirMenus) {
  FrmFileOpen& f = MainForm();
  std::vector<std::string> shown;
  f.PopupHook = [&](QMenu* m) { shown.push_back(m->objectName().toStdString()); };
  for (Label* l : {f.Label4, f.Label5, f.Label6, f.Label7, f.Label8, f.Label9}) emit l->Click();
  EXPECT_EQ(shown, (std::vector<std::string>{"mnu_Dummy", "mnu_Media", "Mnu_Dummy46", "mnu_Extractor",
                                             "mnu_Dummy353", "mnu_Help"}));
  EXPECT_FALSE(f.Action("Mnu_BackdropHi")->isEnabled());
  EXPECT_FALSE(f.Action("mnu_CDDBIDNow")->isVisible());
}

}  // namespace
}  // namespace vyro
