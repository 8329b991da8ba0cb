#pragma once
// AudEffects: finding one mixer control and setting its value, over the mixer layer. The callers
// open the mixer themselves and keep the handle.
#include "platform/mixer/mixer.h"

#include <cstdint>

namespace AudEffects {

// The control of `ControlType` on the first line of `ComponentType`: true and the record filled,
// or false with the record empty but for its size.
bool FindControl(vyro::mixer::Handle hmixer, uint32_t ComponentType, uint32_t ControlType,
                 vyro::mixer::Control& mxc);
// The same look-up under the name the animation window uses for its meters.
bool FindMeterControl(vyro::mixer::Handle hmixer, uint32_t ComponentType, uint32_t ControlType,
                      vyro::mixer::Control& mxc);
// Sets `volume` on every channel of the control alike; true when the mixer took it.
bool SetControlValue(vyro::mixer::Handle hmixer, const vyro::mixer::Control& mxc, int32_t volume);

}  // namespace AudEffects
