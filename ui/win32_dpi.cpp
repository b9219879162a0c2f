#include "ui/win32_dpi.h"

#include "desktop/win32_function_lookup.h"

namespace quillmere::ui {
namespace {

template <typename Function>
Function FindUser32Function(const char* name) {
    return Win32FindFunction<Function>(::GetModuleHandleW(L"user32.dll"), name);
}

using GetDpiForWindowFunction = UINT(WINAPI*)(::HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

int SystemDpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ::ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : layout::kDesignedDpi;
}

}  // namespace

int Win32WindowDpi(::HWND window) {
    static const auto getDpiForWindow =
        FindUser32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    return SystemDpi();
}

SIZE Win32OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD extendedStyle, int dpi) {
    static const auto adjustForDpi =
        FindUser32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, clientWidth, clientHeight};
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&rect, style, FALSE, extendedStyle, static_cast<UINT>(dpi))) {
        // Before Windows 10 1607 the frame has the system's one size.
        ::AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
    }
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace quillmere::ui
