#include "core/compositor_report.h"

#include <cmath>
#include <string_view>

#include "core/desktop_queries.h"
#include "core/text_format.h"

namespace quillmere {
namespace {

// Far beyond any desktop, yet small enough that a rectangle's far edge still
// fits an int32: anything outside is a broken sender, not a big screen.
constexpr std::int64_t kCoordinateLimit = 1 << 20;
constexpr std::int64_t kSizeLimit = 1 << 20;
// Identifiers are used as they are, never cut, or two could become one.
constexpr std::size_t kIdLimit = 128;
// X resource ids have their top three bits clear.
constexpr std::int64_t kX11WindowLimit = 0x1FFFFFFF;

const ReportValue* Find(const ReportFields& fields, std::string_view key) {
    const auto it = fields.find(key);
    return it != fields.end() ? &it->second : nullptr;
}

// An integer, or a finite double rounded to the nearest one, within
// [low, high].
std::optional<std::int32_t> Number(const ReportFields& fields, std::string_view key,
                                   std::int64_t low, std::int64_t high) {
    const ReportValue* value = Find(fields, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::int64_t whole = 0;
    if (const auto* integer = std::get_if<std::int64_t>(value)) {
        whole = *integer;
    } else if (const auto* real = std::get_if<double>(value)) {
        // Compared as doubles first: rounding NaN or a huge value is undefined.
        if (!std::isfinite(*real) || *real < static_cast<double>(low) - 0.5 ||
            *real > static_cast<double>(high) + 0.5) {
            return std::nullopt;
        }
        whole = std::llround(*real);
    } else {
        return std::nullopt;
    }
    if (whole < low || whole > high) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

std::optional<std::int32_t> Coordinate(const ReportFields& fields, std::string_view key) {
    return Number(fields, key, -kCoordinateLimit, kCoordinateLimit);
}

// A missing text is an empty one; one of another type spoils the report.
std::optional<std::string> Text(const ReportFields& fields, std::string_view key) {
    const ReportValue* value = Find(fields, key);
    if (value == nullptr) {
        return std::string();
    }
    const auto* text = std::get_if<std::string>(value);
    if (text == nullptr) {
        return std::nullopt;
    }
    return Utf8Prefix(*text, DesktopQueries::kTextCapacity - 1);
}

std::optional<TRect> Rectangle(const ReportFields& fields, std::string_view left,
                               std::string_view top, std::string_view width,
                               std::string_view height, std::int64_t minimumSize) {
    const auto x = Coordinate(fields, left);
    const auto y = Coordinate(fields, top);
    const auto w = Number(fields, width, minimumSize, kSizeLimit);
    const auto h = Number(fields, height, minimumSize, kSizeLimit);
    if (!x || !y || !w || !h) {
        return std::nullopt;
    }
    return TRect{*x, *y, *x + *w, *y + *h};
}

std::optional<CompositorReport::Kind> KindOf(const ReportFields& fields) {
    const ReportValue* value = Find(fields, "kind");
    const auto* name = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    if (name == nullptr) {
        return std::nullopt;
    }
    if (*name == "none") {
        return CompositorReport::Kind::None;
    }
    if (*name == "x11") {
        return CompositorReport::Kind::X11;
    }
    if (*name == "wayland") {
        return CompositorReport::Kind::Wayland;
    }
    return std::nullopt;
}

// Fills in the window's part; false when it is wrong.
bool CheckWindow(const ReportFields& fields, CompositorReport& report) {
    const ReportValue* id = Find(fields, "id");
    const auto* idText = id != nullptr ? std::get_if<std::string>(id) : nullptr;
    if (idText == nullptr || idText->empty() || idText->size() > kIdLimit) {
        return false;
    }
    const auto frame = Rectangle(fields, "left", "top", "width", "height", 0);
    const auto title = Text(fields, "title");
    const auto className = Text(fields, "class");
    if (!frame || !title || !className) {
        return false;
    }
    if (Find(fields, "x11Window") != nullptr) {
        const auto x11Window = Number(fields, "x11Window", 0, kX11WindowLimit);
        if (!x11Window) {
            return false;
        }
        // Only an X11 window has an X window id.
        if (report.WindowKind == CompositorReport::Kind::X11) {
            report.X11Window = static_cast<std::uint32_t>(*x11Window);
        }
    }
    report.Id = *idText;
    report.Frame = *frame;
    report.Title = *title;
    report.ClassName = *className;
    return true;
}

}  // namespace

std::optional<CompositorReport> CheckReport(const ReportFields& fields) {
    CompositorReport report;
    const auto x = Coordinate(fields, "pointerX");
    const auto y = Coordinate(fields, "pointerY");
    const auto primary =
        Rectangle(fields, "primaryLeft", "primaryTop", "primaryWidth", "primaryHeight", 1);
    const auto kind = KindOf(fields);
    if (!x || !y || !primary || !kind) {
        return std::nullopt;
    }
    report.Pointer = {*x, *y};
    report.Primary = *primary;
    report.WindowKind = *kind;
    if (report.WindowKind != CompositorReport::Kind::None && !CheckWindow(fields, report)) {
        return std::nullopt;
    }
    if (const ReportValue* shift = Find(fields, "shift")) {
        const auto* held = std::get_if<bool>(shift);
        if (held == nullptr) {
            return std::nullopt;
        }
        report.Shift = *held;
    }
    return report;
}

}  // namespace quillmere
