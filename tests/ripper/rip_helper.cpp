// A ripper that a test starts in a process of its own, to stop it in the middle of a write, or to
// write onto a full file system. Its file-size limit (setrlimit) ends it with SIGXFSZ at the byte
// where the write passes the limit: a kill at a known moment of the write.
//
//   rip_helper capture <folder> <limit> [named]   records 10 s of a simulated track and saves it as
//                                                 <folder>/Vyrotmp.Wav, the way a rip does
//   rip_helper copy <source> <target> <limit> [named]   copies a recording as a rip does
//   rip_helper full <source> <folder>             copies the recording into <folder>/Track01.WAV
//                                                 on a small file system mounted there (a mount
//                                                 namespace of its own); prints the error
//   rip_helper toolarge <source> <target> <limit> copies with SIGXFSZ ignored; prints the error
//
// Exit codes: 0 done, 2 bad arguments, 3 the write ended without the kill, 77 no file system
// could be mounted here.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/cd/cd.h"
#include "platform/mci/mci.h"
#include "platform/profile/profile.h"
#include "ripper/rip_files.h"

namespace {

void limitFileSize(long bytes) {
  const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return bool(out);
}

// A mount namespace of this process's own, with a small tmpfs on `folder`.
bool mountSmall(const std::string& folder, std::string* why) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWNS) != 0) {
    // Not allowed as this user: a user namespace of its own, where it is.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      *why = std::string("unshare: ") + std::strerror(errno);
      return false;
    }
    writeText("/proc/self/setgroups", "deny");
    writeText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
    writeText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("vyrotest", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
    *why = std::string("mount: ") + std::strerror(errno);
    return false;
  }
  return true;
}

int capture(const std::string& folder, long limit) {
  namespace mci = vyro::mci;
  namespace cd = vyro::cd;
  auto discs = std::make_unique<cd::SimulatedBackend>();
  cd::SimulatedDisc disc;
  disc.trackStartFrames = {150};
  disc.leadOutFrame = 150 + 75 * 30;
  disc.pcm.assign(size_t(75 * 30) * 2352, 0x5A);
  discs->addDrive("/sim/cd/", disc);
  cd::install(std::move(discs));
  auto player = std::make_unique<mci::SimulatedPlayer>();
  mci::SimulatedPlayer& clock = *player;
  mci::exchange(std::move(player));
  mci::UseDrive("/sim/cd/");
  for (const char* c : {"open cdaudio alias cd wait shareable", "set cd time format tmsf wait", "play cd",
                        "open new type waveaudio alias capture",
                        "set capture bitspersample 16 samplespersec 44100 channels 2", "record capture"})
    if (mci::SendString(c) != 0) return 2;
  clock.advance(10000);
  limitFileSize(limit);
  mci::SendString("save capture \"" + folder + "/Vyrotmp.Wav\"");
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return 2;
  if (!a.empty() && a.back() == "named") vyro::profile::faults::NamedTemporaries(true);
  std::string error;
  if (a[0] == "capture" && a.size() >= 3) return capture(a[1], std::stol(a[2]));
  if (a[0] == "copy" && a.size() >= 4) {
    limitFileSize(std::stol(a[3]));
    vyro::ripper::CopyRecording(a[1], a[2], &error);
    return 3;
  }
  if (a[0] == "toolarge" && a.size() >= 4) {
    ::signal(SIGXFSZ, SIG_IGN);
    limitFileSize(std::stol(a[3]));
    vyro::ripper::CopyRecording(a[1], a[2], &error);
    std::printf("%s\n", error.c_str());
    return 0;
  }
  if (a[0] == "full" && a.size() >= 3) {
    if (!mountSmall(a[2], &error)) {
      std::printf("%s\n", error.c_str());
      return 77;
    }
    vyro::ripper::CopyRecording(a[1], a[2] + "/Track01.WAV", &error);
    std::printf("%s\n", error.c_str());
    return 0;
  }
  return 2;
}
