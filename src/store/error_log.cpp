/*
 * Builds log records and error reports as text, appends them to files and shows fatal errors in a
 * box. LogError is the centre: it takes the time once, gets its target from ErrorLogPath, lets
 * ErrorLogRecord compose an ordinary record and hands the bytes to AppendTo, whose false result
 * starts a second attempt in another file and then on standard error. ReportInitError sits on top
 * and shows its message before it logs. The shared state is gLastErrorText and the log path
 * setting, which merely asking for the path can fill in; no lock is taken here for either.
 */
#include "store/error_log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

#include "base/error.h"
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "store/error_log_settings.h"
#include "store/message_calls.h"

namespace fs = std::filesystem;

namespace vyro {

// LogError does not read this, so a caller that sets it must also pass the text it wants logged.
std::string gLastErrorText;

std::string SupportLine() { return std::string(" Please e-mail: ") + kSupportAddress; }

namespace {

// Built on the first call and kept from then on. The numbers have gaps (111 to 116 and 179, for
// example), and many entries are fragments whose outer blanks matter when callers join them, as
// LogError does with 180, 181 and 182.
const std::map<int32_t, std::string>& StringTable() {
  static const std::map<int32_t, std::string> table = {
      {101, "Vyro is designed to work with a minimum color depth of 65000 colors."},
      {102, "You may experience problems with some graphics cards at this"},
      {103, "color depth. To adjust the color depth - open Control Panel - Display - settings "},
      {104, " and alter the color depth."},
      {105, "Vyro Warning - Color depth too Low"},
      {106, " Your current screen resolution of 640 x 480 is too low."},
      {107, "For best results, Vyro should be run at a minimum screen resolution of 800 x 600 - 65k Colors."},
      {108, "To adjust the screen resolution - open Control Panel - Display - settings and alter the screen resolution."},
      {109, "Vyro Warning - Resolution too Low"},
      {110, "<<ERR001>> - Initialisation error"},
      {117, "\"Failed to read the initialisation data - Close any other programs you may have open \""},
      {118, "and try again. Vyro requires that the INI file shipped with the product"},
      {119, " MUST be located in the same directory the program was installed in."},
      {120, " Please re-install Vyro. If you still experience difficulty, "},
      {121, "<<ERR006>> - Vyro Initialisation Failure "},
      {122, "The Initialisation data is corrupt. "},
      {123, "<<ERR007>> - ITEMS Initialisation Failure "},
      {124, "<<ERR0008>> - Default Initialisation Failure "},
      {170, "<<ERR0017>> - ErrorLog  Failure "},
      {171, "<<ERR031>> - Fonts Read Failure Errc="},
      {172, "Corrupt Movie Descriptions. "},
      {173, "Corrupt Descriptions Failure "},
      {174, "<<ERR035>> - Corrupt Looping Failure "},
      {175, "Corrupt Display Descriptions. "},
      {176, "<<ERR037>> - General Read Initialisation Failure "},
      {177, "<<ERR038>> - Read GetSection Failure "},
      {178, "\"<<ERR039>> - File Analyse Failure \""},
      {180, "Error Handler did not process an error correctly. Possibly check "},
      {181, " the Errorlog path is not set to an incorrect drive mapping in the INI file Or "},
      {182, " You do not have Write permissions for this workstation. Contact your system administrator."},
  };
  return table;
}

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Appends `bytes` to `file`; false when the file cannot be opened or written.
bool AppendTo(const fs::path& file, const std::string& bytes) {
  // The error_code form keeps the directory test from throwing when the path cannot be examined.
  // Mode "ab" creates a missing file and writes the line ends as given.
  std::error_code ec;
  if (fs::is_directory(file, ec)) return false;
  std::FILE* f = std::fopen(file.c_str(), "ab");
  if (!f) return false;
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk as late as the close, so a full disk can show up here after
  // fwrite took everything. The close is its own statement so that it also runs after a short
  // write.
  const bool closed = std::fclose(f) == 0;
  return wrote && closed;
}

const char* const kTerminating = "An Error has occured - Vyro is terminating. ";

}  // namespace

std::optional<std::string> FindResString(int32_t number) {
  const auto& table = StringTable();
  auto it = table.find(number);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// An unknown number and an empty entry would look alike here; FindResString tells them apart.
std::string LoadResString(int32_t number) { return FindResString(number).value_or(std::string()); }

namespace SubMain {

// tm_mon counts from 0 and tm_year from 1900: day 5, month 0, year 124 gives "05-01-2024".
std::string LogDateText(const std::tm& now) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
  return buf;
}

std::string LogTimeText(const std::tm& now) {
  // Hours 0 and 12 both leave 0 and are shown as 12: 00:05:09 becomes "12:05:09 AM", 13:05:09
  // becomes "1:05:09 PM".
  int hour = now.tm_hour % 12;
  if (hour == 0) hour = 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", hour, now.tm_min, now.tm_sec, now.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

// The date stands twice with a lone carriage return between; the single line feed added here is
// the one that ends the record.
std::string ErrorLogRecord(const std::string& text, const std::tm& now) {
  const std::string d = LogDateText(now);
  return text + " Error Logged at >> " + " - " + d + "  -  " + "\r" + " " + d + "  -  " + " " + LogTimeText(now) +
         "\r\n";
}

fs::path ErrorLogPath() {
  const fs::path fallback = ProgramFolder() / "VyroError.Log";
  std::string configured = detail::ErrorLogSetting();
  // An empty setting is filled and stored. One that is set but refused below stays as it is, and
  // the fallback merely stands in for it.
  if (configured.empty()) {
    configured = fallback.string();
    detail::SetErrorLogSetting(configured);
  }
  // Only a ".log" file in a folder that exists: a collection file must not be able to make the
  // program append to any file it names.
  const fs::path p(configured);
  const std::string ext = p.extension().string();
  // The size test comes first so that ext[1] to ext[3] exist. "/data/My.LOG" passes this test,
  // "/data/My.logs" does not.
  const bool logName = ext.size() == 4 && (ext[1] == 'l' || ext[1] == 'L') && (ext[2] == 'o' || ext[2] == 'O') &&
                       (ext[3] == 'g' || ext[3] == 'G');
  std::error_code ec;
  // A relative path is refused because its target would depend on the working directory.
  if (!p.is_absolute() || !logName || p.filename() == p.extension() || !fs::is_directory(p.parent_path(), ec))
    return fallback;
  return p;
}

void LogError(const std::string& text, bool fatal, bool trace) {
  const std::tm now = LocalNow();
  std::string boxText;
  bool written = false;
  try {
    const fs::path log = ErrorLogPath();  // also fills an empty Vyro2.ErrorLog, trace or not
    if (trace) {
      written = AppendTo(ProgramFolder() / "Trace.LOG", text + "  " + "\r\n");
      boxText = text + "\r\n";
    } else {
      written = AppendTo(log, ErrorLogRecord(text, now));
      boxText = text + " Error Logged at >> " + " - " + LogDateText(now) + "  -  " + "\r" + LogTimeText(now) + "\r\n";
    }
  } catch (...) {
    // An exception while finding the path or composing the record counts as a failed write, so
    // both take the warning route below.
    written = false;
  }
  if (!written) {
    const std::string record = text + "\r\n\r\n" + " **** W A R N I N G ****" + "\r\n\r\n" + LoadResString(180) +
                               LoadResString(181) + LoadResString(182) + "\r\n";
    bool fallbackWritten = false;
    try {
      fallbackWritten = AppendTo(ProgramFolder() / "VYROERROR.LOG", record);
    } catch (...) {
    }
    if (!fallbackWritten) std::cerr << record << std::flush;  // the last place left to say it
    // Still empty when the exception came before the box text was composed, for instance from
    // ErrorLogPath; a fatal box needs the message all the same.
    if (boxText.empty()) boxText = text + "\r\n";
  }
  if (fatal) {
    dialogs::MsgBox(boxText + kTerminating + detail::SupportSetting(), dialogs::Critical, "Vyro Fatal Error");
    dialogs::EndProgram(1);
  }
}

void ReportInitError(std::string& text, int16_t number, const std::string& heading, bool fatal) {
  // Taken before `text` is extended, so the tag holds the caller's short text. The number is not
  // padded: 6 gives "<<ERR6>> - ".
  const std::string tag = "<<ERR" + std::to_string(number) + ">> - " + text;
  text = text + "\r\n" + SupportLine() + " with Initialisation Error " + std::to_string(number) + " " +
         "as the subject header." + "\r\n";
  // The pending error is copied into gLastErrorText before the window opens, so later errors
  // cannot change what is logged.
  const LastErrorInfo& pending = LastError();
  gLastErrorText = tag + std::to_string(pending.number) + " " + pending.description;
  ShowMessageWindow(text, "Vyroplex Viewer", heading, 0);
  LogError(text + gLastErrorText, fatal, false);
}

}  // namespace SubMain
}  // namespace vyro
