/*
 * Both look-ups run the same code and leave the caller's record either filled or blank, with its
 * size set in both cases. A filled record is what SetControlValue needs to address its control.
 */
#include "remote/aud_effects.h"

namespace AudEffects {

bool FindControl(vyro::mixer::Handle hmixer, uint32_t ComponentType, uint32_t ControlType,
                 vyro::mixer::Control& mxc) {
  // The search writes to a local record, so mxc is replaced in one step.
  vyro::mixer::Control found;
  if (vyro::mixer::FindControl(hmixer, ComponentType, ControlType, &found)) {
    mxc = found;
    mxc.cbStruct = vyro::mixer::kControlRecordSize;
    return true;
  }
  mxc = vyro::mixer::Control{};
  mxc.cbStruct = vyro::mixer::kControlRecordSize;
  return false;
}

bool FindMeterControl(vyro::mixer::Handle hmixer, uint32_t ComponentType, uint32_t ControlType,
                      vyro::mixer::Control& mxc) {
  return FindControl(hmixer, ComponentType, ControlType, mxc);
}

bool SetControlValue(vyro::mixer::Handle hmixer, const vyro::mixer::Control& mxc, int32_t volume) {
  return vyro::mixer::SetValue(hmixer, mxc, volume);
}

}  // namespace AudEffects
