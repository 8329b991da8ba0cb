#pragma once
// The frame-step benchmarks' peer and their starting point: bare libmpv paused on a clip of 25
// frames a second, stepped by exact seeks, and both sides stood on the same frame before a round.
#include "common/raw_mpv.h"
#include "platform/mediaplayer/mediaplayer.h"

#include <cstdio>

namespace vyro::bench {

struct PausedMpv : RawMpv {
  // Opens `file` paused on its first picture; says so on stderr when it cannot.
  bool open(const char* file) {
    if (load(file) && pause()) return true;
    std::fprintf(stderr, "bare libmpv could not open %s\n", file);
    return false;
  }
  bool seekFrame(int frame) { return seek(frame / 25.0 - 0.0005); }
};

// Stands our player and the peer on `frame`.
inline void StandBoth(media::MediaPlayer* p, PausedMpv& raw, int frame) {
  p->setPositionUnit(1);
  p->setPlayPosition(frame);
  p->waitUntilSettled(10000);
  raw.seekFrame(frame);
}

}  // namespace vyro::bench
