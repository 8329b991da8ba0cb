/*
 * Turns a typed name and a list of sources into a one-line text record, and joins the sources into
 * one output file. The record and the join don't depend on each other: CopyLine only builds text,
 * WriteRecord stores it, and JoinFiles never reads it. JoinFiles streams the joined bytes through
 * a sink into a temporary, then sorts a failure into stopped, bad source or bad output.
 */
#include "tools/mpeg_join.h"

#include "base/folders.h"
#include "platform/mediaplayer/clip_join.h"
#include "platform/profile/profile.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

namespace vyro::mpegjoin {

namespace {

// A join's temporary, where it needs a name: this and six letters or digits.
constexpr const char* kTempPrefix = ".vyrojoin.";

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A bare "a.mpg" gives "." and "/a.mpg" gives "/", so the result is never empty for a path in the
// current or root folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string OutputName(const std::string& typed) {
  static constexpr std::string_view kExtension = ".mpg";
  // The name must be longer than the extension, so ".mpg" alone becomes ".mpg.mpg".
  if (typed.size() > kExtension.size()) {
    const std::string_view end = std::string_view(typed).substr(typed.size() - kExtension.size());
    bool same = true;
    for (size_t i = 0; i < kExtension.size(); ++i) {
      const char c = end[i] >= 'A' && end[i] <= 'Z' ? char(end[i] - 'A' + 'a') : end[i];
      same = same && c == kExtension[i];
    }
    if (same) return typed;
  }
  return typed + std::string(kExtension);
}

std::string CopyLine(const std::string& folder, const std::vector<std::string>& fileNames,
                     const std::string& outputName) {
  std::string sources;
  for (const auto& name : fileNames) {
    if (!sources.empty()) sources += '+';
    sources += WithSlash(folder) + name;
  }
  // With no sources the folder is left out too: "out" gives "Copy /b  out.mpg", with two blanks.
  const std::string outFolder = fileNames.empty() ? std::string() : WithSlash(folder);
  return "Copy /b " + sources + " " + outFolder + OutputName(outputName);
}

std::string RecordFile() { return ProgramFolderText() + "VyroCopy.bat"; }

bool WriteRecord(const std::string& batchFile, const std::string& line) {
  ::unlink(batchFile.c_str());
  std::FILE* f = std::fopen(batchFile.c_str(), "wb");
  if (!f) return false;
  const std::string text = line + "\r\n";
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first so that the file is closed even after a short write; it also flushes, so a
  // full disk may show only here.
  return std::fclose(f) == 0 && ok;
}

Result JoinFiles(const std::vector<std::string>& sources, const std::string& output,
                 const std::function<bool()>& goOn) {
  Result r;
  RemoveStaleTemporaries(FolderOf(output));
  std::optional<media::ClipJoinResult> joined;
  std::string error;
  const bool ok = profile::ReplaceWithTemporary(
      output, kTempPrefix,
      [&](const std::function<bool(std::string_view)>& sink) {
        r.bytes = 0;
        joined = media::JoinClips(
            sources,
            [&](std::string_view bytes) {
              // Counted before the sink answers, so a refused piece is included; the failure path
              // sets the count back to 0.
              r.bytes += int64_t(bytes.size());
              return sink(bytes);
            },
            goOn);
        return joined->status == media::ClipJoinResult::Joined;
      },
      &error);
  if (ok) {
    r.ok = true;
    return r;
  }
  r.bytes = 0;
  // `joined` is empty if the callback never ran, hence the test before each use.
  if (joined && joined->status == media::ClipJoinResult::Stopped) {
    r.stopped = true;
    r.reason = "the join was stopped";
  } else if (joined && joined->status == media::ClipJoinResult::SourceFailed) {
    r.file = joined->file;
    r.reason = joined->reason;
  } else {
    // The output could not be made or written (a folder that cannot be written, a full disk).
    r.file = output;
    r.reason = joined && !joined->reason.empty() ? joined->reason : error;
  }
  return r;
}

void RemoveStaleTemporaries(const std::string& folder) { profile::RemoveStaleTemporariesIn(folder, kTempPrefix); }

bool IsTemporaryName(const std::string& name) { return profile::IsTemporaryName(name, kTempPrefix); }

}  // namespace vyro::mpegjoin
