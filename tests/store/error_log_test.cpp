// The error log: the exact record, the log's path, the fallback record and the fatal end.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "store/collection.h"
#include "store/error_log.h"
#include "store/error_log_settings.h"
#include "store/message_window.h"
#include "support/test_support.h"

using namespace vyro;
namespace fs = std::filesystem;

namespace {

// Checks the error log from the exact text of one record up to the fatal end of the program.
// Formatting is checked with fixed times; records stamped with the current time are compared with
// texts built from clock readings taken just before and just after the call. The fixture points
// the program folder at a temporary one and resets the global log setting, pending error and last
// error text, so log files land where the tests read them back. Simulated dialogs record the boxes
// and turn the program's end into an exception.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return tm;
}

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  // localtime_r fills the caller's own struct, so a reading taken before a call stays intact when
  // a second one is taken after it.
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

class ErrorLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old folder has to be read before it is replaced, or TearDown would have nothing to put
    // back.
    previousFolder_ = ProgramFolder();
    SetProgramFolder(dir_.path());
    detail::SetErrorLogSetting("");
    gSettings.Support(SupportLine());  // as the reader sets it
    ClearLastError();
    gLastErrorText.clear();
  }
  void TearDown() override {
    // The first log call may have filled the setting with a path inside this test's folder; left
    // there, it would steer later tests to that path.
    detail::SetErrorLogSetting("");
    SetProgramFolder(previousFolder_);
  }
  fs::path file(const std::string& name) const { return dir_ / name; }
  // A fixture object is built for each test, so each one starts with a folder of its own and no
  // logs in it.
  test::TempDir dir_;
  fs::path previousFolder_;
};

TEST(ErrorLogRecord, ExactLine) {
  EXPECT_EQ(SubMain::ErrorLogRecord("Disk gone", At(2001, 3, 5, 14, 7, 9)),
            "Disk gone Error Logged at >>  - 05-03-2001  -  \r 05-03-2001  -   2:07:09 PM\r\n");
  // The day comes before the month, and the hour runs on a 12-hour clock without a leading zero:
  // 00:05 is 12:05 AM, noon is 12:00 PM and 14:07:09 is 2:07:09 PM.
  struct {
    std::tm when;
    const char* date;
    const char* time;
  } cases[] = {
      {At(2001, 3, 5, 14, 7, 9), "05-03-2001", "2:07:09 PM"},
      {At(1999, 12, 31, 0, 5, 0), "31-12-1999", "12:05:00 AM"},
      {At(2024, 1, 1, 12, 0, 0), "01-01-2024", "12:00:00 PM"},
      {At(2024, 7, 9, 9, 3, 4), "09-07-2024", "9:03:04 AM"},
      {At(2024, 7, 9, 23, 59, 59), "09-07-2024", "11:59:59 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubMain::LogDateText(c.when), c.date);
    EXPECT_EQ(SubMain::LogTimeText(c.when), c.time);
  }
}

TEST_F(ErrorLogTest, AppendsOneRecordPerCallToTheDefaultLog) {
  const std::tm before = LocalNow();
  SubMain::LogError("First failure", false, false);
  SubMain::LogError("Second failure", false, false);
  const std::tm after = LocalNow();

  // An empty setting is filled with the default path on the first call.
  EXPECT_EQ(detail::ErrorLogSetting(), (dir_.path() / "VyroError.Log").string());
  const std::string log = test::readFile(file("VyroError.Log"));
  const std::string expectedA = SubMain::ErrorLogRecord("First failure", before) +
                                SubMain::ErrorLogRecord("Second failure", before);
  const std::string expectedB = SubMain::ErrorLogRecord("First failure", after) +
                                SubMain::ErrorLogRecord("Second failure", after);
  const std::string mixed = SubMain::ErrorLogRecord("First failure", before) +
                            SubMain::ErrorLogRecord("Second failure", after);
  // The second may turn over between the readings: both records carry the earlier time, both the
  // later, or the first the earlier and the second the later. The opposite mix would need a clock
  // running backwards.
  EXPECT_TRUE(log == expectedA || log == expectedB || log == mixed) << log;
  // The fallback log's name differs from the default in letter case alone, so this check relies on
  // a file system that tells the two apart.
  EXPECT_FALSE(fs::exists(file("VYROERROR.LOG")));
}

TEST_F(ErrorLogTest, TraceRecordsGoToTheTraceLog) {
  SubMain::LogError("tracing", false, true);
  // A trace record is the text, two blanks and a line end, with no date or time, so it can be
  // compared exactly.
  EXPECT_EQ(test::readFile(file("Trace.LOG")), "tracing  \r\n");
  EXPECT_FALSE(fs::exists(file("VyroError.Log")));
  // The default path is filled in even when the record goes to the trace log.
  EXPECT_EQ(detail::ErrorLogSetting(), (dir_.path() / "VyroError.Log").string());
}

TEST_F(ErrorLogTest, OnlyALogFileInAnExistingFolderIsUsed) {
  fs::create_directories(dir_ / "logs");
  test::writeFile(dir_ / "precious.txt", "keep me");
  // A configured path is taken when it is absolute, its folder exists and its file has a name
  // before a .log ending in either case. Anything else falls back to the default: "/.log" has no
  // name, and "mine.logx" merely begins like a log ending.
  struct {
    std::string configured;
    fs::path expected;
  } cases[] = {
      {(dir_ / "logs" / "mine.log").string(), dir_ / "logs" / "mine.log"},
      {(dir_ / "logs" / "Mine.LOG").string(), dir_ / "logs" / "Mine.LOG"},
      {(dir_ / "precious.txt").string(), dir_ / "VyroError.Log"},
      {(dir_ / "missing" / "mine.log").string(), dir_ / "VyroError.Log"},
      {"relative.log", dir_ / "VyroError.Log"},
      {(dir_ / "logs").string() + "/.log", dir_ / "VyroError.Log"},
      {(dir_ / "logs" / "mine.logx").string(), dir_ / "VyroError.Log"},
  };
  for (const auto& c : cases) {
    detail::SetErrorLogSetting(c.configured);
    EXPECT_EQ(SubMain::ErrorLogPath(), c.expected) << c.configured;
    // The setting itself is kept as it was given.
    EXPECT_EQ(detail::ErrorLogSetting(), c.configured);
  }
  // Checks the writing as well as the path: the refused file keeps its contents and the record
  // goes to the default log.
  detail::SetErrorLogSetting((dir_ / "precious.txt").string());
  SubMain::LogError("must not land in the named file", false, false);
  EXPECT_EQ(test::readFile(dir_ / "precious.txt"), "keep me");
  EXPECT_NE(test::readFile(file("VyroError.Log")).find("must not land"), std::string::npos);
}

TEST_F(ErrorLogTest, AnUnwritableLogGetsTheWarningRecordInstead) {
  fs::create_directories(file("VyroError.Log"));  // a folder where the log should be: cannot append
  dialogs::ScopedSimulation sim;
  SubMain::LogError("Lost text", false, false);
  // The fallback record starts with the bare message, without a time, so the lost text can still
  // be found above the warning.
  EXPECT_EQ(test::readFile(file("VYROERROR.LOG")),
            "Lost text\r\n\r\n **** W A R N I N G ****\r\n\r\n" + LoadResString(180) + LoadResString(181) +
                LoadResString(182) + "\r\n");
  EXPECT_TRUE(sim->calls.empty());  // not fatal: nothing shown, the program goes on
}

TEST_F(ErrorLogTest, FatalShowsTheBoxAndEnds) {
  dialogs::ScopedSimulation sim;
  const std::tm before = LocalNow();
  EXPECT_THROW(SubMain::LogError("Broken beyond repair", true, false), dialogs::ProgramEnded);
  const std::tm after = LocalNow();
  ASSERT_EQ(sim->calls.size(), 2u);
  EXPECT_EQ(sim->calls[0].kind, "MsgBox");
  EXPECT_EQ(sim->calls[0].title, "Vyro Fatal Error");
  EXPECT_EQ(sim->calls[0].style, dialogs::Critical);
  // The box shows the date once and then the time, while the record in the log repeats the date
  // after the carriage return.
  auto box = [](const std::tm& t) {
    return "Broken beyond repair Error Logged at >>  - " + SubMain::LogDateText(t) + "  -  \r" +
           SubMain::LogTimeText(t) + "\r\nAn Error has occured - Vyro is terminating.  Please e-mail: " +
           kSupportAddress;
  };
  EXPECT_TRUE(sim->calls[0].prompt == box(before) || sim->calls[0].prompt == box(after)) << sim->calls[0].prompt;
  // The end follows the box, so the user sees the message before the program stops.
  EXPECT_EQ(sim->calls[1].kind, "End");
  EXPECT_NE(test::readFile(file("VyroError.Log")).find("Broken beyond repair Error Logged at >> "), std::string::npos);
}

TEST_F(ErrorLogTest, FatalIsStillFatalWhenTheLogCannotBeWritten) {
  fs::create_directories(file("VyroError.Log"));
  dialogs::ScopedSimulation sim;
  EXPECT_THROW(SubMain::LogError("Cannot even log", true, false), dialogs::ProgramEnded);
  // The lost record and the fatal end are independent: the fallback is written, and the box and
  // the end still follow.
  EXPECT_NE(test::readFile(file("VYROERROR.LOG")).find("Cannot even log\r\n\r\n **** W A R N I N G ****"),
            std::string::npos);
  ASSERT_EQ(sim->calls.size(), 2u);
  EXPECT_EQ(sim->calls[0].title, "Vyro Fatal Error");
  // rfind with position 0 can match at the start alone, so this tests how the prompt begins.
  EXPECT_EQ(sim->calls[0].prompt.rfind("Cannot even log", 0), 0u);
  EXPECT_EQ(sim->calls[1].kind, "End");
}

TEST_F(ErrorLogTest, FatalTraceBoxHoldsTheTextAndTheSentence) {
  dialogs::ScopedSimulation sim;
  EXPECT_THROW(SubMain::LogError("trace end", true, true), dialogs::ProgramEnded);
  ASSERT_FALSE(sim->calls.empty());
  EXPECT_EQ(sim->calls[0].prompt, std::string("trace end\r\nAn Error has occured - Vyro is terminating. ") +
                                      " Please e-mail: " + kSupportAddress);
}

TEST_F(ErrorLogTest, ReportInitErrorShowsThenLogs) {
  ScopedMessageCapture capture;
  std::string text = LoadResString(122);
  // The text is passed by reference and comes back with the address sentence added; the window and
  // the log get that longer text.
  SubMain::ReportInitError(text, 7, LoadResString(123), false);

  const std::string extended = "The Initialisation data is corrupt. \r\n Please e-mail: " + std::string(kSupportAddress) +
                               " with Initialisation Error 7 as the subject header.\r\n";
  EXPECT_EQ(text, extended);
  ASSERT_EQ(capture.shown.size(), 1u);
  EXPECT_EQ(capture.shown[0].message, extended);
  EXPECT_EQ(capture.shown[0].caption, "Vyroplex Viewer");
  EXPECT_EQ(capture.shown[0].heading, "<<ERR007>> - ITEMS Initialisation Failure ");
  EXPECT_TRUE(capture.shown[0].modal);
  // The last error text quotes the message as it was before the extension. With no error pending
  // it ends in number 0, a blank and an empty description, which is why SetUp clears the error.
  EXPECT_EQ(gLastErrorText, "<<ERR7>> - The Initialisation data is corrupt. 0 ");
  const std::string log = test::readFile(file("VyroError.Log"));
  EXPECT_EQ(log.rfind(extended + gLastErrorText + " Error Logged at >> ", 0), 0u) << log;
}

TEST_F(ErrorLogTest, ReportInitErrorQuotesThePendingErrorAndEndsWhenFatal) {
  ScopedMessageCapture capture;
  dialogs::ScopedSimulation sim;
  // The pending error must be set before the report, which appends its number and description to
  // the last error text.
  SetLastError(Error(53, "File not found"));
  std::string text = LoadResString(117) + LoadResString(118) + LoadResString(119) + LoadResString(120);
  EXPECT_THROW(SubMain::ReportInitError(text, 6, LoadResString(121), true), dialogs::ProgramEnded);
  EXPECT_EQ(gLastErrorText.rfind("<<ERR6>> - \"Failed to read the initialisation data", 0), 0u);
  EXPECT_NE(gLastErrorText.find("difficulty, 53 File not found"), std::string::npos) << gLastErrorText;
  // The caller's text was extended before the exception left the call, so the addition survives
  // the fatal end.
  EXPECT_NE(text.find(" with Initialisation Error 6 as the subject header.\r\n"), std::string::npos);
  ASSERT_EQ(capture.shown.size(), 1u);  // the window comes before the fatal box
  ASSERT_EQ(sim->calls.size(), 2u);
  EXPECT_EQ(sim->calls[0].title, "Vyro Fatal Error");
  EXPECT_EQ(sim->calls[1].kind, "End");
}

TEST(StringTable, NumberedTexts) {
  // A string's number is not the error number inside its text, and the zero padding varies: 110
  // holds ERR001, 124 holds ERR0008. Surrounding quotes and trailing blanks belong to the texts
  // too.
  EXPECT_EQ(LoadResString(110), "<<ERR001>> - Initialisation error");
  EXPECT_EQ(LoadResString(124), "<<ERR0008>> - Default Initialisation Failure ");
  EXPECT_EQ(LoadResString(170), "<<ERR0017>> - ErrorLog  Failure ");
  EXPECT_EQ(LoadResString(178), "\"<<ERR039>> - File Analyse Failure \"");
  EXPECT_EQ(LoadResString(117).front(), '"');
  EXPECT_EQ(LoadResString(117).back(), '"');
  // FindResString reports an unknown number as an empty optional, which keeps it distinct from a
  // string that is merely empty.
  EXPECT_FALSE(FindResString(9999).has_value());
  EXPECT_EQ(LoadResString(111), "");
}

}  // namespace
