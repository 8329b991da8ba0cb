/*
 * Defines the state shared by the batch engine and the add dialog; ResetRipperState empties the
 * job list and folder and zeroes or clears the rest.
 */
#include "ripper/ripper_state.h"

namespace vyro::ripper {

JobList gJobs;
long gBatchSeconds = 0;
bool gStopRecording = false;
int gCurJob = 0;
bool gTrackRecording = false;
bool gTrackSaved = false;
double gTrackStart = 0;
double gBatchStart = 0;
std::string gTrackFolder;

void ResetRipperState() {
  gJobs.Clear();
  gBatchSeconds = 0;
  gStopRecording = false;
  gCurJob = 0;
  gTrackRecording = gTrackSaved = false;
  gTrackStart = gBatchStart = 0;
  gTrackFolder.clear();
}

}  // namespace vyro::ripper
