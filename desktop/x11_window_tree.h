#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "desktop/x11_connection.h"

namespace quillmere::x11 {

// Which child of a window lies under the point, for windows whose answer
// has already been learned together with the pointer position.
using KnownChildren = std::unordered_map<xcb_window_t, xcb_window_t>;

// How the outer rectangle of a window is found.
enum class OutlineKind {
    Own,           // the window itself, with its X border
    Frame,         // the window manager's frame around the client
    FrameExtents,  // the top-level client widened by _NET_FRAME_EXTENTS
    Unknown,       // not seen at the top of the tree: to be found out
};

struct Outline {
    OutlineKind Kind = OutlineKind::Unknown;
    xcb_window_t Frame = XCB_WINDOW_NONE;
};

// Finds the window at a point the way a person sees it: the window manager's
// decorations belong to the client they frame. What a frame holds is learned
// once per frame and forgotten when the frame is destroyed, unmapped or
// reparented, which the events selected on the root window tell, or when a
// window inside it comes, goes, or is shown or hidden, which the events
// selected on the frame's own windows tell.
class WindowTree {
  public:
    // drainEvents delivers the events received so far to Observe.
    WindowTree(Connection& connection, std::function<void()> drainEvents);

    // The innermost window at the point in root coordinates, or the client
    // for its frame's decorations; the root where no window is; 0 when a
    // window vanished while the tree was walked.
    xcb_window_t WindowAt(std::int16_t x, std::int16_t y, const KnownChildren& known);

    // The top-level client at the point, or the client its frame holds;
    // none on the bare root, over a window that frames no client, or when
    // a window vanished while it was looked at.
    xcb_window_t ClientAt(std::int16_t x, std::int16_t y);

    // The windows below the root that the last WindowAt asked about, top
    // first: while the pointer rests, the next walk asks about them again.
    const std::vector<xcb_window_t>& LastPath() const { return lastPath_; }

    // How to find the window's outer rectangle, from what the walks learned.
    Outline OutlineOf(xcb_window_t window) const;

    // Forgets what the event says may have changed.
    void Observe(const xcb_generic_event_t& event);

    std::size_t CachedTopLevels() const { return topLevels_.size(); }

  private:
    // The windows from a top-level down to the client it frames: just the
    // top-level when it is a client itself; empty when it frames none, as
    // with menus and the window manager's own windows.
    using PathToClient = std::vector<xcb_window_t>;

    struct TopLevel {
        PathToClient Path;
        // The windows inside it whose children are watched.
        std::vector<xcb_window_t> Watched;
        // A window manager maps a new frame before it marks the client inside,
        // so a top-level found to frame nothing is looked at again soon,
        // unless it is override-redirect and so never framed.
        std::optional<std::chrono::steady_clock::time_point> RecheckAt;
    };

    struct Finding {
        PathToClient Path;
        std::vector<xcb_window_t> Watched;
        bool OverrideRedirect = false;
    };

    const PathToClient* Learn(xcb_window_t topLevel);
    std::optional<Finding> FindClient(xcb_window_t topLevel);
    std::optional<xcb_window_t> ChildAt(xcb_window_t window, std::int16_t x, std::int16_t y,
                                        const KnownChildren& known);
    void Forget(xcb_window_t window);
    void Erase(std::unordered_map<xcb_window_t, TopLevel>::iterator top);

    Connection& connection_;
    std::function<void()> drainEvents_;
    std::unordered_map<xcb_window_t, TopLevel> topLevels_;
    std::unordered_map<xcb_window_t, xcb_window_t> frameOfClient_;
    std::unordered_map<xcb_window_t, xcb_window_t> topLevelOfWatched_;
    std::vector<xcb_window_t> lastPath_;
};

}  // namespace quillmere::x11
