#pragma once
#include <functional>
#include <string>
#include <vector>

// The rules of the start-up that need no window: the command line and the display checks.
namespace vyro::shell {

// What the command line names.
struct CommandLine {
  std::string collectionFile;  // F: the collection file to load ("" for the program's own)
  std::string startFile;       // gCmdLineStartFile: a media file that plays first
  bool setsCollFile = false;   // a ".VYRO" argument also becomes gCollFile
};

// The arguments (without the program's own path) are read by the Linux rules: arguments that begin
// with "-" are options and name nothing; the first other argument is the name. A relative name is
// made absolute against `workingFolder`. Names keep their case and may contain "/"; ".INI" and
// ".VYRO" are found without regard to case. A name that contains a blank is taken without an
// existence check; any other name that `exists` does not find names nothing. A name containing
// ".INI" is the collection file, any other a media file that plays first; a name containing
// ".VYRO" is the collection file whatever else holds.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& workingFolder,
                             const std::function<bool(const std::string&)>& exists);

// The texts a second start hands over, one for each name, in the order given: each name made absolute
// as the start above makes its one name (options name nothing). A start that names nothing hands
// over one empty text.
std::vector<std::string> HandOverTexts(const std::vector<std::string>& args, const std::string& workingFolder);

// What a second start says when the running program did not take its files: the box's text (one
// file a line, each line ended by CR LF) and title. The same text goes to the error stream.
struct NotHandedOver {
  std::string text;
  std::string title;
};
NotHandedOver NotHandedOverBox(const std::vector<std::string>& files);

// `SubMain.GetDisplayInfo` on given facts: fills `colours` by the depth and returns the width,
// " x ", the height and the depth's suffix ("" for 1 bit per pixel with planes other than 1 or 4).
std::string DisplayInfoText(int bitsPerPixel, int planes, int width, int height, std::string& colours);

// One warning box of the display checks.
struct Warning {
  std::string text;   // its lines, each followed by a line break
  std::string title;
};
// The boxes the display checks show, in order, for the colour text and the screen size in pixels.
std::vector<Warning> DisplayWarnings(const std::string& colours, int width, int height);

}  // namespace vyro::shell
