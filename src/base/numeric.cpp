#include "base/numeric.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/error.h"

namespace vyro {

namespace {

// A decimal number as written: value = 0.d1d2d3... x 10^point, digits without leading or trailing
// zeros (no digits at all for zero). Working on these digits keeps the rounding of texts on the
// decimal value a user sees rather than on the binary value behind it. Locale-independent.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;

  bool isZero() const { return digits.empty(); }

  void normalise() {
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    point -= static_cast<int>(lead);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) point = 0;
  }

  // Rounds to `decimals` places after the point, halves away from zero.
  void roundTo(int decimals) {
    if (isZero()) return;
    const long keep = static_cast<long>(point) + decimals;
    if (keep < 0) {
      digits.clear();
      point = 0;
      return;
    }
    if (keep >= static_cast<long>(digits.size())) return;
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      long i = keep - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
    normalise();
  }

  // The digit at `index` places after the point (0 is the first decimal; negative indexes are
  // the whole part, -1 the units).
  char digitAt(long index) const {
    const long at = static_cast<long>(point) + index;
    if (at < 0 || at >= static_cast<long>(digits.size())) return '0';
    return digits[static_cast<size_t>(at)];
  }
};

// The value rounded to `significant` digits (15 for double, 7 for single).
Decimal ToDecimal(double v, int significant) {
  Decimal d;
  if (v == 0 || !std::isfinite(v)) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] != 'e'; ++i)
    if (text[i] != '.') d.digits.push_back(text[i]);
  int exponent = 0;
  if (i < text.size()) {
    ++i;
    if (text[i] == '+') ++i;
    std::from_chars(text.data() + i, text.data() + text.size(), exponent);
  }
  d.point = exponent + 1;
  d.normalise();
  return d;
}

double FromDecimal(const Decimal& d) {
  if (d.isZero()) return 0;
  std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

std::string PlainText(const Decimal& d, int significant) {
  if (d.isZero()) return "0";
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  if (d.point > significant || d.point < -3) {
    out += d.digits[0];
    if (n > 1) out += "." + d.digits.substr(1);
    const int exponent = d.point - 1;
    out += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e.insert(0, "0");
    return out + e;
  }
  if (d.point <= 0) return out + "0." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
  if (d.point >= n) return out + d.digits + std::string(static_cast<size_t>(d.point - n), '0');
  return out + d.digits.substr(0, static_cast<size_t>(d.point)) + "." +
         d.digits.substr(static_cast<size_t>(d.point));
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// The placeholder engine behind Format. The whole part of the pattern shows at least as many
// digits as there are placeholders from its first "0" on ("0#" and "##00" both give two), and
// more when the number has them; the fraction shows one digit per placeholder, trailing zeros
// dropped back to its last "0" ("##.##" shows up to two, "###0.##0" always three).
std::string FormatDecimal(Decimal d, std::string_view pattern) {
  const size_t dot = pattern.find('.');
  const std::string_view whole = pattern.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);

  std::string prefix, wholeLiterals;
  int minWhole = 0;
  bool seenPlaceholder = false, seenZero = false, grouping = false, pendingComma = false;
  for (char c : whole) {
    if (IsPlaceholder(c)) {
      if (c == '0') seenZero = true;
      if (seenZero) ++minWhole;
      if (pendingComma) grouping = true;
      seenPlaceholder = true;
    } else if (c == ',') {
      if (seenPlaceholder) pendingComma = true;
    } else if (!seenPlaceholder) {
      prefix += c;
    } else {
      wholeLiterals += c;
    }
  }

  int maxFraction = 0, minFraction = 0;
  for (char c : fraction) {
    if (IsPlaceholder(c)) {
      ++maxFraction;
      if (c == '0') minFraction = maxFraction;
    }
  }

  d.roundTo(maxFraction);

  std::string wholeDigits;
  for (long i = -static_cast<long>(std::max(d.point, 0)); i < 0; ++i) wholeDigits += d.digitAt(i);
  if (static_cast<int>(wholeDigits.size()) < minWhole)
    wholeDigits.insert(0, static_cast<size_t>(minWhole) - wholeDigits.size(), '0');
  if (grouping && wholeDigits.size() > 3) {
    std::string grouped;
    const size_t n = wholeDigits.size();
    for (size_t i = 0; i < n; ++i) {
      grouped += wholeDigits[i];
      const size_t left = n - 1 - i;
      if (left > 0 && left % 3 == 0) grouped += ',';
    }
    wholeDigits = std::move(grouped);
  }

  std::string fractionDigits;
  for (int i = 0; i < maxFraction; ++i) fractionDigits += d.digitAt(i);
  while (static_cast<int>(fractionDigits.size()) > minFraction && fractionDigits.back() == '0')
    fractionDigits.pop_back();

  std::string out;
  if (d.negative && !d.isZero()) out += '-';
  out += prefix;
  out += wholeDigits;
  out += wholeLiterals;
  if (dot != std::string_view::npos) {
    out += '.';
    size_t next = 0;
    for (char c : fraction) {
      if (IsPlaceholder(c)) {
        if (next < fractionDigits.size()) out += fractionDigits[next++];
      } else {
        out += c;
      }
    }
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A number read from the start of `text` at `pos`: how far it reaches and its value.
struct Scan {
  bool ok = false;  // at least one digit
  size_t end = 0;
  double value = 0;
};

// "&H" hexadecimal or "&O" (or bare "&") octal digits; an optional "&" after them. Values that
// fill 32 bits read as the signed 32-bit number they encode (&HFFFFFFFF is -1).
Scan ScanRadix(std::string_view text, size_t pos) {
  Scan s;
  size_t i = pos + 1;  // past '&'
  int radix = 8;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    radix = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  uint64_t value = 0;
  bool big = false;
  double bigValue = 0;
  size_t start = i;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= radix) break;
    bigValue = bigValue * radix + digit;
    if (!big) {
      value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
      if (value > 0xFFFFFFFFull) big = true;
    }
  }
  if (i == start) {
    s.end = pos;
    return s;
  }
  if (i < text.size() && text[i] == '&') ++i;
  s.ok = true;
  s.end = i;
  if (big)
    s.value = bigValue;
  else if (value > 0x7FFFFFFFull)
    s.value = static_cast<double>(static_cast<int64_t>(value) - 0x100000000ll);
  else
    s.value = static_cast<double>(value);
  return s;
}

// Sign, digits with one "." or ",", an optional exponent ("e", "E", "d", "D") that counts only
// when digits follow it.
Scan ScanDecimal(std::string_view text, size_t pos) {
  Scan s;
  std::string normal;
  size_t i = pos;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal += '-';
    ++i;
  }
  bool digits = false, separator = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      normal += c;
      digits = true;
    } else if ((c == '.' || c == ',') && !separator) {
      normal += '.';
      separator = true;
    } else {
      break;
    }
  }
  if (!digits) {
    s.end = pos;
    return s;
  }
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      if (negativeExponent) exponent += '-';
      ++j;
    }
    const size_t expDigits = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
    if (j > expDigits) {
      normal += exponent;
      i = j;
    }
  }
  s.ok = true;
  s.end = i;
  // from_chars takes no leading '+' and needs a digit before or after the point; both hold here.
  const char* first = normal.data();
  const char* last = normal.data() + normal.size();
  auto res = std::from_chars(first, last, s.value);
  if (res.ec == std::errc::result_out_of_range) {
    if (negativeExponent) {
      s.value = 0;
    } else {
      throw Error(err::Overflow, "Overflow");
    }
  }
  return s;
}

Scan ScanNumber(std::string_view text, size_t pos) {
  if (pos < text.size() && text[pos] == '&') return ScanRadix(text, pos);
  return ScanDecimal(text, pos);
}

template <typename T>
T ToWhole(double v) {
  if (!std::isfinite(v)) throw Error(err::Overflow, "Overflow");
  const double r = RoundHalfEven(v);
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    throw Error(err::Overflow, "Overflow");
  return static_cast<T>(r);
}

}  // namespace

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double low = std::floor(v);
  const double rest = v - low;
  if (rest < 0.5) return low;
  if (rest > 0.5) return low + 1;
  return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

double RoundHalfAway(double v) { return std::round(v); }

double RoundHalfAwayDecimals(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  Decimal d = ToDecimal(v, 15);
  d.roundTo(decimals);
  return FromDecimal(d);
}

uint8_t ToByte(double v) { return ToWhole<uint8_t>(v); }
int16_t ToInteger(double v) { return ToWhole<int16_t>(v); }
int32_t ToLong(double v) { return ToWhole<int32_t>(v); }

int32_t IntDiv(double a, double b) {
  const int64_t x = ToLong(a);
  const int64_t y = ToLong(b);
  if (y == 0) throw Error(err::DivisionByZero, "Division by zero");
  const int64_t q = x / y;
  if (q > std::numeric_limits<int32_t>::max()) throw Error(err::Overflow, "Overflow");
  return static_cast<int32_t>(q);
}

int32_t IntMod(double a, double b) {
  const int64_t x = ToLong(a);
  const int64_t y = ToLong(b);
  if (y == 0) throw Error(err::DivisionByZero, "Division by zero");
  return static_cast<int32_t>(x % y);
}

double Val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const Scan s = ScanNumber(text, i);
  return s.ok ? s.value : 0;
}

bool IsNumeric(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  Scan s;
  try {
    s = ScanNumber(text, i);
  } catch (const Error&) {
    return false;
  }
  if (!s.ok) return false;
  size_t j = s.end;
  while (j < text.size() && IsBlank(text[j])) ++j;
  return j == text.size();
}

std::string NumberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  return PlainText(ToDecimal(v, 15), 15);
}

std::string SingleText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  return PlainText(ToDecimal(static_cast<double>(v), 7), 7);
}

std::string Format(double v, std::string_view pattern) {
  if (!std::isfinite(v)) return {};
  if (pattern.empty()) return NumberText(v);
  return FormatDecimal(ToDecimal(v, 15), pattern);
}

std::string FormatSingle(float v, std::string_view pattern) {
  if (!std::isfinite(v)) return {};
  if (pattern.empty()) return SingleText(v);
  return FormatDecimal(ToDecimal(static_cast<double>(v), 7), pattern);
}

}  // namespace vyro
