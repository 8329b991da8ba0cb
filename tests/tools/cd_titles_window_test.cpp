// The main window as the CD title update's playlist and as the reader of cached disc entries.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/process/process.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "tools/cd_titles.h"
#include "tools/cddb_cache.h"
#include "tools/cddb_client.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// The TTITLE1 line is left out on purpose: titles count from 0, so the second track has none and
// must come out as "Invalid Track". The commas in the artist and in the first title must survive
// the trip through the cache.
const std::string kEntry =
    "210 rock 0901c002 CD database entry follows (until terminating `.')\r\n"
    "DTITLE=Artist, Jr / Disc\r\n"
    "TTITLE0=Opening, in C\r\n"
    "TTITLE2=Closing\r\n"
    ".\r\n";

using CdTitlesWindowTest = test::ShellFixture;

TEST_F(CdTitlesWindowTest, TheLoadedWindowRebuildsItsPlaylistWithTheTitlesAndReadsTheCache) {
  try {
    // The start-up can end the program by throwing ProgramEnded, which is turned into a plain test
    // failure here.
    SubMain::Main({}, dir_.path().string());
  } catch (const dialogs::ProgramEnded&) {
    FAIL() << "the start-up ended the program";
  }
  FrmFileOpen& f = MainForm();
  // The loaded window has registered itself as the receiver of the title update's list calls,
  // which RebuildPlaylist needs further down.
  ASSERT_EQ(TheCdTitlesWindow(), &f);

  // Three track entries of a disc; the second is the current entry.
  gMovies.Clear();
  for (const char* name : {"Track01.cda", "Track02.cda", "Track03.cda"}) {
    Movie m;
    m.Path("/sim/cdrom/");
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  f.filList->clear();
  SubMain::FillPlayList();
  // Row 1 is not the default row, so the check after the rebuild shows that the selection was
  // restored.
  f.filList->setCurrentRow(1);

  ASSERT_TRUE(cddb::WriteDiscFile(kEntry, "0901c002", "Artist, Jr", "Disc", "rock"));
  const std::string text = f.locRead("0901c002");
  // The file read back is one line end longer than the text given to WriteDiscFile.
  EXPECT_EQ(text, kEntry + "\r\n");
  // A disc id without a cache file reads as an empty string.
  EXPECT_EQ(f.locRead("1234abcd"), "");

  cddb::TitleTable titles;
  cddb::ParseTrackTitles(text, titles);
  cddb::ApplyTitles(titles, cddb::UntitledTrack);
  // The selected index is taken before the call, because the rebuild empties the list.
  cddb::RebuildPlaylist(SubMain::SelectedIndex());
  ASSERT_EQ(f.filList->count(), 3);
  EXPECT_EQ(f.filList->item(0)->text().toStdString(), "Opening, in C");
  EXPECT_EQ(f.filList->item(1)->text().toStdString(), "Invalid Track");
  EXPECT_EQ(f.filList->item(2)->text().toStdString(), "Closing");
  EXPECT_EQ(f.filList->currentRow(), 1);

  UnloadMainForm();
  // Unloading takes the registration back, so no pointer to the closed window stays behind.
  EXPECT_EQ(TheCdTitlesWindow(), nullptr);
}

}  // namespace
}  // namespace vyro
