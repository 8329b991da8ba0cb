#pragma once
#include <string>

#include "platform/inet/inet.h"
#include "tools/cddb_reply.h"

namespace vyro {

// The disc being identified, shared with the Identify command and the properties window.
extern std::string gDiscID;        // its identifier (8 hexadecimal digits, or "(unavailable)")
extern std::string gDiscCategory;  // its database category
extern std::string gCDReply;       // the last database reply, decoded
extern std::string gCDEntryText;   // the disc entry being parsed and cached
extern bool gCDOnline;             // requests to the server are allowed

namespace cddb {

// The server that answers the CD database protocol over HTTP.
inline constexpr const char* DefaultServer = "gnudb.gnudb.org";

struct ServerSettings {
  std::string host = DefaultServer;     // host[:port]
  inet::Options transfer{10000, 20000, 256 * 1024};
};
// The settings in force; tests point them at a server of their own.
ServerSettings& Server();

// The greeting every request carries: user, host, client name and client version. The user and
// host words say nothing about the person or the machine.
inline constexpr const char* HelloWords = "vyro+localhost+NON+0.1";

// The request URL for one command ("cddb query 0901c002+2+150+18785+450"): blanks go as "+".
std::string RequestUrl(const std::string& command);

// The message boxes of the client.
inline constexpr const char* NotListedMessage = "CD not on CDDB database.";
inline constexpr const char* ChoiceCaption = "Vyro - Multiple CDDB classification";
inline constexpr const char* ChoicePrompt =
    "This CD is listed under more than one classification on the on the CDDB Database. Please "
    "choose the listing that you wish to use.";

}  // namespace cddb

// The client of the online CD database for the disc of the current entry: identification, the
// query, the choice among exact matches, the read of the disc entry, and the parse of its titles.
class CCDid {
 public:
  CCDid();

  bool CachedEntry = false;
  cddb::TitleTable TrackTitles;
  std::string DiscTitle;
  std::string Artist;

  // The transfer control.
  inet::Inet It;

  // Fetches the URL; the reply decoded, or "" on any failure (the failure has been shown).
  std::string Src(const std::string& url);
  // Identifies the disc of the current entry (see IdentifyDiskAt).
  bool IdentifyDisk();
  // Identifies the disc in the drive that `path` (the current entry's folder) lies in, tests the
  // cache and, when allowed, asks the server for the disc's entry. True when gCDReply holds a
  // read reply or the disc is in the cache.
  bool IdentifyDiskAt(const std::string& path);
  // Offers the first two exact matches of gCDReply; the chosen category goes to gDiscCategory.
  void GetTrackData();
  // Fills TrackTitles from the entry's track title lines.
  bool IdentifyCDAudio(const std::string& entry);

  // One online identification of the current entry's disc: the titles go into the display names
  // of the collection's track entries (a track without a title is named "Invalid Track") and the
  // playlist is rebuilt. False, with nothing changed, when the disc is not identified or the
  // server sends no disc entry.
  bool UpdateCDInfo();
  // Stores a disc entry fetched from the server in the cache, with its index line.
  void Writeit(const std::string& text, const std::string& id);
  // The cached entry of a disc; "" when there is none.
  std::string Readit(const std::string& id);

 private:
  void onStateChanged(int state);
};

}  // namespace vyro
