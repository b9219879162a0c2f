/*
 * Drives an X server over xcb from the side of an ordinary program: it makes windows, sets their
 * properties, feeds pointer and key input, and reads back geometry, frame sizes and pixels. One
 * connection, with the root window and visual of the first screen taken at construction, serves
 * all calls. Requests that change something are mostly followed by a round trip, so a second
 * connection sees their effect at once. What a window manager does comes later than that, and is
 * waited for by polling the server until a condition holds or the time limit passes.
 */
#include "x11_test_client.h"

#include <xcb/xcb_icccm.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

// As generous as the tests' other waits, for a busy machine.
constexpr auto kWaitLimit = 30s;

// Owns one malloc'ed xcb reply and frees it at the end of the scope. The pointer may be null,
// which is how a failed request shows, so test it before using the arrow. Build it in place and
// don't copy it: each copy would free the same reply.
template <class T>
struct Freed {
    T* reply;
    ~Freed() { std::free(reply); }
    T* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Polls the condition every 2 ms. It is tested before the clock is looked at, so a condition that
// already holds returns at once, and one that comes true during the last sleep still counts.
template <class Predicate>
bool WaitFor(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace

TestClient::TestClient(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    // xcb_connect reports failure through an error state, not a null pointer, and even a failed
    // connection must be given back. The destructor doesn't run when a constructor throws, so that
    // is done here.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw std::runtime_error("test client: cannot connect to " + display);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    visual_ = screen->root_visual;
}

TestClient::~TestClient() {
    xcb_disconnect(connection_);
}

// The 0 asks the server to create the name if it is new, so XCB_ATOM_NONE comes back only when
// there was no reply. Each call costs a round trip.
xcb_atom_t TestClient::Atom(std::string_view name) {
    Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr)};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t TestClient::CreateManaged(TRect area, std::string_view title, std::string_view wmClass,
                                       bool waitUntilManaged) {
    const xcb_window_t window = xcb_generate_id(connection_);
    const std::uint32_t background = 0xFFFFFF;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_,
                      static_cast<std::int16_t>(area.Left), static_cast<std::int16_t>(area.Top),
                      static_cast<std::uint16_t>(area.Right - area.Left),
                      static_cast<std::uint16_t>(area.Bottom - area.Top), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, XCB_CW_BACK_PIXEL, &background);
    // A position the user asked for is one the window manager keeps.
    xcb_size_hints_t hints{};
    // The 1 marks position and size as the user's choice rather than the program's.
    xcb_icccm_size_hints_set_position(&hints, 1, area.Left, area.Top);
    xcb_icccm_size_hints_set_size(&hints, 1, area.Right - area.Left, area.Bottom - area.Top);
    // Static gravity makes the area refer to the client's own inside: a window asked for at (100,
    // 50) keeps its content there, and the frame goes around it instead of pushing it down and
    // right.
    xcb_icccm_size_hints_set_win_gravity(&hints, XCB_GRAVITY_STATIC);
    xcb_icccm_set_wm_normal_hints(connection_, window, &hints);
    // Hints, title and class are set before the window is mapped, because a window manager reads
    // them when it takes the window on. WM_CLASS holds two strings, each ended by a null byte,
    // which the caller must include in wmClass.
    SetProperty(window, "WM_NAME", "STRING", 8, title);
    SetProperty(window, "WM_CLASS", "STRING", 8, wmClass);
    xcb_map_window(connection_, window);
    // This only ensures the server has the map request; framing happens in another process, hence
    // the polling below.
    Sync();
    if (waitUntilManaged && !WaitFor([&] { return IsManaged(window); })) {
        throw std::runtime_error("test client: the window manager did not frame a window");
    }
    return window;
}

xcb_window_t TestClient::CreateOverrideRedirect(TRect area, int border) {
    const xcb_window_t window = xcb_generate_id(connection_);
    // The values must follow the order of the mask bits, lowest first: background pixel, then
    // override-redirect.
    const std::uint32_t values[] = {0x808080, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_,
                      static_cast<std::int16_t>(area.Left), static_cast<std::int16_t>(area.Top),
                      static_cast<std::uint16_t>(area.Right - area.Left),
                      static_cast<std::uint16_t>(area.Bottom - area.Top),
                      static_cast<std::uint16_t>(border), XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, window);
    Sync();
    return window;
}

xcb_window_t TestClient::CreateChild(xcb_window_t parent, TRect area, int border) {
    const xcb_window_t window = xcb_generate_id(connection_);
    const std::uint32_t background = 0xC0C0C0;
    xcb_create_window(
        connection_, XCB_COPY_FROM_PARENT, window, parent, static_cast<std::int16_t>(area.Left),
        static_cast<std::int16_t>(area.Top), static_cast<std::uint16_t>(area.Right - area.Left),
        static_cast<std::uint16_t>(area.Bottom - area.Top), static_cast<std::uint16_t>(border),
        XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, XCB_CW_BACK_PIXEL, &background);
    xcb_map_window(connection_, window);
    Sync();
    return window;
}

// The size is arbitrary but must not be zero, which the server refuses. TestDisplay maps such a
// window repeatedly to find out when the window manager is ready.
xcb_window_t TestClient::CreateHidden() {
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, 0, nullptr);
    Sync();
    return window;
}

void TestClient::SetProperty(xcb_window_t window, std::string_view property, std::string_view type,
                             int format, std::string_view bytes) {
    // The server counts in units of the format, not in bytes: 16 bytes at format 32 are 4 units.
    // The format must be 8, 16 or 32.
    const auto units =
        static_cast<std::uint32_t>(bytes.size() / static_cast<std::size_t>(format / 8));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(property), Atom(type),
                        static_cast<std::uint8_t>(format), units, bytes.data());
    Sync();
}

void TestClient::DeleteProperty(xcb_window_t window, std::string_view property) {
    xcb_delete_property(connection_, window, Atom(property));
    Sync();
}

// Under a window manager the request for a top-level window is passed on to it, so the window may
// not be visible yet on return.
void TestClient::Map(xcb_window_t window) {
    xcb_map_window(connection_, window);
    Sync();
}

void TestClient::Unmap(xcb_window_t window) {
    xcb_unmap_window(connection_, window);
    Sync();
}

void TestClient::Destroy(xcb_window_t window) {
    xcb_destroy_window(connection_, window);
    Sync();
}

void TestClient::Move(xcb_window_t window, int x, int y) {
    // Negative coordinates survive the cast: the server reads the low 16 bits back as a signed
    // number.
    const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    // Only sent, with no wait, since a round trip would not show that a window manager has carried
    // the move out.
    xcb_flush(connection_);
}

void TestClient::MovePointer(int x, int y) {
    xcb_warp_pointer(connection_, XCB_WINDOW_NONE, root_, 0, 0, 0, 0, static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y));
    Sync();
}

void TestClient::PressKey(std::uint32_t keysym, bool down) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Freed<xcb_get_keyboard_mapping_reply_t> map{xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr)};
    if (!map) {
        throw std::runtime_error("no keyboard map");
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.reply);
    const int perCode = map->keysyms_per_keycode;
    // The map is a table with one row of perCode keysyms for each keycode, starting at
    // min_keycode. With a minimum of 8 and 7 keysyms a row, a match at index 294 is row 42, so
    // keycode 50. The column is ignored: a keysym found in a shifted column presses the bare key.
    for (int code = 0; code < count; ++code) {
        for (int i = 0; i < perCode; ++i) {
            if (syms[code * perCode + i] == keysym) {
                xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                                    static_cast<std::uint8_t>(setup->min_keycode + code),
                                    XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
                Sync();
                return;
            }
        }
    }
    throw std::runtime_error("no key for keysym " + std::to_string(keysym));
}

void TestClient::Sync() {
    // The server handles a connection's requests in order, so the reply to this cheap one proves
    // the earlier ones are done. The reply itself is not needed.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

TRect TestClient::InsideArea(xcb_window_t window) {
    Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr)};
    // Translating the window's own (0, 0) gives the corner inside the border, however deeply the
    // window is nested. A top-level window at (100, 50) with a border of 3 starts at (103, 53);
    // with a width of 200 its right edge is 303.
    Freed<xcb_translate_coordinates_reply_t> origin{xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr)};
    if (!geometry || !origin) {
        return {};
    }
    return {origin->dst_x, origin->dst_y, origin->dst_x + geometry->width,
            origin->dst_y + geometry->height};
}

std::array<std::uint32_t, 4> TestClient::FrameExtents(xcb_window_t window) {
    Freed<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, Atom("_NET_FRAME_EXTENTS"),
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr)};
    std::array<std::uint32_t, 4> extents{};
    // Four 32-bit values make 16 bytes; a missing or shorter property leaves all four at zero,
    // which IsManaged takes as not framed yet.
    if (reply && xcb_get_property_value_length(reply.reply) == 16) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
        std::copy(values, values + 4, extents.begin());
    }
    return extents;
}

std::vector<std::uint32_t> TestClient::Capture(xcb_window_t window, TRect area) {
    const int width = area.Right - area.Left;
    const int height = area.Bottom - area.Top;
    Freed<xcb_get_image_reply_t> image{xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                      static_cast<std::int16_t>(area.Left), static_cast<std::int16_t>(area.Top),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
        nullptr)};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Depths 24 and 32 both come as 32 bits a pixel.
    if (!image || static_cast<std::size_t>(xcb_get_image_data_length(image.reply)) < 4 * count) {
        return {};
    }
    std::vector<std::uint32_t> pixels(count);
    std::memcpy(pixels.data(), xcb_get_image_data(image.reply), 4 * count);
    // The top byte is alpha or padding depending on the depth, so it is cleared to let colours be
    // compared directly.
    for (std::uint32_t& pixel : pixels) {
        pixel &= 0xFFFFFF;
    }
    return pixels;
}

void TestClient::WaitForEmptyDesktop() {
    WaitFor([&] {
        Freed<xcb_query_tree_reply_t> tree{
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr)};
        // No reply means the connection is gone, so there is nothing left to wait for.
        if (!tree) {
            return true;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.reply);
        for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
            Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(
                connection_, xcb_get_geometry(connection_, children[i]), nullptr)};
            Freed<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr)};
            // The window manager keeps a few windows of one pixel.
            if (geometry && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                (geometry->width > 1 || geometry->height > 1)) {
                return false;
            }
        }
        return true;
    });
}

// Managed means marked with WM_STATE, given its frame extents, and shown.
// Whether the frame is a parent window varies: KWin 6.7 draws it without
// one. A window manager that does reparent maps the window only afterwards.
bool TestClient::IsManaged(xcb_window_t window) {
    Freed<xcb_get_property_reply_t> state{xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom("WM_STATE"), XCB_ATOM_ANY, 0, 2),
        nullptr)};
    Freed<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr)};
    // Index 2 is the top extent, so a frame without a title bar or top edge would not count as
    // managed.
    return state && state->type != XCB_ATOM_NONE && attributes &&
           attributes->map_state == XCB_MAP_STATE_VIEWABLE && FrameExtents(window)[2] > 0;
}

}  // namespace quillmere::testing
