/*
 * Takes apart the database's replies and disc entries by plain text search, keeping no state
 * between calls. A raw reply goes through DecodeReply first, because the line splitting here
 * recognises only CR LF. ClassifyQueryReply then tells where the category is found:
 * CategoryOfSingleMatch for one match, ChoiceTexts and CategoryOfChoice for a list. Entry text
 * goes to SplitDiscTitle and ParseTrackTitles, which join repeated keys before trimming.
 */
#include "tools/cddb_reply.h"

#include "base/text_encoding.h"

namespace vyro::cddb {
namespace {

std::string_view firstLine(std::string_view text) {
  size_t e = text.find("\r\n");
  return e == std::string_view::npos ? text : text.substr(0, e);
}

bool contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// The lines of a text that end in CR LF, and what follows the last CR LF (unterminated).
struct Lines {
  std::vector<std::string_view> complete;
  std::string_view rest;
};
// "a\r\nb" gives the line "a" and the rest "b"; a text ending in CR LF has an empty rest. The
// views point into the text, which must outlive them.
Lines splitLines(std::string_view text) {
  Lines l;
  size_t at = 0;
  for (;;) {
    size_t e = text.find("\r\n", at);
    if (e == std::string_view::npos) break;
    l.complete.push_back(text.substr(at, e - at));
    at = e + 2;
  }
  l.rest = text.substr(at);
  return l;
}

// "TTITLE12=..." gives 12 and the value; -1 for any other line.
int trackKey(std::string_view line, std::string_view& value) {
  if (line.substr(0, 6) != "TTITLE") return -1;
  size_t i = 6;
  int n = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    // Digits stop counting once n reaches 1000, so a long number cannot overflow: "TTITLE12345="
    // gives 1234, still past the last track.
    if (n < 1000) n = n * 10 + (line[i] - '0');
    ++i;
  }
  if (i == 6 || i >= line.size() || line[i] != '=') return -1;
  value = line.substr(i + 1);
  return n;
}

}  // namespace

std::string ReplyHead(std::string_view reply) {
  std::string line(firstLine(reply));
  if (line.size() > 120) line = line.substr(0, 120) + "...";
  return line;
}

std::string TrimBlanks(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

QueryReply ClassifyQueryReply(std::string_view reply) {
  if (reply.empty()) return QueryReply::Empty;
  std::string_view head = firstLine(reply);
  // A one-match line carries the disc's title, which may hold any words.
  if (head.substr(0, 4) == "200 ") return QueryReply::Single;
  if (contains(head, "No match for disc ID") || contains(head, "Found inexact matches"))
    return QueryReply::NoMatch;
  if (contains(head, "Found exact matches")) return QueryReply::Exact;
  return QueryReply::Other;
}

std::string CategoryOfSingleMatch(std::string_view reply) {
  std::string_view head = firstLine(reply);
  size_t b1 = head.find(' ');
  if (b1 == std::string_view::npos) return {};
  // "200 rock 0901c002" has blanks at 3 and 8, so the 4 bytes from 4 on are taken; without a
  // second blank the rest of the line is the category.
  size_t b2 = head.find(' ', b1 + 1);
  return TrimBlanks(head.substr(b1 + 1, b2 == std::string_view::npos ? std::string_view::npos : b2 - b1 - 1));
}

std::vector<std::string> ChoiceTexts(std::string_view reply) {
  std::vector<std::string> out;
  Lines lines = splitLines(reply);
  for (size_t i = 1; i < lines.complete.size() && out.size() < 2; ++i) {
    std::string_view line = lines.complete[i];
    if (line == ".") break;
    size_t b1 = line.find(' ');
    if (b1 == std::string_view::npos || b1 == 0) continue;
    size_t b2 = line.find(' ', b1 + 1);
    if (b2 == std::string_view::npos) continue;
    // The first cut keeps its trailing blank, so CategoryOfChoice returns "rock " and its result
    // has to be trimmed.
    out.push_back("Classification = <" + std::string(line.substr(0, b1 + 1)) + "> - " +
                  std::string(line.substr(b2)));
  }
  return out;
}

std::string CategoryOfChoice(std::string_view listText) {
  size_t a = listText.find('<');
  size_t b = listText.find('>');
  if (a == std::string_view::npos || b == std::string_view::npos || b < a) return {};
  return std::string(listText.substr(a + 1, b - a - 1));
}

bool IsValidCategory(std::string_view category) {
  if (category.empty() || category.size() > 64) return false;
  for (char c : category)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool IsValidDiscId(std::string_view id) {
  if (id.size() != 8) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool IsDiscEntry(std::string_view reply) {
  return reply.substr(0, 3) == "210" && contains(reply, "DTITLE=");
}

void SplitDiscTitle(std::string_view entry, std::string& artist, std::string& discTitle) {
  artist.clear();
  discTitle.clear();
  Lines lines = splitLines(entry);
  // A title line without a CR LF still counts here, unlike a track line in ParseTrackTitles.
  if (!lines.rest.empty()) lines.complete.push_back(lines.rest);
  std::string value;
  bool found = false;
  for (std::string_view line : lines.complete) {
    if (line.substr(0, 7) != "DTITLE=") continue;
    value += line.substr(7);
    found = true;
  }
  if (!found) return;
  // The spaced separator is tried first so that a slash inside a name does not split it: "A/B / C"
  // gives "A/B" and "C".
  size_t s = value.find(" / ");
  size_t width = 3;
  if (s == std::string::npos) {
    s = value.find('/');
    width = 1;
  }
  if (s == std::string::npos) {
    discTitle = TrimBlanks(value);
    return;
  }
  artist = TrimBlanks(std::string_view(value).substr(0, s));
  discTitle = TrimBlanks(std::string_view(value).substr(s + width));
}

bool ParseTrackTitles(std::string_view entry, TitleTable& titles) {
  Lines lines = splitLines(entry);
  // Lines are joined in a separate table, so a title already in titles is replaced and not
  // extended.
  TitleTable raw;
  bool complete = true;
  for (std::string_view line : lines.complete) {
    std::string_view value;
    int key = trackKey(line, value);
    // Key 0 goes to slot 1. Trimming waits until all lines are joined, which keeps a blank at the
    // seam: "Long " and "title" make "Long title".
    if (key >= 0 && key < MaxTracks) raw[size_t(key) + 1] += value;
  }
  std::string_view dummy;
  if (lines.rest.find("TTITLE") != std::string_view::npos && trackKey(lines.rest, dummy) >= 0)
    complete = false;
  for (size_t i = 1; i <= size_t(MaxTracks); ++i)
    if (!raw[i].empty()) titles[i] = TrimBlanks(raw[i]);
  return complete;
}

std::string DecodeReply(std::string_view latin1) {
  std::string text = Latin1ToUtf8(latin1);
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR is added only where none precedes the LF: "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace vyro::cddb
