#pragma once

#include <vector>

#include "app/qt_compositors.h"

namespace quillmere::app {

// The whole program: the command line first, then the desktop, then the
// application and its one window, then the message loop until that window
// is closed or SIGINT or SIGTERM ends it. The compositors are those it may
// ask in a Wayland session. Returns the exit status.
int RunProgram(int argc, char** argv, const std::vector<CompositorEntry>& compositors);

}  // namespace quillmere::app
