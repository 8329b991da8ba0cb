// The mixer layer's simulation and the look-ups over it, and the meter's decibel scale.
#include "platform/mixer/mixer.h"
#include "remote/aud_effects.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace vyro {
namespace {

// libasound comes in with the first opening of the real mixer, not with the program.
TEST(Mixer, TheSoundLibraryIsOpenedByTheRealMixerNotBefore) {
  EXPECT_EQ(dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD), nullptr);
  std::unique_ptr<mixer::Backend> alsa = mixer::MakeAlsaBackend();
  EXPECT_EQ(dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD), nullptr);
  mixer::Handle h = 0;
  alsa->open(0, &h);  // with no sound card the open fails, after the library was opened
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(lib, nullptr);
  if (lib) dlclose(lib);
}

TEST(Mixer, ControlsAreFoundOnTheFirstLineOfTheirTypeOnly) {
  mixer::ScopedSimulation sim;
  const uint32_t volume = sim->addControl(mixer::kDstSpeakers, mixer::kVolume, 0, 65535);
  sim->addControl(mixer::kSrcWaveOut, mixer::kPeakMeter, 0, 32768);
  mixer::Handle h = 0;
  ASSERT_EQ(mixer::Open(0, &h), mixer::kNoError);
  mixer::Control c;
  ASSERT_TRUE(AudEffects::FindControl(h, mixer::kDstSpeakers, mixer::kVolume, c));
  EXPECT_EQ(c.dwControlID, volume);
  EXPECT_EQ(c.lMaximum, 65535);
  EXPECT_EQ(c.cbStruct, mixer::kControlRecordSize);
  // A line without that control: false, and the record holds only its size.
  c.lMaximum = 7;
  EXPECT_FALSE(AudEffects::FindMeterControl(h, mixer::kDstSpeakers, mixer::kPeakMeter, c));
  mixer::Control empty;
  empty.cbStruct = mixer::kControlRecordSize;
  EXPECT_EQ(c, empty);
  EXPECT_FALSE(AudEffects::FindControl(h, mixer::kDstWaveIn, mixer::kPeakMeter, c));
  // The value goes to the mixer as given; bounds are the caller's.
  ASSERT_TRUE(AudEffects::FindControl(h, mixer::kDstSpeakers, mixer::kVolume, c));
  EXPECT_TRUE(AudEffects::SetControlValue(h, c, 70000));
  ASSERT_EQ(sim->sets.size(), 1u);
  EXPECT_EQ(sim->sets[0].value, 70000);
  // A failed open gives no handle, and nothing is found through it.
  sim->openResult = mixer::kBadDeviceId;
  mixer::Handle none = 1;
  EXPECT_EQ(mixer::Open(0, &none), mixer::kBadDeviceId);
  EXPECT_EQ(none, 0u);
  EXPECT_FALSE(AudEffects::FindControl(none, mixer::kDstSpeakers, mixer::kVolume, c));
  EXPECT_FALSE(AudEffects::SetControlValue(none, c, 1));
}

TEST(Mixer, MeterReadingsFollowTheDecibelScale) {
  struct Case {
    double db;
    int32_t meter;
  };
  for (const Case& c : {Case{0, 32768}, Case{-6.0206, 16384}, Case{-18.0618, 4096}, Case{-120, 0}, Case{3, 32768}})
    EXPECT_EQ(mixer::MeterFromDecibels(c.db), c.meter) << c.db;
  EXPECT_EQ(mixer::MeterFromDecibels(-std::numeric_limits<double>::infinity()), 0);
}

}  // namespace
}  // namespace vyro
