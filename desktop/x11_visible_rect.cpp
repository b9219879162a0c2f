/*
 * Works out the rectangle seen for a window purely from facts passed in. ParseExtents turns raw
 * property values into checked margins. VisibleRect cuts the drawn margin off the client, or off
 * its frame window, and adds any stated decorations.
 */
#include "desktop/x11_visible_rect.h"

namespace quillmere::x11 {
namespace {

// Frame extents past this are nonsense.
constexpr std::uint32_t kExtentLimit = 4096;

TRect Widen(TRect rect, const Extents& by) {
    return {rect.Left - by[0], rect.Top - by[2], rect.Right + by[1], rect.Bottom + by[3]};
}

// A margin that would leave nothing of the window is nonsense and ignored.
TRect Narrow(TRect rect, const std::optional<Extents>& margin) {
    if (!margin) {
        return rect;
    }
    const auto& [left, right, top, bottom] = *margin;
    // Summed in 64 bits so that large values cannot overflow. Margins of 50 and 50 on a width of
    // 100 leave nothing, so the rectangle returns unchanged; one bad axis drops both.
    if (std::int64_t{left} + right >= std::int64_t{rect.Right} - rect.Left ||
        std::int64_t{top} + bottom >= std::int64_t{rect.Bottom} - rect.Top) {
        return rect;
    }
    return {rect.Left + left, rect.Top + top, rect.Right - right, rect.Bottom - bottom};
}

}  // namespace

std::optional<Extents> ParseExtents(std::span<const std::uint32_t> values) {
    Extents extents{};
    if (values.size() < extents.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < extents.size(); ++i) {
        // A negative value reads as a huge unsigned one.
        if (values[i] > kExtentLimit) {
            return std::nullopt;
        }
        extents[i] = static_cast<std::int32_t>(values[i]);
    }
    return extents;
}

bool NeedsFrameWindow(const WindowFacts& facts) {
    return facts.IsClient && !facts.Decorations;
}

TRect VisibleRect(const WindowFacts& facts) {
    if (facts.IsClient && facts.Decorations) {
        // Left 0 with a drawn margin of 10 and a decoration of 1 gives 9.
        return Widen(Narrow(facts.Own, facts.DrawnMargin), *facts.Decorations);
    }
    if (NeedsFrameWindow(facts) && facts.FrameWindow) {
        return Narrow(*facts.FrameWindow, facts.DrawnMargin);
    }
    return Narrow(facts.Own, facts.DrawnMargin);
}

}  // namespace quillmere::x11
