#include "desktop/win32_dpi_awareness.h"

#include "desktop/win32_function_lookup.h"

namespace quillmere {
namespace {

template <typename Function>
void FindFunction(HMODULE module, const char* name, Function& function) {
    function = Win32FindFunction<Function>(module, name);
}

}  // namespace

Win32DpiAwareness Win32MakeProcessDpiAware(const Win32DpiCalls& calls) {
    if (calls.SetProcessDpiAwarenessContext != nullptr) {
        // V2 also scales the frames of the program's own windows; the first
        // Windows 10 releases, and Wine, know only V1.
        if (calls.SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
            return Win32DpiAwareness::PerMonitorV2;
        }
        if (::GetLastError() == ERROR_ACCESS_DENIED) {
            return Win32DpiAwareness::AsSetAlready;
        }
        if (calls.SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
            return Win32DpiAwareness::PerMonitor;
        }
        if (::GetLastError() == ERROR_ACCESS_DENIED) {
            return Win32DpiAwareness::AsSetAlready;
        }
    }
    if (calls.SetProcessDpiAwareness != nullptr) {
        const HRESULT result = calls.SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE);
        if (result == S_OK) {
            return Win32DpiAwareness::PerMonitor;
        }
        if (result == E_ACCESSDENIED) {
            return Win32DpiAwareness::AsSetAlready;
        }
    }
    // Before Windows 8.1 there is one DPI for the whole system: real pixels
    // on the primary monitor at least.
    if (calls.SetProcessDPIAware != nullptr && calls.SetProcessDPIAware()) {
        return Win32DpiAwareness::System;
    }
    return Win32DpiAwareness::Unaware;
}

Win32DpiAwareness Win32MakeProcessDpiAware() {
    Win32DpiCalls calls;
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    FindFunction(user32, "SetProcessDpiAwarenessContext", calls.SetProcessDpiAwarenessContext);
    FindFunction(user32, "SetProcessDPIAware", calls.SetProcessDPIAware);
    HMODULE shcore = ::LoadLibraryW(L"shcore.dll");
    FindFunction(shcore, "SetProcessDpiAwareness", calls.SetProcessDpiAwareness);
    const Win32DpiAwareness reached = Win32MakeProcessDpiAware(calls);
    if (shcore != nullptr) {
        ::FreeLibrary(shcore);  // the awareness outlives the library
    }
    return reached;
}

}  // namespace quillmere
