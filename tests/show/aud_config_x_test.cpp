// "Configure Audio Animation" opened from its menu entry on a real X display (run under Xvfb): each
// caption of the window shows whole, within its own box and within the frame that holds it, in
// the font the display draws it with.
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "show/frm_aud_config.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>

namespace vyro {
namespace {

namespace fs = std::filesystem;

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

TEST(AudConfigScreenshot, EachOptionsCaptionShowsWholeInItsBox) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  gMovies.Clear();
  gSettings = Vyro2();
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(prog.string() + "/", "VyroView.INI"));
  SubMain::Main({}, dir.path().string());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(test::waitFor([&] { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }, 60000));

  std::vector<std::string> cut;
  bool seen = false;
  test::WhenShown<show::frm_AudConfig>([&](show::frm_AudConfig* d) {
    test::waitFor([&] { return d->windowHandle() && d->windowHandle()->isExposed(); }, 30000);
    seen = true;
    for (QCheckBox* box : {d->Check2, d->Check4}) {
      const std::string caption = box->text().toStdString();
      // The caption with its tick box, as the display's font draws it.
      if (box->sizeHint().width() > box->width())
        cut.push_back("\"" + caption + "\" needs " + std::to_string(box->sizeHint().width()) + " px, its box has " +
                      std::to_string(box->width()));
      // Within the frame's side edges (the design puts the boxes beside the frame's caption).
      const QRect inner = d->Frame3->contentsRect();
      if (box->geometry().left() < inner.left() || box->geometry().right() > inner.right())
        cut.push_back("\"" + caption + "\" at " + Text(box->geometry()) + " passes its frame's edge " + Text(inner));
    }
    if (d->Check2->geometry().intersects(d->Check4->geometry())) cut.push_back("the two options overlap");
    d->grab().save("aud-config-options.png");
    d->Command4->click();
  });
  f.mnu_AudConfigure_Click();
  EXPECT_TRUE(seen) << "the window did not show";
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  test::EndProgramRun();
}

}  // namespace
}  // namespace vyro
