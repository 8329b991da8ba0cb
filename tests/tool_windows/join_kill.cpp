// Joins clips for the joiner's kill test, which kills it while it joins:
// `tool_windows_join_kill OUTPUT SOURCE... [--named]` ("--named": with a temporary file that is
// named from the start, as on a file system that makes no unnamed files). Prints "joining" once
// the join is under way and then waits there for good.
#include "platform/profile/profile.h"
#include "tools/mpeg_join.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.back() == "--named") {
    vyro::profile::faults::NamedTemporaries(true);
    args.pop_back();
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: tool_windows_join_kill OUTPUT SOURCE... [--named]\n");
    return 2;
  }
  const std::string output = args.front();
  const std::vector<std::string> sources(args.begin() + 1, args.end());
  int asked = 0;
  const auto r = vyro::mpegjoin::JoinFiles(sources, output, [&] {
    // The second question comes once a few hundred packets, or the whole first source, are in.
    if (++asked == 2) {
      std::printf("joining\n");
      std::fflush(stdout);
      for (;;) ::pause();
    }
    return true;
  });
  std::printf(r.ok ? "joined\n" : "failed\n");
  return r.ok ? 0 : 1;
}
