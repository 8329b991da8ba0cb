#pragma once
#include "platform/backend_slot.h"
#include "platform/scoped_simulation.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// The sound card's mixer as the program uses it: open device 0, find one control of a line by the
// line's component type and the control's type, set one value for all channels of a control, and
// read a meter's value. Codes and constants are the published mixer ones.
namespace vyro::mixer {

using Handle = std::uintptr_t;

// Line component types.
inline constexpr uint32_t kDstSpeakers = 4;
inline constexpr uint32_t kDstWaveIn = 7;
inline constexpr uint32_t kSrcMicrophone = 0x1003;
inline constexpr uint32_t kSrcWaveOut = 0x1008;
// Control types.
inline constexpr uint32_t kVolume = 0x50030001;
inline constexpr uint32_t kPeakMeter = 0x10020001;
// Result codes of open (0 success).
inline constexpr int32_t kNoError = 0;
inline constexpr int32_t kBadDeviceId = 2;
// The size of the control record the program declares.
inline constexpr uint32_t kControlRecordSize = 152;

// One control as the mixer describes it.
struct Control {
  uint32_t cbStruct = 0;
  uint32_t dwControlID = 0;
  uint32_t dwControlType = 0;
  uint32_t cMultipleItems = 0;
  int32_t lMinimum = 0;
  int32_t lMaximum = 0;
  bool operator==(const Control&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens device `device`; 0 and a handle, or a failure code.
  virtual int32_t open(int device, Handle* handle) = 0;
  // The control of type `controlType` on the first line of `componentType`.
  virtual bool findControl(Handle h, uint32_t componentType, uint32_t controlType, Control* out) = 0;
  // Sets `value` on every channel of the control; false when refused.
  virtual bool setValue(Handle h, const Control& c, int32_t value) = 0;
  // Reads the control's value (a meter's level); false when the read failed.
  virtual bool readValue(Handle h, const Control& c, int32_t* value) = 0;
};

Backend& current();
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend);

// The calls the program makes, through the backend in force.
int32_t Open(int device, Handle* handle);
bool FindControl(Handle h, uint32_t componentType, uint32_t controlType, Control* out);
bool SetValue(Handle h, const Control& c, int32_t value);
bool ReadValue(Handle h, const Control& c, int32_t* value);

// The real backend: ALSA's simple mixer on "default". The speakers' volume is the playback volume
// of "Master" (else "PCM") in its own range, found only where the sound card's mixer is there; the
// speakers' peak meter is the peak of what the program's own players play (0..32768), 0 when
// nothing plays, so device 0 opens without a sound card too. No other line is found.
std::unique_ptr<Backend> MakeAlsaBackend();

// Scripted lines and controls for tests: every set is recorded, meter reads take the level
// sequence in order (its last value repeats; 0 when empty).
class Simulation : public Backend {
 public:
  struct Line {
    uint32_t componentType = 0;
    std::vector<Control> controls;
  };
  struct Set {
    uint32_t controlId;
    int32_t value;
  };
  int32_t openResult = kNoError;
  std::vector<Line> lines;
  std::deque<int32_t> levels;
  bool readFails = false;
  std::vector<Set> sets;
  int opens = 0;

  // Adds a control to the line of `componentType` (made when missing); returns its identifier.
  uint32_t addControl(uint32_t componentType, uint32_t controlType, int32_t min, int32_t max);

  int32_t open(int device, Handle* handle) override;
  bool findControl(Handle h, uint32_t componentType, uint32_t controlType, Control* out) override;
  bool setValue(Handle h, const Control& c, int32_t value) override;
  bool readValue(Handle h, const Control& c, int32_t* value) override;

 private:
  uint32_t nextId_ = 1;
};

using ScopedSimulation = platform::ScopedSimulation<Simulation, Backend, &exchange>;

// dBFS of a peak as the meter's 0..32768 reading: 32768 x 10^(dB/20), rounded, within bounds.
int32_t MeterFromDecibels(double db);

}  // namespace vyro::mixer
