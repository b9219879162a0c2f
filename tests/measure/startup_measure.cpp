// Start-up time, processor time and resident memory of programs on a fresh
// Xvfb with openbox, taking turns so that both see the same conditions.
// Two moments are timed from the start: when the window manager shows the
// program's window (its map), and when the window's inside first shows at
// least 90 per cent of the dark pixels (text, lines, edges) that it shows
// 1.5 s after its map: the first picture a person can read. The processor
// time is the program's own up to the map.
// Usage: quillmere_startup_measure RUNS PROGRAM...
#include <poll.h>
#include <xcb/damage.h>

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
#include <utility>
#include <vector>

#include "child_process.h"
#include "desktop/x11_connection.h"
#include "process_time.h"
#include "program_environment.h"
#include "support/readable_picture.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace {

using namespace quillmere::testing;
using quillmere::x11::Reply;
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

struct Sample {
    double MapMilliseconds;
    double PictureMilliseconds;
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

// The root watched for drawing: each time something is drawn on the screen
// the area is read again, so that no picture is missed and the X server is
// not kept busy reading an unchanged screen.
class DrawingWatch {
  public:
    explicit DrawingWatch(XProbe& probe) : probe_(probe) {
        Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
            probe.Raw(), xcb_damage_query_version(probe.Raw(), 1, 1), nullptr));
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(probe.Raw(), &xcb_damage_id);
        if (!version || extension == nullptr || !extension->present) {
            std::fprintf(stderr, "the X server has no DAMAGE extension\n");
            std::exit(1);
        }
        notify_ = extension->first_event + XCB_DAMAGE_NOTIFY;
        damage_ = xcb_generate_id(probe.Raw());
        xcb_damage_create(probe.Raw(), damage_, probe.Root(),
                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    }

    // Every picture of the area from now until the time given, the first
    // at once and the last at that time.
    std::vector<Picture> Follow(Box area, Clock::time_point from, Clock::time_point until) {
        std::vector<Picture> pictures;
        Read(area, from, pictures);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - Clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd events{xcb_get_file_descriptor(probe_.Raw()), POLLIN, 0};
            poll(&events, 1, static_cast<int>(left.count()) + 1);
            bool drawn = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(probe_.Raw())) {
                drawn = drawn || (event->response_type & 0x7F) == notify_;
                std::free(event);
            }
            if (drawn) {
                Read(area, from, pictures);
            }
        }
        Read(area, from, pictures);
        return pictures;
    }

  private:
    // Cleared first, so that whatever is drawn after the area is read is
    // told again.
    void Read(Box area, Clock::time_point from, std::vector<Picture>& pictures) {
        xcb_damage_subtract(probe_.Raw(), damage_, XCB_NONE, XCB_NONE);
        std::vector<bool> dark = DarkPixels(probe_.Pixels(probe_.Root(), area));
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - from;
        pictures.push_back({elapsed.count(), std::move(dark)});
    }

    XProbe& probe_;
    std::uint8_t notify_ = 0;
    xcb_damage_damage_t damage_ = 0;
};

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
    // On the bare root, clear of where the windows open, and away from the
    // origin, where the program's first look finds nothing new to describe.
    probe.MovePointer(1000, 740);
    // A white root: a window mapped before it is painted shows the root
    // through, and Xvfb's default weave would count as half dark.
    const std::uint32_t rootAttributes[] = {
        0xFFFFFF, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(probe.Raw(), probe.Root(),
                                 XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, rootAttributes);
    xcb_clear_area(probe.Raw(), 0, probe.Root(), 0, 0, 0, 0);
    DrawingWatch drawing(probe);
    probe.Sync();
    const RuntimeDirectory runtime;
    const std::vector<std::string> environment = ProgramEnvironment(session.Name(), runtime);

    std::map<std::string, std::vector<Sample>> samples;
    for (int run = 0; run < runs; ++run) {
        for (const std::string& program : programs) {
            const auto start = Clock::now();
            ChildProcess child({program}, environment);
            const bool shown = WaitUntilShown(probe, child.Pid());
            const auto mapped = Clock::now();
            const double processor = ProcessorMilliseconds(child.Pid());
            if (!shown) {
                std::fprintf(stderr, "%s showed no window\n", program.c_str());
                return 1;
            }
            const Box inside = probe.RootArea(probe.FindClientOf(child.Pid()));
            const std::vector<Picture> pictures =
                drawing.Follow(inside, start, mapped + std::chrono::milliseconds(1500));
            const std::chrono::duration<double, std::milli> map = mapped - start;
            samples[program].push_back({map.count(), FirstReadable(pictures), processor,
                                        StatusKilobytes(child.Pid(), "VmRSS")});
        }
    }

    std::printf("%-46s %7s %7s %7s %8s %7s %7s %8s\n", "program", "map ms", "min", "max",
                "text ms", "min", "max", "RSS KiB");
    for (const std::string& program : programs) {
        std::vector<double> map, picture, processor, rss;
        for (const Sample& sample : samples[program]) {
            map.push_back(sample.MapMilliseconds);
            picture.push_back(sample.PictureMilliseconds);
            processor.push_back(sample.ProcessorMilliseconds);
            rss.push_back(static_cast<double>(sample.RssKilobytes));
        }
        std::printf("%-46s %7.1f %7.1f %7.1f %8.1f %7.1f %7.1f %8.0f\n", program.c_str(),
                    Median(map), *std::min_element(map.begin(), map.end()),
                    *std::max_element(map.begin(), map.end()), Median(picture),
                    *std::min_element(picture.begin(), picture.end()),
                    *std::max_element(picture.begin(), picture.end()), Median(rss));
        std::printf("%-46s processor until the map %.1f ms\n", "", Median(processor));
    }
    return 0;
}
