// Our side of the parse comparison in the store benchmark: a whole process that reads a collection
// file and indexes it, as the load does before it reads any key (profile::File: the text read and
// decoded, its sections found and indexed).
//   store_parse_only FILE
// Prints the number of sections.
#include "platform/profile/profile.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const vyro::profile::File file(argv[1]);
  if (!file.existed()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("%zu\n", file.document().SectionCount());
  return 0;
}
