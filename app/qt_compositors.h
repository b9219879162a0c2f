#pragma once

#include <memory>
#include <vector>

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
    std::unique_ptr<CompositorSide> (*Make)(QDBusConnection& bus);
};

// Every compositor, in the order they are tried.
const std::vector<CompositorEntry>& Compositors();

}  // namespace quillmere::app
