// What the program tells the user from the shell's answer about the
// extension: nothing while it runs, else the one step that helps.
#include <string>

#include <gtest/gtest.h>

#include "desktop/gnome_shell_side.h"

namespace quillmere {
namespace {

QVariantMap State(const QVariant& state) {
    return {{QStringLiteral("uuid"), QStringLiteral("quillmere@example.quillmere")},
            {QStringLiteral("state"), state}};
}

TEST(GnomeShellSide, SaysNothingWhileTheExtensionRuns) {
    EXPECT_EQ(WhyNotRunning(State(1.0)), "");
}

TEST(GnomeShellSide, NamesTheStepThatHelps) {
    struct Case {
        const char* Name;
        QVariantMap Info;
        const char* Step;
    };
    const Case cases[] = {
        // Installed after the session started, or never.
        {"unknown to the shell", {}, "--install-gnome-extension, then log out and in again"},
        {"turned off", State(2.0), "--install-gnome-extension to turn it on"},
        {"initialised, never enabled", State(6.0), "to turn it on"},
        {"failed", State(3.0), "gnome-extensions info quillmere@example.quillmere"},
        {"for another version", State(4.0), "then log out and in again"},
        {"still activating when the wait was over", State(8.0), "is still starting"},
        {"a state no shell has", State(42.0), "then log out and in again"},
        // The shell's answer is outside input like any other.
        {"state as text", State(QStringLiteral("1")), "is not running"},
        {"state as an integer", State(1), "is not running"},
        {"no state", {{QStringLiteral("uuid"), QStringLiteral("x")}}, "is not running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string message = WhyNotRunning(c.Info);
        EXPECT_NE(message.find(c.Step), std::string::npos) << message;
        EXPECT_NE(message.find("quillmere@example.quillmere"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
}

// GNOME 45 and later load and enable extensions after the shell answers on
// the bus: a program started with the session waits while the answer may
// still change by itself, and judges only a settled one.
TEST(GnomeShellSide, WaitsOnlyWhileTheExtensionIsOnItsWay) {
    struct Case {
        const char* Name;
        QVariantMap Info;
        bool Settling;
    };
    const Case cases[] = {
        {"active", State(1.0), false},
        {"inactive", State(2.0), false},
        {"failed", State(3.0), false},
        {"out of date", State(4.0), false},
        {"downloading", State(5.0), true},
        {"initialised, not yet enabled", State(6.0), true},
        {"deactivating", State(7.0), true},
        {"activating", State(8.0), true},
        {"uninstalled", State(99.0), false},
        {"unknown to the shell", {}, false},
        {"state as an integer", State(8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsSettling(c.Info), c.Settling);
    }
}

}  // namespace
}  // namespace quillmere
