/*
 * Tries the candidate names in order, once per object, and keeps the first library that opens.
 * Available, Symbol and Error each run Open first and then read the outcome under the mutex;
 * Loaded only looks, so it never causes a load.
 */
#include "base/shared_library.h"

#include <dlfcn.h>

namespace vyro {

SharedLibrary::SharedLibrary(std::vector<std::string> names) : names_(std::move(names)) {}

void SharedLibrary::Open() {
  std::call_once(once_, [this] {
    std::string reasons;
    for (const std::string& name : names_) {
      void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (h) {
        std::lock_guard lock(mutex_);
        handle_ = h;
        error_.clear();
        return;
      }
      const char* why = dlerror();
      if (!reasons.empty()) reasons += "; ";
      reasons += why ? why : name + ": cannot be opened";
    }
    std::lock_guard lock(mutex_);
    error_ = names_.empty() ? std::string("no library named") : reasons;
  });
}

bool SharedLibrary::Available() {
  Open();
  std::lock_guard lock(mutex_);
  return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) {
  // Must come before the lock: Open takes mutex_ itself, and locking it twice would deadlock.
  Open();
  std::lock_guard lock(mutex_);
  if (!handle_) return nullptr;
  // Drops any older message, so the one read below belongs to this lookup.
  dlerror();
  void* p = dlsym(handle_, name);
  if (!p) {
    const char* why = dlerror();
    error_ = why ? why : std::string(name) + ": not found";
  }
  return p;
}

std::string SharedLibrary::Error() {
  Open();
  std::lock_guard lock(mutex_);
  return error_;
}

bool SharedLibrary::Loaded() const {
  std::lock_guard lock(mutex_);
  return handle_ != nullptr;
}

}  // namespace vyro
