// What the analysis of an entry's file finds on real files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <algorithm>
#include <string>

#include "store/file_analysis.h"
#include "store/movie.h"
#include "support/test_support.h"

using namespace vyro;
namespace fs = std::filesystem;

namespace {

// A DOS program header of 64 bytes; `newHeader` at 0x3C, relocation table at 0x40 when set.
std::string DosHeader(uint32_t newHeader) {
  // Zero filling matters: with newHeader 0 both the relocation offset and the new header offset
  // stay 0, which makes a plain DOS program.
  std::string h(64, '\0');
  h[0] = 'M';
  h[1] = 'Z';
  if (newHeader) {
    h[0x18] = 0x40;
    // The offset is stored low byte first, and two bytes are written, so it must fit in 16 bits:
    // 0x4000 becomes 00 40.
    h[0x3C] = static_cast<char>(newHeader & 0xFF);
    h[0x3D] = static_cast<char>((newHeader >> 8) & 0xFF);
  }
  return h;
}

std::string NewHeader(const char* sig, char targetOs) {
  // The header is 0x40 bytes long so that the target system's byte at 0x36 lies inside it. The
  // signature must supply at least two characters.
  std::string h(0x40, '\0');
  h[0] = sig[0];
  h[1] = sig[1];
  h[0x36] = targetOs;
  return h;
}

TEST(FileAnalysis, AnOrdinaryMediaFile) {
  const fs::path clip = test::mediaFile("clip.mpg");
  const FileFacts f = AnalyseFilePath(clip.string());
  EXPECT_FALSE(f.failed);
  EXPECT_EQ(f.FType, "Document");
  EXPECT_EQ(f.Size, std::to_string(fs::file_size(clip)));
  // The three times are optional values; stopping here keeps the lines below from reading through
  // an empty one.
  ASSERT_TRUE(f.Created && f.Accessed && f.Modified);
  EXPECT_FALSE(f.Created->empty());
  EXPECT_FALSE(f.Accessed->empty());
  EXPECT_FALSE(f.Modified->empty());
  // An empty optional does not equal false, so these comparisons also prove that the flags were
  // determined.
  EXPECT_EQ(f.AttribH, false);
  EXPECT_EQ(f.AttribS, false);  // no system attribute here
  EXPECT_EQ(f.AttribA, false);  // no archive attribute here
}

TEST(FileAnalysis, ProgramHeadersGiveTheirKind) {
  test::TempDir dir;
  // An offset of 0x40 puts the new header right behind the 64-byte DOS header. For NE files the
  // byte at 0x36 decides: 2 gives Win16, 1 gives OS/2. An LE header falls back to DOS, while PE is
  // reported as "Document". The PE signature is built with an explicit length because a plain C
  // string would end at its first zero byte.
  struct {
    const char* name;
    std::string bytes;
    const char* kind;
  } cases[] = {
      {"dos.exe", DosHeader(0) + "code", "DOS Application"},
      {"tiny.exe", "MZ", "DOS Application"},
      {"win16.exe", DosHeader(0x40) + NewHeader("NE", 2), "Win16 Application"},
      {"os2.exe", DosHeader(0x40) + NewHeader("NE", 1), "OS/2 16-Bit Application"},
      {"win32.exe", DosHeader(0x40) + std::string("PE\0\0", 4) + std::string(60, '\0'), "Document"},
      {"old.exe", DosHeader(0x40) + NewHeader("LE", 0), "DOS Application"},
      {"far.exe", DosHeader(0x4000) + "short", "DOS Application"},  // new header beyond the end
      {"text.txt", "MY TEXT", "Document"},
      {"empty.avi", "", "Document"},
  };
  for (const auto& c : cases) {
    test::writeFile(dir / c.name, c.bytes);
    EXPECT_EQ(AnalyseFilePath((dir / c.name).string()).FType, c.kind) << c.name;
  }
}

TEST(FileAnalysis, AttributesFollowTheFileAsItIsNow) {
  test::TempDir dir;
  const fs::path file = dir / "clip.avi";
  test::writeFile(file, "data");
  ::chmod(file.c_str(), 0444);
  // Mode 0444 has no write permission for anyone, which is what the read-only flag reflects.
  EXPECT_EQ(AnalyseFilePath(file.string()).AttribRO, true);
  ::chmod(file.c_str(), 0644);
  EXPECT_EQ(AnalyseFilePath(file.string()).AttribRO, false);  // cleared again, not kept

  test::writeFile(dir / ".hidden.avi", "data");
  // With no hidden attribute to read, a leading dot in the name marks the file as hidden.
  EXPECT_EQ(AnalyseFilePath((dir / ".hidden.avi").string()).AttribH, true);
}

TEST(FileAnalysis, ModifiedIsTheWriteTimeInUtcCreatedInLocalTime) {
  test::TempDir dir;
  const fs::path file = dir / "clip.avi";
  test::writeFile(file, "12345");
  std::tm utc{};
  utc.tm_year = 101;
  utc.tm_mon = 2;
  utc.tm_mday = 5;
  utc.tm_hour = 13;
  utc.tm_min = 7;
  utc.tm_sec = 9;
  // timegm reads the fields as UTC, whatever the local zone; year 101 and month 2 mean March 2001.
  const std::time_t t = timegm(&utc);
  struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

  // The zone and locale are copied into strings because the pointers returned may change with the
  // next setenv or setlocale. hadTz tells an unset zone from an empty one, so that each can be
  // restored as it was.
  const std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
  const bool hadTz = std::getenv("TZ") != nullptr;
  const std::string oldLocale = std::setlocale(LC_TIME, nullptr);
  ::setenv("TZ", "CET-1", 1);
  ::tzset();
  std::setlocale(LC_TIME, "C");
  const FileFacts f = AnalyseFilePath(file.string());
  // In a POSIX zone text the sign counts westwards, so CET-1 is one hour ahead of UTC: 13:07:09
  // becomes 14:07:09. Created also follows the write time set above, although the file was made
  // just now.
  EXPECT_EQ(f.Modified, "03/05/01 13:07:09");
  EXPECT_EQ(f.Created, "03/05/01 14:07:09");
  EXPECT_EQ(f.Size, "5");
  // The checks above are EXPECTs, so a failed one still reaches this restoring of the process-wide
  // zone and locale.
  if (hadTz) ::setenv("TZ", oldTz.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
  std::setlocale(LC_TIME, oldLocale.c_str());
}

TEST(FileAnalysis, DateTextsKeptForTheirTimesAreTheTextsOfThoseTimes) {
  // The files' times and the time of the analysis taking turns, and times coming back after
  // others have pushed them out.
  const std::time_t a = 984834429, b = a + 1, c = a + 86400;
  // One object serves the whole sequence, so a text kept for an earlier time would show up if it
  // were returned for another.
  DateTexts dates;
  for (std::time_t t : {a, b, a, b, c, a, c, c, b, a}) {
    EXPECT_EQ(dates.Local(t), system::LocalDateTimeText(t)) << t;
    EXPECT_EQ(dates.Utc(t), system::UtcDateTimeText(t)) << t;
  }
  // Makes sure the loop can detect a mix-up: times a day apart must give different texts.
  EXPECT_NE(system::LocalDateTimeText(a), system::LocalDateTimeText(c));
}

TEST(FileAnalysis, TheLoadsFileTestWritesWhatTheAnalysisWrites) {
  // The load writes a tested file's facts straight into its entry: the same values as the
  // analysis's facts written in, the kind left to be read when it is asked for.
  test::TempDir dir;
  test::writeFile(dir / "clip.avi", "12345");
  test::writeFile(dir / "locked.avi", "abc");
  ::chmod((dir / "locked.avi").c_str(), 0444);
  test::writeFile(dir / ".hidden.avi", "x");
  test::writeFile(dir / "dos.exe", DosHeader(0) + "code");
  test::writeFile(dir / "empty.avi", "");
  for (const char* name : {"clip.avi", "locked.avi", ".hidden.avi", "dos.exe", "empty.avi"}) {
    SCOPED_TRACE(name);
    const std::string path = (dir / name).string();
    const std::optional<system::FileInfo> info = system::QueryLocalFile(path);
    ASSERT_TRUE(info.has_value());
    // Each way gets its own store of date texts, so neither can borrow a text the other has made.
    DateTexts memo, made;
    Movie analysed, loaded;
    // Both entries start with the same stale values, so a fact that one way fails to write shows
    // up as a difference.
    for (Movie* m : {&analysed, &loaded}) {
      m->Path(dir.path().string() + "/");
      m->MovieName(name);
      m->Created("old");
      m->Size("99");
      m->AttribRO(true);
      m->AttribH(true);
    }
    const std::time_t before = std::time(nullptr);
    FileFacts facts = FileFactsOf(info, system::BinaryKind::NotProgram, &memo);
    // Dropping the kind and setting kindLater brings the analysed entry to the state the load
    // leaves: the kind is still to be read.
    facts.FType.reset();
    facts.kindLater = true;
    ApplyFileFacts(analysed, facts);
    ApplyLocalFileInfo(loaded, *info, made);
    // Accessed is the time of the test: alike when both fell in the same second.
    const bool sameSecond = std::time(nullptr) == before;
    for (const std::string& property : Movie::PropertyNames()) {
      if (property == "Accessed" && !sameSecond) continue;
      EXPECT_EQ(loaded.Get(property).toString(), analysed.Get(property).toString()) << property;
    }
    EXPECT_NE(loaded.Accessed(), "");
    // Asking for the kind must give what a full analysis finds, so dos.exe comes out as a DOS
    // program although no kind was passed to the load.
    EXPECT_EQ(loaded.FType(), AnalyseFilePath(path).FType);
  }
}

TEST(FileAnalysis, AMissingFileFailsAfterItsKind) {
  test::TempDir dir;
  const FileFacts f = AnalyseFilePath((dir / "gone.avi").string());
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.errorNumber, 53);
  // The kind is settled before the file's facts are asked for, so a missing file still gets the
  // default kind along with error 53.
  EXPECT_EQ(f.FType, "Document");
  EXPECT_FALSE(f.AttribRO.has_value());  // nothing known: the entry keeps its flags
  EXPECT_FALSE(f.Created.has_value());
  EXPECT_FALSE(f.Accessed.has_value());
  EXPECT_FALSE(f.Modified.has_value());
  EXPECT_FALSE(f.Size.has_value());
}

TEST(FileAnalysis, AddressesAreNotAnalysed) {
  const FileFacts f = AnalyseFilePath("http://example.invalid/stream.asx");
  EXPECT_FALSE(f.failed);
  // An address leaves the kind empty too and reports no failure, which sets it apart from a
  // missing file.
  EXPECT_FALSE(f.FType.has_value());
  EXPECT_FALSE(f.Size.has_value());
}

}  // namespace

// ---- The analysis of an entry in the collection ------------------------------------------------

#include "cd_drive.h"
#include "base/folders.h"
#include "platform/cd/cd.h"
#include "store/collection.h"
#include "store/error_log.h"

namespace {

class AnalyseEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ProgramFolder();
    SetProgramFolder(programFolder_.path());
    // An empty setting sends the log to its default place in the program folder, where Log() looks
    // for it.
    gSettings.ErrorLog("");
    gMovies.Clear();
  }
  void TearDown() override {
    gMovies.Clear();
    gSettings.ErrorLog("");
    SetProgramFolder(previous_);
  }
  // The path is given with its trailing slash. The new entry goes to the end and positions count
  // from 1, so the count after adding is its index.
  int16_t Add(const std::string& path, const std::string& name) {
    Movie m;
    m.Path(path);
    m.MovieName(name);
    gMovies.Add(std::move(m));
    return static_cast<int16_t>(gMovies.Count());
  }
  std::string Log() const {
    const fs::path log = programFolder_ / "VyroError.Log";
    // A missing log reads as empty text, so a test can check that nothing was logged by comparing
    // with "".
    return fs::exists(log) ? test::readFile(log) : std::string();
  }
  test::TempDir programFolder_;
  test::TempDir media_;
  fs::path previous_;
};

TEST_F(AnalyseEntryTest, FactsOfARealFileAndFlagsFromTheCurrentBits) {
  test::writeFile(media_ / "clip.avi", std::string(1234, 'x'));
  const int16_t i = Add(media_.path().string() + "/", "clip.avi");
  ::chmod((media_ / "clip.avi").c_str(), 0444);
  SubMain::AnalyseFile(i);
  Movie& m = gMovies(i);
  EXPECT_EQ(m.FType(), "Document");
  EXPECT_EQ(m.Size(), "1234");
  EXPECT_TRUE(m.AttribRO());
  EXPECT_FALSE(m.Created().empty());
  EXPECT_FALSE(m.Accessed().empty());
  EXPECT_FALSE(m.Modified().empty());
  EXPECT_FALSE(m.IsDirty());  // file facts do not mark the entry changed

  ::chmod((media_ / "clip.avi").c_str(), 0644);
  SubMain::AnalyseFile(i);
  EXPECT_FALSE(m.AttribRO());  // the attribute went, so does the flag
  EXPECT_EQ(Log(), "");
}

TEST_F(AnalyseEntryTest, AMissingFileLogsOneLineAndKeepsTheOldFacts) {
  const int16_t i = Add(media_.path().string() + "/", "gone.avi");
  Movie& m = gMovies(i);
  // The old values differ from what an analysis would set, which shows what is replaced: the kind
  // is, while the flag, date and size stay because the lookup failed.
  m.FType("Win16 Application");
  m.AttribRO(true);
  m.Created("old");
  m.Size("99");
  SubMain::AnalyseFile(i);
  EXPECT_EQ(m.FType(), "Document");
  EXPECT_TRUE(m.AttribRO());
  EXPECT_EQ(m.Created(), "old");
  EXPECT_EQ(m.Size(), "99");
  EXPECT_EQ(gLastErrorText, "\"<<ERR039>> - File Analyse Failure \"53 File not found");
  const std::string log = Log();
  EXPECT_EQ(log.rfind(gLastErrorText + " Error Logged at >> ", 0), 0u) << log;
  // One line end means one record, so the failure is not logged twice.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST_F(AnalyseEntryTest, AddressesAndCdTracksAreNotAnalysedAndLogNothing) {
  cd::ScopedSimulation cdSim;
  test::AddTwoTrackDrive(cdSim);
  const int16_t web = Add("", "http://example.invalid/live.asx");
  const int16_t track = Add("/cdsim/", "Track02.cda");
  const int16_t missingTrack = Add("/cdsim/", "Track09.cda");
  for (int16_t i : {web, track, missingTrack}) SubMain::AnalyseFile(i);
  EXPECT_EQ(Log(), "");
  // An analysed file would have a kind, even a missing one; the empty text shows that the track
  // was skipped.
  EXPECT_EQ(gMovies(track).FType(), "");
}

TEST_F(AnalyseEntryTest, AnEntryThatDoesNotExistIsLoggedNotRaised) {
  // The collection is empty after SetUp, so index 5 is out of range; the resulting error 9 is
  // caught inside the call and ends up in the log.
  EXPECT_NO_THROW(SubMain::AnalyseFile(5));
  EXPECT_NE(Log().find("File Analyse Failure \"9 "), std::string::npos) << Log();
}

}  // namespace
