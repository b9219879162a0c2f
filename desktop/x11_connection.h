#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quillmere::x11 {

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

// XCB hands out replies and events allocated with malloc.
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;
using Event = Reply<xcb_generic_event_t>;

// Called once, with a message fit for the user, when the X server has gone.
using ConnectionLostHandler = std::function<void(const std::string& message)>;

// What the user is told when the X server of the display has gone, by
// whichever connection to it notices first.
std::string LostConnectionMessage(const std::string& displayName);

struct Atoms {
    xcb_atom_t WmState = XCB_ATOM_NONE;
    xcb_atom_t NetWmName = XCB_ATOM_NONE;
    xcb_atom_t Utf8String = XCB_ATOM_NONE;
    xcb_atom_t CompoundText = XCB_ATOM_NONE;
    xcb_atom_t NetFrameExtents = XCB_ATOM_NONE;
    // Where a client states the invisible margin it draws around itself.
    xcb_atom_t GtkFrameExtents = XCB_ATOM_NONE;
};

// One XCB connection of the binding's own. Every request is sent through
// Send and every reply taken through Await, so that errors become empty
// replies in one place and the round trips to the server can be counted.
class Connection {
  public:
    // Throws DesktopUnavailable when the display cannot be opened, saying
    // whether the server refused the connection or was not there. Meant for
    // start-up: while it connects, standard error is taken over for a moment
    // (see the source), which other threads would notice.
    Connection(const std::string& displayName, ConnectionLostHandler onLost);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* Raw() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    const Atoms& KnownAtoms() const { return atoms_; }

    template <class Cookie>
    Cookie Send(Cookie cookie) {
        lastSent_ = cookie.sequence;
        return cookie;
    }

    // The reply, or null when the request failed: a window that has vanished
    // is an ordinary answer here, so the error itself is dropped.
    template <class R, class Cookie>
    Reply<R> Await(Cookie cookie, R* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
        NoteWait(cookie.sequence);
        xcb_generic_error_t* error = nullptr;
        Reply<R> reply(fetch(connection_, cookie, &error));
        std::free(error);
        if (!reply) {
            CheckHealth();
        }
        return reply;
    }

    // Throws away a reply that is no longer needed once it arrives.
    template <class Cookie>
    void Discard(Cookie cookie) {
        xcb_discard_reply(connection_, cookie.sequence);
    }

    // The next event already received, without waiting; null when none.
    Event PollEvent();

    // True once the server has gone; every request then fails at once.
    bool Lost() const { return lost_; }

    // How many times a reply had to be waited for that the previous wait did
    // not already bring: requests sent together cost one.
    std::uint64_t RoundTrips() const { return roundTrips_; }

  private:
    void NoteWait(unsigned int sequence);
    void CheckHealth();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    Atoms atoms_;
    std::string displayName_;
    ConnectionLostHandler onLost_;
    bool lost_ = false;
    unsigned int lastSent_ = 0;
    unsigned int answeredUpTo_ = 0;
    std::uint64_t roundTrips_ = 0;
};

}  // namespace quillmere::x11
