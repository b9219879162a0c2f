// The six questions answered by the Win32 calls of the same names. Texts are
// read with the wide-character calls, since the ANSI ones turn characters
// outside the code page into question marks.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "desktop/platform_desktop.h"
#include "desktop/win32_api.h"
#include "desktop/win32_dpi_awareness.h"
#include "desktop/win32_handle.h"
#include "desktop/win32_text.h"

namespace quillmere {
namespace {

using ReadTextFunction = int(WINAPI*)(::HWND, LPWSTR, int);

// A vanished window makes the call fail, and that gives empty text.
std::string ReadText(ReadTextFunction read, quillmere::HWND handle, int capacity) {
    if (capacity <= 1) {
        return {};
    }
    const auto maxCharacters = static_cast<std::size_t>(capacity - 1);
    // A character takes up to two UTF-16 units, so capacity units could cut
    // a title short of its allowed characters.
    std::wstring buffer(2 * maxCharacters + 1, L'\0');
    const int length =
        read(Win32WindowFromHandle(handle), buffer.data(), static_cast<int>(buffer.size()));
    if (length <= 0) {
        return {};
    }
    const std::size_t units = std::min(static_cast<std::size_t>(length), buffer.size() - 1);
    return Win32Utf16ToUtf8(std::wstring_view(buffer.data(), units), maxCharacters);
}

class Win32Desktop final : public DesktopQueries {
  public:
    TPoint GetCursorPos() override {
        POINT point{};
        if (!::GetCursorPos(&point)) {
            return {};  // no interactive desktop, such as a locked workstation
        }
        return {point.x, point.y};
    }

    quillmere::HWND WindowFromPoint(TPoint point) override {
        return Win32HandleFromWindow(::WindowFromPoint(POINT{point.X, point.Y}));
    }

    TRect GetWindowRect(quillmere::HWND window) override {
        RECT rect{};
        if (!::GetWindowRect(Win32WindowFromHandle(window), &rect)) {
            return {};
        }
        return {rect.left, rect.top, rect.right, rect.bottom};
    }

    std::string GetWindowTextA(quillmere::HWND window, int capacity) override {
        return ReadText(&::GetWindowTextW, window, capacity);
    }

    std::string GetClassNameA(quillmere::HWND window, int capacity) override {
        return ReadText(&::GetClassNameW, window, capacity);
    }

    int GetSystemMetrics(SystemMetric metric) override {
        return ::GetSystemMetrics(metric == SystemMetric::ScreenWidth ? SM_CXSCREEN : SM_CYSCREEN);
    }

    // The key as it is now, whichever window has the keyboard.
    HoldKey HoldKeyState() override {
        return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 ? HoldKey::Down : HoldKey::Up;
    }
};

}  // namespace

// The Win32 desktop is always there for a program with a window, so this
// never throws DesktopUnavailable and never reports a loss, and it has no
// name to choose; a question that fails gets the empty answer.
std::unique_ptr<DesktopQueries> OpenPlatformDesktop(const std::string& /*displayName*/,
                                                    DesktopLostHandler /*onLost*/) {
    Win32MakeProcessDpiAware();
    return std::make_unique<Win32Desktop>();
}

}  // namespace quillmere
