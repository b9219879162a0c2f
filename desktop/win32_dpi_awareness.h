#pragma once

#include "desktop/win32_api.h"

#include <shellscalingapi.h>

namespace quillmere {

// The calls that set a process's DPI awareness, newest first. Each exists
// only from some version of Windows on and is null where it is missing.
struct Win32DpiCalls {
    BOOL(WINAPI* SetProcessDpiAwarenessContext)(DPI_AWARENESS_CONTEXT) = nullptr;  // 10 1703
    HRESULT(WINAPI* SetProcessDpiAwareness)(PROCESS_DPI_AWARENESS) = nullptr;      // 8.1
    BOOL(WINAPI* SetProcessDPIAware)() = nullptr;                                  // Vista
};

enum class Win32DpiAwareness { PerMonitorV2, PerMonitor, AsSetAlready, System, Unaware };

// Makes the process per-monitor DPI aware, so that the pointer position and
// window rectangles are real pixels rather than coordinates scaled for the
// monitor under them. Uses the newest of the calls that works. When the
// awareness is set already, by a manifest or by the GUI library, that choice
// stands. Returns what it reached.
Win32DpiAwareness Win32MakeProcessDpiAware(const Win32DpiCalls& calls);

// The same with the calls the running Windows offers.
Win32DpiAwareness Win32MakeProcessDpiAware();

}  // namespace quillmere
