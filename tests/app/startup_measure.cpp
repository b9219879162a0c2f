// Start-up time, processor time and resident memory of programs on a fresh
// Xvfb with openbox, taking turns so that both see the same conditions.
// Start-up ends when the window manager shows the program's window; the
// processor time is the program's own up to then.
// Usage: quillmere_startup_measure RUNS PROGRAM...
#include <algorithm>
#include <chrono>
#include <cstdio>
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
    const RuntimeDirectory runtime;
    const std::vector<std::string> environment = ProgramEnvironment(session.Name(), runtime);

    std::map<std::string, std::vector<Sample>> samples;
    for (int run = 0; run < runs; ++run) {
        for (const std::string& program : programs) {
            const auto start = Clock::now();
            ChildProcess child({program}, environment);
            xcb_window_t client = XCB_WINDOW_NONE;
            const bool shown = WaitUntil(
                [&] {
                    client = probe.FindClientOf(child.Pid());
                    return client != XCB_WINDOW_NONE && probe.IsViewable(client);
                },
                std::chrono::seconds(20), std::chrono::milliseconds(1));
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
