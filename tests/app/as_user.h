#pragma once

#include <string>
#include <vector>

namespace quillmere::testing {

// The command as an ordinary user would run it, for what refuses root: in
// a user namespace where root's files are that user's own. The session
// bus still takes gsettings' connections from there, though not those of
// libdbus, whose credentials no longer match.
inline std::vector<std::string> AsUser(std::vector<std::string> command) {
    command.insert(command.begin(), {"unshare", "--user", "--map-user=1000", "--map-group=1000"});
    return command;
}

}  // namespace quillmere::testing
