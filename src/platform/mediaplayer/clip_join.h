#pragma once
// Clips joined end to end through the media library's own demuxers and muxer (no decoding, no
// outside program): the result is one MPEG program stream whose timestamps run on from part to
// part, so players and probes see one clip of the whole length.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vyro::media {

struct ClipJoinResult {
  enum Status { Joined, SourceFailed, WriteFailed, Stopped };
  Status status = Joined;
  std::string file;    // the source that failed (SourceFailed)
  std::string reason;  // why, in words (SourceFailed, and the muxer's side of WriteFailed)
};

// Reads every source whole, in order, and hands the joined stream to `write` piece by piece
// (`write` answers false when a piece could not be written). The result holds one program, as a
// program stream does: a picture and its sound. Each source gives its largest picture and the
// first sound of that picture's program (a transport stream may hold many programs; a file
// without a picture gives its first sound); the first source's make the result's streams, and a
// later source's go to the stream of their kind, one the first source lacks left out. Each part's
// timestamps are moved to start where the part before it ended. The media library's messages
// during the join go nowhere but into the reason of a failure (its own words for it).
// `goOn` is asked before each source and every few hundred packets: false stops the join.
ClipJoinResult JoinClips(const std::vector<std::string>& sources,
                         const std::function<bool(std::string_view)>& write,
                         const std::function<bool()>& goOn = {});

}  // namespace vyro::media
