#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string_view>

namespace quillmere::x11 {

// Names windows of the program's own, as a toolkit's connection holds them:
// both _NET_WM_NAME and WM_NAME, in UTF-8, exactly as given, empty
// included, because the binding reads a window's text from there.
class WindowNamer {
  public:
    // Asks for the two atoms it needs in one round trip.
    explicit WindowNamer(xcb_connection_t* connection);

    // Sends the names without waiting for any answer. Does nothing when the
    // atoms could not be had, as when the server has gone.
    void Name(xcb_window_t window, std::string_view name);

  private:
    xcb_connection_t* connection_;
    xcb_atom_t utf8String_ = XCB_ATOM_NONE;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
};

}  // namespace quillmere::x11
