#pragma once
#include <string>
#include <string_view>

namespace vyro {

bool IsValidUtf8(std::string_view bytes);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// Bytes as Windows-1252 (the old files' code page) to UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);
// Bytes as Latin-1 (ISO 8859-1) to UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);
// UTF-8 to Latin-1; characters outside Latin-1 become "?".
std::string Utf8ToLatin1(std::string_view utf8);
// A file's text: UTF-8 when valid (a leading byte-order mark dropped), else Windows-1252.
std::string DecodeFileText(std::string_view bytes);
// The longest prefix of a UTF-8 text that is at most maxBytes long and ends on a character edge.
std::string CutUtf8(std::string_view utf8, size_t maxBytes);

}  // namespace vyro
