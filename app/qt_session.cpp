#include "app/qt_session.h"

#include <cstdlib>
#include <string_view>

namespace quillmere::app {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "xcb" and "xcb:option=value"; Qt also takes lists such as "wayland;xcb",
// whose first platform that loads wins, so those are not xcb.
bool IsXcb(std::string_view platform) {
    return platform.substr(0, platform.find(':')) == "xcb";
}

}  // namespace

PlatformChoice ChoosePlatform(const CommandLine& commandLine) {
    const std::string asked =
        commandLine.Platform ? *commandLine.Platform : Environment("QT_QPA_PLATFORM");
    if (asked.empty()) {
        return {"xcb", {}};
    }
    if (IsXcb(asked)) {
        return {asked, {}};
    }
    return {"xcb", asked};
}

PlatformChoice ChooseCompositorPlatform(const CommandLine& commandLine) {
    const std::string asked =
        commandLine.Platform ? *commandLine.Platform : Environment("QT_QPA_PLATFORM");
    const std::string_view name = std::string_view(asked).substr(0, asked.find(':'));
    if (asked.empty() || name == "wayland") {
        return {asked.empty() ? "wayland" : asked, {}};
    }
    return {"wayland", asked};
}

std::string ChooseDisplay(const CommandLine& commandLine) {
    return commandLine.Display ? *commandLine.Display : Environment("DISPLAY");
}

bool IsWaylandSession() {
    return !Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland";
}

std::string PlatformRefusedMessage(const std::string& platform) {
    return "the Qt platform \"" + platform +
           "\" cannot be used: Quillmere finds windows over X11, and its own window has to be "
           "one of them; going on with xcb";
}

std::string WaylandPlatformRefusedMessage(const std::string& platform) {
    return "the Qt platform \"" + platform +
           "\" cannot be used: the compositor keeps Quillmere's window above only as a Wayland "
           "window; going on with wayland";
}

std::string NoXWaylandMessage() {
    return "this is a Wayland session without XWayland: Quillmere needs XWayland (DISPLAY), "
           "as Wayland gives no program the pointer or other programs' windows";
}

std::string WaylandSessionMessage() {
    return "this is a Wayland session: only X11 programs, which run through XWayland, can be "
           "described; Wayland gives no program the pointer or other programs' windows";
}

std::string CompositorFailedMessage(const std::string& compositor, const std::string& why,
                                    bool forced) {
    return "the " + compositor + " binding cannot start: " + why +
           (forced ? "" : "; going on through XWayland");
}

std::string WaylandCaptionLine() {
    return "Wayland: only X11 programs are described";
}

}  // namespace quillmere::app
