/*
 * Text functions that count in bytes, with positions starting at 1 and 0 for not found. They read
 * views and return new strings. Searches share Find, and case-blind comparisons fold ASCII letters
 * only, through UpperAscii. ParseTruth also relies on the number reader for texts that are neither
 * truth word.
 */
#include "base/strings.h"

#include <algorithm>

#include "base/error.h"
#include "base/numeric.h"

namespace vyro {

namespace {

// No locale is involved, and bytes outside a to z pass through, so UTF-8 sequences stay intact.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Line ends are not trimmed.
bool IsTrimmed(char c) { return c == ' ' || c == '\t'; }

void RequireNonNegative(long n) {
  if (n < 0) throw Error(err::InvalidCall, "Invalid procedure call or argument");
}

long Find(std::string_view s, std::string_view find, long start, bool noCase) {
  if (start < 1) throw Error(err::InvalidCall, "Invalid procedure call or argument");
  // Tested before the empty `find`, so an empty text gives 0 even then. With "abc" and an empty
  // `find`, start 3 gives 3 and start 4 gives 0.
  if (s.empty()) return 0;
  if (find.empty()) return start <= Len(s) ? start : 0;
  if (start > Len(s)) return 0;
  const auto from = s.begin() + (start - 1);
  auto it = noCase ? std::search(from, s.end(), find.begin(), find.end(),
                                 [](char a, char b) { return UpperAscii(a) == UpperAscii(b); })
                   : std::search(from, s.end(), find.begin(), find.end());
  // Counted from the beginning of `s`, not from `start`: "b" in "abcabc" from 3 is found at offset
  // 4 and gives 5.
  return it == s.end() ? 0 : static_cast<long>(it - s.begin()) + 1;
}

}  // namespace

std::string Left(std::string_view s, long n) {
  RequireNonNegative(n);
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, long n) {
  RequireNonNegative(n);
  // Without the limit, the subtraction below would wrap round for an `n` longer than the text.
  const size_t count = std::min(static_cast<size_t>(n), s.size());
  return std::string(s.substr(s.size() - count));
}

std::string Mid(std::string_view s, long start, long n) {
  if (start < 1) throw Error(err::InvalidCall, "Invalid procedure call or argument");
  // A start past the end gives an empty text; substr would throw for one further out.
  if (static_cast<size_t>(start) > s.size()) return {};
  const std::string_view rest = s.substr(static_cast<size_t>(start - 1));
  // A negative `n` means everything up to the end, unlike in Left and Right, where it raises an
  // error.
  return std::string(n < 0 ? rest : rest.substr(0, static_cast<size_t>(n)));
}

long InStr(std::string_view s, std::string_view find, long start) { return Find(s, find, start, false); }

long InStrNoCase(std::string_view s, std::string_view find, long start) { return Find(s, find, start, true); }

long InStrRev(std::string_view s, std::string_view find) {
  // An empty `find` matches at the end, which is 0 for an empty text.
  if (find.empty()) return Len(s);
  const size_t at = s.rfind(find);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

long Len(std::string_view s) { return static_cast<long>(s.size()); }

std::string LTrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsTrimmed(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsTrimmed(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
  // An empty `find` would match without moving `pos`, and the loop would never end.
  if (find.empty()) return std::string(s);
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t at = s.find(find, pos);
    if (at == std::string_view::npos) break;
    out.append(s.substr(pos, at - pos));
    out.append(with);
    // Continues behind the match in the source, so inserted text is not searched again: "aaa" with
    // "aa" replaced by "b" gives "ba".
    pos = at + find.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::string Space(long n) { return String(n, ' '); }

std::string String(long n, char c) {
  RequireNonNegative(n);
  return std::string(static_cast<size_t>(n), c);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The sizes must agree first, since std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  // The size test also keeps the subtraction from wrapping.
  return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string WithFullStop(std::string_view sentence) {
  std::string out(sentence);
  if (out.empty() || out.back() != '.') out += '.';
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> parts;
  // An empty text has no parts, but separators keep empty ones: "a,," split at "," gives "a", ""
  // and "".
  if (s.empty()) return parts;
  if (sep.empty()) {
    parts.emplace_back(s);
    return parts;
  }
  size_t pos = 0;
  for (;;) {
    const size_t at = s.find(sep, pos);
    if (at == std::string_view::npos) break;
    parts.emplace_back(s.substr(pos, at - pos));
    pos = at + sep.size();
  }
  parts.emplace_back(s.substr(pos));
  return parts;
}

std::string TruthText(bool b) { return b ? "True" : "False"; }

// Leaves `out` untouched when it returns false.
bool ParseTruth(std::string_view text, bool& out) {
  const std::string t = Trim(text);
  if (EqualsNoCase(t, "True")) {
    out = true;
    return true;
  }
  if (EqualsNoCase(t, "False")) {
    out = false;
    return true;
  }
  // IsNumeric turns an overflow into false, so Val cannot raise one here. Any number but zero is
  // true: "-1" and "0.5" both are.
  if (IsNumeric(t)) {
    out = Val(t) != 0;
    return true;
  }
  return false;
}

}  // namespace vyro
