/*
 * Runs the CD lookup of CCDid from the drive to the collection, with a simulated disc, simulated
 * dialogs and a loopback HTTP server in place of the real ones. A lookup reads the disc's id,
 * tries the cache folder, then sends a query and, if that yields one category, a read. The tests
 * compare the request targets, the messages shown, the cache files and the names in the
 * collection. The settings, the disc globals and the collection are shared by the whole process,
 * so the fixtures set them up and put them back around each test.
 */
#include "tools/cd_titles.h"
#include "tools/cddb_cache.h"
#include "tools/cddb_client.h"

#include "base/folders.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "store/collection.h"
#include "store/fake_main_window.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

using vyro::test::LoopbackHttpServer;
namespace cd = vyro::cd;
namespace fs = std::filesystem;

namespace {

const char* kDrive = "/sim/cdrom/";
const std::string kTrack = std::string(kDrive) + "Track01.cda";
const std::string kHello = "&hello=vyro+localhost+NON+0.1&proto=4";
// What the simulated disc must produce. Its tracks start at frames 150 and 18785 and it ends at
// frame 33796, with 75 frames to a second: 2, 250 and 450 seconds. The digit sums 2 and 7 give 09,
// the playing time 450 - 2 = 448 gives 01c0 in hex, and two tracks give 02, hence 0901c002. The
// track count, both offsets and the 450 seconds follow the id.
const std::string kQueryTarget =
    "/~cddb/cddb.cgi/?cmd=cddb+query+0901c002+2+150+18785+450" + kHello;

// The server's bytes are Latin-1: F6 and E9 are single letters that DecodeReply has to turn into
// UTF-8. The literal is split after \xE9 because the b of "but" is a hex digit and would be read
// as part of the escape.
const std::string kEntry =
    "210 rock 0901c002 CD database entry follows (until terminating `.')\r\n"
    "# xmcd\r\n"
    "DISCID=0901c002\r\n"
    "DTITLE=Bj\xF6rk / D\xE9" "but\r\n"
    "TTITLE0=Human Behaviour\r\n"
    "TTITLE1=Crying\r\n"
    ".\r\n";

LoopbackHttpServer::Answer text(const std::string& body) {
  LoopbackHttpServer::Answer a;
  a.body = body;
  return a;
}

// A hostile answer of the server and the one message it must end in.
struct HostileCase {
  const char* name;
  LoopbackHttpServer::Answer answer;
  std::string message;
  // Matches the fixture's limit, so a case that names no time keeps it; the hung cases give 1000
  // to fail quickly.
  long timeoutMs = 15000;
};

// An answer that never comes.
LoopbackHttpServer::Answer hungAnswer() {
  LoopbackHttpServer::Answer a;
  a.hang = true;
  return a;
}

// A server that answers each command ("query" or "read") as the test says.
struct CddbServer {
  // Looked up with operator[], so a command the test did not prepare gets a default-constructed
  // answer. Declared before the server, whose handler uses it, so it is destroyed after the
  // server.
  std::map<std::string, LoopbackHttpServer::Answer> answers;
  // The handler captures this, so a CddbServer must stay where it was built.
  LoopbackHttpServer http{[this](const std::string& target) {
    if (target.find("cmd=cddb+query+") != std::string::npos) return answers["query"];
    if (target.find("cmd=cddb+read+") != std::string::npos) return answers["read"];
    return text("500 Unrecognized command.\r\n");
  }};
};

}  // namespace

class CddbClient : public ::testing::Test {
 protected:
  // Everything the lookup depends on is replaced here: the program folder that holds the cache,
  // the drive, the server's address and the globals left by an earlier test.
  void SetUp() override {
    vyro::SetProgramFolder(folder.path());
    drives->addDrive(kDrive, cd::SimulatedDisc{{150, 18785}, 33796, {}});
    auto& s = vyro::cddb::Server();
    // A full copy, since the lines below change the shared settings through the reference.
    saved = s;
    s.host = server.http.hostPort();
    s.transfer.connectTimeoutMs = 2000;
    // Generous, so that a loaded machine never turns a served reply into a time-out; the test of
    // a hung server shortens it.
    s.transfer.totalTimeoutMs = 15000;
    // The limit behind the "larger than 64 KB" message; the oversized answer in the tests is 2 MB.
    s.transfer.maxReplyBytes = 64 * 1024;
    vyro::gDiscID.clear();
    vyro::gDiscCategory.clear();
    vyro::gCDReply.clear();
    // The permission to go online; without it the disc is read but no request is sent.
    vyro::gCDOnline = true;
  }
  void TearDown() override {
    vyro::cddb::Server() = saved;
    vyro::gCDOnline = false;
  }

  const std::vector<std::string>& targets() const { return server.http.targets(); }
  // Looks for the folder itself, so even an empty cache folder counts as something left behind.
  bool nothingCached() const { return !fs::exists(folder / "CDDB"); }

  vyro::test::TempDir folder;
  vyro::dialogs::ScopedSimulation boxes;
  cd::ScopedSimulation drives;
  CddbServer server;
  vyro::cddb::ServerSettings saved;
};

TEST_F(CddbClient, QueryThenReadNamesTheTracks) {
  server.answers["query"] = text("200 rock 0901c002 Bj\xF6rk / D\xE9" "but\r\n");
  server.answers["read"] = text(kEntry);
  vyro::CCDid client;
  EXPECT_TRUE(client.IdentifyDiskAt(kTrack));
  ASSERT_EQ(targets().size(), 2u);
  EXPECT_EQ(targets()[0], kQueryTarget);
  // The category in the read comes from the query's reply, so the second request depends on the
  // first.
  EXPECT_EQ(targets()[1], "/~cddb/cddb.cgi/?cmd=cddb+read+rock+0901c002" + kHello);
  EXPECT_EQ(vyro::gDiscID, "0901c002");
  EXPECT_EQ(vyro::gDiscCategory, "rock");
  EXPECT_EQ(vyro::gCDReply, vyro::cddb::DecodeReply(kEntry));
  EXPECT_TRUE(boxes->messages().empty());

  EXPECT_TRUE(client.IdentifyCDAudio(vyro::gCDReply));
  // TrackTitles counts from 1 while the entry's keys count from 0: TTITLE0 lands in
  // TrackTitles[1].
  EXPECT_EQ(client.TrackTitles[1], "Human Behaviour");
  EXPECT_EQ(client.TrackTitles[2], "Crying");
}

TEST_F(CddbClient, DiscNotListed) {
  // Code 202 means no match and 211 means inexact matches only. Both count as not listed, even
  // though the second reply names a disc.
  for (const char* reply : {"202 No match for disc ID 0901c002.\r\n",
                            "211 Found inexact matches, list follows (until terminating `.')\r\n"
                            "rock 0901c003 Someone / Else\r\n.\r\n"}) {
    boxes->calls.clear();
    server.answers["query"] = text(reply);
    vyro::CCDid client;
    // The server keeps its targets over both rounds, so the check compares with the count before
    // the call.
    size_t before = targets().size();
    EXPECT_FALSE(client.IdentifyDiskAt(kTrack));
    EXPECT_EQ(targets().size(), before + 1) << "no read after " << reply;
    EXPECT_EQ(boxes->messages(), std::vector<std::string>{"CD not on CDDB database."});
  }
  EXPECT_TRUE(nothingCached());
}

TEST_F(CddbClient, SeveralExactMatchesAskTheUser) {
  server.answers["query"] = text(
      "210 Found exact matches, list follows (until terminating `.')\r\n"
      "rock 0901c002 Artist / Title\r\n"
      "misc 0901c002 Artist / Title (live)\r\n"
      "jazz 0901c002 Artist / Third\r\n"
      ".\r\n");
  server.answers["read"] = text(kEntry);
  // The choice is an index from 0, so 1 picks the misc line.
  boxes->queueChoice(1);
  vyro::CCDid client;
  EXPECT_TRUE(client.IdentifyDiskAt(kTrack));
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].kind, "Choice");
  EXPECT_EQ(boxes->calls[0].title, "Vyro - Multiple CDDB classification");
  EXPECT_EQ(boxes->calls[0].prompt,
            "This CD is listed under more than one classification on the on the CDDB Database. "
            "Please choose the listing that you wish to use.");
  // The dialog offers the first two of the three matches, each as its category and title without
  // the disc id.
  EXPECT_EQ(boxes->choiceLists[0],
            (std::vector<std::string>{"Classification = <rock > -  Artist / Title",
                                      "Classification = <misc > -  Artist / Title (live)"}));
  ASSERT_EQ(targets().size(), 2u);
  EXPECT_EQ(targets()[1], "/~cddb/cddb.cgi/?cmd=cddb+read+misc+0901c002" + kHello);
  EXPECT_EQ(vyro::gDiscCategory, "misc");
}

TEST_F(CddbClient, ClosingTheChoiceSendsNoRead) {
  server.answers["query"] = text(
      "210 Found exact matches, list follows (until terminating `.')\r\n"
      "rock 0901c002 A / B\r\nmisc 0901c002 A / B\r\n.\r\n");
  // An empty choice stands for a closed dialog. The lookup then ends quietly after the query: no
  // read and no message.
  boxes->queueChoice(std::nullopt);
  vyro::CCDid client;
  EXPECT_FALSE(client.IdentifyDiskAt(kTrack));
  EXPECT_EQ(targets().size(), 1u);
  EXPECT_TRUE(boxes->messages().empty());
}

TEST_F(CddbClient, SlowServerWithinTheTimeIsFine) {
  LoopbackHttpServer::Answer slow = text("200 rock 0901c002 A / B\r\n");
  slow.delayMs = 100;
  slow.intervalMs = 50;
  // The 25 bytes go out as 9, 9 and 7. The first piece ends right after "200 rock ", so a client
  // that took a piece for the whole reply would miss the disc id.
  slow.chunkBytes = 9;  // in three pieces
  server.answers["query"] = slow;
  server.answers["read"] = text(kEntry);
  vyro::CCDid client;
  EXPECT_TRUE(client.IdentifyDiskAt(kTrack));
  EXPECT_EQ(targets().size(), 2u);
  EXPECT_TRUE(boxes->messages().empty());
}

TEST_F(CddbClient, NoRequestWithoutACdDriveOrPermissionOrDisc) {
  vyro::test::TempDir other;
  vyro::CCDid client;
  // A path outside the simulated drive is turned down without a message.
  EXPECT_FALSE(client.IdentifyDiskAt((other / "clip.avi").string()));
  EXPECT_TRUE(boxes->messages().empty());

  vyro::gCDOnline = false;
  EXPECT_FALSE(client.IdentifyDiskAt(kTrack));
  EXPECT_EQ(vyro::gDiscID, "0901c002");  // the disc is read all the same
  vyro::gCDOnline = true;

  // An empty drive replaces the id of the previous step with "(unavailable)". The one message
  // expected below covers all three steps, as the recorded calls are not cleared in between.
  drives->setDisc(kDrive, std::nullopt);
  EXPECT_FALSE(client.IdentifyDiskAt(kTrack));
  EXPECT_EQ(vyro::gDiscID, "(unavailable)");
  EXPECT_EQ(boxes->messages(), std::vector<std::string>{"Drive not ready. Try again."});
  EXPECT_TRUE(targets().empty());
}

TEST_F(CddbClient, CachedDiscNeedsNoRequest) {
  ASSERT_TRUE(vyro::cddb::WriteDiscFile(vyro::cddb::DecodeReply(kEntry), "0901c002", "A", "B", "rock"));
  vyro::CCDid client;
  EXPECT_TRUE(client.IdentifyDiskAt(kTrack));
  EXPECT_TRUE(client.CachedEntry);
  vyro::gCDOnline = false;
  vyro::CCDid offline;
  // Offline the call returns false although the cached entry was found, so a caller has to look at
  // CachedEntry as well as the result.
  EXPECT_FALSE(offline.IdentifyDiskAt(kTrack));
  EXPECT_TRUE(offline.CachedEntry);
  EXPECT_TRUE(targets().empty());
}

TEST(CddbRequest, UrlCarriesNoBlanks) {
  // This test has no fixture, so it saves and restores the shared settings itself.
  auto saved = vyro::cddb::Server();
  vyro::cddb::Server().host = "example.invalid";
  EXPECT_EQ(vyro::cddb::RequestUrl("cddb query 0901c002+2+150+18785+450"),
            "http://example.invalid/~cddb/cddb.cgi/?cmd=cddb+query+0901c002+2+150+18785+450" + kHello);
  vyro::cddb::Server() = saved;
  // Checks the built-in host and, with it, that the fixtures of earlier tests put the settings
  // back; otherwise a loopback address would stand here.
  EXPECT_EQ(vyro::cddb::Server().host, "gnudb.gnudb.org");
}

// --- one whole online update: titles into the collection's track entries

namespace {

// Records the playlist calls in order and passes their effect on to the fake main window. It
// registers itself when built and reinstates the previous window when destroyed, so such objects
// must end in reverse order of creation.
class FakeTitlesWindow : public vyro::CdTitlesWindow {
 public:
  FakeTitlesWindow() { previous_ = vyro::SetCdTitlesWindow(this); }
  ~FakeTitlesWindow() override { vyro::SetCdTitlesWindow(previous_); }
  std::vector<std::string> calls;
  // Not owned, and may be null, in which case the calls are just recorded.
  vyro::test::FakeMainWindow* main = nullptr;
  void filList_Clear() override {
    calls.push_back("clear");
    if (main) main->rows.clear();
  }
  void filList_Refresh() override { calls.push_back("refresh"); }
  void filList_SetListIndex(int row) override {
    calls.push_back("select " + std::to_string(row));
    if (main) main->listIndex = row;
  }

 private:
  vyro::CdTitlesWindow* previous_ = nullptr;
};

// Holds the awkward cases for the title parser: a comma in the disc title, no TTITLE2 line, and a
// TTITLE3 spread over two lines. The parts are joined as they are, so the blank at the end of
// "Venus as a " is needed.
const std::string kFullEntry =
    "210 rock 0901c002 CD database entry follows (until terminating `.')\r\n"
    "# xmcd\r\n"
    "DTITLE=Bj\xF6rk / D\xE9" "but, live\r\n"
    "TTITLE0=Human Behaviour\r\n"
    "TTITLE1=Crying\r\n"
    "TTITLE3=Venus as a \r\n"
    "TTITLE3=Boy\r\n"
    ".\r\n";

}  // namespace

class CddbUpdate : public CddbClient {
 protected:
  void SetUp() override {
    CddbClient::SetUp();
    titles.main = &main;
    // Besides the plain tracks the list has two names that must not match (lower case, one digit),
    // a second Track02.cda, and a Track05.cda beyond the last title.
    for (const char* name : {"Track01.cda", "Track02.cda", "Track03.cda", "Track04.cda",
                             "track03.cda", "Track3.cda", "Track02.cda", "Track05.cda"}) {
      vyro::Movie m;
      m.Path(kDrive);
      m.MovieName(name);
      // A known old name lets the tests tell an entry that was left alone from one that was
      // renamed.
      m.AltName("old");
      vyro::gMovies.Add(std::move(m));
    }
    vyro::Movie clip;
    clip.Path(folder.path().string() + "/");
    clip.MovieName("clip.avi");
    clip.AltName("My clip");
    vyro::gMovies.Add(std::move(clip));
    main.listIndex = 1;  // entry 2, Track02.cda, is current
  }
  void TearDown() override {
    vyro::gMovies.Clear();
    CddbClient::TearDown();
  }

  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& m : vyro::gMovies) n.push_back(m.AltName());
    return n;
  }
  const std::vector<std::string> unchanged{"old", "old", "old", "old", "old", "old", "old", "old", "My clip"};

  // Declared before titles, which points to it, so it is destroyed after titles.
  vyro::test::FakeMainWindow main;
  FakeTitlesWindow titles;
};

TEST_F(CddbUpdate, OnlineUpdateNamesTheTracksCachesAndRebuildsThePlaylist) {
  server.answers["query"] = text("200 rock 0901c002 Bj\xF6rk / D\xE9" "but, live\r\n");
  server.answers["read"] = text(kFullEntry);
  vyro::CCDid client;
  ASSERT_TRUE(client.UpdateCDInfo());

  // Track 3 has no title of its own, yet track 4 still gets its own; the rest are untitled.
  EXPECT_EQ(names(), (std::vector<std::string>{"Human Behaviour", "Crying", "Invalid Track",
                                               "Venus as a Boy", "old", "old", "Crying",
                                               "Invalid Track", "My clip"}));
  // The Latin-1 byte F6 has become the UTF-8 pair C3 B6. DTITLE is split at the slash, with the
  // blanks around it dropped.
  EXPECT_EQ(client.Artist, "Bj\xC3\xB6rk");
  EXPECT_EQ(client.DiscTitle, "D\xC3\xA9" "but, live");

  const std::string decoded = vyro::cddb::DecodeReply(kFullEntry);
  EXPECT_EQ(vyro::test::readFile(folder / "CDDB" / "0901c002"), decoded + "\r\n");
  std::string index = vyro::test::readFile(folder / "CDDB" / "CDDB.txt");
  // The index line is searched for from its first comma on, so the field before the id is left
  // unchecked. The comma inside the disc title is written as it is, without quotes.
  EXPECT_NE(index.find(",0901c002,Bj\xC3\xB6rk,D\xC3\xA9" "but, live,rock\r\n"), std::string::npos) << index;

  // The order matters: the list is emptied first, and the row is selected last, when the new rows
  // are there to be selected. Row 1 is the one that was current before the update.
  EXPECT_EQ(titles.calls, (std::vector<std::string>{"clear", "refresh", "select 1"}));
  ASSERT_EQ(main.rows.size(), 9u);
  EXPECT_EQ(main.rows[0], "Human Behaviour");
  EXPECT_EQ(main.rows[8], "My clip");
  EXPECT_TRUE(boxes->messages().empty());
}

TEST_F(CddbUpdate, CachedDiscIsAppliedWithoutAsking) {
  std::string cached = vyro::cddb::DecodeReply(kFullEntry);
  std::filesystem::create_directories(folder / "CDDB");
  // Written by hand and not with WriteDiscFile, so that no index file exists beforehand and its
  // absence at the end means something. The extra line end copies the form the program writes.
  vyro::test::writeFile(folder / "CDDB" / "0901c002", cached + "\r\n");
  vyro::CCDid client;
  ASSERT_TRUE(client.UpdateCDInfo());
  EXPECT_TRUE(targets().empty());
  EXPECT_EQ(names()[0], "Human Behaviour");
  EXPECT_EQ(names()[3], "Venus as a Boy");
  EXPECT_FALSE(fs::exists(folder / "CDDB" / "CDDB.txt"));  // nothing fetched, nothing indexed
}

TEST_F(CddbUpdate, HostileQueryRepliesEndWithAMessageAndNoRead) {
  LoopbackHttpServer::Answer hung = hungAnswer();
  LoopbackHttpServer::Answer page = text("<html><body><h1>500 Internal Server Error</h1></body></html>");
  page.status = 500;
  page.reason = "Internal Server Error";
  LoopbackHttpServer::Answer huge = text(std::string(2 * 1024 * 1024, 'A'));
  // The answer is sent without its length, so the client has to notice the size while it receives
  // the data.
  huge.sendLength = false;
  LoopbackHttpServer::Answer exactAmp = text(
      "210 Found exact matches, list follows (until terminating `.')\r\n"
      "r&ck 0901c002 A / B\r\nmisc 0901c002 A / B\r\n.\r\n");
  // Two kinds of error carry a 500: as the HTTP status it is reported with its reason, while in
  // the body of a normal answer it is quoted as something that is not a disc listing. In the
  // "chosen ampersand" case no choice is queued, and the message names the first match.
  const HostileCase cases[] = {
      {"hung", hung, "Error: The server did not answer within 1 second.", 1000},
      {"500 page", page, "Error: 500 - Internal Server Error"},
      {"huge", huge, "Error: The server's reply is larger than 64 KB and was refused."},
      {"ampersand", text("200 ro&ck=x 0901c002 A / B\r\n"),
       "The CD database server named the category \"ro&ck=x\", which is not a valid category. The "
       "disc was not looked up."},
      {"chosen ampersand", exactAmp,
       "The CD database server named the category \"r&ck\", which is not a valid category. The disc "
       "was not looked up."},
      {"exact without a usable line",
       text("210 Found exact matches, list follows (until terminating `.')\r\nnonsense\r\n.\r\n"),
       "The CD database server listed no usable match for this CD."},
      {"not a reply", text("<html>Welcome</html>"),
       "The CD database server gave an answer that is not a disc listing:\r\n<html>Welcome</html>"},
      {"server error line", text("500 Command syntax error.\r\n"),
       "The CD database server gave an answer that is not a disc listing:\r\n500 Command syntax error."},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes->calls.clear();
    server.answers["query"] = c.answer;
    server.answers["read"] = text(kEntry);
    vyro::cddb::Server().transfer.totalTimeoutMs = c.timeoutMs;
    size_t before = targets().size();
    vyro::CCDid client;
    EXPECT_FALSE(client.UpdateCDInfo());
    // Exactly one request more, the query: a refused category must not reach the URL of a read.
    EXPECT_EQ(targets().size(), before + 1) << "a read was sent";
    EXPECT_EQ(boxes->messages(), std::vector<std::string>{c.message});
    // A category that was refused must not stay in the global either, where a later step could
    // pick it up.
    EXPECT_TRUE(vyro::gDiscCategory.empty());
    EXPECT_EQ(names(), unchanged);
    EXPECT_TRUE(titles.calls.empty());
  }
  EXPECT_TRUE(nothingCached());
}

TEST_F(CddbUpdate, HostileReadRepliesChangeNothing) {
  LoopbackHttpServer::Answer hung = hungAnswer();
  LoopbackHttpServer::Answer page = text("<html>Service Unavailable</html>");
  page.status = 503;
  page.reason = "Service Unavailable";
  // In these cases the query succeeds and the read fails. A 210 code alone is not enough: without
  // a DTITLE line the entry is refused, and the message quotes just the first line of the reply.
  const HostileCase cases[] = {
      {"no such entry", text("401 rock 0901c002 No such CD entry in database.\r\n"),
       "The CD database server sent no disc entry for this CD:\r\n"
       "401 rock 0901c002 No such CD entry in database."},
      {"entry without a title line",
       text("210 rock 0901c002 CD database entry follows\r\nTTITLE0=Only\r\n.\r\n"),
       "The CD database server sent no disc entry for this CD:\r\n210 rock 0901c002 CD database entry follows"},
      {"error page", page, "Error: 503 - Service Unavailable"},
      {"hung", hung, "Error: The server did not answer within 1 second.", 1000},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes->calls.clear();
    titles.calls.clear();
    // A good query reply is set in each round, since otherwise the read would not be reached.
    server.answers["query"] = text("200 rock 0901c002 A / B\r\n");
    server.answers["read"] = c.answer;
    vyro::cddb::Server().transfer.totalTimeoutMs = c.timeoutMs;
    vyro::CCDid client;
    EXPECT_FALSE(client.UpdateCDInfo());
    EXPECT_EQ(boxes->messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(names(), unchanged);
    EXPECT_TRUE(titles.calls.empty());
  }
  // Checked once after the loop, as none of the cases may leave a cache folder behind.
  EXPECT_TRUE(nothingCached());
}

TEST_F(CddbUpdate, NoCurrentEntryOrNoCdTrackChangesNothing) {
  // With -1 there is no current entry, and row 8 is a file in the temporary folder, not on the
  // drive. Both end before any request and without a message.
  main.listIndex = -1;
  vyro::CCDid client;
  EXPECT_FALSE(client.UpdateCDInfo());
  main.listIndex = 8;  // the clip
  EXPECT_FALSE(client.UpdateCDInfo());
  EXPECT_TRUE(targets().empty());
  EXPECT_EQ(names(), unchanged);
  EXPECT_TRUE(boxes->messages().empty());
}

TEST(CdTitles, TrackEntriesByName) {
  using vyro::cddb::IsEntryOfTrack;
  // The name must begin with "Track", the number in two digits and ".cda", with the case as
  // written: 5 + 2 + 4 = 11 characters. Track 100 would need 12, so its name cannot match.
  EXPECT_TRUE(IsEntryOfTrack("Track01.cda", 1));
  EXPECT_TRUE(IsEntryOfTrack("Track99.cda", 99));
  EXPECT_TRUE(IsEntryOfTrack("Track03.cda.bak", 3));  // the first 11 characters decide
  EXPECT_FALSE(IsEntryOfTrack("track03.cda", 3));
  EXPECT_FALSE(IsEntryOfTrack("Track3.cda", 3));
  EXPECT_FALSE(IsEntryOfTrack("Track03.CDA", 3));
  EXPECT_FALSE(IsEntryOfTrack("Track100.cda", 100));
  EXPECT_FALSE(IsEntryOfTrack("Track03.cda", 4));
}
