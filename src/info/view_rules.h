#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of the information windows without a window: the entry properties' values, the notes'
// one-line form, the CD proposal, the system report and its drive blocks, the web page options'
// key filter, the web window's mode, page timer and addresses, and the About box's texts.
namespace vyro::info {

// ---- Entry properties (frmView) ----------------------------------------------------------------

// The notes kept on one line: each line feed becomes "~" and each carriage return "¬", one
// character for one; DecodeNotes turns them back.
std::string EncodeNotes(std::string_view text);
std::string DecodeNotes(std::string_view stored);

// "1X", "1.5X", "0.5X": the playback rate of an entry's Playspeed (tenths).
std::string RateText(double playspeed);
// "1.000 Mb": a size in bytes (as the entry keeps it, a text) in megabytes with three decimals.
std::string SizeText(std::string_view bytes);
// "dd/mm/yy  -  hh:mm AM " from a date and time as the file analysis writes them; an empty or
// unreadable value gives empty parts around the separator ("  -  ").
std::string DateLine(std::string_view dateTime);
// The title's size in points: 12 for a title of more than 30 characters, 20 otherwise.
int TitlePoints(std::string_view title);
// The frames per second ("00.0000"); empty when the duration is 0.
std::string FramesPerSecondText(double frames, double seconds);

// The CD proposal built from a cached CD database reply. `category` is the reply's category word,
// nullopt when the reply has fewer than two blanks (the caller's value then stays).
struct CdReplyFacts {
  std::string artist;
  std::string title;
  std::optional<std::string> category;
};
CdReplyFacts ParseCdReply(std::string_view reply);
// The four lines of the proposal, each ended by CR LF.
std::string CdProposal(std::string_view altName, const CdReplyFacts& facts, std::string_view category);

// ---- System report (frmView in report mode) -----------------------------------------------------

struct ReportFacts {
  std::string codeVersion;  // the program's description
  int32_t uses = 0;
  bool muteAtStart = false;
  std::string osName, buildNo, csdVersion, version, windowsVersion;
  std::string winDir, systemDir, tempDir, computerName, userName;
  std::string display;
  int32_t processors = 0;
  std::string processor;
  int64_t totalKB = 0, freeKB = 0;
  int removable = 0, fixed = 0, cdrom = 0, ramdisk = 0, network = 0;
};
// The report's 37 lines, each ended by CR LF.
std::string ReportText(const ReportFacts& f);
// The display text of a screen: "1024 x 768 - True Color" and its kin.
std::string DisplayText(int bitsPerPixel, int planes, int width, int height);
// "Examining disk Drive / >>>" for drive number j (1-based).
std::string DriveProgressText(std::string_view root, int j);
// One drive's block: an empty line, the drive line, its type, then its sizes (KB, 64-bit) and
// names, or the no-disc lines when the total is 0.
std::string DriveBlock(std::string_view root, std::string_view type, int64_t totalKB, int64_t freeKB,
                       std::string_view label, std::string_view serial);

// ---- Web page options (WebOpts) -------------------------------------------------------------------

// Whether a key typed into the seconds box is kept: Backspace always; a digit while the text has
// at most 5 characters.
bool DelayKeyAllowed(std::string_view text, int keyCode);
// The seconds of a text, when it is a whole number from 0 to 32767.
std::optional<int16_t> DelaySeconds(std::string_view text);

// ---- Web window (frmVyroWeb) ---------------------------------------------------------------------

enum class WebMode { Design, Help, Notice, Show, Normal };
// The window's mode from the address it opens, the help page's path, the notice flag and whether
// the show timer runs.
WebMode ChooseWebMode(std::string_view url, std::string_view helpPage, bool fromNotice, bool showRunning);
// The page timer's interval in ms, nullopt when none is armed. A delay below 10 (other than 0) is
// raised to 10 and written back through `delay`.
std::optional<int> PageTimerMs(int16_t& delay, bool fromNotice, bool showRunning);
// What "Add URL to Collection" hands on: a "file:///" address as its local path, any other text
// unchanged.
std::string AddressToAdd(std::string_view text);
// Whether the window opens an address: http, https and file addresses, and absolute local paths
// (taken as file addresses). `why` says why not.
bool WebAddressAllowed(std::string_view address, std::string* why);
// The history after a navigation completed on `current`: each address once, newest first.
void PutOnTop(std::vector<std::string>& history, const std::string& current);

// ---- About box (frmConfig) ------------------------------------------------------------------------

// The program's description, as its version line shows it.
inline constexpr const char* kProgramDescription = "Vyro Viewer 2.0";
// The three lines of the version text, each ended by CR LF.
std::string AboutText(std::string_view description, int32_t uses, std::string_view userName);
// The copyright line's colour after a click: the counter goes up by one, then back to 0 after 4.
int32_t CopyrightClickColour(int& counter);

}  // namespace vyro::info
