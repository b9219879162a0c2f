#pragma once

#include <string>
#include <string_view>

namespace quillmere::ui {

// UTF-8 from the core to the UTF-16 of the wide-character calls. Invalid
// bytes become U+FFFD, as the system's own conversion makes them.
std::wstring Win32Utf8ToUtf16(std::string_view text);

}  // namespace quillmere::ui
