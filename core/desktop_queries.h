#pragma once

#include <string>

#include "core/desktop_types.h"

namespace quillmere {

// Which screen dimension GetSystemMetrics reports. Named by meaning rather
// than by the platform constants, which are macros on some systems.
enum class SystemMetric { ScreenWidth, ScreenHeight };

// The program's only contact with the rest of the desktop: read-only
// questions. Implementations never change another client's windows, and
// answer a window that has vanished with the defined empty values below
// instead of failing.
class DesktopQueries {
  public:
    // Capacity of the text buffers, counting the terminating zero of the
    // original interface: texts hold at most kTextCapacity - 1 characters.
    static constexpr int kTextCapacity = 250;

    virtual ~DesktopQueries() = default;

    // The pointer position; (0, 0) when it cannot be known.
    virtual TPoint GetCursorPos() = 0;

    // The innermost visible window at the point, the program's own included;
    // 0 where there is none.
    virtual HWND WindowFromPoint(TPoint point) = 0;

    // The window's bounding rectangle, frame included; all zeros when the
    // window is gone.
    virtual TRect GetWindowRect(HWND window) = 0;

    // The window's title or control text as UTF-8, at most capacity - 1 code
    // points, never a split character; empty when there is none.
    virtual std::string GetWindowTextA(HWND window, int capacity) = 0;

    // The window's class name as UTF-8, under the same limits as the text.
    virtual std::string GetClassNameA(HWND window, int capacity) = 0;

    // The primary screen's width or height in pixels, asked anew each call.
    virtual int GetSystemMetrics(SystemMetric metric) = 0;

    // Whether the hold key is down. A binding that learns it with the
    // pointer answers as of its last GetCursorPos, so that it costs nothing
    // more; Up where it cannot be known.
    virtual HoldKey HoldKeyState() = 0;
};

}  // namespace quillmere
