#include "desktop/win32_dpi_awareness.h"

#include <initializer_list>

#include "desktop/win32_api.h"

#include <shellscalingapi.h>

namespace quillmere {
namespace {

// Each of these calls exists only from some version of Windows on, so they
// are looked up at run time and the program still starts on older ones.
using SetContextFunction = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
using SetAwarenessFunction = HRESULT(WINAPI*)(PROCESS_DPI_AWARENESS);
using SetAwareFunction = BOOL(WINAPI*)();

template <typename Function>
Function FindFunction(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    // Through the generic function pointer type, which GCC converts without
    // a warning about incompatible function types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

enum class Outcome { Settled, TryOlderCall };

// Windows 10 1703 and later; V2 also scales the non-client area of the
// program's own windows. The first Windows 10 releases only know V1.
Outcome SetAwarenessContext(HMODULE user32) {
    const auto set = FindFunction<SetContextFunction>(user32, "SetProcessDpiAwarenessContext");
    if (set == nullptr) {
        return Outcome::TryOlderCall;
    }
    for (const DPI_AWARENESS_CONTEXT context :
         {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE}) {
        if (set(context) || ::GetLastError() == ERROR_ACCESS_DENIED) {
            return Outcome::Settled;  // ERROR_ACCESS_DENIED: set already, keep it
        }
    }
    return Outcome::TryOlderCall;
}

// Windows 8.1 and later.
Outcome SetAwareness() {
    HMODULE shcore = ::LoadLibraryW(L"shcore.dll");
    const auto set = FindFunction<SetAwarenessFunction>(shcore, "SetProcessDpiAwareness");
    // E_ACCESSDENIED: set already, keep it.
    const HRESULT result = set != nullptr ? set(PROCESS_PER_MONITOR_DPI_AWARE) : E_NOTIMPL;
    if (shcore != nullptr) {
        ::FreeLibrary(shcore);  // the awareness outlives the library
    }
    return result == S_OK || result == E_ACCESSDENIED ? Outcome::Settled : Outcome::TryOlderCall;
}

}  // namespace

void Win32MakeProcessDpiAware() {
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (SetAwarenessContext(user32) == Outcome::Settled || SetAwareness() == Outcome::Settled) {
        return;
    }
    // Vista to Windows 8 know only one DPI for the whole system: real pixels
    // on the primary monitor at least.
    if (const auto set = FindFunction<SetAwareFunction>(user32, "SetProcessDPIAware")) {
        set();
    }
}

}  // namespace quillmere
