#pragma once

#include <string>

#include "desktop/win32_api.h"

namespace quillmere::ui {

// Puts UTF-8 text on the clipboard as CF_UNICODETEXT, lines ending in CR LF
// as Windows programs expect. False when the clipboard could not be had,
// as when another program holds it open.
bool Win32CopyToClipboard(::HWND owner, const std::string& utf8);

}  // namespace quillmere::ui
