#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/cd/cd.h"

// The wave recorder ("open new type waveaudio alias capture"). There is no analogue path from a
// drive to a sound card here: the recorder takes the sound digitally from the track the CD device
// plays. A recording holds what the CD device played from "record" until it was paused or stopped,
// or until the save:
//   - a recording started within a second of a track's start begins at that track's first sector;
//   - one during which the device played at least the track's length less 2 seconds holds the
//     whole track, to its last sector;
//   - none holds a sector past the end of the track it started in;
//   - one during which nothing played cannot be saved.
// While the real CD player sounds the disc, a reading thread keeps up with its play clock through
// libcdio-paranoia, so a save reads at most the rest; the player then does not read the drive a
// second time. Under the simulated player everything is read at the save.
namespace vyro::mci::capture {

// What the CD device sounds now (filled by the interpreter).
struct Hearing {
  std::string drive;
  std::optional<cd::Toc> toc;
  bool playing = false;
  long frame = 0;  // the absolute frame heard, or held while nothing plays
};
// nullopt while no CD device is open.
std::optional<Hearing> HearCd();

struct Outcome {
  int32_t code = 0;
  std::string text;  // the failure's text
};

// True when `name` (lower case) names the open recorder (its alias, or "waveaudio").
bool Owns(const std::string& name);
// "open new type waveaudio alias <name>".
Outcome Open(const std::vector<std::string>& words, const std::string& command);
// "set", "record", "save", "stop", "pause" and "close" for the recorder.
Outcome Run(const std::vector<std::string>& words, const std::string& command);
// Closes the recorder; its reading thread ends first.
void Close();
// Looks at the CD device: called before and after every command string.
void Observe();
// True while the recorder's thread reads the drive (the player then sounds silence).
bool HoldsDrive();
// True while a save waits for the reading thread: the window's events run meanwhile.
bool Saving();

}  // namespace vyro::mci::capture
