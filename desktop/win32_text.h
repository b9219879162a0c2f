#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// Converts text from the wide-character calls (UTF-16) to UTF-8, keeping at
// most maxCharacters characters. A surrogate pair is one character and is
// never split; an unpaired surrogate counts as one and becomes U+FFFD.
std::string Win32Utf16ToUtf8(std::wstring_view text, std::size_t maxCharacters);

}  // namespace quillmere
