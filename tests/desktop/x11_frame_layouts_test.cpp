// Structures other window managers leave, built by hand on a server without
// one: the binding must read them as it reads openbox's frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "desktop/x11_desktop.h"
#include "x11_test_client.h"
#include "x11_test_display.h"
#include "x11_test_printing.h"

namespace quillmere::testing {
namespace {

std::string Cardinals(std::initializer_list<std::uint32_t> values) {
    std::string bytes;
    for (std::uint32_t value : values) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return bytes;
}

void MarkAsClient(TestClient& client, xcb_window_t window) {
    client.SetProperty(window, "WM_STATE", "WM_STATE", 32, Cardinals({1, 0}));
}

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

TEST(X11FrameLayouts, WithoutAFrameTheExtentsWidenTheClient) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    const struct {
        const char* Name;
        std::string Type;
        int Format;
        std::string Extents;
        TRect Expected;
    } cases[] = {
        {"extents given", "CARDINAL", 32, Cardinals({4, 6, 24, 2}), {96, 76, 306, 202}},
        {"extents of format 8", "CARDINAL", 8, std::string(16, '\x04'), {100, 100, 300, 200}},
        {"too few extents", "CARDINAL", 32, Cardinals({4, 6}), {100, 100, 300, 200}},
        {"absurd extents are bounded",
         "CARDINAL",
         32,
         Cardinals({0xFFFFFFFF, 0, 0, 0}),
         {100 - 4096, 100, 300, 200}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        const xcb_window_t window = client.CreateChild(client.Root(), {100, 100, 300, 200}, 0);
        MarkAsClient(client, window);
        client.SetProperty(window, "_NET_FRAME_EXTENTS", row.Type, row.Format, row.Extents);

        X11Desktop desktop(display.Name(), nullptr);
        EXPECT_EQ(desktop.GetWindowRect(window), row.Expected) << "asked directly";
        client.MovePointer(150, 150);
        ASSERT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), window);
        EXPECT_EQ(desktop.GetWindowRect(window), row.Expected) << "after WindowFromPoint";
        client.Destroy(window);
    }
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
