#include "app/qt_desktop_choice.h"

namespace quillmere::app {
namespace {

constexpr const char* kX11 = "x11";

DesktopChoice X11Choice(bool waylandSession, std::string why) {
    if (waylandSession) {
        return {DesktopKind::XWayland, {}, std::move(why), {}};
    }
    return {DesktopKind::X11, {}, std::move(why), {}};
}

}  // namespace

DesktopChoice ChooseDesktop(const DesktopChoiceInput& input) {
    if (input.Forced) {
        const std::string& name = *input.Forced;
        if (name == kX11) {
            // -display names the server; without it, a Wayland session's
            // X server is XWayland.
            return X11Choice(input.WaylandSession && !input.Display, "forced with --desktop=x11");
        }
        for (const auto& [compositor, busName] : input.Compositors) {
            if (name == compositor) {
                return {DesktopKind::Compositor, compositor, "forced with --desktop=" + name, {}};
            }
        }
        return {DesktopKind::X11, {}, {},
                "there is no desktop \"" + name + "\"; known are " + DesktopNames(input)};
    }
    if (input.Display) {
        return {DesktopKind::X11, {}, "-display given", {}};
    }
    if (!input.WaylandSession) {
        return {DesktopKind::X11, {}, "X11 session", {}};
    }
    for (const auto& [compositor, busName] : input.Compositors) {
        if (input.Answering.contains(busName)) {
            return {DesktopKind::Compositor, compositor,
                    "Wayland session, " + busName + " answers on the session bus", {}};
        }
    }
    return {DesktopKind::XWayland, {},
            "Wayland session, no compositor Quillmere can ask answers on the session bus", {}};
}

std::string DesktopInUseLine(const DesktopChoice& choice) {
    std::string name = choice.Kind == DesktopKind::Compositor ? choice.Compositor
                       : choice.Kind == DesktopKind::XWayland ? "x11 through XWayland"
                                                              : kX11;
    return "Desktop in use: " + name + " (" + choice.Why + ")";
}

std::string DesktopNames(const DesktopChoiceInput& input) {
    std::string names = kX11;
    for (const auto& [compositor, busName] : input.Compositors) {
        names += "|" + compositor;
    }
    return names;
}

}  // namespace quillmere::app
