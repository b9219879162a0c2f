#include "desktop/win32_text.h"

#include "desktop/win32_text_utf16.h"

namespace quillmere {

// WideCharToMultiByte would do the same, but only on Windows: this way the
// conversion that runs there is the one tested and fuzzed everywhere.
std::string Win32Utf16ToUtf8(std::wstring_view text, std::size_t maxCharacters) {
    return Utf16ToUtf8(text, maxCharacters);
}

}  // namespace quillmere
