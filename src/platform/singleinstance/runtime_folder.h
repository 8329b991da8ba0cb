#pragma once
// The folder of this user's own in which the program keeps what lives only while it runs (the
// mailbox of the single instance, the CD track folders): without Qt, for code that uses nothing
// else of the single instance.
#include <string>

namespace vyro::singleinstance {

// The folder of the mailbox: $XDG_RUNTIME_DIR when it is this user's own (a real folder, not a
// link, owned by the user, with no access for anybody else), otherwise the folder "vyro-<uid>" in
// the temporary folder, made so and checked the same way. "" when neither is such a folder: there
// is no mailbox then, and every start runs as the first.
std::string RuntimeFolder();

}  // namespace vyro::singleinstance
