// The real quillmere.exe, started as a user starts it, read from this
// process as any other program would read it: its windows found by their
// process, their texts with WM_GETTEXT, PWin's bounds with GetWindowRect.
// The pointer is put with SetCursorPos on Wine's own programs and on
// windows of the test's own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/forwarding_desktop.h"
#include "core/miniature_geometry.h"
#include "core/tracker.h"
#include "desktop/platform_desktop.h"
#include "desktop/win32_handle.h"
#include "desktop/win32_test_windows.h"
#include "desktop/win32_text.h"
#include "support/recording_view.h"
#include "support/repeat.h"
#include "support/win32_child_program.h"
#include "support/win32_ui_driver.h"
#include "ui/model/form_layout.h"
#include "ui/win32_dpi.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

struct Shown {
    std::string CaptionLine;
    std::string TitleStrip;
    std::string ClassLine;
    std::string SizeLine;
    MiniatureBounds Miniature;

    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& shown) {
        const MiniatureBounds& m = shown.Miniature;
        return out << "[" << shown.CaptionLine << "] [" << shown.TitleStrip << "] ["
                   << shown.ClassLine << "] [" << shown.SizeLine << "] " << m.Left << "," << m.Top
                   << " " << m.Width << "x" << m.Height;
    }
};

// The binding, except that the pointer and the window under it are given:
// from another process the pointer may find a window that the program's own
// thread passes through.
class PointedDesktop final : public ForwardingDesktop {
  public:
    PointedDesktop(DesktopQueries& real, ::HWND target, POINT pointer)
        : ForwardingDesktop(real),
          target_(Win32HandleFromWindow(target)),
          pointer_{pointer.x, pointer.y} {}

    TPoint GetCursorPos() override { return pointer_; }
    quillmere::HWND WindowFromPoint(TPoint) override { return target_; }
    HoldKey HoldKeyState() override { return HoldKey::Up; }

  private:
    quillmere::HWND target_;
    TPoint pointer_;
};

std::string Utf8(const std::wstring& text) {
    return Win32Utf16ToUtf8(text, text.size());
}

// A borderless window of the test's own, above everything but the program.
class Popup : public TestWindow {
  public:
    Popup(const std::wstring& title, Placement placement)
        : TestWindow(kTestWindowClass, title, WS_POPUP, placement) {}
};

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PointAt(startAt);
        program = std::make_unique<ChildProgram>(QUILLMERE_PROGRAM);
        ASSERT_TRUE(
            PumpUntil([&] { return (form = program->MainWindow(L"TForm1")) != nullptr; }, 30s))
            << "the program's window was not shown";
        FindComponents();
        dpi = ui::Win32WindowDpi(form);
    }

    void TearDown() override {
        if (program && program->IsRunning()) {
            ::PostMessageW(form, WM_CLOSE, 0, 0);
            EXPECT_EQ(program->WaitForExit(10s), 0);
        }
    }

    void FindComponents() {
        for (::HWND child = ::GetWindow(form, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (::GetWindow(child, GW_CHILD) != nullptr &&
                ::GetWindow(::GetWindow(child, GW_CHILD), GW_HWNDNEXT) != nullptr) {
                panel1 = child;
            } else {
                pWin = child;
            }
        }
        ASSERT_NE(panel1, nullptr);
        ASSERT_NE(pWin, nullptr);
        p3 = ::GetWindow(pWin, GW_CHILD);
        std::vector<::HWND> labels;
        for (::HWND child = ::GetWindow(panel1, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            labels.push_back(child);
        }
        ASSERT_EQ(labels.size(), 3u);
        // The lines stack from the top: caption, class, size.
        std::sort(labels.begin(), labels.end(),
                  [](::HWND a, ::HWND b) { return BoundsInParent(a).top < BoundsInParent(b).top; });
        lWin = labels[0];
        lName = labels[1];
        lSize = labels[2];
    }

    Shown Read() const {
        const RECT bounds = BoundsInParent(pWin);
        return {ReadWindowText(lWin),
                ReadWindowText(p3),
                ReadWindowText(lName),
                ReadWindowText(lSize),
                {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top}};
    }

    // What the core makes of the binding's answers for this window.
    Shown Expect(::HWND target, POINT pointer) {
        PointedDesktop pointed(*desktop, target, pointer);
        RecordingView view;
        Tracker tracker(pointed, view);
        tracker.SetTarget(targetWidth, targetHeight);
        const ui::LayoutBounds imRef = ui::ScaleToDpi(ui::layout::kImRef, dpi);
        tracker.Tick({imRef.Left, imRef.Top, imRef.Width, imRef.Height});
        return {view.CaptionLine, view.TitleStrip, view.ClassLine, view.SizeLine, view.Miniature};
    }

    // Puts the pointer there and waits until the program shows the window
    // that the binding finds under it, or the given one, as it was when the
    // pointer arrived.
    ::testing::AssertionResult Describes(POINT pointer, ::HWND target = nullptr) {
        if (target == nullptr) {
            target = ::WindowFromPoint(pointer);
        }
        const Shown expected = Expect(target, pointer);
        PointAt(pointer);
        if (PumpUntil([&] { return Read() == expected; }, 10s)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "\n  shown:    " << Read() << "\n  expected: " << expected;
    }

    POINT CentreOf(::HWND window) const {
        RECT r;
        ::GetWindowRect(window, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    POINT PresetButton(int tag) const {
        const ui::LayoutBounds button = ui::ScaleToDpi(ui::layout::kSpeedButtons[tag], dpi);
        return ClientToScreenPoint(
            form, {button.Left + button.Width / 2, button.Top + button.Height / 2});
    }

    // Clicks the button where the pointer rests.
    void PressPreset(int tag) {
        Click(MouseButton::Left);
        targetWidth = kResolutionPresets[tag].Width;
        targetHeight = kResolutionPresets[tag].Height;
    }

    std::unique_ptr<DesktopQueries> desktop = OpenPlatformDesktop();
    // Where the tracker starts: no update until the pointer moves.
    POINT startAt{0, 0};
    std::unique_ptr<ChildProgram> program;
    int dpi = 96;
    int targetWidth = 800;
    int targetHeight = 600;
    ::HWND form = nullptr;
    ::HWND panel1 = nullptr;
    ::HWND pWin = nullptr;
    ::HWND p3 = nullptr;
    ::HWND lWin = nullptr;
    ::HWND lName = nullptr;
    ::HWND lSize = nullptr;
};

TEST_F(ProgramTest, StartsWithItsCaptionAndItsComponents) {
    const std::string caption = ReadWindowText(form);
    EXPECT_EQ(caption, "Screen area " + std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + "x" +
                           std::to_string(::GetSystemMetrics(SM_CYSCREEN)) + " To 800x600");
    EXPECT_EQ(ReadWindowText(p3), "SS");
    const ui::LayoutBounds miniature = ui::ScaleToDpi(ui::layout::kPWin, dpi);
    EXPECT_EQ(Read().Miniature,
              (MiniatureBounds{miniature.Left, miniature.Top, miniature.Width, miniature.Height}));
    EXPECT_TRUE(::GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(ProgramTest, DescribesWinesNotepadItsTitleBarAndItsEditControl) {
    ChildProgram notepad(L"notepad.exe");
    ::HWND notepadWindow = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] { return (notepadWindow = notepad.MainWindow(L"Notepad")) != nullptr; }, 30s));
    ::SetWindowPos(notepadWindow, HWND_TOP, 20, 20, 420, 300, SWP_SHOWWINDOW);
    const POINT titleBar{
        20 + 80, 20 + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2};
    // Shown there once the system finds it under its own title bar.
    ASSERT_TRUE(PumpUntil(
        [&] { return ::GetAncestor(::WindowFromPoint(titleBar), GA_ROOT) == notepadWindow; }));
    EXPECT_TRUE(Describes(titleBar, notepadWindow));
    EXPECT_EQ(ReadWindowText(lName).rfind("Class: Notepad, Handle :", 0), 0u);

    ::HWND edit = ::FindWindowExW(notepadWindow, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(Describes(CentreOf(edit), edit));
    EXPECT_EQ(ReadWindowText(lName).rfind("Class: Edit, Handle :", 0), 0u);
    ::PostMessageW(notepadWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(notepad.WaitForExit(10s), 0);
}

TEST_F(ProgramTest, DescribesTheDesktop) {
    // Below and right of everything else on the screen.
    const POINT corner{::GetSystemMetrics(SM_CXSCREEN) - 5, ::GetSystemMetrics(SM_CYSCREEN) - 5};
    ASSERT_EQ(::WindowFromPoint(corner), ::GetDesktopWindow());
    EXPECT_TRUE(Describes(corner, ::GetDesktopWindow()));
    EXPECT_EQ(ReadWindowText(lName).rfind("Class: #32769, Handle :", 0), 0u);
}

TEST_F(ProgramTest, APresetChangesTheCaptionAtOnceAndTheMiniatureAtTheNextArrival) {
    // On its way to the button the pointer arrives on the program itself.
    EXPECT_TRUE(Describes(PresetButton(4), form));
    const Shown placedAt800 = Read();

    PressPreset(4);
    EXPECT_TRUE(PumpUntil([&] { return ReadWindowText(form).ends_with(" To 1280x1024"); }));
    // The description stays as it was until the pointer arrives elsewhere.
    EXPECT_EQ(Read(), placedAt800);

    Popup after(L"After", {40, 260, 300, 100});
    EXPECT_TRUE(Describes(CentreOf(after.Window())));
    EXPECT_EQ(ReadWindowText(lSize), "Size: 300x100");
    EXPECT_EQ(ReadWindowText(lWin), "Caption: After");
}

TEST_F(ProgramTest, LongTitlesInAnyScriptAreCutToWholeCharacters) {
    const struct {
        const char* What;
        std::wstring Piece;
        std::string Utf8Piece;
    } rows[] = {
        {"Cyrillic", L"\u0416", "\xD0\x96"},
        {"CJK", L"\u5B57", "\xE5\xAD\x97"},
        {"outside the BMP", L"\U0001F600", "\xF0\x9F\x98\x80"},
    };
    int left = 20;
    for (const auto& row : rows) {
        Popup window(Repeat(row.Piece, 300), {left, 60, 120, 100});
        left += 130;
        EXPECT_TRUE(Describes(CentreOf(window.Window()))) << row.What;
        std::string strip;
        for (int i = 0; i < 249; ++i) {
            strip += row.Utf8Piece;
        }
        EXPECT_EQ(ReadWindowText(p3), strip) << row.What;
        EXPECT_EQ(ReadWindowText(lWin), "Caption: " + strip.substr(0, 246 * row.Utf8Piece.size()))
            << row.What;
    }
}

TEST_F(ProgramTest, TitlesWithAmpersandsAndTabsAreShownAsTheyAre) {
    const std::wstring title = L"Save &As\tCtrl+S && more";
    Popup window(title, {40, 60, 200, 150});
    EXPECT_TRUE(Describes(CentreOf(window.Window())));
    EXPECT_EQ(ReadWindowText(p3), Utf8(title));
    EXPECT_EQ(ReadWindowText(lWin), "Caption: " + Utf8(title));
}

TEST_F(ProgramTest, WindowsThatVanishWhileTheyAreReadLeaveItRunning) {
    Popup steady(L"Steady", {20, 300, 200, 100});
    // Windows come and go under a pointer that keeps moving, so that the
    // program reads some of them as they vanish.
    for (int i = 0; i < 150; ++i) {
        PointAt({100 + i % 2, 100});
        Popup brief(L"Brief", {40, 60, 200, 150});
        PumpFor(std::chrono::milliseconds(5 + i % 40));
    }
    ASSERT_TRUE(program->IsRunning());
    EXPECT_TRUE(Describes(CentreOf(steady.Window())));
}

TEST_F(ProgramTest, DescribesItsOwnWindowsAsThePointerFindsThem) {
    // Over a label the pointer finds Panel1, the label's parent.
    EXPECT_TRUE(Describes(CentreOf(lName), panel1));
    EXPECT_EQ(ReadWindowText(lName).rfind("Class: TPanel, Handle :", 0), 0u);
    // Over a speed button, the form itself.
    const ui::LayoutBounds button = ui::ScaleToDpi(ui::layout::kSpeedButtons[0], dpi);
    EXPECT_TRUE(Describes(ClientToScreenPoint(form, {button.Left + 3, button.Top + 3}), form));
    EXPECT_EQ(ReadWindowText(lName).rfind("Class: TForm1, Handle :", 0), 0u);
    // Over the miniature, PWin, placed by its own rectangle; then its strip.
    RECT strip;
    ::GetWindowRect(p3, &strip);
    EXPECT_TRUE(Describes({strip.left + 1, strip.bottom + 1}, pWin));
    ::GetWindowRect(p3, &strip);
    EXPECT_TRUE(Describes({strip.left + 2, (strip.top + strip.bottom) / 2}, p3));
}

TEST_F(ProgramTest, EndsWhenItsWindowIsClosed) {
    ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program->WaitForExit(10s), 0);
}

// Hold, take it to the program, copy, and paste it in another program: this
// test's process reads the clipboard the program filled.
TEST_F(ProgramTest, HoldsADescriptionTakesItToTheProgramAndCopiesIt) {
    // Tab, ampersand, CJK and a character outside the BMP.
    const std::wstring title = L"a\tb & \u6587\u5B57 \U0001F600";
    Popup window(title, {40, 300, 200, 150});
    const POINT inside = CentreOf(window.Window());
    EXPECT_TRUE(Describes(inside));
    const Shown held = Read();

    const std::string caption = ReadWindowText(form);
    HeldShift shift;
    EXPECT_TRUE(PumpUntil([&] { return ReadWindowText(form) == "Held: " + caption; }))
        << ReadWindowText(form);
    // Across to the program's lines, a click there to give it the keyboard.
    RECT lines;
    ::GetWindowRect(panel1, &lines);
    PointAt({lines.left + 30, (lines.top + lines.bottom) / 2});
    Click(MouseButton::Left);
    EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == form; }));
    EmptyTheClipboard();
    TypeKey('C', {VK_CONTROL});

    char handle[16];
    std::snprintf(handle, sizeof handle, "%04X",
                  static_cast<unsigned>(Win32HandleFromWindow(window.Window())));
    const std::string expected = "Caption: " + Utf8(title) +
                                 "\r\nClass: " + Utf8(kTestWindowClass) + ", Handle :" + handle +
                                 "\r\nSize: 200x150\r\n" + caption +
                                 "\r\nPlace: 40, 300, size 200x150, within the 800x600 screen\r\n";
    std::string pasted;
    EXPECT_TRUE(PumpUntil([&] { return (pasted = ReadClipboardText()) == expected; })) << pasted;
    EXPECT_EQ(Read(), held) << "the held description changed";

    shift.Release();
    EXPECT_TRUE(PumpUntil([&] { return ReadWindowText(form) == caption; }));
}

// Started with the pointer at rest where the form will appear: over the
// picture, at the middle of the screen on which the form is centred.
class ProgramUnderARestingPointerTest : public ProgramTest {
  protected:
    ProgramUnderARestingPointerTest() {
        startAt = {::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
    }
};

// The first look is taken once the form is on the screen, so that it finds
// the form itself rather than the desktop behind it, and keeps it while the
// pointer rests.
TEST_F(ProgramUnderARestingPointerTest, DescribesTheFormItself) {
    ASSERT_EQ(::WindowFromPoint(startAt), form);
    EXPECT_TRUE(PumpUntil([&] {
        return ReadWindowText(lName).rfind("Class: TForm1, Handle :", 0) == 0;
    })) << ReadWindowText(lName);
    EXPECT_EQ(ReadWindowText(p3), ReadWindowText(form));
}

TEST(ProgramTarget, StartsWithAnyTargetAndRefusesABadOneInAMessageBox) {
    const std::string screen = "Screen area " + std::to_string(::GetSystemMetrics(SM_CXSCREEN)) +
                               "x" + std::to_string(::GetSystemMetrics(SM_CYSCREEN));
    for (const wchar_t* spelling : {L"/target 1920x1080", L"--target 1920x1080"}) {
        ChildProgram program(QUILLMERE_PROGRAM, spelling);
        ::HWND form = nullptr;
        EXPECT_TRUE(
            PumpUntil([&] { return (form = program.MainWindow(L"TForm1")) != nullptr; }, 30s));
        EXPECT_EQ(ReadWindowText(form), screen + " To 1920x1080");
        ::PostMessageW(form, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(10s), 0);
    }

    ChildProgram refused(QUILLMERE_PROGRAM, L"/target 0x600");
    ::HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (box = refused.MainWindow(L"#32770")) != nullptr; }, 30s));
    std::string said;
    for (::HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        said += ReadWindowText(child) + "\n";
    }
    EXPECT_NE(said.find("\"0x600\""), std::string::npos) << said;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(refused.WaitForExit(10s), 2);
}

}  // namespace
}  // namespace quillmere::testing
