#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "cd_drive.h"
#include "base/folders.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/profile/profile.h"
#include "platform/profile/small_file_system.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/error_log.h"
#include "store/file_analysis.h"
#include "store/main_window.h"
#include "store/message_window.h"
#include "support/test_support.h"

using namespace vyro;
using vyro::test::readFile;
using vyro::test::writeFile;

namespace {

class FakeMainWindow : public MainWindow {
 public:
  std::vector<std::string> captions;
  int firstRunShown = 0;
  void filList_AddItem(const std::string&) override {}
  int filList_ListIndex() override { return -1; }
  void lbl_Novid_SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void frmreq_ShowModal() override { ++firstRunShown; }
  void frmVyroWeb_ShowModal(const std::string&) override {}
  void Med_Preview_Pause() override {}
  void Med_Preview_SetAutoCodecDownload(bool) override {}
};

// The settings sections of a sound collection file, with LF line ends and unpadded keys as a
// hand-edited file may have them.
std::string Settings(int entries) {
  return "[Vyro]\nProgramVersion=Ver 2.0 - Rev - 1\nRunAs=CREATOR\nErrorLog=\nSoundCard=\n"
         "DefaultStartupVid=\nMoviesInGroup=" +
         std::to_string(entries) +
         "\nSupport=x\nDelayTimer=0\n"
         "[User]\nUserName=Unknown\nOrganisation=Unknown\nReplyTo=r\nEMail=me@home\nShowSplash=False\n"
         "MuteAtStart=True\nDisplayColor=9079296\nAcceptedAgreement=True\nTimesUsed=5\n"
         "[Fonts]\nFont=Courier\nSize=12\nColor=255\nStyle=Bold\n"
         "[Directories]\nJoinSaveAs=/j\nLoadFrom=/l\n"
         "[AudioAnimation]\nAutoAnimation=False\nAnimFullSC=False\nShowText=False\nRandom=False\nShowVids=False\n"
         "[Prefs]\nSkin=Zorph\nDefZoom=200\nLoopCol=True\nShowPlayList=False\nUseWMPfirst=True\n"
         "TitleDispClr=8421504\nLoopPreviews=False\nCDDBMode=True\n";
}

std::string Entry(int i, const std::string& name, const std::string& path) {
  const std::string n = std::to_string(i);
  return "[Movie" + n + "Main]\nMovieName=" + name + "\nPath=" + path +
         "\nOrderinplaylist=" + n +
         "\nNotes=notes " + n +
         "\nIsQT4=False\nPlaySpeed=20\nAltName=\nDispChange=False\nDSize=0\nXPos=0\nYPos=0\n"
         "IsTrueRM=False\nVSize=0\nIsHTML=False\nPanUp=0\nPanLeft=0\n"
         "[Movie" + n + "Audio]\nVolume=100\nBalance=900\n"
         "[Movie" + n + "Looping]\nLoopEnd=0\nLoopForever=False\nLoopOnce=False\nLoopStart=0\n"
         "DurationFrames=50\nDurationTime=2\n"
         "[Movie" + n + "Display]\nZoomLevel=200%\nResolution=320x240\nPlayFullScreen=False\nPlaysize=0\n"
         "Size=1000\nDisplaytext=False\nTexttoDisplay=\n";
}

std::string Clip(int i, const std::string& name, const std::string& path) {
  return "[AudMovie" + std::to_string(i) + "]\nMovieName=" + name + "\nMoviePath=" + path +
         "\nMoviePlayTime=2\nMovieSpeed=1\nPlayCount=3\nMovieZoom=100\nLoopEnd=0\nLoopStart=0\n"
         "PlayFullScreen=\nSize=0\nXPos=0\nYPos=0\n";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class CollectionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(dir_.path());
    folder_ = dir_.path().string() + "/";
    gMovies.Clear();
    gAudMovies.Clear();
    gSettings = Vyro2();
    gCollFile = kSettingsFileName;
    gStartupPending = false;
    ClearLastError();
    writeFile(dir_ / "a.mpg", std::string(1000, 'a'));
    writeFile(dir_ / "b.mpg", std::string(2000, 'b'));
    writeFile(dir_ / "anim.mpg", std::string(10, 'c'));
  }
  void TearDown() override {
    profile::faults::Reset();
    SetMainWindow(nullptr);
  }

  std::string Path(const std::string& name) { return folder_ + name; }
  std::string Log() { return readFile(dir_ / "VyroError.Log"); }
  // Loads `text` from a file of that content; true when the load ended the program.
  bool Load(const std::string& text, const std::string& name = "c.INI") {
    writeFile(dir_ / name, text);
    try {
      SubMain::LoadCollectionIni(Path(name));
    } catch (const dialogs::ProgramEnded&) {
      return true;
    }
    return false;
  }

  test::TempDir dir_;
  std::string folder_;
  dialogs::ScopedSimulation dialogs_;
  ScopedMessageCapture windows_;
};

// ---------------------------------------------------------------------------------------------
// Identification

TEST_F(CollectionFileTest, IdentificationNeedsEightKeysAndTheFifthNamedExactly) {
  const std::string good = Settings(0);
  struct Case {
    std::string text;
    bool valid;
    std::string version;
    bool flagAfter;  // the flag passed in is true
  };
  const std::vector<Case> cases = {
      {good, true, "Ver 2.0 - Rev - 1", true},
      {Replace(good, "Ver 2.0 - Rev - 1", "Ver 3.10"), true, "Ver 3.10", false},
      {Replace(good, "DelayTimer=0\n", "DelayTimer=0\nExtra=1\n"), false, "Unknown and Corrupt", false},
      {Replace(good, "DelayTimer=0\n", ""), false, "Unknown and Corrupt", false},
      {Replace(good, "DefaultStartupVid=", "defaultstartupvid="), false, "Unknown and Corrupt", true},
      {Replace(good, "DefaultStartupVid=", " DefaultStartupVid ="), true, "Ver 2.0 - Rev - 1", true},
      {Replace(good, "[Vyro]", "[Other]"), false, "Unknown and Corrupt", false},
  };
  for (const Case& c : cases) {
    writeFile(dir_ / "c.INI", c.text);
    EXPECT_EQ(SubMain::IsValidCollection(Path("c.INI")), c.valid) << c.text.substr(0, 200);
    bool flag = true;
    EXPECT_EQ(SubMain::GetCollectionVersion(Path("c.INI"), flag), c.version);
    EXPECT_EQ(flag, c.flagAfter) << c.version;
  }
  EXPECT_FALSE(SubMain::IsValidCollection(Path("absent.INI")));
}

// ---------------------------------------------------------------------------------------------
// Reader: numbered errors

TEST_F(CollectionFileTest, DamagedFilesEndTheProgramWithTheirNumberedReport) {
  const std::string entries = Settings(2) + Entry(1, "a.mpg", folder_) + Entry(2, "b.mpg", folder_);
  struct Case {
    std::string text;
    std::string heading;
    std::string logged;  // a part of the error log's record
  };
  const std::vector<Case> cases = {
      {"[Other]\nx=1\n", "<<ERR006>> - Vyro Initialisation Failure ",
       "<<ERR6>> - \"Failed to read the initialisation data - Close any other programs you may have open \""
       "and try again. Vyro requires that the INI file shipped with the product MUST be located"},
      {Replace(Settings(0), "DelayTimer=0\n", "DelayTimer=0\nNinth=1\n"),
       "<<ERR007>> - ITEMS Initialisation Failure ", "<<ERR7>> - The Initialisation data is corrupt. \r\n"},
      {Replace(Settings(0), "DefaultStartupVid=", "DefaultStartupVID="),
       "<<ERR0008>> - Default Initialisation Failure ", "<<ERR8>> - The Initialisation data is corrupt. 0 "},
      {Replace(entries, "MoviesInGroup=2", "MoviesInGroup=3"), "<<ERR033>> - Corrupt Descriptions Failure ",
       "Corrupt Movie Descriptions.  Please e-mail: "},
      {Replace(entries, "[Movie2Audio]", "[Movie2Sound]"), "<<ERR034>> - Corrupt Audio Failure ",
       "<<ERR034>> - Corrupt Audio Failure 0 "},
      {Replace(entries, "[Movie1Looping]", "[Movie1Loops]"), "<<ERR035>> - Corrupt Looping Failure ",
       "with Initialisation Error 035 as the subject header.\r\n<<ERR035>> - Corrupt Looping Failure 0 "},
      {Replace(entries, "[Movie2Display]", "[Movie2Show]"), "<<ERR036>> - Corrupt Display Failure ",
       "<<ERR036>> - Corrupt Display Failure 0 Corrupt Display Descriptions. "},
  };
  for (const Case& c : cases) {
    windows_.shown.clear();
    dialogs_->calls.clear();
    std::filesystem::remove(dir_ / "VyroError.Log");
    ClearLastError();
    ASSERT_TRUE(Load(c.text)) << c.heading;
    ASSERT_FALSE(windows_.shown.empty()) << c.heading;
    EXPECT_EQ(windows_.shown.back().heading, c.heading);
    EXPECT_EQ(windows_.shown.back().caption, "Vyroplex Viewer");
    EXPECT_NE(Log().find(c.logged), std::string::npos) << c.heading << "\n" << Log();
    // The fatal box comes after the window, then the end.
    ASSERT_GE(dialogs_->calls.size(), 2u);
    EXPECT_EQ(dialogs_->calls[dialogs_->calls.size() - 2].title, "Vyro Fatal Error");
    EXPECT_EQ(dialogs_->calls.back().kind, "End");
  }
}

TEST_F(CollectionFileTest, WriteBacksReachTheFileBeforeAFatalEnd) {
  const std::string text = Replace(Settings(1), "TimesUsed=5", "TimesUsed=7");
  ASSERT_TRUE(Load(text));  // MoviesInGroup 1 without entry sections: error 33
  EXPECT_EQ(profile::ReadKey(Path("c.INI"), "User", "TimesUsed"), "8");
}

TEST_F(CollectionFileTest, BadFilesGiveAReportOrACleanLoadAndAreNeverOverwritten) {
  // Files that are no collection at all: a numbered report and the end, and the file untouched.
  std::string noise;
  uint32_t seed = 12345;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise += char(seed >> 16);
  }
  const std::string sixtyFour(64, '\0');
  for (const std::string& text : {noise, sixtyFour, std::string("[Vyro]\r\nProgramVersion=Ver 2.0\r\n")}) {
    windows_.shown.clear();
    ASSERT_TRUE(Load(text));
    ASSERT_FALSE(windows_.shown.empty());
    EXPECT_NE(windows_.shown.back().heading.find("Initialisation Failure"), std::string::npos);
    EXPECT_EQ(readFile(dir_ / "c.INI"), text);
  }

  // A folder where the file should be: the same report, and the folder stays a folder.
  std::filesystem::create_directory(dir_ / "folder.INI");
  windows_.shown.clear();
  try {
    SubMain::LoadCollectionIni(Path("folder.INI"));
    ADD_FAILURE() << "a folder loaded as a collection";
  } catch (const dialogs::ProgramEnded&) {
  }
  ASSERT_FALSE(windows_.shown.empty());
  EXPECT_EQ(windows_.shown.back().heading, "<<ERR006>> - Vyro Initialisation Failure ");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.INI"));

  // Windows-1252 text is read as such.
  EXPECT_FALSE(Load(Replace(Settings(0), "EMail=me@home", "EMail=caf\xe9@home")));
  EXPECT_EQ(gSettings.EMail(), "caf\xc3\xa9@home");

  // A file cut off in the middle of a line loads what it has.
  const std::string settings = Settings(0);
  gSettings = Vyro2();
  EXPECT_FALSE(Load(settings.substr(0, settings.find("TitleDispClr=84") + 15)));
  EXPECT_EQ(gSettings.TitleDispClr(), "84");
  EXPECT_EQ(gSettings.SkinPath(), "Zorph");

  // Twenty thousand sections more than a collection has.
  std::string many = Settings(0);
  for (int i = 0; i < 20000; ++i) many += "[Extra" + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
  EXPECT_FALSE(Load(many));
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(gSettings.SkinPath(), "Zorph");
  EXPECT_NE(readFile(dir_ / "c.INI").find("[Extra19999]"), std::string::npos);
}

TEST_F(CollectionFileTest, MissingSettingsSectionsAreReportedAndTakeTheirDefaults) {
  std::string text = Settings(0);
  text = Replace(text, "[Fonts]\nFont=Courier\nSize=12\nColor=255\nStyle=Bold\n", "");
  text = Replace(text, "[Directories]\nJoinSaveAs=/j\nLoadFrom=/l\n", "");
  text = Replace(text,
                 "[AudioAnimation]\nAutoAnimation=False\nAnimFullSC=False\nShowText=False\nRandom=False\n"
                 "ShowVids=False\n",
                 "");
  text = Replace(text,
                 "[Prefs]\nSkin=Zorph\nDefZoom=200\nLoopCol=True\nShowPlayList=False\nUseWMPfirst=True\n"
                 "TitleDispClr=8421504\nLoopPreviews=False\nCDDBMode=True\n",
                 "");
  ASSERT_FALSE(Load(text));
  ASSERT_EQ(windows_.shown.size(), 2u);
  EXPECT_EQ(windows_.shown[0].heading, "<<ERR031>> - Font Read Failure ");
  EXPECT_EQ(windows_.shown[1].heading, "<<ERR031>> - Bmp Save Failure ");
  const std::string w =
      "Unable to write to disk or sharing violation (Non Fatal) - Please check the access rights.  Please e-mail: " +
      std::string(kSupportAddress) + " with Initialisation Error 031 as the subject header.\r\n";
  EXPECT_EQ(windows_.shown[0].message, w);
  const std::string log = Log();
  EXPECT_NE(log.find("<<ERR031>> - Fonts Read Failure Errc=" + w), std::string::npos) << log;
  // Reading a position of a missing section fails, and that failure is the current error after.
  EXPECT_NE(log.find("<<ERR031>> - Bmp Save Failure Errc=9 Erd=Subscript out of range" + w), std::string::npos);
  EXPECT_NE(log.find("<<ERR031>> - AudioAnimation Read Failure Errc=9 Erd=Subscript out of rangeINI Read Error"),
            std::string::npos);
  EXPECT_NE(log.find("with Initialisation Error 131 as the subject header."), std::string::npos);

  EXPECT_EQ(gSettings.TextFont().toString(), "Ariel");
  EXPECT_EQ(gSettings.TextSize().toString(), "10");
  EXPECT_EQ(gSettings.TextColor(), "&H00FF0000&");
  EXPECT_EQ(gSettings.TextStyle().toString(), "Regular");
  EXPECT_EQ(gSettings.LoadFrom(), dir_.path().string());
  EXPECT_TRUE(gSettings.CDAutoAnim() && gSettings.AnimMovRand() && gSettings.ShowVids());
  EXPECT_EQ(gSettings.DefZoom(), "100");
  EXPECT_EQ(gSettings.TitleDispClr(), "65280");
  EXPECT_TRUE(gSettings.ShowPlayList() && gSettings.LoopPreviews());
  EXPECT_FALSE(gSettings.UseWMPfirst() || gSettings.CDDBMode() || gSettings.LoopCol());

  // Every default but those of [Prefs] is written back; of [Prefs] only LoopCol.
  profile::File f(Path("c.INI"));
  EXPECT_EQ(f.ReadKey("Fonts", "Font"), "Ariel");
  EXPECT_EQ(f.ReadKey("Fonts", "Size"), "10");
  EXPECT_EQ(f.ReadKey("Directories", "JoinSaveAs"), dir_.path().string());
  EXPECT_EQ(f.ReadKey("AudioAnimation", "ShowVids"), "True");
  std::vector<profile::KeyView> prefs = f.document().Keys("Prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(prefs[0].name, "LoopCol");
  EXPECT_EQ(prefs[0].value, "False");
}

TEST_F(CollectionFileTest, MissingUserSectionIsNotReported) {
  std::string text = Replace(Settings(0),
                             "[User]\nUserName=Unknown\nOrganisation=Unknown\nReplyTo=r\nEMail=me@home\n"
                             "ShowSplash=False\nMuteAtStart=True\nDisplayColor=9079296\nAcceptedAgreement=True\n"
                             "TimesUsed=5\n",
                             "");
  ASSERT_FALSE(Load(text));
  EXPECT_TRUE(windows_.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "VyroError.Log"));
  profile::File f(Path("c.INI"));
  EXPECT_EQ(f.ReadKey("User", "EMail"), "Unknown");
  EXPECT_EQ(f.ReadKey("User", "MuteAtStart"), "False");
  EXPECT_EQ(f.ReadKey("User", "DisplayColor"), "&H00FF0000&");
  EXPECT_EQ(f.ReadKey("User", "AcceptedAgreement"), "True");
  EXPECT_EQ(f.ReadKey("User", "TimesUsed"), "1");
  EXPECT_EQ(gSettings.NoofUses(), 1);
  EXPECT_EQ(gSettings.UserName(), "Unknown");
  EXPECT_EQ(gSettings.ReplyTo(), kReplyToAddress);
}

// ---------------------------------------------------------------------------------------------
// Reader: values

TEST_F(CollectionFileTest, SettingsValuesAndTheRulesOfTheirDefaults) {
  struct Case {
    std::string from, to;  // a change to the sound file
    std::string section, key, fileValue;  // the key's value in the file after the load
    std::string property;  // the property's value after the load, by name
    std::string value;
  };
  const std::vector<Case> cases = {
      // Only a missing key or an empty value is unset: a one-character value is a value.
      {"Size=12", "Size=8", "Fonts", "Size", "8", "TextSize", "8"},
      {"Size=12", "Size=", "Fonts", "Size", "10", "TextSize", "10"},
      // Without Size the later keys move up a place: Color's value is taken as the size, and
      // the style, now unset, is written back by name over the style that is there.
      {"Size=12\n", "", "Fonts", "Style", "Regular", "TextSize", "255"},
      {"Color=255", "Color=0", "Fonts", "Color", "0", "TextColor", "0"},
      {"TimesUsed=5", "TimesUsed=0", "User", "TimesUsed", "1", "NoofUses", "1"},
      {"TimesUsed=5", "TimesUsed=lots", "User", "TimesUsed", "1", "NoofUses", "1"},
      {"TimesUsed=5", "TimesUsed=5", "User", "TimesUsed", "6", "NoofUses", "5"},
      {"MuteAtStart=True", "MuteAtStart= false ", "User", "MuteAtStart", "false", "MuteAtStart", "False"},
      {"MuteAtStart=True", "MuteAtStart=1", "User", "MuteAtStart", "False", "MuteAtStart", "False"},
      {"EMail=me@home", "EMail=", "User", "EMail", "Unknown", "EMail", "Unknown"},
      {"AutoAnimation=False", "AutoAnimation=yes", "AudioAnimation", "AutoAnimation", "True", "CDAutoAnim",
       "True"},
      {"LoopCol=True", "LoopCol=-1", "Prefs", "LoopCol", "False", "LoopCol", "False"},
      {"ShowPlayList=False", "ShowPlayList=-1", "Prefs", "ShowPlayList", "-1", "ShowPlayList", "True"},
      {"DefaultStartupVid=", "DefaultStartupVid=NO DEFAULT", "Vyro", "DefaultStartupVid", "NO DEFAULT",
       "DefaultStartupVid", ""},
      {"DefaultStartupVid=", "DefaultStartupVid=no default", "Vyro", "DefaultStartupVid", "no default",
       "DefaultStartupVid", "no default"},
      {"JoinSaveAs=/j", "JoinSaveAs=" + std::string(200, 'j'), "Directories", "JoinSaveAs",
       std::string(200, 'j'), "JoinSaveAs", std::string(200, 'j')},
      {"MoviesInGroup=0", "MoviesInGroup=abc", "Vyro", "MoviesInGroup", "abc", "MoviesInGroup", "-1"},
      {"MoviesInGroup=0", "MoviesInGroup=99999", "Vyro", "MoviesInGroup", "99999", "MoviesInGroup", "-1"},
      {"ProgramVersion=Ver 2.0 - Rev - 1", "ProgramVersion=Ver 9.9", "Vyro", "ProgramVersion", "Ver 9.9",
       "ProgramVersion", "Ver 2.0 - Rev - 1"},
  };
  for (const Case& c : cases) {
    gSettings = Vyro2();
    ASSERT_FALSE(Load(Replace(Settings(0), c.from, c.to))) << c.to;
    EXPECT_EQ(profile::ReadKey(Path("c.INI"), c.section, c.key), c.fileValue) << c.to;
    EXPECT_EQ(gSettings.Get(c.property).toString(), c.value) << c.to;
  }
}

TEST_F(CollectionFileTest, KeysAreTakenByPositionNotByName) {
  ASSERT_FALSE(Load(Replace(Settings(0), "Font=Courier\nSize=12\nColor=255\nStyle=Bold",
                            "A=Courier\nB=12\nC=255\nD=Bold")));
  EXPECT_EQ(gSettings.TextFont().toString(), "Courier");
  EXPECT_EQ(gSettings.TextStyle().toString(), "Bold");
  ASSERT_FALSE(Load(Replace(Settings(0), "Font=Courier\nSize=12", "Size=12\nFont=Courier")));
  EXPECT_EQ(gSettings.TextFont().toString(), "12");
  EXPECT_EQ(gSettings.TextSize().toString(), "Courier");
}

TEST_F(CollectionFileTest, FirstRunWindowOnlyForTheExactMarker) {
  FakeMainWindow window;
  SetMainWindow(&window);
  ASSERT_FALSE(Load(Replace(Settings(0), "Ver 2.0 - Rev - 1", "NOT RUN")));
  EXPECT_EQ(window.firstRunShown, 1);
  EXPECT_EQ(profile::ReadKey(Path("c.INI"), "Vyro", "ProgramVersion"), "Ver 2.0 - Rev - 1");
  ASSERT_FALSE(Load(Replace(Settings(0), "Ver 2.0 - Rev - 1", "not run")));
  EXPECT_EQ(window.firstRunShown, 1);
  EXPECT_EQ(gSettings.ProgramVersion(), "Ver 2.0 - Rev - 1");
}

TEST_F(CollectionFileTest, ErrorLogDefaultIsWrittenBackAndAFailureIsReported) {
  ASSERT_FALSE(Load(Settings(0)));
  EXPECT_EQ(gSettings.ErrorLog(), folder_ + "VyroError.Log");
  EXPECT_EQ(profile::ReadKey(Path("c.INI"), "Vyro", "ErrorLog"), folder_ + "VyroError.Log");
  EXPECT_TRUE(windows_.shown.empty());

  // A file that cannot be written: error 17, and the load goes on. (The default goes down with
  // the other settings' write-backs, in one write that fails; the second planned failure is not
  // needed.)
  const std::string text = Settings(0);
  writeFile(dir_ / "c.INI", text);
  profile::faults::FailNextReplaces(profile::faults::Step::Rename, 2);
  SubMain::LoadCollectionIni(Path("c.INI"));
  ASSERT_EQ(windows_.shown.size(), 1u);
  EXPECT_EQ(windows_.shown[0].heading, "<<ERR0017>> - ErrorLog  Failure ");
  EXPECT_NE(Log().find("<<ERR17>> - Unable to write to disk or sharing violation (Non Fatal)"), std::string::npos);
  EXPECT_EQ(readFile(dir_ / "c.INI"), text);  // the write-backs failed as a whole
  EXPECT_EQ(gSettings.NoofUses(), 5);
}

TEST_F(CollectionFileTest, ErrorLogDefaultOnAFullDiskGivesError17AndTheFileIsKept) {
  // The write of the default itself fails for want of room (a probe that makes an empty file
  // would still succeed): error 17, the load goes on, and the file stays as it was.
  test::SmallFileSystem fs(256 * 1024);
  const std::string path = (fs / "c.INI").string();
  const std::string text = Settings(1) + Entry(1, "a.mpg", folder_);
  writeFile(path, text);
  if (fs.mounted())
    fs.Fill();
  else
    profile::faults::FailNextReplaces(profile::faults::Step::Write, 2);
  SubMain::LoadCollectionIni(path);
  ASSERT_EQ(windows_.shown.size(), 1u);
  EXPECT_EQ(windows_.shown[0].heading, "<<ERR0017>> - ErrorLog  Failure ");
  EXPECT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(gSettings.NoofUses(), 5);
  EXPECT_EQ(readFile(path), text);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(fs.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"c.INI"};
  if (fs.mounted()) expected.push_back("filler");
  EXPECT_EQ(names, expected);
}

TEST_F(CollectionFileTest, AReadOnlyCollectionIsNeverReplaced) {
  // Mode 444 in a folder that may be written: the load reports error 17 for the error log default
  // and leaves the file as it was; with an error log named, its write-backs fail without a word.
  // A save and a single-key write fail too; the file, its mode and its folder stay as they were.
  const std::string unnamed = Settings(1) + Entry(1, "a.mpg", folder_);
  const std::string named = Replace(unnamed, "ErrorLog=", "ErrorLog=" + folder_ + "mine.log");
  for (const bool logNamed : {true, false}) {
    const std::string& text = logNamed ? named : unnamed;
    std::filesystem::remove(dir_ / "c.INI");
    writeFile(dir_ / "c.INI", text);
    ::chmod(Path("c.INI").c_str(), 0444);
    windows_.shown.clear();
    gMovies.Clear();
    SubMain::LoadCollectionIni(Path("c.INI"));
    EXPECT_EQ(gMovies.Count(), 1);
    if (logNamed) {
      EXPECT_TRUE(windows_.shown.empty());
    } else {
      ASSERT_EQ(windows_.shown.size(), 1u);
      EXPECT_EQ(windows_.shown[0].heading, "<<ERR0017>> - ErrorLog  Failure ");
    }
    EXPECT_EQ(readFile(dir_ / "c.INI"), text);
  }
  gSettings.IsDirty(true);
  EXPECT_FALSE(SubMain::WriteINI(folder_, "c.INI"));
  EXPECT_TRUE(gSettings.IsDirty());
  EXPECT_NE(Log().find("<<Warning003>> >> - WriteINI - Failed to write"), std::string::npos) << Log();
  EXPECT_NE(Log().find("is read-only"), std::string::npos) << Log();
  EXPECT_FALSE(INIModule::WriteIniKey("Vyro", "DefaultStartupVid", "", Path("c.INI")));
  EXPECT_EQ(readFile(dir_ / "c.INI"), unnamed);
  struct stat st {};
  ASSERT_EQ(::stat(Path("c.INI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator()),
            5);  // three media files, the collection and the error log: no temporary file left
}

// A file name that is not UTF-8 (Linux names are bytes) is saved as its bytes and read back as
// those bytes, the name of an entry and of an animation clip, in the collection's folder and in a
// folder whose own name is not UTF-8; a save of what was read writes the same file. A line of an old
// file in Windows-1252 whose reading names a file is read so, as every such line is.
TEST_F(CollectionFileTest, NamesThatAreNotUtf8AreSavedAndReadBackAsTheirBytes) {
  const std::string bad = "bad\xff\xfename.wav", oddFolder = Path("dir\xe9\xff/");
  std::filesystem::create_directory(oddFolder);
  for (const std::string& f : {Path(bad), oddFolder + bad, oddFolder + "clip\x80.mpg", Path("Caf\xc3\xa9.mpg")})
    writeFile(f, std::string(100, 'x'));
  const std::vector<std::pair<std::string, std::string>> names = {{folder_, bad}, {oddFolder, bad}, {folder_, "a.mpg"}};
  for (const auto& [folder, name] : names) {
    Movie m;
    m.Path(folder);
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  AudMovies clip;
  clip.Path(oddFolder);
  clip.MovieName("clip\x80.mpg");
  gAudMovies.Add(std::move(clip));
  ASSERT_TRUE(SubMain::WriteINI(folder_, "c.INI"));
  // The lines that name the files, as the save writes them and as a save of what was read writes
  // them again.
  const std::string nameLines = "MovieName       = " + bad + "\r\nPath            = " + folder_ + "\r\n";
  const std::string oddLines = "MovieName       = " + bad + "\r\nPath            = " + oddFolder + "\r\n";
  const std::string clipLines = "MovieName       = clip\x80.mpg\r\nMoviePath       = " + oddFolder + "\r\n";
  auto holdsTheNames = [&](const std::string& file) {
    const std::string saved = readFile(dir_ / file);
    for (const std::string& lines : {nameLines, oddLines, clipLines})
      EXPECT_NE(saved.find(lines), std::string::npos) << file << " lacks " << testing::PrintToString(lines);
  };
  holdsTheNames("c.INI");

  gMovies.Clear();
  gAudMovies.Clear();
  SubMain::LoadCollectionIni(Path("c.INI"));
  ASSERT_EQ(gMovies.Count(), 3) << Log();
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(gMovies(i).Path(), names[size_t(i - 1)].first) << i;
    EXPECT_EQ(gMovies(i).MovieName(), names[size_t(i - 1)].second) << i;
    EXPECT_EQ(gMovies(i).Size(), i == 3 ? "1000" : "100") << i;  // the file was found and looked into
  }
  ASSERT_EQ(gAudMovies.Count(), 1) << Log();
  EXPECT_EQ(gAudMovies(1).Path(), oddFolder);
  EXPECT_EQ(gAudMovies(1).MovieName(), "clip\x80.mpg");
  ASSERT_TRUE(SubMain::WriteINI(folder_, "again.INI"));
  holdsTheNames("again.INI");

  // An old file's name in Windows-1252: its reading names the file.
  gMovies.Clear();
  gAudMovies.Clear();
  EXPECT_FALSE(Load(Settings(1) + Entry(1, "Caf\xe9.mpg", folder_)));
  ASSERT_EQ(gMovies.Count(), 1) << Log();
  EXPECT_EQ(gMovies(1).MovieName(), "Caf\xc3\xa9.mpg");
}

TEST_F(CollectionFileTest, NulsAndStrayBytesRoundTripThroughAStart) {
  // A collection with NULs in values, in a header and on lines of their own, and lines in
  // Windows-1252 among UTF-8 ones: each line is read as what it is (its text up to a NUL), and
  // the start's write-back changes only the lines it writes; every other line stays byte for byte.
  auto crlf = [](std::string text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  using namespace std::string_literals;
  std::string settings = Replace(Settings(2), "UserName=Unknown", "UserName=J\xfcrgen");
  settings = Replace(settings, "DisplayColor=9079296", "DisplayColor=9079296\0\0\0 stray"s);
  settings = Replace(settings, "Support=x", "Support=\x96 Caf\xc3\xa9 \x96");
  std::string first = Replace(Entry(1, "a.mpg", folder_), "Notes=notes 1", "Notes=Caf\xc3\xa9 notes\0 after a NUL"s);
  first = Replace(first, "AltName=", "AltName=Zo\xc3\xab");
  std::string second = Replace(Entry(2, "b.mpg", folder_), "Notes=notes 2", "Notes=caf\xe9 cr\xe8me");
  second = Replace(second, "[Movie2Audio]", "[Movie2Audio]\0 tail"s);
  second = Replace(second, "AltName=", "AltName=Zo\xeb");
  const std::string text = crlf(settings + first + "\0\0\0\0\n"s + second + Clip(1, "anim.mpg", folder_));

  ASSERT_FALSE(Load(text));
  ASSERT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(gMovies(1).Notes().toString(), "Caf\xc3\xa9 notes");
  EXPECT_EQ(gMovies(1).AltName(), "Zo\xc3\xab");
  EXPECT_EQ(gMovies(2).Notes().toString(), "caf\xc3\xa9 cr\xc3\xa8me");
  EXPECT_EQ(gMovies(2).AltName(), "Zo\xc3\xab");
  EXPECT_EQ(gMovies(2).volume(), 100);  // the section with the NUL in its header is found
  EXPECT_EQ(gSettings.DisplayColor(), "9079296");
  EXPECT_EQ(gAudMovies.Count(), 1);

  // The lines the start wrote: the error log default and the use count (the agreement, given
  // already, stays as it was read).
  std::string expected = Replace(text, "ErrorLog=\r\n", "ErrorLog= " + folder_ + "VyroError.Log\r\n");
  expected = Replace(expected, "TimesUsed=5", "TimesUsed= 6");
  EXPECT_EQ(readFile(dir_ / "c.INI"), expected);
}

TEST_F(CollectionFileTest, ALoadRemovesTheTemporariesThatAKilledSaveLeft) {
  ASSERT_FALSE(Load(Settings(0)));
  for (const char* name : {".c.INI.x1Y2z3", ".c.INI.QWErty"}) writeFile(dir_ / name, "part of a save");
  writeFile(dir_ / ".other.INI.x1Y2z3", "another file's");
  SubMain::LoadCollectionIni(Path("c.INI"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / ".c.INI.x1Y2z3"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / ".c.INI.QWErty"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / ".other.INI.x1Y2z3"));
}

TEST_F(CollectionFileTest, ASaveRemovesTheTemporariesThatAKilledSaveLeftButNotOneASaveHolds) {
  // Over a file that exists, and to a new name (a Save As target, which no load ever reads).
  ASSERT_FALSE(Load(Settings(0)));
  for (const std::string name : {"c.INI", "New.INI"}) {
    SCOPED_TRACE(name);
    const std::string stale = "." + name + ".x1Y2z3", held = "." + name + ".held00";
    writeFile(dir_ / stale, std::string(8 << 20, 'v'));  // the size a killed save of a large collection leaves
    writeFile(dir_ / held, "a save under way");
    writeFile(dir_ / ".other.INI.x1Y2z3", "another file's");
    const int fd = ::open((dir_ / held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(SubMain::WriteINI(folder_, name));
    ::close(fd);
    EXPECT_FALSE(std::filesystem::exists(dir_ / stale));
    EXPECT_TRUE(std::filesystem::exists(dir_ / held));
    EXPECT_TRUE(std::filesystem::exists(dir_ / ".other.INI.x1Y2z3"));
    EXPECT_EQ(CheckWrittenCollection(Path(name)), 0);
  }
}

TEST_F(CollectionFileTest, ErrorLogKeyIsKeptButOnlyUsedForALogFileInAnExistingFolder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {folder_ + "mine.LOG", folder_ + "mine.LOG"},
      {folder_ + "c.INI", folder_ + "VyroError.Log"},
      {folder_ + "no/such/x.log", folder_ + "VyroError.Log"},
  };
  for (const auto& [configured, used] : cases) {
    ASSERT_FALSE(Load(Replace(Settings(0), "ErrorLog=", "ErrorLog=" + configured)));
    EXPECT_EQ(gSettings.ErrorLog(), configured);
    EXPECT_EQ(SubMain::ErrorLogPath().string(), used);
  }
}

TEST_F(CollectionFileTest, EntriesAddressesMissingFilesAndTheProgramFolder) {
  std::string text = Settings(5) + Entry(1, "a.mpg", folder_) + Entry(2, "gone.mpg", folder_) +
                     Entry(3, "http://radio.example/stream.asx", "") + Entry(4, "b.mpg", "CURRDIR") +
                     Entry(5, "a.mpg", "currdir");
  ASSERT_FALSE(Load(text));
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(gMovies(1).MovieName(), "a.mpg");
  EXPECT_EQ(gMovies(2).MovieName(), "http://radio.example/stream.asx");
  EXPECT_EQ(gMovies(3).Path(), folder_);
  EXPECT_EQ(gMovies(3).Orderinplaylist(), 4);
  EXPECT_TRUE(gStartupPending);
  // The missing file: a box, then a log line; "currdir" in lower case is no folder name.
  std::vector<std::string> boxes = dialogs_->messages();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "The File " + folder_ +
                          "gone.mpg has been moved or no longer exists. Vyro has skipped this file from the load "
                          "sequence. This movie will no longer form part of this collection if saved.");
  EXPECT_EQ(dialogs_->calls[0].title, "Vyro Warning ! - Missing Movie File");
  EXPECT_NE(boxes[1].find("The File currdira.mpg"), std::string::npos);
  EXPECT_NE(Log().find("<<ERR037>> - The File " + folder_ +
                       "gone.mpg has been moved and Vyro now no longer knows where this file is."),
            std::string::npos);
}

TEST_F(CollectionFileTest, TracksOfADiscInADriveAreAskedOfTheDrive) {
  cd::ScopedSimulation cdSim;
  test::AddTwoTrackDrive(cdSim);
  ASSERT_FALSE(Load(Settings(3) + Entry(1, "Track02.cda", "/cdsim/") + Entry(2, "Track09.cda", "/cdsim/") +
                    Entry(3, "a.mpg", folder_)));
  ASSERT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(gMovies(1).MovieName(), "Track02.cda");
  EXPECT_EQ(gMovies(1).FType(), "");  // a track is not analysed
  EXPECT_EQ(gMovies(2).FType(), "Document");
  ASSERT_EQ(dialogs_->messages().size(), 1u);
  EXPECT_EQ(dialogs_->messages()[0].rfind("The File /cdsim/Track09.cda has been moved", 0), 0u);
}

TEST_F(CollectionFileTest, AnEntryWithoutNameOrFolderIsAMissingFile) {
  ASSERT_FALSE(Load(Settings(2) + Entry(1, "", "") + Entry(2, "a.mpg", folder_)));
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(gMovies(1).MovieName(), "a.mpg");
  ASSERT_EQ(dialogs_->messages().size(), 1u);
  EXPECT_EQ(dialogs_->messages()[0].rfind("The File  has been moved", 0), 0u);
}

// The first 64 bytes of a DOS program; with `newHeader`, the offset of a new-style header that
// follows at 0x40 with the signature `sig` and the target system `os`.
std::string ProgramBytes(const char* sig = nullptr, char os = 0) {
  std::string h(64, '\0');
  h[0] = 'M';
  h[1] = 'Z';
  if (!sig) return h + "code";
  h[0x18] = 0x40;
  h[0x3C] = 0x40;
  std::string next(0x40, '\0');
  next[0] = sig[0];
  next[1] = sig[1];
  next[0x36] = os;
  return h + next;
}

TEST_F(CollectionFileTest, TheKindOfEachFileIsWhatItsAnalysisFinds) {
  // The load leaves each file's kind to be read when it is first asked for: it is what the
  // analysis of the same file finds.
  const std::pair<const char*, std::string> files[] = {
      {"dos.exe", ProgramBytes()},          {"tiny.exe", "MZ"},
      {"win16.exe", ProgramBytes("NE", 2)}, {"os2.exe", ProgramBytes("NE", 1)},
      {"win32.exe", ProgramBytes("PE", 0)}, {"clip.mpg", "not a program"},
      {"empty.mpg", ""},
  };
  std::string text = Settings(int(std::size(files)));
  int i = 0;
  for (const auto& [name, bytes] : files) {
    writeFile(dir_ / name, bytes);
    text += Entry(++i, name, folder_);
  }
  ASSERT_FALSE(Load(text));
  ASSERT_EQ(gMovies.Count(), int(std::size(files)));
  std::vector<std::string> kinds;
  for (i = 1; i <= gMovies.Count(); ++i) {
    const std::string expected = *AnalyseFilePath(Path(gMovies(i).MovieName())).FType;
    EXPECT_EQ(gMovies(i).FType(), expected) << gMovies(i).MovieName();
    kinds.push_back(expected);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"DOS Application", "DOS Application", "Win16 Application",
                                             "OS/2 16-Bit Application", "Document", "Document", "Document"}));
}

TEST_F(CollectionFileTest, TheKindIsReadOnceFromTheFileTheEntryNamedAtTheLoad) {
  writeFile(dir_ / "prog.exe", ProgramBytes());
  writeFile(dir_ / "later.mpg", "plain");
  writeFile(dir_ / "set.exe", ProgramBytes());
  writeFile(dir_ / "copied.exe", ProgramBytes("NE", 2));
  ASSERT_FALSE(Load(Settings(4) + Entry(1, "prog.exe", folder_) + Entry(2, "later.mpg", folder_) +
                    Entry(3, "set.exe", folder_) + Entry(4, "copied.exe", folder_)));
  ASSERT_EQ(gMovies.Count(), 4);

  // Renamed before the kind was asked for: still the kind of the file it named.
  gMovies(1).MovieName("a.mpg");
  EXPECT_EQ(gMovies(1).FType(), "DOS Application");
  gMovies(1).Path("/elsewhere/");
  EXPECT_EQ(gMovies(1).FType(), "DOS Application");

  // A file changed after the load: the kind is read when first asked for, and then kept.
  writeFile(dir_ / "later.mpg", ProgramBytes());
  EXPECT_EQ(gMovies(2).Get("FType").toString(), "DOS Application");
  writeFile(dir_ / "later.mpg", "plain again");
  EXPECT_EQ(gMovies(2).FType(), "DOS Application");

  // Written before it was asked for: the written kind stands.
  gMovies(3).FType("MPEG Movie");
  EXPECT_EQ(gMovies(3).FType(), "MPEG Movie");

  // A copy reads its own, the same.
  const Movie copy = gMovies(4);
  EXPECT_EQ(copy.FType(), "Win16 Application");
  EXPECT_EQ(gMovies(4).FType(), "Win16 Application");
}

TEST_F(CollectionFileTest, ManyEntriesKeepTheirOrderFactsAndReportsBeforeADamagedEntry) {
  // Enough entries that their files are tested side by side (a thread for every thousand or so):
  // the kept entries, the facts of each file and the missing-file boxes still come in collection
  // order, and a damaged entry after them ends the program only after every box of the entries
  // before it.
  const int kCount = 2500;
  std::string text = Settings(kCount + 1);
  std::vector<int> missing;
  for (int i = 1; i <= kCount; ++i) {
    const std::string name = "e" + std::to_string(i) + ".mpg";
    if (i % 97 == 0) {
      missing.push_back(i);
    } else {
      writeFile(dir_ / name, std::string(size_t(i), 'x'));
    }
    text += Entry(i, name, folder_);
  }
  ASSERT_FALSE(Load(Replace(text, "MoviesInGroup=" + std::to_string(kCount + 1), "MoviesInGroup=" + std::to_string(kCount))));
  ASSERT_EQ(gMovies.Count(), kCount - int(missing.size()));
  int kept = 0;
  for (int i = 1; i <= kCount; ++i) {
    if (i % 97 == 0) continue;
    const Movie& m = gMovies(++kept);
    ASSERT_EQ(m.MovieName(), "e" + std::to_string(i) + ".mpg");
    ASSERT_EQ(m.Size(), std::to_string(i)) << i;
    ASSERT_EQ(m.FType(), "Document");
    ASSERT_FALSE(m.Modified().empty());
  }

  gMovies.Clear();
  dialogs_->calls.clear();
  text += Replace(Entry(kCount + 1, "a.mpg", folder_), "Audio]", "Sound]");
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(gMovies.Count(), kCount - int(missing.size()));
  std::vector<std::string> boxes = dialogs_->messages();
  ASSERT_GE(boxes.size(), missing.size());
  for (size_t k = 0; k < missing.size(); ++k)
    EXPECT_EQ(boxes[k].rfind("The File " + folder_ + "e" + std::to_string(missing[k]) + ".mpg has been moved", 0), 0u)
        << boxes[k];
  ASSERT_FALSE(windows_.shown.empty());
  EXPECT_EQ(windows_.shown.back().heading, "<<ERR034>> - Corrupt Audio Failure ");
  ASSERT_GE(dialogs_->calls.size(), missing.size() + 2);
  EXPECT_EQ(dialogs_->calls[dialogs_->calls.size() - 2].title, "Vyro Fatal Error");
  EXPECT_EQ(dialogs_->calls.back().kind, "End");
  for (size_t k = 0; k < missing.size(); ++k) EXPECT_EQ(dialogs_->calls[k].title, "Vyro Warning ! - Missing Movie File");
}

TEST_F(CollectionFileTest, TheErrorsOfEntriesReadSideBySideStandInCollectionOrder) {
  // Entries read on several threads at once: the error that stands after them, and that the
  // report of a damaged entry quotes, is the last one they raised in collection order.
  const int kCount = 2500;
  auto entries = [&](int typeMismatchAt, int missingKeyAt) {
    std::string text;
    for (int i = 1; i <= kCount; ++i) {
      std::string e = Entry(i, "a.mpg", folder_);
      if (i == typeMismatchAt) e = Replace(e, "DSize=0", "DSize=abc");  // error 13
      if (i == missingKeyAt) e = Replace(e, "\nPanLeft=0", "");          // error 9
      text += e;
    }
    return text;
  };
  ASSERT_FALSE(Load(Settings(kCount) + entries(100, 2400)));
  EXPECT_EQ(gMovies.Count(), kCount);
  EXPECT_EQ(LastError().number, 9);
  EXPECT_EQ(gMovies(100).Dsize(), 0);

  gMovies.Clear();
  ClearLastError();
  ASSERT_FALSE(Load(Settings(kCount) + entries(2400, 100)));
  EXPECT_EQ(LastError().number, 13);

  gMovies.Clear();
  ClearLastError();
  const std::string damaged = Replace(Entry(kCount + 1, "a.mpg", folder_), "Audio]", "Sound]");
  ASSERT_TRUE(Load(Settings(kCount + 1) + entries(2400, 100) + damaged));
  EXPECT_NE(Log().find("<<ERR034>> - Corrupt Audio Failure 13 Type mismatch"), std::string::npos) << Log();
  ASSERT_TRUE(Load(Settings(kCount + 1) + entries(100, 2400) + damaged));
  EXPECT_NE(Log().find("<<ERR034>> - Corrupt Audio Failure 9 Subscript out of range"), std::string::npos) << Log();
}

TEST_F(CollectionFileTest, AnEmptyNumberOrTruthFailsAsAnyTextThatIsNone) {
  // A whole number or a truth value left empty is a type mismatch, as "abc" is: the entry keeps its
  // old value and the report of a damaged entry after it quotes that error.
  struct Case {
    const char* key;
    const char* bad;
  };
  const Case cases[] = {
      {"DSize=0", "DSize="},           {"DSize=0", "DSize=abc"},
      {"IsHTML=False", "IsHTML="},     {"IsHTML=False", "IsHTML=maybe"},
      {"Volume=100", "Volume="},       {"PlayFullScreen=False", "PlayFullScreen="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    gMovies.Clear();
    ClearLastError();
    const std::string damaged = Replace(Entry(2, "a.mpg", folder_), "Audio]", "Sound]");
    ASSERT_TRUE(Load(Settings(2) + Replace(Entry(1, "a.mpg", folder_), c.key, c.bad) + damaged));
    EXPECT_NE(Log().find("<<ERR034>> - Corrupt Audio Failure 13 Type mismatch"), std::string::npos) << Log();
    ASSERT_EQ(gMovies.Count(), 1);
    EXPECT_EQ(gMovies(1).Dsize(), 0);
    EXPECT_FALSE(gMovies(1).IsHTML());
    EXPECT_FALSE(gMovies(1).PlayFullScreen());
  }
}

TEST_F(CollectionFileTest, TheErrorLogDefaultsFailureIsReportedBeforeWhatFollowsIt) {
  // The default goes down with the other settings' write-backs when nothing else can be reported
  // before the end of the settings: its failure comes before the next report all the same (a
  // missing clip's here), and the one write that failed leaves the file as it was. With a
  // settings section missing, it is put down at once, before that section's report (and the
  // write-backs are tried again once the settings are read).
  struct Case {
    std::string what, text, first, second;
    bool kept;
  };
  const std::string fonts = "[Fonts]\nFont=Courier\nSize=12\nColor=255\nStyle=Bold\n";
  const std::vector<Case> cases = {
      {"put down with the others", Settings(0) + Clip(1, "gone.mpg", folder_), "<<ERR17>>", "<<ERR037>>", true},
      {"put down at once", Replace(Settings(0), fonts, ""), "<<ERR17>>", "<<ERR031>> - Fonts Read Failure", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ / "VyroError.Log");
    windows_.shown.clear();
    profile::faults::FailNextReplaces(profile::faults::Step::Rename, 1);
    ASSERT_FALSE(Load(c.text));
    const std::string log = Log();
    ASSERT_NE(log.find(c.first), std::string::npos) << log;
    ASSERT_NE(log.find(c.second), std::string::npos) << log;
    EXPECT_LT(log.find(c.first), log.find(c.second)) << log;
    if (c.kept) {
      EXPECT_EQ(readFile(dir_ / "c.INI"), c.text);
    }
    ASSERT_FALSE(windows_.shown.empty());
    EXPECT_EQ(windows_.shown[0].heading, "<<ERR0017>> - ErrorLog  Failure ");
    profile::faults::Reset();
  }
}

TEST_F(CollectionFileTest, EntryValuesAndReadDefaults) {
  std::string entry = Entry(1, "a.mpg", folder_);
  entry = Replace(entry, "AltName=", "AltName=x");
  entry = Replace(entry, "Balance=900", "Balance=");
  entry = Replace(entry, "ZoomLevel=200%\nResolution=320x240\n", "");  // two positions short
  entry = Replace(entry, "Notes=notes 1", "Notes=" + std::string(300, 'n'));
  ASSERT_FALSE(Load(Settings(1) + entry));
  ASSERT_EQ(gMovies.Count(), 1);
  Movie& m = gMovies(1);
  EXPECT_EQ(m.AltName(), "x");
  EXPECT_EQ(m.Balance().toInteger(), 1000);
  EXPECT_EQ(m.Notes().toString(), std::string(300, 'n'));
  EXPECT_EQ(m.Playspeed(), 20);
  EXPECT_EQ(m.volume(), 100);
  EXPECT_EQ(m.DurationTime().toString(), "2");
  // Positions moved up: ZoomLevel takes PlayFullScreen's "False", and so on.
  EXPECT_EQ(m.ZoomLevel().toString(), "False");
  // The file facts are found again.
  EXPECT_EQ(m.Size(), "1000");
  EXPECT_EQ(m.FType(), "Document");
}

TEST_F(CollectionFileTest, ClipsStopAtTheFirstGapAndAtTwoHundredFifty) {
  std::string text = Settings(0) + Clip(1, "anim.mpg", folder_) + Clip(3, "anim.mpg", folder_);
  ASSERT_FALSE(Load(text));
  ASSERT_EQ(gAudMovies.Count(), 1);
  EXPECT_EQ(gAudMovies(1).PlayCount(), 3);

  gAudMovies.Clear();
  text = Settings(0) + Clip(1, "anim.mpg", "currDir") + Clip(2, "gone.mpg", dir_.path().string()) +
         Clip(3, "", folder_);
  ASSERT_FALSE(Load(text));
  ASSERT_EQ(gAudMovies.Count(), 1);
  EXPECT_EQ(gAudMovies(1).Path(), folder_);
  EXPECT_NE(Log().find("<<ERR037>> - The File " + folder_ +
                       "gone.mpg for use during Audio Playback has been moved"),
            std::string::npos);

  gAudMovies.Clear();
  text = Settings(0);
  for (int i = 1; i <= 251; ++i) text += Clip(i, "anim.mpg", folder_);
  ASSERT_FALSE(Load(text));
  EXPECT_EQ(gAudMovies.Count(), 250);
}

TEST_F(CollectionFileTest, AnEmptyDeclaredCountReadsNoEntryButTheClips) {
  std::string text = Replace(Settings(1), "MoviesInGroup=1", "MoviesInGroup=abc") +
                     Entry(1, "a.mpg", folder_) + Clip(1, "anim.mpg", folder_);
  ASSERT_FALSE(Load(text));
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(gAudMovies.Count(), 1);
  EXPECT_EQ(gSettings.MoviesInGroup(), -1);
}

// ---------------------------------------------------------------------------------------------
// Writer

TEST_F(CollectionFileTest, EmptyCollectionIsTheSixSettingsSections) {
  gSettings.ProgramVersion("Ver 2.0 - Rev - 1");
  gSettings.IsDirty(true);
  FakeMainWindow window;
  SetMainWindow(&window);
  ASSERT_TRUE(SubMain::WriteINI(dir_.path().string(), "e.INI"));
  EXPECT_TRUE(window.captions.empty());
  EXPECT_FALSE(gSettings.IsDirty());
  const std::string text = readFile(dir_ / "e.INI");
  const std::string start = "[Vyro]\r\nProgramVersion       = Ver 2.0 - Rev - 1\r\nRunAs                = \r\n";
  EXPECT_EQ(text.substr(0, start.size()), start);
  EXPECT_NE(text.find("MoviesInGroup        = 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("JoinSaveAs            = \r\nLoadFrom             = \r\n"), std::string::npos);
  const std::string end = "CDDBMode             = False\r\n\r\n\r\n\r\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_EQ(text.find("[Movie"), std::string::npos);
  EXPECT_TRUE(SubMain::IsValidCollection(Path("e.INI")));
}

TEST_F(CollectionFileTest, SavedFileIsTheTemplateWithEveryValueFilledIn) {
  for (int i = 0; i < 3; ++i) {
    Movie m;
    m.MovieName("m" + std::to_string(i) + ".mpg");
    m.Path(folder_);
    if (i == 1) m.AltName("");
    gMovies.Add(m);
  }
  gAudMovies.Add(AudMovies());
  FakeMainWindow window;
  SetMainWindow(&window);
  ASSERT_TRUE(SubMain::WriteINI(folder_, "s.INI"));
  EXPECT_EQ(window.captions.front(), "Analysing Movie 1 of 3");
  EXPECT_EQ(window.captions.back(), "Writing data for Movie - 3 of 3");

  const std::string written = readFile(dir_ / "s.INI");
  const std::string tmpl = CollectionTemplate(3, 1).Text();
  // Line by line: each template line is the start of the written one; PanUp and PanLeft follow
  // IsHTML in every entry's main section.
  auto lines = [](const std::string& t) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < t.size()) {
      size_t end = t.find("\r\n", at);
      out.push_back(t.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  std::vector<std::string> w = lines(written), t = lines(tmpl);
  ASSERT_EQ(w.size(), t.size() + 6);
  size_t wi = 0;
  for (size_t ti = 0; ti < t.size(); ++ti, ++wi) {
    EXPECT_EQ(w[wi].compare(0, t[ti].size(), t[ti]), 0) << w[wi] << " | " << t[ti];
    if (t[ti].rfind("IsHTML", 0) == 0) {
      EXPECT_EQ(w[++wi], "PanUp           = 0");
      EXPECT_EQ(w[++wi], "PanLeft         = 0");
    }
  }
  EXPECT_NE(written.find("AltName         =  \r\n"), std::string::npos);  // " " for no display name
  EXPECT_NE(written.find("PlaySpeed       = 10\r\n"), std::string::npos);
  EXPECT_NE(written.find("Balance   = 1000\r\n"), std::string::npos);
  EXPECT_NE(written.find("ZoomLevel      = 100%\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nPlayFullScreen  = \r\n"), std::string::npos);  // the clip's stays empty
  EXPECT_NE(written.find("MoviesInGroup        = 3\r\n"), std::string::npos);
}

TEST_F(CollectionFileTest, WriterRefusesUnusableArguments) {
  struct Case {
    std::string folder, file, logged;
  };
  const std::vector<Case> cases = {
      {"", "x.INI", "<<Warning001>> WriteINI - Bad input parameter of <> & <x.INI> passed to Iniwrite"},
      {"relative", "x.INI",
       "<<Warning001>> WriteINI - Bad input parameter of <relative> & <x.INI> passed to Iniwrite"},
      {folder_, "", "<<Warning002>> WriteINI - Bad input parameter of <" + folder_ + "> & <> passed to Iniwrite"},
  };
  for (const Case& c : cases) {
    gSettings.IsDirty(true);
    EXPECT_FALSE(SubMain::WriteINI(c.folder, c.file));
    EXPECT_NE(Log().find(c.logged + " Error Logged at >> "), std::string::npos) << c.logged;
    EXPECT_TRUE(gSettings.IsDirty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.INI"));
}

TEST_F(CollectionFileTest, FolderWithOrWithoutItsSlashGivesTheSamePath) {
  ASSERT_TRUE(SubMain::WriteINI(dir_.path().string(), "one.INI"));
  ASSERT_TRUE(SubMain::WriteINI(folder_, "two.INI"));
  EXPECT_EQ(readFile(dir_ / "one.INI"), readFile(dir_ / "two.INI"));
}

TEST_F(CollectionFileTest, SaveFailingHalfWayLeavesTheOldFileByteForByte) {
  ASSERT_FALSE(Load(Settings(2) + Entry(1, "a.mpg", folder_) + Entry(2, "b.mpg", folder_)));
  const std::string old = readFile(dir_ / "c.INI");
  gMovies(1).Notes(Variant("changed"));
  gSettings.IsDirty(true);
  for (profile::faults::Step step : {profile::faults::Step::Create, profile::faults::Step::Write,
                                     profile::faults::Step::Flush, profile::faults::Step::Rename}) {
    profile::faults::FailNextReplaces(step, 1);
    EXPECT_FALSE(SubMain::WriteINI(folder_, "c.INI"));
    EXPECT_EQ(readFile(dir_ / "c.INI"), old);
    EXPECT_TRUE(gSettings.IsDirty());
    EXPECT_TRUE(gMovies(1).IsDirty());
  }
  EXPECT_NE(Log().find("<<Warning003>> >> - WriteINI - Failed to write - Probable cause is Access Permissions or "
                       "Sharing Violation if the INI is being edited. Passed in values were <" +
                       folder_ + "> & <c.INI> (write failed: No space left on device)"),
            std::string::npos)
      << Log();
  // A folder that does not exist fails the same way.
  EXPECT_FALSE(SubMain::WriteINI(folder_ + "missing", "c.INI"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator()),
            5);  // three media files, the collection and the error log: no temporary file left
}

TEST_F(CollectionFileTest, ReadBackCheckOfAWrittenFile) {
  const std::string good = Settings(0);
  struct Case {
    std::string text;
    int warning;
  };
  const std::vector<Case> cases = {
      {good, 0},
      {"[User]\nx=1\n", 4},
      {Replace(good, "DelayTimer=0\n", ""), 5},
      {Replace(good, "DefaultStartupVid", "DefaultStartupvid"), 6},
  };
  for (const Case& c : cases) {
    writeFile(dir_ / "w.INI", c.text);
    EXPECT_EQ(CheckWrittenCollection(Path("w.INI")), c.warning);
  }
  EXPECT_EQ(CheckWrittenCollection(Path("absent.INI")), 4);
}

TEST_F(CollectionFileTest, ValuesNeverBreakTheirLine) {
  Movie m;
  m.MovieName("a.mpg");
  m.Path(folder_);
  m.Notes(Variant("first line\r\nsecond line"));
  m.TexttoDisplay(Variant("a\nb"));
  m.AltName(std::string("shown\0hidden\r\n", 15));  // a value ends at its first NUL
  gMovies.Add(m);
  ASSERT_TRUE(SubMain::WriteINI(folder_, "n.INI"));
  EXPECT_NE(readFile(dir_ / "n.INI").find("AltName         = shown\r\nDispChange"), std::string::npos);
  gMovies.Clear();
  SubMain::LoadCollectionIni(Path("n.INI"));
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(gMovies(1).Notes().toString(), "first line  second line");
  EXPECT_EQ(gMovies(1).TexttoDisplay().toString(), "a b");
}

TEST_F(CollectionFileTest, SaveAfterLoadKeepsTheUseCounter) {
  ASSERT_FALSE(Load(Settings(0)));  // TimesUsed 5: the load stores 6
  EXPECT_EQ(gSettings.NoofUses(), 5);
  ASSERT_TRUE(SubMain::WriteINI(folder_, "c.INI"));
  EXPECT_EQ(profile::ReadKey(Path("c.INI"), "User", "TimesUsed"), "6");
  gSettings = Vyro2();
  SubMain::LoadCollectionIni(Path("c.INI"));
  EXPECT_EQ(gSettings.NoofUses(), 6);
  EXPECT_EQ(profile::ReadKey(Path("c.INI"), "User", "TimesUsed"), "7");
}

TEST_F(CollectionFileTest, RoundTripKeepsEveryPropertyTheReaderTakesBack) {
  const std::vector<std::string> entryProperties = {
      "MovieName", "Path", "Orderinplaylist", "Notes", "IsTrueQT4", "Playspeed", "AltName", "DispChange",
      "Dsize", "XPos", "Ypos", "IsTrueRM", "Vsize", "IsHTML", "PanUp", "PanLeft", "volume", "Balance",
      "LoopEnd", "LoopForever", "LoopOnce", "LoopStart", "DurationFrames", "DurationTime", "ZoomLevel",
      "Resolution", "PlayFullScreen", "Playsize", "Size", "Displaytext", "TexttoDisplay"};
  const std::vector<std::string> clipProperties = {"MovieName", "Path", "MoviePlayTime", "Playspeed",
                                                   "PlayCount", "ZoomLevel", "LoopEnd", "LoopStart",
                                                   "Size", "XPos", "Ypos"};
  const std::vector<std::string> settingsProperties = {
      "ErrorLog", "DefaultStartupVid", "EMail", "MuteAtStart", "DisplayColor", "TextFont", "TextSize",
      "TextColor", "TextStyle", "JoinSaveAs", "LoadFrom", "CDAutoAnim", "AnimMovRand", "ShowVids",
      "SkinPath", "DefZoom", "LoopCol", "ShowPlayList", "UseWMPfirst", "TitleDispClr", "LoopPreviews",
      "CDDBMode"};

  // A collection with every stored value set to something other than its default.
  for (int i = 1; i <= 3; ++i) {
    Movie m;
    m.MovieName(i == 3 ? "http://host.example/live?id=3" : (i == 1 ? "a.mpg" : "b.mpg"));
    m.Path(i == 3 ? "" : folder_);
    m.Orderinplaylist(int16_t(i));
    m.Notes(Variant("Notes \xc3\xa9 = [x] ; " + std::to_string(i)));
    m.IsTrueQT4(i == 1);
    m.Playspeed(5 + i);
    m.AltName(i == 2 ? "Second" : "q");
    m.DispChange(true);
    m.Dsize(4000 + i);
    m.XPos(-15 * i);
    m.Ypos(30 * i);
    m.IsTrueRM(i == 2);
    m.Vsize(3000);
    m.IsHTML(i == 3);
    m.PanUp(-45);
    m.PanLeft(60);
    m.volume(int16_t(250 * i));
    m.Balance(Variant::Integer(int16_t(900 + i)));
    m.LoopEnd(Variant::Double(12.5 * i));
    m.LoopForever(i == 2);
    m.LoopOnce(true);
    m.LoopStart(Variant::Double(0.25));
    m.DurationFrames(i == 3 ? Variant("N/A") : Variant::Long(750));
    m.DurationTime(Variant::Double(30.04));
    m.ZoomLevel(Variant("150.50%"));
    m.Resolution(Variant("352x288"));
    m.PlayFullScreen(true);
    m.Playsize(5000);
    m.Size(i == 1 ? "1000" : (i == 2 ? "2000" : "N/A"));
    m.Displaytext(true);
    m.TexttoDisplay(Variant("  scroll me  "));
    gMovies.Add(m);
  }
  for (int i = 1; i <= 2; ++i) {
    AudMovies c;
    c.MovieName("anim.mpg");
    c.Path(folder_);
    c.MoviePlayTime(Variant::Double(2.5));
    c.Playspeed(Variant::Integer(3));
    c.PlayCount(int16_t(4 + i));
    c.ZoomLevel(Variant::Integer(200));
    c.LoopEnd(Variant::Double(1.5));
    c.LoopStart(Variant::Double(0.5));
    c.Size(1200);
    c.XPos(15);
    c.Ypos(-30);
    gAudMovies.Add(c);
  }
  gSettings.ErrorLog(folder_ + "my.log");
  gSettings.DefaultStartupVid("clock.m1v");
  gSettings.EMail("someone@example.org");
  gSettings.MuteAtStart(true);
  gSettings.DisplayColor("255");
  gSettings.TextFont(Variant("Courier New"));
  gSettings.TextSize(Variant::Double(8.5));
  gSettings.TextColor("&H00FF0000&");
  gSettings.TextStyle(Variant("Bold Italic"));
  gSettings.JoinSaveAs("/j/");
  gSettings.LoadFrom("/l/");
  gSettings.SkinPath("/skins/my skin.bmp");
  gSettings.DefZoom("300");
  gSettings.LoopCol(true);
  gSettings.ShowPlayList(true);
  gSettings.UseWMPfirst(true);
  gSettings.TitleDispClr("8421504");
  gSettings.LoopPreviews(true);
  gSettings.CDDBMode(true);
  gSettings.NoofUses(9);

  auto snapshot = [&] {
    std::map<std::string, std::string> values;
    for (int i = 1; i <= gMovies.Count(); ++i)
      for (const std::string& p : entryProperties)
        values["entry" + std::to_string(i) + "." + p] = gMovies(i).Get(p).toString();
    for (int i = 1; i <= gAudMovies.Count(); ++i)
      for (const std::string& p : clipProperties)
        values["clip" + std::to_string(i) + "." + p] = gAudMovies(i).Get(p).toString();
    for (const std::string& p : settingsProperties) values["settings." + p] = gSettings.Get(p).toString();
    return values;
  };

  ASSERT_TRUE(SubMain::WriteINI(folder_, "r.INI"));
  gMovies.Clear();
  gAudMovies.Clear();
  gSettings = Vyro2();
  SubMain::LoadCollectionIni(Path("r.INI"));
  ASSERT_EQ(gMovies.Count(), 3);
  ASSERT_EQ(gAudMovies.Count(), 2);
  const std::map<std::string, std::string> first = snapshot();
  EXPECT_EQ(first.at("entry3.MovieName"), "http://host.example/live?id=3");
  EXPECT_EQ(first.at("entry1.Notes"), "Notes \xc3\xa9 = [x] ; 1");
  EXPECT_EQ(first.at("entry1.LoopEnd"), "12.5");
  EXPECT_EQ(first.at("entry2.AltName"), "Second");
  EXPECT_EQ(first.at("clip2.PlayCount"), "6");
  EXPECT_EQ(first.at("settings.TextSize"), "8.5");
  EXPECT_EQ(first.at("settings.TextFont"), "Courier New");
  EXPECT_EQ(first.at("entry1.TexttoDisplay"), "scroll me");  // a value is read without its blanks

  ASSERT_TRUE(SubMain::WriteINI(folder_, "r.INI"));
  gMovies.Clear();
  gAudMovies.Clear();
  gSettings = Vyro2();
  SubMain::LoadCollectionIni(Path("r.INI"));
  EXPECT_EQ(snapshot(), first);
}

TEST_F(CollectionFileTest, ClearDirtyFlagsClearsEveryEntryAndTheSettings) {
  gMovies.Add(Movie()).Notes(Variant("x"));
  gMovies.Add(Movie()).volume(3);
  gSettings.LoadFrom("/x");
  ASSERT_TRUE(SubMain::WriteINI(folder_, "d.INI"));
  EXPECT_FALSE(gSettings.IsDirty());
  EXPECT_TRUE(gMovies(1).IsDirty() && gMovies(2).IsDirty());
  gSettings.IsDirty(true);
  SubMain::ClearDirtyFlags();
  EXPECT_FALSE(gSettings.IsDirty() || gMovies(1).IsDirty() || gMovies(2).IsDirty());
}

TEST_F(CollectionFileTest, SingleKeyWriteOutsideALoad) {
  ASSERT_FALSE(Load(Replace(Settings(0), "DefaultStartupVid=", "DefaultStartupVid=clock.m1v")));
  ASSERT_TRUE(INIModule::WriteIniKey("Vyro", "DefaultStartupVid", "", Path("c.INI")));
  EXPECT_EQ(INIModule::ReadIniKey("vyro", "defaultstartupvid", Path("c.INI")), "");
  EXPECT_TRUE(SubMain::IsValidCollection(Path("c.INI")));
  std::vector<IniKey> table;
  ASSERT_TRUE(SubMain::ReadIniSection("User", table, Path("c.INI")));
  EXPECT_EQ(table.size(), 9u);
  EXPECT_EQ(table[8].name, "TimesUsed");
  EXPECT_EQ(table[8].value, "6");
  EXPECT_FALSE(SubMain::ReadIniSection("Nothing", table, Path("c.INI")));
  EXPECT_EQ(table.size(), 9u);
}

TEST_F(CollectionFileTest, ShippedSettingsFileIsTheTemplateNeverRun) {
  const char* source = std::getenv("VYRO_SOURCE_DIR");
  ASSERT_TRUE(source);
  const std::string shipped = readFile(std::filesystem::path(source) / "apps/data/VyroView.INI");
  profile::Document expected = CollectionTemplate(0, 0);
  expected.Set("Vyro", "ProgramVersion", "NOT RUN");
  // A new user's display colour is the Default Colors' one, which reads on the default skin.
  expected.Set("User", "DisplayColor", "9079296");
  EXPECT_EQ(shipped, expected.Text());

  FakeMainWindow window;
  SetMainWindow(&window);
  ASSERT_FALSE(Load(shipped, kSettingsFileName));
  EXPECT_EQ(window.firstRunShown, 1);
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(gSettings.NoofUses(), 1);
  EXPECT_EQ(gSettings.DisplayColor(), "9079296");
}

}  // namespace
