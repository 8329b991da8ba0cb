#pragma once
#include <string>
#include <string_view>

// Path and text helpers shared by the whole player and the ripper.
//
// Paths use "/" as separator; repeated "/" count as one and a leading "/" is the root. A text that
// contains "://" is an address: FileNameOf gives it whole and FolderOf gives "".
namespace vyro {

namespace ModString {
// The characters before the first NUL, or the whole text when it holds none.
std::string TrimAtNul(std::string_view text);

// A tokenizer that keeps the rest of its text between calls. A non-empty `text` starts a new scan;
// an empty one continues the scan under way. The delimiter characters are tried in their order and
// the first one that occurs in the rest decides the cut (not the earliest in the rest). Empty
// delimiters give the whole rest and leave it. Consecutive delimiters give empty tokens; a scan run
// to its end gives "" once the rest is empty. The state is shared by every caller of the run.
std::string NextToken(std::string_view text, std::string_view delimiters);
}  // namespace ModString

namespace ModFile {
// The last name of a path: "/dir/clip.avi" -> "clip.avi", "/dir/" -> "dir", "/" -> "".
std::string FileNameOf(std::string_view path);
// The same for a path that is not an address, as a view into `path`.
std::string_view LastNameOf(std::string_view path);
// The folder of a path with its final "/": "/dir/sub/clip.avi" -> "/dir/sub/", "/clip.avi" -> "/",
// "clip.avi" -> "/", "/dir/" -> "/", "" -> "".
std::string FolderOf(std::string_view path);
// The file kind: the last three characters of the name (cut at its first NUL), or what follows
// the first "." among them; case unchanged. "clip.mpeg" -> "peg", "readme" -> "dme", "x." -> "".
std::string ExtensionOf(std::string_view name);
// The name without ".ext" (the extension of ExtensionOf). Raises Error(err::InvalidCall) when the
// name is shorter than the extension plus one ("abc").
std::string StripExtension(std::string_view name);
}  // namespace ModFile

namespace SubMain {
// The characters before the first occurrence of `delimiter`, or the whole text.
std::string LeftOf(std::string_view text, std::string_view delimiter);
// The short form of a file's name. There are no 8.3 names here: the short name of an existing file
// is its own name; "" when it does not exist. An address is given whole.
std::string ShortNameOf(std::string_view path);
// The short form of a whole path, looked up one component at a time; "" when the path holds no
// "/" or any component does not exist. A final "/" is dropped. An address is given whole.
std::string ShortPathOf(std::string_view path);
}  // namespace SubMain

}  // namespace vyro
