// The rectangle a person sees, on the structures that compositing window
// managers and clients that draw their own decorations leave, built by hand
// on a server without a window manager. The numbers are those of real
// windows: metacity's frame around an xterm, a GTK window with its shadow,
// a GTK popup menu.

#include <xcb/shape.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/x11_desktop.h"
#include "x11_hand_built.h"
#include "x11_test_client.h"
#include "x11_test_display.h"
#include "x11_test_printing.h"

namespace quillmere::testing {
namespace {

class X11VisibleRectangle : public ::testing::Test {
  protected:
    HWND PollAt(TPoint point) {
        client.MovePointer(point.X, point.Y);
        return desktop.WindowFromPoint(desktop.GetCursorPos());
    }

    std::uint64_t RoundTripsOfIdlePoll() {
        const std::uint64_t before = desktop.RoundTrips();
        desktop.WindowFromPoint(desktop.GetCursorPos());
        return desktop.RoundTrips() - before;
    }

    std::uint64_t RoundTripsOfFullRead(HWND window) {
        const std::uint64_t before = desktop.RoundTrips();
        desktop.GetWindowRect(window);
        desktop.GetWindowTextA(window, DesktopQueries::kTextCapacity);
        desktop.GetClassNameA(window, DesktopQueries::kTextCapacity);
        return desktop.RoundTrips() - before;
    }

    // Asked by a binding that has met the window under the pointer, and by
    // one that has not.
    void ExpectRectangle(HWND window, TRect expected) {
        EXPECT_EQ(desktop.GetWindowRect(window), expected) << "after WindowFromPoint";
        X11Desktop fresh(display.Name(), nullptr);
        EXPECT_EQ(fresh.GetWindowRect(window), expected) << "asked directly";
    }

    // A frame of 416 x 288 whose client, 364 x 199, lies 26 pixels in from
    // the left and 60 from the top: 26 pixels of invisible border all
    // round, and a title bar of 37 that the extents state.
    xcb_window_t MakeFrameWithInvisibleBorder(xcb_window_t* frameOut = nullptr) {
        const xcb_window_t frame = client.CreateChild(client.Root(), {74, 77, 490, 365}, 0);
        const xcb_window_t app = client.CreateChild(frame, {26, 60, 390, 259}, 0);
        MarkAsClient(client, app);
        SetExtents(client, app, "_NET_FRAME_EXTENTS", {0, 0, 37, 0});
        if (frameOut != nullptr) {
            *frameOut = frame;
        }
        return app;
    }

    TestDisplay display{WindowManager::None};
    TestClient client{display.Name()};
    X11Desktop desktop{display.Name(), nullptr};
};

// What metacity leaves: the frame window is larger than what it draws.
TEST_F(X11VisibleRectangle, FrameLargerThanItsExtentsCountsOnlyWhatTheExtentsState) {
    const xcb_window_t app = MakeFrameWithInvisibleBorder();
    const TRect seen{100, 100, 464, 336};  // 364 x 236

    EXPECT_EQ(PollAt({200, 120}), app) << "title bar";
    EXPECT_EQ(PollAt({80, 200}), app) << "invisible border, which the frame still takes";
    EXPECT_EQ(PollAt({200, 200}), app) << "client";
    ExpectRectangle(app, seen);

    EXPECT_EQ(RoundTripsOfIdlePoll(), 1u);
    EXPECT_EQ(RoundTripsOfFullRead(app), 1u);
}

// A frame shaped to what it draws: its margin is no longer part of it, so
// the pointer there finds what lies below.
TEST_F(X11VisibleRectangle, ShapedFrameWithAMarginCountsOnlyWhatTheExtentsState) {
    xcb_window_t frame = XCB_WINDOW_NONE;
    const xcb_window_t app = MakeFrameWithInvisibleBorder(&frame);
    const xcb_rectangle_t drawn{26, 23, 364, 236};
    xcb_shape_rectangles(client.Raw(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, frame, 0, 0, 1, &drawn);
    client.Sync();

    EXPECT_EQ(PollAt({200, 120}), app) << "title bar";
    EXPECT_EQ(PollAt({80, 200}), client.Root()) << "the margin cut away";
    EXPECT_EQ(PollAt({200, 200}), app) << "client";
    ExpectRectangle(app, {100, 100, 464, 336});
}

// A GTK window that draws its own title bar and, around it, a shadow that
// is part of the X window: 26 pixels at the sides, 23 above, 29 below.
TEST_F(X11VisibleRectangle, ClientDrawnShadowIsNoPartOfTheWindow) {
    const TRect xWindow{74, 77, 926, 776};  // 852 x 699
    const TRect seen{100, 100, 900, 747};   // 800 x 647
    const struct {
        const char* Shape;
        bool InFrame;
        std::vector<std::uint32_t> FrameExtents;
    } cases[] = {
        {"alone at the top", false, {}},
        {"alone, the window manager adding nothing", false, {0, 0, 0, 0}},
        {"in a frame of its own size that states nothing", true, {}},
        {"in a frame that adds nothing", true, {0, 0, 0, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Shape);
        xcb_window_t top = XCB_WINDOW_NONE;
        xcb_window_t app = XCB_WINDOW_NONE;
        if (row.InFrame) {
            top = client.CreateChild(client.Root(), xWindow, 0);
            app = client.CreateChild(top, {0, 0, 852, 699}, 0);
        } else {
            top = app = client.CreateChild(client.Root(), xWindow, 0);
        }
        MarkAsClient(client, app);
        SetExtents(client, app, "_GTK_FRAME_EXTENTS", {26, 26, 23, 29});
        if (row.FrameExtents.size() == 4) {
            SetExtents(client, app, "_NET_FRAME_EXTENTS",
                       {row.FrameExtents[0], row.FrameExtents[1], row.FrameExtents[2],
                        row.FrameExtents[3]});
        }

        EXPECT_EQ(PollAt({80, 400}), app) << "the shadow is still the window's";
        EXPECT_EQ(PollAt({500, 400}), app);
        ExpectRectangle(app, seen);
        EXPECT_EQ(RoundTripsOfIdlePoll(), 1u);
        EXPECT_EQ(RoundTripsOfFullRead(app), 1u);
        client.Destroy(top);
    }
}

// GTK's menus are override-redirect windows with a shadow of their own.
TEST_F(X11VisibleRectangle, PopupMenuWithAShadowIsTheMenuAlone) {
    const xcb_window_t menu = client.CreateOverrideRedirect({94, 94, 246, 265});  // 152 x 171
    SetExtents(client, menu, "_GTK_FRAME_EXTENTS", {6, 6, 6, 6});

    EXPECT_EQ(PollAt({96, 150}), menu) << "shadow";
    EXPECT_EQ(PollAt({150, 150}), menu);
    ExpectRectangle(menu, {100, 100, 240, 259});  // 140 x 159
}

// A window maximised, a theme changed, a compositor started: the frame
// stays known, and the next window accepted shows the new extents.
TEST_F(X11VisibleRectangle, ExtentsChangedWhileTheFrameIsKnownAreReadAnew) {
    xcb_window_t frame = XCB_WINDOW_NONE;
    const xcb_window_t app = MakeFrameWithInvisibleBorder(&frame);
    ASSERT_EQ(PollAt({200, 200}), app);
    ASSERT_EQ(desktop.CachedTopLevels(), 1u);

    const struct {
        const char* Change;
        void (*Make)(TestClient&, xcb_window_t);
        TRect Expected;
    } steps[] = {
        {"as first seen", [](TestClient&, xcb_window_t) {}, {100, 100, 464, 336}},
        {"a thicker title bar and borders",
         [](TestClient& maker, xcb_window_t window) {
             SetExtents(maker, window, "_NET_FRAME_EXTENTS", {4, 4, 40, 4});
         },
         {96, 97, 468, 340}},
        {"a margin drawn by the client",
         [](TestClient& maker, xcb_window_t window) {
             SetExtents(maker, window, "_GTK_FRAME_EXTENTS", {10, 10, 5, 15});
         },
         {106, 102, 458, 325}},
        {"the margin gone again",
         [](TestClient& maker, xcb_window_t window) {
             maker.DeleteProperty(window, "_GTK_FRAME_EXTENTS");
         },
         {96, 97, 468, 340}},
        {"the extents gone: the frame window whole",
         [](TestClient& maker, xcb_window_t window) {
             maker.DeleteProperty(window, "_NET_FRAME_EXTENTS");
         },
         {74, 77, 490, 365}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Change);
        step.Make(client, app);
        EXPECT_EQ(RoundTripsOfIdlePoll(), 1u);
        EXPECT_EQ(desktop.GetWindowRect(app), step.Expected);
        EXPECT_EQ(desktop.CachedTopLevels(), 1u);
    }
}

// Values other programs may write: each is ignored whole, and the window is
// measured as if it carried none.
TEST_F(X11VisibleRectangle, MalformedExtentsAreIgnored) {
    const TRect own{100, 100, 300, 200};
    const struct {
        const char* Name;
        const char* Property;
        std::string Type;
        int Format;
        std::string Bytes;
    } cases[] = {
        {"frame extents of another type", "_NET_FRAME_EXTENTS", "INTEGER", 32,
         Cardinals({4, 6, 24, 2})},
        {"frame extents of format 8", "_NET_FRAME_EXTENTS", "CARDINAL", 8, std::string(16, '\x04')},
        {"frame extents of format 16", "_NET_FRAME_EXTENTS", "CARDINAL", 16,
         std::string(8, '\x04')},
        {"too few frame extents", "_NET_FRAME_EXTENTS", "CARDINAL", 32, Cardinals({4, 6})},
        {"a negative frame extent", "_NET_FRAME_EXTENTS", "CARDINAL", 32,
         Cardinals({4, 6, 0xFFFFFFFF, 2})},
        {"an absurd frame extent", "_NET_FRAME_EXTENTS", "CARDINAL", 32,
         Cardinals({100000, 6, 24, 2})},
        {"margin of another type", "_GTK_FRAME_EXTENTS", "INTEGER", 32, Cardinals({4, 6, 8, 2})},
        {"margin of format 8", "_GTK_FRAME_EXTENTS", "CARDINAL", 8, std::string(16, '\x04')},
        {"too few margins", "_GTK_FRAME_EXTENTS", "CARDINAL", 32, Cardinals({4, 6, 8})},
        {"a negative margin", "_GTK_FRAME_EXTENTS", "CARDINAL", 32,
         Cardinals({4, 0xFFFFFFF6, 8, 2})},
        {"margins wider than the window", "_GTK_FRAME_EXTENTS", "CARDINAL", 32,
         Cardinals({100, 100, 8, 2})},
        {"margins taller than the window", "_GTK_FRAME_EXTENTS", "CARDINAL", 32,
         Cardinals({4, 6, 60, 40})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        const xcb_window_t window = client.CreateChild(client.Root(), own, 0);
        MarkAsClient(client, window);
        client.SetProperty(window, row.Property, row.Type, row.Format, row.Bytes);

        ASSERT_EQ(PollAt({150, 150}), window);
        ExpectRectangle(window, own);
        client.Destroy(window);
    }
}

}  // namespace
}  // namespace quillmere::testing
