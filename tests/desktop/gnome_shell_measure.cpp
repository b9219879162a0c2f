// Not a test: measures the GNOME Shell extension in a headless shell (see
// the README). Prints
//  - the time from a pointer move to the report of the new window, median
//    and 90th percentile over 60 window changes;
//  - the shell's processor time over 1,000 pointer moves, with and without
//    the extension;
//  - the program's processor time over 30 s with the pointer resting, when
//    given the program's path.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnectionInterface>

#include "child_process.h"
#include "gnome_shell_session.h"
#include "report_sink.h"

namespace {

using namespace quillmere::testing;
using Clock = std::chrono::steady_clock;

// User and system time of a process, in seconds.
double ProcessorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) {
        rest >> field;
    }
    long long user = 0;
    long long system = 0;
    rest >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::unique_ptr<ChildProcess> ShowWindow(GnomeShellSession& session) {
    auto window = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUILLMERE_XDG_TEST_WINDOW, "1000", "900", "Measured",
                                 "example.quillmere.Measured"},
        session.Environment(), true);
    WaitUntil([&] { return window->Stdout().find("shown") != std::string::npos; });
    return window;
}

// Sweeps across the window's edges, 1,000 moves of 11 pixels.
double ShellSecondsOverMoves(GnomeShellSession& session) {
    const double before = ProcessorSeconds(session.ShellPid());
    int x = 60;
    int step = 11;
    for (int i = 0; i < 1000; ++i) {
        if (x + step < 10 || x + step > 1260) {
            step = -step;
        }
        x += step;
        session.MovePointerTo(x, 528);
        QCoreApplication::processEvents();
    }
    return ProcessorSeconds(session.ShellPid()) - before;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    {
        GnomeShellSession session({.WithExtension = true, .WithXWayland = false});
        auto window = ShowWindow(session);
        ReportSink sink(session.Bus());
        sink.Own();
        sink.WaitFor([](const QVariantMap&) { return true; });
        std::vector<double> latencies;
        for (int i = 0; i < 60; ++i) {
            const bool onWindow = i % 2 == 0;
            const int x = onWindow ? 640 : 1270;
            const int y = onWindow ? 528 + i : 1015 - i;
            const auto start = Clock::now();
            session.MovePointerTo(x, y);
            if (sink.WaitFor([&](const QVariantMap& r) { return PointerIs(r, x, y); }).isEmpty()) {
                std::fprintf(stderr, "no report for a move\n");
                return 1;
            }
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(latencies.begin(), latencies.end());
        std::printf("move to report, 60 window changes: median %.1f ms, p90 %.1f ms\n",
                    latencies[latencies.size() / 2], latencies[latencies.size() * 9 / 10]);
        std::printf("shell, 1000 moves, extension reporting: %.2f s of processor time\n",
                    ShellSecondsOverMoves(session));

        if (argc > 1) {
            sink.Release();
            std::vector<std::string> environment = session.Environment();
            environment.push_back("QT_QPA_PLATFORM");
            ChildProcess program({argv[1]}, environment);
            WaitUntil(
                [&] {
                    return session.Bus()
                        .interface()
                        ->isServiceRegistered(QStringLiteral("example.quillmere.Quillmere"))
                        .value();
                },
                std::chrono::seconds(30));
            std::this_thread::sleep_for(std::chrono::seconds(5));
            const double before = ProcessorSeconds(program.Pid());
            std::this_thread::sleep_for(std::chrono::seconds(30));
            std::printf("program, 30 s with the pointer resting: %.2f s of processor time\n",
                        ProcessorSeconds(program.Pid()) - before);
        }
    }
    {
        GnomeShellSession session({.WithExtension = false, .WithXWayland = false});
        auto window = ShowWindow(session);
        std::printf("shell, 1000 moves, no extension: %.2f s of processor time\n",
                    ShellSecondsOverMoves(session));
    }
    return 0;
}
