#pragma once

#include <memory>
#include <vector>

#include "desktop/compositor_binding.h"
#include "desktop/compositor_side.h"

class QDBusConnection;

namespace quillmere::app {

// A Wayland compositor the program can ask about the window under the
// pointer.
struct CompositorEntry {
    // For --desktop.
    const char* Name;
    // Its well-known name on the session bus, whose owner reports.
    const char* BusName;
    // Its name in XDG_CURRENT_DESKTOP, by which a session says it runs.
    const char* Desktop;
    std::unique_ptr<CompositorSide> (*Make)(QDBusConnection& bus);
    // Whose word is taken for the compositor's: always the display's
    // server but for a test's stand-in.
    CompositorBinding::Owner Owner = CompositorBinding::Owner::MustServeTheDisplay;
};

// Every compositor, in the order they are tried when the session does not
// name its desktop.
const std::vector<CompositorEntry>& Compositors();

}  // namespace quillmere::app
