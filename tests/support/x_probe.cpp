/*
 * Reads window state from the X server over the connection inherited from TestClient, and acts on
 * windows as another client would. Each query sends one request and blocks for its reply; when no
 * reply comes, for instance because the window has gone, the result is empty, zero or false, so a
 * caller can simply poll. Iconify, Maximise, Activate and Close go through SendToRoot as messages
 * for the window manager, which handles them in its own time. AwaitWindowManager is the way to
 * learn that it has caught up.
 */
#include "x_probe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "child_process.h"

namespace quillmere::testing {

namespace {

// xcb returns a reply as one malloc block that the caller must release with free, not delete.
// Values and child lists point into that block, so the methods below copy them out before their
// Reply goes out of scope.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

xcb_window_t XProbe::FindClientOf(pid_t pid) {
    for (const std::uint32_t window :
         CardinalsProperty(Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        // A window without the property gives an empty vector and is passed over, so a process
        // that does not publish its pid is not found.
        const auto pids = CardinalsProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!pids.empty() && pids[0] == static_cast<std::uint32_t>(pid)) {
            return window;
        }
    }
    return XCB_WINDOW_NONE;
}

// Searches breadth first: the root's children, then their children. The second level is needed
// under a window manager that reparents, where the root's child is the frame and the client sits
// inside it.
xcb_window_t XProbe::FindViewableWindowOf(pid_t pid) {
    std::vector<xcb_window_t> level{Root()};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<xcb_window_t> below;
        for (const xcb_window_t parent : level) {
            for (const xcb_window_t window : Children(parent)) {
                const auto pids = CardinalsProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
                if (!pids.empty() && pids[0] == static_cast<std::uint32_t>(pid) &&
                    IsViewable(window)) {
                    return window;
                }
                // A window that does not match, or matches but is not viewable, is still searched
                // for children in the next round.
                below.push_back(window);
            }
        }
        level = std::move(below);
    }
    return XCB_WINDOW_NONE;
}

bool XProbe::IsViewable(xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(Raw(), xcb_get_window_attributes(Raw(), window), nullptr));
    // Viewable means that the window and all its ancestors are mapped, so a mapped window inside
    // an unmapped frame gives false.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string XProbe::StringProperty(xcb_window_t window, std::string_view name) {
    // Any type is accepted, so STRING and UTF8_STRING properties both read. The length limit
    // counts 32-bit units: 4096 of them are 16384 bytes. A property that does not exist answers
    // with format 0 and ends up as an empty string.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        Raw(), xcb_get_property(Raw(), 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    if (!reply || reply->format != 8) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::vector<std::uint32_t> XProbe::CardinalsProperty(xcb_window_t window, std::string_view name,
                                                     xcb_atom_t type) {
    // Here the type must match: for a property of another type the server sends no value, which
    // gives an empty vector.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        Raw(), xcb_get_property(Raw(), 0, window, Atom(name), type, 0, 4096), nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so two atoms report 8 and yield two elements.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<xcb_window_t> XProbe::Children(xcb_window_t window) {
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(Raw(), xcb_query_tree(Raw(), window), nullptr));
    if (!reply) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

Box XProbe::Geometry(xcb_window_t window) {
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(Raw(), xcb_get_geometry(Raw(), window), nullptr));
    if (!reply) {
        return {};
    }
    return {reply->x, reply->y, reply->width, reply->height};
}

// Geometry gives a position relative to the parent, which may be a frame, so the window's own
// origin is translated to root coordinates. A borderless client at 5,20 in a borderless frame at
// 100,50 comes out at 105,70. The size needs no translation.
Box XProbe::RootArea(xcb_window_t window) {
    Box area = Geometry(window);
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        Raw(), xcb_translate_coordinates(Raw(), window, Root(), 0, 0), nullptr));
    if (reply) {
        area.X = reply->dst_x;
        area.Y = reply->dst_y;
    }
    return area;
}

std::uint32_t XProbe::Pixel(xcb_window_t window, int x, int y) {
    const std::vector<std::uint32_t> pixels = Pixels(window, {x, y, 1, 1});
    // No real pixel can equal this failure value, because Pixels clears the top byte.
    return pixels.empty() ? 0xFFFFFFFF : pixels[0];
}

std::vector<std::uint32_t> XProbe::Pixels(xcb_window_t window, Box area) {
    // The server refuses an area that reaches outside the window, or a window that is not
    // viewable; the reply is then null and the result empty.
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        Raw(),
        xcb_get_image(Raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(area.X),
                      static_cast<std::int16_t>(area.Y), static_cast<std::uint16_t>(area.Width),
                      static_cast<std::uint16_t>(area.Height), ~0u),
        nullptr));
    const std::size_t count = static_cast<std::size_t>(area.Width) * area.Height;
    // Depth 24 and 32 come as 32 bits a pixel, and rows need no padding then.
    if (!reply || static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < 4 * count) {
        return {};
    }
    std::vector<std::uint32_t> pixels(count);
    std::memcpy(pixels.data(), xcb_get_image_data(reply.get()), 4 * count);
    // The top byte holds alpha at depth 32 and nothing defined at depth 24. Clearing it lets both
    // compare equal to a plain 0xRRGGBB.
    for (std::uint32_t& pixel : pixels) {
        pixel &= 0xFFFFFF;
    }
    return pixels;
}

xcb_window_t XProbe::CreateNamedWindow(Box area, std::string_view name,
                                       std::string_view className) {
    // The box is turned into edges: 10,20 with size 100x50 is passed as 10, 20, 110, 70.
    const xcb_window_t window =
        CreateOverrideRedirect({area.X, area.Y, area.X + area.Width, area.Y + area.Height});
    SetProperty(window, "WM_NAME", "STRING", 8, name);
    // WM_CLASS holds two strings, instance and class, each ended by a null byte. Both get the same
    // name here.
    SetProperty(window, "WM_CLASS", "STRING", 8,
                std::string(className) + '\0' + std::string(className) + '\0');
    return window;
}

void XProbe::RequestGeometry(xcb_window_t client, Box area) {
    // The values must stand in the order of the mask bits, lowest first: x, y, width, height. A
    // negative position keeps its bit pattern through the cast.
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(area.X), static_cast<std::uint32_t>(area.Y),
        static_cast<std::uint32_t>(area.Width), static_cast<std::uint32_t>(area.Height)};
    xcb_configure_window(Raw(), client,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    Sync();
}

void XProbe::Iconify(xcb_window_t client) {
    constexpr std::uint32_t kIconicState = 3;
    SendToRoot(client, "WM_CHANGE_STATE", kIconicState);
}

void XProbe::Maximise(xcb_window_t client) {
    constexpr std::uint32_t kAdd = 1;
    // One message can carry two states, so both directions change in a single request.
    SendToRoot(client, "_NET_WM_STATE", kAdd, Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
               Atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

void XProbe::Activate(xcb_window_t client) {
    constexpr std::uint32_t kFromPager = 2;
    SendToRoot(client, "_NET_ACTIVE_WINDOW", kFromPager, XCB_CURRENT_TIME);
}

void XProbe::Close(xcb_window_t client) {
    constexpr std::uint32_t kFromPager = 2;
    // The time comes before the source here, the reverse of _NET_ACTIVE_WINDOW.
    SendToRoot(client, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, kFromPager);
}

// Adds a state, waits to see it on the client, then removes it and waits again, so the call can
// take up to twice the patience. The client ends without the state, even if it had it before.
bool XProbe::AwaitWindowManager(xcb_window_t client, std::chrono::milliseconds patience) {
    const xcb_atom_t skipPager = Atom("_NET_WM_STATE_SKIP_PAGER");
    const auto skipsPager = [&] {
        const auto state = CardinalsProperty(client, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::find(state.begin(), state.end(), skipPager) != state.end();
    };
    constexpr std::uint32_t kRemove = 0, kAdd = 1;
    SendToRoot(client, "_NET_WM_STATE", kAdd, skipPager);
    const bool added = WaitUntil(skipsPager, patience);
    // Sent even if the addition was not seen in time, so that a slow window manager does not leave
    // the state behind.
    SendToRoot(client, "_NET_WM_STATE", kRemove, skipPager);
    return added && WaitUntil([&] { return !skipsPager(); }, patience);
}

void XProbe::SendToRoot(xcb_window_t window, std::string_view type, std::uint32_t d0,
                        std::uint32_t d1, std::uint32_t d2) {
    xcb_client_message_event_t event;
    // The whole event goes over the wire, so unused data words must be zero.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(type);
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    // The event goes to the root, while its window field names the client concerned. The window
    // manager receives it because it selects these substructure events on the root.
    xcb_send_event(Raw(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    Sync();
}

}  // namespace quillmere::testing
