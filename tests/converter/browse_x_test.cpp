// The converter's Browse as a user works it, under a real window manager (openbox on Xvfb): the
// button clicked, a full path typed key by key into Qt's own open dialog, Return. The path leads
// into a folder whose name holds double and single quotes and Cyrillic, to a file whose name holds
// them too: that file is the input (the double quotes are part of the one name, not a list of
// names), and the output is named beside it.
#include "converter/converter_dialog.h"
#include "converter/converter_settings.h"
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"
#include "support/file_dialog_user.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vyro::converter {
namespace {

namespace fs = std::filesystem;
using namespace vyro::test::x11;

using ScopedRealOpen = platform::ScopedSimulation<test::RealOpenDialog, dialogs::Backend, &dialogs::exchange>;

// The user at the open dialog: `path` typed over what it offers, the list of names that begin so
// closed, Return. A box that comes is kept and closed with its own button.
class User {
 public:
  explicit User(std::string path) : path_(std::move(path)), deadline_(60000) {
    QObject::connect(&tick_, &QTimer::timeout, [this] { look(); });
    tick_.start(20);
  }
  bool entered = false;
  std::vector<std::string> boxes;
  // What stood in the name field when the user gave up waiting.
  std::optional<std::string> gaveUpAt;

 private:
  void look() {
    QWidget* up = QApplication::activeModalWidget();
    if (deadline_.hasExpired() && up) {
      auto* edit = up->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      gaveUpAt = edit ? edit->text().toStdString() : std::string("(no name field)");
      entered = true;
      up->close();
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(up); box && box->isActiveWindow()) {
      boxes.push_back(box->text().toStdString());
      box->done(0);
      // The dialog the box came over is left.
      QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
      });
      return;
    }
    auto* d = qobject_cast<QFileDialog*>(up);
    if (!d || !d->isActiveWindow() || entered) return;
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || !edit->hasFocus()) return;
    if (!typed_) {
      TapWith(kControl, 'a');
      typed_ = TypeText(path_);
      return;
    }
    if (edit->text().toStdString() != path_) return;
    if (QApplication::activePopupWidget()) {
      TapKey(kEscape);
      return;
    }
    TapKey(kReturn);
    entered = true;
  }

  std::string path_;
  QDeadlineTimer deadline_;
  bool typed_ = false;
  QTimer tick_;
};

TEST(ConverterBrowse, AFullPathTypedWithQuotesIsTheInputTaken) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it gives the windows the keyboard";
  test::TempDir dir;
  SetProgramFolder(dir.path() / "prog");
  ScopedRealOpen dialogs;
  process::ScopedSimulation programs;
  const fs::path folder = dir.path() / "Коллекции 'мои' \"2026\"";
  fs::create_directories(folder);
  const fs::path clip = folder / "летняя \"1\".avi";
  test::writeFile(clip, "RIFF");
  test::writeFile(dir.path() / "2026", "x");  // what the dialog's own reading of the folder finds

  CConverterDlg d;
  d.show();
  ASSERT_TRUE(test::waitFor([&] { return Mapped(d) && d.isActiveWindow(); }, 60000));
  auto* browse = qobject_cast<QPushButton*>(d.control(id::BrowseInput));
  ASSERT_TRUE(browse);
  User user(clip.string());
  ClickAt(browse->mapToGlobal(browse->rect().center()));
  ASSERT_TRUE(test::waitFor([&] { return user.entered && !QApplication::activeModalWidget(); }, 60000))
      << "the user waited in vain for the dialog";
  EXPECT_EQ(user.gaveUpAt, std::nullopt) << "the user waited in vain at the dialog";
  EXPECT_TRUE(user.boxes.empty()) << user.boxes[0];
  EXPECT_EQ(d.edit(id::InputAvi)->text().toStdString(), clip.string());
  EXPECT_EQ(d.edit(id::OutputMpeg)->text().toStdString(), (folder / "летняя \"1\".mpg").string());
  d.hide();
  SetProgramFolder({});
}

}  // namespace
}  // namespace vyro::converter
