// The libcurl functions the network layer calls, each looked up in libcurl the first time it is
// called: libcurl and its TLS, name and proxy libraries are opened at the first transfer, not when
// the program starts. Every transfer starts with curl_easy_init and curl_multi_init, which return
// nullptr when libcurl cannot be opened, so the other functions are only reached once it is.
#include "platform/inet/curl_library.h"

#include "base/shared_library.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

vyro::SharedLibrary& curlLibrary() {
  static vyro::SharedLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4"});
  return lib;
}

template <class Fn>
Fn* lookUp(const char* name) {
  return reinterpret_cast<Fn*>(curlLibrary().Symbol(name));
}

}  // namespace

std::string vyro::inet::CurlLibraryProblem() {
  return curlLibrary().Error();
}

VYRO_FORWARD(curlLibrary(), CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
VYRO_FORWARD(curlLibrary(), CURL*, curl_easy_init, (void), (), nullptr)
VYRO_FORWARD(curlLibrary(), void, curl_easy_cleanup, (CURL * curl), (curl), (void)0)
VYRO_FORWARD(curlLibrary(), const char*, curl_easy_strerror, (CURLcode code), (code),
             "the network library (libcurl) is not available")
VYRO_FORWARD(curlLibrary(), CURLM*, curl_multi_init, (void), (), nullptr)
VYRO_FORWARD(curlLibrary(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* curl),
             (multi, curl), CURLM_INTERNAL_ERROR)
VYRO_FORWARD(curlLibrary(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* curl),
             (multi, curl), CURLM_INTERNAL_ERROR)
VYRO_FORWARD(curlLibrary(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi),
             CURLM_INTERNAL_ERROR)
VYRO_FORWARD(curlLibrary(), CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left),
             (multi, left), nullptr)
VYRO_FORWARD(curlLibrary(), CURLMcode, curl_multi_perform, (CURLM * multi, int* running),
             (multi, running), CURLM_INTERNAL_ERROR)
VYRO_FORWARD(curlLibrary(), CURLMcode, curl_multi_poll,
             (CURLM * multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ret),
             (multi, extra, count, timeoutMs, ret), CURLM_INTERNAL_ERROR)

// The two functions that take a variable argument keep libcurl's own declarations, whose last
// named parameter is an enumeration; its values are ints, which default promotion leaves as they
// are (clang warns about enumerations in that place in general).
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The option's number tells the type of its one argument, as libcurl itself reads it.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  static auto* const fn = lookUp<CURLcode(CURL*, CURLoption, ...)>("curl_easy_setopt");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    const long value = va_arg(args, long);
    result = fn(curl, option, value);
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    const curl_off_t value = va_arg(args, curl_off_t);
    result = fn(curl, option, value);
  } else {
    // Data, text, function and blob options: one pointer.
    void* const value = va_arg(args, void*);
    result = fn(curl, option, value);
  }
  va_end(args);
  return result;
}

// Every piece of information is written through one pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  static auto* const fn = lookUp<CURLcode(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* const target = va_arg(args, void*);
  va_end(args);
  return fn(curl, info, target);
}

#ifdef __clang__
#pragma clang diagnostic pop
#endif
