#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text helpers that count characters from 1, as the program's routines do. Texts are UTF-8;
// positions and lengths count bytes (the program's texts that are cut by position are ASCII).
namespace vyro {

std::string Left(std::string_view s, long n);                 // n < 0 raises err::InvalidCall
std::string Right(std::string_view s, long n);
std::string Mid(std::string_view s, long start, long n = -1);   // start >= 1; n < 0: to the end
long InStr(std::string_view s, std::string_view find, long start = 1);  // 1-based, 0 when absent
long InStrNoCase(std::string_view s, std::string_view find, long start = 1);
long InStrRev(std::string_view s, std::string_view find);
long Len(std::string_view s);
std::string Trim(std::string_view s);    // blanks (and tabs) both ends
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);   // ASCII letters
std::string LCase(std::string_view s);
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
std::string Space(long n);
std::string String(long n, char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool EndsWithNoCase(std::string_view s, std::string_view suffix);
std::vector<std::string> Split(std::string_view s, std::string_view sep);
// `sentence` ending in one full stop: one is added where it ends in none.
std::string WithFullStop(std::string_view sentence);

// Truth values: -1 and 0 in the model, "True"/"False" in files.
inline constexpr short True = -1;
inline constexpr short False = 0;
inline constexpr short Truth(bool b) { return b ? True : False; }
std::string TruthText(bool b);            // "True" / "False"
// "True"/"False" in any case, and number texts (non-zero is true), surrounding blanks ignored;
// anything else gives false and leaves `out` unchanged.
bool ParseTruth(std::string_view text, bool& out);

}  // namespace vyro
