// The program as a native Wayland window on weston, told by a compositor of
// the test's own what lies under the pointer, and read back over AT-SPI as
// a screen reader reads it.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "child_process.h"
#include "program_environment.h"
#include "weston_session.h"
#include "x11_accessibility_bus.h"
#include "x11_accessibility_reader.h"
#include "x_probe.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

// The program under test is built with this same string as the bus name of its one compositor, so
// both must change together.
const QString kCompositorName = QStringLiteral("org.example.TestCompositor");

// Puts the pointer in the middle of the window, so the report is consistent in itself: left 100
// and width 400 give pointerX 300, top 120 and height 300 give pointerY 270. The primary screen
// has the size weston is started with, and the class is fixed because the expected lines spell it
// out.
QVariantMap WindowReport(const QString& id, const QString& title, int left, int top, int width,
                         int height) {
    return {
        {QStringLiteral("pointerX"), left + width / 2},
        {QStringLiteral("pointerY"), top + height / 2},
        {QStringLiteral("primaryLeft"), 0},
        {QStringLiteral("primaryTop"), 0},
        {QStringLiteral("primaryWidth"), 1024},
        {QStringLiteral("primaryHeight"), 768},
        {QStringLiteral("kind"), QStringLiteral("wayland")},
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("class"), QStringLiteral("org.example.notes")},
        {QStringLiteral("left"), left},
        {QStringLiteral("top"), top},
        {QStringLiteral("width"), width},
        {QStringLiteral("height"), height},
    };
}

// A report with no window under the pointer, so it carries no id, title or bounds. StartProgram
// sends it first: it breaks the compositor's silence without using up a window handle, and the
// first window reported later still gets :80000001.
QVariantMap DesktopReport() {
    return {
        {QStringLiteral("pointerX"), 1000},      {QStringLiteral("pointerY"), 700},
        {QStringLiteral("primaryLeft"), 0},      {QStringLiteral("primaryTop"), 0},
        {QStringLiteral("primaryWidth"), 1024},  {QStringLiteral("primaryHeight"), 768},
        {QStringLiteral("kind"), QStringLiteral("none")},
    };
}

class ProgramOnWayland : public ::testing::Test {
  protected:
    // The bus name is taken before any program starts, so the program finds an owner for it when
    // it looks.
    void SetUp() override {
        bus.EnableScreenReader();
        compositor = QDBusConnection::connectToBus(QString::fromStdString(bus.SessionAddress()),
                                                   QStringLiteral("test-compositor"));
        ASSERT_TRUE(compositor.registerService(kCompositorName));
    }

    // Starts the program; a compositor's part reports at once, as soon as
    // the program is on the bus, unless told to say nothing.
    void StartProgram(bool reportAtOnce = true) {
        // XDG_RUNTIME_DIR is the accessibility bus's directory here, not the one weston's socket
        // lies in. WAYLAND_DISPLAY therefore has to be the socket's full path; the bare socket
        // name would be looked up in the wrong directory.
        program = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_TEST_COMPOSITOR_PROGRAM},
            ProgramEnvironment(weston.Display(), runtime,
                               {"WAYLAND_DISPLAY=" + weston.SocketPath(),
                                "DBUS_SESSION_BUS_ADDRESS=" + bus.SessionAddress(),
                                "XDG_RUNTIME_DIR=" + bus.RuntimeDirectory()}),
            true);
        if (reportAtOnce) {
            // Report() does not wait for an answer, so a call sent before the program owns its
            // name would be lost without the test noticing.
            ASSERT_TRUE(WaitWithEvents([&] {
                return compositor.interface()
                    ->isServiceRegistered(QStringLiteral("example.quillmere.Quillmere"))
                    .value();
            })) << program->Stderr();
            Report(DesktopReport());
        }
        reader = std::make_unique<AtSpiReader>(bus.SessionAddress());
        const std::optional<Accessible> application = reader->WaitForApplication("Quillmere");
        ASSERT_TRUE(application) << "the program did not appear on the accessibility bus\n"
                                 << program->Stderr();
        // A failed ASSERT leaves only this method, not the test. Callers wrap StartProgram in
        // ASSERT_NO_FATAL_FAILURE, or they would go on with a null reader or an unset window.
        const std::optional<Accessible> frame = reader->FirstDescendant(*application, Role::Frame);
        ASSERT_TRUE(frame) << "the program's window is no frame";
        window = *frame;
    }

    // Qt keeps connections by name for the whole process. Without this, the next test's
    // connectToBus would get this test's connection back, to a bus that is gone.
    void TearDown() override { QDBusConnection::disconnectFromBus(compositor.name()); }

    // True from send() means the message was queued, not that the program has acted on it. Tests
    // have to wait for the effect.
    void Report(const QVariantMap& report) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("example.quillmere.Quillmere"),
            QStringLiteral("/example/quillmere/Quillmere"),
            QStringLiteral("example.quillmere.WindowReports1"), QStringLiteral("Report"));
        call << report;
        ASSERT_TRUE(compositor.send(call));
    }

    // Reads the lines afresh over AT-SPI at each call, so it can be polled. While the window has
    // no panel the result is empty, so check that before taking the first line.
    std::vector<QString> LineNames() {
        std::vector<QString> names;
        const std::optional<Accessible> panel = reader->FirstDescendant(window, Role::Panel);
        if (panel) {
            for (const Accessible& line : reader->Children(*panel)) {
                names.push_back(reader->Name(line));
            }
        }
        return names;
    }

    // The order of these members matters: weston needs the runtime directory and the bus needs
    // weston's display. Destruction runs backwards, so the reader and the program go before the
    // bus and the display they use.
    const RuntimeDirectory runtime;
    const WestonSession weston{runtime};
    AccessibilityBus bus{weston.Display()};
    QDBusConnection compositor{QString()};
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<AtSpiReader> reader;
    Accessible window;
};

TEST_F(ProgramOnWayland, DescribesTheWindowsTheCompositorReportsAsAWaylandWindowItself) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // Its own window is no X11 window: XWayland has none of it.
    XProbe probe(weston.Display());
    EXPECT_EQ(probe.FindViewableWindowOf(program->Pid()), XCB_WINDOW_NONE);
    // Made before any report: the screen XWayland has is the one told.
    EXPECT_EQ(reader->Name(window), QStringLiteral("Screen area 1024x768 To 800x600"));

    // 300 characters, to go past the limit of a caption line. "Caption: " takes 9 and 246 of the
    // title follow, 255 together. The limit counts characters, not UTF-8 bytes, of which a
    // Cyrillic letter takes two.
    QString cyrillic;
    for (int i = 0; i < 30; ++i) {
        cyrillic += QStringLiteral("Съешь ещё ");  // ten characters
    }
    struct Row {
        const char* Case;
        QVariantMap Report;
        std::vector<QString> Lines;
    };
    // The rows build on each other and must stay in this order. Handles are given out by id as
    // windows are first seen: {a} gets :80000001, {b} gets :80000002, and {a} keeps its first one
    // when it returns.
    const Row rows[] = {
        {"a Wayland window",
         WindowReport(QStringLiteral("{a}"), QStringLiteral("Notes"), 100, 120, 400, 300),
         {QStringLiteral("Caption: Notes"),
          QStringLiteral("Class: org.example.notes, Handle :80000001"),
          QStringLiteral("Size: 400x300")}},
        {"300 Cyrillic characters",
         WindowReport(QStringLiteral("{b}"), cyrillic, 50, 60, 640, 200),
         {QStringLiteral("Caption: ") + cyrillic.left(246),
          QStringLiteral("Class: org.example.notes, Handle :80000002"),
          QStringLiteral("Size: 640x200")}},
        {"the first window again, under its own handle",
         WindowReport(QStringLiteral("{a}"), QStringLiteral("Notes"), 100, 120, 400, 300),
         {QStringLiteral("Caption: Notes"),
          QStringLiteral("Class: org.example.notes, Handle :80000001"),
          QStringLiteral("Size: 400x300")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        Report(row.Report);
        // Compares all the lines at once, so a mixture of the previous row's lines and the new
        // ones does not pass.
        EXPECT_TRUE(WaitWithEvents([&] { return LineNames() == row.Lines; }))
            << (LineNames().empty() ? std::string("no lines") : LineNames()[0].toStdString());
        // The miniature's description has to begin with the title's first 20 characters; a shorter
        // title such as "Notes" is compared whole.
        const std::optional<Accessible> miniature =
            reader->FirstDescendant(window, Role::Image, QStringLiteral("Miniature"));
        ASSERT_TRUE(miniature);
        EXPECT_TRUE(reader->Description(*miniature)
                        .startsWith(row.Report.value(QStringLiteral("title")).toString().left(20)))
            << reader->Description(*miniature).toStdString();
    }
    // Going over to XWayland would have printed a notice, so an empty stderr also shows that the
    // binding held through all rows.
    EXPECT_EQ(program->Stderr(), "");
}

// Blank lines for good would be worse than X11 programs only: a part that
// says nothing is given up, and XWayland answers.
TEST_F(ProgramOnWayland, ACompositorPartThatSaysNothingGivesWayToXWaylandWithTheNotice) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(false));
    // The program waits 3 s for a first report before it gives up, so this wait has to be well
    // above that.
    ASSERT_TRUE(WaitWithEvents(
        [&] {
            return !LineNames().empty() &&
                   LineNames()[0] == QStringLiteral("Wayland: only X11 programs are described");
        },
        20s))
        << program->Stderr();
    const std::string said = program->Stderr();
    // rfind with position 0 matches only at the very start, which makes this a prefix check: the
    // two messages must come first and in this order, while the rest of the second is left open.
    EXPECT_EQ(said.rfind("quillmere: the test binding cannot start: the test's compositor sent "
                         "nothing within 3 s of the program's start; going on through "
                         "XWayland\nquillmere: this is a Wayland session: only X11 programs",
                         0),
              0u)
        << said;
    // The program's name is gone from the bus with the binding; the
    // compositor, come late, is not heard.
    EXPECT_FALSE(compositor.interface()
                     ->isServiceRegistered(QStringLiteral("example.quillmere.Quillmere"))
                     .value());
    EXPECT_EQ(program->WaitForExit(0ms), -1);
}

}  // namespace
}  // namespace quillmere::testing
