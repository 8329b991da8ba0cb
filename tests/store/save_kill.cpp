// Saves the save-kill test's collection number N into a file, for the test to kill at a moment
// of its choosing: `store_save_kill FOLDER FILE N [named]` ("named": with a temporary file that
// is named from the start, as on a file system that makes no unnamed files). Prints "ready" once
// the collection is made and the save begins, "saved" when the save is done; exits 0 after a save
// that succeeded.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/profile/profile.h"
#include "store/kill_collection.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: store_save_kill FOLDER FILE N [named]\n");
    return 2;
  }
  vyro::profile::faults::NamedTemporaries(argc == 5 && std::string(argv[4]) == "named");
  vyro::SetProgramFolder(argv[1]);
  vyro::dialogs::install(std::make_unique<vyro::dialogs::SimulatedBackend>());
  vyro::test::FillKillCollection(std::atoi(argv[3]));
  std::printf("ready\n");
  std::fflush(stdout);
  const bool saved = vyro::SubMain::WriteINI(argv[1], argv[2]);
  std::printf(saved ? "saved\n" : "failed\n");
  std::fflush(stdout);
  return saved ? 0 : 1;
}
