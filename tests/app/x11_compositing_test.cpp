// The program on a compositing desktop, as a person sees it: metacity,
// whose frame windows reach beyond what it draws, and a GTK program that
// draws its own title bar and a shadow inside its X window.
//
// What a person sees is read off the screen: the desktop is pure green, and
// a shadow only darkens it, so the window is where a pixel has some red or
// blue. The program's Size line is compared, pixel for pixel, with the line
// it shows for a plain window of the size seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "core/miniature_geometry.h"
#include "ui/model/form_layout.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kDesktopGreen = 0x00FF00;

std::string Text(TRect rect) {
    return std::to_string(rect.Left) + "," + std::to_string(rect.Top) + " " +
           std::to_string(rect.Right - rect.Left) + "x" + std::to_string(rect.Bottom - rect.Top);
}

bool IsDesktopOrShadow(std::uint32_t pixel) {
    constexpr std::uint32_t kRedOrBlue = 0xFF00FF;
    return (pixel & kRedOrBlue) == 0;
}

class CompositingDesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::uint32_t green = kDesktopGreen;
        xcb_change_window_attributes(probe.Raw(), probe.Root(), XCB_CW_BACK_PIXEL, &green);
        xcb_clear_area(probe.Raw(), 0, probe.Root(), 0, 0, 0, 0);
        probe.Sync();

        program = std::make_unique<ChildProcess>(std::vector<std::string>{QUILLMERE_PROGRAM},
                                                 Environment());
        ASSERT_TRUE(WaitUntil([&] {
            programWindow = probe.FindClientOf(program->Pid());
            return programWindow != XCB_WINDOW_NONE && probe.IsViewable(programWindow);
        })) << "the program's window was not shown";
        // In the bottom right corner, out of the way of the windows pointed at.
        const Box area = probe.Geometry(programWindow);
        probe.RequestGeometry(programWindow, {TestDisplay::kWidth - 300, TestDisplay::kHeight - 280,
                                              area.Width, area.Height});
        ASSERT_TRUE(
            WaitUntil([&] { return probe.RootArea(programWindow).X > TestDisplay::kWidth / 2; }));
    }

    std::vector<std::string> Environment(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(),
                     {"DISPLAY=" + session.Name(), "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                      "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"});
        return extra;
    }

    // The part of the top-level window that is not desktop or shadow on the
    // screen.
    TRect Seen(xcb_window_t topLevel) {
        const Box box = probe.RootArea(topLevel);
        const TRect area{std::max(box.X, 0), std::max(box.Y, 0),
                         std::min(box.X + box.Width, TestDisplay::kWidth),
                         std::min(box.Y + box.Height, TestDisplay::kHeight)};
        const std::vector<std::uint32_t> pixels = probe.Capture(probe.Root(), area);
        TRect seen{area.Right, area.Bottom, area.Left, area.Top};
        const int width = area.Right - area.Left;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (!IsDesktopOrShadow(pixels[i])) {
                const int x = area.Left + static_cast<int>(i) % width;
                const int y = area.Top + static_cast<int>(i) / width;
                seen = {std::min(seen.Left, x), std::min(seen.Top, y), std::max(seen.Right, x + 1),
                        std::max(seen.Bottom, y + 1)};
            }
        }
        return seen;
    }

    // Once the compositor has drawn the window, the same twice in a row.
    TRect SeenSettled(xcb_window_t topLevel) {
        TRect last{};
        TRect now = Seen(topLevel);
        WaitUntil(
            [&] {
                last = std::exchange(now, Seen(topLevel));
                return now == last && now.Right > now.Left;
            },
            5s, 100ms);
        return now;
    }

    Box ExpectedMiniature(TRect seen) {
        const ReferenceRect reference{95, 18, 154, 114};
        const ScaleFactors factors = ComputeFactors(reference, 800, 600);
        const MiniatureBounds bounds = PlaceWindow(factors.FX, factors.FY, reference, seen);
        return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
    }

    xcb_window_t PWin() { return probe.Children(programWindow).at(1); }
    xcb_window_t P3() { return probe.Children(PWin()).at(0); }

    // Points at the window, whose text is `name`, and returns the Size line
    // once the program has described it. The line must change: each window
    // pointed at differs in size from the one before.
    std::vector<std::uint32_t> SizeLineOnArrival(TPoint point, const std::string& name) {
        const std::vector<std::uint32_t> before = SizeLine();
        probe.MovePointer(point.X, point.Y);
        EXPECT_TRUE(WaitUntil([&] { return probe.StringProperty(P3(), "WM_NAME") == name; }, 5s))
            << "the program did not describe " << name;
        std::vector<std::uint32_t> line;
        EXPECT_TRUE(WaitUntil([&] { return (line = SizeLine()) != before; }, 5s))
            << "the Size line for " << name << " is the one shown before it";
        // Then drawn whole: the same twice in a row.
        WaitUntil(
            [&] {
                std::vector<std::uint32_t> again = SizeLine();
                const bool settled = again == line;
                line = std::move(again);
                return settled;
            },
            5s, 50ms);
        return line;
    }

    std::vector<std::uint32_t> SizeLine() {
        const int edge = ui::layout::kPanel1EdgeWidth + ui::layout::kBevelWidth;
        const int top = edge + 2 * ui::layout::kLabelLineHeight;
        const xcb_window_t panel = probe.Children(programWindow).at(0);
        return probe.Capture(panel, {edge, top, ui::layout::kPanel1.Width - edge,
                                     top + ui::layout::kLabelLineHeight});
    }

    // The program describes the window under the point with the rectangle
    // seen: its miniature, and a Size line like that of a plain window of
    // the same size, unlike that of one as big as the X window. The windows
    // come in turn so that each line is taken once it has changed, never
    // left over from the window before.
    void ExpectDescribedAsSeen(TPoint point, const std::string& name, TRect seen, TRect xWindow) {
        int arrivals = 0;
        const auto lineOfPlainWindow = [&](TRect size, const std::string& plainName) {
            const xcb_window_t plain = probe.CreateNamedWindow(
                {10, 10, size.Right - size.Left, size.Bottom - size.Top}, plainName, "Plain");
            // Never where the pointer stood last: there the program waits
            // for it to move.
            ++arrivals;
            std::vector<std::uint32_t> line =
                SizeLineOnArrival(TPoint{20 + arrivals, 20}, plainName);
            probe.Destroy(plain);
            return line;
        };
        lineOfPlainWindow(xWindow, "As big as the X window");
        const std::vector<std::uint32_t> shown = SizeLineOnArrival(point, name);
        EXPECT_TRUE(WaitUntil([&] { return probe.Geometry(PWin()) == ExpectedMiniature(seen); }))
            << "miniature " << probe.Geometry(PWin()) << ", for " << Text(seen) << " "
            << ExpectedMiniature(seen);

        lineOfPlainWindow(xWindow, "As big as the X window");
        EXPECT_EQ(lineOfPlainWindow(seen, "As big as seen"), shown)
            << "the Size line differs from that of a window of " << Text(seen);
    }

    // The window that holds the client: its frame, or itself at the top.
    xcb_window_t TopLevelOf(xcb_window_t window) {
        for (;;) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(probe.Raw(), xcb_query_tree(probe.Raw(), window), nullptr);
            const xcb_window_t parent =
                tree != nullptr ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
            std::free(tree);
            if (parent == probe.Root() || parent == XCB_WINDOW_NONE) {
                return parent == XCB_WINDOW_NONE ? parent : window;
            }
            window = parent;
        }
    }

    TRect RootRect(xcb_window_t window) {
        const Box box = probe.RootArea(window);
        return {box.X, box.Y, box.X + box.Width, box.Y + box.Height};
    }

    TestDisplay session{WindowManager::Metacity};
    XProbe probe{session.Name()};
    std::unique_ptr<ChildProcess> program;
    xcb_window_t programWindow = XCB_WINDOW_NONE;
};

TEST_F(CompositingDesktopTest, FramedWindowIsWhatTheFrameDrawsNotItsInvisibleBorder) {
    const xcb_window_t window =
        probe.CreateManaged({100, 100, 464, 299}, "Framed", std::string("framed\0Framed\0", 14));
    const xcb_window_t frame = TopLevelOf(window);
    ASSERT_NE(frame, window) << "metacity frames the window";
    const TRect seen = SeenSettled(frame);
    const TRect xWindow = RootRect(frame);
    ASSERT_LT(xWindow.Left, seen.Left)
        << "metacity's frame has an invisible border: " << Text(seen);

    ExpectDescribedAsSeen({seen.Left + 100, seen.Top + 100}, "Framed", seen, xWindow);
}

TEST_F(CompositingDesktopTest, GtkWindowIsWhatItDrawsNotItsShadow) {
    // GTK draws its own decorations when told to, and its shadow where a
    // compositor runs.
    ChildProcess gtk({"gtk3-demo-application"},
                     Environment({"GTK_CSD=1", "GDK_BACKEND=x11", "GSETTINGS_BACKEND=memory",
                                  "NO_AT_BRIDGE=1"}));
    xcb_window_t window = XCB_WINDOW_NONE;
    ASSERT_TRUE(WaitUntil([&] {
        window = probe.FindClientOf(gtk.Pid());
        return window != XCB_WINDOW_NONE && probe.IsViewable(window);
    })) << "gtk3-demo-application did not show its window (is gtk-3-examples installed?)";
    ASSERT_EQ(TopLevelOf(window), window) << "a window that draws its own frame gets none";
    const std::string name = probe.StringProperty(window, "_NET_WM_NAME");
    const TRect seen = SeenSettled(window);
    const TRect xWindow = RootRect(window);
    ASSERT_LT(xWindow.Left, seen.Left) << "GTK draws a shadow inside its window: " << Text(seen);

    ExpectDescribedAsSeen({(seen.Left + seen.Right) / 2, (seen.Top + seen.Bottom) / 2}, name, seen,
                          xWindow);
}

}  // namespace
}  // namespace quillmere::testing
