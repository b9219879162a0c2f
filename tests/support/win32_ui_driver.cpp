#include "win32_ui_driver.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/win32_text.h"

namespace quillmere::testing {
namespace {

void DeliverMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

INPUT KeyInput(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return input;
}

INPUT MouseInput(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

DWORD DownFlag(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return MOUSEEVENTF_LEFTDOWN;
        case MouseButton::Right:
            return MOUSEEVENTF_RIGHTDOWN;
        case MouseButton::Middle:
            return MOUSEEVENTF_MIDDLEDOWN;
    }
    return 0;
}

DWORD UpFlag(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return MOUSEEVENTF_LEFTUP;
        case MouseButton::Right:
            return MOUSEEVENTF_RIGHTUP;
        case MouseButton::Middle:
            return MOUSEEVENTF_MIDDLEUP;
    }
    return 0;
}

// The mouse messages this thread has taken from its queue: button ones
// counted, the last pointer position seen.
struct Taken {
    int Buttons = 0;
    POINT LastMove{INT_MIN, INT_MIN};
};
Taken taken;

bool IsButtonMessage(WPARAM message) {
    return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK);
}

LRESULT CALLBACK CountTaken(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        if (IsButtonMessage(wParam)) {
            ++taken.Buttons;
        } else if (wParam == WM_MOUSEMOVE || wParam == WM_NCMOUSEMOVE) {
            taken.LastMove = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void WatchTakenInput() {
    static const HHOOK hook =
        ::SetWindowsHookExW(WH_MOUSE, &CountTaken, nullptr, ::GetCurrentThreadId());
    (void)hook;
}

// Whether the mouse's messages at the pointer come to this thread: a window
// of its own lies there or holds the mouse.
bool InputComesHere() {
    POINT pointer;
    ::GetCursorPos(&pointer);
    ::HWND target = ::GetCapture();
    if (target == nullptr) {
        target = ::WindowFromPoint(pointer);
    }
    return target != nullptr &&
           ::GetWindowThreadProcessId(target, nullptr) == ::GetCurrentThreadId();
}

// Whether a window of this thread is in front, where the keyboard goes.
bool KeysComeHere() {
    const ::HWND front = ::GetForegroundWindow();
    return front != nullptr && ::GetWindowThreadProcessId(front, nullptr) == ::GetCurrentThreadId();
}

// Sends the input; when it comes to this thread, returns once the thread
// has handled it: every button message it makes, or every key message,
// which Wine has queued by the time SendInput returns. Input for another
// program is only sent: the caller waits for its effect there.
void Send(std::vector<INPUT> inputs) {
    WatchTakenInput();
    const bool keyboard = inputs.front().type == INPUT_KEYBOARD;
    const bool here = keyboard ? KeysComeHere() : InputComesHere();
    const int expected = taken.Buttons + static_cast<int>(inputs.size());
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (here && keyboard) {
        PumpUntil([] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
    } else if (here) {
        PumpUntil([&] { return taken.Buttons >= expected; });
    }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        DeliverMessages();
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

void TypeKey(WORD key, const std::vector<WORD>& modifiers) {
    std::vector<INPUT> inputs;
    for (const WORD modifier : modifiers) {
        inputs.push_back(KeyInput(modifier, true));
    }
    inputs.push_back(KeyInput(key, true));
    inputs.push_back(KeyInput(key, false));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        inputs.push_back(KeyInput(*it, false));
    }
    Send(std::move(inputs));
}

namespace {

bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine starts a program of the system under it as it would a Windows one.
void RunUnderWine(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        throw std::runtime_error("cannot run /usr/bin/xdotool (Debian's xdotool) under Wine");
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

bool ShiftIsDown() {
    return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
}

}  // namespace

HeldShift::HeldShift() {
    Press(true);
}

HeldShift::~HeldShift() {
    if (held_) {
        try {
            Press(false);
        } catch (const std::exception&) {
            // A test that failed already; the next starts with Shift up.
        }
    }
}

void HeldShift::Release() {
    Press(false);
}

void HeldShift::Press(bool down) {
    if (UnderWine()) {
        RunUnderWine(down ? L"/usr/bin/xdotool keydown Shift_L"
                          : L"/usr/bin/xdotool keyup Shift_L");
    } else {
        Send({KeyInput(VK_LSHIFT, down)});
    }
    // The key reaches Wine through the X server, and the window it goes to
    // may be this thread's.
    if (!PumpUntil([&] { return ShiftIsDown() == down; }, std::chrono::seconds(30))) {
        throw std::runtime_error(down ? "Shift did not go down" : "Shift did not come up");
    }
    held_ = down;
}

std::string ReadClipboardText() {
    if (!::OpenClipboard(nullptr)) {
        return {};
    }
    std::wstring text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = locked;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return Win32Utf16ToUtf8(text, text.size());
}

void EmptyTheClipboard() {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

void PointAt(POINT screen) {
    WatchTakenInput();
    POINT before;
    ::GetCursorPos(&before);
    ::SetCursorPos(screen.x, screen.y);
    if (before.x == screen.x && before.y == screen.y) {
        return;  // no move, no message
    }
    // Over a window of this thread, the move arrives as a message there.
    if (InputComesHere()) {
        PumpUntil([&] { return taken.LastMove.x == screen.x && taken.LastMove.y == screen.y; });
    }
}

void PressButton(MouseButton button) {
    Send({MouseInput(DownFlag(button))});
}

void ReleaseButton(MouseButton button) {
    Send({MouseInput(UpFlag(button))});
}

void Click(MouseButton button) {
    Send({MouseInput(DownFlag(button)), MouseInput(UpFlag(button))});
}

void DoubleClick() {
    Send({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP),
          MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
}

std::string ReadWindowText(::HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
        return "<no answer>";
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return Win32Utf16ToUtf8(text, text.size());
}

RECT BoundsInParent(::HWND window) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

POINT ClientToScreenPoint(::HWND window, POINT client) {
    ::ClientToScreen(window, &client);
    return client;
}

}  // namespace quillmere::testing
