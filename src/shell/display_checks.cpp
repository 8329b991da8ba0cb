/*
 * Collects warnings about the screen's colours and size; the two size checks exclude each other,
 * so the result holds at most two, colours first.
 */
#include "shell/startup_rules.h"

#include "base/numeric.h"
#include "store/error_log.h"

namespace vyro::shell {

std::vector<Warning> DisplayWarnings(const std::string& colours, int width, int height) {
  auto lines = [](std::initializer_list<std::string> ls) {
    std::string t;
    for (const std::string& l : ls) t += l + "\r\n";
    return t;
  };
  std::vector<Warning> out;
  // The limit is inclusive: a value of 256 warns, 257 does not.
  if (Val(colours) <= 256)
    out.push_back({lines({LoadResString(101), LoadResString(102), LoadResString(103), LoadResString(104)}),
                   LoadResString(105)});
  if (width == 640 && height == 480)
    out.push_back({lines({LoadResString(106), LoadResString(107), LoadResString(108)}), LoadResString(109)});
  // Both numbers must match exactly, so 800 x 601 adds nothing.
  if (width == 800 && height == 600)
    out.push_back({lines({"Vyro is designed to run at a resolution of 1024 x 768 or higher.",
                          "The Remote control unit may overlap at this resolution.", LoadResString(108)}),
                   LoadResString(109)});
  return out;
}

}  // namespace vyro::shell
