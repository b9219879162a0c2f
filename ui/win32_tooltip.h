#pragma once

#include <string>

#include "desktop/win32_api.h"

namespace quillmere::ui {

// A tooltip over a window's own client area (not its child windows), with
// one text, shown whole however long. Destroyed with the window it is over.
class Win32Tooltip {
  public:
    void Attach(::HWND owner);
    void SetText(const std::wstring& text);
    ::HWND Window() const { return tooltip_; }
    const std::wstring& Text() const { return text_; }

  private:
    ::HWND owner_ = nullptr;
    ::HWND tooltip_ = nullptr;
    std::wstring text_;
};

}  // namespace quillmere::ui
