#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmere::testing {

// A Debian root holding a newer desktop than this machine's, made by
// tools/desktop-root.sh. Its compositor runs inside the root, the program
// and the tests outside: they meet over sockets under /tmp, which the root
// shares with the machine, as it shares /proc, /dev and /sys.
class DesktopRoot {
  public:
    // Throws std::runtime_error when the folder holds no root.
    explicit DesktopRoot(std::string path);

    // The root that QUILLMERE_DESKTOP_ROOT names, as CTest sets it for the
    // runs against a newer desktop; none when it is unset or empty.
    static std::optional<DesktopRoot> FromEnvironment();

    const std::string& Path() const { return path_; }
    // A file of the root, as this machine sees it.
    std::string File(const std::string& inside) const { return path_ + inside; }

  private:
    std::string path_;
};

// A command line that runs command in a mount namespace of its own: first
// setup, shell text in which "$root" stands for the root's folder (empty
// without a root), then command, inside the root when there is one. The
// folders in shared appear inside the root at the paths they have outside.
// The process keeps the id of the one started, and mounting needs root.
std::vector<std::string> InMountNamespace(const DesktopRoot* root,
                                          const std::vector<std::string>& command,
                                          const std::string& setup = {},
                                          const std::vector<std::string>& shared = {});

// A command line that runs command with its output and errors appended to
// the file, keeping the process id.
std::vector<std::string> WithOutputTo(const std::string& file,
                                      const std::vector<std::string>& command);

}  // namespace quillmere::testing
