/*
 * Starts weston as a child process and holds the constructor until weston's log names the XWayland
 * display, so Display() is filled in for whoever gets a session. Socket and log both lie in the
 * given runtime directory.
 */
#include "weston_session.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace quillmere::testing {

using namespace std::chrono_literals;

WestonSession::WestonSession(const RuntimeDirectory& runtime)
    : socketPath_(runtime.Path() + "/" + kSocket) {
    const std::string log = runtime.Path() + "/weston.log";
    weston_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"weston", "--backend=headless-backend.so", "--xwayland",
                                 "--width=1024", "--height=768", "--idle-time=0",
                                 std::string("--socket=") + kSocket, "--log=" + log},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime.Path(), "DISPLAY",
                                 "WAYLAND_DISPLAY", "WAYLAND_SOCKET"});
    // Weston names the display its XWayland will answer on in its log.
    const std::string announcement = "xserver listening on display ";
    const bool listening = WaitUntil(
        [&] {
            std::ifstream file(log);
            std::stringstream text;
            text << file.rdbuf();
            const std::string all = text.str();
            const auto at = all.find(announcement);
            if (at == std::string::npos) {
                return false;
            }
            // The log is read while weston writes it, so the line may be half there. Without its
            // newline, ":12" could be taken for ":1"; the next look comes 20 ms later.
            const auto end = all.find('\n', at);
            if (end == std::string::npos) {
                return false;
            }
            display_ = all.substr(at + announcement.size(), end - at - announcement.size());
            return true;
        },
        15s, 20ms);
    // Throwing here still destroys weston_, which is already built, so its ChildProcess does not
    // outlive the failed constructor.
    if (!listening) {
        throw std::runtime_error(
            "weston with XWayland did not start (are the packages weston and xwayland "
            "installed?)");
    }
}

}  // namespace quillmere::testing
