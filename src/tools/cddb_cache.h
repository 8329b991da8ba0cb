#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The local cache of disc entries: the folder "CDDB" in the program folder with one file per disc
// (named by its identifier, no extension) and the index "CDDB.txt" with a line per disc fetched.
namespace vyro::cddb {

std::filesystem::path CacheFolder();
// The disc file of an identifier; nullopt unless the identifier is 8 hexadecimal digits.
std::optional<std::filesystem::path> DiscFilePath(std::string_view id);
// The disc file exists and holds a disc entry ("DTITLE").
bool IsCachedEntry(std::string_view id);
// The disc file's lines, each followed by CR LF; "" when there is no disc file.
std::string ReadDiscFile(std::string_view id);
// The index line: date, time, disc id, artist, disc title, category joined by "," and CR LF.
std::string IndexLine(const std::string& date, const std::string& time, const std::string& id,
                      const std::string& artist, const std::string& discTitle,
                      const std::string& category);
// Stores an entry: replaces the disc file (the text and one more CR LF) and appends the index
// line, dated now. Nothing is written for an identifier that is not 8 hexadecimal digits. Steps
// that fail are skipped; false when the disc file was not written.
bool WriteDiscFile(const std::string& text, const std::string& id, const std::string& artist,
                   const std::string& discTitle, const std::string& category);

}  // namespace vyro::cddb
