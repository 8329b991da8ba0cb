#include "store/duration.h"

#include "base/error.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "store/mod_file.h"
#include "store/movie.h"

#include <optional>

namespace vyro {
namespace {

// A short text read as a whole number: it must be a number as a whole (blanks around allowed).
std::optional<double> WholeNumber(std::string_view text) {
  if (!IsNumeric(text)) return std::nullopt;
  return RoundHalfEven(Val(text));
}

// "mm" before the first "m", "ss" two places after it.
double CdTrackSeconds(std::string_view text) {
  const long p = InStr(text, "m");
  if (p < 3) return 0;  // no "m", or no room for two characters of minutes before it
  const auto minutes = WholeNumber(Mid(text, p - 2, 2));
  const auto seconds = WholeNumber(Mid(text, p + 2, 2));
  if (!minutes || !seconds) return 0;
  return *minutes * 60 + *seconds;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  try {
    return Val(text);
  } catch (const Error&) {
    return 0;
  }
}

double DurationSeconds(std::string_view movieName, std::string_view durationTime) {
  if (UCase(ModFile::ExtensionOf(movieName)) == "CDA") return CdTrackSeconds(durationTime);
  return LeadingNumber(durationTime);
}

double DurationSeconds(const Movie& m) { return DurationSeconds(m.MovieName(), m.DurationTime().toString()); }

}  // namespace vyro
