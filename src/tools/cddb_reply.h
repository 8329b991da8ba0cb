#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The texts of the online CD database: query replies, the choice among exact matches, and disc
// entries (the DTITLE and TTITLE lines). Texts here are already decoded (UTF-8) with lines ending
// in CR LF.
namespace vyro::cddb {

inline constexpr int MaxTracks = 100;
using TitleTable = std::array<std::string, MaxTracks + 1>;  // index 0 unused

enum class QueryReply {
  Empty,     // nothing arrived
  NoMatch,   // "No match for disc ID" or "Found inexact matches": the disc is not listed
  Exact,     // "Found exact matches": a list to choose from
  Single,    // "200 <category> <disc id> <title>": one match
  Other,     // anything else (a server error, a page that is not a reply)
};
// Classifies a query reply by its first line.
QueryReply ClassifyQueryReply(std::string_view reply);

// The category of a one-match reply ("200 rock 0901c002 ..." gives "rock"), trimmed; "" when the
// reply has no second word.
std::string CategoryOfSingleMatch(std::string_view reply);

// The list texts offered for an exact-matches reply, one per match line (at most the first two):
// "Classification = <rock > -  Artist / Title".
std::vector<std::string> ChoiceTexts(std::string_view reply);
// The text between the first "<" and the first ">" of a list text ("rock " for the one above).
std::string CategoryOfChoice(std::string_view listText);

// Categories go into the next request: only lower-case letters and digits are accepted.
bool IsValidCategory(std::string_view category);
// A disc identifier, and so a cache file name: exactly 8 hexadecimal digits.
bool IsValidDiscId(std::string_view id);

// A read reply that is a disc entry: it starts with "210" and holds a "DTITLE=" line.
bool IsDiscEntry(std::string_view reply);

// The disc title line's value (every "DTITLE=" line joined) split into artist and disc title at
// the first " / " (or, without one, the first "/"); both trimmed. Without a separator the artist
// is empty; without a "DTITLE=" line both are empty.
void SplitDiscTitle(std::string_view entry, std::string& artist, std::string& discTitle);

// Fills titles[1..100] from the entry's "TTITLEn=" lines: track n + 1 takes key n, and every line
// of one key is joined (no separator) before the title is trimmed. Titles the entry does not name
// are left as they were.
// False when a track title line has no line end after it (titles before it are kept).
bool ParseTrackTitles(std::string_view entry, TitleTable& titles);

// Reply bytes (Latin-1) as UTF-8, with bare LF line ends made CR LF.
std::string DecodeReply(std::string_view latin1);

// The first line of a reply, cut to 120 characters, for a message.
std::string ReplyHead(std::string_view reply);

// Blanks removed from both ends (blanks only).
std::string TrimBlanks(std::string_view s);

}  // namespace vyro::cddb
