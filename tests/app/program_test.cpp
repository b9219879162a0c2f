// The real program under its own Xvfb and openbox, seen as the X server and
// the window manager see it.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "core/miniature_geometry.h"
#include "program_environment.h"
#include "support/exact_miniature.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

constexpr Box kButton{500, 400, 75, 23};

class ProgramTest : public ::testing::Test {
  protected:
    // At the origin, where the tracker starts, the pointer causes no update
    // until it moves.
    void Start(const std::vector<std::string>& extraEnvironment = {}, TPoint pointer = {0, 0}) {
        probe.MovePointer(pointer.X, pointer.Y);
        program = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_PROGRAM},
            ProgramEnvironment(session.Name(), runtime, extraEnvironment));
        ASSERT_TRUE(WaitUntil([&] {
            client = probe.FindClientOf(program->Pid());
            return client != XCB_WINDOW_NONE && probe.IsViewable(client);
        })) << "the program's window was not shown";
    }

    // Bottom to top: Panel1, then PWin.
    std::vector<xcb_window_t> NativeChildren() { return probe.Children(client); }

    xcb_window_t PWin() { return NativeChildren().at(1); }
    xcb_window_t P3() { return probe.Children(PWin()).at(0); }

    // Out of the way of the windows the tests point at.
    void MoveProgramToTheCorner() {
        const Box area = probe.Geometry(client);
        probe.RequestGeometry(client, {10, 10, area.Width, area.Height});
        ASSERT_TRUE(WaitUntil([&] { return probe.RootArea(client).X < 100; }));
    }

    bool MiniatureBecomes(Box expected) {
        return WaitUntil([&] { return probe.Geometry(PWin()) == expected; }, 5s);
    }

    RuntimeDirectory runtime;
    TestDisplay session{WindowManager::Openbox, 1, 1024, 768};
    XProbe probe{session.Name()};
    std::unique_ptr<ChildProcess> program;
    xcb_window_t client = XCB_WINDOW_NONE;
};

TEST_F(ProgramTest, ShowsTheCoreCaptionAndTheApplicationName) {
    Start();
    EXPECT_EQ(probe.StringProperty(client, "_NET_WM_NAME"), "Screen area 1024x768 To 800x600");
    EXPECT_EQ(probe.StringProperty(client, "WM_CLASS"), std::string("quillmere\0Quillmere\0", 20));
    EXPECT_EQ(probe.StringProperty(client, "_NET_WM_ICON_NAME"), "Quillmere");
}

TEST_F(ProgramTest, IsAFixedTopmostWindowCentredOnTheScreen) {
    Start();
    const Box area = probe.RootArea(client);
    EXPECT_EQ(area, (Box{374, 270, 275, 228}));

    const auto state = probe.CardinalsProperty(client, "_NET_WM_STATE", XCB_ATOM_ATOM);
    EXPECT_NE(std::find(state.begin(), state.end(), probe.Atom("_NET_WM_STATE_ABOVE")),
              state.end());

    const auto actions = probe.CardinalsProperty(client, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    const auto allowed = [&](const char* action) {
        return std::find(actions.begin(), actions.end(), probe.Atom(action)) != actions.end();
    };
    EXPECT_TRUE(allowed("_NET_WM_ACTION_MINIMIZE"));
    EXPECT_TRUE(allowed("_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(allowed("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(allowed("_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(allowed("_NET_WM_ACTION_RESIZE"));

    // Neither a resize nor a maximise changes the size.
    probe.RequestGeometry(client, {area.X, area.Y, 400, 300});
    probe.Maximise(client);
    ASSERT_TRUE(probe.AwaitWindowManager(client, 5s));
    EXPECT_EQ(probe.Geometry(client).Width, 275);
    EXPECT_EQ(probe.Geometry(client).Height, 228);
}

// The first look is taken once the window manager has put the form on the
// screen: a pointer resting where it appears finds the form itself, not
// the desktop behind it, and keeps it while it rests.
TEST_F(ProgramTest, APointerRestingWhereTheFormAppearsFindsTheFormItself) {
    // Over the picture below the miniature, inside the client area centred
    // on the screen.
    Start({}, {374 + 100, 270 + 150});
    ASSERT_EQ(probe.RootArea(client), (Box{374, 270, 275, 228}));
    const std::string caption = "Screen area 1024x768 To 800x600";
    EXPECT_TRUE(WaitUntil([&] { return probe.StringProperty(P3(), "_NET_WM_NAME") == caption; }))
        << "the strip reads \"" << probe.StringProperty(P3(), "_NET_WM_NAME")
        << "\", the miniature " << probe.Geometry(PWin());
}

TEST_F(ProgramTest, OnlyTheDescriptionPanelAndTheMiniatureAreWindowsOfTheirOwn) {
    Start();
    const std::vector<xcb_window_t> children = NativeChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(probe.Geometry(children[0]), (Box{0, 179, 275, 49}));
    EXPECT_EQ(probe.Geometry(children[1]), (Box{171, 43, 72, 44}));
    EXPECT_TRUE(probe.Children(children[0]).empty());

    const std::vector<xcb_window_t> strip = probe.Children(children[1]);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(probe.Geometry(strip[0]), (Box{1, 1, 70, 15}));
    EXPECT_TRUE(probe.Children(strip[0]).empty());
}

TEST_F(ProgramTest, FollowsThePointerOntoAButton) {
    Start();
    MoveProgramToTheCorner();
    probe.CreateNamedWindow(kButton, "OK", "Button");
    probe.MovePointer(510, 410);

    EXPECT_TRUE(MiniatureBecomes({191, 94, 14, 4})) << probe.Geometry(PWin());
    // The strip keeps its height; PWin cuts it.
    EXPECT_EQ(probe.Geometry(P3()), (Box{1, 1, 12, 15}));
}

TEST_F(ProgramTest, ComponentWindowsCarryTheirOwnCaptionsAndNoOther) {
    Start();
    const xcb_window_t panel = NativeChildren().at(0);
    const auto nameOf = [&](xcb_window_t window) {
        return std::make_pair(probe.StringProperty(window, "_NET_WM_NAME"),
                              probe.StringProperty(window, "WM_NAME"));
    };
    const std::pair<std::string, std::string> none{"", ""};
    EXPECT_TRUE(WaitUntil(
        [&] { return nameOf(P3()) == std::make_pair<std::string, std::string>("SS", "SS"); }));
    EXPECT_EQ(nameOf(panel), none);
    EXPECT_EQ(nameOf(PWin()), none);

    MoveProgramToTheCorner();
    probe.CreateNamedWindow(kButton, "OK", "Button");
    probe.MovePointer(510, 410);
    ASSERT_TRUE(MiniatureBecomes({191, 94, 14, 4}));
    EXPECT_TRUE(WaitUntil([&] { return nameOf(P3()).first == "OK"; }));
}

TEST_F(ProgramTest, DescribesItsOwnPanelLikeAnyOtherWindow) {
    Start();
    const xcb_window_t panel = NativeChildren().at(0);
    const Box area = probe.RootArea(panel);
    probe.MovePointer(area.X + 20, area.Y + 10);

    const ExactBounds bounds =
        ExactMiniature({95, 18, 154, 114}, 800, 600, area.X, area.Y, area.Width, area.Height);
    EXPECT_TRUE(MiniatureBecomes({bounds.Left, bounds.Top, bounds.Width, bounds.Height}))
        << probe.Geometry(PWin());
}

TEST_F(ProgramTest, KeepsPollingWhileMinimised) {
    Start();
    probe.Iconify(client);
    ASSERT_TRUE(WaitUntil([&] { return !probe.IsViewable(client); }));

    probe.CreateNamedWindow(kButton, "OK", "Button");
    probe.MovePointer(510, 410);
    EXPECT_TRUE(MiniatureBecomes({191, 94, 14, 4})) << probe.Geometry(PWin());
    EXPECT_FALSE(probe.IsViewable(client));

    probe.Activate(client);
    EXPECT_TRUE(WaitUntil([&] { return probe.IsViewable(client); }));
}

TEST_F(ProgramTest, PicturedScreenLiesUnderTheReferenceImage) {
    Start();
    struct Row {
        const char* Where;
        int X;
        int Y;
        std::uint32_t Colour;
    };
    // ImRef is 95, 18, 154 x 114: the black and dark grey inner frame on its
    // edges, teal inside.
    const Row rows[] = {
        {"inner frame, top left", 95, 18, 0x000000},
        {"screen, top left", 96, 19, 0x80BFB0},
        {"screen, bottom right", 247, 130, 0x80BFB0},
        {"inner frame, bottom right", 248, 131, 0x7F7F7F},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(WaitUntil([&] { return probe.Pixel(client, row.X, row.Y) == row.Colour; }, 5s))
            << row.Where << ": " << std::hex << probe.Pixel(client, row.X, row.Y);
    }
}

TEST_F(ProgramTest, ScalesEverythingTogether) {
    Start({"QT_SCALE_FACTOR=2"});
    EXPECT_EQ(probe.Geometry(client).Width, 550);
    EXPECT_EQ(probe.Geometry(client).Height, 456);
    const std::vector<xcb_window_t> children = NativeChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(probe.Geometry(children[0]), (Box{0, 358, 550, 98}));
    EXPECT_EQ(probe.Geometry(children[1]), (Box{342, 86, 144, 88}));
    EXPECT_EQ(probe.Geometry(P3()), (Box{2, 2, 140, 30}));
    // The stretched picture keeps its screen under the scaled ImRef, which
    // now starts at 190, 36 with a two-pixel inner frame.
    EXPECT_TRUE(WaitUntil([&] { return probe.Pixel(client, 192, 38) == 0x80BFB0; }, 5s))
        << std::hex << probe.Pixel(client, 192, 38);
    EXPECT_EQ(probe.Pixel(client, 190, 36), 0x000000u);
    EXPECT_EQ(probe.Pixel(client, 191, 37), 0x000000u);

    MoveProgramToTheCorner();
    probe.CreateNamedWindow(kButton, "OK", "Button");
    probe.MovePointer(510, 410);
    EXPECT_TRUE(MiniatureBecomes({382, 188, 28, 8})) << probe.Geometry(PWin());
}

// The bounds of the pixels inside the pictured screen that are not its teal:
// the miniature as a person sees it, in device pixels.
Box NonTealWithin(XProbe& probe, xcb_window_t window, Box screen) {
    const std::vector<std::uint32_t> pixels = probe.Pixels(window, screen);
    int left = screen.Width, top = screen.Height, right = -1, bottom = -1;
    for (int y = 0; y < screen.Height && !pixels.empty(); ++y) {
        for (int x = 0; x < screen.Width; ++x) {
            if (pixels[static_cast<std::size_t>(y * screen.Width + x)] != 0x80BFB0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return {screen.X + left, screen.Y + top, right - left + 1, bottom - top + 1};
}

TEST_F(ProgramTest, TheMiniatureIsExactInDevicePixelsAtFractionalScales) {
    struct Row {
        const char* Name;
        const char* Resources;  // the desktop's, on the root window
        std::vector<std::string> Environment;
        Box Client;
        ReferenceRect ImRef;  // the layout's edges scaled, halves rounded up
    };
    const Row rows[] = {
        {"Xft.dpi 144", "Xft.dpi:\t144\n", {}, {0, 0, 413, 342}, {143, 27, 231, 171}},
        {"QT_SCALE_FACTOR 1.25",
         "",
         {"QT_SCALE_FACTOR=1.25"},
         {0, 0, 344, 285},
         {119, 23, 192, 142}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        probe.SetProperty(probe.Root(), "RESOURCE_MANAGER", "STRING", 8, row.Resources);
        Start(row.Environment);
        ASSERT_EQ(probe.Geometry(client).Width, row.Client.Width);
        ASSERT_EQ(probe.Geometry(client).Height, row.Client.Height);
        MoveProgramToTheCorner();
        // Right of and below the program; its miniature lies on teal.
        const xcb_window_t window = probe.CreateNamedWindow({440, 380, 210, 150}, "OK", "Button");
        probe.MovePointer(500, 400);

        const ExactBounds exact = ExactMiniature(row.ImRef, 800, 600, 440, 380, 210, 150);
        const Box expected{exact.Left, exact.Top, exact.Width, exact.Height};
        // Inside the inner frame, whose width the scale sets.
        const ReferenceRect r = row.ImRef;
        const Box screen{r.Left + 2, r.Top + 2, r.Width - 4, r.Height - 4};
        EXPECT_TRUE(WaitUntil([&] { return NonTealWithin(probe, client, screen) == expected; }, 5s))
            << NonTealWithin(probe, client, screen) << " instead of " << expected;

        probe.Close(client);
        EXPECT_EQ(program->WaitForExit(10s), 0);
        xcb_destroy_window(probe.Raw(), window);
        probe.MovePointer(0, 0);
    }
}

TEST_F(ProgramTest, ExitsWhenItsWindowIsClosed) {
    Start();
    probe.Close(client);
    EXPECT_EQ(program->WaitForExit(10s), 0);
}

}  // namespace
}  // namespace quillmere::testing
