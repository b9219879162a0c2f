// Figures for the KWin binding, measured in a headless KWin of its own:
//
//   quillmere_kwin_measure script
//       the time from a pointer move to the script's report reaching a
//       stand-in for the program, over 60 window changes (median and 90th
//       percentile), and KWin's own processor time over 1,000 pointer moves
//       without the script and with it: moves that jump between two windows
//       and the desktop, most of them a change, and moves in small steps
//       across the screen, as a hand moves a mouse, a few of them a change.
//
//   quillmere_kwin_measure program PROGRAM
//       the time from a pointer move to the program's caption line naming
//       the new window, as a screen reader reads it, over 60 window
//       changes; and the program's processor time over 30 s with the
//       pointer resting, under KWin and on X11 (Xvfb with openbox).
//
// Processor time is read from /proc (all threads), so that a machine shared
// with other work disturbs it less than time on the clock would.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

#include "caption_latency.h"
#include "child_process.h"
#include "desktop/kwin_side.h"
#include "kwin_fake_pointer.h"
#include "kwin_session.h"
#include "process_time.h"
#include "program_environment.h"
#include "window_report_receiver.h"
#include "x11_accessibility_bus.h"
#include "x11_accessibility_reader.h"
#include "x11_test_client.h"
#include "x11_test_display.h"

namespace {

using namespace quillmere;
using namespace quillmere::testing;
using Clock = std::chrono::steady_clock;


// Moves over two windows and the desktop between them, every move a change.
std::vector<std::pair<int, int>> ChangingMoves(int count) {
    const std::pair<int, int> places[] = {{200, 300}, {640, 300}, {1000, 300}};
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < count; ++i) {
        moves.push_back({places[i % 3].first + i % 7, places[i % 3].second});
    }
    return moves;
}

// A thousand moves that jump about two windows and the desktop between.
std::vector<std::pair<int, int>> JumpingMoves() {
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < 1000; ++i) {
        moves.push_back({100 + (i * 37) % 1000, 200 + (i * 13) % 200});
    }
    return moves;
}

// A thousand moves of 4 to 5 pixels, to and fro across both windows.
std::vector<std::pair<int, int>> SweepingMoves() {
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < 1000; ++i) {
        const int step = i % 250;
        const int x = (i / 250) % 2 == 0 ? 50 + step * 5 : 1300 - step * 5;
        moves.push_back({x, 250 + (i % 20)});
    }
    return moves;
}

// Processor time KWin spends on the moves.
double KWinMillisecondsForMoves(KWinSession& session, KWinFakePointer& pointer,
                                WindowReportReceiver& receiver,
                                const std::vector<std::pair<int, int>>& moves) {
    const double before = ProcessorMilliseconds(session.KWinPid());
    for (const auto& [x, y] : moves) {
        pointer.MoveTo(x, y);
    }
    const double spent = ProcessorMilliseconds(session.KWinPid()) - before;
    receiver.Settle();
    return spent;
}

int MeasureScript() {
    KWinSession session;
    WindowReportReceiver receiver(session.SessionAddress());
    KWinFakePointer pointer(session.WaylandSocket());
    TestClient x(session.XDisplay());
    x.CreateManaged({100, 100, 400, 500}, "Left", "Measure");
    x.CreateManaged({900, 100, 1200, 500}, "Right", "Measure");
    x.Sync();

    // Once KWin has settled after start-up; then rounds with and without
    // the script take turns, so that both see the same load on the machine.
    KWinMillisecondsForMoves(session, pointer, receiver, JumpingMoves());
    setenv("XDG_RUNTIME_DIR", session.RuntimeDirectory().c_str(), 1);
    auto side = MakeKWinSide(receiver.Bus());
    const struct {
        const char* Name;
        std::vector<std::pair<int, int>> Moves;
    } patterns[] = {{"jumping between windows", JumpingMoves()},
                    {"in small steps", SweepingMoves()}};
    for (const auto& pattern : patterns) {
        std::vector<double> without;
        std::vector<double> with;
        std::size_t reports = 0;
        for (int round = 0; round < 5; ++round) {
            without.push_back(KWinMillisecondsForMoves(session, pointer, receiver, pattern.Moves));
            const std::size_t before = receiver.Reports().size();
            side->Start();
            receiver.WaitFor([&] { return receiver.Reports().size() > before; });
            const std::size_t started = receiver.Reports().size();
            with.push_back(KWinMillisecondsForMoves(session, pointer, receiver, pattern.Moves));
            reports = receiver.Reports().size() - started;
            side->Stop();
        }
        std::printf(
            "KWin processor time for 1000 pointer moves %s (%zu reports), median of 5 rounds: "
            "%.0f ms without the script, %.0f ms with it (%.2fx)\n",
            pattern.Name, reports, Percentile(without, 0.5), Percentile(with, 0.5),
            Percentile(with, 0.5) / Percentile(without, 0.5));
        std::fflush(stdout);
    }
    side->Start();
    receiver.WaitFor([&] { return !receiver.Reports().empty(); });

    std::vector<double> latencies;
    for (const auto& [px, py] : ChangingMoves(60)) {
        const std::size_t before = receiver.Reports().size();
        const auto start = Clock::now();
        pointer.MoveTo(px, py);
        if (!receiver.WaitFor([&] { return receiver.Reports().size() > before; })) {
            std::fprintf(stderr, "no report after a move to %d, %d\n", px, py);
            return 1;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    side->Stop();

    std::printf("script report latency over %zu window changes: median %.2f ms, p90 %.2f ms\n",
                latencies.size(), Percentile(latencies, 0.5), Percentile(latencies, 0.9));
    return 0;
}


double IdleMilliseconds(pid_t pid) {
    const double before = ProcessorMilliseconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return ProcessorMilliseconds(pid) - before;
}

int MeasureProgram(const std::string& program) {
    AccessibilityBus accessibility("");
    KWinSession session(accessibility.SessionAddress(),
                        {{"quillmere", 800, 40}, {"quillmere-test-window", 100, 100}});
    {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusConnection bus = QDBusConnection::connectToBus(
            QString::fromStdString(session.SessionAddress()), QStringLiteral("activation"));
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        update << QVariant::fromValue(QMap<QString, QString>{
            {QStringLiteral("DISPLAY"), QString::fromStdString(session.XDisplay())}});
        bus.call(update, QDBus::Block, 5000);
    }
    accessibility.EnableScreenReader();
    KWinFakePointer pointer(session.WaylandSocket());
    TestClient x(session.XDisplay());
    x.CreateManaged({600, 100, 900, 300}, "X11", "Measure");
    std::vector<std::string> windowEnvironment = session.ClientEnvironment();
    windowEnvironment.push_back("DISPLAY");
    ChildProcess native({QUILLMERE_WAYLAND_TEST_WINDOW, "Native", "300", "200"}, windowEnvironment,
                        true);
    WaitUntil([&] { return native.Stdout().find("shown") != std::string::npos; });
    pointer.MoveTo(1200, 1000);

    std::vector<std::string> environment = session.ClientEnvironment();
    environment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    ChildProcess quillmere({program}, environment, true);
    AtSpiReader reader(accessibility.SessionAddress());
    const std::optional<Accessible> caption = CaptionLine(reader, QStringLiteral("Quillmere"));
    if (!caption) {
        std::fprintf(stderr, "the program did not appear: %s\n", quillmere.Stderr().c_str());
        return 1;
    }
    const auto found = CaptionLatencies(
        reader, *caption, 60,
        [&](int i) { pointer.MoveTo(i % 2 == 0 ? 150 + i : 650 + i, 150); },
        [](int i) { return i % 2 == 0 ? QStringLiteral("Caption: Native") : QStringLiteral("Caption: X11"); });
    if (!found) {
        std::fprintf(stderr, "the program did not follow the pointer\n");
        return 1;
    }
    const std::vector<double>& latencies = *found;
    std::printf(
        "program latency, pointer move to the caption line read over AT-SPI, %zu window "
        "changes: median %.1f ms, p90 %.1f ms\n",
        latencies.size(), Percentile(latencies, 0.5), Percentile(latencies, 0.9));

    const double onKWin = IdleMilliseconds(quillmere.Pid());

    TestDisplay display(WindowManager::Openbox);
    RuntimeDirectory runtime;
    ChildProcess onX11Program({program}, ProgramEnvironment(display.Name(), runtime), true);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double onX11 = IdleMilliseconds(onX11Program.Pid());
    std::printf(
        "program processor time over 30 s with the pointer resting: %.0f ms under KWin, "
        "%.0f ms on X11 (Xvfb, openbox)\n",
        onKWin, onX11);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "script") {
        return MeasureScript();
    }
    if (mode == "program" && argc > 2) {
        return MeasureProgram(argv[2]);
    }
    std::fprintf(stderr, "usage: %s script | program PROGRAM\n", argv[0]);
    return 2;
}
