// Not a test: the smallest Win32 program that shows a window, built like
// quillmere.exe, for win32_startup_measure to compare against.
#include "desktop/win32_api.h"

namespace {

LRESULT CALLBACK WindowProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing the window reaches this through DefWindowProcW, which destroys the window on
    // WM_CLOSE. The quit message posted here then ends the loop in wWinMain.
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour given as a class brush must be its index plus one, so that index 0 is not
    // mistaken for no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    ::RegisterClassExW(&windowClass);
    ::HWND window =
        ::CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 275, 228, nullptr, nullptr, instance, nullptr);
    ::ShowWindow(window, showCommand);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; testing for above 0 ends the loop on
    // both.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
