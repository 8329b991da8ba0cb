#pragma once
// A benchmark's use: printed when asked for, and with a clear message when the command line is
// wrong, before the benchmark runs anything.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace vyro::bench {

// True when the command line asks for the use (--help or -h anywhere on it): the use is printed on
// the standard output, and the program ends with status 0 without running anything.
inline bool HelpAsked(int argc, char** argv, const char* usage) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return true;
    }
  return false;
}

// Says what is wrong with the command line, then the use, on the error output; the status to end
// the program with.
inline int WrongUse(const std::string& what, const char* usage) {
  std::fprintf(stderr, "%s\n%s", what.c_str(), usage);
  return 2;
}

// The whole number written as `text` (a count of rounds, runs or files); nullopt when the text is
// anything else.
inline std::optional<long> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return n;
}

// The number written as `text` (seconds, minutes); nullopt when the text is anything else.
inline std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(n)) return std::nullopt;
  return n;
}

// The numbers a benchmark takes as its arguments, in order, each optional: `kinds` has a letter for
// each, 'w' for a whole number (a count), 'n' for any number (minutes). Nullopt, after saying what
// is wrong and the use on the error output, when an argument is not what its place takes or there
// are more arguments than places.
inline std::optional<std::vector<double>> Numbers(int argc, char** argv, const std::string& kinds, const char* usage) {
  std::vector<double> given;
  for (int i = 1; i < argc; ++i) {
    const size_t at = size_t(i - 1);
    if (at >= kinds.size()) {
      WrongUse(std::string("one argument too many: ") + argv[i], usage);
      return std::nullopt;
    }
    std::optional<double> n;
    if (kinds[at] == 'w') {
      if (const std::optional<long> whole = WholeNumber(argv[i])) n = double(*whole);
    } else {
      n = Number(argv[i]);
    }
    if (!n) {
      WrongUse(std::string(kinds[at] == 'w' ? "not a whole number: " : "not a number: ") + argv[i], usage);
      return std::nullopt;
    }
    given.push_back(*n);
  }
  return given;
}

}  // namespace vyro::bench
