// Arbitrary bytes as an MP3 file: the frame-header reader and the tag reader must stay in bounds,
// and what they read must write back as a 128-byte tag.
#include "tools/mp3_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vyro::cIDV3 f;
  f.LoadBytes(bytes);

  if (f.FileBytes() != int32_t(size)) std::abort();
  const std::string& info = f.InfoString();
  if (!info.empty()) {
    size_t lines = 1;
    for (size_t at = 0; (at = info.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    if (lines != 10) std::abort();
    if (f.MpegVersion() != 1 || f.LayerVersion() != 3) std::abort();
  }
  if (f.Channels() != 0 && f.Channels() != 1 && f.Channels() != 2) std::abort();

  // Fields read back and written again keep the tag's shape.
  vyro::cIDV3 copy;
  copy.Title(f.Title());
  copy.Artist(f.Artist());
  copy.Album(f.Album());
  copy.Year(f.Year());
  copy.Comments(f.Comments());
  copy.Genre(f.Genre());
  std::string tag = copy.TagBytes();
  if (tag.size() != 128 || tag.compare(0, 3, "TAG") != 0) std::abort();
  (void)vyro::cIDV3::GenreText(f.Genre());
  return 0;
}
