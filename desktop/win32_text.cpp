#include "desktop/win32_text.h"

#include "desktop/win32_api.h"

namespace quillmere {
namespace {

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The number of UTF-16 units that hold the first maxCharacters characters.
std::size_t UnitsOfPrefix(std::wstring_view text, std::size_t maxCharacters) {
    std::size_t units = 0;
    for (std::size_t characters = 0; characters < maxCharacters && units < text.size();
         ++characters) {
        const bool pair = IsHighSurrogate(text[units]) && units + 1 < text.size() &&
                          IsLowSurrogate(text[units + 1]);
        units += pair ? 2 : 1;
    }
    return units;
}

}  // namespace

std::string Win32Utf16ToUtf8(std::wstring_view text, std::size_t maxCharacters) {
    const int units = static_cast<int>(UnitsOfPrefix(text, maxCharacters));
    if (units == 0) {
        return {};
    }
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace quillmere
