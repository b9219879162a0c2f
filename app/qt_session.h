#pragma once

#include <optional>
#include <string>

#include "app/qt_command_line.h"

namespace quillmere::app {

// The desktop is read over X11, and the program's own window has to be an
// X11 window as well, or the pointer could never find it there: the window
// always runs on Qt's xcb platform, in a Wayland session through XWayland.
struct PlatformChoice {
    // For QT_QPA_PLATFORM: xcb, with the options the user gave it, if any.
    std::string Platform;
    // Another platform the user asked for, which is not used; empty if none.
    std::string Refused;
};

// From -platform, else from QT_QPA_PLATFORM.
PlatformChoice ChoosePlatform(const CommandLine& commandLine);

// Where a compositor reports on every window and keeps the program's own
// above by its app id, the window is a native Wayland one: "wayland",
// whatever else was asked (then named in Refused).
PlatformChoice ChooseCompositorPlatform(const CommandLine& commandLine);

// From -display, else from DISPLAY; empty when neither names one.
std::string ChooseDisplay(const CommandLine& commandLine);

// Whether the desktop session is a Wayland one, where only the X11 programs
// that run through XWayland can be seen.
bool IsWaylandSession();

// Whether an XWayland server runs for this session: a process of that name
// with the same XDG_RUNTIME_DIR, which a session gives all its programs.
bool XWaylandRuns();

// What the user is told, each on one line of its own.
std::string PlatformRefusedMessage(const std::string& platform);
std::string WaylandPlatformRefusedMessage(const std::string& platform);
std::string NoXWaylandMessage();
// XWayland runs, but this program was not told its display.
std::string NoDisplayWithXWaylandMessage();
std::string WaylandSessionMessage();
// A compositor's binding that could not start, and what happens instead.
std::string CompositorFailedMessage(const std::string& compositor, const std::string& why,
                                    bool forced);
// Shown in the caption line until the pointer first arrives on a window.
std::string WaylandCaptionLine();

}  // namespace quillmere::app
