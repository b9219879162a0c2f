// The GNOME Shell extension in a real headless shell, with a stand-in for
// the program, whose executable the extension's list names, and impostors
// beside it: what it reports, when, to whom and from whom.
#include <xcb/xcb.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "child_process.h"
#include "gnome_shell_session.h"
#include "report_sink.h"
#include "stand_in.h"
#include "x11_test_client.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

const QString kUuid = QStringLiteral(QUILLMERE_GNOME_EXTENSION_UUID);
// New windows are centred in the work area below the top bar, so its
// middle lies in every test window.
constexpr int kMiddleX = 640;
constexpr int kMiddleY = 528;
// Bottom right, where no centred window of the tests reaches.
constexpr int kBareX = 1270;
constexpr int kBareY = 1015;

QString Text(const QVariantMap& report, const char* key) {
    return report.value(QString::fromLatin1(key)).toString();
}

int Number(const QVariantMap& report, const char* key) {
    return report.value(QString::fromLatin1(key)).toInt();
}

class GnomeShellExtension : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        session_ = new GnomeShellSession({.Programs = {QUILLMERE_STAND_IN_PROGRAM}});
        impostorFolder_ = session_->Directory() + "/impostor";
        std::filesystem::create_directories(impostorFolder_);
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }

    void SetUp() override { session_->MovePointerTo(kBareX, kBareY); }

    // The program, from where the extension's list names it; out of the
    // way of the windows a test shows once it has been told anything.
    StandIn& StartProgram(std::vector<std::string> arguments = {"--out-of-the-way"}) {
        program_ = std::make_unique<StandIn>(QUILLMERE_STAND_IN_PROGRAM, arguments,
                                             session_->Environment());
        EXPECT_TRUE(program_->WaitShown()) << program_->Stderr();
        return *program_;
    }

    // An impostor: the stand-in from a copy no list names, or from the
    // listed executable but with other arguments.
    std::unique_ptr<StandIn> StartImpostor(bool listed, std::vector<std::string> arguments) {
        auto impostor = std::make_unique<StandIn>(
            listed ? std::string(QUILLMERE_STAND_IN_PROGRAM)
                   : StandIn::CopyElsewhere(QUILLMERE_STAND_IN_PROGRAM, impostorFolder_),
            arguments, session_->Environment());
        EXPECT_TRUE(impostor->WaitShown()) << impostor->Stderr();
        return impostor;
    }

    // A native window of a known size; returns once the compositor has
    // its first frame.
    std::unique_ptr<ChildProcess> ShowWaylandWindow(int width, int height, const std::string& title,
                                                    const std::string& appId) {
        auto window = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_XDG_TEST_WINDOW, std::to_string(width),
                                     std::to_string(height), title, appId},
            session_->Environment(), true);
        EXPECT_TRUE(WaitUntil([&] { return window->Stdout().find("shown") != std::string::npos; }))
            << window->Stderr();
        return window;
    }

    QVariantMap WaitForTitle(const QString& title) {
        return program_->WaitFor([&](const QVariantMap& r) { return Text(r, "title") == title; });
    }

    static QVariantMap Any(StandIn& program) {
        return program.WaitFor([](const QVariantMap&) { return true; });
    }

    // Whether the shell has said that it tells the process nothing.
    static bool Refused(pid_t process) {
        return session_->ShellLog().find("process " + std::to_string(process) +
                                         " owns example.quillmere.Quillmere, but") !=
               std::string::npos;
    }

    // Whether the shell has said that it keeps a window of the process
    // above the others.
    static bool KeptAbove(pid_t process) {
        return session_->ShellLog().find("keeping a window of process " + std::to_string(process) +
                                         " above") != std::string::npos;
    }

    static GnomeShellSession* session_;
    static std::string impostorFolder_;
    std::unique_ptr<StandIn> program_;
};

GnomeShellSession* GnomeShellExtension::session_ = nullptr;
std::string GnomeShellExtension::impostorFolder_;

TEST_F(GnomeShellExtension, ReportsOnceWhenTheProgramAppearsToItsUniqueNameFromTheShell) {
    StandIn& program = StartProgram();
    const QVariantMap report =
        program.WaitFor([](const QVariantMap& r) { return PointerIs(r, kBareX, kBareY); });
    ASSERT_FALSE(report.isEmpty()) << "no report when the program appeared\n"
                                   << session_->ShellLog();
    EXPECT_EQ(Text(report, "kind"), QStringLiteral("none"));
    EXPECT_EQ(Number(report, "primaryLeft"), 0);
    EXPECT_EQ(Number(report, "primaryTop"), 0);
    EXPECT_EQ(Number(report, "primaryWidth"), GnomeShellSession::kScreenWidth);
    EXPECT_EQ(Number(report, "primaryHeight"), GnomeShellSession::kScreenHeight);
    // Moving on the bare desktop tells nothing new: a window that comes
    // under the pointer later gives the second report.
    session_->MovePointerTo(kBareX - 5, kBareY - 5);
    session_->MovePointerTo(kMiddleX, kMiddleY);
    auto window = ShowWaylandWindow(300, 200, "Second", "example.quillmere.Second");
    ASSERT_FALSE(WaitForTitle(QStringLiteral("Second")).isEmpty());
    ASSERT_TRUE(program.Settle());
    const auto reports = program.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Sender, session_->ShellOwner());
    EXPECT_EQ(reports[1].Sender, session_->ShellOwner());
}

TEST_F(GnomeShellExtension, DescribesNativeWindowsByTheirExactSize) {
    StartProgram();
    session_->MovePointerTo(kMiddleX, kMiddleY);
    struct Case {
        int Width;
        int Height;
        const char* Title;
    };
    const Case cases[] = {{333, 222, "Odd size"}, {800, 600, "Large"}, {41, 17, "Tiny"}};
    QStringList ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        auto window = ShowWaylandWindow(c.Width, c.Height, c.Title, "example.quillmere.TestWindow");
        const QVariantMap report = WaitForTitle(QString::fromLatin1(c.Title));
        ASSERT_FALSE(report.isEmpty()) << session_->ShellLog();
        EXPECT_EQ(Text(report, "kind"), QStringLiteral("wayland"));
        EXPECT_EQ(Text(report, "class"), QStringLiteral("example.quillmere.TestWindow"));
        EXPECT_EQ(Number(report, "x11Window"), 0);
        EXPECT_EQ(Number(report, "width"), c.Width);
        EXPECT_EQ(Number(report, "height"), c.Height);
        // Centred in the work area below the top bar.
        EXPECT_NEAR(Number(report, "left"), (GnomeShellSession::kScreenWidth - c.Width) / 2, 1);
        EXPECT_GE(Number(report, "top"), 0);
        EXPECT_TRUE(PointerIs(report, kMiddleX, kMiddleY));
        EXPECT_FALSE(ids.contains(Text(report, "id"))) << "ids are unique";
        ids << Text(report, "id");
    }
}

TEST_F(GnomeShellExtension, DescribesX11WindowsAsTheXServerSeesThem) {
    setenv("XAUTHORITY", session_->XAuthority().c_str(), 1);
    TestClient client(session_->XDisplay());
    const xcb_window_t window = client.CreateManaged(
        {0, 0, 300, 200}, "X11 test window", std::string("quillmere-test\0QuillmereTest\0", 29));
    const TRect inside = client.InsideArea(window);
    StartProgram();
    session_->MovePointerTo((inside.Left + inside.Right) / 2, (inside.Top + inside.Bottom) / 2);
    const QVariantMap report = WaitForTitle(QStringLiteral("X11 test window"));
    ASSERT_FALSE(report.isEmpty()) << session_->ShellLog();
    EXPECT_EQ(Text(report, "kind"), QStringLiteral("x11"));
    EXPECT_EQ(Text(report, "class"), QStringLiteral("QuillmereTest"));
    EXPECT_EQ(static_cast<xcb_window_t>(Number(report, "x11Window")), window);
    // The frame a person sees: the client's area widened by the frame the
    // window manager says it drew, title bar included. The shell may still
    // be moving the window out from under the top bar when it reports, so
    // the X server is given a moment to agree.
    auto frameFromX = [&] {
        const TRect area = client.InsideArea(window);
        const auto [left, right, top, bottom] = client.FrameExtents(window);
        EXPECT_GT(top, 0u) << "a server-side title bar";
        return TRect{area.Left - static_cast<int>(left), area.Top - static_cast<int>(top),
                     area.Right + static_cast<int>(right), area.Bottom + static_cast<int>(bottom)};
    };
    const TRect reported = {Number(report, "left"), Number(report, "top"),
                            Number(report, "left") + Number(report, "width"),
                            Number(report, "top") + Number(report, "height")};
    WaitUntil([&] { return frameFromX() == reported; }, 5s);
    const TRect frame = frameFromX();
    EXPECT_EQ(reported.Left, frame.Left);
    EXPECT_EQ(reported.Top, frame.Top);
    EXPECT_EQ(reported.Right, frame.Right);
    EXPECT_EQ(reported.Bottom, frame.Bottom);
}

TEST_F(GnomeShellExtension, TheTopWindowWinsAndChangesUnderARestingPointerAreReported) {
    StandIn& program = StartProgram();
    session_->MovePointerTo(kMiddleX, kMiddleY);
    auto below = ShowWaylandWindow(500, 400, "Below", "example.quillmere.Below");
    ASSERT_FALSE(WaitForTitle(QStringLiteral("Below")).isEmpty());
    // Opened under the resting pointer.
    auto above = ShowWaylandWindow(200, 100, "Above", "example.quillmere.Above");
    ASSERT_FALSE(WaitForTitle(QStringLiteral("Above")).isEmpty());

    // The pointer rests; only the window under it goes.
    program.Forget();
    above.reset();
    const QVariantMap report = Any(program);
    EXPECT_EQ(Text(report, "title"), QStringLiteral("Below"));
    EXPECT_TRUE(PointerIs(report, kMiddleX, kMiddleY));
    // The program takes a window only where the pointer has moved since it
    // last took one: the next move is told too, though the window stays.
    program.Forget();
    session_->MovePointerTo(kMiddleX + 1, kMiddleY);
    EXPECT_TRUE(PointerIs(Any(program), kMiddleX + 1, kMiddleY));
    program.Forget();
    below.reset();
    EXPECT_EQ(Text(Any(program), "kind"), QStringLiteral("none"));
}

TEST_F(GnomeShellExtension, LongTitlesInAnyScriptArriveWhole) {
    StartProgram();
    session_->MovePointerTo(kMiddleX, kMiddleY);
    QString cyrillic;
    for (int i = 0; i < 300; ++i) {
        cyrillic += QChar(0x0410 + i % 64);
    }
    auto window = ShowWaylandWindow(300, 200, cyrillic.toStdString(), "example.quillmere.Long");
    const QVariantMap report = WaitForTitle(cyrillic);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(Text(report, "title").size(), 300);
}

TEST_F(GnomeShellExtension, TellsWhetherShiftIsHeld) {
    StandIn& program = StartProgram();
    auto window = ShowWaylandWindow(300, 200, "Shift", "example.quillmere.Shift");
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "released");
        session_->HoldShift(held);
        session_->MovePointerTo(kMiddleX, kMiddleY);
        const QVariantMap report = WaitForTitle(QStringLiteral("Shift"));
        ASSERT_FALSE(report.isEmpty());
        EXPECT_EQ(report.value(QStringLiteral("shift")).toBool(), held);
        session_->MovePointerTo(kBareX, kBareY);
        program.Forget();
    }
}

// What an impostor was told is known for sure once a report sent after its
// time has reached the program: the shell sends in order, the bus hands
// each connection its messages in order, and a round trip to the bus
// brings in all that was queued for the impostor before.
TEST_F(GnomeShellExtension, TellsAnImpostorNothingAndKeepsNoneOfItsWindowsAbove) {
    const struct {
        const char* What;
        bool Listed;
        std::vector<std::string> Arguments;
    } impostors[] = {
        {"another executable, with the program's app id and a window", false, {}},
        {"the listed executable, its window under another app id",
         true,
         {"--app-id", "example.quillmere.Other"}},
    };
    for (const auto& c : impostors) {
        SCOPED_TRACE(c.What);
        // Quillmere has not started; the impostor holds its name and shows
        // its window.
        auto impostor = StartImpostor(c.Listed, c.Arguments);
        if (!c.Listed) {
            ASSERT_TRUE(WaitUntil([&] { return Refused(impostor->Pid()); }))
                << session_->ShellLog();
        }
        auto window = ShowWaylandWindow(300, 200, "Somewhere", "example.quillmere.Somewhere");
        session_->MovePointerTo(kMiddleX, kMiddleY);
        session_->MovePointerTo(kBareX, kBareY);

        // The program comes once the impostor gives the name back; it is
        // told, and its window kept above, and so after all that went
        // before.
        StandIn& program = StartProgram({"--name", "queued"});
        impostor->Release();
        ASSERT_FALSE(Any(program).isEmpty()) << session_->ShellLog();
        ASSERT_TRUE(WaitUntil([&] { return KeptAbove(program.Pid()); })) << session_->ShellLog();
        ASSERT_TRUE(impostor->Settle());
        EXPECT_TRUE(impostor->Reports().empty());
        EXPECT_FALSE(KeptAbove(impostor->Pid())) << session_->ShellLog();
        program_.reset();
    }
}

TEST_F(GnomeShellExtension, AnImpostorInTheProgramsPlaceAfterItEndsHearsNothing) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        StandIn& program = StartProgram();
        ASSERT_FALSE(Any(program).isEmpty());
        // Waits for the name, in the test's own process.
        ReportSink impostor(session_->Bus());
        impostor.StandBy();
        kill(program.Pid(), signal);
        program_.reset();
        ASSERT_TRUE(WaitUntil([&] {
            QCoreApplication::processEvents();
            return impostor.OwnsName();
        }));
        ASSERT_TRUE(WaitUntil([&] { return Refused(getpid()); })) << session_->ShellLog();
        auto window = ShowWaylandWindow(300, 200, "Unseen", "example.quillmere.Unseen");
        session_->MovePointerTo(kMiddleX, kMiddleY);
        session_->MovePointerTo(kBareX, kBareY);

        // The next program is told, and so after all that went before.
        StandIn& next = StartProgram({"--name", "queued", "--out-of-the-way"});
        impostor.Release();
        ASSERT_FALSE(Any(next).isEmpty());
        impostor.RoundTrip();
        EXPECT_TRUE(impostor.Reports().empty());
        program_.reset();
    }
}

TEST_F(GnomeShellExtension, SendsNothingWhileTheProgramIsAway) {
    StandIn& first = StartProgram();
    ASSERT_FALSE(Any(first).isEmpty());
    program_.reset();
    auto window = ShowWaylandWindow(300, 200, "Unseen", "example.quillmere.Unseen");
    session_->MovePointerTo(kMiddleX, kMiddleY);
    window.reset();
    session_->MovePointerTo(kMiddleX + 1, kMiddleY);
    StandIn& back = StartProgram();
    ASSERT_FALSE(
        back.WaitFor([](const QVariantMap& r) { return PointerIs(r, kMiddleX + 1, kMiddleY); })
            .isEmpty());
    ASSERT_TRUE(back.Settle());
    EXPECT_EQ(back.Reports().size(), 1u);
}

TEST_F(GnomeShellExtension, DisablingLeavesNothingConnectedAndEnablingReportsAgain) {
    StandIn& program = StartProgram();
    ASSERT_FALSE(Any(program).isEmpty());
    session_->EnableExtension(kUuid, false);
    program.Forget();
    auto window = ShowWaylandWindow(300, 200, "While disabled", "example.quillmere.Disabled");
    session_->MovePointerTo(kMiddleX, kMiddleY);
    window.reset();
    session_->MovePointerTo(kMiddleX, kMiddleY + 1);
    session_->EnableExtension(kUuid, true);
    const QVariantMap back =
        program.WaitFor([](const QVariantMap& r) { return PointerIs(r, kMiddleX, kMiddleY + 1); });
    ASSERT_FALSE(back.isEmpty());
    ASSERT_TRUE(program.Settle());
    EXPECT_EQ(program.Reports().size(), 2u);
    const QVariantMap info = session_->ExtensionInfo(kUuid);
    EXPECT_EQ(info.value(QStringLiteral("state")).toInt(), 1);
    EXPECT_EQ(info.value(QStringLiteral("error")).toString(), QString());
}

// Windows that come and go in every way while the program runs: the
// extension watches each new one for its first frame, and must hold no
// handler on a window that is gone.
TEST_F(GnomeShellExtension, WindowsThatGoLeaveNothingBehind) {
    setenv("XAUTHORITY", session_->XAuthority().c_str(), 1);
    TestClient client(session_->XDisplay());
    const xcb_window_t before =
        client.CreateManaged({500, 500, 700, 650}, "Before", std::string("before\0Before\0", 14));
    auto nativeBefore = ShowWaylandWindow(200, 150, "Native before", "example.quillmere.Before");
    StandIn& program = StartProgram();
    ASSERT_FALSE(Any(program).isEmpty());
    for (int i = 0; i < 20; ++i) {
        client.Destroy(client.CreateManaged({40 + i, 40 + i, 240, 140}, "Gone at once",
                                            std::string("gone\0Gone\0", 10), false));
    }
    auto nativeWhile = ShowWaylandWindow(200, 150, "Native while", "example.quillmere.While");
    client.Destroy(before);
    nativeBefore.reset();
    nativeWhile.reset();
    // One more that stays: once it is described, the shell has seen every
    // window before it.
    const xcb_window_t stays =
        client.CreateManaged({0, 0, 300, 200}, "Stays", std::string("stays\0Stays\0", 12));
    const TRect inside = client.InsideArea(stays);
    session_->MovePointerTo((inside.Left + inside.Right) / 2, (inside.Top + inside.Bottom) / 2);
    ASSERT_FALSE(WaitForTitle(QStringLiteral("Stays")).isEmpty());
    const std::size_t logged = session_->ShellLog().size();

    // Disabling lets go of every handler the extension still holds.
    session_->EnableExtension(kUuid, false);
    program.Forget();
    session_->EnableExtension(kUuid, true);
    ASSERT_FALSE(Any(program).isEmpty());
    const std::string since = session_->ShellLog().substr(logged);
    EXPECT_EQ(since.find("has no handler with id"), std::string::npos) << since;
    EXPECT_EQ(since.find("already disposed"), std::string::npos) << since;
}

}  // namespace
}  // namespace quillmere::testing
