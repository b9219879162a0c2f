#pragma once

#include <memory>
#include <string>

#include "child_process.h"
#include "program_environment.h"

namespace quillmere::testing {

// Weston on its headless backend, 1024x768, with XWayland, which starts with
// the first X11 client. Ends with this object.
class WestonSession {
  public:
    static constexpr const char* kSocket = "quillmere-test";

    // Throws when weston does not come up.
    explicit WestonSession(const RuntimeDirectory& runtime);

    // XWayland's display.
    const std::string& Display() const { return display_; }
    // For WAYLAND_DISPLAY, whatever the client's XDG_RUNTIME_DIR.
    const std::string& SocketPath() const { return socketPath_; }

  private:
    std::unique_ptr<ChildProcess> weston_;
    std::string display_;
    std::string socketPath_;
};

}  // namespace quillmere::testing
