/*
 * Turns an entry's stored loop times into the span the media player plays.
 */
#include "transport/section.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/duration.h"

namespace vyro::transport {

void ApplyEntrySection(FrmFileOpen& w, int index) {
  if (index < 1 || index > gMovies.Count()) return;
  const Movie& m = gMovies.Item(index);
  media::MediaPlayer* p = w.Med_Preview;
  const double start = LeadingNumber(m.LoopStart().toString());
  const double end = LeadingNumber(m.LoopEnd().toString());
  p->setSpanStart(start > 0 ? start : 0);
  // A LoopStart of 12 with a LoopEnd of 8 sets a span start of 12 and an end of 0.
  p->setSpanEnd(end > start ? end : 0);
}

}  // namespace vyro::transport
