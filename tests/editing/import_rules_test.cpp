// The import's rules without a window: the caller's list of names, the kinds and what each kind
// is given, the open dialog's filter, the boxes and the waits' budget.
#include "editing/import_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyro::editing {
namespace {

using namespace std::string_literals;

struct ListCase {
  std::string list;
  std::string folder;
  std::vector<std::string> names;
};

TEST(ImportNameList, EachFormGivesItsFolderAndNames) {
  const ListCase cases[] = {
      // The open dialog's multi-select form: folder, then each name after a NUL.
      {"/media/dir\0a.mpg\0b.mp3\0c.avi"s, "/media/dir/", {"a.mpg", "b.mp3", "c.avi"}},
      // A folder that already ends with "/" stays as it is; an empty piece is a name too.
      {"/media/\0a.mpg\0\0b.mpg"s, "/media/", {"a.mpg", "", "b.mpg"}},
      {"/media/dir\0a.mpg\0"s, "/media/dir/", {"a.mpg", ""}},
      // Blanks around the folder are trimmed before "/" is added.
      {"  /media/dir \0a.mpg"s, "/media/dir/", {"a.mpg"}},
      // One path.
      {"/media/dir/clip.mpg", "/media/dir/", {"clip.mpg"}},
      {"/media/dir/my clip - \"take 2\".mpg", "/media/dir/", {"my clip - \"take 2\".mpg"}},
      // The root folder keeps its single "/".
      {"/clip.mpg", "/", {"clip.mpg"}},
      // An address: the folder "" becomes "/".
      {"http://example.com/live/stream.asx", "/", {"http://example.com/live/stream.asx"}},
      {"mms://example.com/live", "/", {"mms://example.com/live"}},
      // A text typed without "://" is a local name; without any "/" its folder is "".
      {"www.example.com", "/", {"www.example.com"}},
      // Bytes that are no UTF-8 pass through untouched.
      {"/media/\xff\xfe.mpg", "/media/", {"\xff\xfe.mpg"}},
  };
  for (const ListCase& c : cases) {
    const NameList got = ParseNameList(c.list);
    EXPECT_EQ(got.folder, c.folder) << c.list;
    EXPECT_EQ(got.names, c.names) << c.list;
  }
}

TEST(ImportNameList, TheDialogsChoiceBecomesTheNulForm) {
  using Lists = std::vector<std::string>;
  EXPECT_EQ(NameListsOfChosen({}), Lists{});
  EXPECT_EQ(NameListsOfChosen({"/m/a.mpg"}), Lists{"/m/a.mpg"});
  EXPECT_EQ(NameListsOfChosen({"/m/a.mpg", "/m/b c.mp3", "/m/-x.rm"}), Lists{"/m/\0a.mpg\0b c.mp3\0-x.rm"s});
  EXPECT_EQ(NameListsOfChosen({"/m/a.mpg", "/n/b.mpg", "/n/c.mpg", "/m/d.mpg"}),
            (Lists{"/m/\0a.mpg"s, "/n/\0b.mpg\0c.mpg"s, "/m/\0d.mpg"s}));
  const NameList back = ParseNameList(NameListsOfChosen({"/m/a.mpg", "/m/b c.mp3"}).front());
  EXPECT_EQ(back.folder, "/m/");
  EXPECT_EQ(back.names, (std::vector<std::string>{"a.mpg", "b c.mp3"}));
}

TEST(ImportKinds, KindsAreTheLastThreeLettersUpperCased) {
  const std::pair<std::string, std::string> cases[] = {
      {"page.html", "TML"}, {"page.shtml", "TML"}, {"sound.aiff", "IFF"}, {"pic.tiff", "IFF"},
      {"pres.smil", "MIL"}, {"http://example.com/live", "IVE"}, {"clip.rm", "RM"}, {"clip.mpeg", "PEG"},
      {"Tone.Mp3", "MP3"}, {"Track01.cda", "CDA"}, {"x.", ""},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(KindOf(name), kind) << name;
}

TEST(ImportKinds, LocalFilesTable) {
  for (const char* k : {"RM", "RA", "RAM", "RMX", "ROB", "RMM", "RMJ", "RT", "SMI", "RP", "SDP"})
    EXPECT_EQ(LocalKindOf(k), LocalKind::RealMedia) << k;
  for (const char* k : {"HTM", "SWF", "URL", "TML"}) EXPECT_EQ(LocalKindOf(k), LocalKind::Web) << k;
  // MIL (.smil) is no RealMedia kind of the list: the media player tries it.
  for (const char* k : {"MIL", "IFF", "MPG", "MOV", "ASX", "IVE", "", "HTML"})
    EXPECT_EQ(LocalKindOf(k), LocalKind::Other) << k;
}

TEST(ImportKinds, AddressesTable) {
  for (const char* k : {"RM", "RA", "RAM", "RMX", "ROB", "RMM", "RMJ", "RT", "SMI", "RP", "SDP"})
    EXPECT_EQ(AddressKindOf(k), AddressKind::RealMedia) << k;
  for (const char* k : {"ASF", "ASX", "WMA"}) EXPECT_EQ(AddressKindOf(k), AddressKind::MediaPlayer) << k;
  for (const char* k : {"SWF", "HTM", "URL", "TML"}) EXPECT_EQ(AddressKindOf(k), AddressKind::Web) << k;
  EXPECT_EQ(AddressKindOf("MOV"), AddressKind::QuickTime);
  // "/live" and other unlisted kinds are finished without a probe (web page or stream, by caller).
  for (const char* k : {"IVE", "MPG", "MP3", "COM", ""}) EXPECT_EQ(AddressKindOf(k), AddressKind::Unlisted) << k;
}

TEST(ImportKinds, ProbeTable) {
  EXPECT_EQ(ProbePathOf("MOV"), ProbePath::QuickTime);
  for (const char* k : {"JPG", "FLI", "FLC", "GIF", "IFF", "TIF", "BMP", "ICO", "PCX", "TGA", "PIC"})
    EXPECT_EQ(ProbePathOf(k), ProbePath::Still) << k;
  for (const char* k : {"RM", "RA", "RAM", "SWF", "RMX", "ROB", "RMM", "RMJ", "RT", "SMI", "RP", "SDP", "HTM", "URL",
                        "TML"})
    EXPECT_EQ(ProbePathOf(k), ProbePath::Complete) << k;
  for (const char* k : {"MPG", "PEG", "AVI", "MP3", "WAV", "ASF", "ASX", "MIL", "PNG", ""})
    EXPECT_EQ(ProbePathOf(k), ProbePath::MediaPlayer) << k;
  for (const char* k : {"WMA", "WAV", "MP3", "CDA"}) EXPECT_TRUE(IsSoundKind(k)) << k;
  for (const char* k : {"MPG", "MP2", "RM"}) EXPECT_FALSE(IsSoundKind(k)) << k;
}

TEST(ImportDialog, TheFilterHoldsThe36PairsInOrder) {
  const auto& pairs = AddFilterPairs();
  ASSERT_EQ(pairs.size(), 42u);  // the 36, then six of the kinds the media library plays beside them
  const std::string text = AddFilterText();
  EXPECT_EQ(text.substr(0, 40), "All Files (*.*)|*.*|All Movie Media (*.m");
  EXPECT_NE(text.back(), '|');
  EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 83);
  EXPECT_EQ(pairs[1].first,
            "All Movie Media (*.mpg;*.avi;*.mov;*.MP3;*.asf;*.asx;*.flc;*.fli;*.mpeg;*.rm;*.m1v;*.wav;*.wma;*.cda,"
            "*.htm,*.html,*.swf)");
  EXPECT_EQ(pairs[1].second,
            "*.mpg;*.avi;*.mov;*.MP3;*.mp2;*.asf;*.asx;*.flc;*.fli;*.mpeg;*.rm;*.m1v;*.wav;*.aiff;*.wma;*.wmv;*.cda;"
            "*.RA;*.RAM;*.SWF;*.RMX;*.RT;*.SMI;*.SMIL;*.RP;*.htm;*.html;*.SDP;*.mp4;*.m4v;*.mkv;*.webm;*.ogv;*.ogg;"
            "*.oga;*.opus;*.flac;*.m4a;*.aac;*.jpg;*.jpeg;*.png");
  EXPECT_EQ(pairs[2], std::make_pair("Avi Files(*.Avi)"s, "*.Avi"s));
  EXPECT_EQ(pairs[3], std::make_pair("Mpg Files (*.Mpg)"s, "*.Mpg;*.mpeg"s));
  EXPECT_EQ(pairs[23], std::make_pair("html Files (*.html)"s, "*.html;*.htm"s));
  EXPECT_EQ(pairs[35], std::make_pair("SDP Files (*.SDP)"s, "*.SDP"s));
  EXPECT_EQ(kAddFilterIndex, 2);
}

TEST(ImportDialog, TheKindsTheMediaLibraryPlaysAreOfferedAndOpenedAsTheyPlay) {
  const auto& pairs = AddFilterPairs();
  ASSERT_EQ(pairs.size(), 42u);
  EXPECT_EQ(pairs[16], std::make_pair("Jpeg Files (*.jpg)"s, "*.jpg;*.jpeg"s));
  const std::pair<std::string, std::string> added[] = {{"MP4 Files (*.mp4)", "*.mp4;*.m4v"},
                                                       {"Matroska and WebM Files (*.mkv)", "*.mkv;*.webm"},
                                                       {"Ogg Files (*.ogg)", "*.ogg;*.ogv;*.oga;*.opus"},
                                                       {"FLAC Files (*.flac)", "*.flac"},
                                                       {"AAC Files (*.m4a)", "*.m4a;*.aac"},
                                                       {"PNG Files (*.png)", "*.png"}};
  for (size_t i = 0; i < std::size(added); ++i) EXPECT_EQ(pairs[36 + i], added[i]);
  // Every one of them is among All Movie Media's patterns too, and so is the picture kind.
  const std::string all = ";" + pairs[1].second + ";";
  for (const char* p : {"*.mp4", "*.m4v", "*.mov", "*.mkv", "*.webm", "*.ogv", "*.ogg", "*.flac", "*.m4a", "*.aac",
                        "*.opus", "*.jpg", "*.jpeg", "*.png"})
    EXPECT_NE(all.find(";"s + p + ";"), std::string::npos) << p;

  // A picture the media library reads is a still picture by its whole extension; ".mpeg", whose
  // kind of three letters is the same as ".jpeg"'s, is still a film.
  struct Case {
    const char* name;
    ProbePath path;
  } cases[] = {{"a.png", ProbePath::Still},       {"a.PNG", ProbePath::Still},   {"a.jpeg", ProbePath::Still},
               {"a.JPG", ProbePath::Still},       {"a.mpeg", ProbePath::MediaPlayer}, {"a.mp4", ProbePath::MediaPlayer},
               {"a.flac", ProbePath::MediaPlayer}, {"a.mov", ProbePath::QuickTime}, {"a.rm", ProbePath::Complete},
               {"png", ProbePath::MediaPlayer}};
  for (const Case& c : cases) EXPECT_EQ(ProbePathOfName(c.name), c.path) << c.name;
}

TEST(ImportBoxes, TheFourBoxesByteForByte) {
  struct Case {
    int number;
    std::string title, text;
  };
  const Case cases[] = {
      {1, "Movie not added to collection",
       "Vyro could not play this Movie.\r\nThe movie has not been added to the collection.\r\n"},
      {2, "Image not added to collection",
       "Vyro could not play this Still image.\r\nThe image has not been added to the collection.\r\n"},
      {3, "Movie not added to collection",
       "Vyro could not add the movie to the collection.\r\nThe movie could not be played.\r\n"},
      {4, "Zero length Clip",
       "The duration of this clip is reported as Zero seconds.\r\nThe clip may not play correctly.\r\n"},
  };
  for (const Case& c : cases) {
    const Box b = RefusalBox(c.number);
    EXPECT_EQ(b.title, c.title) << c.number;
    EXPECT_EQ(b.text, c.text) << c.number;
    EXPECT_EQ(b.style, 48) << c.number;  // OK alone, exclamation
  }
}

TEST(ImportBoxes, TheStreamHintAndTheClosingBox) {
  const Box hint = StreamHintBox();
  EXPECT_EQ(hint.title, "Vyro Stream hint");
  EXPECT_EQ(hint.style, 0);
  EXPECT_EQ(hint.text,
            "You must Enter the full URL of the stream INCLUDING the extension \r\n"
            "i.e. http://news.example.com/video/live/newsclip.asx.\r\n"
            "Please see the help file for more info on this or open the \r\n"
            "supplied Streams.INI collection in the Vyro folder.\r\n");
  EXPECT_EQ(std::string(kStreamPrompt), "Enter the Web Address INCLUDING the file extension" + std::string(26, ' '));
  EXPECT_EQ(std::string(kWebPrompt), "Enter the URL" + std::string(10, ' '));
  const Box closing = NotAddedBox({"/m/x.mpg", "/m/\xff.mpg"});
  EXPECT_EQ(closing.text, "These files were not added to the collection:\r\n/m/x.mpg\r\n/m/\xff.mpg\r\n");
  EXPECT_EQ(closing.style, 48);
}

TEST(ImportWaits, TheBudgetEndsAfter10000PollsOrAbout10Seconds) {
  int64_t now = 0;
  PollBudget byCount([&] { return now; });
  int polls = 0;
  while (byCount.Spend()) ++polls;
  EXPECT_EQ(polls, 10000);
  // Spent: every further wait gives up at its first test.
  EXPECT_FALSE(byCount.Spend());

  PollBudget byClock([&] { return now; });
  EXPECT_TRUE(byClock.Spend());
  now = 9999;
  EXPECT_TRUE(byClock.Spend());
  now = 10001;
  EXPECT_FALSE(byClock.Spend());
}

}  // namespace
}  // namespace vyro::editing
