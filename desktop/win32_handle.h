#pragma once

#include <cstdint>

#include "core/desktop_types.h"
#include "desktop/win32_api.h"

namespace quillmere {

// Window handles have 32 significant bits on 64-bit Windows too; that is what
// lets 32-bit and 64-bit programs share them. Truncating keeps the whole
// handle, and the way back sign-extends, as the system itself does.
inline quillmere::HWND Win32HandleFromWindow(::HWND window) {
    return static_cast<quillmere::HWND>(reinterpret_cast<std::uintptr_t>(window));
}

inline ::HWND Win32WindowFromHandle(quillmere::HWND handle) {
    const auto extended = static_cast<std::intptr_t>(static_cast<std::int32_t>(handle));
    return reinterpret_cast<::HWND>(extended);
}

}  // namespace quillmere
