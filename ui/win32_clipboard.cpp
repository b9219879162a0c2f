#include "ui/win32_clipboard.h"

#include <cstring>

#include "ui/win32_wide_text.h"

namespace quillmere::ui {
namespace {

std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (const wchar_t c : text) {
        if (c == L'\n') {
            out += L'\r';
        }
        out += c;
    }
    return out;
}

}  // namespace

bool Win32CopyToClipboard(::HWND owner, const std::string& utf8) {
    const std::wstring text = WithCrLf(Win32Utf8ToUtf16(utf8));
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
        return false;
    }
    void* locked = ::GlobalLock(memory);
    if (locked == nullptr) {
        ::GlobalFree(memory);
        return false;
    }
    std::memcpy(locked, text.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(memory);
        return false;
    }
    ::EmptyClipboard();
    // Once set, the memory belongs to the clipboard.
    const bool set = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    ::CloseClipboard();
    if (!set) {
        ::GlobalFree(memory);
    }
    return set;
}

}  // namespace quillmere::ui
