// Start-up time, processor time and resident memory of programs on a fresh
// Xvfb with openbox, taking turns so that both see the same conditions.
// Start-up ends when the window manager shows the program's window; the
// processor time is the program's own up to then.
// Usage: quillmere_startup_measure RUNS PROGRAM...
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "program_environment.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace {

using namespace quillmere::testing;
using Clock = std::chrono::steady_clock;

// A field of /proc/PID/status in kilobytes, such as VmRSS.
long StatusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    long value = -1;
    while (status >> name) {
        if (name == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// Time the process has spent on a processor so far, all its threads
// together: less disturbed than the time on the clock when the machine is
// shared, though the X server's and the window manager's part is missing.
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

struct Sample {
    double StartMilliseconds;
    double ProcessorMilliseconds;
    long RssKilobytes;
};

// Looks when a window is mapped on the root or the root's properties change
// (the window manager's client list among them), and every few milliseconds
// for what the root does not see: asking all the time would keep the X server
// busy with the probe while the program waits on it.
bool WaitUntilShown(XProbe& probe, pid_t pid) {
    constexpr auto kLookAnyway = std::chrono::milliseconds(5);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        const xcb_window_t client = probe.FindClientOf(pid);
        if (client != XCB_WINDOW_NONE && probe.IsViewable(client)) {
            return true;
        }
        if (Clock::now() > deadline) {
            return false;
        }
        bool look = false;
        while (!look) {
            pollfd events{xcb_get_file_descriptor(probe.Raw()), POLLIN, 0};
            if (poll(&events, 1, static_cast<int>(kLookAnyway.count())) <= 0) {
                break;
            }
            while (xcb_generic_event_t* event = xcb_poll_for_event(probe.Raw())) {
                const std::uint8_t type = event->response_type & 0x7F;
                look = look || type == XCB_MAP_NOTIFY || type == XCB_PROPERTY_NOTIFY;
                std::free(event);
            }
        }
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::stoi(argv[1]);
    const std::vector<std::string> programs(argv + 2, argv + argc);

    TestDisplay session(WindowManager::Openbox, 1, 1024, 768);
    XProbe probe(session.Name());
    probe.MovePointer(0, 0);
    const std::uint32_t rootEvents =
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(probe.Raw(), probe.Root(), XCB_CW_EVENT_MASK, &rootEvents);
    probe.Sync();
    const RuntimeDirectory runtime;
    const std::vector<std::string> environment = ProgramEnvironment(session.Name(), runtime);

    std::map<std::string, std::vector<Sample>> samples;
    for (int run = 0; run < runs; ++run) {
        for (const std::string& program : programs) {
            const auto start = Clock::now();
            ChildProcess child({program}, environment);
            const bool shown = WaitUntilShown(probe, child.Pid());
            const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
            const double processor = ProcessorMilliseconds(child.Pid());
            if (!shown) {
                std::fprintf(stderr, "%s showed no window\n", program.c_str());
                return 1;
            }
            // Let it settle: fonts, the first paint, the first ticks.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            samples[program].push_back(
                {elapsed.count(), processor, StatusKilobytes(child.Pid(), "VmRSS")});
        }
    }

    std::printf("%-50s %8s %8s %8s %8s %10s\n", "program", "start ms", "min", "max", "cpu ms",
                "RSS KiB");
    for (const std::string& program : programs) {
        std::vector<double> times;
        std::vector<double> processor;
        std::vector<double> rss;
        for (const Sample& sample : samples[program]) {
            times.push_back(sample.StartMilliseconds);
            processor.push_back(sample.ProcessorMilliseconds);
            rss.push_back(static_cast<double>(sample.RssKilobytes));
        }
        std::printf("%-50s %8.1f %8.1f %8.1f %8.1f %10.0f\n", program.c_str(), Median(times),
                    *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), Median(processor), Median(rss));
    }
    return 0;
}
