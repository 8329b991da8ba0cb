// Hostile ASX playlists: the reader must end, stay in bounds, and hand on only trimmed, non-empty
// names without a NUL; a playlist from an address may name a local file only by a file: name.
#include "platform/mediaplayer/asx.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace asx = vyro::media::asx;

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool startsWithFileScheme(const std::string& s) {
  if (s.size() < 5) return false;
  const char* f = "file:";
  for (size_t i = 0; i < 5; ++i)
    if ((s[i] | 0x20) != f[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)asx::looksLikeAsx(text);
  for (const std::string& ref : asx::entryReferences(text)) {
    if (ref.empty() || blank(ref.front()) || blank(ref.back())) std::abort();
    if (ref.find('\0') != std::string::npos) std::abort();
    const std::string local = asx::resolveReference(ref, "/media/lists");
    if (local.empty()) std::abort();
    const std::string remote = asx::resolveReference(ref, "http://host/lists/list.asx?q=1");
    if (remote.find("://") == std::string::npos && !startsWithFileScheme(ref)) std::abort();
    if (ref.find("://") == std::string::npos && remote.compare(0, 12, "http://host/") != 0)
      std::abort();
  }
  return 0;
}
