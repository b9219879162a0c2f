// The Win32 binding against real windows of the test's own, made with
// CreateWindowEx, with the pointer put on them by SetCursorPos.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text_format.h"
#include "core/tracker.h"
#include "desktop/platform_desktop.h"
#include "support/recording_view.h"
#include "support/repeat.h"
#include "support/win32_ui_driver.h"
#include "win32_test_windows.h"

namespace quillmere {
namespace {

using testing::Placement;
using testing::Repeat;
using testing::TestWindow;

// Without a frame the client area fills the whole window, so places inside it are found by plain
// addition to its corner.
constexpr DWORD kPopup = WS_POPUP;
constexpr DWORD kFramed = WS_OVERLAPPEDWINDOW;

// A borderless window with a push button inside, and a framed window with a
// title bar beside it; all within the 800 x 600 pixels of the smallest
// screen this program is meant for.
class Win32DesktopTest : public ::testing::Test {
  protected:
    // Wine moves the pointer through the X server, and on a busy machine
    // GetCursorPos may still give the last place for a moment: the point
    // is read until it arrives, or the last reading once the time is up.
    TPoint PointTo(TPoint point) {
        ::SetCursorPos(point.X, point.Y);
        // Declared outside the lambda so that the last reading survives it; when the time is up,
        // the caller's comparison then shows where the pointer really was.
        TPoint read{};
        testing::PumpUntil([&] {
            read = desktop->GetCursorPos();
            return read == point;
        });
        return read;
    }

    // Members are built in this order and destroyed in reverse, so the desktop is there before the
    // windows and outlives them.
    std::unique_ptr<DesktopQueries> desktop = OpenPlatformDesktop();
    // "Окно Quillmere"
    TestWindow plain{testing::kTestWindowClass, L"\u041E\u043A\u043D\u043E Quillmere", kPopup,
                     Placement{100, 120, 300, 200}};
    // "窗口标题"
    TestWindow framed{testing::kTestWindowClass, L"\u7A97\u53E3\u6807\u9898", kFramed,
                      Placement{450, 120, 250, 180}};
    // Comes after plain because it needs that window as its parent. A child is placed from its
    // parent's client corner: 100 + 20 and 120 + 30 put it at 120,150 on the screen.
    TestWindow button{L"BUTTON", L"OK", WS_CHILD, Placement{20, 30, 75, 23}, plain.Window()};
};

// The points include both extreme corners of an 800 x 600 screen, whose last pixel is 799,599.
TEST_F(Win32DesktopTest, PointerIsWhereSetCursorPosPutIt) {
    for (const TPoint point :
         {TPoint{0, 0}, TPoint{150, 160}, TPoint{575, 125}, TPoint{799, 599}}) {
        EXPECT_EQ(PointTo(point), point) << point.X << "," << point.Y;
    }
}

TEST_F(Win32DesktopTest, WindowFromPointFindsTheInnermostWindow) {
    // Points are in screen coordinates. The button covers 120 to 194 across and 150 to 172 down,
    // so 150,160 lies on it and 300,250 on its parent alone.
    const struct {
        TPoint Pointer;
        const TestWindow& Expected;
        const char* Where;
    } rows[] = {
        {{300, 250}, plain, "body of the borderless window"},
        {{100, 120}, plain, "its top-left pixel"},
        {{150, 160}, button, "push button inside it"},
        {{120, 150}, button, "top-left pixel of the push button"},
        {{575, 250}, framed, "client area of the framed window"},
        {{575, 125}, framed, "title bar of the framed window"},
    };
    for (const auto& row : rows) {
        // The question is put with the place read back, so the pointer has arrived, or the wait
        // has run out, before the lookup.
        EXPECT_EQ(desktop->WindowFromPoint(PointTo(row.Pointer)), row.Expected.Handle())
            << row.Where;
    }
}

// What lies beside the windows differs between machines, so the test says only what must not be
// found. The borderless window ends at 100 + 300 = 400 across and 120 + 200 = 320 down; the framed
// one ends at 700, well short of 750.
TEST_F(Win32DesktopTest, WindowFromPointBesideTheWindowsFindsNoneOfThem) {
    // One past the right and bottom edges belongs to the window no more.
    for (const TPoint point : {TPoint{400, 250}, TPoint{300, 320}, TPoint{750, 250}}) {
        const quillmere::HWND found = desktop->WindowFromPoint(PointTo(point));
        EXPECT_NE(found, plain.Handle()) << point.X << "," << point.Y;
        EXPECT_NE(found, framed.Handle()) << point.X << "," << point.Y;
        EXPECT_NE(found, button.Handle()) << point.X << "," << point.Y;
    }
}

TEST_F(Win32DesktopTest, WindowRectIsOnTheScreenWithTheFrame) {
    // Partly off the screen, as a maximised window is.
    TestWindow offScreen{testing::kTestWindowClass, L"", kPopup, Placement{-4, -4, 50, 40}};
    // Right and bottom are one past the last pixel: the button runs from 120 to 120 + 75 = 195 and
    // from 150 to 150 + 23 = 173. The window off the screen keeps its negative corner and ends at
    // -4 + 50 = 46 and -4 + 40 = 36, with nothing clipped.
    const struct {
        const TestWindow& Window;
        TRect Expected;
    } rows[] = {
        {plain, {100, 120, 400, 320}},
        {button, {120, 150, 195, 173}},
        {framed, {450, 120, 700, 300}},
        {offScreen, {-4, -4, 46, 36}},
    };
    for (const auto& row : rows) {
        const TRect rect = desktop->GetWindowRect(row.Window.Handle());
        EXPECT_EQ(rect, row.Expected)
            << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom;
    }
}

TEST_F(Win32DesktopTest, TextsAndClassNamesArriveAsUtf8) {
    TestWindow untitled{testing::kTestWindowClass, L"", kPopup, Placement{100, 400, 50, 50}};
    // The button was created as "BUTTON" but answers "Button": Windows matches class names without
    // regard to case and gives back the spelling they were registered with.
    const struct {
        const TestWindow& Window;
        const char* Text;
        const char* ClassName;
    } rows[] = {
        {plain, "\xD0\x9E\xD0\xBA\xD0\xBD\xD0\xBE Quillmere", "QuillmereTestWindow"},
        {framed, "\xE7\xAA\x97\xE5\x8F\xA3\xE6\xA0\x87\xE9\xA2\x98", "QuillmereTestWindow"},
        {button, "OK", "Button"},
        {untitled, "", "QuillmereTestWindow"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(desktop->GetWindowTextA(row.Window.Handle(), DesktopQueries::kTextCapacity),
                  row.Text);
        EXPECT_EQ(desktop->GetClassNameA(row.Window.Handle(), DesktopQueries::kTextCapacity),
                  row.ClassName);
    }
}

TEST_F(Win32DesktopTest, LongTitlesStopAt249WholeCharacters) {
    // The limit counts characters, neither bytes nor UTF-16 units. 300 characters outside the BMP
    // take 600 units, and the 249 that are kept become 996 bytes of UTF-8.
    const struct {
        std::wstring Title;
        std::string Expected;
        const char* What;
    } rows[] = {
        {Repeat(L"\u0416", 300), Repeat("\xD0\x96", 249), "Cyrillic"},
        {Repeat(L"\u5B57", 300), Repeat("\xE5\xAD\x97", 249), "CJK"},
        {Repeat(L"\U0001F600", 300), Repeat("\xF0\x9F\x98\x80", 249), "all outside the BMP"},
        // The 249th character straddles the 249th and 250th UTF-16 units.
        {Repeat(L"a", 248) + L"\U00020000tail", Repeat("a", 248) + "\xF0\xA0\x80\x80",
         "pair at the limit"},
        {Repeat(L"\u0416", 249), Repeat("\xD0\x96", 249), "exactly at the limit"},
    };
    for (const auto& row : rows) {
        // Window gives the handle for Win32 calls, Handle the one that the desktop's queries take.
        // Each row replaces the title of the same window.
        ASSERT_TRUE(::SetWindowTextW(framed.Window(), row.Title.c_str()));
        const std::string text =
            desktop->GetWindowTextA(framed.Handle(), DesktopQueries::kTextCapacity);
        EXPECT_EQ(text, row.Expected) << row.What;
        // Cutting once more at 249 must change nothing, which checks the binding's limit against
        // the program's own text function.
        EXPECT_EQ(Utf8Prefix(text, 249), text) << row.What;
    }
}

TEST_F(Win32DesktopTest, SmallerCapacitiesKeepOneCharacterLessThanTheyHold) {
    // Capacity 4 leaves three characters, here six bytes, as each Cyrillic letter takes two.
    EXPECT_EQ(desktop->GetWindowTextA(plain.Handle(), 4), "\xD0\x9E\xD0\xBA\xD0\xBD");
    // Nine characters fit in a capacity of 10, which ends the class name just before "TestWindow".
    EXPECT_EQ(desktop->GetClassNameA(plain.Handle(), 10), "Quillmere");
    EXPECT_EQ(desktop->GetWindowTextA(plain.Handle(), 1), "");
    // A capacity of 0 has to give the empty text as 1 does, although one less than it would be
    // negative.
    EXPECT_EQ(desktop->GetClassNameA(plain.Handle(), 0), "");
}

TEST_F(Win32DesktopTest, AWindowDestroyedBetweenTheQuestionsGivesTheEmptyAnswers) {
    // Covers 250 to 349 across and 200 to 279 down, so it hides the borderless window at 300,250.
    TestWindow brief{testing::kTestWindowClass, L"Brief", kPopup, Placement{250, 200, 100, 80}};
    const quillmere::HWND found = desktop->WindowFromPoint(PointTo({300, 250}));
    // Fatal on failure, because the questions below make sense only for the handle of the window
    // about to be destroyed.
    ASSERT_EQ(found, brief.Handle());

    brief.Destroy();

    // The handle in found is stale from here on, and each query has to answer with an empty value
    // instead of failing.
    EXPECT_EQ(desktop->GetWindowRect(found), TRect{});
    EXPECT_EQ(desktop->GetWindowTextA(found, DesktopQueries::kTextCapacity), "");
    EXPECT_EQ(desktop->GetClassNameA(found, DesktopQueries::kTextCapacity), "");
    // The window that was beneath it is found in its place.
    EXPECT_EQ(desktop->WindowFromPoint(desktop->GetCursorPos()), plain.Handle());
}

TEST_F(Win32DesktopTest, ScreenSizeIsThatOfThePrimaryMonitor) {
    MONITORINFO monitor{};
    // GetMonitorInfoW refuses a structure whose size has not been filled in beforehand.
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(
        ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    // Compared with rcMonitor, the whole monitor, and not with the work area, which leaves out the
    // taskbar.
    EXPECT_EQ(desktop->GetSystemMetrics(SystemMetric::ScreenWidth),
              monitor.rcMonitor.right - monitor.rcMonitor.left);
    EXPECT_EQ(desktop->GetSystemMetrics(SystemMetric::ScreenHeight),
              monitor.rcMonitor.bottom - monitor.rcMonitor.top);
    // The other tests rely on this minimum: they place windows and the pointer within 800 x 600.
    EXPECT_GE(desktop->GetSystemMetrics(SystemMetric::ScreenWidth), 800);
    EXPECT_GE(desktop->GetSystemMetrics(SystemMetric::ScreenHeight), 600);
}

TEST_F(Win32DesktopTest, HoldKeyIsTheShiftKeyWhereverTheFocusIs) {
    // SendInput feeds the system's input as a keyboard would and addresses no window, so the test
    // needs no focus. A failed ASSERT in here leaves only the lambda, and the test goes on.
    const auto press = [](bool down) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_LSHIFT;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        ASSERT_EQ(::SendInput(1, &input, sizeof(input)), 1u);
        testing::DeliverPendingMessages();
    };
    // The key has to be up at the start, or the change to Down would prove nothing.
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Up);
    press(true);
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Down);
    // The release also keeps Shift from staying down for later tests; the checks before it do not
    // stop the test, so it is reached even when they fail.
    press(false);
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Up);
}

TEST_F(Win32DesktopTest, TheTrackerDescribesARealPushButton) {
    testing::RecordingView view;
    // The view is declared first and so outlives the tracker that is given it.
    Tracker tracker{*desktop, view};
    tracker.SetTarget(800, 600);

    // The pointer has to be on the button before Tick, which takes no position from the test.
    PointTo({150, 160});
    tracker.Tick(ReferenceRect{95, 18, 154, 114});

    EXPECT_EQ(view.CaptionLine, "Caption: OK");
    // The handle differs from run to run, so the expected line is put together with the program's
    // own formatter.
    EXPECT_EQ(view.ClassLine, "Class: Button, Handle :" + FormatHandle(button.Handle()));
    // Width and height come from the button's edges on the screen: 195 - 120 = 75 and 173 - 150 =
    // 23.
    EXPECT_EQ(view.SizeLine, "Size: 75x23");
    EXPECT_EQ(tracker.LastWnd, button.Handle());
}

}  // namespace
}  // namespace quillmere
