// The mixer on ALSA's simple mixer interface ("default" card), with the level meter taken from the
// program's own players.
#include "platform/mediaplayer/engine.h"
#include "platform/mixer/mixer.h"

#include <alsa/asoundlib.h>

namespace vyro::mixer {
namespace {

constexpr uint32_t kVolumeId = 1;
constexpr uint32_t kMeterId = 2;
// The handle of device 0.
constexpr Handle kDevice = 1;

class AlsaBackend : public Backend {
 public:
  ~AlsaBackend() override {
    if (mixer_) snd_mixer_close(mixer_);
  }

  // Device 0 is there with or without a sound card: its level meter reads the program's own
  // players. Only the speakers' volume needs the card's mixer.
  int32_t open(int device, Handle* handle) override {
    *handle = 0;
    if (device != 0) return kBadDeviceId;
    if (!mixer_ && !tried_) {
      tried_ = true;  // a card that is not there is not looked for again
      attach();
    }
    *handle = kDevice;
    return kNoError;
  }

  bool findControl(Handle h, uint32_t componentType, uint32_t controlType, Control* out) override {
    if (!valid(h) || componentType != kDstSpeakers) return false;
    Control c;
    c.cbStruct = kControlRecordSize;
    c.dwControlType = controlType;
    if (controlType == kVolume) {
      snd_mixer_elem_t* e = mixer_ ? volumeElement() : nullptr;
      if (!e) return false;
      long min = 0, max = 0;
      if (snd_mixer_selem_get_playback_volume_range(e, &min, &max) < 0) return false;
      c.dwControlID = kVolumeId;
      c.lMinimum = int32_t(min);
      c.lMaximum = int32_t(max);
    } else if (controlType == kPeakMeter) {
      c.dwControlID = kMeterId;
      c.lMinimum = 0;
      c.lMaximum = 32768;
    } else {
      return false;
    }
    *out = c;
    return true;
  }

  bool setValue(Handle h, const Control& c, int32_t value) override {
    if (!valid(h) || c.dwControlID != kVolumeId || !mixer_) return false;
    snd_mixer_elem_t* e = volumeElement();
    return e && snd_mixer_selem_set_playback_volume_all(e, value) >= 0;
  }

  bool readValue(Handle h, const Control& c, int32_t* value) override {
    if (!valid(h) || c.dwControlID != kMeterId) return false;
    const std::optional<double> db = media::PlayingPeakDecibels();
    *value = db ? MeterFromDecibels(*db) : 0;
    return true;
  }

 private:
  bool attach() {
    snd_mixer_t* m = nullptr;
    if (snd_mixer_open(&m, 0) < 0) return false;
    if (snd_mixer_attach(m, "default") < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0 ||
        snd_mixer_load(m) < 0) {
      snd_mixer_close(m);
      return false;
    }
    mixer_ = m;
    return true;
  }
  bool valid(Handle h) const { return h == kDevice; }
  snd_mixer_elem_t* volumeElement() {
    snd_mixer_handle_events(mixer_);
    for (const char* name : {"Master", "PCM"}) {
      snd_mixer_selem_id_t* id = nullptr;
      snd_mixer_selem_id_alloca(&id);
      snd_mixer_selem_id_set_index(id, 0);
      snd_mixer_selem_id_set_name(id, name);
      snd_mixer_elem_t* e = snd_mixer_find_selem(mixer_, id);
      if (e && snd_mixer_selem_has_playback_volume(e)) return e;
    }
    return nullptr;
  }

  snd_mixer_t* mixer_ = nullptr;
  bool tried_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeAlsaBackend() { return std::make_unique<AlsaBackend>(); }

}  // namespace vyro::mixer
