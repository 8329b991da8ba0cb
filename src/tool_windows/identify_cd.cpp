// The Identify CD command: names the audio-CD track entries of the collection after the titles of
// the disc in their drive, from the local cache without asking, or else from the online CD
// database after one question per collection.
#include "tool_windows/tool_windows_state.h"
#include "tool_windows/tools_part.h"

#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "tools/cd_titles.h"
#include "tools/cddb_cache.h"
#include "tools/cddb_client.h"
#include "tools/disc_id.h"
#include "transport/line_control.h"

namespace vyro::tool_windows {

namespace {

const char* const kNotACdTitle = "Vyro CDDB Audio Identification Error";
const char* const kQuestionTitle = "Identify tracks";
const char* const kQuestion =
    "Do you wish Vyro to Identify the tracks on the CD ?\r\n"
    "To do this you must already be connected to the Internet.\r\n"
    "If you are not connected - connect Now - then click Yes.";

// The drive an entry's folder lies in: its CD drive's folder, or (no CD drive) the folder itself,
// which the box then names.
std::string DriveOf(const std::string& path) {
  if (auto drive = cd::current().driveOf(path)) return *drive;
  return path;
}

}  // namespace

void ToolsPart::mnu_CDDBIDNow_Click() {
  if (w_.CDIdentTried) return;
  const int i = w_.iCurMov();
  if (i < 1 || i > gMovies.Count()) return;
  const std::string path = gMovies(i).Path();
  const std::string drive = DriveOf(path);
  w_.CDIdentTried = true;

  if (CDDB::DriveTypeOf(path) != cd::DriveTypeCdRom) {
    bracketOff();
    dialogs::MsgBox("Vyro Could not identify the disc in the " + drive + " drive as an Audio CD",
                    dialogs::OKOnly + dialogs::Exclamation, kNotACdTitle);
    bracketOn();
    return;
  }

  CCd disc;
  disc.Init(drive);
  if (gCDIdentDone) return;
  gDiscID = disc.DiscID();

  if (cddb::IsCachedEntry(gDiscID)) {
    locIdentifyCDAudio(w_.locRead(gDiscID));
    locUpdateCDInfo();
    gCDIdentDone = true;
    return;
  }

  bracketOff();
  const dialogs::Answer answer = dialogs::MsgBox(kQuestion, dialogs::YesNo, kQuestionTitle);
  bracketOn();
  gCDIdentDone = true;
  if (answer != dialogs::Yes) return;

  w_.Timer1.stop();
  w_.Timer5.stop();
  w_.EndAnim();
  gCDOnline = true;
  {
    CCDid client;
    // A second and last attempt when the first one fails.
    if (!client.UpdateCDInfo()) client.UpdateCDInfo();
  }
  gCDOnline = false;
  w_.Timer1.start();
  if (w_.Line1 && !w_.Line1->isHidden()) w_.Timer5.start();
}

void ToolsPart::mnu_IDCDT_Click() {
  w_.CDIdentTried = false;
  mnu_CDDBIDNow_Click();
  gCDIdentDone = true;
}

// The cached path reads the titles as the online path does, so a disc names its tracks alike from
// the cache and from the server.
bool ToolsPart::locIdentifyCDAudio(const std::string& text) {
  for (auto& t : w_.TrackTitles) t.clear();
  return cddb::ParseTrackTitles(text, w_.TrackTitles);
}

void ToolsPart::locUpdateCDInfo() {
  gCDReply.clear();
  gCDEntryText = w_.locRead(gDiscID);
  if (gCDEntryText.empty()) return;
  const int selected = w_.iCurMov();
  // Tracks the disc entry does not name keep an empty display name (the file name shows).
  cddb::ApplyTitles(w_.TrackTitles, "");
  cddb::RebuildPlaylist(selected);
}

}  // namespace vyro::tool_windows
