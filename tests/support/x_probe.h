#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "x11_test_client.h"

namespace quillmere::testing {

struct Box {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << box.X << "," << box.Y << " " << box.Width << "x" << box.Height;
    }
};

// The tests' own X client: it reads what the program shows the X server and
// plays the user and the other programs.
class XProbe : public TestClient {
  public:
    using TestClient::TestClient;

    // The client window the window manager lists for the process, or 0.
    xcb_window_t FindClientOf(pid_t pid);
    // The same found without the window manager's list, for window managers
    // that keep none: a viewable window of the process at most two levels
    // below the root, or 0.
    xcb_window_t FindViewableWindowOf(pid_t pid);
    bool IsViewable(xcb_window_t window);

    std::string StringProperty(xcb_window_t window, std::string_view name);
    std::vector<std::uint32_t> CardinalsProperty(xcb_window_t window, std::string_view name,
                                                 xcb_atom_t type);
    // Bottom to top.
    std::vector<xcb_window_t> Children(xcb_window_t window);
    // Relative to the parent, without the border.
    Box Geometry(xcb_window_t window);
    Box RootArea(xcb_window_t window);
    // 0xRRGGBB of one pixel of the window, as the screen shows it.
    std::uint32_t Pixel(xcb_window_t window, int x, int y);
    // The same of an area, row by row; empty when it cannot be read.
    std::vector<std::uint32_t> Pixels(xcb_window_t window, Box area);

    // A window the window manager leaves alone, with a name and a class.
    xcb_window_t CreateNamedWindow(Box area, std::string_view name, std::string_view className);

    // Requests as a pager or the user would make them through the window
    // manager.
    void RequestGeometry(xcb_window_t client, Box area);
    void Iconify(xcb_window_t client);
    void Maximise(xcb_window_t client);
    void Activate(xcb_window_t client);
    void Close(xcb_window_t client);
    // Returns once the window manager has handled every request sent to it
    // before, false when it does not answer within the time given: it
    // handles them in order, and the last is a harmless change of state
    // whose effect can be awaited.
    bool AwaitWindowManager(xcb_window_t client, std::chrono::milliseconds patience);

  private:
    void SendToRoot(xcb_window_t window, std::string_view type, std::uint32_t d0,
                    std::uint32_t d1 = 0, std::uint32_t d2 = 0);
};

}  // namespace quillmere::testing
