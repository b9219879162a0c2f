// What the binding costs against Xvfb with openbox, beside one bare
// QueryPointer round trip measured in the same run. The counter round_trips
// is the binding's own count of replies it had to wait for, per iteration.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/x11_desktop.h"
#include "x11_test_client.h"
#include "x11_test_display.h"

namespace quillmere::testing {
namespace {

using namespace std::string_literals;

// A framed dialog with a button, a second framed window beside it, and a
// window that draws its own decorations with a shadow, as GTK does.
struct Scene {
    TestDisplay Display{WindowManager::Openbox};
    TestClient Client{Display.Name()};
    X11Desktop Desktop{Display.Name(), nullptr};
    xcb_window_t Dialog = Client.CreateManaged({200, 200, 500, 400}, "Dialog", "dialog\0Dialog\0"s);
    xcb_window_t Button = Client.CreateChild(Dialog, {20, 30, 95, 53}, 2);
    xcb_window_t Other = Client.CreateManaged({700, 200, 900, 400}, "Other", "other\0Other\0"s);
    xcb_window_t Csd = MakeCsd(Client);

    static xcb_window_t MakeCsd(TestClient& client) {
        const xcb_window_t window =
            client.CreateManaged({900, 500, 1200, 700}, "Drawn", "drawn\0Drawn\0"s);
        const std::uint32_t margin[] = {26, 26, 23, 29};
        client.SetProperty(window, "_GTK_FRAME_EXTENTS", "CARDINAL", 32,
                           {reinterpret_cast<const char*>(margin), sizeof margin});
        return window;
    }
};

std::unique_ptr<Scene> scene;

enum Place { OverClient, OverChild, OverTitleBar, OverDesktop, OverCsd };

TPoint PointOf(Place place) {
    const TRect inside = scene->Client.InsideArea(scene->Dialog);
    switch (place) {
        case OverClient:
            return {inside.Left + 200, inside.Top + 100};
        case OverChild:
            return {inside.Left + 40, inside.Top + 40};
        case OverTitleBar:
            return {
                inside.Left + 150,
                inside.Top - static_cast<int>(scene->Client.FrameExtents(scene->Dialog)[2]) / 2};
        case OverCsd: {
            const TRect drawn = scene->Client.InsideArea(scene->Csd);
            return {drawn.Left + 100, drawn.Top + 100};
        }
        case OverDesktop:
            break;
    }
    return {1000, 900};
}

void ReportRoundTrips(benchmark::State& state, std::uint64_t trips) {
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(trips), benchmark::Counter::kAvgIterations);
}

void CountRoundTrips(benchmark::State& state, std::uint64_t before) {
    ReportRoundTrips(state, scene->Desktop.RoundTrips() - before);
}

// One poll, timed, after a set-up that ran with the timing paused; returns
// the round trips it made.
std::uint64_t TimedPoll(benchmark::State& state) {
    X11Desktop& desktop = scene->Desktop;
    const std::uint64_t before = desktop.RoundTrips();
    state.ResumeTiming();
    benchmark::DoNotOptimize(desktop.WindowFromPoint(desktop.GetCursorPos()));
    return desktop.RoundTrips() - before;
}

void BM_BareQueryPointer(benchmark::State& state) {
    xcb_connection_t* connection = scene->Client.Raw();
    for (auto _ : state) {
        std::free(xcb_query_pointer_reply(
            connection, xcb_query_pointer(connection, scene->Client.Root()), nullptr));
    }
}
BENCHMARK(BM_BareQueryPointer);

// The tracker's poll while the pointer rests: GetCursorPos and
// WindowFromPoint.
void BM_IdlePoll(benchmark::State& state) {
    const TPoint point = PointOf(static_cast<Place>(state.range(0)));
    scene->Client.MovePointer(point.X, point.Y);
    X11Desktop& desktop = scene->Desktop;
    desktop.WindowFromPoint(desktop.GetCursorPos());
    const std::uint64_t before = desktop.RoundTrips();
    for (auto _ : state) {
        benchmark::DoNotOptimize(desktop.WindowFromPoint(desktop.GetCursorPos()));
    }
    CountRoundTrips(state, before);
}
BENCHMARK(BM_IdlePoll)
    ->ArgName("over")
    ->Arg(OverClient)
    ->Arg(OverChild)
    ->Arg(OverTitleBar)
    ->Arg(OverDesktop)
    ->Arg(OverCsd);

// The poll that arrives on another framed window whose frame is known: the
// pointer goes back and forth between the two windows.
void BM_PollOnArrival(benchmark::State& state) {
    const TRect other = scene->Client.InsideArea(scene->Other);
    const TPoint points[] = {PointOf(OverClient), {other.Left + 50, other.Top + 50}};
    std::uint64_t trips = 0;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene->Client.MovePointer(points[next].X, points[next].Y);
        next = 1 - next;
        trips += TimedPoll(state);
    }
    ReportRoundTrips(state, trips);
}
BENCHMARK(BM_PollOnArrival);

// The poll that arrives on a window framed since the last poll, whose frame
// has to be learned.
void BM_PollOnArrivalAtNewFrame(benchmark::State& state) {
    TestClient maker(scene->Display.Name());
    xcb_window_t shown = XCB_WINDOW_NONE;
    std::uint64_t trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const xcb_window_t previous = shown;
        shown = maker.CreateManaged({300, 600, 500, 800}, "New", "new\0New\0"s);
        if (previous != XCB_WINDOW_NONE) {
            maker.Destroy(previous);
        }
        maker.MovePointer(400, 700);
        trips += TimedPoll(state);
    }
    ReportRoundTrips(state, trips);
}
BENCHMARK(BM_PollOnArrivalAtNewFrame)->Iterations(50);

// What the tracker reads of a window it accepts, once the poll has found it
// under the pointer.
void BM_FullRead(benchmark::State& state) {
    X11Desktop& desktop = scene->Desktop;
    const TPoint point = PointOf(static_cast<Place>(state.range(0)));
    scene->Client.MovePointer(point.X, point.Y);
    const HWND window = desktop.WindowFromPoint(desktop.GetCursorPos());
    const std::uint64_t before = desktop.RoundTrips();
    for (auto _ : state) {
        benchmark::DoNotOptimize(desktop.GetWindowRect(window));
        benchmark::DoNotOptimize(desktop.GetWindowTextA(window, DesktopQueries::kTextCapacity));
        benchmark::DoNotOptimize(desktop.GetClassNameA(window, DesktopQueries::kTextCapacity));
    }
    CountRoundTrips(state, before);
}
BENCHMARK(BM_FullRead)->ArgName("of")->Arg(OverClient)->Arg(OverChild)->Arg(OverCsd);

}  // namespace
}  // namespace quillmere::testing

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    quillmere::testing::scene = std::make_unique<quillmere::testing::Scene>();
    benchmark::RunSpecifiedBenchmarks();
    quillmere::testing::scene.reset();
    benchmark::Shutdown();
    return 0;
}
