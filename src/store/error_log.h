#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

// The player's error log, the numbered string table and the initialisation-error report.
namespace vyro {

// The text of the last error, composed by an error path before it calls SubMain::LogError.
extern std::string gLastErrorText;

// The support address quoted in the initialisation-error texts and the fatal-error box.
inline constexpr const char* kSupportAddress = "support@vyroplex.example";
// " Please e-mail: " followed by the support address (what the reader stores in Vyro2.Support).
std::string SupportLine();

// The numbered string table: the start-up, initialisation and log texts, by number.
std::optional<std::string> FindResString(int32_t number);
// The text of entry `number`, or "" when the table has none.
std::string LoadResString(int32_t number);

namespace SubMain {

// Appends one record to the error log (or, with `trace`, to "Trace.LOG" in the program folder).
// With `fatal` it then shows the fatal-error box and ends the program through the dialogs layer.
// When the record cannot be written, a warning record goes to "VYROERROR.LOG" in the program
// folder instead; a fatal call still shows its box and ends. Never raises.
void LogError(const std::string& text, bool fatal, bool trace);

// Reports a numbered initialisation error of the collection reader: extends `text` with the
// support line, shows it in the message window (modal) under `heading`, then logs it; with
// `fatal` the program ends after the fatal-error box.
void ReportInitError(std::string& text, int16_t number, const std::string& heading, bool fatal);

// The file the next ordinary record goes to: Vyro2.ErrorLog when it names a file ending ".log"
// (any case) in a folder that exists, else "VyroError.Log" in the program folder. An empty
// Vyro2.ErrorLog is set to that default first.
std::filesystem::path ErrorLogPath();

// One ordinary record for `text` logged at `now` (local time), with its line end.
std::string ErrorLogRecord(const std::string& text, const std::tm& now);
// "dd-mm-yyyy" and "h:mm:ss AM/PM".
std::string LogDateText(const std::tm& now);
std::string LogTimeText(const std::tm& now);

}  // namespace SubMain
}  // namespace vyro
