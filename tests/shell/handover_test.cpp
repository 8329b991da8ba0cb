// Real starts of VyroView: a second start hands its file to the running program (another start, or
// the window in this process) through the local socket and ends; the running program's command
// timer passes the name on to the media import.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/engine.h"
#include "shell/frm_file_open.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/cd_image.h"
#include "support/main_window_fixture.h"
#include "support/pipe_guard.h"
#include "support/program_folders.h"
#include "support/second_start.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>


namespace vyro {
namespace {

namespace fs = std::filesystem;

// The bound on each wait for the programs to get somewhere. Their start-up and the hand-over take
// a few seconds; on a loaded machine many times that, so the bound is far beyond either.
constexpr int ProgramWaitMs = 120000;
constexpr int ProcessStartMs = 30000;

// A collection that has run before (no first-run notice), with one entry: the clip in `media`.
void CollectionThatHasRun(const fs::path& media) {
  Movie m;
  m.Path(media.string() + "/");
  m.MovieName("clip.mpg");
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
}

// Whether a start's trace file holds `text`.
bool Says(const fs::path& trace, const std::string& text) {
  return fs::exists(trace) && test::readFile(trace).find(text) != std::string::npos;
}

// The two roads a name takes to the running program, with real starts on program folders under
// `dir` whose settings are those of a program that has run before: the first start is given
// `onCommandLine`, a second start `handedOver` and ends with status 0; both run in `folder`, and each
// name is added under its full path there. `firstTrace` is the first start's trace.
void StartAndHandOver(const fs::path& dir, const fs::path& folder, const std::string& onCommandLine,
                      const std::string& handedOver, fs::path& firstTrace) {
  const test::ProgramFolders folders(dir);
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(folders.prog.string() + "/", "VyroView.INI"));
  firstTrace = dir / "first.txt";
  test::ChildProgram first(test::ProgramPath("VyroView"), {onCommandLine},
                           test::StartOptions(folders.Environment(firstTrace), folder));
  ASSERT_TRUE(first.started());
  EXPECT_TRUE(test::waitFor([&] { return Says(firstTrace, "added " + (folder / onCommandLine).string()); },
                            ProgramWaitMs))
      << test::readFile(firstTrace);

  test::ChildProgram second(test::ProgramPath("VyroView"), {handedOver},
                            test::StartOptions(folders.Environment(dir / "second.txt"), folder));
  const int status = second.Finish(std::chrono::milliseconds(ProgramWaitMs));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << second.said();
  EXPECT_TRUE(test::waitFor([&] { return Says(firstTrace, "added " + (folder / handedOver).string()); },
                            ProgramWaitMs))
      << test::readFile(firstTrace);
}

// The message boxes among the dialogs' calls, each as its title, ": " and its text.
std::vector<std::string> Boxes(const std::vector<dialogs::SimulatedBackend::Call>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.kind == "MsgBox") out.push_back(c.title + ": " + c.prompt);
  return out;
}

TEST(HandOver, ASecondStartHandsItsFileToTheRunningProgram) {
  test::TempDir dir;
  const test::ProgramFolders folders(dir.path());
  const fs::path media = test::mediaDir();
  CollectionThatHasRun(media);
  ASSERT_TRUE(SubMain::WriteINI(folders.prog.string() + "/", "VyroView.INI"));
  gMovies.Clear();

  const QString program = qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroView";
  auto environment = [&](const fs::path& trace) { return folders.Environment(trace); };
  const fs::path firstTrace = dir.path() / "first.txt", secondTrace = dir.path() / "second.txt";

  QProcess first;
  first.setProcessEnvironment(environment(firstTrace));
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted(ProcessStartMs));
  ASSERT_TRUE(test::waitFor([&] { return Says(firstTrace, "step preview"); }, ProgramWaitMs))
      << test::readFile(firstTrace);

  // The second start names the file relative to its own working folder.
  QProcess second;
  second.setProcessEnvironment(environment(secondTrace));
  second.setWorkingDirectory(QString::fromStdString(media.string()));
  second.start(program, {"tone.mp3"});
  ASSERT_TRUE(second.waitForStarted(ProcessStartMs));
  ASSERT_TRUE(test::waitFor([&] { return second.state() == QProcess::NotRunning; }, ProgramWaitMs))
      << test::readFile(secondTrace);
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const std::string secondSteps = test::readFile(secondTrace);
  EXPECT_NE(secondSteps.find("step handover"), std::string::npos);
  EXPECT_EQ(secondSteps.find("step icon"), std::string::npos) << "the second start went on";

  const std::string absolute = (media / "tone.mp3").string();
  EXPECT_TRUE(test::waitFor([&] { return Says(firstTrace, "added " + absolute); }, ProgramWaitMs))
      << test::readFile(firstTrace);
  EXPECT_TRUE(Says(firstTrace, "handover " + absolute));

  first.terminate();
  if (!first.waitForFinished(5000)) {
    first.kill();
    first.waitForFinished(5000);
  }
}


// Names that are not UTF-8 (Linux names are bytes) reach the running program as the same bytes on
// both roads: the first start's command line, a name relative to a working folder whose own name is
// not UTF-8, and a second start's hand-over through the socket. Each is added under those bytes,
// once the real player has opened and measured the file they name.
TEST(HandOver, NamesThatAreNotUtf8ArriveAsTheirBytesOnTheCommandLineAndThroughAHandOver) {
  test::TempDir dir;
  const fs::path odd = dir.path() / "dir\xe9\xff";
  fs::create_directory(odd);
  const std::string onCommandLine = "bad\xff\xfename.wav", handedOver = "caf\xe9 \x80.wav";
  for (const std::string& name : {onCommandLine, handedOver}) fs::copy_file(test::mediaDir() / "tone.wav", odd / name);
  fs::path firstTrace;
  ASSERT_NO_FATAL_FAILURE(StartAndHandOver(dir.path(), odd, onCommandLine, handedOver, firstTrace));
  EXPECT_TRUE(Says(firstTrace, "handover " + (odd / handedOver).string()));
}

// A name that begins with blanks is the file of that name on both roads (the first start's command
// line and a second start's hand-over), each added once the real player has opened it; a file of
// the same name without the blanks, beside it, is never added in its place.
TEST(HandOver, ANameThatBeginsWithBlanksIsThatFileAndNotTheOneBesideItWithoutThem) {
  test::TempDir dir;
  const fs::path media = dir.path() / "media";
  fs::create_directory(media);
  struct Name {
    std::string blanks, without;
  };
  const Name onCommandLine{" lead.wav", "lead.wav"}, handedOver{"  next.wav", "next.wav"};
  for (const Name& n : {onCommandLine, handedOver})
    for (const std::string& name : {n.blanks, n.without}) fs::copy_file(test::mediaDir() / "tone.wav", media / name);
  fs::path firstTrace;
  ASSERT_NO_FATAL_FAILURE(StartAndHandOver(dir.path(), media, onCommandLine.blanks, handedOver.blanks, firstTrace));
  for (const Name& n : {onCommandLine, handedOver})
    EXPECT_FALSE(Says(firstTrace, "added " + (media / n.without).string())) << test::readFile(firstTrace);
}

// Two starts at the same moment: one runs, the other finds it and ends, whichever comes first.
TEST(HandOver, OfTwoStartsAtTheSameMomentOneRunsAndTheOtherHandsOverAndEnds) {
  test::TempDir dir;
  const test::ProgramFolders folders(dir.path());
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(folders.prog.string() + "/", "VyroView.INI"));

  const QString program = qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroView";
  const fs::path traces[2] = {dir.path() / "a.txt", dir.path() / "b.txt"};
  QProcess starts[2];
  for (int i = 0; i < 2; ++i) starts[i].setProcessEnvironment(folders.Environment(traces[i]));
  for (QProcess& p : starts) p.start(program, {});
  for (QProcess& p : starts) ASSERT_TRUE(p.waitForStarted(ProcessStartMs));
  auto ended = [&](int i) { return starts[i].state() == QProcess::NotRunning; };
  // Until one has ended and the other is up, or both went past the hand-over.
  ASSERT_TRUE(test::waitFor(
      [&] {
        return ((ended(0) && Says(traces[1], "step preview")) || (ended(1) && Says(traces[0], "step preview"))) ||
               (Says(traces[0], "step icon") && Says(traces[1], "step icon"));
      },
      ProgramWaitMs))
      << test::readFile(traces[0]) << "\n" << test::readFile(traces[1]);
  EXPECT_NE(ended(0), ended(1)) << "both kept running";
  const int gone = ended(0) ? 0 : 1;
  EXPECT_EQ(starts[gone].exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(starts[gone].exitCode(), 0);
  const std::string steps = test::readFile(traces[gone]);
  EXPECT_NE(steps.find("step handover"), std::string::npos);
  EXPECT_EQ(steps.find("step icon"), std::string::npos) << "the second start went on";

  for (QProcess& p : starts) {
    if (p.state() == QProcess::NotRunning) continue;
    p.terminate();
    if (!p.waitForFinished(5000)) {
      p.kill();
      p.waitForFinished(5000);
    }
  }
}

// A track of a CD image that cannot be read (its data file a named pipe, or its sheet gone), handed
// over by a second start to the program running in this process: it is refused at once and adds
// nothing, with one box that says why; no question about the disc follows; and the window goes on
// answering: a file handed over next is added.
class HandOverToTheWindow : public test::ProgramFixture {};

TEST_F(HandOverToTheWindow, ATrackOfAnImageThatCannotBeReadIsRefusedOnceAndTheWindowGoesOn) {
  const fs::path media = test::mediaDir();
  CollectionThatHasRun(media);
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
  ASSERT_EQ(gMovies.Count(), 1);

  int starts = 0;
  auto handOver = [&](const std::string& file) {
    return test::HandOverBySecondStart(prog_, dir_ / ("second" + std::to_string(++starts)), file, ProgramWaitMs);
  };
  auto boxes = [&] { return Boxes(dlg_->calls); };
  auto told = [&](const std::string& text) {
    const std::vector<std::string> shown = boxes();
    return int(std::count_if(shown.begin(), shown.end(), [&](const std::string& b) { return b.find(text) != std::string::npos; }));
  };

  struct Case {
    const char* name;
    std::function<void(const test::CdImage&)> spoil;
    std::string why;  // after the image's sheet
  };
  const Case cases[] = {
      {"fifo",
       [](const test::CdImage& image) {
         fs::remove(image.bin);
         ASSERT_EQ(::mkfifo(image.bin.c_str(), 0600), 0);
       },
       " cannot be read as a disc: its data file \"fifo.bin\" is not a regular file."},
      {"gone", [](const test::CdImage& image) { fs::remove(image.cue); }, " cannot be found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / "discs" / c.name;
    fs::create_directories(folder);
    const test::CdImage image = test::WriteCdImage(folder, {100}, c.name);
    c.spoil(image);
    const test::PipeGuard guard(fs::is_fifo(image.bin) ? std::vector<fs::path>{image.bin} : std::vector<fs::path>{});
    dlg_->calls.clear();

    const int entries = gMovies.Count();
    const std::string track = image.cue.string() + "/Track01.cda";
    ASSERT_TRUE(handOver(track));
    const std::string why = "The CD image " + image.cue.string() + c.why;
    EXPECT_TRUE(test::waitFor([&] { return told(why) > 0; }, ProgramWaitMs)) << testing::PrintToString(boxes());
    // The tick that added it has ended once a file handed over next is added.
    ASSERT_TRUE(handOver((media / "small.mpg").string()));
    EXPECT_TRUE(test::waitFor(
        [&] { return gMovies.Count() > entries && gMovies.Item(gMovies.Count()).MovieName() == "small.mpg"; },
        ProgramWaitMs))
        << testing::PrintToString(boxes());
    EXPECT_EQ(gMovies.Count(), entries + 1);

    EXPECT_EQ(told(why), 1) << testing::PrintToString(boxes());
    EXPECT_EQ(told("Identify tracks"), 0) << testing::PrintToString(boxes());
    for (int i = 1; i <= gMovies.Count(); ++i) {
      EXPECT_NE(gMovies.Item(i).MovieName(), "") << "entry " << i;
      EXPECT_NE(gMovies.Item(i).MovieName(), "Track01.cda") << "entry " << i;
    }
    EXPECT_FALSE(guard.released()) << "the window read the image from the named pipe";
  }
}

// A second start that names several files (one of them missing, one named relative to its working
// folder) hands every one over, in the order named: each arrives as a hand-over of its own and is
// added as it would be alone, with the same values measured; the missing one gets the box it gets
// alone, and the files after it are still added.
TEST_F(HandOverToTheWindow, EveryFileOfASecondStartArrivesInOrderEachAsItWouldAlone) {
  const fs::path media = test::mediaDir();
  CollectionThatHasRun(media);
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
  ASSERT_TRUE(test::waitFor([] { return !SubMain::StartPending(); }, ProgramWaitMs));
  ASSERT_EQ(gMovies.Count(), 1);

  auto boxes = [&] { return Boxes(dlg_->calls); };
  // The texts the command timer takes from the mailbox, in order, and as each is taken the entries
  // and the boxes so far.
  std::vector<std::string> taken;
  std::vector<std::pair<int, size_t>> before;
  MainForm().SetMailbox([] { return Messenger().empty(); }, [&] {
    before.emplace_back(gMovies.Count(), boxes().size());
    taken.push_back(Messenger().take());
    return taken.back();
  });
  int starts = 0;
  // A second start with `args` in the media folder; returns once the running program has taken
  // every text that arrived and the tick that took the last one has ended, and its preview has opened.
  auto handOver = [&](const std::vector<std::string>& args) {
    const fs::path trace = dir_ / ("second" + std::to_string(++starts) + ".txt");
    const bool ended = test::HandOverBySecondStart(prog_, dir_ / ("second" + std::to_string(starts)), args,
                                                   ProgramWaitMs, trace, media);
    EXPECT_TRUE(ended) << test::readFile(trace);
    EXPECT_TRUE(test::waitFor([] { return Messenger().empty() && !media::OpenWaiting(); }, ProgramWaitMs));
  };
  const std::string missing = (dir_ / "gone" / "missing.mpg").string();
  // What a file handed over alone comes to: a clip's measured values, a missing file's boxes.
  const char* measured[] = {"Path", "MovieName", "FType", "DurationTime", "DurationFrames", "Resolution",
                            "Size", "Vsize", "Dsize", "Playsize", "LoopEnd", "IsTrueRM", "IsHTML", "IsTrueQT4"};
  auto values = [&](int entry) {
    std::vector<std::string> out;
    for (const char* name : measured) out.push_back(std::string(name) + "=" + gMovies.Item(entry).Get(name).toString());
    return out;
  };
  handOver({"small.mpg"});
  ASSERT_EQ(gMovies.Count(), 2);
  const std::vector<std::string> alone = values(2);
  dlg_->calls.clear();
  handOver({missing});
  ASSERT_EQ(gMovies.Count(), 2);
  const std::vector<std::string> missingBoxes = boxes();
  ASSERT_FALSE(missingBoxes.empty()) << "a missing file handed over alone was not refused with a box";

  taken.clear();
  before.clear();
  dlg_->calls.clear();
  handOver({"small.mpg", missing, "-x", (media / "tone.mp3").string(), "clip.mpg"});
  const std::vector<std::string> expected = {(media / "small.mpg").string(), missing,
                                             (media / "tone.mp3").string(), (media / "clip.mpg").string()};
  EXPECT_EQ(taken, expected) << "each file did not arrive, in order, as a hand-over of its own";
  ASSERT_EQ(gMovies.Count(), 5) << testing::PrintToString(boxes());
  const char* added[] = {"small.mpg", "tone.mp3", "clip.mpg"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gMovies.Item(3 + i).Path(), media.string() + "/");
    EXPECT_EQ(gMovies.Item(3 + i).MovieName(), added[i]);
  }
  EXPECT_EQ(values(3), alone) << "the clip was not added as it is alone";
  EXPECT_EQ(boxes(), missingBoxes) << "the missing file did not get the box it gets alone";
  // One file a tick: each is added (or refused, with its box) before the next is taken.
  const std::vector<std::pair<int, size_t>> steps = {{2, 0}, {3, 0}, {3, missingBoxes.size()}, {4, missingBoxes.size()}};
  EXPECT_EQ(before, steps) << "entries and boxes as each file was taken";
  FrmFileOpen& f = MainForm();
  ASSERT_EQ(f.filList->count(), 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.filList->item(2 + i)->text().toStdString(), added[i]) << "row " << 2 + i;
  // As after a file handed over alone, the last one added is the current entry.
  EXPECT_EQ(f.iCurMov(), 5);
}

// On an empty collection, a file handed over and refused leaves the collection empty; the window
// goes on reading what later starts hand over, without anything else done meanwhile: the next file
// handed over is added by itself.
class HandOverToAnEmptyCollection : public test::ProgramFixture,
                                    public ::testing::WithParamInterface<const char*> {};

TEST_P(HandOverToAnEmptyCollection, AfterARefusedFileTheNextFileHandedOverIsAdded) {
  const std::string kind = GetParam();
  const fs::path media = test::mediaDir();
  // The refused file, and the name its box gives.
  std::string refused, named;
  if (kind == "track") {
    // A track of a CD image whose sheet is gone.
    fs::create_directories(dir_ / "disc");
    const test::CdImage image = test::WriteCdImage(dir_ / "disc", {100}, "gone");
    fs::remove(image.cue);
    refused = image.cue.string() + "/Track01.cda";
    named = image.cue.string();
  } else {
    // A file that no player can open.
    const fs::path noise = dir_ / "noise.mpg";
    test::writeFile(noise, std::string(64 * 1024, 'x'));
    refused = named = noise.string();
  }
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
  ASSERT_TRUE(test::waitFor([] { return !SubMain::StartPending(); }, ProgramWaitMs));
  ASSERT_EQ(gMovies.Count(), 0);

  auto boxes = [&] { return Boxes(dlg_->calls); };
  auto told = [&] {
    const std::vector<std::string> shown = boxes();
    return std::any_of(shown.begin(), shown.end(), [&](const std::string& b) { return b.find(named) != std::string::npos; });
  };
  ASSERT_TRUE(test::HandOverBySecondStart(prog_, dir_ / "second1", refused, ProgramWaitMs));
  ASSERT_TRUE(test::waitFor(told, ProgramWaitMs)) << "the file was not refused " << testing::PrintToString(boxes());
  EXPECT_EQ(gMovies.Count(), 0);

  ASSERT_TRUE(test::HandOverBySecondStart(prog_, dir_ / "second2", (media / "small.mpg").string(), ProgramWaitMs));
  EXPECT_TRUE(test::waitFor(
      [] {
        return gMovies.Count() == 1 && gMovies.Item(1).MovieName() == "small.mpg" && MainFormLoaded() &&
               MainForm().filList->count() == 1;
      },
      ProgramWaitMs))
      << "the file handed over after the refused one was not added; boxes " << testing::PrintToString(boxes());
}

INSTANTIATE_TEST_SUITE_P(TrackOrFile, HandOverToAnEmptyCollection, ::testing::Values("track", "file"));

}  // namespace
}  // namespace vyro
