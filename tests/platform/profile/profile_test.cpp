#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/profile/profile.h"
#include "platform/paths/link_cases.h"
#include "platform/profile/small_file_system.h"
#include "support/test_support.h"

using namespace vyro::profile;
using namespace std::string_literals;
using vyro::test::readFile;
using vyro::test::TempDir;
using vyro::test::writeFile;

namespace {

struct FaultReset {
  ~FaultReset() { faults::Reset(); }
};

// Opens a profile file holding `onDisk`, checks that `key` reads `expected`, writes `writeKey`
// and flushes; gives back what the file holds then.
std::string readThenWrite(const std::string& onDisk, std::string_view section, std::string_view key,
                          std::string_view expected, std::string_view writeKey,
                          std::string_view value) {
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  writeFile(path, onDisk);
  File f(path);
  EXPECT_EQ(f.ReadKey(section, key), expected);
  f.WriteKey(section, writeKey, value);
  EXPECT_TRUE(f.Flush());
  return readFile(path);
}

}  // namespace

TEST(ProfileDocument, NamesMatchWithoutCaseOrBlanksAndValuesComeBackTrimmed) {
  Document d = Document::Parse(
      "[Vyro]\r\n  ProgramVersion   =   Ver 2.0  \r\nRunAs=CREATOR\r\n[ Fonts ]\nSize= 8\n");
  EXPECT_EQ(d.Value("vyro", "PROGRAMVERSION"), "Ver 2.0");
  EXPECT_EQ(d.Value(" VYRO ", " runas "), "CREATOR");
  EXPECT_EQ(d.Value("fonts", "size"), "8");  // LF line ends accepted
  EXPECT_FALSE(d.Value("Fonts", "Color"));
  EXPECT_FALSE(d.Value("Prefs", "Size"));
  EXPECT_TRUE(d.HasSection("FONTS"));
}

TEST(ProfileDocument, KeysListedInFileOrderWithTheirValues) {
  Document d = Document::Parse("[A]\r\nz=1\r\ny = \r\n; a note\r\n\r\nx=3\r\n[B]\r\nq=4\r\n");
  std::vector<KeyView> keys = d.Keys("a");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].name, "z");
  EXPECT_EQ(keys[1].name, "y");
  EXPECT_EQ(keys[1].value, "");
  EXPECT_EQ(keys[2].name, "x");
  EXPECT_EQ(keys[2].value, "3");
  EXPECT_TRUE(d.Keys("missing").empty());
}

TEST(ProfileDocument, FirstSectionAndFirstKeyOfANameWin) {
  Document d = Document::Parse("[A]\nk=1\nk=2\n[a]\nk=3\n");
  EXPECT_EQ(d.Value("A", "k"), "1");
  d.Set("A", "K", "9");
  EXPECT_EQ(d.Text(), "[A]\r\nk= 9\r\nk=2\r\n[a]\r\nk=3\r\n");
}

TEST(ProfileDocument, LongValuesAndLongKeyListsAreWhole) {
  std::string longValue(5000, 'v');
  std::string text = "[S]\n";
  for (int i = 0; i < 40; ++i) text += "SomeRatherLongKeyName" + std::to_string(i) + "=x\n";
  text += "Long=" + longValue + "\n";
  Document d = Document::Parse(text);
  EXPECT_EQ(d.Keys("S").size(), 41u);
  EXPECT_EQ(d.Value("S", "long"), longValue);
}

TEST(ProfileDocument, RewrittenKeyKeepsItsPlaceAndPadding) {
  Document d = Document::Parse("[Vyro]\r\nProgramVersion       = \r\nRunAs                = \r\n\r\n\r\n[User]\r\n");
  d.Set("VYRO", "programversion", "Ver 2.0 - Rev - 1");
  d.Set("Vyro", "RunAs", "CREATOR");
  EXPECT_EQ(d.Text(),
            "[Vyro]\r\nProgramVersion       = Ver 2.0 - Rev - 1\r\nRunAs                = CREATOR\r\n"
            "\r\n\r\n[User]\r\n");
}

TEST(ProfileDocument, NewKeyJoinsTheEndOfItsSectionBeforeTheBlankLines) {
  Document d = Document::Parse("[M]\r\nIsHTML          = False\r\n\r\n\r\n[N]\r\nA=1\r\n");
  d.Set("m", "PanUp", "0");
  d.Set("M", "PanLeft", "15");
  d.Set("N", "B", "2");
  EXPECT_EQ(d.Text(),
            "[M]\r\nIsHTML          = False\r\nPanUp           = 0\r\nPanLeft         = 15\r\n\r\n\r\n"
            "[N]\r\nA=1\r\nB= 2\r\n");
}

TEST(ProfileDocument, NewSectionJoinsTheEndOfTheFile) {
  Document d = Document::Parse("[A]\r\nx=1\r\n");
  d.Set("Prefs", "LoopCol", "False");
  EXPECT_EQ(d.Text(), "[A]\r\nx=1\r\n[Prefs]\r\nLoopCol= False\r\n");
  EXPECT_EQ(d.Value("prefs", "loopcol"), "False");
}

TEST(ProfileDocument, ValueNeverBreaksItsLine) {
  Document d = Document::Parse("[A]\r\nNotes= \r\n");
  d.Set("A", "Notes", "line one\r\nline two\nthree\rfour");
  EXPECT_EQ(d.Text(), "[A]\r\nNotes= line one  line two three four\r\n");
  EXPECT_EQ(Document::Parse(d.Text()).Keys("A").size(), 1u);
}

TEST(ProfileDocument, ANulEndsItsLine) {
  Document d = Document::Parse("[A]\r\nk=ab\0cd\r\nj=1\0=2\r\n"s);
  EXPECT_EQ(d.Value("A", "k"), "ab");
  EXPECT_EQ(d.Value("A", "j"), "1");
}

TEST(ProfileDocument, TextKeepsLinesThatAreNoKeys) {
  const std::string text = "; leading note\r\n[A]\r\nnot a key\r\nk=v\r\n\r\n";
  EXPECT_EQ(Document::Parse(text).Text(), text);
}

TEST(ProfileFile, OldCodePageIsReadAndAChangedLineWrittenAsUtf8) {
  // Windows-1252 e acute on disk: read as such, the line kept as it was read while unchanged; the
  // new key lines up with the "=" of the key before it.
  EXPECT_EQ(readThenWrite("[User]\r\nUserName=Ren\xe9\r\n", "User", "UserName", "Ren\xc3\xa9",
                          "EMail", "x@y"),
            "[User]\r\nUserName=Ren\xe9\r\nEMail   = x@y\r\n");
  EXPECT_EQ(readThenWrite("[User]\r\nUserName=Ren\xe9\r\n", "User", "UserName", "Ren\xc3\xa9",
                          "UserName", "Ren\xc3\xa9 2"),
            "[User]\r\nUserName= Ren\xc3\xa9 2\r\n");
}

TEST(ProfileFile, UnchangedLinesGoOutWithTheBytesTheyWereReadWith) {
  // Each line is read on its own (UTF-8 when valid, else Windows-1252; its text up to a NUL), and
  // a write-back changes only the lines it sets: every other line, in a changed section or not,
  // goes out byte for byte.
  struct Case {
    const char* what;
    std::string onDisk;
    std::vector<std::array<std::string, 3>> reads;   // section, key, value as read
    std::vector<std::array<std::string, 3>> writes;  // section, key, value
    std::string written;
  };
  const std::string nuls = "[A]\r\nk=ab\0cd\r\nj=1\r\n\0\0\r\n[B]\0 tail\r\nx=\0\0\0\r\ny\0=2\r\n"s;
  const std::vector<Case> cases = {
      {"NULs in values, headers and lines of their own", nuls,
       {{"A", "k", "ab"}, {"A", "j", "1"}, {"B", "x", ""}, {"B", "y", ""}},
       {{"A", "j", "2"}, {"B", "z", "3"}},
       "[A]\r\nk=ab\0cd\r\nj= 2\r\n\0\0\r\n[B]\0 tail\r\nx=\0\0\0\r\ny\0=2\r\nz= 3\r\n"s},
      {"UTF-8 and Windows-1252 lines in one file",
       "[User]\r\nUserName=Caf\xc3\xa9\r\nEMail=Ren\xe9\r\n[Fonts]\r\nFont=Caf\xc3\xa9 \x96 cr\xe8me\r\nStyle=\xe2\x80\x93\r\n",
       {{"User", "UserName", "Caf\xc3\xa9"},
        {"User", "EMail", "Ren\xc3\xa9"},
        {"Fonts", "Font", "Caf\xc3\x83\xc2\xa9 \xe2\x80\x93 cr\xc3\xa8me"},
        {"Fonts", "Style", "\xe2\x80\x93"}},
       {{"User", "TimesUsed", "1"}},
       "[User]\r\nUserName=Caf\xc3\xa9\r\nEMail=Ren\xe9\r\nTimesUsed= 1\r\n[Fonts]\r\nFont=Caf\xc3\xa9 \x96 cr\xe8me\r\n"
       "Style=\xe2\x80\x93\r\n"},
      {"a section name in the old code page",
       "[Caf\xe9]\r\nk=\xe9\r\n[Next]\r\nk=1\r\n",
       {{"Caf\xc3\xa9", "k", "\xc3\xa9"}},
       {{"caf\xc3\xa9", "j", "\xc3\xa9"}},
       "[Caf\xe9]\r\nk=\xe9\r\nj= \xc3\xa9\r\n[Next]\r\nk=1\r\n"},
      {"no change at all", nuls, {}, {}, nuls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = (dir / "c.INI").string();
    writeFile(path, c.onDisk);
    File f(path);
    for (const auto& [section, key, value] : c.reads) EXPECT_EQ(f.ReadKey(section, key), value) << key;
    for (const auto& [section, key, value] : c.writes) f.WriteKey(section, key, value);
    f.WriteKey("Unused", "k", "v");  // so that every case is written out
    ASSERT_TRUE(f.Flush());
    EXPECT_EQ(f.document().TextSize(), f.document().Text().size());
    const std::string tail = "[Unused]\r\nk= v\r\n";
    const std::string onDisk = readFile(path);
    ASSERT_GE(onDisk.size(), tail.size());
    EXPECT_EQ(onDisk.substr(0, onDisk.size() - tail.size()), c.written);
    EXPECT_EQ(onDisk.substr(onDisk.size() - tail.size()), tail);
    for (const auto& [section, key, value] : c.reads) {
      bool written = false;
      for (const auto& w : c.writes) written = written || (w[0] == section && w[1] == key);
      if (!written) {
        EXPECT_EQ(File(path).ReadKey(section, key), value) << key;
      }
    }
  }
}

TEST(ProfileFile, ByteOrderMarkIsDropped) {
  EXPECT_EQ(readThenWrite("\xEF\xBB\xBF[A]\r\nk=v\r\n", "A", "k", "v", "k", "w"), "[A]\r\nk= w\r\n");
}

TEST(ProfileFile, ChangesReachTheDiskOnlyAtFlush) {
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  writeFile(path, "[A]\nk=1\n");
  File f(path);
  f.WriteKey("A", "k", "2");
  f.WriteKey("A", "j", "3");
  EXPECT_EQ(readFile(path), "[A]\nk=1\n");
  EXPECT_EQ(f.ReadKey("a", "J"), "3");
  ASSERT_TRUE(f.Flush());
  EXPECT_EQ(readFile(path), "[A]\r\nk= 2\r\nj= 3\r\n");
  EXPECT_FALSE(f.pending());
}

TEST(ProfileFile, SingleKeyWriteCreatesOrRewritesTheFile) {
  TempDir dir;
  const std::string path = (dir / "new.INI").string();
  ASSERT_TRUE(WriteKey(path, "Vyro", "DefaultStartupVid", ""));
  EXPECT_EQ(readFile(path), "[Vyro]\r\nDefaultStartupVid= \r\n");
  ASSERT_TRUE(WriteKey(path, "vyro", "defaultstartupvid", "clock.m1v"));
  EXPECT_EQ(ReadKey(path, "Vyro", "DefaultStartupVid"), "clock.m1v");
  EXPECT_EQ(ReadKey(path, "Vyro", "Missing"), "");
  EXPECT_EQ(ReadKey((dir / "absent.INI").string(), "Vyro", "X"), "");
}

TEST(ProfileFile, KeepsPermissionBitsAndWritesThroughASymbolicLink) {
  TempDir dir;
  const std::string real = (dir / "real.INI").string();
  writeFile(real, "[A]\r\nk=1\r\n");
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, dir / "link.INI");
  ASSERT_TRUE(WriteKey((dir / "link.INI").string(), "A", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.INI"));
  EXPECT_EQ(readFile(real), "[A]\r\nk= 2\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ProfileFile, FailedReplaceLeavesTheOldFileByteForByte) {
  FaultReset reset;
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  const std::string old = "[A]\nk=old value\n";
  for (faults::Step step : {faults::Step::Create, faults::Step::Write, faults::Step::Flush,
                            faults::Step::Rename}) {
    writeFile(path, old);
    faults::FailNextReplaces(step);
    std::string error;
    EXPECT_FALSE(WriteKey(path, "A", "k", std::string(100000, 'n'), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path), old);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()), 1);
  }
  // The plan is used up: the next write succeeds.
  EXPECT_TRUE(WriteKey(path, "A", "k", "new"));
}

TEST(ProfileFile, ReplacedFilesLeaveNoDescriptorOpen) {
  // A large old file is let go beside the replace: its descriptor is closed all the same, and a
  // reader that had it open still reads the old bytes.
  TempDir dir;
  const std::string path = (dir / "r.INI").string();
  auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  for (size_t size : {size_t(16), size_t(3) << 20}) {
    SCOPED_TRACE(size);
    const std::string old = "[A]\r\nk=" + std::string(size, 'o') + "\r\n";
    writeFile(path, old);
    std::ifstream reader(path, std::ios::binary);
    const auto before = openDescriptors();
    std::string error;
    ASSERT_TRUE(ReplaceFile(path, "[A]\r\nk=new\r\n", &error)) << error;
    EXPECT_EQ(readFile(path), "[A]\r\nk=new\r\n");
    for (int i = 0; i < 500 && openDescriptors() > before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(openDescriptors(), before);
    std::string kept((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(kept == old);
  }
}

TEST(ProfileFile, WriteIntoAMissingFolderFails) {
  TempDir dir;
  const std::string path = (dir / "no" / "such" / "c.INI").string();
  std::string error;
  EXPECT_FALSE(WriteKey(path, "A", "k", "v", &error));
  EXPECT_NE(error.find("temporary"), std::string::npos) << error;
  EXPECT_FALSE(CanWrite(path));
  EXPECT_TRUE(CanWrite((dir / "c.INI").string()));
}

TEST(ProfileFile, VerifyCanRefuseTheWrittenFile) {
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  writeFile(path, "old");
  auto refuse = [](const std::string& temp, void* seen) {
    *static_cast<std::string*>(seen) = readFile(temp);
    return false;
  };
  std::string seen;
  EXPECT_FALSE(ReplaceFile(path, "new bytes", nullptr, refuse, &seen));
  EXPECT_EQ(seen, "new bytes");
  EXPECT_EQ(readFile(path), "old");
}

TEST(ProfileDocument, TextIsEveryLineWithCrLfWhateverItsEndWas) {
  // CR LF, LF, a stray CR, NULs and a last line without an end: each line comes out as it was
  // read, then CR LF, also around a rewritten key.
  const std::string text = "x\r\n[A]\r\nk=1\r\nl=2\nm\0gone\r\nn\0\nq=\r\r\n[B]\r\nz=9\r\nlast"s;
  const std::string expected = "x\r\n[A]\r\nk=1\r\nl=2\r\nm\0gone\r\nn\0\r\nq=\r\r\n[B]\r\nz=9\r\nlast\r\n"s;
  Document d = Document::Parse(text);
  EXPECT_EQ(d.Text(), expected);
  EXPECT_EQ(d.TextSize(), expected.size());
  d.Set("a", "L", "3");
  d.Set("B", "y", "8");
  EXPECT_EQ(d.Text(), "x\r\n[A]\r\nk=1\r\nl= 3\r\nm\0gone\r\nn\0\r\nq=\r\r\n[B]\r\nz=9\r\nlast\r\ny= 8\r\n"s);
}

TEST(ProfileDocument, ManySectionsAreFoundAndGrowAnyOfThem) {
  // Enough sections that the name index grows several times, names in mixed case, and new keys
  // in many of them.
  std::string text, expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    text += "[Sec" + n + "Part]\r\nKey=" + n + "\r\n\r\n";
    expected += "[Sec" + n + "Part]\r\nKey=" + n + "\r\n" + (i % 7 == 0 ? "More= m" + n + "\r\n" : "") + "\r\n";
  }
  Document d = Document::Parse(text);
  for (int i = 0; i < 3000; i += 7) d.Set(" SEC" + std::to_string(i) + "part ", "More", "m" + std::to_string(i));
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(d.Value("sec" + std::to_string(i) + "PART", "key"), std::to_string(i));
    ASSERT_EQ(d.Value("Sec" + std::to_string(i) + "Part", "More").has_value(), i % 7 == 0);
  }
  EXPECT_FALSE(d.HasSection("Sec3000Part"));
  EXPECT_EQ(d.Text(), expected);
  for (int i = 0; i < 300; ++i) d.AppendSection("New" + std::to_string(i));
  EXPECT_TRUE(d.HasSection("new299"));
  EXPECT_TRUE(d.HasSection("SEC2999PART"));
}

TEST(ProfileDocument, OnlyLinesThatStartWithABracketAreSections) {
  // "[" after other text, after a NUL or after a stray CR starts no section; blanks before it
  // do not matter, nor does a missing "]" or a missing line end.
  const std::string text = std::string(
      "pre=[x]\n[A]\nv=[B]\nw= [C]\nx[D]=1\n\0[E]\n\r[F]\n  \t[ G ]\nk=g\n[H\nh=1\n[Last]", 68);
  Document d = Document::Parse(text);
  for (const char* missing : {"x", "B", "C", "D", "E", "F"}) EXPECT_FALSE(d.HasSection(missing)) << missing;
  std::vector<KeyView> a = d.Keys("A");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].value, "[B]");
  EXPECT_EQ(a[2].name, "x[D]");
  EXPECT_EQ(d.Value("g", "K"), "g");
  EXPECT_EQ(d.Value("H", "h"), "1");
  EXPECT_TRUE(d.HasSection("last"));
  EXPECT_TRUE(d.Keys("Last").empty());
  d.Set("Last", "n", "1");
  EXPECT_EQ(d.Text(), "pre=[x]\r\n[A]\r\nv=[B]\r\nw= [C]\r\nx[D]=1\r\n\0[E]\r\n\r[F]\r\n  \t[ G ]\r\nk=g\r\n"
                                  "[H\r\nh=1\r\n[Last]\r\nn= 1\r\n"s);
}

TEST(ProfileFile, LargeFilesOfManySectionsAreIndexedWhole) {
  // Files large enough that the index of their sections is kept in large arrays, with more
  // sections, and longer names, than the size of the file suggests: every section is found, a
  // change reaches the right one, and the rest goes out as it was read.
  struct Case {
    const char* what;
    std::string (*section)(int i);
    int count;
  };
  const Case cases[] = {
      {"many short sections", [](int i) { return "[S" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n"; },
       120000},
      {"long names", [](int i) { return "[" + std::string(200, 'n') + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n"; },
       20000},
      {"sections of many keys",
       [](int i) {
         std::string s = "[Entry" + std::to_string(i) + "]\r\n";
         for (int k = 0; k < 12; ++k) s += "Key" + std::to_string(k) + "      = value " + std::to_string(i) + "\r\n";
         return s;
       },
       12000},
  };
  TempDir dir;
  const std::string path = (dir / "sections.INI").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (int i = 0; i < c.count; ++i) text += c.section(i);
    writeFile(path, text);
    File f(path);
    const std::string last = c.section(c.count - 1);
    const std::string lastName = last.substr(1, last.find(']') - 1);
    ASSERT_EQ(f.document().SectionCount(), size_t(c.count) + 1);
    for (int i : {0, 1, c.count / 2, c.count - 1}) {
      const std::string s = c.section(i);
      const std::string name = s.substr(1, s.find(']') - 1);
      EXPECT_TRUE(f.document().HasSection(name)) << name;
      EXPECT_EQ(f.document().Keys(name).size(), size_t(std::count(s.begin(), s.end(), '=')));
    }
    EXPECT_FALSE(f.document().HasSection("S" + std::to_string(c.count)));
    f.WriteKey(lastName, "Added", "yes");
    ASSERT_TRUE(f.Flush());
    std::string expected = text;
    expected += last.find("Key") != std::string::npos ? "Added      = yes\r\n" : "Added= yes\r\n";
    const std::string written = readFile(path);
    EXPECT_TRUE(written == expected) << "ends with: " << written.substr(written.size() - std::min<size_t>(written.size(), 200));
  }
}

TEST(ProfileFile, CodePageIsJudgedLineByLineInALargeFile) {
  // A large file of plain text with characters beyond ASCII near its start and end, in either
  // code page: each line is read as what it is, and written back as it was.
  TempDir dir;
  const std::string path = (dir / "big.INI").string();
  std::string text = "[A]\r\nFirst=Caf\xc3\xa9\r\n";
  for (int i = 0; i < 20000; ++i) text += "Key" + std::to_string(i) + "=value\r\n";
  for (const char* last : {"Name=Ren\xe9\r\n", "Name=Ren\xc3\xa9\r\n"}) {
    writeFile(path, text + last + "[B]\r\nk=1\r\n");
    File f(path);
    EXPECT_EQ(f.ReadKey("A", "First"), "Caf\xc3\xa9");
    EXPECT_EQ(f.ReadKey("A", "Name"), "Ren\xc3\xa9");
    EXPECT_EQ(f.ReadKey("A", "Key19999"), "value");
    f.WriteKey("A", "Key0", "changed");
    f.WriteKey("B", "k", "2");
    ASSERT_TRUE(f.Flush());
    std::string expected = text + last + "[B]\r\nk= 2\r\n";
    expected.replace(expected.find("Key0=value"), 10, "Key0= changed");
    EXPECT_EQ(readFile(path), expected);
  }
}

namespace {

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Whether another open of the file could lock it now (false while a replace holds it).
bool Lockable(const std::filesystem::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

bool FileSystemMakesUnnamedFiles(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

TEST(ProfileFile, ATemporaryHasNoNameWhileItIsWrittenAndIsHeldOnceNamed) {
  // Killed while it writes, a replace leaves nothing behind; named for the moment before it takes
  // the file's place, the temporary is held, so no clean-up takes it from a replace that runs.
  TempDir dir;
  if (!FileSystemMakesUnnamedFiles(dir.path())) GTEST_SKIP() << "the file system makes no unnamed files";
  const std::string path = (dir / "c.INI").string();
  writeFile(path, "old");
  struct Seen {
    std::string path;
    std::vector<std::string> names;
    bool lockable = true;
  } seen;
  auto verify = [](const std::string& temp, void* context) {
    Seen& s = *static_cast<Seen*>(context);
    s.path = temp;
    s.lockable = Lockable(temp);
    RemoveStaleTemporaries(std::filesystem::path(temp).parent_path() / "c.INI");
    s.names = NamesIn(std::filesystem::path(temp).parent_path());
    return true;
  };
  std::vector<std::string> whileWriting;
  ASSERT_TRUE(ReplaceWith(
      path, 9,
      [&](const std::function<bool(std::string_view)>& out) {
        whileWriting = NamesIn(dir.path());
        return out("new bytes");
      },
      nullptr, verify, &seen));
  EXPECT_EQ(whileWriting, std::vector<std::string>{"c.INI"});
  const std::string name = std::filesystem::path(seen.path).filename().string();
  EXPECT_EQ(name.size(), 13u) << name;
  EXPECT_EQ(name.substr(0, 7), ".c.INI.") << name;
  EXPECT_FALSE(seen.lockable);
  EXPECT_EQ(seen.names, (std::vector<std::string>{name, "c.INI"}));  // the held one stayed
  EXPECT_EQ(readFile(path), "new bytes");
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"c.INI"});
}

TEST(ProfileFile, StaleTemporariesOfTheFileAreRemovedAndNothingElse) {
  TempDir dir;
  writeFile(dir / "c.INI", "file");
  const std::vector<std::string> stale = {".c.INI.aB3xY9", ".c.INI.000000"};
  const std::vector<std::string> kept = {".c.INI.abc", ".c.INI.abcdefg", ".c.INI.ab-cd!", ".d.INI.abcdef",
                                         "c.INI.abcdef", ".c.INI.held00", "c.INI"};
  for (const std::string& name : stale) writeFile(dir / name, "left by a killed save");
  for (const std::string& name : kept) writeFile(dir / name, "kept");
  std::filesystem::create_directory(dir / ".c.INI.folder");
  // A temporary that a running replace holds.
  const int held = ::open((dir / ".c.INI.held00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Reached through a link in another folder: the file's own folder is cleaned.
  TempDir other;
  std::filesystem::create_symlink(dir / "c.INI", other / "link.INI");
  RemoveStaleTemporaries((other / "link.INI").string());
  ::close(held);
  std::vector<std::string> expected = kept;
  expected.push_back(".c.INI.folder");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(dir.path()), expected);
  RemoveStaleTemporaries((dir / "missing" / "c.INI").string());  // no folder: nothing to do
}

TEST(ProfileFile, AFullFileSystemFailsTheReplaceAndKeepsTheOldFile) {
  FaultReset reset;
  vyro::test::SmallFileSystem fs(256 * 1024);
  const std::string path = (fs / "c.INI").string();
  const std::string old = "[A]\r\nk=old\r\n";
  writeFile(path, old);
  if (fs.mounted())
    fs.Fill();
  else
    faults::FailNextReplaces(faults::Step::Write);
  std::string error;
  EXPECT_FALSE(WriteKey(path, "A", "k", std::string(64 * 1024, 'n'), &error));
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(readFile(path), old);
  std::vector<std::string> expected = {"c.INI"};
  if (fs.mounted()) expected.push_back("filler");
  EXPECT_EQ(NamesIn(fs.path()), expected);
}

TEST(ProfileFile, AFileTheUserMayNotWriteIsNeverReplaced) {
  // The folder may be written, the file not: the rename that replaces it would go around its
  // mode. The super-user is held to the permission bits as an ordinary user is.
  struct Case {
    uid_t owner;  // the file's owner; another user's only where this process may give files away
    mode_t mode;
    bool replaced;
  };
  const uid_t me = ::geteuid();
  std::vector<Case> cases = {{me, 0644, true}, {me, 0444, false}, {me, 0400, false}, {me, 0200, true}};
  if (me == 0) {
    cases.push_back({4242, 0644, false});
    cases.push_back({4242, 0646, true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "owner " << c.owner << " mode " << std::oct << c.mode);
    TempDir dir;
    const std::string path = (dir / "c.INI").string();
    const std::string old = "[A]\r\nk=old\r\n";
    writeFile(path, old);
    if (c.owner != me) {
      ASSERT_EQ(::chown(path.c_str(), c.owner, 4242), 0);
    }
    ::chmod(path.c_str(), c.mode);
    EXPECT_EQ(UserMayWrite(path), c.replaced);
    std::string error;
    EXPECT_EQ(WriteKey(path, "A", "k", "new", &error), c.replaced) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_uid, c.owner);
    if (c.replaced) continue;
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(readFile(path), old);
    EXPECT_FALSE(CanWrite(path));
    File f(path);
    f.WriteKey("A", "k", "new");
    EXPECT_FALSE(f.Flush());
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"c.INI"});
  }
}

namespace {

// The keys of every section of `doc` as strings, by section number: through the look-ups, or
// through a reader.
using AllKeys = std::vector<std::vector<std::pair<std::string, std::string>>>;
AllKeys KeysOf(const Document& doc) {
  AllKeys all;
  std::vector<KeyView> keys;
  for (size_t i = 0; i < doc.SectionCount(); ++i) {
    doc.KeysAt(i, keys);
    all.emplace_back();
    for (const KeyView& k : keys) all.back().emplace_back(k.name, k.value);
  }
  return all;
}
AllKeys ReaderKeysOf(const Document& doc, bool backwards = false) {
  AllKeys all(doc.SectionCount());
  Document::Reader reader(doc);
  std::vector<KeyView> keys;
  for (size_t n = 0; n < doc.SectionCount(); ++n) {
    const size_t i = backwards ? doc.SectionCount() - 1 - n : n;
    reader.KeysAt(i, keys);
    for (const KeyView& k : keys) all[i].emplace_back(k.name, k.value);
  }
  return all;
}

}  // namespace

TEST(ProfileFile, AFileIsReadAndWrittenAsTheSameTextInMemoryWouldBe) {
  // A file's document holds its headers only and reads its lines from the file; whatever the
  // line ends, code pages, NULs and line lengths, it reads, writes back and changes as the
  // document of the same text in memory does.
  const std::string longValue(300 * 1024, 'v');
  const std::string longBlanks(200 * 1024, ' ');
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"CR LF throughout", "[A]\r\nk=1\r\nl = 2 \r\n\r\n[B]\r\nm=3\r\n"},
      {"LF alone, a stray CR and no end on the last line", "x\n[A]\nk=1\r\nl=2\nq=\r\r\n[B]\r\nz=9\r\nlast"},
      {"a header without a line end", "[A]\r\nk=1\r\n[Last]"},
      {"a last line ending in CR alone", "[A]\r\nk=1\r"},
      {"a byte-order mark and lines before any section", "\xEF\xBB\xBF" "pre=1\r\n[A]\r\nk=v\r\n"},
      {"NULs and old code pages", "[A]\r\nk=ab\0cd\r\nn=Ren\xe9\r\n\0\0\r\n[Caf\xe9]\0 x\r\nj=\xc3\xa9\r\n"s},
      {"brackets that start no section", "pre=[x]\n[A]\nv=[B]\n\0[E]\n\r[F]\n  \t[ G ]\nk=g\n[H\nh=1\n"s},
      {"a value longer than the piece read at once",
       "[A]\r\nk=1\r\nlong=" + longValue + "\r\n[B]\r\nx=[y]" + longValue + "\xe9\r\n[C]\r\nc=1\r\n"},
      {"a header after a long run of blanks", "[A]\r\nk=1\r\n" + longBlanks + "[B]\r\nb=2\r\n"},
      {"a long line of blanks that is no header", "[A]\r\nk=1\r\n" + longBlanks + "x[B]\r\nb=2\r\n"},
      {"a long header", "[A]\r\nk=1\r\n[" + longValue + "]\r\nb=2\r\n"},
      {"nothing", ""},
  };
  // A LF alone at every place of the eight bytes taken at once, among lines that end in CR LF.
  std::vector<std::pair<std::string, std::string>> shifted;
  for (int shift = 0; shift < 9; ++shift) {
    std::string t = "[A]\r\n" + std::string(size_t(shift), 'p') + "=1\r\n";
    for (int i = 0; i < 40; ++i) t += "key" + std::to_string(i) + "=value\r\n";
    shifted.emplace_back("a LF alone after " + std::to_string(shift), t + "lf=1\nend=1\r\n[B]\r\nb=1\r\n");
  }
  std::vector<std::pair<std::string, std::string>> all(texts.begin(), texts.end());
  all.insert(all.end(), shifted.begin(), shifted.end());
  for (const auto& [what, text] : all) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string path = (dir / "c.INI").string();
    writeFile(path, text);
    File f(path);
    ASSERT_TRUE(f.existed());
    const Document memory = Document::Parse(text);
    ASSERT_EQ(f.document().SectionCount(), memory.SectionCount());
    EXPECT_EQ(f.document().TextSize(), memory.TextSize());
    EXPECT_TRUE(f.document().Text() == memory.Text());
    if (text.find("lf=1\n") != std::string::npos) {
      EXPECT_NE(memory.Text().find("lf=1\r\nend=1\r\n"), std::string::npos);
    }
    const AllKeys keys = KeysOf(memory);
    EXPECT_TRUE(ReaderKeysOf(f.document()) == keys);
    EXPECT_TRUE(ReaderKeysOf(f.document(), true) == keys);
    EXPECT_TRUE(ReaderKeysOf(memory) == keys);
    EXPECT_TRUE(KeysOf(f.document()) == keys);

    // A change in one section, and a new one: the rest goes out as it was read.
    Document changed = Document::Parse(text);
    changed.Set("A", "k", "changed");
    changed.Set("New", "n", "1");
    f.WriteKey("A", "k", "changed");
    f.WriteKey("New", "n", "1");
    ASSERT_TRUE(f.Flush());
    EXPECT_TRUE(readFile(path) == changed.Text());
  }
}

// A reader gives the keys as the file holds their bytes too, in the order and number of their
// reading: a line in another code page (a file name that is not UTF-8) gives its bytes, not their
// Windows-1252 reading; so in a document read from a file, in one parsed from memory, and in a
// section changed since (its other lines as read, a line set anew as written).
TEST(ProfileFile, AReaderGivesTheKeysAsTheFileHoldsTheirBytes) {
  const std::string text =
      "[Movie1Main]\r\nMovieName=bad\xff\xfename.wav\r\nnot a key\r\nPath=/caf\xc3\xa9/\r\nNotes=x\0\xe9\r\n"
      "AltName=Ren\xe9\r\n"s;
  const std::vector<std::pair<std::string, std::string>> read = {
      {"MovieName", "bad\xc3\xbf\xc3\xbename.wav"}, {"Path", "/caf\xc3\xa9/"}, {"Notes", "x"}, {"AltName", "Ren\xc3\xa9"}};
  const std::vector<std::pair<std::string, std::string>> bytes = {
      {"MovieName", "bad\xff\xfename.wav"}, {"Path", "/caf\xc3\xa9/"}, {"Notes", "x"}, {"AltName", "Ren\xe9"}};
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  writeFile(path, text);
  File file(path);
  Document memory = Document::Parse(text);
  Document changed = Document::Parse(text);
  changed.Set("Movie1Main", "AltName", "Zo\xc3\xab");
  auto pairs = [](const std::vector<KeyView>& keys) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const KeyView& k : keys) out.emplace_back(k.name, k.value);
    return out;
  };
  for (const auto& [what, doc] : {std::pair<const char*, const Document*>{"file", &file.document()},
                                  {"memory", &memory}, {"changed", &changed}}) {
    SCOPED_TRACE(what);
    Document::Reader reader(*doc);
    const size_t section = reader.SectionIndex("Movie1Main");
    std::vector<KeyView> keys;
    reader.KeysAt(section, keys);
    auto expectRead = read, expectBytes = bytes;
    if (doc == &changed) expectRead.back().second = expectBytes.back().second = "Zo\xc3\xab";
    EXPECT_EQ(pairs(keys), expectRead);
    reader.KeysAsReadAt(section, keys);
    EXPECT_EQ(pairs(keys), expectBytes);
    reader.KeysAsReadAt(Document::npos, keys);
    EXPECT_TRUE(keys.empty());
  }
}

TEST(ProfileFile, ReadersOnSeveralThreadsReadWhileTheDocumentIsWrittenOut) {
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i);
    text += "[S" + n + "]\r\nk=" + n + "\r\n" + (i % 100 == 0 ? "w=Ren\xe9\r\n" : "") +
            (i % 500 == 0 ? "long=" + std::string(150 * 1024, 'x') + "\r\n" : "") + "\r\n";
  }
  writeFile(path, text);
  File f(path);
  f.WriteKey("S7", "k", "seven");
  const AllKeys expected = KeysOf(Document::Parse(readFile(path)));
  std::vector<AllKeys> seen(4);
  std::vector<std::thread> readers;
  for (size_t t = 0; t < seen.size(); ++t)
    readers.emplace_back([&, t] { seen[t] = ReaderKeysOf(f.document(), t % 2 == 1); });
  const std::string copy = (dir / "copy.INI").string();
  EXPECT_TRUE(ReplaceFile(copy, f.document()));
  for (std::thread& r : readers) r.join();
  AllKeys changed = expected;
  changed[8][0].second = "seven";  // section 8 is [S7] (section 0 holds the lines before any)
  for (const AllKeys& s : seen) EXPECT_TRUE(s == changed);
  std::string written = text;
  written.replace(written.find("[S7]\r\nk=7"), 9, "[S7]\r\nk= seven");
  EXPECT_TRUE(readFile(copy) == written);
}

TEST(ProfileFile, AFileChangedInPlaceSinceItWasReadIsNotWrittenBack) {
  // Its unchanged sections would be copied from the changed file: the write-back fails and the
  // file stays as the other program left it. (A change is seen by the file's size and time.)
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  writeFile(path, "[A]\r\nk=1\r\n[B]\r\nm=2\r\n");
  File f(path);
  f.WriteKey("A", "k", "2");
  std::ofstream(path, std::ios::binary | std::ios::app) << "[C]\r\nn=3\r\n";
  std::string error;
  EXPECT_FALSE(f.Flush(&error));
  EXPECT_NE(error.find("was changed by another program"), std::string::npos) << error;
  EXPECT_EQ(readFile(path), "[A]\r\nk=1\r\n[B]\r\nm=2\r\n[C]\r\nn=3\r\n");
}

TEST(ProfileDocument, AKeyThatAlreadyReadsTheValueIsLeftAsItWasRead) {
  // What a key line reads back is the value up to a NUL, CR and LF as blanks, trimmed.
  Document d = Document::Parse("[A]\r\nk =  v \r\nn=\0x\r\nm=a b\r\n"s);
  const std::string before = d.Text();
  EXPECT_FALSE(d.Set("a", "K", "v"));
  EXPECT_FALSE(d.Set("A", "k", " v "));
  EXPECT_FALSE(d.Set("A", "n", ""));
  EXPECT_FALSE(d.Set("A", "m", "a\nb"));
  EXPECT_EQ(d.Text(), before);
  EXPECT_TRUE(d.Set("A", "k", "w"));
  EXPECT_TRUE(d.Set("A", "gone", ""));  // a missing key is no empty one
  EXPECT_EQ(d.Text(), "[A]\r\nk = w\r\nn=\0x\r\nm=a b\r\ngone= \r\n"s);
}

TEST(ProfileFile, ASingleKeyWriteThatChangesNothingLeavesTheFileAlone) {
  TempDir dir;
  const std::string path = (dir / "c.INI").string();
  writeFile(path, "[Vyro]\nDefaultStartupVid=\n");
  struct stat before {}, after {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_TRUE(WriteKey(path, "Vyro", "DefaultStartupVid", ""));
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(readFile(path), "[Vyro]\nDefaultStartupVid=\n");
  // A file the user may not write still answers that it cannot be written.
  {
    ::chmod(path.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(WriteKey(path, "Vyro", "DefaultStartupVid", "", &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  }
}

// Links as the kernel's rule for protected links follows them: in a folder open to all (sticky
// and writable by everyone, as /tmp), another user's link is followed only when that user owns
// the folder; the user's own links, and links in other folders, are followed. Every link of a
// chain is held to the rule. A link not followed writes nothing anywhere.
TEST(ProfileFile, AnotherUsersLinkInAFolderOpenToAllIsNotFollowed) {
  const uid_t self = ::geteuid();
  const uid_t other = vyro::test::kOtherUser;
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    std::vector<uid_t> links;  // the owners of the links, from the name written on to the file
    bool followed;
  };
  // The rule's cases are the path walk's (tests/platform/paths): here, that every write follows it.
  const Case cases[] = {
      {"another user's link in a folder open to all", 01777, self, {other}, false},
      {"the user's own link there", 01777, self, {self}, true},
      {"the user's link to another user's link", 01777, self, {self, other}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::filesystem::path secret = dir / "private.INI";
    writeFile(secret, "[Mine]\r\nkey=private\r\n");
    const std::filesystem::path shared = dir / "shared";
    vyro::test::makeSharedFolder(shared);
    // The chain: coll.INI, hop1.INI, ... the last of them to the private file.
    std::vector<std::filesystem::path> names;
    for (size_t i = 0; i < c.links.size(); ++i)
      names.push_back(shared / (i == 0 ? "coll.INI" : "hop" + std::to_string(i) + ".INI"));
    for (size_t i = 0; i < names.size(); ++i)
      if (!vyro::test::linkOfUser(names[i], i + 1 < names.size() ? names[i + 1] : secret, c.links[i]))
        GTEST_SKIP() << "links can be given to another user only by the super-user";
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, gid_t(c.folderOwner)), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);  // chown drops the sticky bit on some systems

    const std::string path = names.front().string();
    EXPECT_EQ(CanWrite(path), c.followed);
    std::string error;
    EXPECT_EQ(UserMayWrite(path, &error), c.followed) << error;
    error.clear();
    EXPECT_EQ(ReplaceFile(path, "[Saved]\r\nkey=saved\r\n", &error), c.followed) << error;
    if (c.followed) {
      EXPECT_EQ(readFile(secret), "[Saved]\r\nkey=saved\r\n");
    } else {
      EXPECT_EQ(readFile(secret), "[Mine]\r\nkey=private\r\n");
      // The message names the link that is not followed, and where it leads.
      const size_t hop = size_t(std::find(c.links.begin(), c.links.end(), other) - c.links.begin());
      const std::string leads = (hop + 1 < names.size() ? names[hop + 1] : secret).string();
      EXPECT_NE(error.find(names[hop].string() + " is another user's link to " + leads), std::string::npos)
          << error;
      EXPECT_FALSE(WriteKey(path, "Mine", "key", "changed"));
      EXPECT_EQ(readFile(secret), "[Mine]\r\nkey=private\r\n");
    }
    // The links stay links, and no temporary is left beside any of them.
    for (const auto& name : names) EXPECT_TRUE(std::filesystem::is_symlink(name)) << name;
    std::vector<std::string> left;
    for (const auto& folder : {dir.path(), shared})
      for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().front() == '.') left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

// The same rule for a link among the folders of the path: another user's link in a folder open to
// all, made a folder name that leads into the user's private folder, is not followed by any write
// (the replace of a file, a tool's file, the check before a save, the removal of stale
// temporaries), whatever the kernel's own rule says; the message names the link and where it
// leads. Links that the rule follows lead the write into the folder they name.
TEST(ProfileFile, AnotherUsersLinkAmongTheFoldersOfThePathIsNotFollowed) {
  namespace fs = std::filesystem;
  const uid_t self = ::geteuid();
  const uid_t other = vyro::test::kOtherUser;
  const vyro::test::LinkCase cases[] = {
      {"another user's folder link in a folder open to all", {{"shared/dir", "@/private", other}},
       "shared/dir/notes.INI", 01777, self, "shared/dir", "@/private"},
      {"the user's own folder link there", {{"shared/dir", "@/private", self}}, "shared/dir/notes.INI", 01777,
       self, nullptr, nullptr},
      {"another user's link in a folder that is not sticky", {{"shared/dir", "@/private", other}},
       "shared/sub/../dir/notes.INI", 0777, self, nullptr, nullptr},
  };
  const std::string mine = "[Mine]\r\nkey=private\r\n";
  for (const vyro::test::LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto at = [&](const std::string& text) { return vyro::test::InFolder(dir.path().string(), text); };
    if (!vyro::test::MakeLinkScene(dir.path(), c)) GTEST_SKIP() << "links can be given to another user only by the super-user";
    const fs::path secret = dir / "private" / "notes.INI";
    writeFile(secret, mine);
    const fs::path stale = dir / "private" / ".tool.abc123";  // a tool's temporary that nobody holds
    writeFile(stale, "");
    const fs::path shared = dir / "shared";
    const std::string path = (dir / c.path).string();

    std::string error;
    EXPECT_EQ(UserMayWrite(path, &error), !c.refused) << error;
    EXPECT_EQ(CanWrite(path), !c.refused);
    std::string replaceError, toolError;
    const bool replaced = ReplaceFile(path, "[Saved]\r\nkey=saved\r\n", &replaceError);
    const bool toolWrote = ReplaceWithTemporary(
        path, ".tool.", [](const std::function<bool(std::string_view)>& sink) { return sink("[Tool]\r\n"); },
        &toolError);
    EXPECT_EQ(WriteKey(path, "Mine", "key", "changed"), !c.refused);
    RemoveStaleTemporariesIn((dir / c.path).parent_path().string(), ".tool.");
    if (c.refused) {
      EXPECT_FALSE(replaced);
      EXPECT_FALSE(toolWrote);
      const std::string named = (dir / c.refused).string() + " is another user's link to " + at(c.leads);
      for (const std::string& why : {error, replaceError, toolError})
        EXPECT_NE(why.find(named), std::string::npos) << why;
      EXPECT_EQ(readFile(secret), mine);
      EXPECT_TRUE(fs::exists(stale));
    } else {
      EXPECT_TRUE(replaced) << replaceError;
      EXPECT_TRUE(toolWrote) << toolError;
      EXPECT_EQ(readFile(secret), "[Tool]\r\n[Mine]\r\nkey= changed\r\n");
      EXPECT_FALSE(fs::exists(stale));
    }
    // The links stay links, and nothing is left in the folders.
    for (const vyro::test::LinkOf& l : c.links) EXPECT_TRUE(fs::is_symlink(dir / l.name)) << l.name;
    std::vector<std::string> left;
    for (const fs::path& folder : {dir / "private", shared, shared / "sub"})
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().front() == '.' && e.path() != stale) left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

// Between the walk of a save's path and the write, another user swaps a folder of the path that
// they own (in a folder open to all; the user saves into it) for their link to the user's private
// folder, which the kernel may follow. The write goes by the folder the walk held, never by its
// name again: moved aside, that folder gets the file; removed, the save fails as a save into a
// missing folder does. The private file keeps its bytes on every save path, and a single-key
// write reads the old file only where the walk went.
TEST(ProfileFile, AFolderOfThePathSwappedForALinkAfterTheWalkDoesNotMoveTheWrite) {
  namespace fs = std::filesystem;
  FaultReset reset;
  struct Writer {
    const char* what;  // also the value the write gives [Saved] by=
    std::function<bool(const std::string& path, std::string* error)> write;
  };
  const Writer writers[] = {
      {"bytes", [](const std::string& p, std::string* e) { return ReplaceFile(p, "[Saved]\r\nby=bytes\r\n", e); }},
      {"tool",
       [](const std::string& p, std::string* e) {
         return ReplaceWithTemporary(
             p, ".tool.", [](const std::function<bool(std::string_view)>& sink) { return sink("[Saved]\r\nby=tool\r\n"); },
             e);
       }},
      {"document",
       [](const std::string& p, std::string* e) {
         return ReplaceFile(p, Document::Parse("[Saved]\r\nby=document\r\n"), e);
       }},
      {"key", [](const std::string& p, std::string* e) { return WriteKey(p, "Saved", "by", "key", e); }},
  };
  const std::string mine = "[Mine]\r\nkey=private\r\n";
  for (const bool removed : {false, true}) {
    for (const Writer& w : writers) {
      SCOPED_TRACE(std::string(removed ? "the folder removed, " : "the folder moved aside, ") + w.what);
      TempDir dir;
      const fs::path secret = dir / "private";
      fs::create_directories(secret);
      ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
      writeFile(secret / "notes.INI", mine);
      const fs::path shared = dir / "shared";
      vyro::test::makeSharedFolder(shared);
      ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0) << "a folder open to all belongs to the super-user";
      const fs::path theirs = shared / "dir";
      fs::create_directories(theirs);
      ASSERT_EQ(::chmod(theirs.c_str(), 0777), 0);
      if (!removed) writeFile(theirs / "notes.INI", "[Shared]\r\nkey=shared\r\n");
      if (::chown(theirs.c_str(), vyro::test::kOtherUser, vyro::test::kOtherUser) != 0)
        GTEST_SKIP() << "a folder can be given to another user only by the super-user";

      bool swapped = false;
      faults::BeforeNextWrite([&] {
        if (removed) fs::remove(theirs);
        else fs::rename(theirs, shared / "moved");
        swapped = vyro::test::linkOfUser(theirs, secret);
      });
      std::string error;
      const bool wrote = w.write((theirs / "notes.INI").string(), &error);
      ASSERT_TRUE(swapped);

      EXPECT_EQ(readFile(secret / "notes.INI"), mine);
      EXPECT_EQ(fs::file_size(secret / "notes.INI"), mine.size());
      EXPECT_EQ(std::distance(fs::directory_iterator(secret), fs::directory_iterator()), 1);
      EXPECT_TRUE(fs::is_symlink(theirs));
      if (removed) {
        // The folder is gone: the file cannot be made in it.
        EXPECT_FALSE(wrote);
        EXPECT_EQ(error, "cannot create a temporary file in " + theirs.string() + ": " + std::strerror(ENOENT));
      } else {
        // The folder that was walked, under its new name, has the file.
        EXPECT_TRUE(wrote) << error;
        const std::string landed = (shared / "moved" / "notes.INI").string();
        EXPECT_EQ(ReadKey(landed, "Saved", "by"), w.what);
        EXPECT_EQ(ReadKey(landed, "Mine", "key"), "");
        if (std::string_view(w.what) == "key") {
          EXPECT_EQ(ReadKey(landed, "Shared", "key"), "shared");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(shared / "moved"), fs::directory_iterator()), 1);
      }
    }
  }
}
