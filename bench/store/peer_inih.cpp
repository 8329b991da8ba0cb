// The store benchmark's peer for reading a collection file alone: inih's bare parse, every line
// handed to a handler that only counts it.
//   peer_inih FILE
// Prints the number of key lines.
#include <ini.h>

#include <cstdio>

namespace {

int Count(void* user, const char*, const char*, const char*) {
  ++*static_cast<long*>(user);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  long keys = 0;
  if (ini_parse(argv[1], Count, &keys) < 0) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("%ld\n", keys);
  return 0;
}
