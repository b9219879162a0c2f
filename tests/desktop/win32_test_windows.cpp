/*
 * Creates real, visible windows for tests and destroys them with their objects. Construction
 * registers the shared class, creates the window and drains the message queue; destruction drains
 * it again, so a test goes on from a settled state. Windows and their queue belong to one thread,
 * so a TestWindow has to be created, used and destroyed on the same one.
 */
#include "win32_test_windows.h"

#include <stdexcept>

namespace quillmere::testing {
namespace {

void RegisterTestWindowClass() {
    // The static runs the registration once per process, as a second one under the same name would
    // fail. A failure is remembered too, so every later call throws again.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = kTestWindowClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        throw std::runtime_error("Win32: could not register the test window class");
    }
}

}  // namespace

TestWindow::TestWindow(const wchar_t* className, const std::wstring& text, DWORD style,
                       Placement placement, ::HWND parent) {
    RegisterTestWindowClass();
    // Top-level windows stay above anything else on the desktop, so that the
    // pointer finds them and nothing else.
    const DWORD extendedStyle = parent == nullptr ? WS_EX_TOPMOST : 0;
    window_ = ::CreateWindowExW(extendedStyle, className, text.c_str(), style | WS_VISIBLE,
                                placement.X, placement.Y, placement.Width, placement.Height, parent,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
        throw std::runtime_error("Win32: CreateWindowEx failed");
    }
    DeliverPendingMessages();
}

TestWindow::~TestWindow() {
    Destroy();
}

void TestWindow::Destroy() {
    // Clearing the handle lets the destructor run after a test has called Destroy itself.
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
        window_ = nullptr;
        DeliverPendingMessages();
    }
}

void DeliverPendingMessages() {
    MSG message;
    // The null window takes in all windows of this thread, and PeekMessage returns at once when
    // the queue is empty, where GetMessage would wait.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace quillmere::testing
