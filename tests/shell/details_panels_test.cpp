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

#include <algorithm>
#include <cstdlib>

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

// Each details panel holds its last row whole: what the window shows just below each caption and
// value of that row is the panel's own ground, as left of the first caption.
TEST_F(Closing, TheDetailsPanelsHoldTheirLastRowsWhole) {
  FrmFileOpen& f = MainForm();
  if (f.Checked(menus::mnu_AllDetOff)) f.mnu_AllDetOff_Click();
  f.PreviewMovie(1, true);
  ASSERT_TRUE(f.Lbl_Acto->isVisible());
  ASSERT_FALSE(f.Lbl_Acto->text().isEmpty());
  const QImage shot = f.grab().toImage();
  auto inWindow = [&](Label* l) { return QRect(l->mapTo(&f, QPoint(0, 0)), l->size()); };
  auto differs = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) > 16 || std::abs(qGreen(a) - qGreen(b)) > 16 || std::abs(qBlue(a) - qBlue(b)) > 16;
  };
  struct Panel {
    const char* what;
    Label* first;                // the panel's first caption: its ground lies left of it
    std::vector<Label*> lastRow;  // the captions and values of the last row
  };
  const Panel panels[] = {{"clip details", f.Lbl_Zoom, {f.Lbl_Active, f.Lbl_Acto, f.Lbl_Looped, f.Lbl_Loopo}},
                          {"collection details", f.Label13, {f.Label17, f.Label11}}};
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.what);
    const QRect first = inWindow(p.first);
    const QRgb ground = shot.pixel(first.left() - 3, first.center().y());
    for (Label* l : p.lastRow) {
      SCOPED_TRACE(l->objectName().toStdString());
      ASSERT_TRUE(l->isVisible());
      const QRect r = inWindow(l);
      // Under the label's text (the label itself may reach beyond it).
      const int right = r.left() + std::min(r.width(), l->fontMetrics().horizontalAdvance(l->text())) - 1;
      int off = 0;
      for (int x = r.left(); x <= right; ++x) off += differs(shot.pixel(x, r.bottom() + 2), ground);
      EXPECT_EQ(off, 0) << "the panel ends above the row's bottom at " << r.bottom();
    }
  }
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
