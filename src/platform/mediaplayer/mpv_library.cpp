// The libmpv functions the engines call, each looked up in libmpv the first time it is called.
// The library (and the couple of hundred it depends on) is opened when the first engine starts
// playing, not when the program starts. Every handle comes from mpv_create, which returns
// nullptr when libmpv cannot be opened, so the other functions are only reached once it is.
#include "platform/mediaplayer/mpv_engine.h"

#include "base/shared_library.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vyro::media {

namespace {

struct LoadsHold {
  std::mutex mutex;
  std::condition_variable released;
  int holds = 0;
  std::thread::id holder;
};

LoadsHold& Hold() {
  static LoadsHold hold;
  return hold;
}

}  // namespace

LibraryLoadsHeld::LibraryLoadsHeld() {
  std::lock_guard<std::mutex> lock(Hold().mutex);
  ++Hold().holds;
  Hold().holder = std::this_thread::get_id();
}

LibraryLoadsHeld::~LibraryLoadsHeld() {
  {
    std::lock_guard<std::mutex> lock(Hold().mutex);
    --Hold().holds;
  }
  Hold().released.notify_all();
}

void waitWhileLibraryLoadsHeld() {
  std::unique_lock<std::mutex> lock(Hold().mutex);
  if (Hold().holds == 0 || Hold().holder == std::this_thread::get_id()) return;
  Hold().released.wait_for(lock, std::chrono::seconds(5), [] { return Hold().holds == 0; });
}

SharedLibrary& mpvLibrary() {
  // The soname follows the major version of the client interface this was built against.
  static SharedLibrary lib({"libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16)});
  // Reached once for each function, the first time it is called.
  waitWhileLibraryLoadsHeld();
  return lib;
}

}  // namespace vyro::media

namespace {

using vyro::media::mpvLibrary;
constexpr int kMissing = MPV_ERROR_UNINITIALIZED;

mpv_event* noEvent() {
  static mpv_event none{};
  none.event_id = MPV_EVENT_NONE;
  return &none;
}

}  // namespace

VYRO_FORWARD(mpvLibrary(), mpv_handle*, mpv_create, (void), (), nullptr)
VYRO_FORWARD(mpvLibrary(), int, mpv_initialize, (mpv_handle* ctx), (ctx), kMissing)
VYRO_FORWARD(mpvLibrary(), void, mpv_terminate_destroy, (mpv_handle* ctx), (ctx), (void)0)
VYRO_FORWARD(mpvLibrary(), mpv_handle*, mpv_create_client, (mpv_handle* ctx, const char* name), (ctx, name),
             nullptr)
VYRO_FORWARD(mpvLibrary(), void, mpv_destroy, (mpv_handle* ctx), (ctx), (void)0)
VYRO_FORWARD(mpvLibrary(), int, mpv_set_option_string,
             (mpv_handle* ctx, const char* name, const char* data), (ctx, name, data), kMissing)
VYRO_FORWARD(mpvLibrary(), int, mpv_command, (mpv_handle* ctx, const char** args), (ctx, args),
             kMissing)
VYRO_FORWARD(mpvLibrary(), int, mpv_command_ret,
             (mpv_handle* ctx, const char** args, mpv_node* result), (ctx, args, result), kMissing)
VYRO_FORWARD(mpvLibrary(), int, mpv_command_node, (mpv_handle* ctx, mpv_node* args, mpv_node* result),
             (ctx, args, result), kMissing)
VYRO_FORWARD(mpvLibrary(), const char*, mpv_error_string, (int error), (error),
             "the media engine library (libmpv) is not available")
VYRO_FORWARD(mpvLibrary(), void, mpv_free, (void* data), (data), (void)0)
VYRO_FORWARD(mpvLibrary(), void, mpv_free_node_contents, (mpv_node* node), (node), (void)0)
VYRO_FORWARD(mpvLibrary(), int, mpv_get_property,
             (mpv_handle* ctx, const char* name, mpv_format format, void* data),
             (ctx, name, format, data), kMissing)
VYRO_FORWARD(mpvLibrary(), char*, mpv_get_property_string, (mpv_handle* ctx, const char* name),
             (ctx, name), nullptr)
VYRO_FORWARD(mpvLibrary(), int, mpv_set_property,
             (mpv_handle* ctx, const char* name, mpv_format format, void* data),
             (ctx, name, format, data), kMissing)
VYRO_FORWARD(mpvLibrary(), int, mpv_set_property_string,
             (mpv_handle* ctx, const char* name, const char* data), (ctx, name, data), kMissing)
VYRO_FORWARD(mpvLibrary(), int, mpv_observe_property,
             (mpv_handle* ctx, uint64_t reply, const char* name, mpv_format format),
             (ctx, reply, name, format), kMissing)
VYRO_FORWARD(mpvLibrary(), mpv_event*, mpv_wait_event, (mpv_handle* ctx, double timeout),
             (ctx, timeout), noEvent())
VYRO_FORWARD(mpvLibrary(), void, mpv_set_wakeup_callback,
             (mpv_handle* ctx, void (*cb)(void* d), void* d), (ctx, cb, d), (void)0)
VYRO_FORWARD(mpvLibrary(), int, mpv_render_context_create,
             (mpv_render_context** res, mpv_handle* ctx, mpv_render_param* params),
             (res, ctx, params), kMissing)
VYRO_FORWARD(mpvLibrary(), void, mpv_render_context_set_update_callback,
             (mpv_render_context* ctx, mpv_render_update_fn callback, void* d), (ctx, callback, d),
             (void)0)
VYRO_FORWARD(mpvLibrary(), int, mpv_render_context_render,
             (mpv_render_context* ctx, mpv_render_param* params), (ctx, params), kMissing)
VYRO_FORWARD(mpvLibrary(), void, mpv_render_context_free, (mpv_render_context* ctx), (ctx),
             (void)0)
