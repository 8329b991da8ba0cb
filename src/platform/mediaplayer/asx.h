#pragma once
#include <string>
#include <string_view>
#include <vector>

// Reader of ASX playlists. Real ASX files are loose XML: element and attribute names in any
// letter case, bare "&", missing closing tags, attribute values with either quote or none. The
// reader only looks for the addresses of the entries, in order: the HREF of each REF element
// (and of ENTRYREF elements, which name further playlists). Entity references (&amp; &lt; &gt;
// &quot; &apos; and numeric ones) are decoded; anything else is kept as it stands.
namespace vyro::media::asx {

// Whether the text looks like an ASX playlist (its first element is ASX, any case).
bool looksLikeAsx(std::string_view text);

// The entry addresses in document order, as written (relative names are not resolved here),
// without blanks around them; empty references and references holding a NUL are left out.
std::vector<std::string> entryReferences(std::string_view text);

// Resolves a reference against the playlist's own location: a folder ("/media/lists/") for a
// local playlist, or the playlist's address. Absolute references ("/x.mpg", "http://...")
// come back unchanged; "file://" references become local names.
std::string resolveReference(const std::string& ref, const std::string& base);

}  // namespace vyro::media::asx
