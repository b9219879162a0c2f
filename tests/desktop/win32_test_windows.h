#pragma once

#include <string>

#include "core/desktop_types.h"
#include "desktop/win32_api.h"
#include "desktop/win32_handle.h"

namespace quillmere::testing {

// A window class of the tests' own, so that its name is known.
inline constexpr wchar_t kTestWindowClass[] = L"QuillmereTestWindow";

// Where a window goes: screen pixels for a top-level window, client pixels
// of the parent for a child.
struct Placement {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// A window made with CreateWindowEx and destroyed with the object, unless a
// test destroyed it first.
class TestWindow {
  public:
    TestWindow(const wchar_t* className, const std::wstring& text, DWORD style, Placement placement,
               ::HWND parent = nullptr);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    ::HWND Window() const { return window_; }
    quillmere::HWND Handle() const { return Win32HandleFromWindow(window_); }
    void Destroy();

  private:
    ::HWND window_ = nullptr;
};

// Delivers what the window system has queued for the test's windows, as a
// message loop would between two ticks.
void DeliverPendingMessages();

}  // namespace quillmere::testing
