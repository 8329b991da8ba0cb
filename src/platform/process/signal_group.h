#pragma once
// The one way the programs signal a process or a process group they started. kill() takes 0 for the
// caller's own group, -1 for every process the caller may signal and a negative number for a
// group, so an id that was never set (0), or one read back wrong, would reach far more than the
// program meant: ids of 1 and below (1 is init, never a program of ours) and ids no process can
// have are refused, and nothing is sent.
#include <signal.h>
#include <sys/types.h>

#include <limits>

namespace vyro::process {

// Whether `id` can stand for a process or group that a program of ours started.
inline bool IsStartedId(long id) { return id > 1 && id <= long(std::numeric_limits<pid_t>::max()); }

// Sends `sig` (0: only checks that the group is there) to every process of the group led by
// `group`; false when the id is refused or nothing received it.
inline bool SignalGroup(long group, int sig) { return IsStartedId(group) && ::kill(-pid_t(group), sig) == 0; }

// Sends `sig` to the process `pid` alone; false when the id is refused or nothing received it.
inline bool SignalProcess(long pid, int sig) { return IsStartedId(pid) && ::kill(pid_t(pid), sig) == 0; }

}  // namespace vyro::process
