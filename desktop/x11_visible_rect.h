#pragma once

// The choice of the rectangle a person sees for a window, from what the
// server said about it: no requests, so that every case can be tested
// without a server.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/desktop_types.h"

namespace quillmere::x11 {

// Left, right, top, bottom, as both _NET_FRAME_EXTENTS and
// _GTK_FRAME_EXTENTS list them.
using Extents = std::array<std::int32_t, 4>;

// Extents from the 32-bit CARDINAL values of such a property. Too few
// values, or a negative or absurd one, and the property is ignored whole:
// it was written by some other program.
std::optional<Extents> ParseExtents(std::span<const std::uint32_t> values);

struct WindowFacts {
    // The window itself with its X border, in root coordinates.
    TRect Own;
    // The invisible margin the client draws around itself (its shadow, its
    // resize border), from _GTK_FRAME_EXTENTS.
    std::optional<Extents> DrawnMargin;
    // Managed by the window manager; only then do the frame's facts count.
    bool IsClient = false;
    // The frame as the window manager states it, from _NET_FRAME_EXTENTS.
    std::optional<Extents> Decorations;
    // The top-level frame window around the client, whole.
    std::optional<TRect> FrameWindow;
};

// The client as it draws itself, and around it the frame as the window
// manager states it, or else the frame window whole. A margin the client
// draws lies inside any frame, so it narrows the frame window just as it
// narrows the client.
TRect VisibleRect(const WindowFacts& facts);

// Whether VisibleRect would look at the frame window, which may cost round
// trips to find.
bool NeedsFrameWindow(const WindowFacts& facts);

}  // namespace quillmere::x11
