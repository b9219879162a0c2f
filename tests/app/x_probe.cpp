/*
 * Talks to an X server as one more client, so that tests can look at another program's windows and
 * act on them. Queries send one request and wait at once for its reply; when there is none, they
 * give an empty or marked value instead of throwing. Actions send requests that have no reply and
 * end in Sync, so the server has dealt with them on return. What is asked of the window manager
 * goes through SendToRoot as a client message. Everything relies on the connection and the root
 * window the constructor sets up.
 */
#include "x_probe.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace quillmere::testing {

namespace {

// xcb allocates replies with malloc, so they must go back through free and not delete. unique_ptr
// skips the deleter on null, so a failed request needs no special case.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

XProbe::XProbe(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
    // xcb_connect reports failure through an error state, not a null pointer, and even a failed
    // connection has to be disconnected. It is done here because the destructor does not run when
    // the constructor throws.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to " + display);
    }
    // The iterator starts at the first screen, whatever screen number the display string may name.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XProbe::~XProbe() {
    xcb_disconnect(connection_);
}

xcb_atom_t XProbe::Atom(std::string_view name) {
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE means
    // the request failed, not that the name was unknown. Each call is a round trip.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Walks the list the window manager keeps on the root window and returns the first entry with this
// process id. A window without the property gives an empty vector and is passed over.
xcb_window_t XProbe::FindClientOf(pid_t pid) {
    for (const std::uint32_t window :
         CardinalsProperty(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        const auto pids = CardinalsProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!pids.empty() && pids[0] == static_cast<std::uint32_t>(pid)) {
            return window;
        }
    }
    return XCB_WINDOW_NONE;
}

bool XProbe::IsViewable(xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable is stricter than mapped: a mapped window inside an unmapped parent does not count.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string XProbe::StringProperty(xcb_window_t window, std::string_view name) {
    // Any property type is accepted, so STRING and UTF8_STRING both work. The 4096 counts units of
    // four bytes, so at most 16384 bytes are read.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    // A property that does not exist comes back with format 0, so it ends here as an empty string
    // too.
    if (!reply || reply->format != 8) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::vector<std::uint32_t> XProbe::CardinalsProperty(xcb_window_t window, std::string_view name,
                                                     xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(name), type, 0, 4096), nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are three values. When the property has another type than
    // the one asked for, the server sends no data and the vector is empty.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<xcb_window_t> XProbe::Children(xcb_window_t window) {
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!reply) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    // The array lies inside the reply, so it is copied out before the reply is freed. The server
    // lists children from the bottom of the stack to the top.
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

Box XProbe::Geometry(xcb_window_t window) {
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!reply) {
        return {};
    }
    return {reply->x, reply->y, reply->width, reply->height};
}

Box XProbe::RootArea(xcb_window_t window) {
    // Geometry gives a position relative to the parent, which is a frame once a window manager has
    // reparented the window. The window's own origin translated to the root replaces it: at 1,20
    // in a frame at 100,50 it becomes 101,70. The size stays.
    Box area = Geometry(window);
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (reply) {
        area.X = reply->dst_x;
        area.Y = reply->dst_y;
    }
    return area;
}

std::uint32_t XProbe::Pixel(xcb_window_t window, int x, int y) {
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 1, 1, ~0u),
        nullptr));
    // There is no reply when the server refuses the request, as it does for a window that is not
    // viewable.
    if (!reply || xcb_get_image_data_length(reply.get()) < 4) {
        // Cannot be mistaken for a colour, because a pixel that was read has its top eight bits
        // cleared below.
        return 0xFFFFFFFF;
    }
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(reply.get()), sizeof pixel);
    return pixel & 0xFFFFFF;
}

xcb_window_t XProbe::CreateNamedWindow(Box area, std::string_view name,
                                       std::string_view className) {
    const xcb_window_t window = xcb_generate_id(connection_);
    // The values must stand in the order of their mask bits: background first, then
    // override-redirect. The 1 keeps the window manager from framing or moving the window, so it
    // stays exactly at the given area.
    const std::uint32_t values[] = {0x00C0C0C0, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_,
                      static_cast<std::int16_t>(area.X), static_cast<std::int16_t>(area.Y),
                      static_cast<std::uint16_t>(area.Width),
                      static_cast<std::uint16_t>(area.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()), name.data());
    // WM_CLASS is two strings, instance and class, each with its own terminating null. "Foo"
    // becomes eight bytes, and size() counts the nulls.
    const std::string wmClass = std::string(className) + '\0' + std::string(className) + '\0';
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wmClass.size()),
                        wmClass.data());
    // Mapped last, so whoever sees the window appear already finds its name and class.
    xcb_map_window(connection_, window);
    Sync();
    return window;
}

void XProbe::MovePointer(int x, int y) {
    // With no source window the move does not depend on where the pointer was, and x and y are
    // root coordinates.
    xcb_warp_pointer(connection_, XCB_WINDOW_NONE, root_, 0, 0, 0, 0, static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y));
    Sync();
}

void XProbe::RequestGeometry(xcb_window_t client, Box area) {
    // In the order of the mask bits again. Negative positions survive the cast: -5 is sent as
    // 0xFFFFFFFB and the server reads it back as signed.
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(area.X), static_cast<std::uint32_t>(area.Y),
        static_cast<std::uint32_t>(area.Width), static_cast<std::uint32_t>(area.Height)};
    xcb_configure_window(connection_, client,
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
    // Both directions go in one message, so the window manager gets a single request for them.
    SendToRoot(client, "_NET_WM_STATE", kAdd, Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
               Atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

void XProbe::Activate(xcb_window_t client) {
    constexpr std::uint32_t kFromPager = 2;
    SendToRoot(client, "_NET_ACTIVE_WINDOW", kFromPager, XCB_CURRENT_TIME);
}

void XProbe::Close(xcb_window_t client) {
    constexpr std::uint32_t kFromPager = 2;
    // The time comes before the source here, the other way round from _NET_ACTIVE_WINDOW.
    SendToRoot(client, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, kFromPager);
}

void XProbe::Sync() {
    // A server handles one client's requests in order, so a reply to this cheap one proves that
    // those before it were processed. It does not show that another client has reacted.
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XProbe::SendToRoot(xcb_window_t window, std::string_view type, std::uint32_t d0,
                        std::uint32_t d1, std::uint32_t d2) {
    xcb_client_message_event_t event;
    // The whole event goes over the wire, so data words that are not set below must be zero.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(type);
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    // Sent to the root with these masks, the message reaches the window manager, which listens
    // there for redirected requests; event.window tells it which client is meant.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    Sync();
}

}  // namespace quillmere::testing
