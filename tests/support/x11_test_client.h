#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/desktop_types.h"

namespace quillmere::testing {

// The tests' own X client: it makes the windows the binding is asked about
// and moves the pointer. Its windows go when it disconnects.
class TestClient {
  public:
    explicit TestClient(const std::string& display);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    xcb_connection_t* Raw() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    xcb_atom_t Atom(std::string_view name);

    // A top-level window whose client area is placed at `area` (root
    // coordinates) and is left to the window manager; when asked to wait,
    // returns once the window manager has framed and shown it.
    xcb_window_t CreateManaged(TRect area, std::string_view title, std::string_view wmClass,
                               bool waitUntilManaged = true);
    // A window the window manager leaves alone, as menus are.
    xcb_window_t CreateOverrideRedirect(TRect area, int border = 0);
    // A mapped child at (x, y) inside its parent, size without the border.
    xcb_window_t CreateChild(xcb_window_t parent, TRect area, int border);
    // A window that is never shown: enough to hold properties.
    xcb_window_t CreateHidden();

    void SetProperty(xcb_window_t window, std::string_view property, std::string_view type,
                     int format, std::string_view bytes);
    void DeleteProperty(xcb_window_t window, std::string_view property);
    void Map(xcb_window_t window);
    void Unmap(xcb_window_t window);
    void Destroy(xcb_window_t window);
    // Asks for the window at (x, y), in root coordinates, as a program
    // moving its own window does; a window manager moves it there.
    void Move(xcb_window_t window, int x, int y);
    // Root coordinates.
    void MovePointer(int x, int y);
    // Presses or releases the key that bears the keysym as a keyboard would
    // (XTEST), wherever the server's keyboard map puts it.
    void PressKey(std::uint32_t keysym, bool down);
    void PressShift(bool down) { PressKey(0xFFE1, down); }  // Shift_L
    // Returns once the server has handled every request sent so far.
    void Sync();

    // The window's inside area, without its border, in root coordinates.
    TRect InsideArea(xcb_window_t window);
    // _NET_FRAME_EXTENTS as the window manager wrote it: left, right, top,
    // bottom.
    std::array<std::uint32_t, 4> FrameExtents(xcb_window_t window);
    // The pixels of an area of the window as 0xRRGGBB, row by row; empty
    // when the window cannot be read.
    std::vector<std::uint32_t> Capture(xcb_window_t window, TRect area);
    // Waits until no top-level window but the window manager's own is shown.
    void WaitForEmptyDesktop();

  private:
    bool IsManaged(xcb_window_t window);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_visualid_t visual_ = 0;
};

}  // namespace quillmere::testing
