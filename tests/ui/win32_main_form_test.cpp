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

// GetClientRect reports the client area from 0,0, so only Width and Height carry information here.
Box ClientBox(::HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return ToBox(client);
}

// Every component where the model places it at the form's DPI.
void ExpectTheModelsLayout(const TForm1& form) {
    const ScaledLayout& layout = form.Model().Layout();
    const LabelPlaces& labels = form.Model().Labels();
    const MiniaturePlace& miniature = form.Model().Miniature();
    const int edge = layout.Panel1EdgeWidth;
    struct Row {
        const char* Name;
        Box Actual;
        Box Expected;
    };
    // Panel1's client area excludes its edge on both sides, hence twice the edge: 275x49 with an
    // edge of 2 leaves 271x45 at 96 DPI, and 413x73 with an edge of 3 leaves 407x67 at 144. The
    // model keeps P3 in the form's coordinates, so PWin's corner is taken off to compare it as
    // PWin's child.
    const Row rows[] = {
        {"client area", ClientBox(form.Form1()), {0, 0, layout.ClientWidth, layout.ClientHeight}},
        {"Image1", ToBox(form.Image1()), ToBox(layout.Image1)},
        {"Panel1", BoxOf(form.Panel1), ToBox(layout.Panel1)},
        {"Panel1 inside its edge",
         ClientBox(form.Panel1),
         {0, 0, layout.Panel1.Width - 2 * edge, layout.Panel1.Height - 2 * edge}},
        {"LWin", BoxOf(form.LWin), ToBox(labels.Bounds[0])},
        {"LName", BoxOf(form.LName), ToBox(labels.Bounds[1])},
        {"LSize", BoxOf(form.LSize), ToBox(labels.Bounds[2])},
        {"PWin", BoxOf(form.PWin), ToBox(miniature.PWin)},
        {"P3",
         BoxOf(form.P3),
         {miniature.P3.Left - miniature.PWin.Left, miniature.P3.Top - miniature.PWin.Top,
          miniature.P3.Width, miniature.P3.Height}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.Actual, row.Expected) << row.Name << " at " << form.Dpi();
    }
}

// Shows a fresh form for each test without activating it. UpdateWindow sends the first paint
// directly, without waiting for the message loop.
class MainFormTest : public ::testing::Test {
  protected:
    MainFormTest() {
        ::ShowWindow(form.Form1(), SW_SHOWNOACTIVATE);
        ::UpdateWindow(form.Form1());
    }

    // Must stand before form, which is built on it and keeps reading what the tests change in it.
    // Members are destroyed in reverse order, so the form goes first.
    FakeDesktop desktop;
    TForm1 form{desktop};
};

// The texts come from the model rather than from literals, so this proves that form and model
// agree at the start, not what the wording is.
TEST_F(MainFormTest, StartsShowingWhatTheModelSays) {
    const FormModel& model = form.Model();
    EXPECT_EQ(ReadWindowText(form.Form1()), model.Title());
    EXPECT_EQ(ReadWindowText(form.LWin), model.Line(FormLine::LWin));
    EXPECT_EQ(ReadWindowText(form.LName), model.Line(FormLine::LName));
    EXPECT_EQ(ReadWindowText(form.LSize), model.Line(FormLine::LSize));
    EXPECT_EQ(ReadWindowText(form.P3), model.TitleStrip());
    // PWin and Panel1 are frames for other components and carry no text of their own.
    EXPECT_EQ(ReadWindowText(form.PWin), "");
    EXPECT_EQ(ReadWindowText(form.Panel1), "");
}

TEST_F(MainFormTest, PlacesEveryComponentWhereTheModelSays) {
    ExpectTheModelsLayout(form);
}

// A button's outer bevel: lit above and left while it is up, shaded while it
// is down.
TEST_F(MainFormTest, PaintsThePresetsUpOrDownAsTheModelHasThem) {
    const auto check = [&] {
        // GetUpdateRect returns zero once nothing waits to be painted. Reading pixels before that
        // would see the picture from before the last change.
        ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(form.Form1(), nullptr, FALSE); }));
        HDC dc = ::GetDC(form.Form1());
        for (const ResolutionPreset& preset : kResolutionPresets) {
            // The preset's tag, 0 to 4, indexes both the bounds and the button states. The pixel
            // at Left, Top belongs to the outer bevel, which is where up and down differ.
            const LayoutBounds& button = form.Model().Layout().SpeedButtons[preset.Tag];
            const bool down = form.Model().Presets().Buttons[preset.Tag].Down;
            const LayoutColour& expected =
                down ? form.Model().Palette().DarkShadow : form.Model().Palette().Highlight;
            EXPECT_EQ(::GetPixel(dc, button.Left, button.Top),
                      RGB(expected.Red, expected.Green, expected.Blue))
                << preset.Caption << (down ? " down" : " up");
        }
        ::ReleaseDC(form.Form1(), dc);
    };
    check();
    // The click only changes the state and leaves the repaint to be pumped, which the second check
    // waits for before it reads.
    form.SpeedButton1Click(3);
    check();
}

TEST_F(MainFormTest, PicturedScreenLiesExactlyUnderImRef) {
    ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(form.Form1(), nullptr, FALSE); }));
    HDC dc = ::GetDC(form.Form1());
    const auto pixel = [&](int x, int y) { return ::GetPixel(dc, x, y); };
    const COLORREF black = RGB(0, 0, 0), dark = RGB(127, 127, 127), teal = RGB(128, 191, 176);
    const LayoutBounds ref = form.Model().Layout().ImRef;
    // The last column and row that still belong to ImRef. At 96 DPI ImRef is 95,18 154x114, so
    // right is 95 + 154 - 1 = 248 and bottom is 18 + 114 - 1 = 131.
    const int right = ref.Left + ref.Width - 1;
    const int bottom = ref.Top + ref.Height - 1;
    const int middleX = ref.Left + ref.Width / 2;
    const int middleY = ref.Top + ref.Height / 2;
    struct Row {
        const char* Where;
        int X;
        int Y;
        COLORREF Colour;
        // False asks that the pixel differs from Colour. Each edge is tested as a pair, the
        // frame's colour on ImRef's outermost pixel and not on the next one outward, so a shift by
        // a single pixel fails.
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
        // Compares two truth values, so one loop serves the rows that must match and those that
        // must not.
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
        // GetMenuState returns UINT(-1) for an item that is not in the menu, so a removed command
        // passes as well as a greyed one.
        const UINT state = ::GetMenuState(menu, command, MF_BYCOMMAND);
        EXPECT_TRUE(state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED))) << command;
    }
    ::SendMessageW(form.Form1(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // The command was sent straight to the window, past the menu, so this checks that the form
    // stays unzoomed even then. SendMessageW returns only after it has been handled.
    EXPECT_FALSE(::IsZoomed(form.Form1()));
    EXPECT_EQ(ClientBox(form.Form1()),
              (Box{0, 0, form.Model().Layout().ClientWidth, form.Model().Layout().ClientHeight}));
}

TEST_F(MainFormTest, IsCentredOnThePrimaryScreen) {
    RECT outer;
    ::GetWindowRect(form.Form1(), &outer);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // Left plus right is twice the window's centre, and the screen's width is twice the screen's.
    // A difference of 1 is half a pixel, as when a 281 pixel wide window on an 800 pixel wide
    // screen lies from 259 to 540, which sums to 799.
    EXPECT_LE(std::abs((outer.left + outer.right) - screenWidth), 1);
    EXPECT_LE(std::abs((outer.top + outer.bottom) - screenHeight), 1);
}

TEST_F(MainFormTest, OnlyTheComponentWindowsAreWindowsAndPWinLiesOnTop) {
    // Collects the form's direct children from the top of the Z order down. Image1 and the preset
    // buttons have no window of their own, so an extra window or a changed order shows up in the
    // comparison.
    std::vector<::HWND> children;
    for (::HWND child = ::GetWindow(form.Form1(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    // Top of the order first.
    EXPECT_EQ(children, (std::vector<::HWND>{form.PWin, form.Panel1}));
    EXPECT_EQ(::GetWindow(form.PWin, GW_CHILD), form.P3);
    EXPECT_EQ(::GetWindow(form.P3, GW_CHILD), nullptr);
    // The labels are Panel1's children, not the form's, which is why the list above does not hold
    // them.
    for (::HWND label : {form.LWin, form.LName, form.LSize}) {
        EXPECT_EQ(::GetParent(label), form.Panel1);
        EXPECT_EQ(::GetWindow(label, GW_CHILD), nullptr);
    }
}

TEST_F(MainFormTest, ShowsEveryTextTheModelGivesOnItsComponent) {
    // Pairs a model operation with the single component that must show its text, the form's own
    // caption included.
    struct Row {
        const char* Operation;
        void (FormModel::*Show)(const std::string&);
        ::HWND Component;
    };
    const Row rows[] = {
        {"ShowCaptionLine", &FormModel::ShowCaptionLine, form.LWin},
        {"ShowTitleStrip", &FormModel::ShowTitleStrip, form.P3},
        {"ShowClassLine", &FormModel::ShowClassLine, form.LName},
        {"ShowSizeLine", &FormModel::ShowSizeLine, form.LSize},
        {"ShowWindowCaption", &FormModel::ShowWindowCaption, form.Form1()},
    };
    for (const Row& row : rows) {
        // Characters of two and of four bytes in UTF-8 test the conversion to and from Windows'
        // UTF-16, where the last kind takes a surrogate pair. Ending in the operation's name, the
        // text is different for every row.
        const std::string text = std::string("Grüße \xF0\x9F\x98\x80 from ") + row.Operation;
        (form.Model().*row.Show)(text);
        EXPECT_EQ(ReadWindowText(row.Component), text) << row.Operation;
        // As the text belongs to this row alone, finding it on another component means that the
        // operation reached too far.
        for (const Row& other : rows) {
            if (&other != &row) {
                EXPECT_NE(ReadWindowText(other.Component), text)
                    << row.Operation << " also reached what " << other.Operation << " shows";
            }
        }
    }
}

TEST_F(MainFormTest, TheMiniatureAndItsStripLieWhereTheModelPlacesThem) {
    // Also where PWin is too small to show the strip.
    const Box miniatures[] = {
        {191, 94, 14, 4}, {-30, 150, 400, 90}, {100, 100, 1, 1}, {100, 100, 0, 0}};
    for (const Box& m : miniatures) {
        // The second box runs from -30 to 370 and from 150 to 240, past the form's client area of
        // 275x228 at 96 DPI on three sides. The last is empty, and its strip must still lie where
        // the model has it.
        form.Model().PlaceMiniature(m.Left, m.Top, m.Width, m.Height);
        ExpectTheModelsLayout(form);
    }
}

// The far edge of a placement can lie outside 32 bits here. What counts is which part of the
// client area PWin ends up covering, so the first three placements are not compared number by
// number.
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

    // The left edge is -1073741824 and the right one -1073741824 + 2147483647 = 1073741823, so the
    // client area lies well within.
    form.Model().PlaceMiniature(kMin / 2, kMin / 2, kMax, kMax);
    EXPECT_TRUE(covers()) << BoxOf((form.PWin));
    // The right and bottom edges come to -2147483648 + 2147483647 = -1, just short of the client
    // area.
    form.Model().PlaceMiniature(kMin, kMin, kMax, kMax);
    EXPECT_TRUE(outside()) << BoxOf((form.PWin));
    // The far edge is beyond the range of 32 bits. If it wrapped round to a negative number, the
    // window would be turned inside out.
    form.Model().PlaceMiniature(kMax, kMax, kMax, kMax);
    EXPECT_TRUE(outside()) << BoxOf((form.PWin));
    // A negative size counts as empty, and the position is kept.
    form.Model().PlaceMiniature(10, 20, -5, -7);
    EXPECT_EQ(BoxOf((form.PWin)), (Box{10, 20, 0, 0}));
}

TEST_F(MainFormTest, TimerTicksFollowThePointerAlongTheRoadOfOneEvent) {
    // The rectangle gives edges, not a size: 575 - 500 by 423 - 400 is the 75x23 expected below.
    // The handle appears in hexadecimal, padded to four digits.
    desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
    desktop.Pointer = {510, 410};

    // Only pumping lets the timer fire. The other texts are read without pumping again, so they
    // must have changed along with the caption line.
    ASSERT_TRUE(PumpUntil([&] { return ReadWindowText(form.LWin) == "Caption: OK"; }));
    EXPECT_EQ(ReadWindowText(form.P3), "OK");
    EXPECT_EQ(ReadWindowText(form.LName), "Class: Button, Handle :03F0");
    EXPECT_EQ(ReadWindowText(form.LSize), "Size: 75x23");
    ExpectTheModelsLayout(form);
}

// The desktop as Windows sees it while the form appears under a resting
// pointer: the window behind until the form is visible.
class AppearingFormDesktop : public FakeDesktop {
  public:
    static constexpr quillmere::HWND kBehind = 0x3F0;
    static constexpr quillmere::HWND kForm = 0x500;

    // Both windows lie under the test's pointer at 400,300. The override below replaces kForm only
    // when it is what the base class finds there.
    AppearingFormDesktop() {
        AddWindow(kBehind, {0, 0, 2000, 2000}, "", "#32769");
        AddWindow(kForm, {300, 200, 575, 428}, "Screen area", "TForm1");
    }

    // The form's visibility is asked of Windows itself, so the answer changes at the moment the
    // real window is shown. A lookup made while Form is still null, as during the form's
    // construction, gets kBehind.
    quillmere::HWND WindowFromPoint(TPoint point) override {
        const quillmere::HWND found = FakeDesktop::WindowFromPoint(point);
        const bool onScreen = Form != nullptr && ::IsWindowVisible(Form->Form1());
        return found == kForm && !onScreen ? kBehind : found;
    }

    // Not owned. It is set after construction, because the form needs the desktop before it can
    // exist itself.
    const TForm1* Form = nullptr;
};

// Does without the fixture, whose constructor would already have shown and painted the form.
TEST(MainFormFirstShow, TheFirstLookIsTakenOnceTheFormIsOnTheScreenBeforeItsFirstPaint) {
    AppearingFormDesktop desktop;
    desktop.Pointer = {400, 300};
    TForm1 form{desktop};
    desktop.Form = &form;
    ASSERT_EQ(ReadWindowText(form.LName), "");

    // No message is pumped between showing and the check: no timer has
    // fired, and nothing has been painted yet.
    ::ShowWindow(form.Form1(), SW_SHOWNOACTIVATE);
    // A pending update region shows that the paint is still to come. ShowWindow sends its messages
    // directly, so the look at the pointer must have been taken inside that call.
    EXPECT_TRUE(::GetUpdateRect(form.Form1(), nullptr, FALSE));
    EXPECT_EQ(ReadWindowText(form.LName), "Class: TForm1, Handle :0500");
}

TEST_F(MainFormTest, MiniatureIsExactInDevicePixelsAtEveryScale) {
    const struct { int Dpi; } scales[] = {{120}, {144}, {192}, {96}};
    // Windows whose scaled edges lie nowhere near a whole pixel at any of
    // these scales, where the exact ratio and the 40-bit factors could part.
    const TRect windows[] = {
        {333, 251, 1021, 777}, {-410, -33, 77, 1201}, {1519, -77, 2711, 913}, {-37, -5, 1333, 811}};
    quillmere::HWND handle = 0x1000;
    // Moves the pointer on for each window and scale. It reaches 16 at the last of the four times
    // four rounds, far less than any window's width or height, so the pointer stays inside.
    int step = 1;
    for (const auto& scale : scales) {
        SIZE outer{};
        ::SendMessageW(form.Form1(), WM_GETDPISCALEDSIZE, scale.Dpi,
                       reinterpret_cast<LPARAM>(&outer));
        // The form's own answer for this DPI is handed back as the suggested rectangle, as Windows
        // does on a real change.
        RECT suggested{0, 0, outer.cx, outer.cy};
        ::SendMessageW(form.Form1(), WM_DPICHANGED, MAKEWPARAM(scale.Dpi, scale.Dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(form.Dpi(), scale.Dpi);
        const ReferenceRect ref = form.Model().ReferenceBounds();
        for (const TRect& window : windows) {
            // A new handle each time makes every round a new window. They overlap, so the test
            // counts on the one added last being found under the pointer.
            desktop.AddWindow(++handle, window, "W", "Window");
            desktop.Pointer = {window.Left + step, window.Top + step};
            ++step;
            // Windows that follow each other differ in size, from 688x526 to 1370x816, so the wait
            // cannot end on the text of the round before.
            const std::string size = "Size: " + std::to_string(window.Right - window.Left) + "x" +
                                     std::to_string(window.Bottom - window.Top);
            ASSERT_TRUE(PumpUntil([&] { return ReadWindowText(form.LSize) == size; }));
            // Worked out apart from the model, from the same reference bounds, and compared
            // without tolerance.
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
    // Following the pointer must not bring the form back by itself.
    EXPECT_TRUE(::IsIconic(form.Form1()));
    ::ShowWindow(form.Form1(), SW_RESTORE);
    // What changed while the form was minimised must have reached the window, not only the model.
    EXPECT_EQ(BoxOf(form.PWin), ToBox(form.Model().Miniature().PWin));
}

// The moves and sizes the form is asked for, while it lives.
class WindowPositions {
  public:
    // A hook procedure gets no pointer to an object, so the window and the list are static and
    // only one recorder may live at a time. The list is emptied before the hook is set, so that it
    // holds nothing of an earlier recorder.
    explicit WindowPositions(::HWND window) {
        watched_ = window;
        asked_.clear();
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    // Without this the hook would go on recording for the thread after the object is gone.
    ~WindowPositions() { ::UnhookWindowsHookEx(hook_); }
    WindowPositions(const WindowPositions&) = delete;
    WindowPositions& operator=(const WindowPositions&) = delete;

    const std::vector<WINDOWPOS>& Asked() const { return asked_; }

  private:
    // WH_CALLWNDPROC shows each sent message before the window procedure gets it, so the list
    // holds what was asked for, not what the form made of it.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == watched_ && sent->message == WM_WINDOWPOSCHANGING) {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
            // Requests that neither move nor size, such as a mere change of the Z order, are left
            // out. One that does either is kept.
            if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
                // Stored as a copy, since the structure belongs to the sender and the window
                // procedure may still change it.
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
    const struct { int Dpi; } rows[] = {{144}, {120}, {192}, {96}};
    for (const auto& row : rows) {
        SCOPED_TRACE("to " + std::to_string(row.Dpi));
        // Computed from the design for the new DPI, not taken from the form: at 144 DPI the client
        // area is 413x342.
        const ScaledLayout layout = LayoutAtDpi(row.Dpi);
        const Box client{0, 0, layout.ClientWidth, layout.ClientHeight};
        SIZE answered{};
        ASSERT_TRUE(::SendMessageW(form.Form1(), WM_GETDPISCALEDSIZE, row.Dpi,
                                   reinterpret_cast<LPARAM>(&answered)));
        // Windows' own frame for that DPI around the client area.
        RECT frame{0, 0, client.Width, client.Height};
        ::AdjustWindowRectExForDpi(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                   FALSE, WS_EX_TOPMOST, row.Dpi);
        EXPECT_EQ(answered.cx, frame.right - frame.left);
        EXPECT_EQ(answered.cy, frame.bottom - frame.top);

        RECT suggested{40, 50, 40 + answered.cx, 50 + answered.cy};
        // Made after the size was asked for, so it records the DPI change alone, and made anew for
        // each row.
        WindowPositions positions(form.Form1());
        ::SendMessageW(form.Form1(), WM_DPICHANGED, MAKEWPARAM(row.Dpi, row.Dpi),
                       reinterpret_cast<LPARAM>(&suggested));

        EXPECT_EQ(form.Dpi(), row.Dpi);
        // First and in one go, the suggested rectangle; Wine, which draws
        // every frame at the system's DPI, needs the size mended after.
        ASSERT_FALSE(positions.Asked().empty());
        const WINDOWPOS& first = positions.Asked().front();
        // The very first request must already be the suggested rectangle, position and size
        // together.
        EXPECT_EQ((Box{first.x, first.y, first.cx, first.cy}), ToBox(suggested));
        EXPECT_LE(positions.Asked().size(), 2u);
        RECT outer;
        ::GetWindowRect(form.Form1(), &outer);
        EXPECT_EQ(outer.left, suggested.left);
        EXPECT_EQ(outer.top, suggested.top);
        EXPECT_EQ(ClientBox(form.Form1()), client);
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
    ExpectTheModelsLayout(form);
    const ScaledLayout& layout = form.Model().Layout();
    for (::HWND component : {form.LWin, form.P3}) {
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(component, WM_GETFONT, 0, 0));
        LOGFONTW design{};
        ASSERT_EQ(::GetObjectW(font, sizeof(design), &design), int{sizeof(design)});
        // A negative lfHeight asks for a character height, so its sign is turned before comparing.
        // At 144 DPI the label font's 11 becomes 17 and the title strip's 8 becomes 12.
        EXPECT_EQ(-design.lfHeight,
                  component == form.LWin ? layout.LabelFontHeight : layout.TitleStripFontHeight);
    }
}

// Moved from monitor to monitor, the miniature keeps its place on the
// pictured screen as the model has it, the same on every face.
TEST_F(MainFormTest, AMiniatureFollowsADpiRoundTripAsTheModelHasIt) {
    // Placed once, before the first change. Each later position has to come from the model's own
    // scaling, and the last step ends at 96 DPI.
    form.Model().PlaceMiniature(191, 94, 14, 4);
    for (const int dpi : {144, 120, 192, 96}) {
        SIZE answered{};
        ::SendMessageW(form.Form1(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&answered));
        RECT suggested{40, 50, 40 + answered.cx, 50 + answered.cy};
        ::SendMessageW(form.Form1(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(form.Dpi(), dpi);
        ExpectTheModelsLayout(form);
    }
}

}  // namespace
}  // namespace quillmere::ui
