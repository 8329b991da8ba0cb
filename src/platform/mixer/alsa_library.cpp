// The ALSA functions the mixer calls, each looked up in libasound the first time it is called:
// libasound is opened when the mixer is first opened, not when the program starts (most starts
// never touch the mixer). Every use of the mixer starts with snd_mixer_open, which fails when
// libasound cannot be opened, so the other functions are only reached once it is.
#include "base/shared_library.h"

#include <alsa/asoundlib.h>

#include <cerrno>

namespace {

vyro::SharedLibrary& alsaLibrary() {
  static vyro::SharedLibrary lib({"libasound.so.2"});
  return lib;
}

}  // namespace

VYRO_FORWARD(alsaLibrary(), int, snd_mixer_open, (snd_mixer_t * *mixer, int mode), (mixer, mode), -ENOENT)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_close, (snd_mixer_t * mixer), (mixer), -ENOENT)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_attach, (snd_mixer_t * mixer, const char* name), (mixer, name), -ENOENT)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_selem_register,
             (snd_mixer_t * mixer, struct snd_mixer_selem_regopt* options, snd_mixer_class_t** classp),
             (mixer, options, classp), -ENOENT)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_load, (snd_mixer_t * mixer), (mixer), -ENOENT)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_handle_events, (snd_mixer_t * mixer), (mixer), -ENOENT)
VYRO_FORWARD(alsaLibrary(), snd_mixer_elem_t*, snd_mixer_find_selem,
             (snd_mixer_t * mixer, const snd_mixer_selem_id_t* id), (mixer, id), nullptr)
VYRO_FORWARD(alsaLibrary(), size_t, snd_mixer_selem_id_sizeof, (void), (), 0)
VYRO_FORWARD(alsaLibrary(), void, snd_mixer_selem_id_set_index, (snd_mixer_selem_id_t * id, unsigned int index),
             (id, index), (void)0)
VYRO_FORWARD(alsaLibrary(), void, snd_mixer_selem_id_set_name, (snd_mixer_selem_id_t * id, const char* name),
             (id, name), (void)0)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_selem_has_playback_volume, (snd_mixer_elem_t * elem), (elem), 0)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_selem_get_playback_volume_range,
             (snd_mixer_elem_t * elem, long* min, long* max), (elem, min, max), -ENOENT)
VYRO_FORWARD(alsaLibrary(), int, snd_mixer_selem_set_playback_volume_all, (snd_mixer_elem_t * elem, long value),
             (elem, value), -ENOENT)
