// The look a new user meets, on a real X display (run under Xvfb): the settings of the shipped
// collection file, the default skin, two entries. The playlist's rows and the details' values
// stand out from the ground they are drawn on as well as text must to be read (a contrast of 4.5 to
// 1 or more). The screenshot goes into the build tree.
#include "base/colour.h"
#include "platform/dialogs/dialogs.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace vyro {
namespace {

namespace fs = std::filesystem;

double Luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in `area` with its ground: the ground is the area's commonest colour,
// the text the pixel that differs from it most (the full colour of a glyph's stem).
double TextContrast(const QImage& img, QRect area) {
  area = area.intersected(img.rect());
  std::map<QRgb, int> count;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++count[img.pixel(x, y) | 0xff000000];
  QRgb ground = 0;
  int most = -1;
  for (const auto& [c, n] : count)
    if (n > most) {
      most = n;
      ground = c;
    }
  double best = 1;
  for (const auto& [c, n] : count) best = std::max(best, Contrast(c, ground));
  return best;
}

TEST(DefaultLook, RowsAndValuesCanBeReadOnTheDefaultSkin) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  menus::SetUnknownNameHandler([](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  // The settings a new user starts with: those of the collection file the program ships.
  gMovies.Clear();
  gSettings = Vyro2();
  SubMain::LoadCollectionIni("");
  gSettings.ProgramVersion("Ver 2.0 - Rev - 1");  // the first-run notice has been read
  gSettings.NoofUses(40);
  const fs::path media = test::mediaDir();
  for (const char* name : {"clip.mpg", "clip.avi"}) {
    Movie m;
    m.Path(media.string() + "/");
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  FrmFileOpen& f = MainForm();
  ASSERT_EQ(f.filList->count(), 2);
  f.filList->setCurrentRow(0);
  f.filList_MouseUp(1, 0);
  ASSERT_TRUE(test::waitFor([&] { return !f.Lbl_Duro->text().isEmpty() && f.Lbl_Duro->isVisible(); }, 20000));
  // The second row is not selected: the display colour on the playlist's ground. The screen is
  // read until the X server has drawn the values (a loaded machine draws them late), at most 20 s.
  const QRect row = f.filList->visualItemRect(f.filList->item(1)).translated(f.filList->viewport()->mapTo(&f, QPoint()));
  const std::initializer_list<QWidget*> values{f.Lbl_Duro, f.Lbl_Frameo, f.Lbl_Reso};
  QImage shot;
  test::waitFor(
      [&] {
        shot = f.screen()->grabWindow(0, f.x(), f.y(), f.width(), f.height()).toImage();
        if (TextContrast(shot, row) < 4.5) return false;
        for (QWidget* value : values)
          if (TextContrast(shot, QRect(value->mapTo(&f, QPoint()), value->size())) < 4.5) return false;
        return true;
      },
      20000);
  EXPECT_TRUE(shot.save("default-look.png"));
  EXPECT_GE(TextContrast(shot, row), 4.5) << "playlist row";
  for (QWidget* value : values) {
    const QRect area(value->mapTo(&f, QPoint()), value->size());
    EXPECT_GE(TextContrast(shot, area), 4.5) << value->objectName().toStdString();
  }
  UnloadMainForm();
  menus::SetUnknownNameHandler({});
}

}  // namespace
}  // namespace vyro
