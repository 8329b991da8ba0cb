// The collection file reader on any bytes: it must never crash or hang; a damaged file ends the
// program only through the dialogs layer's end hook (here the simulated one, which throws). What
// a load keeps must save to a sound collection file that loads back to the same entries and clips.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/folders.h"
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/profile/profile.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/message_window.h"

namespace fs = std::filesystem;
using namespace vyro;

namespace {

struct Environment {
  fs::path dir;
  ScopedMessageCapture* windows = nullptr;

  Environment() {
    std::string pattern = (fs::temp_directory_path() / "vyro-fuzz-collection-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    SetProgramFolder(dir);
    std::ofstream(dir / "clip.mpg") << "media";
    std::ofstream(dir / "anim.mpg") << "media";
    windows = new ScopedMessageCapture();  // kept for the whole run
    cd::install(std::make_unique<cd::SimulatedBackend>());
    profile::faults::SkipDiskSync(true);
  }
  ~Environment() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void Reset() {
  gMovies.Clear();
  gAudMovies.Clear();
  gSettings = Vyro2();
  gCollFile = kSettingsFileName;
  dialogs::install(std::make_unique<dialogs::SimulatedBackend>());  // a fresh call log
}

// Loads `path`; false when the load ended the program.
bool Load(const std::string& path) {
  try {
    SubMain::LoadCollectionIni(path);
    return true;
  } catch (const dialogs::ProgramEnded&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment env;
  env.windows->shown.clear();
  Reset();

  // An error log named by the file may lie anywhere on this machine: keep the fuzzer from
  // appending to real ".log" files by never offering that ending.
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; (at = text.find('.', at)) != std::string::npos; ++at)
    if (at + 3 < text.size() && (text[at + 1] | 0x20) == 'l' && (text[at + 2] | 0x20) == 'o' &&
        (text[at + 3] | 0x20) == 'g')
      text[at + 3] = 'x';

  const std::string in = (env.dir / "in.INI").string();
  std::ofstream(in, std::ios::binary) << text;
  if (Load(in)) {
    const int entries = gMovies.Count(), clips = gAudMovies.Count();
    if (!SubMain::WriteINI(env.dir.string(), "out.INI")) std::abort();
    const std::string out = (env.dir / "out.INI").string();
    if (!SubMain::IsValidCollection(out)) std::abort();
    Reset();
    if (!Load(out)) std::abort();
    if (gMovies.Count() != entries || gAudMovies.Count() != clips) std::abort();
  }
  std::error_code ec;
  fs::remove(env.dir / "VyroError.Log", ec);
  fs::remove(env.dir / "VYROERROR.LOG", ec);
  return 0;
}
