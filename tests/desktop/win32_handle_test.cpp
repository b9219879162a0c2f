/*
 * Checks that the program's own window handle and the pointer-sized one of Windows convert into
 * each other without loss, in 32-bit and 64-bit builds.
 */
#include "desktop/win32_handle.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(Win32Handle, SurvivesTheWayThroughTheWindowHandle) {
    // The values lie on both sides of bit 31, where sign extension starts to matter: 0x7FFFFFFF
    // and 0x80000000 are neighbours.
    for (const quillmere::HWND handle :
         {0x0u, 0x1u, 0x10020u, 0xA2C4u, 0x7FFFFFFFu, 0x80000000u, 0x80001234u, 0xFFFFFFFFu}) {
        EXPECT_EQ(Win32HandleFromWindow(Win32WindowFromHandle(handle)), handle) << handle;
    }
}

TEST(Win32Handle, SignExtendsAndTruncatesAsWindowsDoes) {
    // With 64-bit pointers bit 31 fills the upper half, so 0x80001234 becomes 0xFFFFFFFF80001234;
    // with 32-bit pointers there is no upper half to fill.
    constexpr bool wide = sizeof(void*) == 8;
    const struct {
        quillmere::HWND Handle;
        std::uint64_t Window;
    } rows[] = {
        {0x00010020u, 0x00010020u},
        {0x7FFFFFFFu, 0x7FFFFFFFu},
        {0x80001234u, wide ? 0xFFFFFFFF80001234u : 0x80001234u},
        {0xFFFFFFFFu, wide ? 0xFFFFFFFFFFFFFFFFu : 0xFFFFFFFFu},
    };
    for (const auto& row : rows) {
        const auto window = reinterpret_cast<std::uintptr_t>(Win32WindowFromHandle(row.Handle));
        EXPECT_EQ(static_cast<std::uint64_t>(window), row.Window) << row.Handle;
    }
    if constexpr (sizeof(void*) == 8) {
        // The high half of a 64-bit handle carries nothing and is dropped.
        const auto window =
            reinterpret_cast<::HWND>(static_cast<std::uintptr_t>(0xFFFFFFFF0001002Cu));
        EXPECT_EQ(Win32HandleFromWindow(window), 0x0001002Cu);
    }
}

}  // namespace
}  // namespace quillmere
