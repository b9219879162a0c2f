// Not a test: the smallest Win32 program that shows a window with text, a
// button and a line at fixed places, built like quillmere.exe, for
// win32_startup_measure to compare against. With "poll"
// on its command line it also asks, every 50 ms, where the pointer is and
// which window lies under it: the whole of Quillmere's idle work.
#include <string_view>

#include "desktop/win32_api.h"

namespace {

LRESULT CALLBACK WindowProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    if (message == WM_TIMER) {
        POINT pointer{};
        ::GetCursorPos(&pointer);
        ::WindowFromPoint(pointer);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    ::RegisterClassExW(&windowClass);
    ::HWND window =
        ::CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 275, 228, nullptr, nullptr, instance, nullptr);
    const auto font = reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT));
    ::HWND button = ::CreateWindowExW(0, L"BUTTON", L"800x600", WS_CHILD | WS_VISIBLE, 8, 8, 65,
                                      22, window, nullptr, instance, nullptr);
    ::HWND label = ::CreateWindowExW(0, L"STATIC", L"Caption: Bare window", WS_CHILD | WS_VISIBLE,
                                     8, 40, 240, 16, window, nullptr, instance, nullptr);
    ::SendMessageW(button, WM_SETFONT, font, FALSE);
    ::SendMessageW(label, WM_SETFONT, font, FALSE);
    if (commandLine != nullptr && std::wstring_view(commandLine) == L"poll") {
        ::SetTimer(window, 1, 50, nullptr);
    }
    ::ShowWindow(window, showCommand);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
