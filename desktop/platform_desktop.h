#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/desktop_queries.h"

namespace quillmere {

// The window system could not be reached when the program started.
class DesktopUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Called once, with a message fit for the user, when the window system has
// gone away under a running program.
using DesktopLostHandler = std::function<void(const std::string& message)>;

// Connects to the desktop of the platform this program was built for: on
// X11 to the display named, or $DISPLAY when the name is empty; elsewhere
// the name is not used. Throws DesktopUnavailable, with a message fit for
// the user, when it cannot. After onLost has been called the queries answer
// with their empty values.
std::unique_ptr<DesktopQueries> OpenPlatformDesktop(const std::string& displayName = {},
                                                    DesktopLostHandler onLost = nullptr);

}  // namespace quillmere
