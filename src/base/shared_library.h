#pragma once
// A shared library opened the first time one of its functions is wanted, not when the program
// starts. The player's media engine and the network layer bring in a few hundred libraries
// between them; loading those before the main window shows would cost most of the start-up.
#include <mutex>
#include <string>
#include <vector>

namespace vyro {

class SharedLibrary {
 public:
  // The names are tried in order (sonames, e.g. "libcurl.so.4").
  explicit SharedLibrary(std::vector<std::string> names);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library on the first call. The library stays loaded until the program ends.
  bool Available();
  // The address of a function of the library, or nullptr when the library could not be opened or
  // lacks it.
  void* Symbol(const char* name);
  // Why the library could not be opened, or why the last symbol was missing; empty otherwise.
  std::string Error();
  // True once a call has opened the library (for checks that start-up did not).
  bool Loaded() const;

 private:
  void Open();

  std::vector<std::string> names_;
  std::once_flag once_;
  mutable std::mutex mutex_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace vyro

// Defines the C function `name` of a lazily opened library: the first call looks the function up
// in `library` (a SharedLibrary&), later calls go straight to it. When the library or the
// function is missing, the call returns `fallback` instead.
//   VYRO_FORWARD(Lib(), int, mpv_initialize, (mpv_handle* h), (h), -1)
#define VYRO_FORWARD(library, ret, name, params, args, fallback)                       \
  extern "C" ret name params {                                                          \
    static auto* const fn = reinterpret_cast<decltype(&name)>((library).Symbol(#name)); \
    if (!fn) return fallback;                                                           \
    return fn args;                                                                     \
  }
