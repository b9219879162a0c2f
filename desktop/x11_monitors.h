#pragma once

#include <xcb/randr.h>

#include <cstdint>
#include <optional>
#include <span>

#include "core/desktop_types.h"
#include "desktop/x11_connection.h"

namespace quillmere::x11 {

// A monitor as RandR reports it, in root window coordinates.
struct MonitorArea {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Primary = false;
};

// The area the program's coordinates start from, in root coordinates.
struct ScreenArea {
    TPoint Origin;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// What the coordinates need to know of the screen: where the primary
// monitor lies and how large the whole screen is.
struct ScreenLayout {
    ScreenArea Primary;
    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;
};

// The primary monitor; where none is marked primary, the first one; without
// any monitor, the whole screen.
ScreenArea PrimaryArea(std::span<const MonitorArea> monitors, std::int32_t screenWidth,
                       std::int32_t screenHeight);

// Desktop coordinates count from the primary monitor's top-left corner, so a
// monitor left of or above it has negative ones.
inline TPoint RootToDesktop(std::int32_t rootX, std::int32_t rootY, TPoint origin) {
    return {rootX - origin.X, rootY - origin.Y};
}
inline TPoint DesktopToRoot(TPoint point, TPoint origin) {
    return {point.X + origin.X, point.Y + origin.Y};
}
inline TRect RootToDesktop(TRect rect, TPoint origin) {
    return {rect.Left - origin.X, rect.Top - origin.Y, rect.Right - origin.X,
            rect.Bottom - origin.Y};
}

// Whether the server can list monitors (RandR 1.5).
bool ServerListsMonitors(Connection& connection);

// The requests for the primary area, sent at once and collected later, so
// that they can share a round trip with other requests.
class PrimaryAreaQuery {
  public:
    PrimaryAreaQuery(Connection& connection, bool listMonitors);
    PrimaryAreaQuery(const PrimaryAreaQuery&) = delete;
    PrimaryAreaQuery& operator=(const PrimaryAreaQuery&) = delete;
    ~PrimaryAreaQuery();

    // Empty when the root window's size could not be read.
    std::optional<ScreenLayout> Collect();

  private:
    Connection& connection_;
    xcb_get_geometry_cookie_t root_{};
    std::optional<xcb_randr_get_monitors_cookie_t> monitors_;
    bool collected_ = false;
};

}  // namespace quillmere::x11
