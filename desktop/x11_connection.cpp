#include "desktop/x11_connection.h"

#include <unistd.h>
#include <xcb/randr.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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

// The server's own words, on one line and without control characters.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        line += control ? ' ' : c;
    }
    const auto end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// A server that refuses a client gives a reason, which libxcb writes straight
// to standard error; a server that is not there gives none. The reason is
// caught here, so that the user reads one line saying which it was and why.
xcb_connection_t* Connect(const std::string& displayName, int& screenNumber, std::string& refusal) {
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    int caught[2];
    if (pipe(caught) != 0) {
        return xcb_connect(name, &screenNumber);
    }
    std::fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    if (savedStderr < 0 || dup2(caught[1], STDERR_FILENO) < 0) {
        close(caught[0]);
        close(caught[1]);
        if (savedStderr >= 0) {
            close(savedStderr);
        }
        return xcb_connect(name, &screenNumber);
    }
    close(caught[1]);
    xcb_connection_t* connection = xcb_connect(name, &screenNumber);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);

    // Every writing end is closed now, so the reading ends with the text.
    char buffer[512];
    for (;;) {
        const ssize_t got = read(caught[0], buffer, sizeof buffer);
        if (got > 0) {
            refusal.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(caught[0]);
    refusal = OneLine(refusal);
    return connection;
}

std::string WhyNotOpened(const std::string& shownName, const std::string& refusal) {
    if (shownName.empty()) {
        return "X11: no display given; set DISPLAY to the X server to use";
    }
    if (!refusal.empty()) {
        return "X11: the X server on display \"" + shownName +
               "\" refused the connection: " + refusal;
    }
    return "X11: cannot open display \"" + shownName + "\"; is the X server running?";
}

}  // namespace

std::string LostConnectionMessage(const std::string& displayName) {
    return "X11: lost the connection to the X server on display \"" + Shown(displayName) + "\"";
}

Connection::Connection(const std::string& displayName, ConnectionLostHandler onLost)
    : displayName_(Shown(displayName)), onLost_(std::move(onLost)) {
    int screenNumber = 0;
    std::string refusal;
    connection_ = Connect(displayName, screenNumber, refusal);
    xcb_screen_t* screen =
        xcb_connection_has_error(connection_) ? nullptr : ScreenOf(connection_, screenNumber);
    if (screen == nullptr) {
        xcb_disconnect(connection_);
        throw DesktopUnavailable(WhyNotOpened(displayName_, refusal));
    }
    root_ = screen->root;

    // Interning creates a missing atom, which lets a window manager that
    // starts later still be understood.
    constexpr std::array<std::pair<std::string_view, xcb_atom_t Atoms::*>, 6> kNames{{
        {"WM_STATE", &Atoms::WmState},
        {"_NET_WM_NAME", &Atoms::NetWmName},
        {"UTF8_STRING", &Atoms::Utf8String},
        {"COMPOUND_TEXT", &Atoms::CompoundText},
        {"_NET_FRAME_EXTENTS", &Atoms::NetFrameExtents},
        {"_GTK_FRAME_EXTENTS", &Atoms::GtkFrameExtents},
    }};
    // Asked together with the atoms, so that learning whether the server
    // lists monitors costs no round trip of its own.
    xcb_prefetch_extension_data(connection_, &xcb_randr_id);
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
        onLost_(LostConnectionMessage(displayName_));
    }
}

}  // namespace quillmere::x11
