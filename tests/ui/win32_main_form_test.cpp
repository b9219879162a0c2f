// The Win32 form by itself, over a scripted desktop, on the desktop the
// tests run on: under Wine at 96 DPI, and again at 144 DPI (see
// win32_ui_tests.cmake).
#include "ui/win32_main_form.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/exact_miniature.h"
#include "support/fake_desktop.h"
#include "support/win32_ui_driver.h"
#include "win32_test_box.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::ExactBounds;
using quillmere::testing::ExactMiniature;
using quillmere::testing::FakeDesktop;
using quillmere::testing::PumpUntil;
using quillmere::testing::ReadWindowText;

Box ClientBox(::HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return ToBox(client);
}

void ExpectTheLayoutAtItsDpi(const TForm1& form) {
    struct Row {
        const char* Name;
        Box Actual;
        Box At96;
        Box At144;
    };
    // At 144 DPI every edge is scaled by 1.5 and rounded, halves up; the
    // labels' line is 21 pixels, the title strip 23.
    const Row rows[] = {
        {"client area", ClientBox(form.Form1()), {0, 0, 275, 228}, {0, 0, 413, 342}},
        {"Image1", ToBox(form.Image1()), {80, 2, 184, 169}, {120, 3, 276, 254}},
        {"ImRef", ToBox(form.ImRef()), {95, 18, 154, 114}, {143, 27, 231, 171}},
        {"SpeedButton1", ToBox(form.SpeedButtons().Bounds(0)), {5, 4, 65, 23}, {8, 6, 97, 35}},
        {"SpeedButton2", ToBox(form.SpeedButtons().Bounds(1)), {5, 35, 65, 23}, {8, 53, 97, 34}},
        {"SpeedButton3", ToBox(form.SpeedButtons().Bounds(2)), {5, 67, 65, 23}, {8, 101, 97, 34}},
        {"SpeedButton4", ToBox(form.SpeedButtons().Bounds(3)), {5, 98, 65, 23}, {8, 147, 97, 35}},
        {"SpeedButton5", ToBox(form.SpeedButtons().Bounds(4)), {5, 129, 65, 23}, {8, 194, 97, 34}},
        {"Panel1", BoxOf((form.Panel1)), {0, 179, 275, 49}, {0, 269, 413, 73}},
        {"Panel1 inside its edge", ClientBox(form.Panel1), {0, 0, 271, 45}, {0, 0, 407, 67}},
        {"LWin", BoxOf((form.LWin)), {1, 1, 269, 14}, {2, 2, 403, 21}},
        {"LName", BoxOf((form.LName)), {1, 15, 269, 14}, {2, 23, 403, 21}},
        {"LSize", BoxOf((form.LSize)), {1, 29, 269, 14}, {2, 44, 403, 21}},
        {"PWin", BoxOf((form.PWin)), {171, 43, 72, 44}, {257, 65, 108, 66}},
        {"P3", BoxOf((form.P3)), {1, 1, 70, 15}, {2, 2, 104, 23}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.Actual, form.Dpi() == 144 ? row.At144 : row.At96)
            << row.Name << " at " << form.Dpi();
    }
    const ReferenceRect reference = form.ReferenceBounds();
    EXPECT_EQ((Box{reference.Left, reference.Top, reference.Width, reference.Height}),
              ToBox(form.ImRef()));
    EXPECT_TRUE(form.Dpi() == 96 || form.Dpi() == 144) << "the table holds 96 and 144 DPI";
}

class MainFormTest : public ::testing::Test {
  protected:
    MainFormTest() {
        ::ShowWindow(form.Form1(), SW_SHOWNOACTIVATE);
        ::UpdateWindow(form.Form1());
    }

    // Bounds as designed at 96 DPI, or as the system scales them to 144.
    Box Expected(const Box& at96, const Box& at144) const {
        EXPECT_TRUE(form.Dpi() == 96 || form.Dpi() == 144) << "tables hold 96 and 144 DPI only";
        return form.Dpi() == 144 ? at144 : at96;
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(MainFormTest, StartsAsTheLayoutDescribes) {
    EXPECT_EQ(ReadWindowText(form.Form1()), "Screen area 1024x768 To 800x600");
    EXPECT_EQ(form.TrackerState().TargetW, 800);
    EXPECT_EQ(form.TrackerState().TargetH, 600);
    for (::HWND label : {form.LWin, form.LName, form.LSize}) {
        EXPECT_EQ(ReadWindowText(label), "");
    }
    EXPECT_EQ(ReadWindowText(form.P3), "SS");
    EXPECT_EQ(ReadWindowText(form.PWin), "");
    EXPECT_EQ(ReadWindowText(form.Panel1), "");
    for (int tag = 0; tag < 5; ++tag) {
        EXPECT_EQ(form.SpeedButtons().IsDown(tag), tag == 1) << "tag " << tag;
    }
}

TEST_F(MainFormTest, PlacesEveryComponentAtItsBoundsForTheDpi) {
    ExpectTheLayoutAtItsDpi(form);
}

TEST_F(MainFormTest, PicturedScreenLiesExactlyUnderImRef) {
    ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(form.Form1(), nullptr, FALSE); }));
    HDC dc = ::GetDC(form.Form1());
    const auto pixel = [&](int x, int y) { return ::GetPixel(dc, x, y); };
    const COLORREF black = RGB(0, 0, 0), dark = RGB(127, 127, 127), teal = RGB(128, 191, 176);
    const LayoutBounds ref = form.ImRef();
    const int right = ref.Left + ref.Width - 1;
    const int bottom = ref.Top + ref.Height - 1;
    const int middleX = ref.Left + ref.Width / 2;
    const int middleY = ref.Top + ref.Height / 2;
    struct Row {
        const char* Where;
        int X;
        int Y;
        COLORREF Colour;
        bool Equal;
    };
    // The one-pixel inner frame (black above and left, dark grey below and
    // right) is ImRef's outermost pixels; the screen is teal inside it.
    const Row rows[] = {
        {"top left corner", ref.Left, ref.Top, black, true},
        {"left edge", ref.Left, middleY, black, true},
        {"left of the left edge", ref.Left - 1, middleY, black, false},
        {"top edge", middleX, ref.Top, black, true},
        {"above the top edge", middleX, ref.Top - 1, black, false},
        {"right edge", right, middleY, dark, true},
        {"right of the right edge", right + 1, middleY, dark, false},
        {"bottom edge", middleX, bottom, dark, true},
        {"below the bottom edge", middleX, bottom + 1, dark, false},
        {"screen", middleX - 30, middleY - 30, teal, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(pixel(row.X, row.Y) == row.Colour, row.Equal)
            << row.Where << " at " << row.X << "," << row.Y << ": " << std::hex
            << pixel(row.X, row.Y);
    }
    ::ReleaseDC(form.Form1(), dc);
}

TEST_F(MainFormTest, IsAFixedTopmostWindowWithoutMaximise) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(form.Form1(), GWL_STYLE));
    const auto extended = static_cast<DWORD>(::GetWindowLongPtrW(form.Form1(), GWL_EXSTYLE));
    EXPECT_TRUE(extended & WS_EX_TOPMOST);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    // The system menu offers no maximising and no sizing either.
    HMENU menu = ::GetSystemMenu(form.Form1(), FALSE);
    ASSERT_NE(menu, nullptr);
    for (const UINT command : {SC_MAXIMIZE, SC_SIZE}) {
        const UINT state = ::GetMenuState(menu, command, MF_BYCOMMAND);
        EXPECT_TRUE(state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED))) << command;
    }
    ::SendMessageW(form.Form1(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(::IsZoomed(form.Form1()));
    EXPECT_EQ(ClientBox(form.Form1()), Expected({0, 0, 275, 228}, {0, 0, 413, 342}));
}

TEST_F(MainFormTest, IsCentredOnThePrimaryScreen) {
    RECT outer;
    ::GetWindowRect(form.Form1(), &outer);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_LE(std::abs((outer.left + outer.right) - screenWidth), 1);
    EXPECT_LE(std::abs((outer.top + outer.bottom) - screenHeight), 1);
}

TEST_F(MainFormTest, OnlyTheComponentWindowsAreWindowsAndPWinLiesOnTop) {
    std::vector<::HWND> children;
    for (::HWND child = ::GetWindow(form.Form1(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    // Top of the order first.
    EXPECT_EQ(children, (std::vector<::HWND>{form.PWin, form.Panel1}));
    EXPECT_EQ(::GetWindow(form.PWin, GW_CHILD), form.P3);
    EXPECT_EQ(::GetWindow(form.P3, GW_CHILD), nullptr);
    for (::HWND label : {form.LWin, form.LName, form.LSize}) {
        EXPECT_EQ(::GetParent(label), form.Panel1);
        EXPECT_EQ(::GetWindow(label, GW_CHILD), nullptr);
    }
}

TEST_F(MainFormTest, MainViewOperationsReachTheirComponents) {
    struct Row {
        const char* Operation;
        void (TForm1::*Show)(const std::string&);
        ::HWND Component;
    };
    const Row rows[] = {
        {"ShowCaptionLine", &TForm1::ShowCaptionLine, form.LWin},
        {"ShowTitleStrip", &TForm1::ShowTitleStrip, form.P3},
        {"ShowClassLine", &TForm1::ShowClassLine, form.LName},
        {"ShowSizeLine", &TForm1::ShowSizeLine, form.LSize},
        {"ShowWindowCaption", &TForm1::ShowWindowCaption, form.Form1()},
    };
    for (const Row& row : rows) {
        const std::string text = std::string("Grüße \xF0\x9F\x98\x80 from ") + row.Operation;
        (form.*row.Show)(text);
        EXPECT_EQ(ReadWindowText(row.Component), text) << row.Operation;
        for (const Row& other : rows) {
            if (&other != &row) {
                EXPECT_NE(ReadWindowText(other.Component), text)
                    << row.Operation << " also reached what " << other.Operation << " shows";
            }
        }
    }
}

TEST_F(MainFormTest, TitleStripFollowsTheMiniature) {
    struct Row {
        Box Miniature;
        Box TitleStrip96;
        Box TitleStrip144;
    };
    // The strip keeps its height and spans PWin inside the bevel, even when
    // PWin is too small to show it.
    const Row rows[] = {
        {{191, 94, 14, 4}, {1, 1, 12, 15}, {2, 2, 10, 23}},
        {{-30, 150, 400, 90}, {1, 1, 398, 15}, {2, 2, 396, 23}},
        {{100, 100, 1, 1}, {1, 1, 0, 15}, {2, 2, 0, 23}},
        {{100, 100, 0, 0}, {1, 1, 0, 15}, {2, 2, 0, 23}},
    };
    for (const Row& row : rows) {
        const Box& m = row.Miniature;
        form.PlaceMiniature(m.Left, m.Top, m.Width, m.Height);
        EXPECT_EQ(BoxOf((form.PWin)), m);
        EXPECT_EQ(BoxOf((form.P3)), Expected(row.TitleStrip96, row.TitleStrip144)) << m;
    }
}

TEST_F(MainFormTest, MiniatureAtTheLimitsOfIntegersStillCoversWhatItWouldCover) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Box client = ClientBox(form.Form1());
    const auto covers = [&] {
        const Box m = BoxOf((form.PWin));
        return m.Left <= 0 && m.Top <= 0 && m.Left + m.Width >= client.Width &&
               m.Top + m.Height >= client.Height;
    };
    const auto outside = [&] {
        const Box m = BoxOf((form.PWin));
        return m.Left + m.Width <= 0 || m.Top + m.Height <= 0 || m.Left >= client.Width ||
               m.Top >= client.Height;
    };

    form.PlaceMiniature(kMin / 2, kMin / 2, kMax, kMax);
    EXPECT_TRUE(covers()) << BoxOf((form.PWin));
    form.PlaceMiniature(kMin, kMin, kMax, kMax);
    EXPECT_TRUE(outside()) << BoxOf((form.PWin));
    form.PlaceMiniature(kMax, kMax, kMax, kMax);
    EXPECT_TRUE(outside()) << BoxOf((form.PWin));
    form.PlaceMiniature(10, 20, -5, -7);
    EXPECT_EQ(BoxOf((form.PWin)), (Box{10, 20, 0, 0}));
}

TEST_F(MainFormTest, TimerTicksFollowThePointerAlongTheRoadOfOneEvent) {
    desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
    desktop.Pointer = {510, 410};

    ASSERT_TRUE(PumpUntil([&] { return ReadWindowText(form.LWin) == "Caption: OK"; }));
    EXPECT_EQ(ReadWindowText(form.P3), "OK");
    EXPECT_EQ(ReadWindowText(form.LName), "Class: Button, Handle :03F0");
    EXPECT_EQ(ReadWindowText(form.LSize), "Size: 75x23");
    // The road of one event at the designed scale; other scales
    // in MiniatureIsExactInDevicePixelsAtEveryScale.
    if (form.Dpi() == 96) {
        EXPECT_EQ(BoxOf((form.PWin)), (Box{191, 94, 14, 4}));
    }
}

TEST(MainFormFirstShow, TheWindowFirstShowsWithTheDescriptionOfWhatLiesUnderThePointer) {
    FakeDesktop desktop;
    desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
    desktop.Pointer = {510, 410};
    TForm1 form{desktop};
    ASSERT_EQ(ReadWindowText(form.LWin), "");

    // No message is pumped between showing and the check: no timer has fired.
    ::ShowWindow(form.Form1(), SW_SHOWNOACTIVATE);
    EXPECT_EQ(ReadWindowText(form.LWin), "Caption: OK");
    EXPECT_EQ(ReadWindowText(form.LName), "Class: Button, Handle :03F0");
    EXPECT_EQ(ReadWindowText(form.LSize), "Size: 75x23");
}

TEST_F(MainFormTest, MiniatureIsExactInDevicePixelsAtEveryScale) {
    // ImRef at each DPI, worked by hand from 95, 18, 154 x 114: every edge
    // times dpi / 96, halves up.
    const struct {
        int Dpi;
        Box ImRef;
    } scales[] = {{120, {119, 23, 192, 142}},
                  {144, {143, 27, 231, 171}},
                  {192, {190, 36, 308, 228}},
                  {96, {95, 18, 154, 114}}};
    // Windows whose scaled edges lie nowhere near a whole pixel at any of
    // these scales, where the exact ratio and the 40-bit factors could part.
    const TRect windows[] = {
        {333, 251, 1021, 777}, {-410, -33, 77, 1201}, {1519, -77, 2711, 913}, {-37, -5, 1333, 811}};
    quillmere::HWND handle = 0x1000;
    int step = 1;
    for (const auto& scale : scales) {
        SIZE outer{};
        ::SendMessageW(form.Form1(), WM_GETDPISCALEDSIZE, scale.Dpi,
                       reinterpret_cast<LPARAM>(&outer));
        RECT suggested{0, 0, outer.cx, outer.cy};
        ::SendMessageW(form.Form1(), WM_DPICHANGED, MAKEWPARAM(scale.Dpi, scale.Dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(ToBox(form.ImRef()), scale.ImRef);
        for (const TRect& window : windows) {
            desktop.AddWindow(++handle, window, "W", "Window");
            desktop.Pointer = {window.Left + step, window.Top + step};
            ++step;
            const std::string size = "Size: " + std::to_string(window.Right - window.Left) + "x" +
                                     std::to_string(window.Bottom - window.Top);
            ASSERT_TRUE(PumpUntil([&] { return ReadWindowText(form.LSize) == size; }));
            const Box& ref = scale.ImRef;
            const ExactBounds exact =
                ExactMiniature({ref.Left, ref.Top, ref.Width, ref.Height}, 800, 600, window.Left,
                               window.Top, window.Right - window.Left, window.Bottom - window.Top);
            EXPECT_EQ(BoxOf(form.PWin), (Box{exact.Left, exact.Top, exact.Width, exact.Height}))
                << "at " << scale.Dpi << " DPI";
        }
    }
}

TEST_F(MainFormTest, KeepsPollingWhileMinimised) {
    ::ShowWindow(form.Form1(), SW_MINIMIZE);
    desktop.AddWindow(0x2A, {100, 100, 500, 400}, "Notes", "NoteWindow");
    desktop.Pointer = {300, 250};

    ASSERT_TRUE(PumpUntil([&] { return ReadWindowText(form.LWin) == "Caption: Notes"; }));
    EXPECT_TRUE(::IsIconic(form.Form1()));
    ::ShowWindow(form.Form1(), SW_RESTORE);
    if (form.Dpi() == 96) {
        EXPECT_EQ(BoxOf((form.PWin)), (Box{114, 37, 77, 57}));
    }
}

// The moves and sizes the form is asked for, while it lives.
class WindowPositions {
  public:
    explicit WindowPositions(::HWND window) {
        watched_ = window;
        asked_.clear();
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~WindowPositions() { ::UnhookWindowsHookEx(hook_); }
    WindowPositions(const WindowPositions&) = delete;
    WindowPositions& operator=(const WindowPositions&) = delete;

    const std::vector<WINDOWPOS>& Asked() const { return asked_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == watched_ && sent->message == WM_WINDOWPOSCHANGING) {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
            if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
                asked_.push_back(*position);
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline ::HWND watched_ = nullptr;
    static inline std::vector<WINDOWPOS> asked_;
    HHOOK hook_ = nullptr;
};

// As Windows does when the form is dragged onto a monitor of another DPI:
// it asks the size for the new DPI, then suggests a rectangle of that size.
TEST_F(MainFormTest, ChangesDpiTheDocumentedWay) {
    if (form.Dpi() != 96) {
        GTEST_SKIP() << "starts from 96 DPI";
    }
    // The client area, 275 x 228 scaled by dpi / 96, worked by hand, halves up.
    const struct {
        int Dpi;
        Box Client;
    } rows[] = {{144, {0, 0, 413, 342}},
                {120, {0, 0, 344, 285}},
                {192, {0, 0, 550, 456}},
                {96, {0, 0, 275, 228}}};
    for (const auto& row : rows) {
        SCOPED_TRACE("to " + std::to_string(row.Dpi));
        SIZE answered{};
        ASSERT_TRUE(::SendMessageW(form.Form1(), WM_GETDPISCALEDSIZE, row.Dpi,
                                   reinterpret_cast<LPARAM>(&answered)));
        // Windows' own frame for that DPI around the client area.
        RECT frame{0, 0, row.Client.Width, row.Client.Height};
        ::AdjustWindowRectExForDpi(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                   FALSE, WS_EX_TOPMOST, row.Dpi);
        EXPECT_EQ(answered.cx, frame.right - frame.left);
        EXPECT_EQ(answered.cy, frame.bottom - frame.top);

        RECT suggested{40, 50, 40 + answered.cx, 50 + answered.cy};
        WindowPositions positions(form.Form1());
        ::SendMessageW(form.Form1(), WM_DPICHANGED, MAKEWPARAM(row.Dpi, row.Dpi),
                       reinterpret_cast<LPARAM>(&suggested));

        EXPECT_EQ(form.Dpi(), row.Dpi);
        // First and in one go, the suggested rectangle; Wine, which draws
        // every frame at the system's DPI, needs the size mended after.
        ASSERT_FALSE(positions.Asked().empty());
        const WINDOWPOS& first = positions.Asked().front();
        EXPECT_EQ((Box{first.x, first.y, first.cx, first.cy}), ToBox(suggested));
        EXPECT_LE(positions.Asked().size(), 2u);
        RECT outer;
        ::GetWindowRect(form.Form1(), &outer);
        EXPECT_EQ(outer.left, suggested.left);
        EXPECT_EQ(outer.top, suggested.top);
        EXPECT_EQ(ClientBox(form.Form1()), row.Client);
    }
}

TEST_F(MainFormTest, ScalesEverythingAgainWhenTheDpiChanges) {
    if (form.Dpi() != 96) {
        GTEST_SKIP() << "starts from 96 DPI";
    }
    SIZE answered{};
    ::SendMessageW(form.Form1(), WM_GETDPISCALEDSIZE, 144, reinterpret_cast<LPARAM>(&answered));
    RECT suggested{40, 50, 40 + answered.cx, 50 + answered.cy};
    ::SendMessageW(form.Form1(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                   reinterpret_cast<LPARAM>(&suggested));

    EXPECT_EQ(form.Dpi(), 144);
    // The miniature too keeps its place on the pictured screen.
    ExpectTheLayoutAtItsDpi(form);
    for (::HWND component : {form.LWin, form.P3}) {
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(component, WM_GETFONT, 0, 0));
        LOGFONTW design{};
        ASSERT_EQ(::GetObjectW(font, sizeof(design), &design), int{sizeof(design)});
        EXPECT_EQ(design.lfHeight, component == form.LWin ? -17 : -12);
    }
}

}  // namespace
}  // namespace quillmere::ui
