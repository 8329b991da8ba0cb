#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scoped_simulation.h"

class QWidget;

namespace vyro::cd {
class Backend;
}

// Command strings for audio CDs, as the programs send them ("open cdaudio alias cd wait
// shareable", "status cd position", "play cd from 4000", ...), interpreted over platform/cd.
//
// The strings (keywords in any letter case; blanks between words in any number):
//   open cdaudio [alias <name>] [shareable]     the drive: see UseDrive
//   close <name>|cdaudio|all
//   set <name> time format tmsf|msf|milliseconds|ms
//   status <name> position | position track <n> | length | length track <n> | number of tracks
//                 | media present | mode | current track | time format | ready
//   seek <name> to <position>|start|end
//   play <name> [from <position>] [to <position>]   without "to": to the end of the disc
//   pause <name> | resume <name> | stop <name>
//
// The wave recorder (see capture.h for what a recording holds):
//   open new type waveaudio alias <name>
//   set <name> bitspersample 8|16 | samplespersec 11025|22050|44100 | channels 1|2
//   record <name> | stop <name> | save <name> <file> (a quoted name may hold blanks) | close <name>
// "close all" closes the recorder as well.
// Every command also takes "wait" and "notify"; nothing is ever notified. A device is named by
// its alias or by its type ("stop cdaudio" stops the open CD device).
//
// Positions and replies follow the time format in force (msf until set):
//   tmsf          "tt:mm:ss:ff", the minutes, seconds and frames into track tt (75 frames a
//                 second); lengths "mm:ss:ff"; a position given as "5" is the start of track 5
//   msf           "mm:ss:ff" from the start of the disc's lead-in (track 1 of a pressed disc
//                 starts at 00:02:00)
//   milliseconds  a whole number on the same scale as msf (track 1 at 2000)
//
// All calls belong to the user-interface thread. A save waits for the drive to give the rest of
// the recording (bounded); meanwhile the window's events run, and a command they send fails with
// Busy.
namespace vyro::mci {

// Result codes. 0 is success; every failure has a code of its own and a text (ErrorText) that
// says what failed.
enum Result : int32_t {
  Ok = 0,
  UnknownCommand = 1,  // the text is not a command of this layer
  BadParameter = 2,    // a word or number that does not fit the command
  NotOpen = 3,         // no device of that name is open
  AlreadyOpen = 4,     // the alias, or the CD device, is open already
  NoDrive = 5,         // there is no CD drive, or the drive named cannot be opened
  NoMedia = 6,         // the drive holds no readable disc
  OutOfRange = 7,      // a position or track that is not on the disc
  PlayFailed = 8,      // the sound could not be started
  NotAudio = 9,        // a data track
  NothingRecorded = 10,  // the wave recorder heard no CD sound to save
  ReadFailed = 11,       // the recording's sound could not be read from the disc
  WriteFailed = 12,      // the recording's file could not be written
  Busy = 13,             // a command came while the recorder waits for the drive to finish a save
};

// Sends `command`. The reply (when `reply` is given) holds at most `replyLength` characters; on a
// failure `*reply` is left as it was.
int32_t SendString(const std::string& command, std::string* reply = nullptr, int replyLength = 0);
// The text of result `code`: the particular text of the last failure when it had that code, else
// a general one.
std::string ErrorText(int32_t code);

// The drive the next "open cdaudio" opens: the CD drive folder that `path` lies in (a track's
// path "/dev/sr0/Track05.cda", or the folder "/dev/sr0/"). Empty: the first drive present. A path
// that lies in no drive makes the open fail, saying so.
void UseDrive(const std::string& path);

// The two commands of the CD stop (MCIbas::StopCD): "pause cd", then "stop cdaudio", neither with
// a box. The device stays open.
void StopDisc(QWidget* callbackWindow = nullptr);

// Closes every device (the engine with it). The simulation's scope does this as well.
void Reset();

// What sounds the disc. The interpreter keeps the devices' state (time format, the position
// while nothing plays) and hands the player spans of the disc.
class Player {
 public:
  virtual ~Player() = default;
  // Starts sounding absolute frames [from, to) of the disc in `drive`, read through `discs`,
  // replacing whatever played. False, with `error`, when it cannot start.
  virtual bool play(cd::Backend& discs, const std::string& drive, long from, long to,
                    std::string* error) = 0;
  struct Progress {
    long frame = 0;         // the absolute frame being heard
    bool finished = false;  // the span has played to its end, or failed (then `error`)
    std::string error;
  };
  virtual Progress progress() = 0;
  // Holds the sound; returns the frame it holds at.
  virtual long pause() = 0;
  // Goes on after pause; false, with `error`, when it cannot.
  virtual bool resume(std::string* error) = 0;
  virtual void stop() = 0;
  // The device was closed: release the engine.
  virtual void close() = 0;
  // Each command string the layer receives, before it is carried out.
  virtual void heard(const std::string& command) {}
};

Player& current();
// Installs `player` (nullptr: the real one again) and hands back the previous one. Open devices
// are closed first.
std::unique_ptr<Player> exchange(std::unique_ptr<Player> player);

// The simulated player: a play clock on virtual time that tests advance.
class SimulatedPlayer : public Player {
 public:
  // `ms` of virtual time pass; a playing span moves on, and ends at its end.
  void advance(int ms);
  // The command strings received, in order, as sent.
  const std::vector<std::string>& commands() const { return commands_; }
  // What the interpreter asked of the player, in order: "play <drive> <from>-<to>", "pause",
  // "resume", "stop", "close".
  const std::vector<std::string>& calls() const { return calls_; }
  void clear() {
    commands_.clear();
    calls_.clear();
  }
  // The next play fails with `error`, as an engine that cannot start.
  void failNextPlay(const std::string& error) { failNext_ = error; }

  bool play(cd::Backend& discs, const std::string& drive, long from, long to,
            std::string* error) override;
  Progress progress() override;
  long pause() override;
  bool resume(std::string* error) override;
  void stop() override;
  void close() override;
  void heard(const std::string& command) override {
    commands_.push_back(command);
    if (onHeard) onHeard(command);
  }
  // Called with each command string as it is received, before it is carried out.
  std::function<void(const std::string&)> onHeard;

 private:
  long frameNow() const;

  std::vector<std::string> commands_;
  std::vector<std::string> calls_;
  std::string failNext_;
  bool running_ = false;  // the clock moves the span on
  bool active_ = false;   // a span is loaded (playing or paused)
  long from_ = 0, to_ = 0;
  long elapsedMs_ = 0;
};

// Installs a SimulatedPlayer for the scope of a test and restores the previous player after.
using ScopedSimulation = platform::ScopedSimulation<SimulatedPlayer, Player, &exchange>;

}  // namespace vyro::mci
