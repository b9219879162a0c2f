// The program's run with a compositor's binding, as a process: how it ends
// decides whether the compositor's side is taken out.
#include <signal.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnectionInterface>

#include "child_process.h"
#include "support/qt_private_bus.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

const QString kCompositorName = QStringLiteral("org.example.TestCompositor");

class CompositorSession : public ::testing::Test {
  protected:
    // The test process itself plays the compositor. The name must be owned before a child starts,
    // since the child looks for its owner on this bus.
    void SetUp() override { ASSERT_TRUE(compositor_.registerService(kCompositorName)); }

    std::vector<std::string> Environment() const {
        return {"DBUS_SESSION_BUS_ADDRESS=" + bus_.Address().toStdString()};
    }

    bool ProgramNameTaken() {
        return compositor_.interface()
            ->isServiceRegistered(QStringLiteral("example.quillmere.Quillmere"))
            .value();
    }

    // Declared before the connection, so the bus is there when compositor_ connects and outlives
    // it.
    PrivateBus bus_;
    QDBusConnection compositor_ = bus_.Connect(QStringLiteral("compositor"));
};

// Both signals must lead to an ordinary exit with status 0, not a death by signal, which
// WaitForExit would report as 130 for SIGINT or 143 for SIGTERM.
TEST_F(CompositorSession, SigintAndSigtermTakeTheSideOutOnTheWayOut) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        ChildProcess program({QUILLMERE_CHILD}, Environment(), true);
        // The child prints "ready" only after its binding is made and watching, so the signal
        // cannot arrive halfway through the start.
        ASSERT_TRUE(WaitUntil([&] { return program.Stdout() == "started\nready\n"; }))
            << program.Stdout() << program.Stderr();
        EXPECT_TRUE(ProgramNameTaken());
        ASSERT_EQ(kill(program.Pid(), signal), 0);
        EXPECT_EQ(program.WaitForExit(10s), 0);
        EXPECT_EQ(program.Stdout(), "started\nready\nstopped\n");
        EXPECT_EQ(program.Stderr(), "");
        // Polled, because the bus may notice the closed connection a little after the process has
        // ended.
        EXPECT_TRUE(WaitUntil([&] { return !ProgramNameTaken(); }));
    }
}

// Start prints "started" and then throws, so "stopped" shows that Stop runs even after a failed
// start, and the absent "ready" that the event loop was not reached.
TEST_F(CompositorSession, ASideThatRefusesIsTakenOutAndLeavesNothingOnTheBus) {
    ChildProcess program({QUILLMERE_CHILD, "refuse"}, Environment(), true);
    EXPECT_EQ(program.WaitForExit(10s), 1);
    EXPECT_EQ(program.Stdout(), "started\nstopped\n");
    EXPECT_EQ(program.Stderr(), "quillmere: the side refused\n");
    EXPECT_FALSE(ProgramNameTaken());
}

TEST_F(CompositorSession, TheCompositorLeavingEndsTheProgramWithOneLine) {
    ChildProcess program({QUILLMERE_CHILD}, Environment(), true);
    ASSERT_TRUE(WaitUntil([&] { return program.Stdout() == "started\nready\n"; }))
        << program.Stdout() << program.Stderr();
    // Only the name is given up; the connection stays open. Losing the owner of the name is
    // therefore enough to end the program.
    ASSERT_TRUE(compositor_.unregisterService(kCompositorName));
    EXPECT_EQ(program.WaitForExit(10s), 1);
    EXPECT_EQ(program.Stderr(), "quillmere: org.example.TestCompositor has left the session bus\n");
}

}  // namespace
}  // namespace quillmere::testing
