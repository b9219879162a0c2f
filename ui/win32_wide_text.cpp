/*
 * Converts in two calls, one to measure and one to fill; empty or failing input gives an empty
 * string.
 */
#include "ui/win32_wide_text.h"

#include "desktop/win32_api.h"

namespace quillmere::ui {

std::wstring Win32Utf8ToUtf16(std::string_view text) {
    // A length of zero makes MultiByteToWideChar fail, hence the early return.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (units <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
    return wide;
}

}  // namespace quillmere::ui
