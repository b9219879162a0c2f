// What a person at the desk does with the Win32 form beyond pointing, with
// real keyboard and mouse input: holding the description, copying it,
// choosing presets from the keyboard, and reading the whole caption.
#include "ui/win32_main_form.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/awkward_text.h"
#include "support/fake_desktop.h"
#include "support/presets_down.h"
#include "support/win32_ui_driver.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;
using quillmere::testing::kAwkwardTitle;
using quillmere::testing::PresetsDown;
using quillmere::testing::PumpFor;
using quillmere::testing::PumpUntil;
using quillmere::testing::ReadClipboardText;
using quillmere::testing::ReadWindowText;
using quillmere::testing::TypeKey;

// What the model copies, with the line ends Windows programs expect.
std::string CopiedWithCrLf(const FormModel& model) {
    std::string text;
    for (const char c : model.CopiedText()) {
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return text;
}

class Win32EverydayUseTest : public ::testing::Test {
  protected:
    Win32EverydayUseTest() {
        desktop.AddWindow(0x2A, {100, 100, 500, 400}, kAwkwardTitle, "NoteWindow");
        ::ShowWindow(form.Form1(), SW_SHOW);
        ::UpdateWindow(form.Form1());
        // A click on the picture, which does nothing else, gives the form
        // the keyboard as it would a person's.
        const LayoutBounds picture = form.Image1();
        testing::PointAt(testing::ClientToScreenPoint(
            form.Form1(), {picture.Left + picture.Width / 2, picture.Top + 10}));
        testing::Click(testing::MouseButton::Left);
        focused = PumpUntil([&] { return ::GetForegroundWindow() == form.Form1(); });
        // The tooltip comes with the first tick, after the first picture.
        tooltipMade = PumpUntil([&] { return form.Tooltip() != nullptr; });
        testing::EmptyTheClipboard();
    }

    void PollAt(TPoint pointer, HoldKey hold = HoldKey::Up) {
        desktop.Pointer = pointer;
        desktop.Hold = hold;
        form.Timer1Timer();
    }

    std::vector<bool> Down() const {
        return PresetsDown([&](int tag) { return form.Model().Presets().Buttons.at(tag).Down; });
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
    bool focused = false;
    bool tooltipMade = false;
};

TEST_F(Win32EverydayUseTest, CtrlCCopiesTheDescriptionAsUnicodeText) {
    ASSERT_TRUE(focused);
    PollAt({300, 250});
    TypeKey('C', {VK_CONTROL});
    EXPECT_TRUE(PumpUntil([&] { return ReadClipboardText() == CopiedWithCrLf(form.Model()); }))
        << ReadClipboardText();

    // With Shift down, which holds the description, as Ctrl+Shift+C.
    testing::EmptyTheClipboard();
    TypeKey('C', {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(PumpUntil([&] { return ReadClipboardText() == CopiedWithCrLf(form.Model()); }));

    testing::EmptyTheClipboard();
    TypeKey('C');
    EXPECT_EQ(ReadClipboardText(), "");
}

// The menu's own loop runs inside the right click; a timer inside that loop
// sees whether the thread is in a menu and chooses its first entry with the
// keys the loop reads, or sees none. A later timer ends any menu left open,
// so that a fault fails the test instead of hanging it.
bool menuSeen = false;

void CALLBACK ChooseFirstMenuEntry(::HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) &&
        (thread.flags & (GUI_POPUPMENUMODE | GUI_INMENUMODE)) != 0) {
        menuSeen = true;
        ::PostMessageW(thread.hwndMenuOwner, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(thread.hwndMenuOwner, WM_KEYDOWN, VK_RETURN, 0);
    }
}

void CALLBACK EndAnyMenu(::HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    ::EndMenu();
}

TEST_F(Win32EverydayUseTest, TheLinesPanelOffersCopyAndTheButtonsNothing) {
    PollAt({300, 250});
    menuSeen = false;
    const auto rightClickAt = [&](POINT screen) {
        ::SetTimer(nullptr, 0, 300, &ChooseFirstMenuEntry);
        ::SetTimer(nullptr, 0, 3000, &EndAnyMenu);
        testing::PointAt(screen);
        testing::Click(testing::MouseButton::Right);
        PumpFor(std::chrono::milliseconds(3200));
    };

    RECT lname{};
    ::GetWindowRect(form.LName, &lname);
    rightClickAt({lname.left + 20, (lname.top + lname.bottom) / 2});
    EXPECT_TRUE(menuSeen);
    EXPECT_TRUE(PumpUntil([&] { return ReadClipboardText() == CopiedWithCrLf(form.Model()); }));

    testing::EmptyTheClipboard();
    menuSeen = false;
    const LayoutBounds& button = form.Model().Layout().SpeedButtons[2];
    rightClickAt(testing::ClientToScreenPoint(form.Form1(), {button.Left + 5, button.Top + 5}));
    ::SendMessageW(form.Form1(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(menuSeen);
    EXPECT_EQ(ReadClipboardText(), "");
    EXPECT_EQ(Down(), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(Win32EverydayUseTest, DigitKeysPressThePresetsAsAClickDoes) {
    ASSERT_TRUE(focused);
    struct Row {
        const char* Name;
        std::vector<std::pair<WORD, std::vector<WORD>>> Keys;
        std::vector<bool> Down;
        const char* Caption;
    };
    const Row rows[] = {
        {"an up button goes down",
         {{'3', {}}},
         {false, false, true, false, false},
         "Screen area 1024x768 To 1024x768"},
        {"the down button rises and keeps its target",
         {{'3', {}}},
         std::vector<bool>(5),
         "Screen area 1024x768 To 1024x768"},
        {"one after the other",
         {{'1', {}}, {'5', {}}},
         {false, false, false, false, true},
         "Screen area 1024x768 To 1280x1024"},
        {"with Ctrl, or beyond five, nothing",
         {{'1', {VK_CONTROL}}, {'6', {}}, {'0', {}}},
         {false, false, false, false, true},
         "Screen area 1024x768 To 1280x1024"},
    };
    // One form through all the rows, each starting where the last ended.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        for (const auto& [key, modifiers] : row.Keys) {
            TypeKey(key, modifiers);
        }
        EXPECT_TRUE(PumpUntil([&] { return ReadWindowText(form.Form1()) == row.Caption; }))
            << ReadWindowText(form.Form1());
        EXPECT_EQ(Down(), row.Down);
    }
}

std::string TooltipText(::HWND tooltip, ::HWND owner) {
    std::wstring text(1024, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    tool.lpszText = text.data();
    ::SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.resize(std::wcslen(text.c_str()));
    std::string utf8;
    for (const wchar_t c : text) {
        utf8 += static_cast<char>(c);  // the caption is ASCII
    }
    return utf8;
}

std::vector<::HWND> renamed;

void CALLBACK NoteRenamed(HWINEVENTHOOK, DWORD, ::HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
    if (object == OBJID_WINDOW && child == CHILDID_SELF) {
        renamed.push_back(window);
    }
}

TEST_F(Win32EverydayUseTest, TheWholeCaptionIsTheTooltipAndNamesItsChange) {
    ASSERT_TRUE(focused);
    ASSERT_TRUE(tooltipMade);
    EXPECT_EQ(TooltipText(form.Tooltip(), form.Form1()), "Screen area 1024x768 To 800x600");

    renamed.clear();
    const HWINEVENTHOOK hook =
        ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &NoteRenamed,
                          ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    TypeKey('5');
    EXPECT_TRUE(PumpUntil([&] { return !renamed.empty(); }));
    ::UnhookWinEvent(hook);
    EXPECT_EQ(std::count(renamed.begin(), renamed.end(), form.Form1()), 1);
    EXPECT_EQ(TooltipText(form.Tooltip(), form.Form1()), "Screen area 1024x768 To 1280x1024");
}

TEST_F(Win32EverydayUseTest, HoldingKeepsTheDescriptionAndMarksTheTitle) {
    desktop.AddWindow(0x2B, {600, 300, 700, 520}, "Other", "Panel");
    PollAt({300, 250});
    PollAt({650, 400}, HoldKey::Down);
    EXPECT_EQ(ReadWindowText(form.LName), "Class: NoteWindow, Handle :002A");
    EXPECT_EQ(ReadWindowText(form.Form1()), "Held: Screen area 1024x768 To 800x600");
    EXPECT_EQ(TooltipText(form.Tooltip(), form.Form1()), "Held: Screen area 1024x768 To 800x600");

    PollAt({650, 400});
    EXPECT_EQ(ReadWindowText(form.LName), "Class: Panel, Handle :002B");
    EXPECT_EQ(ReadWindowText(form.Form1()), "Screen area 1024x768 To 800x600");
}

}  // namespace
}  // namespace quillmere::ui
