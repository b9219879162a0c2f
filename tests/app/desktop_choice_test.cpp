/*
 * Checks the choice of desktop as a plain function of its input: the options, the kind of session,
 * the desktop names the session gives and the bus names that answer. Rows of a table are turned
 * into a DesktopChoiceInput, passed to ChooseDesktop and compared with the expected kind and
 * compositor, and for some rows with the line DesktopInUseLine makes of the choice. No bus or
 * display is needed, since who answers is part of the input.
 */
#include "app/qt_desktop_choice.h"

#include <string>

#include <gtest/gtest.h>

namespace quillmere::app {
namespace {

// Two compositors under made-up names: the choice must take its names and
// order from the table it is given, not know any compositor itself.
const std::vector<DesktopChoiceInput::Compositor> kCompositors = {
    {"alpha", "org.example.Alpha", "ALPHA"},
    {"beta", "org.example.Beta", "BetaDE"},
};

// A forced desktop beats -display, which beats the session, and the bus counts only in a Wayland
// session. So ":3" with "alpha" forced gives alpha, while ":3" alone gives X11 even under Wayland.
// Forcing "x11" settles only that X11 is spoken: in a Wayland session it means XWayland, unless
// -display is given as well, which makes it plain X11.
TEST(DesktopChoice, FollowsOptionsThenSessionThenTheBus) {
    const struct {
        const char* Why;
        // Empty when the option was not given, which is not the same as an empty string: the test
        // below has a forced "" refused.
        std::optional<std::string> Display;
        std::optional<std::string> Forced;
        bool Wayland;
        // The bus names that answer, not the short names used for forcing. A set does not record
        // who answered first, so that cannot sway the choice.
        std::set<std::string> Answering;
        DesktopKind Kind;
        const char* Compositor;
        // Null where the wording is not checked, only the choice.
        const char* Line;
    } rows[] = {
        {"X11 session",
         {},
         {},
         false,
         {},
         DesktopKind::X11,
         "",
         "Desktop in use: x11 (X11 session)"},
        {"X11 session, a compositor's name on the bus all the same",
         {},
         {},
         false,
         {"org.example.Alpha"},
         DesktopKind::X11,
         "",
         "Desktop in use: x11 (X11 session)"},
        {"-display in a Wayland session",
         ":3",
         {},
         true,
         {"org.example.Alpha"},
         DesktopKind::X11,
         "",
         "Desktop in use: x11 (-display given)"},
        {"Wayland, first compositor answers",
         {},
         {},
         true,
         {"org.example.Alpha"},
         DesktopKind::Compositor,
         "alpha",
         "Desktop in use: alpha (Wayland session, org.example.Alpha answers on the session "
         "bus)"},
        {"Wayland, second compositor answers",
         {},
         {},
         true,
         {"org.example.Beta"},
         DesktopKind::Compositor,
         "beta",
         nullptr},
        {"Wayland, both answer: the table's order",
         {},
         {},
         true,
         {"org.example.Beta", "org.example.Alpha"},
         DesktopKind::Compositor,
         "alpha",
         nullptr},
        {"Wayland, another name on the bus",
         {},
         {},
         true,
         {"org.example.Gamma"},
         DesktopKind::XWayland,
         "",
         nullptr},
        {"Wayland, nobody answers",
         {},
         {},
         true,
         {},
         DesktopKind::XWayland,
         "",
         "Desktop in use: x11 through XWayland (Wayland session, no compositor Quillmere can "
         "ask answers on the session bus)"},
        {"forced compositor, though it does not answer",
         {},
         "beta",
         true,
         {},
         DesktopKind::Compositor,
         "beta",
         "Desktop in use: beta (forced with --desktop=beta)"},
        {"forced compositor over -display",
         ":3",
         "alpha",
         false,
         {},
         DesktopKind::Compositor,
         "alpha",
         nullptr},
        {"forced x11 in a Wayland session",
         {},
         "x11",
         true,
         {"org.example.Alpha"},
         DesktopKind::XWayland,
         "",
         "Desktop in use: x11 through XWayland (forced with --desktop=x11)"},
        {"forced x11 with -display in a Wayland session",
         ":3",
         "x11",
         true,
         {},
         DesktopKind::X11,
         "",
         nullptr},
        {"forced x11 in an X11 session",
         {},
         "x11",
         false,
         {},
         DesktopKind::X11,
         "",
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
        // Holds for the forced beta that does not answer too: forcing skips the question of who is
        // on the bus, and only an unknown name is refused.
        EXPECT_EQ(choice.Refused, "");
        if (row.Line != nullptr) {
            EXPECT_EQ(DesktopInUseLine(choice), row.Line);
        }
    }
}

// The session is Wayland and alpha answers, so a choice could be made without the option. The
// refusal shows that a wrong name is not quietly passed over in favour of what would have been
// found.
TEST(DesktopChoice, AnUnknownForcedDesktopIsRefusedWithTheKnownOnes) {
    DesktopChoiceInput input;
    input.Compositors = kCompositors;
    input.WaylandSession = true;
    input.Answering = {"org.example.Alpha"};
    // An unknown name, a known one in the wrong case, an empty one, and a bus name in place of the
    // short name. The message lists x11 first and then the table's names in their order.
    for (const char* name : {"gamma", "X11", "", "org.example.Alpha"}) {
        SCOPED_TRACE(name);
        input.Forced = name;
        EXPECT_EQ(ChooseDesktop(input).Refused,
                  "there is no desktop \"" + std::string(name) + "\"; known are x11|alpha|beta");
    }
}

// On GNOME any client may hold KWin's name: the session's own word on its
// desktop comes before the table's order.
TEST(DesktopChoice, TheSessionsNamedDesktopComesFirstIfItAnswers) {
    const struct {
        const char* Why;
        // Compared with the third entry of each table row, "ALPHA" or "BetaDE". In
        // "ubuntu:BetaDE:ALPHA" the unknown ubuntu is skipped and BetaDE gives beta, although
        // alpha stands first in the table: the session's order wins over the table's.
        const char* CurrentDesktop;
        std::set<std::string> Answering;
        const char* Compositor;
        // The session's desktop is mentioned only when it decided the choice. With BetaDE named
        // but only alpha answering, the line has no "of BetaDE".
        const char* Line;
    } rows[] = {
        {"named second, both answer", "BetaDE", {"org.example.Alpha", "org.example.Beta"}, "beta",
         "Desktop in use: beta (Wayland session of BetaDE, org.example.Beta answers on the "
         "session bus)"},
        {"several names, the first known wins", "ubuntu:BetaDE:ALPHA",
         {"org.example.Alpha", "org.example.Beta"}, "beta", nullptr},
        {"named, but not answering: the first that answers", "BetaDE", {"org.example.Alpha"},
         "alpha",
         "Desktop in use: alpha (Wayland session, org.example.Alpha answers on the session "
         "bus)"},
        {"named nothing known: the table's order", "Unity",
         {"org.example.Beta", "org.example.Alpha"}, "alpha", nullptr},
        {"names are matched whole and by case", "betade:Beta:BetaDEX",
         {"org.example.Alpha", "org.example.Beta"}, "alpha", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        DesktopChoiceInput input;
        input.WaylandSession = true;
        input.Compositors = kCompositors;
        // The raw value goes through the real splitting, so these rows cover both steps.
        // "betade:Beta:BetaDEX" yields three names, none equal to "BetaDE", and the choice falls
        // back to alpha.
        input.CurrentDesktops = SplitCurrentDesktops(row.CurrentDesktop);
        input.Answering = row.Answering;
        const DesktopChoice choice = ChooseDesktop(input);
        EXPECT_EQ(choice.Kind, DesktopKind::Compositor);
        EXPECT_EQ(choice.Compositor, row.Compositor);
        if (row.Line != nullptr) {
            EXPECT_EQ(DesktopInUseLine(choice), row.Line);
        }
    }
}

// Empty parts are dropped: "::GNOME::" gives one name, and an empty value gives no names rather
// than a single empty one. The order of the names is kept, as the choice depends on it.
TEST(DesktopChoice, SplitsTheSessionsDesktopNamesAtColons) {
    const struct {
        const char* Value;
        std::vector<std::string> Names;
    } rows[] = {
        {"", {}},
        {"KDE", {"KDE"}},
        {"ubuntu:GNOME", {"ubuntu", "GNOME"}},
        {"::GNOME::", {"GNOME"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(SplitCurrentDesktops(row.Value), row.Names);
    }
}

}  // namespace
}  // namespace quillmere::app
