#include "ui/win32_tooltip.h"

#include <commctrl.h>

#include "desktop/win32_function_lookup.h"

namespace quillmere::ui {
namespace {

TTTOOLINFOW ToolOf(::HWND owner, std::wstring& text) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;  // understood by every version
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    tool.lpszText = text.data();
    return tool;
}

// COMCTL32 is loaded only here, not with the program: loading it costs
// the window tens of milliseconds before it can first show.
bool LoadTooltipClass() {
    HMODULE library = ::LoadLibraryW(L"comctl32.dll");
    if (library == nullptr) {
        return false;
    }
    using Initialise = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto initialise = Win32FindFunction<Initialise>(library, "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    return initialise != nullptr && initialise(&controls) != FALSE;
}

}  // namespace

void Win32Tooltip::Attach(::HWND owner) {
    owner_ = owner;
    if (tooltip_ != nullptr || !LoadTooltipClass()) {
        return;
    }
    // Owned by the form, so it goes with it and stays above it.
    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    if (tooltip_ == nullptr) {
        return;
    }
    TTTOOLINFOW tool = ToolOf(owner_, text_);
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // One line as wide as the screen allows, rather than cut.
    ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN));
}

void Win32Tooltip::SetText(const std::wstring& text) {
    text_ = text;
    if (tooltip_ == nullptr) {
        return;
    }
    TTTOOLINFOW tool = ToolOf(owner_, text_);
    ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace quillmere::ui
