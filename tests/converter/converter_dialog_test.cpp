/*
 * Works the converter dialog through its own controls, then checks what the fields show, which
 * controls are enabled, which message boxes come up and what encoder start is asked for. Message
 * boxes, open dialogs and program starts go to simulations that record the calls and hand out
 * answers queued beforehand, so a test queues first, acts next and reads the record last. The
 * fixture gives each test a new dialog and a new program folder. Recorded calls pile up until a
 * test clears them, so later counts in a test include its earlier steps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <optional>

#include "base/folders.h"
#include "converter/converter_dialog.h"
#include "support/test_support.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"

using namespace vyro::converter;
namespace dlg = vyro::dialogs;
namespace proc = vyro::process;

namespace {

class ConverterDialog : public ::testing::Test {
 protected:
  // The program folder is a fresh one, so where the encoder is found is up to each test.
  vyro::test::TempDir programFolder;
  // Members are built before this body runs, so the dialog already exists when the folder is set.
  // What the dialog looks up there must be looked up at the start of an encoding, not while it is
  // constructed.
  ConverterDialog() { vyro::SetProgramFolder(programFolder.path()); }
  // The body runs before the members are destroyed, so the setting is dropped while the temporary
  // folder still exists, and the next test does not inherit it.
  ~ConverterDialog() override { vyro::SetProgramFolder({}); }

  // The two simulations must stay above the dialog: members are built in this order and destroyed
  // in reverse, so the simulations are in place for the dialog's whole life.
  dlg::ScopedSimulation boxes;
  proc::ScopedSimulation programs;
  CConverterDlg d;

  std::string text(int cid) { return d.edit(cid)->text().toStdString(); }
  std::string shown(int cid) { return d.combo(cid)->currentText().toStdString(); }
  bool enabled(int cid) { return d.control(cid)->isEnabled(); }
  // setText emits textChanged as typing does, so handlers on that signal run at once. Setting the
  // text a field already holds emits nothing.
  void type(int cid, const std::string& t) { d.edit(cid)->setText(QString::fromStdString(t)); }
  std::vector<std::string> items(int cid) {
    std::vector<std::string> v;
    for (int i = 0; i < d.combo(cid)->count(); ++i) v.push_back(d.combo(cid)->itemText(i).toStdString());
    return v;
  }
  // Reading the messages does not clear them; the list is that of the whole test so far unless the
  // test empties boxes->calls.
  std::vector<std::string> messages() { return boxes->messages(); }
};

}  // namespace

TEST_F(ConverterDialog, FreshStartShowsTheDefaults) {
  EXPECT_EQ(d.windowTitle().toStdString(), "Vyro AVI to MPEG Convertor");
  EXPECT_EQ(shown(id::AudioMethod), "Layer II");
  EXPECT_EQ(shown(id::AudioBitrate), "128");
  EXPECT_EQ(text(id::SystemKbit), "1200");
  EXPECT_EQ(text(id::SystemKbyte), "150");
  EXPECT_EQ(text(id::VbvBufferSize), "20");
  EXPECT_EQ(text(id::MotionSearch), "0");
  EXPECT_EQ(text(id::CropWidth), "0");
  EXPECT_EQ(text(id::CropHeight), "0");
  EXPECT_TRUE(d.check(id::IgnoreErrors)->isChecked());
  // An index of -1 means no row is selected, although the list itself is filled.
  EXPECT_EQ(d.combo(id::FrameRate)->currentIndex(), -1);
  EXPECT_EQ(items(id::FrameRate), FrameRateList());
  for (int cid : {id::ForceFrameRate, id::FrameRate, id::CropWidth, id::CropHeight, id::ParamFile})
    EXPECT_FALSE(enabled(cid)) << cid;
  for (int cid : {id::InputAvi, id::OutputMpeg, id::AudioMethod, id::AudioBitrate, id::SystemKbit,
                  id::VideoCD, id::VideoOnly, id::Crop, id::JointStereo, id::StartConversion})
    EXPECT_TRUE(enabled(cid)) << cid;
  EXPECT_TRUE(d.button(id::StartConversion)->isDefault());
  EXPECT_TRUE(messages().empty());
}

TEST_F(ConverterDialog, AudioMethodChangeRefillsTheList) {
  // A fresh dialog stands on row 1, Layer II, so row 0 is a real change; selecting the current row
  // again would emit no change signal.
  d.combo(id::AudioMethod)->setCurrentIndex(0);
  EXPECT_EQ(items(id::AudioBitrate), BitrateListFor(0));
  EXPECT_EQ(shown(id::AudioBitrate), "192");
  d.combo(id::AudioMethod)->setCurrentIndex(1);
  // Going back does not bring back the 128 of the start: the refill makes its own choice, which is
  // 96 at index 5 in this list.
  EXPECT_EQ(shown(id::AudioBitrate), "96");
  EXPECT_EQ(d.settings().audioBitrateIndex, 5);

  // A bad width stops the re-read before the method's row: Layer II comes back, and the list
  // must show Layer II's rates again, so the rate on screen is the one a start uses.
  d.check(id::Crop)->click();
  type(id::CropWidth, "6000");
  d.combo(id::AudioMethod)->setCurrentIndex(0);
  EXPECT_EQ(messages(), std::vector<std::string>{RangeMessage(0, 5000)});
  EXPECT_EQ(shown(id::AudioMethod), "Layer II");
  EXPECT_EQ(items(id::AudioBitrate), BitrateListFor(1));
  EXPECT_EQ(shown(id::AudioBitrate), "96");
  type(id::InputAvi, "/in.avi");
  d.button(id::StartConversion)->click();
  // The blank after 96 in the searched text makes sure the whole word is matched, not the
  // beginning of a longer number.
  EXPECT_NE(d.shownCommandLine().find("-l 2 -a 96 "), std::string::npos) << d.shownCommandLine();
}

TEST_F(ConverterDialog, KbitAndKbyteFollowEachOther) {
  // The two fields differ by a factor of 8: 4000 / 8 = 500, and the other way 12 * 8 = 96.
  type(id::SystemKbit, "4000");
  EXPECT_EQ(text(id::SystemKbyte), "500");
  type(id::SystemKbyte, "12");
  EXPECT_EQ(text(id::SystemKbit), "96");
  type(id::SystemKbit, "1208");
  EXPECT_EQ(text(id::SystemKbyte), "151");
  // 1201 / 8 is 150.125 and is cut to 150. If that write set off the opposite conversion, 150 * 8
  // = 1200 would overwrite what the user is typing.
  type(id::SystemKbit, "1201");
  EXPECT_EQ(text(id::SystemKbyte), "150");
  EXPECT_EQ(text(id::SystemKbit), "1201");  // the write does not convert back
  EXPECT_TRUE(messages().empty());
}

TEST_F(ConverterDialog, AFailedReadShowsTheMessageAndPutsTheOldValueBack) {
  d.show();
  // Qt reports a focus widget only while one of its windows is active, so the focus check further
  // down needs the dialog shown and active.
  QApplication::setActiveWindow(&d);
  d.check(id::Crop)->click();
  type(id::CropWidth, "6000");
  EXPECT_TRUE(messages().empty());  // the width has no handler of its own
  // Typing a bitrate re-reads the dialog's fields, and that is when the bad width is noticed. The
  // new rate still gets through: 1000 / 8 = 125.
  type(id::SystemKbit, "1000");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], RangeMessage(0, 5000));
  EXPECT_EQ(boxes->calls[0].style, dlg::OKOnly + dlg::Exclamation);
  EXPECT_EQ(text(id::CropWidth), "0");
  EXPECT_EQ(text(id::SystemKbyte), "125");  // the coupling went on with the rows before the width
  EXPECT_EQ(QApplication::focusWidget(), d.control(id::CropWidth));

  // An empty field is not a number, which gives a different message from a number out of range.
  // The 125 that comes back is the value the coupling wrote before, not the default 150.
  type(id::SystemKbyte, "");
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[1], NotANumberMessage());
  EXPECT_EQ(text(id::SystemKbyte), "125");
}

TEST_F(ConverterDialog, ClickRulesEnableAndDisable) {
  // click() toggles the box and emits clicked, as a user's click does; setChecked would leave that
  // signal out.
  d.check(id::Crop)->click();
  EXPECT_TRUE(enabled(id::CropWidth) && enabled(id::CropHeight));
  d.check(id::UseParamFile)->click();
  EXPECT_TRUE(enabled(id::ParamFile));

  d.check(id::VideoOnly)->click();
  EXPECT_TRUE(enabled(id::ForceFrameRate));
  // Video only makes the forced frame rate available but does not tick it, so the rate list stays
  // disabled until the box itself is clicked.
  EXPECT_FALSE(d.check(id::ForceFrameRate)->isChecked());
  for (int cid : {id::FrameRate, id::AudioMethod, id::AudioBitrate, id::JointStereo}) EXPECT_FALSE(enabled(cid));
  d.check(id::ForceFrameRate)->click();
  EXPECT_TRUE(enabled(id::FrameRate));

  // Video-CD on and off again leaves the size and frame-rate controls disabled, whatever is checked.
  d.check(id::VideoCD)->click();
  for (int cid : {id::VideoOnly, id::ForceFrameRate, id::FrameRate, id::Crop, id::CropWidth, id::CropHeight,
                  id::AudioMethod, id::AudioBitrate, id::JointStereo, id::SystemKbit, id::SystemKbyte,
                  id::VbvBufferSize})
    EXPECT_FALSE(enabled(cid)) << cid;
  EXPECT_TRUE(enabled(id::MotionSearch));
  d.check(id::VideoCD)->click();
  // Video only is still ticked here, yet the audio controls are expected back: leaving Video-CD
  // enables this fixed set without looking at the other boxes.
  for (int cid : {id::VideoOnly, id::Crop, id::AudioMethod, id::AudioBitrate, id::JointStereo,
                  id::SystemKbit, id::SystemKbyte, id::VbvBufferSize})
    EXPECT_TRUE(enabled(cid)) << cid;
  for (int cid : {id::ForceFrameRate, id::FrameRate, id::CropWidth, id::CropHeight}) EXPECT_FALSE(enabled(cid)) << cid;

  d.check(id::VideoOnly)->click();  // now off
  EXPECT_FALSE(enabled(id::ForceFrameRate));
  EXPECT_TRUE(enabled(id::AudioMethod));
  // The clicks change enabled states only; the settings follow at the next read.
  EXPECT_EQ(d.settings().crop, 0);
  // UpdateData(true) carries the controls into the settings. Crop has been ticked since the first
  // step, and this read is what turns its stored 0 into 1.
  EXPECT_TRUE(d.UpdateData(true));
  EXPECT_EQ(d.settings().crop, 1);
}

TEST_F(ConverterDialog, BrowseSetsTheInputAndTheOutputName) {
  boxes->queueOpen(dlg::FileDialogResult{{"/Video/clip.AVI"}, 1});
  // Makes the coupled rate 100 * 8 = 800, which must still stand after the browse has written the
  // two names.
  type(id::SystemKbyte, "100");
  d.OnBrowseInput();
  EXPECT_EQ(text(id::InputAvi), "/Video/clip.AVI");
  EXPECT_EQ(text(id::OutputMpeg), "/Video/clip.mpg");
  EXPECT_EQ(text(id::SystemKbit), "800");
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].kind, "Open");
  EXPECT_EQ(boxes->calls[0].title, "AVI files|*.avi|All files|*.*");

  // The one dot is in the folder's name and the file has no extension, so .mpg is added at the
  // end. Cutting at the last dot of the whole path would give /My.mpg.
  boxes->queueOpen(dlg::FileDialogResult{{"/My.Clips/Holiday"}, 2});
  d.OnBrowseInput();
  EXPECT_EQ(text(id::OutputMpeg), "/My.Clips/Holiday.mpg");

  // A name that cannot be derived from the input shows whether a cancelled browse rewrites the
  // output.
  type(id::OutputMpeg, "/kept.mpg");
  boxes->queueOpen(std::nullopt);  // cancelled
  d.OnBrowseInput();
  EXPECT_EQ(text(id::InputAvi), "/My.Clips/Holiday");
  EXPECT_EQ(text(id::OutputMpeg), "/kept.mpg");
}

TEST_F(ConverterDialog, BrowseStartsInTheWorkingFolderOrHomeInsteadOfTheProgramFolder) {
  namespace fs = std::filesystem;
  // The working folder belongs to the whole process, so it is put back at the end, before the
  // temporary folder is removed.
  const fs::path before = fs::current_path();
  vyro::test::TempDir clips;
  const std::string home = QDir::homePath().toStdString();
  const std::pair<fs::path, std::string> cases[] = {
      {clips.path(), clips.path().string()},
      {programFolder.path(), home},
      {vyro::ExecutableFolder(), home},
      // Folders that hold the programs' folder: the build tree and the source tree above it, where
      // ./run.sh starts the programs.
      {vyro::ExecutableFolder().parent_path(), home},
      {vyro::ExecutableFolder().parent_path().parent_path(), home},
  };
  for (const auto& [cwd, start] : cases) {
    fs::current_path(cwd);
    // A cancelled dialog is enough here: the start folder is part of the recorded request, and the
    // fields stay as they are for the next case.
    boxes->queueOpen(std::nullopt);
    d.OnBrowseInput();
    ASSERT_FALSE(boxes->calls.empty());
    EXPECT_EQ(boxes->calls.back().request.initialFolder, start) << cwd;
  }
  fs::current_path(before);
}

TEST_F(ConverterDialog, MinimisedItDrawsTheProgramIconCentredOnItsBackground) {
  d.setWindowState(Qt::WindowMinimized);
  ASSERT_TRUE(d.isMinimized());
  const QColor background = d.palette().window().color();
  QImage icon(32, 32, QImage::Format_ARGB32);
  // The expected picture is the icon over the window colour, so its transparent pixels compare
  // equal to what the dialog should show through them.
  icon.fill(background);
  QPainter(&icon).drawPixmap(0, 0, ProgramIcon().pixmap(32, 32));
  // An odd width, then an odd height: the spare pixel goes to the right, then below.
  for (const QSize extra : {QSize(1, 0), QSize(0, 1)}) {
    // With a width of 101 the formula below gives (101 - 32 + 1) / 2 = 35 on the left and leaves
    // 34 on the right; with 100 both sides get 34.
    d.resize(d.minimumSizeHint() + extra);
    QImage shot(d.size(), QImage::Format_ARGB32);
    // Magenta marks what the dialog leaves unpainted, so a gap shows up in the comparisons below.
    shot.fill(Qt::magenta);
    // Passing DrawWindowBackground without DrawChildren keeps the child controls out of the
    // picture, leaving the dialog's own painting.
    d.render(&shot, {}, {}, QWidget::DrawWindowBackground);
    // Left (width - icon width + 1) / 2, top (height - icon height + 1) / 2.
    const QPoint at((d.width() - 32 + 1) / 2, (d.height() - 32 + 1) / 2);
    // Differences are counted so that a misplaced icon gives one failure with a number, not up to
    // 1024 of them.
    int differ = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) differ += shot.pixel(at.x() + x, at.y() + y) != icon.pixel(x, y);
    EXPECT_EQ(differ, 0) << d.width() << " x " << d.height();
    EXPECT_EQ(shot.pixelColor(0, 0), background);
    EXPECT_EQ(shot.pixelColor(d.width() - 1, d.height() - 1), background);
  }
}

TEST_F(ConverterDialog, RestoreBringsBackTheDefaultsAndTheirList) {
  d.combo(id::AudioMethod)->setCurrentIndex(0);
  d.check(id::Crop)->click();
  // Video-CD disables the bitrate fields and Crop enables the size fields, so the restore has to
  // undo enabled states as well as values.
  d.check(id::VideoCD)->click();
  type(id::InputAvi, "/a.avi");
  type(id::VbvBufferSize, "40");
  d.button(id::RestoreDefaults)->click();
  EXPECT_EQ(shown(id::AudioMethod), "Layer II");
  EXPECT_EQ(items(id::AudioBitrate), BitrateListFor(1));
  EXPECT_EQ(shown(id::AudioBitrate), "128");
  EXPECT_EQ(text(id::InputAvi), "");
  EXPECT_EQ(text(id::VbvBufferSize), "20");
  EXPECT_FALSE(d.check(id::Crop)->isChecked());
  EXPECT_FALSE(d.check(id::VideoCD)->isChecked());
  EXPECT_FALSE(enabled(id::CropWidth));
  EXPECT_TRUE(enabled(id::SystemKbit));
  EXPECT_EQ(d.settings(), ConverterSettings{});
}

TEST_F(ConverterDialog, StartChecksThenStartsTheEncoderWithTheLinesWords) {
  // Checks first: nothing starts.
  type(id::SystemKbit, "79");
  d.button(id::StartConversion)->click();
  // 79 lies just below the range and 4000 is its upper end, so this start passes the bitrate check
  // and stops at the next one, the missing input. Each further click gets one check further.
  type(id::SystemKbit, "4000");
  d.button(id::StartConversion)->click();
  type(id::InputAvi, "/in put.avi");
  d.check(id::UseParamFile)->click();
  d.button(id::StartConversion)->click();
  // Crop is not ticked in this test, but the width is read all the same, and text that is no
  // number gets the range message here.
  type(id::CropWidth, "x");
  d.button(id::StartConversion)->click();  // a failed read stops the start
  EXPECT_EQ(messages(), (std::vector<std::string>{"Bitrate bust be in range 80 - 4000.",
                                                   "Input AVI filename must be specified.",
                                                   "Parameter filename must be specified.",
                                                   RangeMessage(0, 5000)}));
  for (const auto& c : boxes->calls) EXPECT_EQ(c.style, dlg::OKOnly + dlg::Exclamation);
  EXPECT_TRUE(programs->calls.empty());

  type(id::CropWidth, "0");
  d.check(id::UseParamFile)->click();
  // A name that begins with a dash could be taken for an option, so the command line is expected
  // to carry it as ./-out.mpg.
  type(id::OutputMpeg, "-out.mpg");
  d.button(id::StartConversion)->click();
  // The four messages from above plus the one for the encoder that is not found.
  ASSERT_EQ(messages().size(), 5u);
  const std::string line = "CorvidAviCompress -e -m 0 -s 4000 -y 20 -l 2 -a 128 /in put.avi ./-out.mpg";
  EXPECT_EQ(d.shownCommandLine(), line);
  // The front end looks for the encoder before it starts it; a stand-in sits in the program folder.
  EXPECT_EQ(messages().back(), "The encoding executable \"CorvidAviCompress.exe\" not found.");
  EXPECT_TRUE(programs->calls.empty());
  const auto standIn = programFolder / "CorvidAviCompress";
  vyro::test::writeFile(standIn, "#!/bin/sh\n");
  std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
  d.button(id::StartConversion)->click();
  EXPECT_EQ(messages().size(), 5u);
  ASSERT_EQ(programs->calls.size(), 1u);
  EXPECT_EQ(programs->calls[0].kind, "watch");
  EXPECT_EQ(programs->calls[0].program, standIn.string());
  // The shown line has no quotes around the input, but the program gets its words one by one, so
  // the name with a blank arrives as a single argument.
  EXPECT_EQ(programs->calls[0].args,
            (std::vector<std::string>{"-e", "-m", "0", "-s", "4000", "-y", "20", "-l", "2", "-a",
                                      "128", "/in put.avi", "./-out.mpg"}));
}

TEST_F(ConverterDialog, StartFailuresShowTheirMessage) {
  const auto standIn = programFolder / "CorvidAviCompress";
  // The file exists so that the search for the encoder succeeds and the failure comes from the
  // simulated start.
  vyro::test::writeFile(standIn, "");
  std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
  type(id::InputAvi, "/in.avi");
  // Each pair is the error text of a failed start and the message the user should see. Two
  // different errors, not found in the search and no such file, share one message.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cannot start \"x\": it was not found in the program folder, beside the programs or on PATH.",
       "The encoding executable \"CorvidAviCompress.exe\" not found."},
      {"Cannot start \"/p/CorvidAviCompress\": No such file or directory.",
       "The encoding executable \"CorvidAviCompress.exe\" not found."},
      {"Cannot start \"/p/CorvidAviCompress\": Exec format error.",
       "Bad format of executable \"CorvidAviCompress.exe\""},
      {"Cannot start \"/p/CorvidAviCompress\": Permission denied.",
       "Cannot exec \"CorvidAviCompress.exe\""},
  };
  for (const auto& [error, message] : cases) {
    // The init-capture copies the text into the lambda; C++17 does not allow a structured binding
    // to be captured by its name alone.
    programs->onStart = [error = error](const proc::SimulatedBackend::Call&) {
      return proc::StartResult{false, 0, error};
    };
    d.button(id::StartConversion)->click();
    ASSERT_FALSE(boxes->calls.empty());
    EXPECT_EQ(boxes->calls.back().prompt, message);
    EXPECT_EQ(boxes->calls.back().style, dlg::OKOnly);
  }
  EXPECT_EQ(text(id::InputAvi), "/in.avi");  // the dialog stays as it was
}

// The output the encoder would write names a file that exists, whether the browse completed the
// name from the input's, the encoder makes it from the input's (no output name), or it was typed:
// the question the save dialog asks comes first, and the encoder starts only on Yes.
TEST_F(ConverterDialog, AnOutputThatExistsIsReplacedOnlyOnYes) {
  namespace fs = std::filesystem;
  vyro::test::TempDir clips;
  const fs::path avi = clips / "clip.avi", mpg = clips / "clip.mpg", typed = clips / "typed.mpg";
  vyro::test::writeFile(avi, "avi");
  vyro::test::writeFile(mpg, "an older clip");
  vyro::test::writeFile(typed, "an older clip");
  const auto standIn = programFolder / "CorvidAviCompress";
  vyro::test::writeFile(standIn, "#!/bin/sh\n");
  fs::permissions(standIn, fs::perms::owner_all);
  boxes->queueOpen(dlg::FileDialogResult{{avi.string()}, 1});
  d.OnBrowseInput();
  ASSERT_EQ(text(id::OutputMpeg), mpg.string());
  // Drops the record of the browse, so the loop sees calls made by the start button.
  boxes->calls.clear();

  struct Case {
    std::string output;  // the output name as it stands in the dialog
    std::optional<dlg::Answer> answer;  // none: no question is expected
    bool starts;
  } cases[] = {
      {mpg.string(), dlg::No, false},    {mpg.string(), dlg::Yes, true}, {"", dlg::No, false},
      {"", dlg::Yes, true},              {typed.string(), dlg::No, false},
      {(clips / "new.mpg").string(), std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output + (c.answer == dlg::Yes ? " Yes" : " No"));
    boxes->calls.clear();
    programs->calls.clear();
    type(id::OutputMpeg, c.output);
    // An answer is queued just for the cases that expect a question.
    if (c.answer) boxes->queueAnswer(*c.answer);
    d.button(id::StartConversion)->click();
    if (c.answer) {
      // The question names the file without its folder. With no output name it must still ask
      // about clip.mpg, the name made from clip.avi.
      const std::string name = c.output.empty() ? "clip.mpg" : fs::path(c.output).filename().string();
      ASSERT_EQ(messages(), std::vector<std::string>{name + " already exists.\nDo you want to replace it?"});
      EXPECT_EQ(boxes->calls[0].title, kProgramTitle);
      // DefaultButton2 makes No the default, so a hasty Return does not replace the file.
      EXPECT_EQ(boxes->calls[0].style, dlg::YesNo + dlg::Exclamation + dlg::DefaultButton2);
    } else {
      EXPECT_TRUE(messages().empty());
    }
    EXPECT_EQ(programs->calls.size(), c.starts ? 1u : 0u);
    // No leaves every value as it stands.
    EXPECT_EQ(text(id::OutputMpeg), c.output);
    EXPECT_EQ(text(id::InputAvi), avi.string());
  }
  // The encoder is simulated, so the old contents must survive even the Yes cases: the dialog
  // itself neither deletes nor empties the output.
  EXPECT_EQ(vyro::test::readFile(mpg), "an older clip");
  EXPECT_EQ(vyro::test::readFile(typed), "an older clip");
}

TEST_F(ConverterDialog, AboutShowsAndCloses) {
  // The timer must be set before the click: the modal box keeps click() from returning, and the
  // timer fires inside the box's own event loop to check and close it.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      EXPECT_EQ(w->windowTitle().toStdString(), "About CorvidBuild");
      static_cast<QDialog*>(w)->accept();
    }
  });
  d.button(id::About)->click();
  // Getting here is part of the check, since the click returns only once the box has closed.
  SUCCEED();
}
