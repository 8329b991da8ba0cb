#pragma once

// Whether this is the sanitizer build (clang's or gcc's address sanitizer), whose programs check
// every memory access and run a few times slower than the release build.
#if defined(__SANITIZE_ADDRESS__)
#define VYRO_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYRO_SANITIZER_BUILD 1
#endif
#endif
#ifndef VYRO_SANITIZER_BUILD
#define VYRO_SANITIZER_BUILD 0
#endif

namespace vyro {

// How many times its release length a bound on the program's own work is (opening a local clip,
// which libmpv does in this process): the sanitizer build's checks make that work a few times
// slower, and a clip that opens in good order there must not fail on a bound sized for the release
// build. Bounds on a server or a device do not depend on the build and keep their length.
inline constexpr int kOwnWorkBoundFactor = VYRO_SANITIZER_BUILD ? 3 : 1;

}  // namespace vyro
