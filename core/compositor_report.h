#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "core/desktop_types.h"

namespace quillmere {

// One value of a report as it arrived from the compositor, before it is
// checked: a value of any other type is kept as Unusable, so that its key is
// known to be there and wrong rather than missing.
struct Unusable {
    friend bool operator==(const Unusable&, const Unusable&) = default;
};
using ReportValue = std::variant<Unusable, bool, std::int64_t, double, std::string>;
using ReportFields = std::map<std::string, ReportValue, std::less<>>;

// What the compositor says lies under the pointer. Coordinates are the
// compositor's logical pixels in its global space, as sent; the window's
// handle and the place relative to the primary output are the desktop's
// business, not the report's.
struct CompositorReport {
    enum class Kind { None, X11, Wayland };

    TPoint Pointer;
    // The primary output; never empty in a checked report.
    TRect Primary;
    Kind WindowKind = Kind::None;
    // The compositor's own stable identifier of the window; empty for None.
    std::string Id;
    // An X11 window's X window id, when the compositor knows it; else 0.
    std::uint32_t X11Window = 0;
    // UTF-8, cut to the program's text limit.
    std::string Title;
    std::string ClassName;
    // The frame as a person sees it; empty for None.
    TRect Frame;
    std::optional<bool> Shift;

    friend bool operator==(const CompositorReport&, const CompositorReport&) = default;
};

// Checks a report whole: nothing when any part of it is missing or cannot
// be right, so that a bad report can be dropped without touching the last
// good one. Numbers may be integers or doubles (rounded to the nearest
// pixel); strings are expected as UTF-8.
std::optional<CompositorReport> CheckReport(const ReportFields& fields);

}  // namespace quillmere
