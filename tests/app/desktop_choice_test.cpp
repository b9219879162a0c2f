#include "app/qt_desktop_choice.h"

#include <string>

#include <gtest/gtest.h>

namespace quillmere::app {
namespace {

// Two compositors under made-up names: the choice must take its names and
// order from the table it is given, not know any compositor itself.
const std::vector<std::pair<std::string, std::string>> kCompositors = {
    {"alpha", "org.example.Alpha"},
    {"beta", "org.example.Beta"},
};

TEST(DesktopChoice, FollowsOptionsThenSessionThenTheBus) {
    const struct {
        const char* Why;
        std::optional<std::string> Display;
        std::optional<std::string> Forced;
        bool Wayland;
        std::set<std::string> Answering;
        DesktopKind Kind;
        const char* Compositor;
        const char* Line;
    } rows[] = {
        {"X11 session", {}, {}, false, {}, DesktopKind::X11, "",
         "Desktop in use: x11 (X11 session)"},
        {"X11 session, a compositor's name on the bus all the same", {}, {}, false,
         {"org.example.Alpha"}, DesktopKind::X11, "", "Desktop in use: x11 (X11 session)"},
        {"-display in a Wayland session", ":3", {}, true, {"org.example.Alpha"},
         DesktopKind::X11, "", "Desktop in use: x11 (-display given)"},
        {"Wayland, first compositor answers", {}, {}, true, {"org.example.Alpha"},
         DesktopKind::Compositor, "alpha",
         "Desktop in use: alpha (Wayland session, org.example.Alpha answers on the session "
         "bus)"},
        {"Wayland, second compositor answers", {}, {}, true, {"org.example.Beta"},
         DesktopKind::Compositor, "beta", nullptr},
        {"Wayland, both answer: the table's order", {}, {}, true,
         {"org.example.Beta", "org.example.Alpha"}, DesktopKind::Compositor, "alpha", nullptr},
        {"Wayland, another name on the bus", {}, {}, true, {"org.example.Gamma"},
         DesktopKind::XWayland, "", nullptr},
        {"Wayland, nobody answers", {}, {}, true, {}, DesktopKind::XWayland, "",
         "Desktop in use: x11 through XWayland (Wayland session, no compositor Quillmere can "
         "ask answers on the session bus)"},
        {"forced compositor, though it does not answer", {}, "beta", true, {},
         DesktopKind::Compositor, "beta", "Desktop in use: beta (forced with --desktop=beta)"},
        {"forced compositor over -display", ":3", "alpha", false, {}, DesktopKind::Compositor,
         "alpha", nullptr},
        {"forced x11 in a Wayland session", {}, "x11", true, {"org.example.Alpha"},
         DesktopKind::XWayland, "",
         "Desktop in use: x11 through XWayland (forced with --desktop=x11)"},
        {"forced x11 with -display in a Wayland session", ":3", "x11", true, {},
         DesktopKind::X11, "", nullptr},
        {"forced x11 in an X11 session", {}, "x11", false, {}, DesktopKind::X11, "",
         "Desktop in use: x11 (forced with --desktop=x11)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        DesktopChoiceInput input;
        input.Display = row.Display;
        input.Forced = row.Forced;
        input.WaylandSession = row.Wayland;
        input.Compositors = kCompositors;
        input.Answering = row.Answering;
        const DesktopChoice choice = ChooseDesktop(input);
        EXPECT_EQ(choice.Kind, row.Kind);
        EXPECT_EQ(choice.Compositor, row.Compositor);
        EXPECT_EQ(choice.Refused, "");
        if (row.Line != nullptr) {
            EXPECT_EQ(DesktopInUseLine(choice), row.Line);
        }
    }
}

TEST(DesktopChoice, AnUnknownForcedDesktopIsRefusedWithTheKnownOnes) {
    DesktopChoiceInput input;
    input.Compositors = kCompositors;
    input.WaylandSession = true;
    input.Answering = {"org.example.Alpha"};
    for (const char* name : {"gamma", "X11", "", "org.example.Alpha"}) {
        SCOPED_TRACE(name);
        input.Forced = name;
        EXPECT_EQ(ChooseDesktop(input).Refused,
                  "there is no desktop \"" + std::string(name) + "\"; known are x11|alpha|beta");
    }
}

}  // namespace
}  // namespace quillmere::app
