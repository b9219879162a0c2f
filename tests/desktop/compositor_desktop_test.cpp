/*
 * Checks how CompositorDesktop answers desktop queries from the latest report it accepted, alone
 * and with an X11 desktop beneath it. Each test builds a report in the compositor's global
 * coordinates and passes it to Accept, then asks for the pointer, for the window at that point,
 * and for that window's frame and texts. Answers are relative to the primary output, so 1280 comes
 * off every reported x here. A handle is good for the report that gave it: once the pointer has
 * left the window, its frame and texts are empty. In the XWayland tests a FakeDesktop supplies
 * controls, its own pointer and the Shift key, and the desktop must choose between the two
 * sources.
 */
#include "desktop/compositor_desktop.h"

#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"

namespace quillmere {
namespace {

using Kind = CompositorReport::Kind;
using testing::FakeDesktop;

// The primary output lies right of a 1280-wide one, so that every answer
// shows whether it was made relative to it.
constexpr TRect kPrimary{1280, 0, 1280 + 1920, 1080};

// Frame and pointer are in global coordinates, as a compositor sends them. Shift is left unset,
// which differs from a report that says it is up.
CompositorReport WaylandWindow(std::string id, TRect frame, TPoint pointer,
                               std::string title = "Notes") {
    CompositorReport report;
    report.Pointer = pointer;
    report.Primary = kPrimary;
    report.WindowKind = Kind::Wayland;
    report.Id = std::move(id);
    report.Title = std::move(title);
    report.ClassName = "org.example.notes";
    report.Frame = frame;
    return report;
}

// The compositor's id is made unlike the X id on purpose, so a test can tell which of the two
// became the handle.
CompositorReport X11Window(HWND window, TRect frame, TPoint pointer) {
    CompositorReport report = WaylandWindow("x-" + std::to_string(window), frame, pointer, "xterm");
    report.WindowKind = Kind::X11;
    report.X11Window = window;
    report.ClassName = "XTerm";
    return report;
}

// The window kind and id keep their defaults, which is how a report says that the pointer is over
// no window.
CompositorReport Desktop(TPoint pointer) {
    CompositorReport report;
    report.Pointer = pointer;
    report.Primary = kPrimary;
    return report;
}

TEST(CompositorDesktop, KnowsNothingUntilTheFirstReport) {
    CompositorDesktop desktop;
    EXPECT_EQ(desktop.GetCursorPos(), TPoint{});
    EXPECT_EQ(desktop.WindowFromPoint({}), 0u);
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenWidth), 0);
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenHeight), 0);
}

TEST(CompositorDesktop, AnswersFromTheLatestReportRelativeToThePrimaryOutput) {
    CompositorDesktop desktop;
    desktop.Accept(WaylandWindow("a", {1300, 200, 1700, 500}, {1400, 300}));

    // The pointer is 1400 - 1280 = 120 across, and the frame below goes from 1300..1700 to 20..420
    // in the same way. The primary's top is 0, so heights do not change.
    EXPECT_EQ(desktop.GetCursorPos(), (TPoint{120, 300}));
    const HWND window = desktop.WindowFromPoint({120, 300});
    ASSERT_NE(window, 0u);
    EXPECT_EQ(desktop.GetWindowRect(window), (TRect{20, 200, 420, 500}));
    EXPECT_EQ(desktop.GetWindowTextA(window, 250), "Notes");
    EXPECT_EQ(desktop.GetClassNameA(window, 250), "org.example.notes");
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenWidth), 1920);
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenHeight), 1080);

    // Left of the primary output, as on X11.
    desktop.Accept(WaylandWindow("b", {0, 0, 640, 480}, {10, 10}));
    // 10 - 1280 = -1270: positions left of the primary stay negative and are not clamped to 0.
    EXPECT_EQ(desktop.GetCursorPos(), (TPoint{-1270, 10}));
    EXPECT_EQ(desktop.GetWindowRect(desktop.WindowFromPoint({-1270, 10})),
              (TRect{-1280, 0, -640, 480}));
}

TEST(CompositorDesktop, TextsAreCutToTheCapacityAsked) {
    CompositorDesktop desktop;
    desktop.Accept(
        WaylandWindow("a", {1300, 200, 1700, 500}, {1400, 300}, "\xD0\x96\xD0\x96\xD0\x96"));
    const HWND window = desktop.WindowFromPoint(desktop.GetCursorPos());
    // The capacity counts characters, not bytes, and includes one place for a terminator. Three
    // leaves room for two of the title's two-byte characters, and four below leaves "org". Zero
    // gives an empty text instead of wrapping round.
    EXPECT_EQ(desktop.GetWindowTextA(window, 3), "\xD0\x96\xD0\x96");
    EXPECT_EQ(desktop.GetWindowTextA(window, 0), "");
    EXPECT_EQ(desktop.GetClassNameA(window, 4), "org");
}

TEST(CompositorDesktop, WaylandWindowsKeepOneHandleForTheSessionThatIsNeverAnXId) {
    CompositorDesktop desktop;
    std::set<HWND> seen;
    HWND first = 0;
    // Ids a and b come back after other windows were reported, so handles have to be remembered
    // per id and not only for the window before. Five reports must give three handles.
    for (const char* id : {"a", "b", "c", "a", "b"}) {
        desktop.Accept(WaylandWindow(id, {1300, 200, 1700, 500}, {1400, 300}));
        const HWND handle = desktop.WindowFromPoint(desktop.GetCursorPos());
        // X resource ids leave their top three bits clear, so a handle with one of them set cannot
        // collide with an X window. It also cannot be 0, which lets first use 0 for "not seen
        // yet".
        EXPECT_NE(handle & 0xE0000000u, 0u) << id;
        if (std::string(id) == "a") {
            first = first == 0 ? handle : first;
            EXPECT_EQ(handle, first);
        }
        seen.insert(handle);
    }
    EXPECT_EQ(seen.size(), 3u);

    // An X11 window is its X id, whatever its compositor id.
    desktop.Accept(X11Window(0x1A00007, {1300, 200, 1700, 500}, {1400, 300}));
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), 0x1A00007u);
}

TEST(CompositorDesktop, AWindowThePointerLeftGivesTheEmptyValues) {
    CompositorDesktop desktop;
    desktop.Accept(WaylandWindow("a", {1300, 200, 1700, 500}, {1400, 300}));
    const HWND closed = desktop.WindowFromPoint(desktop.GetCursorPos());
    // The pointer stays where it was, so the missing window is the only thing that changes.
    desktop.Accept(Desktop({1400, 300}));

    EXPECT_EQ(desktop.GetWindowRect(closed), TRect{});
    EXPECT_EQ(desktop.GetWindowTextA(closed, 250), "");
    EXPECT_EQ(desktop.GetClassNameA(closed, 250), "");
}

TEST(CompositorDesktop, TheBareDesktopIsTheWholePrimaryOutput) {
    CompositorDesktop desktop;
    desktop.Accept(Desktop({1500, 700}));
    const HWND bare = desktop.WindowFromPoint(desktop.GetCursorPos());
    // The bare desktop has a handle of its own, while 0 is kept for the time before a report.
    EXPECT_NE(bare, 0u);
    EXPECT_EQ(desktop.GetWindowRect(bare), (TRect{0, 0, 1920, 1080}));
    EXPECT_EQ(desktop.GetWindowTextA(bare, 250), "");
}

// XWayland as the X11 binding sees it: the xterm at the frame the compositor
// reports, with a button inside it, and an X window outside the frame that
// XWayland stacks above while the compositor shows the xterm on top.
class CompositorDesktopOverXWayland : public ::testing::Test {
  protected:
    static constexpr HWND kXterm = 0x400001;
    static constexpr HWND kButton = 0x400002;
    static constexpr HWND kOther = 0x600001;

    void SetUp() override {
        xwayland_.ScreenWidth = 1920;
        xwayland_.ScreenHeight = 1080;
        // XWayland's positions are already relative to the primary output: 20..420 here is the
        // frame 1300..1700 reported below, less 1280.
        xwayland_.AddWindow(kXterm, {20, 200, 420, 500}, "xterm", "XTerm");
        xwayland_.AddWindow(kButton, {40, 220, 120, 250}, "OK", "Button");
        xwayland_.AddWindow(kOther, {300, 400, 800, 700}, "other", "Other");
        desktop_.Accept(X11Window(kXterm, {1300, 200, 1700, 500}, {1400, 300}));
    }

    // Declared before the desktop that holds its address, so it is built first and destroyed last.
    FakeDesktop xwayland_;
    CompositorDesktop desktop_{&xwayland_};
};

TEST(CompositorDesktopBeforeAnyReport, GivesXWaylandsScreenSizeUntilTheFirstReport) {
    FakeDesktop xwayland;
    xwayland.ScreenWidth = 1366;
    xwayland.ScreenHeight = 768;
    CompositorDesktop desktop(&xwayland);
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenWidth), 1366);
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenHeight), 768);
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), 0u);

    // From here the reported primary of 1920 wins over XWayland's 1366.
    desktop.Accept(Desktop({1500, 700}));
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenWidth), 1920);
}

TEST_F(CompositorDesktopOverXWayland, FindsTheControlUnderXWaylandsPointer) {
    xwayland_.Pointer = {50, 230};
    // 50,230 lies inside the xterm's frame, so XWayland's pointer is believed over the reported
    // one, which would be 120,300. It also lies inside the button, at 40..120 by 220..250.
    const TPoint pointer = desktop_.GetCursorPos();
    EXPECT_EQ(pointer, (TPoint{50, 230}));
    const HWND control = desktop_.WindowFromPoint(pointer);
    EXPECT_EQ(control, kButton);
    EXPECT_EQ(desktop_.GetWindowRect(control), (TRect{40, 220, 120, 250}));
    EXPECT_EQ(desktop_.GetWindowTextA(control, 250), "OK");
    EXPECT_EQ(desktop_.GetClassNameA(control, 250), "Button");

    // Off the control, within the window: the window as the compositor
    // frames it.
    xwayland_.Pointer = {200, 450};
    EXPECT_EQ(desktop_.WindowFromPoint(desktop_.GetCursorPos()), kXterm);
    EXPECT_EQ(desktop_.GetWindowTextA(kXterm, 250), "xterm");
}

TEST_F(CompositorDesktopOverXWayland, KeepsToTheWindowTheCompositorShowsOnTop) {
    // XWayland puts another X window here; the compositor says the xterm.
    xwayland_.Pointer = {350, 450};
    // 350,450 is inside both the xterm and the other window, so taking XWayland's topmost window
    // would give kOther.
    EXPECT_EQ(desktop_.WindowFromPoint(desktop_.GetCursorPos()), kXterm);

    // XWayland's pointer was left outside the window (it stays put while the
    // pointer is over Wayland windows): the compositor's pointer counts.
    xwayland_.Pointer = {900, 900};
    // 900,900 is outside the frame of 20..420 by 200..500, so the answer falls back to the report:
    // 1400 - 1280 = 120.
    EXPECT_EQ(desktop_.GetCursorPos(), (TPoint{120, 300}));
    EXPECT_EQ(desktop_.WindowFromPoint({120, 300}), kXterm);
}

TEST_F(CompositorDesktopOverXWayland, ShiftComesFromXWaylandOverX11WindowsOnly) {
    struct Case {
        const char* Name;
        bool X11;
        std::optional<bool> ReportedShift;
        HoldKey XWaylandShift;
        HoldKey Expected;
    };
    const Case cases[] = {
        {"held in XWayland, over an X11 window", true, std::nullopt, HoldKey::Down, HoldKey::Down},
        {"the report's word is not taken", true, false, HoldKey::Down, HoldKey::Down},
        {"up in XWayland, over an X11 window", true, true, HoldKey::Up, HoldKey::Up},
        {"over a Wayland window, never", false, true, HoldKey::Down, HoldKey::Up},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        CompositorReport report = row.X11 ? X11Window(kXterm, {1300, 200, 1700, 500}, {1400, 300})
                                          : WaylandWindow("w", {1300, 200, 1700, 500}, {1330, 230});
        report.Shift = row.ReportedShift;
        desktop_.Accept(report);
        // Set after Accept, so the third row passes only if the key is read when asked: a state
        // kept from Accept would still be the Down of the row before.
        xwayland_.Hold = row.XWaylandShift;
        EXPECT_EQ(desktop_.HoldKeyState(), row.Expected);
    }
}

TEST_F(CompositorDesktopOverXWayland, WaylandWindowsAreNeverLookedForInXWayland) {
    xwayland_.Pointer = {50, 230};
    // The reported pointer comes to 1330 - 1280 = 50, the very spot over XWayland's button. Only
    // the window's kind can keep the button from being found.
    desktop_.Accept(WaylandWindow("w", {1300, 200, 1700, 500}, {1330, 230}));
    // Calls made during SetUp and Accept do not count; the queries that follow must add none.
    xwayland_.Calls.clear();
    const HWND window = desktop_.WindowFromPoint(desktop_.GetCursorPos());
    EXPECT_NE(window, kButton);
    EXPECT_EQ(desktop_.GetWindowRect(window), (TRect{20, 200, 420, 500}));
    EXPECT_TRUE(xwayland_.Calls.empty());
}

}  // namespace
}  // namespace quillmere
