#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/desktop_types.h"

namespace quillmere {

// Texts are UTF-8. Limits count characters (code points), and a cut never
// splits one: continuation bytes always go with their lead byte.
std::string Utf8Prefix(std::string_view text, std::size_t maxCharacters);

// Removes trailing characters with codes 0 to 32. In UTF-8 these are single
// bytes that never occur inside a multi-byte character.
std::string TrimTrailingControls(std::string_view text);

// Upper-case hexadecimal of the handle, no prefix, at least four digits.
std::string FormatHandle(HWND handle);

}  // namespace quillmere
