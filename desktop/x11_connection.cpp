#include "desktop/x11_connection.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "desktop/platform_desktop.h"

namespace quillmere::x11 {
namespace {

xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    return it.rem > 0 ? it.data : nullptr;
}

std::string Shown(const std::string& displayName) {
    if (!displayName.empty()) {
        return displayName;
    }
    const char* fromEnvironment = std::getenv("DISPLAY");
    return fromEnvironment != nullptr ? fromEnvironment : "";
}

}  // namespace

Connection::Connection(const std::string& displayName, ConnectionLostHandler onLost)
    : displayName_(Shown(displayName)), onLost_(std::move(onLost)) {
    int screenNumber = 0;
    connection_ = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screenNumber);
    xcb_screen_t* screen =
        xcb_connection_has_error(connection_) ? nullptr : ScreenOf(connection_, screenNumber);
    if (screen == nullptr) {
        xcb_disconnect(connection_);
        throw DesktopUnavailable(displayName_.empty()
                                     ? "X11: no display given; set DISPLAY to the X server to use"
                                     : "X11: cannot open display \"" + displayName_ +
                                           "\"; is the X server running?");
    }
    root_ = screen->root;

    // Interning creates a missing atom, which lets a window manager that
    // starts later still be understood.
    constexpr std::array<std::pair<std::string_view, xcb_atom_t Atoms::*>, 5> kNames{{
        {"WM_STATE", &Atoms::WmState},
        {"_NET_WM_NAME", &Atoms::NetWmName},
        {"UTF8_STRING", &Atoms::Utf8String},
        {"COMPOUND_TEXT", &Atoms::CompoundText},
        {"_NET_FRAME_EXTENTS", &Atoms::NetFrameExtents},
    }};
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        cookies[i] =
            Send(xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(kNames[i].first.size()),
                                 kNames[i].first.data()));
    }
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (auto reply = Await(cookies[i], xcb_intern_atom_reply)) {
            atoms_.*kNames[i].second = reply->atom;
        }
    }
}

xcb_atom_t Connection::Intern(std::string_view name) {
    auto reply = Await(
        Send(xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data())),
        xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Connection::~Connection() {
    xcb_disconnect(connection_);
}

Event Connection::PollEvent() {
    Event event(xcb_poll_for_event(connection_));
    if (!event) {
        CheckHealth();
    }
    return event;
}

void Connection::NoteWait(unsigned int sequence) {
    // Sequence numbers wrap; compare them as a signed distance.
    if (static_cast<std::int32_t>(sequence - answeredUpTo_) > 0) {
        ++roundTrips_;
        answeredUpTo_ = lastSent_;
    }
}

void Connection::CheckHealth() {
    if (lost_ || xcb_connection_has_error(connection_) == 0) {
        return;
    }
    lost_ = true;
    if (onLost_) {
        onLost_("X11: lost the connection to the X server on display \"" + displayName_ + "\"");
    }
}

}  // namespace quillmere::x11
