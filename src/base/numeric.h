#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vyro {

// Whole numbers from fractions: the nearest whole number, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double v);
// Halves away from zero (2.5 -> 3, -2.5 -> -3): the rounding of Format patterns.
double RoundHalfAway(double v);
// Rounds to `decimals` places, halves away from zero, on the decimal value as written
// (1.005 with 2 places gives 1.01, as the shortest decimal text "1.005" reads).
double RoundHalfAwayDecimals(double v, int decimals);

// Conversions to the 8-, 16- and 32-bit whole types: round halves to even; a result outside the
// type raises Error(err::Overflow). A non-finite value is an overflow too.
uint8_t ToByte(double v);
int16_t ToInteger(double v);
int32_t ToLong(double v);

// Integer division (written "\"): both operands become whole numbers (halves to even) and the
// quotient drops its fraction. Division by zero raises Error(err::DivisionByZero).
int32_t IntDiv(double a, double b);
// Modulo with the same operand rounding; the sign follows the dividend.
int32_t IntMod(double a, double b);

// The number at the start of a text: leading blanks skipped, an optional sign, digits with one
// "." (or ","), an optional exponent; "&H" hexadecimal and "&O" octal forms, read as 32-bit
// numbers (&HFFFFFFFF gives -1, an optional "&" may follow). "12.5 s" gives 12.5, "N/A" and ""
// give 0. The number ends at the first blank. An exponent beyond the double range raises
// Error(err::Overflow).
double Val(std::string_view text);

// True when the whole text (trimmed) is a number in the forms Val reads ("12", " 1.5 ", "&HFF").
bool IsNumeric(std::string_view text);

// The plain text of a number: the shortest decimal text of the value rounded to 15 significant
// digits (0.1 + 0.2 gives "0.3"), without trailing zeros, "." as separator, leading "-" for
// negatives; whole numbers have no separator; values of 1e15 and more, or below 1e-4, in
// "1E+15" / "1.5E-05" form.
std::string NumberText(double v);
// The same for a single-precision value: 7 significant digits (0.1f gives "0.1"), the exponent
// form from 1e7 on.
std::string SingleText(float v);

// A number written with a pattern of digit placeholders: "0" always a digit, "#" a digit only
// where the number needs it, "." the decimal separator (always "."), "," groups of thousands.
// Halves round away from zero. Examples: Format(2.5,"0") "3"; Format(0,"##") ""; Format(125,"##.##")
// "125."; Format(0.5,"##.##") ".5"; Format(3,"000") "003"; Format(1234567.891,"#,###,###.00")
// "1,234,567.89".
// Digits the pattern does not ask for spill out to the left; literal characters before the first
// placeholder are kept in front. A negative number that rounds to zero shows no "-". A value that
// is not finite gives "".
std::string Format(double v, std::string_view pattern);
// Format for a single-precision value, read as its 7 significant digits (2.675f gives "2.68" with
// "0.00", not the digits of its binary value widened to double).
std::string FormatSingle(float v, std::string_view pattern);

}  // namespace vyro
