/*
 * Identifies an audio CD and fetches its entry from the online CD database. IdentifyDiskAt drives
 * the work: it computes the disc identifier, looks in the cache, sends a query, settles on one
 * category and sends a read, whose decoded reply ends in gCDReply. The results pass through the
 * globals defined here, so a new identification overwrites what the one before left. Transfer
 * errors reach the user through the handler the constructor attaches, while Src just returns an
 * empty text.
 */
#include "tools/cddb_client.h"

#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "tools/cddb_cache.h"
#include "tools/disc_id.h"

namespace vyro {

std::string gDiscID;
std::string gDiscCategory;
std::string gCDReply;
std::string gCDEntryText;
bool gCDOnline = false;

namespace cddb {

ServerSettings& Server() {
  static ServerSettings settings;
  return settings;
}

std::string RequestUrl(const std::string& command) {
  std::string cmd = command;
  // Only blanks are rewritten, so a command must hold no other character with a meaning in a URL;
  // "cddb read rock 0901c002" becomes "cddb+read+rock+0901c002".
  for (char& c : cmd)
    if (c == ' ') c = '+';
  return "http://" + Server().host + "/~cddb/cddb.cgi/?cmd=" + cmd +
         "&hello=" + HelloWords + "&proto=4";
}

}  // namespace cddb

CCDid::CCDid() {
  // The handler holds this object's address, so it must not be used after the object is gone.
  It.StateChanged = [this](int state) { onStateChanged(state); };
}

void CCDid::onStateChanged(int state) {
  if (state == inet::Inet::StateError) {
    dialogs::MsgBox("Error: " + It.ResponseInfo());
  } else if (state == inet::Inet::StateResponseCompleted && It.ResponseCode() != 200) {
    std::string info = It.ResponseInfo().empty() ? "The CD database server refused the request."
                                                  : It.ResponseInfo();
    dialogs::MsgBox("Error: " + std::to_string(It.ResponseCode()) + " - " + info);
  }
}

std::string CCDid::Src(const std::string& url) {
  It.options = cddb::Server().transfer;
  std::string body = It.OpenURL(url);
  if (body.empty()) return {};
  return cddb::DecodeReply(body);
}

bool CCDid::IdentifyDiskAt(const std::string& path) {
  if (CDDB::DriveTypeOf(path) != cd::DriveTypeCdRom) return false;
  CCd disc;
  disc.Init(path);
  gDiscID = disc.DiscID();
  // Set before the online test, so CachedEntry is up to date even when the next line returns false
  // for a cached disc.
  CachedEntry = cddb::IsCachedEntry(gDiscID);
  if (!gCDOnline) return false;
  if (CachedEntry) return true;

  std::string query = disc.QueryString();
  if (query.empty()) return false;
  // Cleared so that the category of another disc is not taken for a choice when the dialog is
  // closed.
  gDiscCategory.clear();
  gCDReply = Src(cddb::RequestUrl(query));

  switch (cddb::ClassifyQueryReply(gCDReply)) {
    case cddb::QueryReply::Empty:
      return false;
    case cddb::QueryReply::NoMatch:
      dialogs::MsgBox(cddb::NotListedMessage);
      return false;
    case cddb::QueryReply::Exact:
      if (cddb::ChoiceTexts(gCDReply).empty()) {
        dialogs::MsgBox("The CD database server listed no usable match for this CD.");
        return false;
      }
      GetTrackData();
      if (gDiscCategory.empty()) return false;  // closed without a choice
      break;
    case cddb::QueryReply::Single:
      gDiscCategory = cddb::CategoryOfSingleMatch(gCDReply);
      break;
    case cddb::QueryReply::Other:
      dialogs::MsgBox("The CD database server gave an answer that is not a disc listing:\r\n" +
                      cddb::ReplyHead(gCDReply));
      return false;
  }
  // A category from the list still ends in a blank ("rock "), which IsValidCategory would refuse.
  gDiscCategory = cddb::TrimBlanks(gDiscCategory);
  if (!cddb::IsValidCategory(gDiscCategory) || !cddb::IsValidDiscId(gDiscID)) {
    dialogs::MsgBox("The CD database server named the category \"" + gDiscCategory +
                    "\", which is not a valid category. The disc was not looked up.");
    gDiscCategory.clear();
    return false;
  }
  // The result is true even when this read fails or brings no disc entry, so callers must still
  // test gCDReply.
  gCDReply = Src(cddb::RequestUrl("cddb read " + gDiscCategory + " " + gDiscID));
  return true;
}

void CCDid::GetTrackData() {
  std::vector<std::string> lines = cddb::ChoiceTexts(gCDReply);
  if (lines.empty()) return;
  std::optional<int> chosen =
      dialogs::ChooseFromList(cddb::ChoiceCaption, cddb::ChoicePrompt, lines, 0);
  if (!chosen) return;
  // An index above 0 takes the second line, or the only one in a list of one: min(1, 0) = 0.
  const std::string& line = lines[*chosen == 0 ? 0 : std::min<size_t>(1, lines.size() - 1)];
  gDiscCategory = cddb::CategoryOfChoice(line);
}

bool CCDid::IdentifyCDAudio(const std::string& entry) {
  return cddb::ParseTrackTitles(entry, TrackTitles);
}

void CCDid::Writeit(const std::string& text, const std::string& id) {
  cddb::WriteDiscFile(text, id, Artist, DiscTitle, gDiscCategory);
}

std::string CCDid::Readit(const std::string& id) { return cddb::ReadDiscFile(id); }

}  // namespace vyro
