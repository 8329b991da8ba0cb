// The collection editing's rules without a window: dialogs, titles, drop order, the end-of-clip
// command, the name label and the exchange of two entries' values.
#include "editing/editing_rules.h"

#include "base/error.h"
#include "base/folders.h"
#include "shell/store_calls.h"
#include "store/movie.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vyro::editing {
namespace {

TEST(CollectionFileRules, KindTitleAndNames) {
  struct Case {
    const char* name;
    bool collection;
  } kinds[] = {{"/a/show.INI", true}, {"/a/show.ini", true}, {"show.Ini", true}, {"/a/show.txt", false},
               {"/a/showini", true},  {"/a/show", false},    {"", false}};
  for (const Case& c : kinds) EXPECT_EQ(IsCollectionKind(c.name), c.collection) << c.name;

  EXPECT_EQ(PlaylistTitle("VyroView.INI"), "VyroView Collection");
  EXPECT_EQ(PlaylistTitle("/home/u/My Shows.INI"), "My Shows Collection");
  // Longer than 50 characters: its first 50.
  const std::string longName = std::string(45, 'x') + ".INI";
  EXPECT_EQ(PlaylistTitle(longName), std::string(45, 'x') + " Coll");
  EXPECT_EQ(PlaylistTitle("Untitled.INI"), "Untitled Collection");

  struct Ext {
    const char* typed;
    const char* saved;
  } exts[] = {{"/h/shows", "/h/shows.INI"},         {"/h/shows.INI", "/h/shows.INI"},
              {"/h/shows.txt", "/h/shows.txt"},     {"/h/my shows", "/h/my shows.INI"},
              {"/h/dir.d/shows", "/h/dir.d/shows.INI"}};
  for (const Ext& e : exts)
    EXPECT_EQ(dialogs::WithDefaultExtension(e.typed, shell::kCollectionExtension), e.saved) << e.typed;

  EXPECT_EQ(SaveChangesPrompt("Untitled.INI"), "Do you want to save the changes you made to 'Untitled.INI' ?");
}

TEST(CollectionFileRules, DialogsAndTheirStartFolder) {
  // The program folder, however it is written (with a final "/" or without, through a link), is
  // no start folder: the home folder is.
  const std::filesystem::path before = ProgramFolder();
  test::TempDir dir;
  const std::filesystem::path progFolder = dir / "share" / "vyro";
  std::filesystem::create_directories(progFolder);
  std::filesystem::create_directory_symlink(progFolder, dir / "link");
  SetProgramFolder(progFolder);
  const std::string prog = progFolder.string(), home = "/home/u/";
  EXPECT_EQ(DialogStartFolder("", home), home);
  EXPECT_EQ(DialogStartFolder(prog + "/", home), home);
  EXPECT_EQ(DialogStartFolder(prog, home), home);
  EXPECT_EQ(DialogStartFolder((dir / "link").string() + "/", home), home);
  EXPECT_EQ(DialogStartFolder((dir / "share").string() + "/", home), (dir / "share").string() + "/");
  EXPECT_EQ(DialogStartFolder("/media/shows/", home), "/media/shows/");
  SetProgramFolder(before);

  const auto open = OpenCollectionRequest("/s/");
  EXPECT_EQ(open.title, "Vyro - Open existing Collection");
  EXPECT_EQ(open.filter, "All Files (*.*)|*.*|Movie Collections(*.Ini)|*.INI");
  EXPECT_EQ(open.filterIndex, 2);
  EXPECT_TRUE(open.mustExist);
  EXPECT_EQ(open.initialFolder, "/s/");
  const auto save = NewSaveRequest("Mine.INI", "/h/");
  EXPECT_EQ(save.title, "Vyro - Save changes to Current Colllection");
  EXPECT_EQ(save.filter, "All Files (*.*)|*.*|Collection Files(*.INI)|*.INI");
  EXPECT_EQ(save.fileName, "Mine.INI");
  EXPECT_EQ(save.initialFolder, "/h/");
  const auto as = SaveAsRequest("Mine.INI", "/s/");
  EXPECT_EQ(as.title, "Vyro - Save Collection");
  EXPECT_EQ(as.filter, "All Files (*.*)|*.*|INI Files(*.INI)|*.INI");
  EXPECT_EQ(as.fileName, "Mine.INI");
  EXPECT_EQ(as.filterIndex, 2);
  // Both save dialogs complete a name typed without an extension, and ask about the completed name:
  // before replacing a file that exists, and before creating one that does not.
  for (const auto& r : {save, as}) {
    EXPECT_EQ(r.defaultExtension, "INI");
    EXPECT_TRUE(r.mustExist);
    EXPECT_TRUE(r.askCreate);
  }
  EXPECT_FALSE(open.askCreate);
}

TEST(CollectionFileRules, DefaultZoomAndCdTracks) {
  struct Zoom {
    const char* text;
    int choice;
  } zooms[] = {{"200", 200}, {" 300 ", 300}, {"100", 100}, {"", 100}, {"250", 100}, {"200%", 100}};
  for (const Zoom& z : zooms) EXPECT_EQ(DefZoomChoice(z.text), z.choice) << z.text;

  EXPECT_EQ(CdTrackOfName("Track07.cda"), 7);
  EXPECT_EQ(CdTrackOfName("Track12.CDA"), 12);
  EXPECT_THROW(CdTrackOfName("Trackx7.cda"), Error);
  EXPECT_THROW(CdTrackOfName("Track.cda"), Error);
}

TEST(DropRules, SeveralFilesAreAddedInPathOrderWithoutRegardToCase) {
  EXPECT_EQ(DropOrder({"/m/c.mpg", "/m/A.mpg", "/m/b.mpg"}),
            (std::vector<std::string>{"/m/A.mpg", "/m/b.mpg", "/m/c.mpg"}));
  // Folders count: the full path is compared.
  EXPECT_EQ(DropOrder({"/z/a.mpg", "/B/z.mpg", "/a/Z.mpg"}),
            (std::vector<std::string>{"/a/Z.mpg", "/B/z.mpg", "/z/a.mpg"}));
  // Names equal but for case keep the order of the drop.
  EXPECT_EQ(DropOrder({"/m/X.mpg", "/m/x.mpg"}), (std::vector<std::string>{"/m/X.mpg", "/m/x.mpg"}));
}

TEST(EndOfClipRules, TheNextRowIsSelectedOrTheLastRowKills) {
  struct Case {
    int current, rows;
    EndOfClip expected;
  } cases[] = {
      {3, 5, {3, "REDO"}},   // row 3 of 5 (entry 3): row 4 is selected at once
      {5, 5, {-1, "KILL"}},  // the last row: the selection stays
      {0, 5, {0, "REDO"}},   // nothing selected: the first row
      {0, 0, {-1, "KILL"}},  // an empty playlist
      {1, 1, {-1, "KILL"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EndOfClipCommand(c.current, c.rows), c.expected) << c.current << " of " << c.rows;
}

// The clip's end moves on from the entry that played; the entry keeps its number through the
// playlist's moves and removals.
TEST(EndOfClipRules, TheEntryThatPlayedFollowsItsPlaceInTheCollection) {
  EXPECT_EQ(EntryThatPlayed(1, 5, 6), 1);  // the highlight went on to row 5 without a preview
  EXPECT_EQ(EntryThatPlayed(0, 5, 6), 5);  // none known: the highlighted entry
  EXPECT_EQ(EntryThatPlayed(7, 5, 6), 5);  // no longer in the playlist
  // Entries 2 and 3 exchange places.
  EXPECT_EQ(PreviewedAfterMove(2, 2, 3), 3);
  EXPECT_EQ(PreviewedAfterMove(3, 2, 3), 2);
  EXPECT_EQ(PreviewedAfterMove(4, 2, 3), 4);
  // Entry 3 goes.
  EXPECT_EQ(PreviewedAfterRemoval(3, 3), 0);
  EXPECT_EQ(PreviewedAfterRemoval(5, 3), 4);
  EXPECT_EQ(PreviewedAfterRemoval(2, 3), 2);
}

TEST(NameLabelRules, ShortNamesOnOneLineLongNamesOnTwo) {
  const NameLabel shortName = NameLabelOf("  clip.mpg  ");
  EXPECT_EQ(shortName.text, "clip.mpg");
  EXPECT_EQ(shortName.points, 14);
  EXPECT_FALSE(shortName.twoLines);

  const std::string forty(40, 'a');
  EXPECT_FALSE(NameLabelOf(forty).twoLines);

  // 60 characters: the first 40, a line break and the other 20, in 8 points.
  const std::string sixty = std::string(40, 'a') + std::string(16, 'b') + ".mpg";
  const NameLabel longName = NameLabelOf(sixty);
  EXPECT_TRUE(longName.twoLines);
  EXPECT_EQ(longName.points, 8);
  EXPECT_EQ(longName.text, std::string(40, 'a') + "\n" + std::string(16, 'b') + ".mpg");
  EXPECT_EQ(longName.oneLine, sixty);

  // An address is cut to 79 characters.
  const std::string address = "http://example.com/" + std::string(100, 's');
  EXPECT_EQ(NameLabelOf(address).oneLine, address.substr(0, 79));
  EXPECT_EQ(NameLabelOf("").text, "");

  // Characters, not bytes: a name in another script is never cut inside a character.
  std::string wide;
  for (int i = 0; i < 45; ++i) wide += "\xC3\xA9";  // é
  EXPECT_EQ(DisplayNameOf(wide), wide.substr(0, 80));
  EXPECT_EQ(CharCount(NameLabelOf(wide).text), 46u);
  EXPECT_EQ(DisplayNameOf(std::string(45, 'n')), std::string(40, 'n'));
  EXPECT_EQ(DisplayNameOf(" "), " ");
}

TEST(ReorderRules, EveryPropertyMovesThroughItsSetterAndBothEntriesEndChanged) {
  Movie a, b;
  a.MovieName("a.mpg");
  a.Path("/m/");
  a.AltName("First");
  a.Orderinplaylist(1);
  a.XPos(100);
  a.PanLeft(7);
  a.MedUp(3);
  a.LoopStart(Variant::Double(1.5));
  a.IsTrueRM(true);
  b.MovieName("b.mpg");
  b.Path("/n/");
  b.Orderinplaylist(2);
  b.Dsize(2);
  b.IsHTML(true);
  b.volume(300);
  a.IsDirty(false);
  b.IsDirty(false);

  Movie temp;
  CopyProperties(a, temp);
  CopyProperties(b, a);
  CopyProperties(temp, b);

  EXPECT_EQ(a.MovieName(), "b.mpg");
  EXPECT_EQ(a.Path(), "/n/");
  EXPECT_EQ(a.Orderinplaylist(), 2);  // moves with its entry, not renumbered
  EXPECT_EQ(a.Dsize(), 2);
  EXPECT_TRUE(a.IsHTML());
  EXPECT_FALSE(a.IsTrueRM());
  EXPECT_EQ(a.volume(), 300);
  EXPECT_EQ(a.AltName(), " ");
  EXPECT_EQ(b.MovieName(), "a.mpg");
  EXPECT_EQ(b.AltName(), "First");
  EXPECT_EQ(b.Orderinplaylist(), 1);
  EXPECT_EQ(b.XPos(), 100);
  EXPECT_EQ(b.PanLeft(), 7);
  EXPECT_EQ(b.MedUp(), 3);
  EXPECT_TRUE(b.IsTrueRM());
  EXPECT_DOUBLE_EQ(b.LoopStart().toDouble(), 1.5);
  // The setters that mark an entry changed run after IsDirty is copied: both end changed.
  EXPECT_TRUE(a.IsDirty());
  EXPECT_TRUE(b.IsDirty());
  // All 51 properties are exchanged.
  Movie x, y;
  for (const std::string& name : Movie::PropertyNames()) {
    if (name == "IsDirty") continue;
    SCOPED_TRACE(name);
    x.Let(name, name == "MovieName" || name == "Path" || name == "AltName" || name == "FType" ||
                        name == "ThumbFileName" || name == "Modified" || name == "Accessed" ||
                        name == "Created" || name == "Size"
                    ? Variant(std::string("v-") + name)
                    : Variant::Integer(7));
    CopyProperties(x, y);
    EXPECT_EQ(y.Get(name).toString(), x.Get(name).toString());
  }
  EXPECT_EQ(Movie::PropertyNames().size(), 51u);
}

}  // namespace
}  // namespace vyro::editing
