#pragma once
#include <cstdint>
#include <string>

#include "ripper/rip_logic.h"

// The ripper's program-wide values.
namespace vyro::ripper {

extern JobList gJobs;
extern long gBatchSeconds;     // the sum of the jobs' lengths, set when the list is rebuilt
extern bool gStopRecording;    // ends the recording waits
extern int gCurJob;            // the job being converted (1-based)
extern bool gTrackRecording;   // busy: a track records, or its copy is made
extern bool gTrackSaved;       // the current track is saved; the next job tick copies it
extern double gTrackStart;     // clock seconds, rounded, at the current track's start
extern double gBatchStart;     // clock seconds, rounded, when Start was pressed
extern std::string gTrackFolder;  // the folder tracks were last added from ("" before the first)

void ResetRipperState();

}  // namespace vyro::ripper
