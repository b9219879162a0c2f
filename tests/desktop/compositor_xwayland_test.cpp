// The compositor's desktop over a real X server standing in for XWayland:
// the controls inside an X11 window are found with the X11 binding.

#include <gtest/gtest.h>

#include <cstdint>

#include "desktop/compositor_desktop.h"
#include "desktop/x11_desktop.h"
#include "x11_hand_built.h"
#include "x11_test_client.h"
#include "x11_test_display.h"
#include "x11_test_printing.h"

namespace quillmere::testing {
namespace {

TEST(CompositorOverXWayland, DescendsToTheControlUnderThePointerInsideTheReportedWindow) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    X11Desktop xwayland(display.Name(), nullptr);
    CompositorDesktop desktop(&xwayland);

    // frame > wrapper > client > button, and another X window that the X
    // server stacks above the frame, reaching beyond it.
    const xcb_window_t frame = client.CreateChild(client.Root(), {100, 100, 400, 330}, 1);
    const xcb_window_t wrapper = client.CreateChild(frame, {0, 20, 300, 230}, 0);
    const xcb_window_t app = client.CreateChild(wrapper, {0, 0, 300, 210}, 0);
    const xcb_window_t button = client.CreateChild(app, {10, 10, 60, 30}, 0);
    MarkAsClient(client, app);
    const xcb_window_t other = client.CreateChild(client.Root(), {350, 300, 300, 200}, 0);
    MarkAsClient(client, other);
    client.Sync();

    // KWin 5.27 tells the X window's id; Plasma 6 does not, and the window
    // is found in XWayland at the pointer, or where the frame is.
    for (const TPoint reportedPointer : {TPoint{250, 110}, TPoint{450, 110}}) {
        for (const std::uint32_t told : {static_cast<std::uint32_t>(app), 0u}) {
            SCOPED_TRACE(told != 0 ? "the id told" : "no id told");
            CompositorReport report;
            report.Pointer = reportedPointer;
            report.Primary = {0, 0, TestDisplay::kWidth, TestDisplay::kHeight};
            report.WindowKind = CompositorReport::Kind::X11;
            report.Id = "x11-app";
            report.X11Window = told;
            report.Title = "Hand-built";
            report.Frame = {100, 100, 502, 432};
            desktop.Accept(report);
            client.MovePointer(250, 110);
            EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), app);
        }
    }

    const struct {
        const char* Where;
        TPoint Point;
        HWND Expected;
        TRect Rect;
    } cases[] = {
        {"title bar", {250, 110}, app, {100, 100, 502, 432}},
        {"button", {115, 135}, button, {111, 131, 161, 151}},
        {"client", {300, 250}, app, {100, 100, 502, 432}},
        {"another X window, below it for the compositor", {400, 350}, app, {100, 100, 502, 432}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Where);
        client.MovePointer(row.Point.X, row.Point.Y);
        const TPoint pointer = desktop.GetCursorPos();
        EXPECT_EQ(pointer, row.Point);
        const HWND window = desktop.WindowFromPoint(pointer);
        EXPECT_EQ(window, row.Expected);
        EXPECT_EQ(desktop.GetWindowRect(window), row.Rect);
    }

    // The button goes away: the window itself answers again, and the gone
    // button gives the empty values.
    client.MovePointer(115, 135);
    client.Destroy(button);
    client.Sync();
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), app);
    EXPECT_EQ(desktop.GetWindowRect(button), TRect{});
}

}  // namespace
}  // namespace quillmere::testing
