#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/profile/profile.h"
#include "support/test_support.h"

using namespace vyro::profile;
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
  Document d = Document::Parse(std::string("[A]\r\nk=ab\0cd\r\nj=1\0=2\r\n", 22));
  EXPECT_EQ(d.Value("A", "k"), "ab");
  EXPECT_EQ(d.Value("A", "j"), "1");
}

TEST(ProfileDocument, TextKeepsLinesThatAreNoKeys) {
  const std::string text = "; leading note\r\n[A]\r\nnot a key\r\nk=v\r\n\r\n";
  EXPECT_EQ(Document::Parse(text).Text(), text);
}

TEST(ProfileFile, OldCodePageIsAcceptedAndUtf8Written) {
  // Windows-1252 e acute on disk; the new key lines up with the "=" of the key before it.
  EXPECT_EQ(readThenWrite("[User]\r\nUserName=Ren\xe9\r\n", "User", "UserName", "Ren\xc3\xa9",
                          "EMail", "x@y"),
            "[User]\r\nUserName=Ren\xc3\xa9\r\nEMail   = x@y\r\n");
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
  // CR LF, LF, a stray CR, NULs and a last line without an end: each line comes out as its
  // text up to a NUL, then CR LF, also around a rewritten key.
  const std::string text = std::string("x\r\n[A]\r\nk=1\r\nl=2\nm\0gone\r\nn\0\nq=\r\r\n[B]\r\nz=9\r\nlast", 47);
  const std::string expected = "x\r\n[A]\r\nk=1\r\nl=2\r\nm\r\nn\r\nq=\r\r\n[B]\r\nz=9\r\nlast\r\n";
  Document d = Document::Parse(text);
  EXPECT_EQ(d.Text(), expected);
  EXPECT_EQ(d.TextSize(), expected.size());
  d.Set("a", "L", "3");
  d.Set("B", "y", "8");
  EXPECT_EQ(d.Text(), "x\r\n[A]\r\nk=1\r\nl= 3\r\nm\r\nn\r\nq=\r\r\n[B]\r\nz=9\r\nlast\r\ny= 8\r\n");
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
  EXPECT_EQ(d.Text(), "pre=[x]\r\n[A]\r\nv=[B]\r\nw= [C]\r\nx[D]=1\r\n\r\n\r[F]\r\n  \t[ G ]\r\nk=g\r\n[H\r\nh=1\r\n"
                      "[Last]\r\nn= 1\r\n");
}

TEST(ProfileFile, CodePageIsJudgedOnTheWholeFile) {
  // A large file of plain text with one character beyond ASCII near its end: Windows-1252 or
  // UTF-8, the file is read as what it is.
  TempDir dir;
  const std::string path = (dir / "big.INI").string();
  std::string text = "[A]\r\n";
  for (int i = 0; i < 20000; ++i) text += "Key" + std::to_string(i) + "=value\r\n";
  writeFile(path, text + "Name=Ren\xe9\r\n");
  EXPECT_EQ(File(path).ReadKey("A", "Name"), "Ren\xc3\xa9");
  writeFile(path, text + "Name=Ren\xc3\xa9\r\n");
  EXPECT_EQ(File(path).ReadKey("A", "Name"), "Ren\xc3\xa9");
  EXPECT_EQ(File(path).ReadKey("A", "Key19999"), "value");
}
