// Figures for the KWin binding, measured in a headless KWin of its own:
//
//   quillmere_kwin_measure script
//       the time from a pointer move to the script's report reaching a
//       stand-in for the program, over 60 window changes (median and 90th
//       percentile), and KWin's own processor time over 1,000 pointer moves
//       without the script and with it.
//
// Processor time is read from /proc (all threads), so that a machine shared
// with other work disturbs it less than time on the clock would.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "desktop/kwin_side.h"
#include "kwin_fake_pointer.h"
#include "kwin_session.h"
#include "window_report_receiver.h"
#include "x11_test_client.h"

namespace {

using namespace quillmere;
using namespace quillmere::testing;
using Clock = std::chrono::steady_clock;

double ProcessorMilliseconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds) {
            total += nanoseconds / 1e6;
        }
    }
    return total;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// Moves over two windows and the desktop between them, every move a change.
std::vector<std::pair<int, int>> ChangingMoves(int count) {
    const std::pair<int, int> places[] = {{200, 300}, {640, 300}, {1000, 300}};
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < count; ++i) {
        moves.push_back({places[i % 3].first + i % 7, places[i % 3].second});
    }
    return moves;
}

// Processor time KWin spends on a thousand moves across the windows.
double KWinMillisecondsForMoves(KWinSession& session, KWinFakePointer& pointer,
                                WindowReportReceiver& receiver) {
    const double before = ProcessorMilliseconds(session.KWinPid());
    for (int i = 0; i < 1000; ++i) {
        pointer.MoveTo(100 + (i * 37) % 1000, 200 + (i * 13) % 200);
    }
    const double spent = ProcessorMilliseconds(session.KWinPid()) - before;
    receiver.Settle();
    return spent;
}

int MeasureScript() {
    KWinSession session;
    WindowReportReceiver receiver(session.SessionAddress(), 1);
    KWinFakePointer pointer(session.WaylandSocket());
    TestClient x(session.XDisplay());
    x.CreateManaged({100, 100, 400, 500}, "Left", "Measure");
    x.CreateManaged({900, 100, 1200, 500}, "Right", "Measure");
    x.Sync();

    // Once KWin has settled after start-up; then rounds with and without
    // the script take turns, so that both see the same load on the machine.
    KWinMillisecondsForMoves(session, pointer, receiver);
    auto side = MakeKWinSideWithScript(receiver.Bus(), QUILLMERE_KWIN_SCRIPT);
    std::vector<double> without;
    std::vector<double> with;
    for (int round = 0; round < 5; ++round) {
        without.push_back(KWinMillisecondsForMoves(session, pointer, receiver));
        const std::size_t before = receiver.Reports().size();
        side->Start();
        receiver.WaitFor([&] { return receiver.Reports().size() > before; });
        with.push_back(KWinMillisecondsForMoves(session, pointer, receiver));
        side->Stop();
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
    std::printf(
        "KWin processor time for 1000 pointer moves, median of 5 rounds: %.0f ms without the "
        "script, %.0f ms with it\n",
        Percentile(without, 0.5), Percentile(with, 0.5));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "script") {
        return MeasureScript();
    }
    std::fprintf(stderr, "usage: %s script\n", argv[0]);
    return 2;
}
