// Structures other window managers leave, built by hand on a server without
// one: the binding must read them as it reads openbox's frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "desktop/x11_desktop.h"
#include "x11_hand_built.h"
#include "x11_test_client.h"
#include "x11_test_display.h"
#include "x11_test_printing.h"

namespace quillmere::testing {
namespace {

TEST(X11FrameLayouts, ClientDeepInsideItsFrameAnswersForTheWholeFrame) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    X11Desktop desktop(display.Name(), nullptr);
    // frame (inside at 101, 101, border 1) > title bar, wrapper > client > button
    const xcb_window_t frame = client.CreateChild(client.Root(), {100, 100, 400, 330}, 1);
    client.CreateChild(frame, {0, 0, 300, 20}, 0);
    const xcb_window_t wrapper = client.CreateChild(frame, {0, 20, 300, 230}, 0);
    const xcb_window_t app = client.CreateChild(wrapper, {0, 0, 300, 210}, 0);
    const xcb_window_t button = client.CreateChild(app, {10, 10, 60, 30}, 0);
    MarkAsClient(client, app);

    const struct {
        const char* Where;
        TPoint Point;
        HWND Expected;
    } cases[] = {
        {"title bar", {250, 110}, app},
        {"frame border", {100, 100}, app},
        {"client", {300, 250}, app},
        {"button in the client", {115, 135}, button},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Where);
        client.MovePointer(row.Point.X, row.Point.Y);
        EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), row.Expected);
    }
    EXPECT_EQ(desktop.GetWindowRect(app), (TRect{100, 100, 402, 332}));
    EXPECT_EQ(desktop.GetWindowRect(button), (TRect{111, 131, 161, 151}));

    X11Desktop fresh(display.Name(), nullptr);
    EXPECT_EQ(fresh.GetWindowRect(app), (TRect{100, 100, 402, 332}))
        << "asked before any WindowFromPoint";
}

// Some window managers keep several clients in one frame, as tabs, and show
// one of them at a time.
TEST(X11FrameLayouts, TabbedFrameAnswersForTheClientShownNeverAHiddenOne) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    X11Desktop desktop(display.Name(), nullptr);
    // frame > tab bar, first tab (hidden, and first in the frame), second tab
    const xcb_window_t frame = client.CreateChild(client.Root(), {100, 100, 500, 430}, 0);
    client.CreateChild(frame, {0, 0, 400, 20}, 0);
    const xcb_window_t first = client.CreateChild(frame, {0, 20, 400, 330}, 0);
    MarkAsClient(client, first);
    client.Unmap(first);
    const xcb_window_t second = client.CreateChild(frame, {0, 20, 400, 330}, 0);
    MarkAsClient(client, second);

    const TPoint tabBar{300, 110};
    const TPoint inside{300, 300};
    client.MovePointer(tabBar.X, tabBar.Y);
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), second);
    client.MovePointer(inside.X, inside.Y);
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), second);
    EXPECT_EQ(desktop.GetWindowRect(second), (TRect{100, 100, 500, 430}));

    // Another tab chosen while the pointer rests on the tab bar: the next
    // poll finds the tab now shown.
    client.MovePointer(tabBar.X, tabBar.Y);
    ASSERT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), second);
    client.Unmap(second);
    client.Map(first);
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), first);
    client.MovePointer(inside.X, inside.Y);
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), first);

    // The frame is learned again only after such a change.
    client.MovePointer(tabBar.X, tabBar.Y);
    desktop.WindowFromPoint(desktop.GetCursorPos());
    const std::uint64_t before = desktop.RoundTrips();
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), first);
    EXPECT_EQ(desktop.RoundTrips() - before, 1u);
}

TEST(X11FrameLayouts, PointerOnAnotherScreenIsOnNoWindow) {
    TestDisplay display(WindowManager::None, 2);
    TestClient client(display.Name());
    X11Desktop desktop(display.Name(), nullptr);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(client.Raw()));
    xcb_screen_next(&screens);
    ASSERT_GT(screens.rem, 0);

    xcb_warp_pointer(client.Raw(), XCB_WINDOW_NONE, screens.data->root, 0, 0, 0, 0, 300, 200);
    client.Sync();
    const TPoint nowhere = desktop.GetCursorPos();
    EXPECT_EQ(nowhere, TPoint{});
    EXPECT_EQ(desktop.WindowFromPoint(nowhere), 0u);

    client.MovePointer(300, 200);
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), client.Root());
}

}  // namespace
}  // namespace quillmere::testing
