/*
 * Turns facts known at start-up into plain values: the command line into a file to load or play,
 * or into the texts for a running instance, and the display's depth and size into text.
 * ParseCommandLine and HandOverTexts both go through NamedArguments, so they treat options and
 * relative names alike; the first uses the front name, the second all of them. Nothing is kept
 * between calls.
 */
#include "shell/startup_rules.h"

#include "base/numeric.h"
#include "base/strings.h"

#include <filesystem>

namespace vyro::shell {
namespace {

// Every argument that is not an option, in order, each made absolute.
std::vector<std::string> NamedArguments(const std::vector<std::string>& args, const std::string& workingFolder) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    if (a.empty() || a[0] == '-') continue;
    if (InStr(a, "://") > 0 || a[0] == '/') {
      out.push_back(a);
      continue;
    }
    // The path is tidied as text, without looking at the disk: "../b.mp4" in "/home/u/v" becomes
    // "/home/u/b.mp4".
    std::filesystem::path p = std::filesystem::path(workingFolder) / a;
    out.push_back(p.lexically_normal().string());
  }
  return out;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& workingFolder,
                             const std::function<bool(const std::string&)>& exists) {
  CommandLine out;
  const std::vector<std::string> named = NamedArguments(args, workingFolder);
  const std::string c = named.empty() ? std::string() : named.front();
  // A name that contains ".VYRO" anywhere is the collection file, taken whole.
  if (InStrNoCase(c, ".VYRO") > 0) {
    out.collectionFile = c;
    out.setsCollFile = true;
    return out;
  }
  std::string f = Trim(c);
  if (f.empty()) return out;
  // The name is already absolute, so a blank in the working folder also skips the check: "a.mp4"
  // started in "/home/u/My Clips" is taken unchecked.
  if (InStr(f, " ") == 0 && !exists(f)) return out;
  if (InStrNoCase(f, ".INI") == 0)
    out.startFile = f;
  else
    out.collectionFile = f;
  return out;
}

std::vector<std::string> HandOverTexts(const std::vector<std::string>& args, const std::string& workingFolder) {
  std::vector<std::string> texts;
  for (const std::string& name : NamedArguments(args, workingFolder)) texts.push_back(Trim(name));
  if (texts.empty()) texts.emplace_back();
  return texts;
}

NotHandedOver NotHandedOverBox(const std::vector<std::string>& files) {
  std::string text = "The running Vyro Viewer did not answer. These files were not added to its collection:\r\n";
  for (const std::string& f : files) text += f + "\r\n";
  return {text, "Files not handed over"};
}

std::string DisplayInfoText(int bitsPerPixel, int planes, int width, int height, std::string& colours) {
  std::string suffix;
  if (bitsPerPixel == 1) {
    if (planes == 1) {
      colours = "2";
      suffix = " - 1-bit/2 colors";
    } else if (planes == 4) {
      colours = "16";
      suffix = " - 4-bit/16 colors";
    } else {
      // Here colours keeps the value the caller passed in.
      return "";
    }
  } else if (bitsPerPixel == 8) {
    colours = "256";
    suffix = " - 8 bit/256 colors";
  } else if (bitsPerPixel == 16) {
    colours = "65000";
    suffix = " - 16 bit/65,000 colors";
  } else {
    // Depths not matched above end here, so 24 bits at 1920 by 1080 give "1920 x 1080 - True
    // Color".
    colours = "16000000";
    suffix = " - True Color";
  }
  return std::to_string(width) + " x " + std::to_string(height) + suffix;
}

}  // namespace vyro::shell
