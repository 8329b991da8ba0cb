/*
 * Checks the number rules the program relies on: rounding, conversion to narrower whole types,
 * whole division, reading numbers from text and writing them through patterns. Two roundings are
 * in use: conversions and whole division send halves to the even neighbour, while Format sends
 * them away from zero. Most tests are tables of input and expected result. Failures raised by the
 * code are turned into a number by ErrorNumberOf, where 0 means that nothing was thrown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/numeric.h"
#include "support/error_number.h"

namespace vyro {
namespace {

using test::ErrorNumberOf;

TEST(Rounding, WholeNumbersRoundHalvesToEven) {
  struct Case { double in, out; };
  // 712.5 goes down to 712 and 2227.5 up to 2228, both even. 1e300 must pass unchanged, so the
  // rounding cannot go through an integer type. The result for -0.5 may be minus zero, which
  // compares equal to 0.
  const std::vector<Case> cases = {
      {712.5, 712}, {2227.5, 2228}, {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {-3.5, -4},
      {-0.5, 0}, {2.4999, 2}, {2.5000001, 3}, {-2.5000001, -3}, {7, 7}, {1e300, 1e300},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, HalfAwayAndDecimalsWorkOnTheWrittenValue) {
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(2.4), 2);
  struct Case { double in; int decimals; double out; };
  // 1.005 is stored slightly below its written value, so plain scaling by 100 could give 1.00; the
  // digits as written decide, giving 1.01. Negative decimals round to the left of the point: 1250
  // at -2 is 12.5 hundreds, which gives 1300.
  const std::vector<Case> cases = {
      {1.005, 2, 1.01}, {2.675, 2, 2.68}, {-1.005, 2, -1.01}, {0.125, 2, 0.13}, {1234.5, 0, 1235},
      {-1234.5, 0, -1235}, {1250, -2, 1300}, {0.0004, 3, 0}, {9.995, 2, 10}, {0, 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAwayDecimals(c.in, c.decimals), c.out) << c.in << " " << c.decimals;
}

TEST(Conversions, WholeTypesRoundToEvenAndOverflowAtTheirLimits) {
  struct Case { double in; int kind; long long out; bool overflow; };  // kind: 8, 16, 32 bits
  // The value is rounded first and checked against the range afterwards. So -32768.5 becomes
  // -32768 and fits, while 32767.5 becomes 32768 and overflows. Likewise -0.5 is a valid byte, but
  // -0.6 becomes -1 and is not. NaN and infinity count as overflow.
  const std::vector<Case> cases = {
      {254.5, 8, 254, false},       {255.4, 8, 255, false},       {255.5, 8, 0, true},
      {-0.5, 8, 0, false},          {-0.6, 8, 0, true},           {32767.4, 16, 32767, false},
      {32767.5, 16, 0, true},       {32766.5, 16, 32766, false},  {-32768.5, 16, -32768, false},
      {-32769.5, 16, 0, true},      {40000, 16, 0, true},         {2147483647.4, 32, 2147483647, false},
      {2147483647.5, 32, 0, true},  {-2147483648.5, 32, -2147483648LL, false},
      {-2147483649.0, 32, 0, true}, {712.5, 32, 712, false},      {2227.5, 32, 2228, false},
      {std::numeric_limits<double>::quiet_NaN(), 32, 0, true},
      {std::numeric_limits<double>::infinity(), 16, 0, true},
  };
  for (const auto& c : cases) {
    long long got = 0;
    const int error = ErrorNumberOf([&] {
      got = c.kind == 8 ? ToByte(c.in) : c.kind == 16 ? ToInteger(c.in) : ToLong(c.in);
    });
    if (c.overflow) {
      EXPECT_EQ(error, err::Overflow) << c.in << " to " << c.kind << " bits";
    } else {
      EXPECT_EQ(error, 0) << c.in;
      EXPECT_EQ(got, c.out) << c.in << " to " << c.kind << " bits";
    }
  }
  // The table already requires 32767.5 to throw; this looks at the text that the error carries.
  try {
    ToInteger(32767.5);
  } catch (const Error& e) {
    EXPECT_EQ(e.description(), "Overflow");
  }
}

TEST(Conversions, IntegerDivisionAndModuloRoundOperandsThenDropTheFraction) {
  struct Case { double a, b; int32_t div, mod; int error; };
  // Operands are rounded to even before dividing: 7.5 by 2 is 8 by 2, while 6.5 by 2 is 6 by 2. A
  // divisor of 0.4 becomes 0 and is a division by zero. The quotient is cut towards zero and the
  // remainder takes the sign of the dividend, so -7 by 2 gives -3 and -1.
  const std::vector<Case> cases = {
      {7, 2, 3, 1, 0},    {-7, 2, -3, -1, 0},  {7, -2, -3, 1, 0},      {7.5, 2, 4, 0, 0},
      {6.5, 2, 3, 0, 0},  {5, 2.5, 2, 1, 0},   {125, 60, 2, 5, 0},     {59, 60, 0, 59, 0},
      {1, 0, 0, 0, err::DivisionByZero},        {1, 0.4, 0, 0, err::DivisionByZero},
      {3e9, 2, 0, 0, err::Overflow},
  };
  for (const auto& c : cases) {
    int32_t div = 0, mod = 0;
    EXPECT_EQ(ErrorNumberOf([&] { div = IntDiv(c.a, c.b); }), c.error) << c.a << "\\" << c.b;
    EXPECT_EQ(ErrorNumberOf([&] { mod = IntMod(c.a, c.b); }), c.error) << c.a << " mod " << c.b;
    if (c.error == 0) {
      EXPECT_EQ(div, c.div) << c.a << "\\" << c.b;
      EXPECT_EQ(mod, c.mod) << c.a << " mod " << c.b;
    }
  }
  // Both operands fit 32 bits, but the quotient 2147483648 does not, and C++ leaves that division
  // undefined, so it must be caught beforehand.
  EXPECT_EQ(ErrorNumberOf([] { IntDiv(-2147483648.0, -1); }), err::Overflow);
}

TEST(Val, ReadsTheNumberAtTheStartOfAText) {
  struct Case { std::string text; double value; };
  // Reading stops at the first character that cannot continue the number, and text without a
  // number gives 0. Comma and point both serve as the decimal separator and a second one ends the
  // number, so "1,234.5" is 1.234. An exponent without digits is ignored. Hex is read as a signed
  // 32-bit value, which makes &HFFFFFFFF -1, and & without H means octal: &17 is 15.
  const std::vector<Case> cases = {
      {"12.5 s", 12.5},   {"N/A", 0},          {"", 0},               {"&HFF", 255},
      {"&hff", 255},      {"  -3e2x", -300},   {"03m 25s", 3},        {"1,5", 1.5},
      {"1.5.3", 1.5},     {".5", 0.5},         {"-.5", -0.5},         {"+7", 7},
      {"1e", 1},          {"1e+", 1},          {"1E3", 1000},         {"2D2", 200},
      {"&O17", 15},       {"&17", 15},         {"&H00FF0000&", 16711680}, {"&HFFFFFFFF", -1},
      {"&H", 0},          {"12abc", 12},       {"\t 42", 42},         {"-", 0},
      {"- 5", 0},         {"100%", 100},       {"1,234.5", 1.234},       {"1e-400", 0},         {"0.000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
  // Too large a number is an error, whereas the too small 1e-400 in the table quietly becomes 0.
  EXPECT_EQ(ErrorNumberOf([] { Val("1e400"); }), err::Overflow);
}

TEST(Val, IsNumericAcceptsOnlyAWholeNumberText) {
  struct Case { std::string text; bool numeric; };
  // Unlike Val, the whole text must be a number, apart from spaces around it. 1e400 gives false
  // here instead of an overflow error.
  const std::vector<Case> cases = {
      {"12", true},  {" 1.5 ", true}, {"&HFF", true}, {"&HFF&", true}, {"-3", true},  {"1e5", true},
      {"1,5", true}, {".5", true},    {"", false},    {"  ", false},   {"abc", false}, {"12abc", false},
      {".", false},  {"-", false},    {"1e", false},  {"&H", false},   {"1 2", false}, {"1e400", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(NumberText, WritesTheShortestPlainText) {
  struct Case { double in; std::string text; };
  // At most 15 significant digits are written, which hides the binary error of 0.1 + 0.2. A number
  // with 15 whole digits stays plain and 1e15, with 16, takes an exponent. On the small side
  // 0.0001 is plain and 1.5e-5 is not.
  const std::vector<Case> cases = {
      {0, "0"},
      {1, "1"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1234567.5, "1234567.5"},
      {123456789012345, "123456789012345"},
      {1e15, "1E+15"},
      {-1e20, "-1E+20"},
      {1.5e100, "1.5E+100"},
      {1e-4, "0.0001"},
      {1.5e-5, "1.5E-05"},
      {-0.0, "0"},
      {30000, "30000"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.in), c.text) << c.in;
}

TEST(NumberText, SingleValuesShowTheirSevenDigits) {
  struct Case { float in; std::string text; };
  // The limit is seven digits here, so 1234567 stays plain and 1e7, with eight, takes an exponent.
  const std::vector<Case> cases = {
      {0.1f, "0.1"}, {29.97f, "29.97"}, {1.0f / 3, "0.3333333"}, {1234567.f, "1234567"},
      {1e7f, "1E+07"}, {-2.5f, "-2.5"}, {0.f, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(SingleText(c.in), c.text) << c.in;
}

struct FormatCase {
  double in;
  std::string text;
};

void ExpectFormats(const std::string& pattern, const std::vector<FormatCase>& cases) {
  // The message carries value and pattern, because a failure is reported at this line and not at
  // the caller's.
  for (const auto& c : cases) EXPECT_EQ(Format(c.in, pattern), c.text) << c.in << " with \"" << pattern << '"';
}

TEST(Format, FixedDecimalsRoundHalvesAwayFromZero) {
  // A negative value that rounds to zero loses its minus sign: -0.4 gives "0".
  ExpectFormats("0", {{0, "0"}, {2.5, "3"}, {3.5, "4"}, {-2.5, "-3"}, {712.4, "712"}, {-0.4, "0"}});
  ExpectFormats("0.0", {{0, "0.0"}, {1.25, "1.3"}, {0.05, "0.1"}, {-1.25, "-1.3"}, {12, "12.0"}});
  ExpectFormats("0.00", {{0, "0.00"}, {0.125, "0.13"}, {2.675, "2.68"}, {1.005, "1.01"}, {3.14159, "3.14"},
                         {-0.005, "-0.01"}, {1234.5, "1234.50"}, {-0.001, "0.00"}});
  ExpectFormats("0.000", {{0, "0.000"}, {1.0005, "1.001"}, {2.5, "2.500"}, {0.0004, "0.000"}});
  ExpectFormats("0.0000", {{0, "0.0000"}, {1.23456, "1.2346"}, {0.00005, "0.0001"}, {-3, "-3.0000"}});
}

TEST(Format, LeadingZerosAndOptionalDigitsInTheWholePart) {
  // The zeros set the least number of whole digits, never the most: 5 becomes "05" and 123 stays
  // whole.
  ExpectFormats("00", {{0, "00"}, {5, "05"}, {9.5, "10"}, {123, "123"}, {-5, "-05"}});
  ExpectFormats("000", {{0, "000"}, {7, "007"}, {99.5, "100"}, {1234, "1234"}});
  ExpectFormats("0000", {{0, "0000"}, {7, "0007"}, {12345, "12345"}});
  ExpectFormats("#0", {{0, "0"}, {4.5, "5"}, {5.5, "6"}, {42, "42"}});
  // With no 0 in the pattern a zero gives empty text. Rounding comes first, so 0.4 vanishes but
  // 0.5 becomes "1".
  ExpectFormats("##", {{0, ""}, {0.4, ""}, {0.5, "1"}, {12, "12"}, {123, "123"}});
  ExpectFormats("##0", {{0, "0"}, {2.5, "3"}, {7, "7"}, {1500, "1500"}});
  ExpectFormats("##00", {{0, "00"}, {7, "07"}, {7.5, "08"}, {59, "59"}, {123, "123"}});
  ExpectFormats("###00", {{0, "00"}, {5, "05"}, {0.5, "01"}, {1234, "1234"}});
  // A # to the right of a 0 counts as a 0, so 1 is written "01".
  ExpectFormats("0#", {{0, "00"}, {1, "01"}, {0.5, "01"}, {9, "09"}, {10, "10"}, {100, "100"}});
}

TEST(Format, OptionalDecimalsKeepTheSeparator) {
  // The point is written even with no digit beside it, so 125 gives "125." and 0 gives just ".".
  ExpectFormats("##.##", {{125, "125."}, {0.5, ".5"}, {0, "."}, {1.005, "1.01"}, {12.345, "12.35"}, {3.1, "3.1"},
                          {-0.5, "-.5"}, {0.001, "."}});
  ExpectFormats("#.0", {{1, "1.0"}, {0.5, ".5"}, {2.25, "2.3"}, {0, ".0"}});
  ExpectFormats("###.###", {{12.5, "12.5"}, {0.1234, ".123"}, {100, "100."}, {0.0005, ".001"}, {0, "."}});
}

TEST(Format, MixedPlaceholdersShowDigitsUpToTheLastZero) {
  ExpectFormats("00.00", {{0, "00.00"}, {5, "05.00"}, {25.005, "25.01"}, {100, "100.00"}});
  ExpectFormats("00.0000", {{25, "25.0000"}, {1.23456789, "01.2346"}, {29.97002997, "29.9700"}, {0, "00.0000"}});
  // The last 0 makes the decimal places before it compulsory: 1.5 gives "1.500", not "1.50".
  ExpectFormats("###0.##0", {{0, "0.000"}, {1.5, "1.500"}, {29.97, "29.970"}, {1234.56789, "1234.568"},
                             {0.0005, "0.001"}});
  ExpectFormats("####0.##0", {{0, "0.000"}, {12345.6785, "12345.679"}, {250, "250.000"}});
  ExpectFormats("####0.###0", {{0, "0.0000"}, {1.5, "1.5000"}, {1.23456, "1.2346"}});
  ExpectFormats("#####.#0", {{0, ".00"}, {12.5, "12.50"}, {0.25, ".25"}, {123456.789, "123456.79"}});
  ExpectFormats("######.#0", {{7200, "7200.00"}, {0.5, ".50"}, {0.005, ".01"}});
  ExpectFormats("##.###0", {{0, ".0000"}, {0.5, ".5000"}, {12.34567, "12.3457"}});
  ExpectFormats("####.###0", {{1234.5, "1234.5000"}, {0.04, ".0400"}, {0.00005, ".0001"}});
}

TEST(Format, ThousandsGroups) {
  // Groups go on past the length of the pattern, as the eleven-digit value shows. Rounding
  // precedes grouping, so 999.995 gains its comma.
  ExpectFormats("#,###,###.00", {{0.68, ".68"}, {1234567.891, "1,234,567.89"}, {1000, "1,000.00"},
                                 {999.995, "1,000.00"}, {0, ".00"}, {12345678901.0, "12,345,678,901.00"},
                                 {-1234.5, "-1,234.50"}, {999, "999.00"}, {0.005, ".01"}});
}

TEST(Format, OddValuesAndPatterns) {
  EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), "0.00"), "");
  EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), "0"), "");
  // A pattern writes the digits out in full, where NumberText would use an exponent.
  EXPECT_EQ(Format(1e20, "0"), "100000000000000000000");
  EXPECT_EQ(Format(2.5, ""), "2.5");
  EXPECT_EQ(Format(5, "v0.0"), "v5.0");
  EXPECT_EQ(Format(5, "0.0 s"), "5.0 s");
  // A single-precision value rounds on its own digits, not on those of its binary widening.
  EXPECT_EQ(FormatSingle(2.675f, "0.00"), "2.68");
  // Widened to double, the value is about 2.67499995, which is below the half and so rounds down.
  EXPECT_EQ(Format(static_cast<double>(2.675f), "0.00"), "2.67");
  EXPECT_EQ(FormatSingle(29.97f, "###0.##0"), "29.970");
}

}  // namespace
}  // namespace vyro
