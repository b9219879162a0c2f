#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/text_format.h"
#include "desktop/platform_desktop.h"

namespace quillmere {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

template <class R, class Cookie>
Reply<R> Await(xcb_connection_t* c, R* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
               Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply<R> reply(fetch(c, cookie, &error));
    std::free(error);
    if (!reply && xcb_connection_has_error(c)) {
        std::fputs("quillmere: X11: the connection to the X server was lost\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    return reply;
}

class SimpleX11Desktop : public DesktopQueries {
  public:
    explicit SimpleX11Desktop(xcb_connection_t* c, xcb_window_t root) : c_(c), root_(root) {
        wmState_ = Intern("WM_STATE");
        netWmName_ = Intern("_NET_WM_NAME");
        utf8_ = Intern("UTF8_STRING");
    }
    ~SimpleX11Desktop() override { xcb_disconnect(c_); }

    TPoint GetCursorPos() override {
        auto r = Await(c_, xcb_query_pointer_reply, xcb_query_pointer(c_, root_));
        if (!r || !r->same_screen) {
            return {};
        }
        return {r->root_x, r->root_y};
    }

    HWND WindowFromPoint(TPoint p) override {
        xcb_window_t w = root_;
        for (;;) {
            auto r = Await(c_, xcb_translate_coordinates_reply,
                           xcb_translate_coordinates(c_, root_, w, p.X, p.Y));
            if (!r || r->child == XCB_WINDOW_NONE) {
                break;
            }
            xcb_window_t child = r->child;
            if (w == root_) {
                xcb_window_t client = FindClient(child, 4);
                if (client != XCB_WINDOW_NONE && client != child) {
                    // Decorations answer for the client they frame.
                    auto inner = Await(c_, xcb_translate_coordinates_reply,
                                       xcb_translate_coordinates(c_, root_, client, p.X, p.Y));
                    (void)inner;
                    if (!IsAncestorUnderPoint(child, client, p)) {
                        return client;
                    }
                }
            }
            w = child;
        }
        return w;
    }

    TRect GetWindowRect(HWND window) override {
        xcb_window_t w = window;
        if (w != root_) {
            xcb_window_t top = TopLevel(w);
            if (top != XCB_WINDOW_NONE && top != w && FindClient(top, 4) == w) {
                w = top;
            }
        }
        auto g = Await(c_, xcb_get_geometry_reply, xcb_get_geometry(c_, w));
        auto t = Await(c_, xcb_translate_coordinates_reply,
                       xcb_translate_coordinates(c_, w, root_, 0, 0));
        if (!g || !t) {
            return {};
        }
        const int b = g->border_width;
        return {t->dst_x - b, t->dst_y - b, t->dst_x + g->width + b, t->dst_y + g->height + b};
    }

    std::string GetWindowTextA(HWND window, int capacity) override {
        if (capacity <= 1) {
            return {};
        }
        std::string name = Property(window, netWmName_);
        if (name.empty()) {
            name = Property(window, XCB_ATOM_WM_NAME);
        }
        return Utf8Prefix(name, static_cast<std::size_t>(capacity - 1));
    }

    std::string GetClassNameA(HWND window, int capacity) override {
        if (capacity <= 1) {
            return {};
        }
        std::string value = Property(window, XCB_ATOM_WM_CLASS);
        const std::size_t nul = value.find('\0');
        if (nul == std::string::npos) {
            return {};
        }
        std::string cls = value.substr(nul + 1);
        cls = cls.substr(0, cls.find('\0'));
        return Utf8Prefix(cls, static_cast<std::size_t>(capacity - 1));
    }

    int GetSystemMetrics(SystemMetric metric) override {
        auto g = Await(c_, xcb_get_geometry_reply, xcb_get_geometry(c_, root_));
        if (!g) {
            return 0;
        }
        return metric == SystemMetric::ScreenWidth ? g->width : g->height;
    }

  private:
    xcb_atom_t Intern(const char* name) {
        auto r = Await(c_, xcb_intern_atom_reply,
                       xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    bool HasWmState(xcb_window_t w) {
        auto r = Await(c_, xcb_get_property_reply,
                       xcb_get_property(c_, 0, w, wmState_, XCB_ATOM_ANY, 0, 0));
        return r && r->type != XCB_ATOM_NONE;
    }

    xcb_window_t FindClient(xcb_window_t w, int depth) {
        if (HasWmState(w)) {
            return w;
        }
        if (depth == 0) {
            return XCB_WINDOW_NONE;
        }
        auto tree = Await(c_, xcb_query_tree_reply, xcb_query_tree(c_, w));
        if (!tree) {
            return XCB_WINDOW_NONE;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            xcb_window_t found = FindClient(children[i], depth - 1);
            if (found != XCB_WINDOW_NONE) {
                return found;
            }
        }
        return XCB_WINDOW_NONE;
    }

    bool IsAncestorUnderPoint(xcb_window_t frame, xcb_window_t client, TPoint p) {
        xcb_window_t w = frame;
        while (w != client) {
            auto r = Await(c_, xcb_translate_coordinates_reply,
                           xcb_translate_coordinates(c_, root_, w, p.X, p.Y));
            if (!r || r->child == XCB_WINDOW_NONE) {
                return false;
            }
            w = r->child;
            if (w != client && FindClient(w, 4) != client) {
                return false;
            }
        }
        return true;
    }

    xcb_window_t TopLevel(xcb_window_t w) {
        for (;;) {
            auto r = Await(c_, xcb_query_tree_reply, xcb_query_tree(c_, w));
            if (!r) {
                return XCB_WINDOW_NONE;
            }
            if (r->parent == root_ || r->parent == XCB_WINDOW_NONE) {
                return w;
            }
            w = r->parent;
        }
    }

    std::string Property(xcb_window_t w, xcb_atom_t atom) {
        auto r = Await(c_, xcb_get_property_reply,
                       xcb_get_property(c_, 0, w, atom, XCB_ATOM_ANY, 0, 1000));
        if (!r || r->format != 8) {
            return {};
        }
        std::string bytes(static_cast<const char*>(xcb_get_property_value(r.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
        if (atom == XCB_ATOM_WM_CLASS) {
            return bytes;
        }
        bytes = bytes.substr(0, bytes.find('\0'));
        if (r->type == XCB_ATOM_STRING) {
            std::string utf8;
            for (unsigned char ch : bytes) {
                if (ch < 0x80) {
                    utf8 += static_cast<char>(ch);
                } else {
                    utf8 += static_cast<char>(0xC0 | (ch >> 6));
                    utf8 += static_cast<char>(0x80 | (ch & 0x3F));
                }
            }
            return utf8;
        }
        return bytes;
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t wmState_ = XCB_ATOM_NONE;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
};

}  // namespace

std::unique_ptr<DesktopQueries> OpenPlatformDesktop() {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        const char* display = std::getenv("DISPLAY");
        throw DesktopUnavailable(std::string("X11: cannot open display \"") +
                                 (display ? display : "") + "\"");
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    return std::make_unique<SimpleX11Desktop>(c, it.data->root);
}

}  // namespace quillmere
