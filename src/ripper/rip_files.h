#pragma once
#include <optional>
#include <string>

// The ripper's files in its output folder: the copy of a recorded track to its output name, and
// the removal of what a killed ripper left there.
namespace vyro::ripper {

// Copies the recording `source` to `target`, replacing it: written into a temporary file of the
// target's folder (unnamed where the file system allows) and put in the target's place only when
// whole, so that neither a failed nor a killed copy leaves half a file. False, with `error` saying
// why (a full disk: "No space left on device"), when it could not be copied.
bool CopyRecording(const std::string& source, const std::string& target, std::string* error);

// Why the output folder `folder` cannot take the recordings, or nullopt when it can: it is not
// there, is no folder, cannot be written ("it cannot be written: Permission denied."), or is
// reached through a link that no write follows (another user's link in a folder open to all).
std::optional<std::string> UnwritableFolderReason(const std::string& folder);

// Removes, from `folder`, the temporary files of the ripper's writes that no running write holds:
// those a killed ripper left.
void RemoveStaleRipFiles(const std::string& folder);

}  // namespace vyro::ripper
