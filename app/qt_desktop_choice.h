#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillmere::app {

// How the program reaches the desktop.
enum class DesktopKind {
    X11,         // an X server, the program's window on it
    XWayland,    // a Wayland session seen through XWayland: X11 programs only
    Compositor,  // a Wayland compositor that reports through its own side
};

// What the choice depends on, gathered before anything is opened.
struct DesktopChoiceInput {
    // -display, which asks for X11.
    std::optional<std::string> Display;
    // --desktop, which forces one.
    std::optional<std::string> Forced;
    bool WaylandSession = false;
    // A compositor the program can ask.
    struct Compositor {
        std::string Name;     // for --desktop
        std::string BusName;  // its well-known name on the session bus
        std::string Desktop;  // its name in XDG_CURRENT_DESKTOP
    };
    // In the order they are tried when the session names none of them.
    std::vector<Compositor> Compositors;
    // XDG_CURRENT_DESKTOP's names, most specific first.
    std::vector<std::string> CurrentDesktops;
    // The bus names that have an owner on the session bus.
    std::set<std::string> Answering;
};

struct DesktopChoice {
    DesktopKind Kind = DesktopKind::X11;
    // The --desktop name of the compositor, for DesktopKind::Compositor.
    std::string Compositor;
    // Why, in words for --help and the user: "Wayland session, ...".
    std::string Why;
    // Set when --desktop names nothing known: the message for the user.
    std::string Refused;
};

// The binding: one forced with --desktop; else X11 when -display is given;
// else, in a Wayland session, the compositor the session names in
// XDG_CURRENT_DESKTOP if it answers on the session bus, or failing that
// the first that answers; else XWayland in a Wayland session and X11
// elsewhere.
DesktopChoice ChooseDesktop(const DesktopChoiceInput& input);

// "Desktop in use: kwin (Wayland session of KDE, org.kde.KWin answers on
// the session bus)".
std::string DesktopInUseLine(const DesktopChoice& choice);

// The names --desktop takes, for the help: "x11|kwin|gnome".
std::string DesktopNames(const DesktopChoiceInput& input);

// XDG_CURRENT_DESKTOP's colon-separated names.
std::vector<std::string> SplitCurrentDesktops(const std::string& value);

}  // namespace quillmere::app
