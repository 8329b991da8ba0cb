#pragma once
#include <string_view>

namespace vyro {

class Movie;

// An entry's length in seconds, read from its duration text (`Movie.DurationTime`) the way the
// totals and the collection panels count it:
// - an audio-CD track (kind "CDA", the upper-case ExtensionOf its MovieName) holds minutes and
//   seconds, as in "03m 25s": with p the position (from 1) of the first "m", the minutes are the
//   two characters at p - 2 and p - 1 and the seconds the two characters from p + 2, each read as
//   a whole number (halves to even). "03m 25s" gives 205;
// - any other entry: the number at the start of the text ("12.5" and "12.5 s" give 12.5).
// A text that cannot be read that way gives 0 and never fails: a CD track's "N/A", a text without
// "m", an "m" too near the start, or no whole number at either place read; a number beyond the
// range of a double.
double DurationSeconds(std::string_view movieName, std::string_view durationTime);
double DurationSeconds(const Movie& m);

// The number at the start of a text (as Val reads it), 0 when there is none or it is out of range.
// Never fails. Used for the frame counts beside the durations.
double LeadingNumber(std::string_view text);

}  // namespace vyro
