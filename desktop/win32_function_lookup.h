#pragma once

#include "desktop/win32_api.h"

namespace quillmere {

// A function that only some versions of Windows have, looked up at run time
// so that one executable runs on all of them; null where it is missing.
template <typename Function>
Function Win32FindFunction(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    // Through the generic function pointer type, which GCC converts without
    // a warning about incompatible function types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace quillmere
