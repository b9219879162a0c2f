/*
 * Sets a window's title over a borrowed xcb connection. The constructor resolves two atoms once
 * and keeps them, and Name reuses them for its property writes.
 */
#include "desktop/x11_window_name.h"

#include <cstring>

#include "desktop/x11_connection.h"

namespace quillmere::x11 {
namespace {

xcb_intern_atom_cookie_t AskForAtom(xcb_connection_t* connection, const char* name) {
    // The 0 lets the server create the atom when it does not exist yet.
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    // A failed request gives a null reply, which becomes the XCB_ATOM_NONE that Name checks for.
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

WindowNamer::WindowNamer(xcb_connection_t* connection) : connection_(connection) {
    // Both asked before either answer is awaited.
    const xcb_intern_atom_cookie_t utf8String = AskForAtom(connection_, "UTF8_STRING");
    const xcb_intern_atom_cookie_t netWmName = AskForAtom(connection_, "_NET_WM_NAME");
    utf8String_ = AtomOf(connection_, utf8String);
    netWmName_ = AtomOf(connection_, netWmName);
}

void WindowNamer::Name(xcb_window_t window, std::string_view name) {
    if (utf8String_ == XCB_ATOM_NONE || netWmName_ == XCB_ATOM_NONE) {
        return;
    }
    for (const xcb_atom_t property : {netWmName_, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
        // With format 8 the length counts bytes, so the name needs no closing NUL.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, utf8String_, 8,
                            static_cast<std::uint32_t>(name.size()), name.data());
    }
    // Requests are buffered by xcb; without this the new name could stay unsent.
    xcb_flush(connection_);
}

}  // namespace quillmere::x11
