#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The media finder's walk without a window: which folders it may offer and enter, which names
// match a kind, and the search itself, folder by folder.
namespace vyro::finder {

// The kinds the finder looks for, in the order it lists them.
inline constexpr const char* AVI = "*.avi";
inline constexpr const char* MPG = "*.mpg";
inline constexpr const char* MP3 = "*.mp3";
inline constexpr const char* ASF = "*.asf";
inline constexpr const char* WAV = "*.wav";
inline constexpr const char* RM = "*.rm";
// What the media library plays beside those kinds, each found with the kind it plays as: films with
// MPG, sound with MP3, and pictures with a kind of their own, JPG, searched before RM.
inline constexpr const char* Films[] = {MPG, "*.mp4", "*.m4v", "*.mov", "*.mkv", "*.webm", "*.ogv"};
inline constexpr const char* Sound[] = {MP3, "*.m4a", "*.aac", "*.ogg", "*.oga", "*.opus", "*.flac"};
inline constexpr const char* JPG = "*.jpg";
inline constexpr const char* Pictures[] = {JPG, "*.jpeg", "*.png"};

// True when `name` matches `pattern` ("*" any run, "?" one character) without regard to case
// ("*.avi" matches "CLIP.AVI").
bool Matches(const std::string& name, const std::string& pattern);

// A pattern made ready for many names: "*.ext" (the kinds) becomes a comparison of the name's end
// without regard to case; any other pattern goes to fnmatch.
class NamePattern {
 public:
  explicit NamePattern(const std::string& pattern);
  bool matches(std::string_view name) const;

 private:
  std::string pattern_;
  std::string suffix_;  // lower case; used when `anyRunThenSuffix_`
  bool anyRunThenSuffix_ = false;
};

// True for a kernel file system that holds no user files (proc, sysfs, cgroup, ...), by its
// statfs magic number or by its type name from the mount table.
bool IsVirtualFsMagic(int64_t magic);
bool IsVirtualFsType(const std::string& type);

// The places the finder offers: the user's home folder, "/", then each mounted file system that
// holds files (neither virtual nor in memory), in the mount table's order, without repeats.
// `mountTable` is the text of /proc/self/mounts.
std::vector<std::string> SearchRoots(const std::string& home, const std::string& mountTable);
// The same from this machine's mount table.
std::vector<std::string> SearchRoots();

// What the walk reads and tells.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // The stop flag (tested before each entry of a folder, and after each sub-folder).
  virtual bool Stopped() = 0;
  // A folder is about to be read (the status line).
  virtual void Searching(const std::string& folder) = 0;
  // One folder's matches, grouped by kind in the order of the patterns, each a name in `folder`
  // (which ends in "/"). The names are valid only during the call.
  virtual void Found(const std::string& folder, const std::vector<std::string_view>& names) = 0;
  // Lets pending window events run.
  virtual void Pump() = 0;
};

struct SearchOptions {
  // Window events run at every folder and, inside a large folder, at most this often.
  int pumpEveryMs = 5;
};

// Searches `folder` (a path ending in "/") and everything below it. Each folder is read once; its
// names are sorted; its matches go to the host grouped by pattern; then its sub-folders are
// entered in name order. Sub-folders whose names begin with "." are not entered, nor symbolic
// links, nor folders on a virtual file system; a folder that cannot be read gives nothing.
// `patterns` empty lists nothing (the folders are still walked, as the search does).
void SearchFolder(const std::string& folder, const std::vector<std::string>& patterns, SearchHost& host,
                  const SearchOptions& options = {});

}  // namespace vyro::finder
