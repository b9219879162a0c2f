#pragma once

#include <string>

namespace quillmere::ui {

// Puts plain text where Ctrl+V finds it (CLIPBOARD), and where the middle
// button pastes it (PRIMARY) where the platform has one.
void CopyToClipboard(const std::string& utf8);

}  // namespace quillmere::ui
