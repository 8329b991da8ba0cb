/*
 * Pulls entry addresses out of loosely written playlist text by scanning for tags, without
 * building a tree or checking nesting. A caller can test the text with looksLikeAsx, collect the
 * raw addresses with entryReferences and pass each to resolveReference with the playlist's own
 * location. Entities are decoded during collection, so resolution sees plain names. The functions
 * keep no state and work on the text held in memory.
 */
#include "platform/mediaplayer/asx.h"

#include <cctype>
#include <cstdint>

#include "base/text_encoding.h"

namespace vyro::media::asx {

namespace {

// The cast matters: std::tolower is undefined for negative values, which bytes above 127 are where
// char is signed.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Decoded text is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
std::string decodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    size_t semi = s.find(';', i + 1);
    // The longest numeric forms of a valid code point without leading zeros, such as "&#1114111;",
    // have the semicolon 9 places on. A semicolon further away is taken as unrelated text.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += '&';  // a bare "&"
      continue;
    }
    std::string_view name = s.substr(i + 1, semi - i - 1);
    bool known = true;
    if (equalsNoCase(name, "amp")) out += '&';
    else if (equalsNoCase(name, "lt")) out += '<';
    else if (equalsNoCase(name, "gt")) out += '>';
    else if (equalsNoCase(name, "quot")) out += '"';
    else if (equalsNoCase(name, "apos")) out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      uint32_t cp = 0;
      bool hex = name[1] == 'x' || name[1] == 'X';
      size_t start = hex ? 2 : 1;
      bool ok = name.size() > start;
      for (size_t k = start; k < name.size() && ok; ++k) {
        char c = name[k];
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(c)) ? lower(c) - 'a' + 10
                                                                          : -1;
        // The range is tested before multiplying, so cp is at most 0x10FFFF there and the product
        // fits in 32 bits however many digits follow. "&#65;" goes 6, then 65, and gives "A".
        if (digit < 0 || cp > 0x10FFFF) ok = false;
        else cp = cp * (hex ? 16 : 10) + uint32_t(digit);
      }
      // A NUL, a value past the last code point or a surrogate half is dropped.
      if (!ok) known = false;
      else if (cp != 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) AppendUtf8(out, cp);
    } else {
      known = false;
    }
    if (!known) {
      // Only the "&" is written and i stays on it, so the rest of the unknown name is copied by
      // the following rounds.
      out += '&';
      continue;
    }
    i = semi;
  }
  return out;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Reads the attributes of the tag whose name ends at `pos`; returns the HREF value when present.
bool readHref(std::string_view text, size_t pos, std::string& href) {
  size_t i = pos;
  const size_t n = text.size();
  while (i < n && text[i] != '>') {
    while (i < n && (isSpace(text[i]) || text[i] == '/')) ++i;
    // A "<" where an attribute should start means that the tag was not closed; stopping here keeps
    // the next tag's attributes out of this one.
    if (i >= n || text[i] == '>' || text[i] == '<') break;
    size_t nameStart = i;
    while (i < n && isNameChar(text[i])) ++i;
    std::string_view name = text.substr(nameStart, i - nameStart);
    if (name.empty()) {
      // Without this step the loop would stay on the same character for ever.
      ++i;  // a stray character: skip it
      continue;
    }
    while (i < n && isSpace(text[i])) ++i;
    std::string value;
    if (i < n && text[i] == '=') {
      ++i;
      while (i < n && isSpace(text[i])) ++i;
      if (i < n && (text[i] == '"' || text[i] == '\'')) {
        char q = text[i++];
        size_t end = text.find(q, i);
        // A quote that is not closed takes the rest of the text as the value.
        if (end == std::string_view::npos) end = n;
        value = std::string(text.substr(i, end - i));
        i = end < n ? end + 1 : n;
      } else {
        size_t start = i;
        while (i < n && !isSpace(text[i]) && text[i] != '>') ++i;
        value = std::string(text.substr(start, i - start));
        // In an unquoted `href=a.mpg/>` the slash belongs to the tag's end, not to the name.
        if (!value.empty() && value.back() == '/' ) value.pop_back();
      }
    }
    if (equalsNoCase(name, "href")) {
      // Decoding comes before trimming, so blanks written as entities go too. The first HREF
      // decides: when it is empty, later ones in the tag are not tried.
      href = trim(decodeEntities(value));
      // No file name or address holds a NUL (and one would cut the name short further on).
      return !href.empty() && href.find('\0') == std::string::npos;
    }
  }
  return false;
}

}  // namespace

bool looksLikeAsx(std::string_view text) {
  size_t i = 0;
  // Skip a byte order mark, blanks, an XML declaration and comments.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  for (;;) {
    while (i < text.size() && isSpace(text[i])) ++i;
    // i may equal the text's size here; substr then gives an empty view, and the loop ends.
    if (text.substr(i, 2) == "<?") {
      size_t e = text.find("?>", i);
      if (e == std::string_view::npos) return false;
      i = e + 2;
    } else if (text.substr(i, 4) == "<!--") {
      size_t e = text.find("-->", i);
      if (e == std::string_view::npos) return false;
      i = e + 3;
    } else {
      break;
    }
  }
  if (i >= text.size() || text[i] != '<') return false;
  std::string_view name = text.substr(i + 1, 3);
  // The name must end after three letters: "<asx>" and "<ASX version" pass, "<asxfoo" does not.
  return equalsNoCase(name, "asx") &&
         (i + 4 >= text.size() || !isNameChar(text[i + 4]));
}

// Closing tags need no special case: the "/" is not a name character, so their name comes out
// empty and matches nothing.
std::vector<std::string> entryReferences(std::string_view text) {
  std::vector<std::string> refs;
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    ++i;
    if (text.substr(i, 3) == "!--") {
      size_t e = text.find("-->", i);
      // An unclosed comment hides all that follows it; the references found before it are still
      // returned.
      if (e == std::string_view::npos) break;
      i = e + 3;
      continue;
    }
    size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    std::string_view name = text.substr(start, i - start);
    if (equalsNoCase(name, "ref") || equalsNoCase(name, "entryref")) {
      std::string href;
      if (readHref(text, i, href)) refs.push_back(std::move(href));
    }
  }
  return refs;
}

// The order of the tests counts: file references first, then other full addresses, and only then
// names that depend on the base.
std::string resolveReference(const std::string& ref, const std::string& base) {
  if (ref.size() >= 7 && equalsNoCase(std::string_view(ref).substr(0, 7), "file://")) {
    std::string path = ref.substr(7);
    if (path.empty()) return ref;  // names nothing: left for the caller to refuse
    // file://host/path: only the local host is ours.
    if (!path.empty() && path[0] != '/') {
      size_t slash = path.find('/');
      std::string host = path.substr(0, slash);
      // Another machine's file reference is returned unchanged. The test for a missing slash must
      // precede the substr below, which would throw on it.
      if (!equalsNoCase(host, "localhost") || slash == std::string::npos) return ref;
      path = path.substr(slash);
    }
    return path;
  }
  if (ref.find("://") != std::string::npos) return ref;
  if (base.find("://") != std::string::npos) {
    // A playlist from an address names further addresses only, never local files.
    size_t scheme = base.find("://");
    size_t hostEnd = base.find('/', scheme + 3);
    std::string root = hostEnd == std::string::npos ? base : base.substr(0, hostEnd);
    if (!ref.empty() && ref[0] == '/') return root + ref;
    std::string path = hostEnd == std::string::npos ? "/" : base.substr(hostEnd);
    // The query goes before the last slash is looked for, as it may hold slashes itself. With a
    // base path of "/lists/a.asx?dir=/b", the name "c.mpg" resolves to "/lists/c.mpg" on the same
    // host.
    size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos) path = path.substr(0, cut);
    path = path.substr(0, path.rfind('/') + 1);
    return root + path + ref;
  }
  if (!ref.empty() && ref[0] == '/') return ref;
  std::string folder = base;
  // An empty base gets no slash, so the name stays relative instead of moving to the root folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + ref;
}

}  // namespace vyro::media::asx
