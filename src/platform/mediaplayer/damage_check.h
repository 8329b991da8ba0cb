#pragma once
// Whether a local clip is damaged where it starts, told by the media library's own demuxer and
// decoders (media_library.h) from what they return, not from what they write to a log: the
// library's log goes to one place per process, which one player in it may have taken, while every
// player needs the answer for the clips it opens.
#include <future>
#include <string>

namespace vyro::media {

// Reads the start of the file at `path` and decodes its first picture and its first sound, as a
// player does before it shows the clip. Returns what is wrong with it in words ("the start of its
// picture cannot be decoded", with the library's own words after a colon where it gave any), or ""
// when it starts sound, or when the library cannot tell (a file it does not read at all is for the
// player to judge). Bounded: a few hundred packets, a few MB. The library's messages about the
// file stay out of the terminal and the players' logs (media_log.h).
std::string DamageAtStart(const std::string& path);

// DamageAtStart on a thread of its own, for a player that opens the clip meanwhile. The future may
// be let go unread at any time; it is not valid when no thread could be had.
std::future<std::string> DamageAtStartAside(const std::string& path);

}  // namespace vyro::media
