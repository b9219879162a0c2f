#pragma once

#include <memory>
#include <stdexcept>

#include "core/desktop_queries.h"

namespace quillmere {

// The window system could not be reached when the program started.
class DesktopUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Connects to the desktop of the platform this program was built for.
// Throws DesktopUnavailable, with a message fit for the user, when it cannot.
std::unique_ptr<DesktopQueries> OpenPlatformDesktop();

}  // namespace quillmere
