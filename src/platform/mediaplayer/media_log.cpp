#include "platform/mediaplayer/media_log.h"

#include "platform/mediaplayer/media_library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace vyro::media {

namespace {

using Callback = void (*)(void*, int, const char*, va_list);
using Setter = void (*)(Callback);

// The last few error lines a capture keeps, and how much of each.
constexpr size_t kErrorsKept = 3;
constexpr size_t kLineLimit = 300;

// Where the messages no capture takes go: the callback last set through av_log_set_callback
// (libmpv's), or libavutil's own while nobody has set one.
std::atomic<Callback> gOnward{nullptr};
// Whether libavutil calls the router (from the first capture on).
std::atomic<bool> gRouted{false};
// One change of libavutil's callback at a time.
std::mutex gSetting;
thread_local LogCapture* tCapture = nullptr;

Setter LibrarySetter() {
  static const auto fn = reinterpret_cast<Setter>(MediaUtilFunction("av_log_set_callback"));
  return fn;
}

Callback LibraryDefault() {
  static const auto fn = reinterpret_cast<Callback>(MediaUtilFunction("av_log_default_callback"));
  return fn;
}

void Route(void* context, int level, const char* format, va_list args) {
  if (LogCapture* capture = tCapture) {
    capture->Add(level, format, args);
    return;
  }
  Callback onward = gOnward.load(std::memory_order_acquire);
  if (!onward) onward = LibraryDefault();
  if (onward) onward(context, level, format, args);
}

void RouteThroughUs() {
  if (gRouted.load(std::memory_order_acquire)) return;
  const Setter set = LibrarySetter();
  if (!set) return;
  std::lock_guard lock(gSetting);
  if (gRouted.load(std::memory_order_relaxed)) return;
  set(&Route);
  gRouted.store(true, std::memory_order_release);
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s.substr(0, kLineLimit));
}

}  // namespace

LogCapture::LogCapture() : outer_(tCapture) {
  if (Works()) RouteThroughUs();
  tCapture = this;
}

LogCapture::~LogCapture() { tCapture = outer_; }

bool LogCapture::Works() {
  // Our av_log_set_callback is the one every library calls only where the executable exports it.
  static const bool works = [] {
    const void* found = ::dlsym(RTLD_DEFAULT, "av_log_set_callback");
    return found && found == reinterpret_cast<const void*>(&::av_log_set_callback) && LibrarySetter() &&
           LibraryDefault();
  }();
  return works;
}

void LogCapture::Add(int level, const char* format, va_list args) {
  // Levels carry a colour in their upper bits; below the errors nothing explains a failure (and
  // the muxer's traces of every packet are not worth formatting).
  if (!format || (level & 0xff) > AV_LOG_ERROR) return;
  char text[1024];
  va_list copy;
  va_copy(copy, args);
  std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  partial_ += text;
  for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
    std::string line = Trimmed(std::string_view(partial_).substr(0, end));
    partial_.erase(0, end + 1);
    if (line.empty()) continue;
    if (errors_.size() == kErrorsKept) errors_.erase(errors_.begin());
    errors_.push_back(std::move(line));
  }
}

std::string LogCapture::Errors() const {
  std::string out;
  auto add = [&](const std::string& line) {
    if (line.empty()) return;
    if (!out.empty()) out += ' ';
    out += line;
  };
  for (const std::string& line : errors_) add(line);
  add(Trimmed(partial_));
  return out;
}

std::string LogCapture::Explained(const std::string& reason) const {
  const std::string words = Errors();
  return words.empty() ? reason : reason + ": " + words;
}

void LogCapture::Clear() {
  errors_.clear();
  partial_.clear();
}

LogCapture::Pause::Pause() : paused_(tCapture) { tCapture = nullptr; }

LogCapture::Pause::~Pause() { tCapture = paused_; }

}  // namespace vyro::media

// Whoever sets libavutil's callback (libmpv, when its first player starts) sets where the
// messages that no capture takes go on to; libavutil keeps calling the router once it does.
extern "C" void av_log_set_callback(void (*callback)(void*, int, const char*, va_list)) {
  using namespace vyro::media;
  const Setter set = LibrarySetter();
  std::lock_guard lock(gSetting);
  gOnward.store(callback, std::memory_order_release);
  if (!gRouted.load(std::memory_order_relaxed) && set) set(callback);
}
