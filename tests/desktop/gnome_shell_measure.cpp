// Figures for the GNOME Shell binding, measured in a headless shell of its
// own (see the README):
//
//   quillmere_gnome_shell_measure extension
//       the time from a pointer move to the report of the new window
//       reaching a stand-in for the program that the extension has
//       accepted, median and 90th percentile over 60 window changes; and
//       the shell's processor time over 1,000 pointer moves, the extension
//       reporting to that program and without it, for moves that jump
//       between two windows and the desktop and for moves in small steps.
//
//   quillmere_gnome_shell_measure program PROGRAM
//       the time from a pointer move to the program's caption line naming
//       the new window, as a screen reader reads it, over 60 window changes;
//       and the program's processor time over 30 s with the pointer resting.
//
// Processor time is read from /proc (all threads), so that a machine shared
// with other work disturbs it less than time on the clock would.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "caption_latency.h"
#include "child_process.h"
#include "gnome_shell_session.h"
#include "process_time.h"
#include "report_sink.h"
#include "stand_in.h"
#include "x11_accessibility_reader.h"

namespace {

using namespace quillmere::testing;
using Clock = std::chrono::steady_clock;

std::unique_ptr<ChildProcess> ShowWindow(GnomeShellSession& session, int width, int height,
                                         const std::string& title) {
    auto window = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUILLMERE_XDG_TEST_WINDOW, std::to_string(width),
                                 std::to_string(height), title, "example.quillmere.Measured"},
        session.Environment(), true);
    WaitUntil([&] { return window->Stdout().find("shown") != std::string::npos; });
    return window;
}

// A thousand moves that jump between the window in the middle and the
// desktop around it, and a thousand in steps of 4 pixels to and fro
// across it.
std::vector<std::pair<int, int>> Moves(bool jumping) {
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < 1000; ++i) {
        if (jumping) {
            moves.push_back({100 + (i * 37) % 1080, 300 + (i * 13) % 400});
        } else {
            const int step = i % 250;
            moves.push_back({(i / 250) % 2 == 0 ? 100 + step * 4 : 1100 - step * 4, 500 + i % 20});
        }
    }
    return moves;
}

double ShellMillisecondsOverMoves(GnomeShellSession& session,
                                  const std::vector<std::pair<int, int>>& moves) {
    const double before = ProcessorMilliseconds(session.ShellPid());
    for (const auto& [x, y] : moves) {
        session.MovePointerTo(x, y);
    }
    return ProcessorMilliseconds(session.ShellPid()) - before;
}

int MeasureExtension() {
    GnomeShellSession session(
        {.WithExtension = true, .WithXWayland = false, .Programs = {QUILLMERE_STAND_IN_PROGRAM}});
    session.MovePointerTo(1270, 1015);
    auto window = ShowWindow(session, 600, 400, "Measured");
    StandIn program(QUILLMERE_STAND_IN_PROGRAM, {"--out-of-the-way"}, session.Environment());
    if (program.WaitFor([](const QVariantMap&) { return true; }).isEmpty()) {
        std::fprintf(stderr, "the extension did not accept the stand-in:\n%s\n",
                     session.ShellLog().c_str());
        return 1;
    }
    std::vector<double> latencies;
    for (int i = 0; i < 60; ++i) {
        const bool onWindow = i % 2 == 0;
        const int x = onWindow ? 640 : 1270;
        const int y = onWindow ? 528 + i : 1015 - i;
        program.Forget();
        const auto start = Clock::now();
        session.MovePointerTo(x, y);
        if (program.WaitFor([&](const QVariantMap& r) { return PointerIs(r, x, y); }).isEmpty()) {
            std::fprintf(stderr, "no report for a move\n");
            return 1;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("extension report latency over 60 window changes: median %.1f ms, p90 %.1f ms\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.9));

    // Without the extension is the same shell with the extension disabled,
    // so that nothing else differs; enabled again, it has accepted the
    // stand-in once it reports.
    const QString uuid = QStringLiteral(QUILLMERE_GNOME_EXTENSION_UUID);
    auto enable = [&](bool on) {
        program.Forget();
        session.EnableExtension(uuid, on);
        if (on && program.WaitFor([](const QVariantMap&) { return true; }).isEmpty()) {
            throw std::runtime_error("the extension enabled again reported nothing");
        }
    };
    for (const bool jumping : {true, false}) {
        const auto moves = Moves(jumping);
        std::vector<double> with;
        std::vector<double> without;
        std::size_t reports = 0;
        for (int round = 0; round < 5; ++round) {
            enable(false);
            without.push_back(ShellMillisecondsOverMoves(session, moves));
            enable(true);
            const std::size_t before = program.Reports().size();
            with.push_back(ShellMillisecondsOverMoves(session, moves));
            program.Settle();
            reports += program.Reports().size() - before;
        }
        std::printf(
            "shell processor time for 1000 pointer moves %s (%zu reports a round), median of 5 "
            "rounds: %.0f ms without the extension, %.0f ms with it reporting (%.2fx)\n",
            jumping ? "jumping between the window and the desktop" : "in small steps", reports / 5,
            Percentile(without, 0.5), Percentile(with, 0.5),
            Percentile(with, 0.5) / Percentile(without, 0.5));
        std::fflush(stdout);
    }
    return 0;
}

int MeasureProgram(const std::string& given) {
    // The extension compares the program a process runs with the listed
    // ones by their full paths.
    const std::string executable = std::filesystem::canonical(given).string();
    GnomeShellSession session(
        {.WithExtension = true, .WithXWayland = false, .Programs = {executable}});
    session.MovePointerTo(1270, 1015);
    // One window left of the middle, one right: new windows are centred,
    // so the second covers the first's right half, and each keeps a part
    // of its own.
    auto left = ShowWindow(session, 900, 500, "Left");
    auto right = ShowWindow(session, 400, 300, "Right");
    std::vector<std::string> environment = session.Environment();
    environment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    ChildProcess quillmere({executable}, environment, true);
    AtSpiReader reader("unix:path=" + session.Directory() + "/session-bus");
    const std::optional<Accessible> caption = CaptionLine(reader, QStringLiteral("Quillmere"));
    if (!caption) {
        std::fprintf(stderr, "the program did not appear: %s\n", quillmere.Stderr().c_str());
        return 1;
    }
    // The program's own window is centred too, and kept above: the points
    // lie left of it on the left window and below it on the right one.
    const auto found = CaptionLatencies(
        reader, *caption, 60,
        [&](int i) {
            session.MovePointerTo(i % 2 == 0 ? 220 + i : 640 + i, i % 2 == 0 ? 400 : 660);
        },
        [](int i) {
            return i % 2 == 0 ? QStringLiteral("Caption: Left") : QStringLiteral("Caption: Right");
        });
    if (!found) {
        std::fprintf(stderr, "the program did not follow the pointer: %s\n",
                     quillmere.Stderr().c_str());
        return 1;
    }
    std::printf(
        "program latency, pointer move to the caption line read over AT-SPI, %zu window "
        "changes: median %.1f ms, p90 %.1f ms\n",
        found->size(), Percentile(*found, 0.5), Percentile(*found, 0.9));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double before = ProcessorMilliseconds(quillmere.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::printf("program processor time over 30 s with the pointer resting: %.0f ms\n",
                ProcessorMilliseconds(quillmere.Pid()) - before);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "extension") {
        return MeasureExtension();
    }
    if (mode == "program" && argc > 2) {
        return MeasureProgram(argv[2]);
    }
    std::fprintf(stderr, "usage: %s extension | program PROGRAM\n", argv[0]);
    return 2;
}
