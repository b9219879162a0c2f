// The program in a headless GNOME Shell of the test's own, as a user meets
// it: installing the extension, and logging in again.
#include <signal.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include "as_user.h"
#include "child_process.h"
#include "gnome_shell_session.h"
#include "report_sink.h"
#include "stand_in.h"
#include "x11_accessibility_reader.h"
#include "x11_test_client.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

const QString kUuid = QStringLiteral(QUILLMERE_GNOME_EXTENSION_UUID);

TEST(GnomeShellProgram, InstallsTheExtensionThatTheNextLoginRuns) {
    GnomeShellSession session({.WithExtension = false, .WithXWayland = false, .Programs = {}});
    // As the user, whose own folders the session's are in its namespace.
    ChildProcess install(AsUser({QUILLMERE_PROGRAM, "--install-gnome-extension"}),
                         session.Environment(), true);
    ASSERT_EQ(install.WaitForExit(30s), 0) << install.Stderr();
    EXPECT_NE(install.Stdout().find("log out and in again"), std::string::npos) << install.Stdout();
    EXPECT_TRUE(session.ExtensionInfo(kUuid).isEmpty()) << "a running shell loads no new extension";

    session.LogInAgain();
    const QVariantMap info = session.ExtensionInfo(kUuid);
    EXPECT_EQ(info.value(QStringLiteral("state")).toInt(), 1) << session.ShellLog();
    EXPECT_EQ(info.value(QStringLiteral("path")).toString().toStdString(),
              session.Directory() + "/data/gnome-shell/extensions/" + kUuid.toStdString());
    // It runs, and tells nothing to a process that is not the Quillmere
    // that installed it.
    ReportSink sink(session.Bus());
    ASSERT_TRUE(sink.Own());
    EXPECT_TRUE(WaitUntil([&] {
        return session.ShellLog().find("process " + std::to_string(getpid()) +
                                       " owns example.quillmere.Quillmere, but") !=
               std::string::npos;
    })) << session.ShellLog();

    // Installing again changes nothing but the files.
    ChildProcess again(AsUser({QUILLMERE_PROGRAM, "--install-gnome-extension"}),
                       session.Environment(), true);
    ASSERT_EQ(again.WaitForExit(30s), 0) << again.Stderr();
    EXPECT_EQ(session.ExtensionInfo(kUuid).value(QStringLiteral("state")).toInt(), 1);
}

// Test windows are centred in the work area; the pointer rests on the bare
// desktop in the bottom-right corner, where none reaches.
constexpr int kBareX = 1270;
constexpr int kBareY = 1015;
const TRect kCentredWindow = {140, 78, 1140, 978};  // 1000x900

bool Contains(const TRect& area, int x, int y) {
    return x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
}

std::string Hex(std::uint32_t handle) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", handle);
    return text;
}

class GnomeShellProgramRun : public ::testing::Test {
  protected:
    void SetUp() override {
        session_ = std::make_unique<GnomeShellSession>(
            GnomeShellSession::Options{.Programs = {QUILLMERE_PROGRAM}});
        session_->MovePointerTo(kBareX, kBareY);
        std::vector<std::string> environment = session_->Environment();
        for (const char* entry :
             {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
              "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"}) {
            environment.push_back(entry);
        }
        program_ = std::make_unique<ChildProcess>(std::vector<std::string>{QUILLMERE_PROGRAM},
                                                  environment, true);
        reader_ =
            std::make_unique<AtSpiReader>("unix:path=" + session_->Directory() + "/session-bus");
        // A shared two-core machine can take longer than one wait.
        std::optional<Accessible> application;
        for (int attempt = 0; attempt < 3 && !application; ++attempt) {
            application = reader_->WaitForApplication(QStringLiteral("Quillmere"), program_->Pid());
        }
        ASSERT_TRUE(application) << "the program did not appear on the accessibility bus: "
                                 << program_->Stderr();
        const std::optional<Accessible> frame = reader_->FirstDescendant(*application, Role::Frame);
        ASSERT_TRUE(frame);
        window_ = *frame;
        // Placed and shown before any test window, so that it is centred.
        ASSERT_TRUE(WaitWithEvents([&] { return reader_->Has(window_, State::Showing); }));
        FindOwnWindow();
    }

    // Where the shell put the program's window, as the program describes
    // itself where the shell puts new windows: the tests point around it.
    void FindOwnWindow() {
        static const QRegularExpression place(
            QStringLiteral(" at (-?\\d+), (-?\\d+), size (\\d+)x(\\d+)"));
        // It is mapped a little after it reads as showing; the shell centres
        // it, or puts it top left when another window took the focus first.
        // Each try points a little further on: the program takes a window
        // only where the pointer moved since it last took one, and the
        // point tried before the window came may still be that place.
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        for (int step = 0; !deadline.hasExpired(); step = (step + 1) % 16) {
            for (const auto& [x, y] : {std::pair{640, 528}, std::pair{140, 160}}) {
                session_->MovePointerTo(x + 2 * step, y);
                QString caption;
                const auto describesItself = [&] {
                    const std::vector<QString> lines = LineNames();
                    if (lines.size() == 3 &&
                        lines[1].startsWith(QStringLiteral("Class: quillmere,"))) {
                        caption = lines[0];
                        return true;
                    }
                    return false;
                };
                if (!WaitWithEvents(describesItself, std::chrono::milliseconds(500))) {
                    continue;
                }
                // The miniature is told after the lines: its description
                // must be of the same window. While the shell still places
                // the window, the lines may move on first; then try again.
                const QString title = caption.mid(QStringLiteral("Caption: ").size());
                const auto miniatureAgrees = [&] {
                    return MiniatureDescription().startsWith(title + QStringLiteral(" at "));
                };
                const QString shown = caption;
                ASSERT_TRUE(WaitWithEvents([&] {
                    return miniatureAgrees() || !describesItself() || caption != shown;
                })) << MiniatureDescription().toStdString();
                if (!miniatureAgrees()) {
                    continue;
                }
                const QRegularExpressionMatch found = place.match(MiniatureDescription());
                ASSERT_TRUE(found.hasMatch()) << MiniatureDescription().toStdString();
                ownFrame_ = {found.captured(1).toInt(), found.captured(2).toInt(),
                             found.captured(1).toInt() + found.captured(3).toInt(),
                             found.captured(2).toInt() + found.captured(4).toInt()};
                // Back on the bare desktop before going on, so that a later
                // wait cannot be met by this description still standing.
                session_->MovePointerTo(kBareX, kBareY);
                ASSERT_TRUE(WaitWithEvents([&] {
                    const std::vector<QString> lines = LineNames();
                    return lines.size() == 3 &&
                           lines[1].endsWith(QStringLiteral("Handle :80000000"));
                })) << Shown();
                return;
            }
        }
        FAIL() << "the program's window was not found under the pointer: " << Shown();
    }

    // A point of the area clear of the program's window.
    std::pair<int, int> FreePointIn(const TRect& area) {
        for (int y = area.Top + 20; y < area.Bottom - 10; y += 40) {
            for (int x = area.Left + 20; x < area.Right - 10; x += 40) {
                if (!Contains(ownFrame_, x, y) && !Contains(ownFrame_, x + 1, y)) {
                    return {x, y};
                }
            }
        }
        ADD_FAILURE() << "no point of the area is clear of the program's window";
        return {area.Left, area.Top};
    }

    void TearDown() override {
        reader_.reset();
        program_.reset();
        session_.reset();
    }

    std::vector<QString> LineNames() {
        std::vector<QString> names;
        const std::optional<Accessible> panel = reader_->FirstDescendant(window_, Role::Panel);
        if (panel) {
            for (const Accessible& line : reader_->Children(*panel)) {
                names.push_back(reader_->Name(line));
            }
        }
        return names;
    }

    // The three lines once the first is the one expected; empty if it never is.
    std::vector<QString> LinesWhenCaptionIs(const QString& caption) {
        std::vector<QString> names;
        WaitWithEvents([&] {
            names = LineNames();
            return names.size() == 3 && names[0] == caption;
        });
        return names.size() == 3 && names[0] == caption ? names : std::vector<QString>{};
    }

    // What the lines say, for a failure's message.
    std::string Shown() {
        std::string shown;
        for (const QString& line : LineNames()) {
            shown += "[" + line.toStdString() + "] ";
        }
        return shown;
    }

    QString MiniatureDescription() {
        const auto miniature = reader_->FirstDescendant(window_, Role::Image, "Miniature");
        return miniature ? reader_->Description(*miniature) : QString();
    }

    std::unique_ptr<ChildProcess> ShowWaylandWindow(int width, int height,
                                                    const std::string& title) {
        auto window = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_XDG_TEST_WINDOW, std::to_string(width),
                                     std::to_string(height), title, "example.quillmere.Native"},
            session_->Environment(), true);
        EXPECT_TRUE(WaitUntil([&] { return window->Stdout().find("shown") != std::string::npos; }))
            << window->Stderr();
        return window;
    }

    std::unique_ptr<GnomeShellSession> session_;
    std::unique_ptr<ChildProcess> program_;
    std::unique_ptr<AtSpiReader> reader_;
    Accessible window_;
    TRect ownFrame_;
};

TEST_F(GnomeShellProgramRun, DescribesNativeWindowsByTheirKnownSize) {
    auto native = ShowWaylandWindow(1000, 900, "Native window");
    const auto [x, y] = FreePointIn(kCentredWindow);
    session_->MovePointerTo(x, y);
    const std::vector<QString> lines = LinesWhenCaptionIs(QStringLiteral("Caption: Native window"));
    ASSERT_EQ(lines.size(), 3u) << program_->Stderr();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Class: example.quillmere.Native, Handle :")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Size: 1000x900"));
    EXPECT_TRUE(MiniatureDescription().contains(
        QStringLiteral(", size 1000x900, beyond the right and bottom edges of the 800x600 screen")))
        << MiniatureDescription().toStdString();

    // The same window keeps its handle; the desktop is the primary output.
    const QString handle = lines[1];
    session_->MovePointerTo(kBareX, kBareY);
    const std::vector<QString> desktop = LinesWhenCaptionIs(QStringLiteral("Caption: "));
    ASSERT_EQ(desktop.size(), 3u) << (LineNames().empty() ? "" : LineNames()[0].toStdString());
    EXPECT_TRUE(desktop[1].endsWith(QStringLiteral("Handle :80000000")));
    EXPECT_EQ(desktop[2], QStringLiteral("Size: 1280x1024"));
    session_->MovePointerTo(x, y + 1);
    EXPECT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: Native window")).at(1), handle);
}

TEST_F(GnomeShellProgramRun, DescribesX11WindowsAsTheXServerSeesThem) {
    setenv("XAUTHORITY", session_->XAuthority().c_str(), 1);
    TestClient client(session_->XDisplay());
    const xcb_window_t window = client.CreateManaged(
        {0, 0, 1000, 800}, "X11 window", std::string("quillmere-test\0QuillmereTest\0", 29));
    const TRect inside = client.InsideArea(window);
    const auto [left, right, top, bottom] = client.FrameExtents(window);

    const auto [x, y] = FreePointIn({inside.Left, inside.Top + 100, inside.Right, inside.Bottom});
    session_->MovePointerTo(x, y);
    const std::vector<QString> lines = LinesWhenCaptionIs(QStringLiteral("Caption: X11 window"));
    ASSERT_EQ(lines.size(), 3u) << Shown() << " inside " << inside.Left << "," << inside.Top;
    EXPECT_EQ(lines[1].toStdString(), "Class: QuillmereTest, Handle :" + Hex(window));
    const int width = inside.Right - inside.Left + static_cast<int>(left + right);
    const int height = inside.Bottom - inside.Top + static_cast<int>(top + bottom);
    EXPECT_EQ(lines[2].toStdString(),
              "Size: " + std::to_string(width) + "x" + std::to_string(height));
    // The shell may still be moving the window out from under the top bar:
    // the X server is asked again until it agrees, or the time is up.
    QString expected;
    WaitWithEvents([&] {
        const TRect area = client.InsideArea(window);
        const auto [l, r, t, b] = client.FrameExtents(window);
        expected = QStringLiteral("X11 window at %1, %2, size %3x%4")
                       .arg(area.Left - static_cast<int>(l))
                       .arg(area.Top - static_cast<int>(t))
                       .arg(area.Right - area.Left + static_cast<int>(l + r))
                       .arg(area.Bottom - area.Top + static_cast<int>(t + b));
        return MiniatureDescription().startsWith(expected);
    });
    EXPECT_TRUE(MiniatureDescription().startsWith(expected))
        << MiniatureDescription().toStdString() << " / " << expected.toStdString();
}

// Not run: here XWayland's own pointer stays where it was while the remote
// desktop's virtual pointer moves over an X11 window (the X server still
// reports it at its last place), so the program cannot descend to the
// control. Kept to be run where XWayland follows that pointer.
TEST_F(GnomeShellProgramRun, DISABLED_FindsControlsInsideX11Windows) {
    setenv("XAUTHORITY", session_->XAuthority().c_str(), 1);
    TestClient client(session_->XDisplay());
    const xcb_window_t window = client.CreateManaged(
        {0, 0, 1000, 800}, "X11 window", std::string("quillmere-test\0QuillmereTest\0", 29));
    const TRect inside = client.InsideArea(window);
    const auto [controlX, controlY] =
        FreePointIn({inside.Left, inside.Top, inside.Right - 80, inside.Bottom - 40});
    const xcb_window_t control =
        client.CreateChild(window,
                           {controlX - inside.Left, controlY - inside.Top,
                            controlX - inside.Left + 80, controlY - inside.Top + 40},
                           0);
    session_->MovePointerTo(controlX + 40, controlY + 20);
    ASSERT_TRUE(WaitWithEvents([&] {
        const std::vector<QString> names = LineNames();
        return names.size() == 3 && names[1].endsWith(QString::fromStdString(Hex(control)));
    })) << (LineNames().size() == 3 ? LineNames()[1].toStdString() : "")
        << " X pointer " <<
        [&] {
            xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(
                client.Raw(), xcb_query_pointer(client.Raw(), client.Root()), nullptr);
            std::string where = p ? std::to_string(p->root_x) + "," + std::to_string(p->root_y) +
                                        " child " + Hex(p->child)
                                  : "?";
            free(p);
            return where;
        }()
        << " control " << Hex(control) << " at " << controlX << "," << controlY;
    EXPECT_EQ(LineNames()[2], QStringLiteral("Size: 80x40"));
}

TEST_F(GnomeShellProgramRun, IsKeptAboveAndDescribesItself) {
    // A window opened after the program, over all its possible places,
    // stays beneath it.
    auto native = ShowWaylandWindow(1000, 900, "Opened later");
    const auto [x, y] = FreePointIn(kCentredWindow);
    session_->MovePointerTo(x, y);
    ASSERT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: Opened later")).size(), 3u);
    // The shell may have moved it since: it is looked for again, at points
    // that the other window covers too.
    FindOwnWindow();
    ASSERT_TRUE(Contains(kCentredWindow, ownFrame_.Left, ownFrame_.Top) ||
                Contains(kCentredWindow, ownFrame_.Right - 1, ownFrame_.Bottom - 1));
    session_->MovePointerTo((ownFrame_.Left + ownFrame_.Right) / 2,
                            (ownFrame_.Top + ownFrame_.Bottom) / 2);
    // The lines are read one at a time: all three must be of the new
    // description, not some still of the one before.
    std::vector<QString> lines;
    ASSERT_TRUE(WaitWithEvents([&] {
        lines = LineNames();
        return lines.size() == 3 &&
               lines[1].startsWith(QStringLiteral("Class: quillmere, Handle :")) &&
               lines[0].startsWith(QStringLiteral("Caption: Screen area ")) &&
               lines[2] != QStringLiteral("Size: 1280x1024");
    })) << Shown();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Caption: Screen area "))) << Shown();
    EXPECT_EQ(lines[2].toStdString(), "Size: " + std::to_string(ownFrame_.Right - ownFrame_.Left) +
                                          "x" + std::to_string(ownFrame_.Bottom - ownFrame_.Top));
}

TEST_F(GnomeShellProgramRun, APresetPressedChangesTheTarget) {
    const std::vector<Accessible> buttons = reader_->Descendants(window_, Role::PushButton);
    ASSERT_EQ(buttons.size(), 5u);
    ASSERT_EQ(reader_->Name(buttons[2]), QStringLiteral("1024x768"));
    ASSERT_TRUE(reader_->DoAction(buttons[2], QStringLiteral("Toggle")));
    EXPECT_TRUE(WaitWithEvents([&] {
        return reader_->Name(window_) == QStringLiteral("Screen area 1280x1024 To 1024x768");
    })) << reader_->Name(window_).toStdString();
}

// As on X11, the description is of the window as it was on arrival: it
// stays while the pointer rests, and the next move finds what lies beneath.
TEST_F(GnomeShellProgramRun, AWindowClosingUnderThePointerGivesWayAtTheNextMove) {
    auto native = ShowWaylandWindow(1000, 900, "Closing");
    const auto [x, y] = FreePointIn(kCentredWindow);
    session_->MovePointerTo(x, y);
    ASSERT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: Closing")).size(), 3u);
    native.reset();
    session_->MovePointerTo(x + 1, y);
    const std::vector<QString> desktop = LinesWhenCaptionIs(QStringLiteral("Caption: "));
    ASSERT_EQ(desktop.size(), 3u) << Shown();
    EXPECT_EQ(desktop[2], QStringLiteral("Size: 1280x1024"));
    EXPECT_EQ(program_->WaitForExit(std::chrono::milliseconds(0)), -1) << program_->Stderr();
}

TEST_F(GnomeShellProgramRun, LongTitlesAreCutAsOnX11) {
    QString cyrillic;
    for (int i = 0; i < 300; ++i) {
        cyrillic += QChar(0x0410 + i % 64);
    }
    auto native = ShowWaylandWindow(1000, 900, cyrillic.toStdString());
    const auto [x, y] = FreePointIn(kCentredWindow);
    session_->MovePointerTo(x, y);
    EXPECT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: ") + cyrillic.left(246)).size(), 3u)
        << (LineNames().empty() ? "" : LineNames()[0].toStdString());
}

// Whoever waits for the program's name while it runs, and takes it once
// the program has ended, is told nothing: reports go to the program's
// unique name, and a new owner is checked anew. What the impostor was told
// is known for sure once a program that came after has had its first
// report: the shell sends in order, and the bus hands each connection its
// messages in order.
TEST(GnomeShellProgram, NoOtherProcessHearsAnythingWhileOrAfterItRuns) {
    GnomeShellSession session(
        {.WithXWayland = false, .Programs = {QUILLMERE_PROGRAM, QUILLMERE_STAND_IN_PROGRAM}});
    session.MovePointerTo(kBareX, kBareY);
    auto logSays = [&](const std::string& text) {
        return WaitUntil([&] { return session.ShellLog().find(text) != std::string::npos; }, 30s);
    };
    for (const int signal : {SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        ChildProcess program({QUILLMERE_PROGRAM}, session.Environment(), true);
        ASSERT_TRUE(logSays("keeping a window of process " + std::to_string(program.Pid())))
            << program.Stderr() << session.ShellLog();
        ReportSink impostor(session.Bus());
        impostor.StandBy();
        session.MovePointerTo(640, 528);
        session.MovePointerTo(kBareX, kBareY);

        kill(program.Pid(), signal);
        program.WaitForExit(20s);
        ASSERT_TRUE(WaitUntil([&] {
            QCoreApplication::processEvents();
            return impostor.OwnsName();
        }));
        ASSERT_TRUE(logSays("process " + std::to_string(getpid()) +
                            " owns example.quillmere.Quillmere, but"));
        session.MovePointerTo(640, 528);
        session.MovePointerTo(kBareX - 1, kBareY);

        StandIn next(QUILLMERE_STAND_IN_PROGRAM, {"--name", "queued", "--out-of-the-way"},
                     session.Environment());
        ASSERT_TRUE(next.WaitShown());
        impostor.Release();
        ASSERT_FALSE(next.WaitFor([](const QVariantMap&) { return true; }).isEmpty())
            << session.ShellLog();
        impostor.RoundTrip();
        EXPECT_TRUE(impostor.Reports().empty());
        kill(next.Pid(), SIGTERM);
    }
}

// GNOME loads a new extension only at the next login: until then the
// program says what to do, and describes X11 windows through XWayland.
TEST(GnomeShellProgram, WithoutTheExtensionFallsBackToXWaylandAndSaysWhatToDo) {
    GnomeShellSession session({.WithExtension = false, .WithXWayland = true, .Programs = {}});
    std::vector<std::string> environment = session.Environment();
    for (const char* entry : {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM"}) {
        environment.push_back(entry);
    }
    ChildProcess program({QUILLMERE_PROGRAM}, environment, true);
    AtSpiReader reader("unix:path=" + session.Directory() + "/session-bus");
    const std::optional<Accessible> application =
        reader.WaitForApplication(QStringLiteral("Quillmere"), program.Pid());
    ASSERT_TRUE(application) << "the program did not appear on the accessibility bus: "
                             << program.Stderr();
    const std::string said = program.Stderr();
    EXPECT_NE(said.find("quillmere --install-gnome-extension, then log out and in again"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("only X11 programs"), std::string::npos) << said;
    EXPECT_FALSE(session.Bus()
                     .interface()
                     ->isServiceRegistered(QStringLiteral("example.quillmere.Quillmere"))
                     .value())
        << "the program's name is left to a program that uses it";

    const std::optional<Accessible> frame = reader.FirstDescendant(*application, Role::Frame);
    ASSERT_TRUE(frame);
    const std::optional<Accessible> panel = reader.FirstDescendant(*frame, Role::Panel);
    ASSERT_TRUE(panel);
    const std::vector<Accessible> lines = reader.Children(*panel);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(reader.Name(lines[0]).contains(QStringLiteral("only X11 programs are described")))
        << reader.Name(lines[0]).toStdString();
}

}  // namespace
}  // namespace quillmere::testing
