// The program in a Wayland session with XWayland: weston on its headless
// backend, whose XWayland starts with the first X11 client.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "program_environment.h"
#include "weston_session.h"
#include "x_probe.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

// The classic light grey of the form.
constexpr std::uint32_t kFace = 0xC0C0C0;

int DarkPixels(const std::vector<std::uint32_t>& pixels) {
    int dark = 0;
    for (const std::uint32_t pixel : pixels) {
        const bool isDark =
            ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
        dark += isDark ? 1 : 0;
    }
    return dark;
}

TEST(ProgramInAWaylandSession, SaysOnceThatOnlyX11ProgramsAreSeenAndShowsItInTheCaptionLine) {
    const RuntimeDirectory runtime;
    const WestonSession weston(runtime);
    ChildProcess program(
        {QUILLMERE_PROGRAM},
        ProgramEnvironment(weston.Display(), runtime,
                           {std::string("WAYLAND_DISPLAY=") + WestonSession::kSocket}),
        true);
    XProbe probe(weston.Display());
    xcb_window_t window = XCB_WINDOW_NONE;
    ASSERT_TRUE(WaitUntil([&] {
        window = probe.FindViewableWindowOf(program.Pid());
        // Panel1 and PWin, which may come a moment later.
        return window != XCB_WINDOW_NONE && probe.Children(window).size() == 2;
    })) << "no window on XWayland";

    // The three lines of Panel1, inside its edge and bevel, from the top:
    // the caption line, then the class and the size lines.
    const xcb_window_t panel = probe.Children(window).at(0);
    const auto line = [&](int number) {
        return probe.Pixels(panel, {3, 3 + 14 * number, 269, 14});
    };
    // Painted once the size line, still empty, shows the face all over.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::uint32_t> pixels = line(2);
        return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(),
                                              [](std::uint32_t pixel) { return pixel == kFace; });
    })) << "the panel was not painted, or something was described";
    EXPECT_GT(DarkPixels(line(0)), 30) << "no notice in the caption line";
    // Nothing was described: the pointer XWayland gives has not moved.
    EXPECT_EQ(DarkPixels(line(1)), 0);

    const std::string said = program.Stderr();
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(said.rfind("quillmere: this is a Wayland session: only X11 programs", 0), 0u) << said;
}

}  // namespace
}  // namespace quillmere::testing
