/*
 * Settles, before Qt starts, which display and platform the program runs on and whether the
 * session is a Wayland one, and words what the user is told. The command line wins over the
 * environment, and an unset variable counts as an empty one. Each platform choice pairs a usable
 * platform with the request it overruled, which the caller passes to the matching refusal message.
 * Nothing is cached, so the choices have to be made before the caller overwrites DISPLAY and
 * QT_QPA_PLATFORM.
 */
#include "app/qt_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A file that cannot be opened gives an empty text rather than an error, which the walk through
// /proc relies on: a process may end between being listed and being read.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The value of one variable in a /proc environ file, NUL-separated.
std::string EnvironValue(const std::string& environ, const std::string& name) {
    // The "=" keeps a longer name from matching: "XDG_RUNTIME_DIR=" does not fit
    // "XDG_RUNTIME_DIR_OLD=/x".
    const std::string prefix = name + "=";
    std::size_t start = 0;
    while (start < environ.size()) {
        // Without a closing NUL, find gives npos, which is cut to the size, so the last entry is
        // still read whole.
        const std::size_t end = std::min(environ.find('\0', start), environ.size());
        const std::string_view entry(environ.data() + start, end - start);
        if (entry.substr(0, prefix.size()) == prefix) {
            return std::string(entry.substr(prefix.size()));
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

bool XWaylandRuns() {
    // If this is empty, sessions cannot be told apart, and one Xwayland process of whatever
    // session is enough.
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    std::error_code error;
    // With the error code, a /proc that cannot be opened gives an empty range instead of an
    // exception, and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // The kernel ends comm with a newline, so the name is compared together with it.
        if (FileText(entry.path() / "comm") != "Xwayland\n") {
            continue;
        }
        // Another user's or another session's is no use; an unreadable
        // environment is another user's.
        if (runtime.empty() ||
            EnvironValue(FileText(entry.path() / "environ"), "XDG_RUNTIME_DIR") == runtime) {
            return true;
        }
    }
    return false;
}

PlatformChoice ChoosePlatform(const CommandLine& commandLine) {
    const std::string asked =
        commandLine.Platform ? *commandLine.Platform : Environment("QT_QPA_PLATFORM");
    if (asked.empty()) {
        return {"xcb", {}};
    }
    // The request is passed on whole, so "xcb:option=value" keeps its options.
    if (IsXcb(asked)) {
        return {asked, {}};
    }
    return {"xcb", asked};
}

PlatformChoice ChooseCompositorPlatform(const CommandLine& commandLine) {
    const std::string asked =
        commandLine.Platform ? *commandLine.Platform : Environment("QT_QPA_PLATFORM");
    // Only the part before the colon is compared: "wayland:option" passes with its option, while
    // "wayland;xcb" and "wayland-egl" are refused.
    const std::string_view name = std::string_view(asked).substr(0, asked.find(':'));
    if (asked.empty() || name == "wayland") {
        return {asked.empty() ? "wayland" : asked, {}};
    }
    return {"wayland", asked};
}

std::string ChooseDisplay(const CommandLine& commandLine) {
    // A -display given as an empty text still hides DISPLAY.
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

std::string NoDisplayWithXWaylandMessage() {
    return "DISPLAY is not set, though XWayland runs: start Quillmere from the desktop's "
           "menu, or with DISPLAY set to XWayland's display (often :0), or give -display";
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
