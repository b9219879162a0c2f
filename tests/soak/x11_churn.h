#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/desktop_types.h"
#include "x11_test_client.h"

namespace quillmere::soak {

// X11 windows that never rest, on a connection of their own: they open and
// close, vanish and come back, are renamed in every text form X11 has,
// resized and moved; some are override-redirect, as menus are, and some
// hold controls of their own. Its windows go when it ends.
class X11Churn {
  public:
    // Windows are placed within the area, in root coordinates.
    X11Churn(const std::string& display, TRect area, std::uint32_t seed);
    X11Churn(const X11Churn&) = delete;
    X11Churn& operator=(const X11Churn&) = delete;

    // One change, picked at random.
    void Step();
    // Closes every window it has.
    void CloseAll();
    // A point in one of its shown windows, where it last placed it; a point
    // of the area when none is shown.
    TPoint SomePointOnAWindow();

    testing::TestClient& Client() { return client_; }
    // Changes made so far.
    long long Changes() const { return changes_; }

  private:
    struct Window {
        xcb_window_t Id = XCB_WINDOW_NONE;
        TRect Area;
        bool OverrideRedirect = false;
        bool Shown = true;
        std::vector<xcb_window_t> Controls;
    };

    void Open(bool overrideRedirect);
    void Close(std::size_t index);
    void Rename(Window& window);
    void Reshape(Window& window);
    void ShowOrHide(Window& window);
    void AddOrRemoveControl(Window& window);
    void SetTitle(xcb_window_t window, std::string_view utf8);
    void SetClass(xcb_window_t window);
    TRect SomeArea();
    std::size_t Pick(std::size_t count);
    // Errors come as events, such as for a request to a window the window
    // manager has just destroyed; they are read and dropped.
    void DropEvents();

    testing::TestClient client_;
    TRect area_;
    std::mt19937 random_;
    std::vector<Window> windows_;
    long long changes_ = 0;
};

}  // namespace quillmere::soak
