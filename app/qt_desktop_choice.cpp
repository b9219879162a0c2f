/*
 * Picks how the program reaches the desktop from facts gathered beforehand; nothing here asks the
 * bus or reads the environment, so the same input gives the same answer. ChooseDesktop is a ladder
 * of early returns, and the order of its steps is the order of precedence. Each result carries its
 * reason in Why, which DesktopInUseLine puts into words, except a refusal, which fills Refused
 * instead.
 */
#include "app/qt_desktop_choice.h"

#include <algorithm>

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
        for (const auto& compositor : input.Compositors) {
            if (name == compositor.Name) {
                return {DesktopKind::Compositor, compositor.Name, "forced with --desktop=" + name,
                        {}};
            }
        }
        // The Kind here is only a filler: a caller has to look at Refused before it uses Kind, or
        // an unknown name would pass for a choice of X11.
        return {DesktopKind::X11,
                {},
                {},
                "there is no desktop \"" + name + "\"; known are " + DesktopNames(input)};
    }
    if (input.Display) {
        // Returned before the session is looked at, so in a Wayland session too the kind is X11,
        // not XWayland.
        return {DesktopKind::X11, {}, "-display given", {}};
    }
    if (!input.WaylandSession) {
        return {DesktopKind::X11, {}, "X11 session", {}};
    }
    // The session's own word first: on GNOME, a process holding KWin's
    // name must not come before GNOME Shell.
    for (const std::string& desktop : input.CurrentDesktops) {
        // The session's names are the outer loop, so their order outweighs that of the
        // compositors. A name that matches but has no owner on the bus is passed over, and the
        // search goes on.
        for (const auto& compositor : input.Compositors) {
            if (desktop == compositor.Desktop && input.Answering.contains(compositor.BusName)) {
                return {DesktopKind::Compositor,
                        compositor.Name,
                        "Wayland session of " + desktop + ", " + compositor.BusName +
                            " answers on the session bus",
                        {}};
            }
        }
    }
    for (const auto& compositor : input.Compositors) {
        if (input.Answering.contains(compositor.BusName)) {
            return {DesktopKind::Compositor,
                    compositor.Name,
                    "Wayland session, " + compositor.BusName + " answers on the session bus",
                    {}};
        }
    }
    return {DesktopKind::XWayland,
            {},
            "Wayland session, no compositor Quillmere can ask answers on the session bus",
            {}};
}

std::string DesktopInUseLine(const DesktopChoice& choice) {
    std::string name = choice.Kind == DesktopKind::Compositor ? choice.Compositor
                       : choice.Kind == DesktopKind::XWayland ? "x11 through XWayland"
                                                              : kX11;
    return "Desktop in use: " + name + " (" + choice.Why + ")";
}

std::string DesktopNames(const DesktopChoiceInput& input) {
    std::string names = kX11;
    for (const auto& compositor : input.Compositors) {
        names += "|" + compositor.Name;
    }
    return names;
}

std::vector<std::string> SplitCurrentDesktops(const std::string& value) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= value.size()) {
        // Without a further colon find gives npos, the largest value, and min turns it into the
        // end of the text. "ubuntu:GNOME" yields 0 to 6, then 7 to 12, and start becomes 13, which
        // ends the loop. Empty names are dropped, so an empty value gives an empty list.
        const std::size_t end = std::min(value.find(':', start), value.size());
        if (end > start) {
            names.push_back(value.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

}  // namespace quillmere::app
