#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "desktop/win32_api.h"

namespace quillmere::soak {

// The text in UTF-16, for the wide-character calls.
std::wstring Utf16(const std::string& utf8);

// Win32 windows of this thread that never rest: top-level windows with
// Wine's frames and popups as menus are open and close, are hidden and
// shown, renamed in every script, moved and resized, and gain and lose
// controls (buttons, static text, edit fields). The thread must deliver
// its messages. Its windows go when it ends.
class Win32Churn {
  public:
    Win32Churn(RECT area, std::uint32_t seed);
    ~Win32Churn();
    Win32Churn(const Win32Churn&) = delete;
    Win32Churn& operator=(const Win32Churn&) = delete;

    // One change, picked at random.
    void Step();
    void CloseAll();
    // A point in one of its shown windows, where it last put it; a point
    // of the area when none is shown.
    POINT SomePointOnAWindow();

  private:
    struct Window {
        ::HWND Handle = nullptr;
        RECT Area{};
        bool Shown = true;
        std::vector<::HWND> Controls;
    };

    void Open(bool popup);
    void Close(std::size_t index);
    void AddOrRemoveControl(Window& window);
    RECT SomeArea();
    std::wstring SomeTitle();
    std::size_t Pick(std::size_t count);

    RECT area_;
    std::mt19937 random_;
    std::vector<Window> windows_;
};

}  // namespace quillmere::soak
