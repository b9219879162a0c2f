#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/desktop_queries.h"
#include "desktop/x11_connection.h"
#include "desktop/x11_monitors.h"
#include "desktop/x11_text.h"
#include "desktop/x11_window_tree.h"
#include "desktop/xwayland_clients.h"

namespace quillmere {

// The six questions answered by an X server, over a connection of the
// binding's own. Only queries are sent; the one thing the binding sets is its
// own selection of events: on the root window, which tells it when frames go
// away and when the monitors change, and on the frames it has learned, which
// tells it when a client inside them is shown or hidden.
//
// The order of calls. Any order of calls gets correct answers; the order in
// which the tracker calls is the fast one, because each call sends ahead the
// requests that the call expected next will want, and the next call uses
// their replies only when it is indeed that call, with the same arguments:
// - GetCursorPos asks, in its one round trip, for the pointer and again for
//   the windows along the path that the last WindowFromPoint walked
//   (WindowTree::LastPath), and keeps the answers in snapshot_;
//   WindowFromPoint on that same point starts its walk from them.
// - GetWindowRect sends the requests for the text and the class with those
//   for the rectangle, and keeps their cookies in pending_;
//   GetWindowTextA and GetClassNameA of that same window take the replies.
// - What frames hold is kept in the window tree's cache until the events
//   selected on the root and on the frames say it changed.
// Any other call drops what was prepared (DropPrepared), discarding replies
// not yet read, so that nothing stale is ever used and nothing leaks.
class X11Desktop final : public DesktopQueries, public XWaylandClients {
  public:
    // An empty display name means $DISPLAY. Throws DesktopUnavailable when
    // the display cannot be opened. onConnectionLost is called once, when the
    // server goes away; the queries then answer with their empty values.
    X11Desktop(const std::string& displayName, x11::ConnectionLostHandler onConnectionLost);
    ~X11Desktop() override;

    TPoint GetCursorPos() override;
    HWND WindowFromPoint(TPoint point) override;
    TRect GetWindowRect(HWND window) override;
    std::string GetWindowTextA(HWND window, int capacity) override;
    std::string GetClassNameA(HWND window, int capacity) override;
    int GetSystemMetrics(SystemMetric metric) override;
    // From the modifiers of the last GetCursorPos's reply: no request and no
    // grab of its own.
    HoldKey HoldKeyState() override { return holdKey_; }

    HWND ClientWindowAt(TPoint point) override;

    // For tests and measurement: round trips so far, and frames remembered.
    std::uint64_t RoundTrips() const { return connection_.RoundTrips(); }
    std::size_t CachedTopLevels() const { return tree_.CachedTopLevels(); }

  private:
    // What the last GetCursorPos learned, kept for the WindowFromPoint that
    // follows it on the same point.
    struct PointerSnapshot {
        TPoint Point;
        bool OnThisScreen = false;
        x11::KnownChildren Children;
    };

    // The properties of a window asked for together with its rectangle,
    // waiting for the text and class queries that follow.
    struct PendingRead {
        HWND Window = 0;
        std::optional<xcb_get_property_cookie_t> NetWmName;
        std::optional<xcb_get_property_cookie_t> WmName;
        std::optional<xcb_get_property_cookie_t> WmClass;
    };

    void SelectEvents(bool listMonitors);
    void DrainEvents();
    void Observe(const xcb_generic_event_t& event);
    // Forgets what an earlier call prepared for the one that should have
    // followed it.
    void DropPrepared();
    // A copy: draining the events may forget the layout kept.
    x11::ScreenLayout Layout();
    void SendTextRequests(PendingRead& read, std::uint32_t units);
    std::string TakeText(PendingRead& read, std::size_t maxCharacters);
    std::string TakeClass(PendingRead& read, std::size_t maxCharacters);
    // The text of a property from its first reply, reading on where that
    // holds too few characters of a longer text.
    std::string ReadText(HWND window, xcb_atom_t property, const xcb_get_property_reply_t& first,
                         x11::TextField field, x11::TextEncoding encoding,
                         std::size_t maxCharacters);
    x11::TextType TypeOf(xcb_atom_t type) const;
    x11::Reply<xcb_get_geometry_reply_t> TopLevelGeometry(xcb_window_t window);

    x11::Connection connection_;
    x11::WindowTree tree_;
    bool listMonitors_ = false;
    std::uint8_t randrFirstEvent_ = 0;
    std::optional<x11::ScreenLayout> layout_;
    std::optional<PointerSnapshot> snapshot_;
    PendingRead pending_;
    HoldKey holdKey_ = HoldKey::Up;
};

}  // namespace quillmere
