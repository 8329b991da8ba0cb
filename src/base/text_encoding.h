#pragma once
#include <string>
#include <string_view>

namespace vyro {

bool IsValidUtf8(std::string_view bytes);
// The length of the well-formed UTF-8 character at `at` (no overlong form, no surrogate, nothing
// above U+10FFFF) with its code point in `cp`; 0 when the bytes there are not one.
size_t Utf8CharAt(std::string_view bytes, size_t at, char32_t& cp);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// Bytes as Windows-1252 (the old files' code page) to UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);
// Bytes as Latin-1 (ISO 8859-1) to UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);
// UTF-8 to Latin-1; characters outside Latin-1 become "?".
std::string Utf8ToLatin1(std::string_view utf8);
// True when every character of a UTF-8 text is a Latin-1 character (Utf8ToLatin1 keeps it).
bool IsLatin1(std::string_view utf8);
// Lines of text to UTF-8, each line on its own: a line that is valid UTF-8 stays as it is, any
// other line is read as Windows-1252. Line ends and NULs stay where they are, so the result has
// the same lines as the bytes.
std::string DecodeLines(std::string_view bytes);
// A file's text: a leading byte-order mark dropped, then DecodeLines.
std::string DecodeFileText(std::string_view bytes);
// The longest prefix of a UTF-8 text that is at most maxBytes long and ends on a character edge.
std::string CutUtf8(std::string_view utf8, size_t maxBytes);

}  // namespace vyro
