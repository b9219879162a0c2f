#pragma once

// Helpers for window structures built by hand on a server without a window
// manager, as other window managers and clients leave them.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "x11_test_client.h"

namespace quillmere::testing {

// The bytes of a format-32 property.
inline std::string Cardinals(std::initializer_list<std::uint32_t> values) {
    std::string bytes;
    for (std::uint32_t value : values) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return bytes;
}

// What a window manager writes on a window it manages.
inline void MarkAsClient(TestClient& client, xcb_window_t window) {
    client.SetProperty(window, "WM_STATE", "WM_STATE", 32, Cardinals({1, 0}));
}

// Left, right, top, bottom.
inline void SetExtents(TestClient& client, xcb_window_t window, const char* property,
                       std::initializer_list<std::uint32_t> values) {
    client.SetProperty(window, property, "CARDINAL", 32, Cardinals(values));
}

}  // namespace quillmere::testing
