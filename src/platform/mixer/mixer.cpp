/*
 * Forwards the program's mixer calls to the backend held in one shared slot, turns decibels into
 * meter readings, and implements the scripted backend for tests. A caller opens device 0, uses the
 * handle to find a control, then passes that control to the set or read call. The simulation's
 * script and its record of calls are public fields, filled before a run and inspected after it.
 */
#include "platform/mixer/mixer.h"

#include <algorithm>
#include <cmath>

namespace vyro::mixer {
namespace {
platform::BackendSlot<Backend>& Slot() {
  static platform::BackendSlot<Backend> slot(&MakeAlsaBackend);
  return slot;
}
}  // namespace

Backend& current() { return Slot().current(); }
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend) { return Slot().exchange(std::move(backend)); }

int32_t Open(int device, Handle* handle) { return current().open(device, handle); }
bool FindControl(Handle h, uint32_t componentType, uint32_t controlType, Control* out) {
  return current().findControl(h, componentType, controlType, out);
}
bool SetValue(Handle h, const Control& c, int32_t value) { return current().setValue(h, c, value); }
bool ReadValue(Handle h, const Control& c, int32_t* value) { return current().readValue(h, c, value); }

int32_t MeterFromDecibels(double db) {
  // Minus infinity and NaN give 0, plus infinity full scale; lround has no defined result for
  // them.
  if (!std::isfinite(db)) return db > 0 ? 32768 : 0;
  // -20 dB gives 3276.8, read as 3277; +6 dB is clamped to 32768.
  const double v = 32768.0 * std::pow(10.0, db / 20.0);
  return int32_t(std::clamp(std::lround(v), 0L, 32768L));
}

// ---- Simulation

uint32_t Simulation::addControl(uint32_t componentType, uint32_t controlType, int32_t min, int32_t max) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.componentType == componentType; });
  if (it == lines.end()) {
    lines.push_back({componentType, {}});
    // push_back may move the lines, so the iterator is taken afresh.
    it = lines.end() - 1;
  }
  Control c;
  c.cbStruct = kControlRecordSize;
  // Identifiers start at 1, which lets setValue refuse 0 as a control never found.
  c.dwControlID = nextId_++;
  c.dwControlType = controlType;
  c.lMinimum = min;
  c.lMaximum = max;
  it->controls.push_back(c);
  return c.dwControlID;
}

int32_t Simulation::open(int device, Handle* handle) {
  // Failed opens count too.
  ++opens;
  if (openResult != kNoError || device != 0) {
    *handle = 0;
    return openResult != kNoError ? openResult : kBadDeviceId;
  }
  *handle = 0x5150;
  return kNoError;
}

bool Simulation::findControl(Handle h, uint32_t componentType, uint32_t controlType, Control* out) {
  if (h == 0) return false;
  for (const Line& l : lines) {
    if (l.componentType != componentType) continue;
    for (const Control& c : l.controls)
      if (c.dwControlType == controlType) {
        *out = c;
        return true;
      }
    return false;  // the first line of that type only
  }
  return false;
}

bool Simulation::setValue(Handle h, const Control& c, int32_t value) {
  if (h == 0 || c.dwControlID == 0) return false;
  sets.push_back({c.dwControlID, value});
  return true;
}

bool Simulation::readValue(Handle h, const Control& c, int32_t* value) {
  if (h == 0 || readFails) return false;
  if (levels.empty()) {
    *value = 0;
  } else {
    *value = levels.front();
    // Levels 5, 9 read as 5, 9, 9.
    if (levels.size() > 1) levels.pop_front();
  }
  return true;
}

}  // namespace vyro::mixer
