#include "ui/win32_form_window.h"

#include <algorithm>

#include "resources/win32_resource_ids.h"
#include "ui/win32_wide_text.h"

namespace quillmere::ui {
namespace {

constexpr wchar_t kFormClass[] = L"TForm1";

HICON LoadProgramIcon(int systemMetricWidth, int systemMetricHeight) {
    return static_cast<HICON>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUILLMERE_ICON), IMAGE_ICON,
        ::GetSystemMetrics(systemMetricWidth), ::GetSystemMetrics(systemMetricHeight), 0));
}

void RegisterFormClass(WNDPROC windowProc) {
    static const bool registered = [windowProc] {
        WNDCLASSEXW formClass{};
        formClass.cbSize = sizeof(formClass);
        formClass.lpfnWndProc = windowProc;
        formClass.hInstance = ::GetModuleHandleW(nullptr);
        formClass.hIcon = LoadProgramIcon(SM_CXICON, SM_CYICON);
        formClass.hIconSm = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
        formClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        formClass.lpszClassName = kFormClass;
        return ::RegisterClassExW(&formClass) != 0;
    }();
    (void)registered;
}

}  // namespace

void Win32CreateFormWindow(WNDPROC windowProc, void* form) {
    RegisterFormClass(windowProc);
    ::CreateWindowExW(kWin32FormExtendedStyle, kFormClass, L"", kWin32FormStyle, 0, 0, 0, 0,
                      nullptr, nullptr, ::GetModuleHandleW(nullptr), form);
}

HFONT Win32CreatePixelFont(const LayoutFont& designed, int pixelHeight) {
    const std::string family = designed.Family;
    const std::wstring face(family.begin(), family.end());  // ASCII
    return ::CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, face.c_str());
}

int Win32TextHeight(::HWND window, HFONT font) {
    HDC dc = ::GetDC(window);
    if (dc == nullptr) {
        return 0;
    }
    const HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return metrics.tmHeight;
}

std::wstring Win32WindowText(::HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::optional<FormCommand> Win32ChooseFromLinesMenu(::HWND owner, POINT screen) {
    HMENU menu = ::CreatePopupMenu();
    for (std::size_t i = 0; i < kLinesMenu.size(); ++i) {
        ::AppendMenuW(menu, MF_STRING, i + 1, Win32Utf8ToUtf16(kLinesMenu[i].Text).c_str());
    }
    // 0 when nothing was chosen.
    const auto chosen = static_cast<std::size_t>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr));
    ::DestroyMenu(menu);
    if (chosen == 0 || chosen > kLinesMenu.size()) {
        return std::nullopt;
    }
    return kLinesMenu[chosen - 1].Command;
}

}  // namespace quillmere::ui
