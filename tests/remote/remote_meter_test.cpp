// The level meter on the real players and the real mixer backend: a tone of known level played by
// libmpv (no sound device) reads back on the meter's 0..32768 scale, and 0 once it stops; and the
// remote's volume buttons on the sound card's mixer, or a box where there is none.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/mixer/mixer.h"
#include "remote/effects.h"
#include "remote/remote_state.h"
#include "remote/frm_control.h"
#include "remote/remote_rules.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vyro {
namespace {

// ffmpeg's sine source has an amplitude of 1/8: a peak of -18.06 dBFS, 4096 on the meter.
constexpr int32_t kToneMeter = 4096;

TEST(RealMeter, APlayingToneReadsAtItsLevelAndZeroAfterStop) {
  media::mpvSettings().audioOutput = QStringLiteral("null");
  auto p = std::make_unique<media::MediaPlayer>();
  p->setClipSource(QString::fromStdString(test::mediaFile("tone.wav").string()));
  ASSERT_FALSE(p->ClipSource().isEmpty()) << p->PlayerErrorText().toStdString();
  p->setPlayCount(media::MediaPlayer::kEndlessRepeat);
  p->Play();
  ASSERT_TRUE(test::waitFor([] { return media::PlayingPeakDecibels().has_value(); }, 10000));
  // Several readings (one per block of sound), each close to the tone's peak.
  for (int i = 0; i < 5; ++i) {
    test::waitFor([] { return false; }, 60);
    const std::optional<double> db = media::PlayingPeakDecibels();
    ASSERT_TRUE(db);
    EXPECT_NEAR(mixer::MeterFromDecibels(*db), kToneMeter, kToneMeter * 0.03) << *db;
  }

  // Through the mixer layer's real backend and the animation window's tick: device 0 opens with
  // or without a sound card, since its meter reads the players.
  dialogs::ScopedSimulation dlg;
  std::unique_ptr<mixer::Backend> alsa = mixer::MakeAlsaBackend();
  mixer::Handle h = 0;
  ASSERT_EQ(alsa->open(0, &h), mixer::kNoError);
  mixer::Control meter;
  ASSERT_TRUE(alsa->findControl(h, mixer::kDstSpeakers, mixer::kPeakMeter, &meter));
  int32_t level = -1;
  ASSERT_TRUE(alsa->readValue(h, meter, &level));
  EXPECT_NEAR(level, kToneMeter, kToneMeter * 0.03);
  auto previous = mixer::exchange(std::move(alsa));
  Effects& e = EffectsWindow();
  e.Form_Load();
  ASSERT_EQ(e.MeterMode, 1);
  EXPECT_FALSE(gNoLevelMeter);
  e.Timer2_Timer();
  EXPECT_NEAR(e.Level, kToneMeter, kToneMeter * 0.03);
  p->Stop();
  test::waitFor([] { return !media::PlayingPeakDecibels().has_value(); }, 5000);
  e.Timer2_Timer();
  EXPECT_EQ(e.Level, 0);
  ResetRemoteWindows();
  mixer::exchange(std::move(previous));
  ASSERT_TRUE(test::waitFor([] { return !media::PlayingPeakDecibels().has_value(); }, 5000));
  p.reset();
  media::mpvSettings() = media::MpvSettings{};
}

// The real backend, with every set counted.
class CountingMixer : public mixer::Backend {
 public:
  explicit CountingMixer(std::unique_ptr<mixer::Backend> real) : real_(std::move(real)) {}
  int32_t open(int device, mixer::Handle* h) override { return real_->open(device, h); }
  bool findControl(mixer::Handle h, uint32_t line, uint32_t type, mixer::Control* out) override {
    return real_->findControl(h, line, type, out);
  }
  bool setValue(mixer::Handle h, const mixer::Control& c, int32_t v) override {
    sets.push_back(v);
    return real_->setValue(h, c, v);
  }
  bool readValue(mixer::Handle h, const mixer::Control& c, int32_t* v) override { return real_->readValue(h, c, v); }
  std::vector<int32_t> sets;

 private:
  std::unique_ptr<mixer::Backend> real_;
};

// The playback volume of "Master" (else "PCM") on the default card, read past the program.
std::optional<long> MasterVolume() {
  snd_mixer_t* m = nullptr;
  if (snd_mixer_open(&m, 0) < 0) return std::nullopt;
  std::optional<long> out;
  if (snd_mixer_attach(m, "default") >= 0 && snd_mixer_selem_register(m, nullptr, nullptr) >= 0 && snd_mixer_load(m) >= 0)
    for (const char* name : {"Master", "PCM"}) {
      snd_mixer_selem_id_t* id = nullptr;
      snd_mixer_selem_id_alloca(&id);
      snd_mixer_selem_id_set_name(id, name);
      snd_mixer_elem_t* e = snd_mixer_find_selem(m, id);
      long v = 0;
      if (e && snd_mixer_selem_has_playback_volume(e) &&
          snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &v) >= 0) {
        out = v;
        break;
      }
    }
  snd_mixer_close(m);
  return out;
}

TEST(RealMixer, VolumeButtonsOnTheSoundCardOrABoxWithoutIt) {
  test::TempDir dir;
  test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  auto counting = std::make_unique<CountingMixer>(mixer::MakeAlsaBackend());
  CountingMixer* mix = counting.get();
  auto previous = mixer::exchange(std::move(counting));
  ResetRemoteWindows();
  FrmControl& r = RemoteWindow();
  r.Show();
  // The mixer opens without a sound card too (its meter reads the players).
  EXPECT_EQ(r.MixerOpenResult, mixer::kNoError);
  if (!r.VolumeControlFound) {
    std::printf("No sound card volume here (no Master or PCM): the buttons say so.\n");
    EXPECT_TRUE(dlg->messages().empty());
    r.Lbl_AudioMin_Click();
    r.Lbl_AudMax_Click();
    EXPECT_TRUE(mix->sets.empty());
    EXPECT_EQ(dlg->messages(),
              (std::vector<std::string>(
                  2, "Could not open the mixer Device on the soundcard. Vyro is unable to adjust the volume.")));
  } else {
    const std::optional<long> before = MasterVolume();
    ASSERT_TRUE(before);
    std::printf("Sound card: Master runs %d..%d, now %ld.\n", r.VolumeMin, r.VolumeMax, *before);
    r.Lbl_AudioMin_Click();
    EXPECT_EQ(MasterVolume(), remote::VolumeDown(r.VolumeMax, r.VolumeMin));
    r.Lbl_AudMax_Click();
    EXPECT_EQ(MasterVolume(), r.VolumeMax);
    // Put the speakers back as they were.
    mixer::Handle h = r.MixerHandle;
    mixer::SetValue(h, r.VolumeControl, int32_t(*before));
  }
  ResetRemoteWindows();
  mixer::exchange(std::move(previous));
}

}  // namespace
}  // namespace vyro
