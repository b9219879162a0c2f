#include "desktop/x11_desktop.h"

#include <xcb/randr.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "desktop/platform_desktop.h"
#include "desktop/x11_text.h"
#include "desktop/x11_visible_rect.h"

namespace quillmere {
namespace {

using x11::Reply;

// 32-bit units of a text property asked for first: enough for the longest
// text the callers take in UTF-8 and Latin-1, where no character needs more
// than four bytes. Compound text may need more, which is then read on.
constexpr std::uint32_t kTextUnits = DesktopQueries::kTextCapacity;
// WM_CLASS is read whole up to this size, as the class follows the instance
// name, which may be long.
constexpr std::uint32_t kClassUnits = 16384 + kTextUnits;
// A walk deeper than this is not asked about again with the pointer.
constexpr std::size_t kRepeatedPathLimit = 16;
// Frames nest a client a level or two deep; the bound only keeps the climb
// finite on a tree that changes under it.
constexpr int kClimbLimit = 16;

TRect OwnRect(const xcb_get_geometry_reply_t& geometry,
              const xcb_translate_coordinates_reply_t& inside) {
    const int border = geometry.border_width;
    return {inside.dst_x - border, inside.dst_y - border, inside.dst_x + geometry.width + border,
            inside.dst_y + geometry.height + border};
}

// A top-level window's x and y are those of its border's outer corner.
TRect TopLevelRect(const xcb_get_geometry_reply_t& geometry) {
    const int border = geometry.border_width;
    return {geometry.x, geometry.y, geometry.x + geometry.width + 2 * border,
            geometry.y + geometry.height + 2 * border};
}

// Extents as the standard writes them; another type or format is ignored.
std::optional<x11::Extents> ExtentsOf(const xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->type != XCB_ATOM_CARDINAL || reply->format != 32) {
        return std::nullopt;
    }
    return x11::ParseExtents(
        {static_cast<const std::uint32_t*>(xcb_get_property_value(reply)),
         static_cast<std::size_t>(xcb_get_property_value_length(reply)) / sizeof(std::uint32_t)});
}

bool HasProperty(const xcb_get_property_reply_t* reply) {
    return reply != nullptr && reply->type != XCB_ATOM_NONE;
}

std::string_view Bytes(const xcb_get_property_reply_t& reply) {
    return {static_cast<const char*>(xcb_get_property_value(&reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(&reply))};
}

}  // namespace

X11Desktop::X11Desktop(const std::string& displayName, x11::ConnectionLostHandler onConnectionLost)
    : connection_(displayName, std::move(onConnectionLost)),
      tree_(connection_, [this] { DrainEvents(); }) {
    listMonitors_ = x11::ServerListsMonitors(connection_);
    SelectEvents(listMonitors_);
}

X11Desktop::~X11Desktop() {
    DropPrepared();
}

TPoint X11Desktop::GetCursorPos() {
    DropPrepared();
    DrainEvents();
    const TPoint origin = Layout().Primary.Origin;
    xcb_connection_t* raw = connection_.Raw();
    const xcb_window_t root = connection_.Root();

    // While the pointer rests, the walk of the last poll is asked again in
    // the same round trip, so WindowFromPoint usually needs no other.
    auto pointer = connection_.Send(xcb_query_pointer(raw, root));
    std::vector<std::pair<xcb_window_t, xcb_query_pointer_cookie_t>> again;
    for (xcb_window_t window : tree_.LastPath()) {
        if (again.size() == kRepeatedPathLimit) {
            break;
        }
        again.emplace_back(window, connection_.Send(xcb_query_pointer(raw, window)));
    }

    auto reply = connection_.Await(pointer, xcb_query_pointer_reply);
    // The modifiers are given on any screen.
    holdKey_ = reply && (reply->mask & XCB_MOD_MASK_SHIFT) != 0 ? HoldKey::Down : HoldKey::Up;
    PointerSnapshot snapshot;
    if (reply && reply->same_screen != 0) {
        snapshot.OnThisScreen = true;
        snapshot.Point = x11::RootToDesktop(reply->root_x, reply->root_y, origin);
        snapshot.Children[root] = reply->child;
    }
    for (const auto& [window, cookie] : again) {
        auto answer = connection_.Await(cookie, xcb_query_pointer_reply);
        // Only answers given for the very same pointer position fit together.
        if (snapshot.OnThisScreen && answer && answer->same_screen != 0 &&
            answer->root_x == reply->root_x && answer->root_y == reply->root_y) {
            snapshot.Children[window] = answer->child;
        }
    }
    if (!reply) {
        return {};
    }
    const TPoint point = snapshot.Point;
    snapshot_ = std::move(snapshot);
    return point;
}

HWND X11Desktop::ClientWindowAt(TPoint point) {
    DropPrepared();
    snapshot_.reset();
    const x11::ScreenLayout layout = Layout();
    const TPoint root = x11::DesktopToRoot(point, layout.Primary.Origin);
    if (root.X < 0 || root.Y < 0 || root.X >= layout.ScreenWidth || root.Y >= layout.ScreenHeight) {
        return 0;
    }
    return tree_.ClientAt(static_cast<std::int16_t>(root.X), static_cast<std::int16_t>(root.Y));
}

HWND X11Desktop::WindowFromPoint(TPoint point) {
    std::optional<PointerSnapshot> snapshot = std::exchange(snapshot_, std::nullopt);
    DropPrepared();
    static const x11::KnownChildren kNothingKnown;
    const x11::KnownChildren* known = &kNothingKnown;
    if (snapshot && snapshot->Point == point) {
        if (!snapshot->OnThisScreen) {
            return 0;
        }
        known = &snapshot->Children;
    }
    const x11::ScreenLayout layout = Layout();
    const TPoint root = x11::DesktopToRoot(point, layout.Primary.Origin);
    if (root.X < 0 || root.Y < 0 || root.X >= layout.ScreenWidth || root.Y >= layout.ScreenHeight) {
        return 0;
    }
    return tree_.WindowAt(static_cast<std::int16_t>(root.X), static_cast<std::int16_t>(root.Y),
                          *known);
}

TRect X11Desktop::GetWindowRect(HWND window) {
    DropPrepared();
    DrainEvents();
    if (window == 0) {
        return {};
    }
    // One batch for the rectangle, the text and the class: the tracker asks
    // for all three at once when it accepts a window.
    xcb_connection_t* raw = connection_.Raw();
    pending_.Window = window;
    SendTextRequests(pending_, kTextUnits);
    pending_.WmClass = connection_.Send(
        xcb_get_property(raw, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_ANY, 0, kClassUnits));

    const xcb_window_t root = connection_.Root();
    if (window == root) {
        const x11::ScreenLayout layout = Layout();
        return x11::RootToDesktop({0, 0, layout.ScreenWidth, layout.ScreenHeight},
                                  layout.Primary.Origin);
    }
    const x11::Outline outline = tree_.OutlineOf(window);
    const bool unknown = outline.Kind == x11::OutlineKind::Unknown;
    // Only the window manager's clients carry frame extents that count.
    const bool mayBeClient = outline.Kind != x11::OutlineKind::Own;
    const x11::Atoms& atoms = connection_.KnownAtoms();
    const auto geometry = connection_.Send(xcb_get_geometry(raw, window));
    const auto inside = connection_.Send(xcb_translate_coordinates(raw, window, root, 0, 0));
    // Both extents are read anew with every window accepted, as a window
    // manager or a client changes them at any time (maximised, a new theme,
    // a compositor started): nothing of them is remembered.
    const auto margin = connection_.Send(
        xcb_get_property(raw, 0, window, atoms.GtkFrameExtents, XCB_ATOM_CARDINAL, 0, 4));
    std::optional<xcb_get_geometry_cookie_t> frame;
    if (outline.Kind == x11::OutlineKind::Frame) {
        frame = connection_.Send(xcb_get_geometry(raw, outline.Frame));
    }
    std::optional<xcb_get_property_cookie_t> extents;
    if (mayBeClient) {
        extents = connection_.Send(
            xcb_get_property(raw, 0, window, atoms.NetFrameExtents, XCB_ATOM_CARDINAL, 0, 4));
    }
    std::optional<xcb_get_property_cookie_t> state;
    std::optional<xcb_query_tree_cookie_t> tree;
    if (unknown) {
        state =
            connection_.Send(xcb_get_property(raw, 0, window, atoms.WmState, XCB_ATOM_ANY, 0, 0));
        tree = connection_.Send(xcb_query_tree(raw, window));
    }
    auto ownGeometry = connection_.Await(geometry, xcb_get_geometry_reply);
    auto ownInside = connection_.Await(inside, xcb_translate_coordinates_reply);
    auto ownMargin = connection_.Await(margin, xcb_get_property_reply);
    auto frameGeometry = frame ? connection_.Await(*frame, xcb_get_geometry_reply) : nullptr;
    auto frameExtents = extents ? connection_.Await(*extents, xcb_get_property_reply) : nullptr;
    auto managed = state ? connection_.Await(*state, xcb_get_property_reply) : nullptr;
    auto parents = tree ? connection_.Await(*tree, xcb_query_tree_reply) : nullptr;
    if (!ownGeometry || !ownInside) {
        return {};  // The window is gone; its text and class will be empty too.
    }

    x11::WindowFacts facts;
    facts.Own = OwnRect(*ownGeometry, *ownInside);
    facts.DrawnMargin = ExtentsOf(ownMargin.get());
    facts.IsClient = outline.Kind == x11::OutlineKind::Frame ||
                     outline.Kind == x11::OutlineKind::FrameExtents ||
                     (unknown && HasProperty(managed.get()) && parents);
    if (facts.IsClient) {
        facts.Decorations = ExtentsOf(frameExtents.get());
    }
    if (frameGeometry) {
        facts.FrameWindow = TopLevelRect(*frameGeometry);
    } else if (NeedsFrameWindow(facts) && unknown && parents->parent != root) {
        // A client not met by WindowFromPoint: its frame, if any, is the
        // top-level window above it.
        if (auto top = TopLevelGeometry(parents->parent)) {
            facts.FrameWindow = TopLevelRect(*top);
        }
    }
    const TRect outer = x11::VisibleRect(facts);
    return x11::RootToDesktop(outer, Layout().Primary.Origin);
}

std::string X11Desktop::GetWindowTextA(HWND window, int capacity) {
    snapshot_.reset();
    if (pending_.Window != window || !pending_.NetWmName ||
        capacity > static_cast<int>(kTextUnits)) {
        DropPrepared();
        if (window == 0 || capacity <= 1) {
            return {};
        }
        pending_.Window = window;
        SendTextRequests(pending_, static_cast<std::uint32_t>(capacity));
    }
    DrainEvents();
    return TakeText(pending_, static_cast<std::size_t>(std::max(capacity - 1, 0)));
}

std::string X11Desktop::GetClassNameA(HWND window, int capacity) {
    snapshot_.reset();
    if (pending_.Window != window || !pending_.WmClass || capacity > static_cast<int>(kTextUnits)) {
        DropPrepared();
        if (window == 0 || capacity <= 1) {
            return {};
        }
        pending_.Window = window;
        pending_.WmClass = connection_.Send(
            xcb_get_property(connection_.Raw(), 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_ANY, 0,
                             kClassUnits + static_cast<std::uint32_t>(capacity)));
    }
    DrainEvents();
    return TakeClass(pending_, static_cast<std::size_t>(std::max(capacity - 1, 0)));
}

int X11Desktop::GetSystemMetrics(SystemMetric metric) {
    DropPrepared();
    DrainEvents();
    layout_.reset();  // asked anew at each call
    const x11::ScreenLayout layout = Layout();
    return metric == SystemMetric::ScreenWidth ? layout.Primary.Width : layout.Primary.Height;
}

void X11Desktop::SelectEvents(bool listMonitors) {
    xcb_connection_t* raw = connection_.Raw();
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto selected =
        xcb_change_window_attributes_checked(raw, connection_.Root(), XCB_CW_EVENT_MASK, &mask);
    if (listMonitors) {
        randrFirstEvent_ = xcb_get_extension_data(raw, &xcb_randr_id)->first_event;
        xcb_randr_select_input(raw, connection_.Root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    }
    // Nothing but an exclusive selection can be refused, and none is made.
    std::free(xcb_request_check(raw, selected));
}

void X11Desktop::DrainEvents() {
    while (x11::Event event = connection_.PollEvent()) {
        Observe(*event);
    }
}

void X11Desktop::Observe(const xcb_generic_event_t& event) {
    tree_.Observe(event);
    const std::uint8_t type = event.response_type & 0x7F;
    const bool rootResized =
        type == XCB_CONFIGURE_NOTIFY &&
        reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == connection_.Root();
    const bool monitorsChanged =
        randrFirstEvent_ != 0 && (type == randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                  type == randrFirstEvent_ + XCB_RANDR_NOTIFY);
    // Defining a monitor by hand only shows as a configure event on the root.
    if (rootResized || monitorsChanged) {
        layout_.reset();
    }
}

void X11Desktop::DropPrepared() {
    snapshot_.reset();
    for (auto* cookie : {&pending_.NetWmName, &pending_.WmName, &pending_.WmClass}) {
        if (*cookie) {
            connection_.Discard(**cookie);
        }
    }
    pending_ = {};
}

x11::ScreenLayout X11Desktop::Layout() {
    if (!layout_) {
        x11::PrimaryAreaQuery query(connection_, listMonitors_);
        layout_ = query.Collect();
    }
    return layout_.value_or(x11::ScreenLayout{});
}

void X11Desktop::SendTextRequests(PendingRead& read, std::uint32_t units) {
    xcb_connection_t* raw = connection_.Raw();
    read.NetWmName = connection_.Send(xcb_get_property(
        raw, 0, read.Window, connection_.KnownAtoms().NetWmName, XCB_ATOM_ANY, 0, units));
    read.WmName = connection_.Send(
        xcb_get_property(raw, 0, read.Window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, units));
}

std::string X11Desktop::TakeText(PendingRead& read, std::size_t maxCharacters) {
    auto netWmName =
        connection_.Await(*std::exchange(read.NetWmName, std::nullopt), xcb_get_property_reply);
    auto wmName =
        connection_.Await(*std::exchange(read.WmName, std::nullopt), xcb_get_property_reply);
    const x11::Atoms& atoms = connection_.KnownAtoms();
    // _NET_WM_NAME counts only when it is what the standard says it is.
    if (netWmName && netWmName->type == atoms.Utf8String && netWmName->format == 8) {
        return ReadText(read.Window, atoms.NetWmName, *netWmName, x11::TextField::Title,
                        x11::TextEncoding::Utf8, maxCharacters);
    }
    const auto encoding =
        wmName ? x11::TextEncodingOf(TypeOf(wmName->type), wmName->format) : std::nullopt;
    if (!encoding) {
        return {};
    }
    return ReadText(read.Window, XCB_ATOM_WM_NAME, *wmName, x11::TextField::Title, *encoding,
                    maxCharacters);
}

std::string X11Desktop::TakeClass(PendingRead& read, std::size_t maxCharacters) {
    auto wmClass =
        connection_.Await(*std::exchange(read.WmClass, std::nullopt), xcb_get_property_reply);
    const auto encoding =
        wmClass ? x11::TextEncodingOf(TypeOf(wmClass->type), wmClass->format) : std::nullopt;
    if (!encoding) {
        return {};
    }
    return ReadText(read.Window, XCB_ATOM_WM_CLASS, *wmClass, x11::TextField::Class, *encoding,
                    maxCharacters);
}

std::string X11Desktop::ReadText(HWND window, xcb_atom_t property,
                                 const xcb_get_property_reply_t& first, x11::TextField field,
                                 x11::TextEncoding encoding, std::size_t maxCharacters) {
    const xcb_atom_t type = first.type;
    const auto readMore = [&](std::uint32_t offset,
                              std::uint32_t length) -> std::optional<x11::PropertyPart> {
        auto reply =
            connection_.Await(connection_.Send(xcb_get_property(connection_.Raw(), 0, window,
                                                                property, type, offset, length)),
                              xcb_get_property_reply);
        // Gone, or written anew as another type in between: what was read
        // is all there is.
        if (!reply || reply->type != type || reply->format != 8) {
            return std::nullopt;
        }
        return x11::PropertyPart{std::string(Bytes(*reply)), reply->bytes_after};
    };
    return x11::ReadText({std::string(Bytes(first)), first.bytes_after}, field, encoding,
                         maxCharacters, readMore);
}

x11::TextType X11Desktop::TypeOf(xcb_atom_t type) const {
    const x11::Atoms& atoms = connection_.KnownAtoms();
    if (type == XCB_ATOM_STRING) {
        return x11::TextType::String;
    }
    if (type == atoms.CompoundText) {
        return x11::TextType::CompoundText;
    }
    if (type == atoms.Utf8String) {
        return x11::TextType::Utf8String;
    }
    return x11::TextType::Other;
}

Reply<xcb_get_geometry_reply_t> X11Desktop::TopLevelGeometry(xcb_window_t window) {
    const xcb_window_t root = connection_.Root();
    for (int depth = 0; depth < kClimbLimit; ++depth) {
        auto tree = connection_.Await(connection_.Send(xcb_query_tree(connection_.Raw(), window)),
                                      xcb_query_tree_reply);
        if (!tree) {
            return nullptr;
        }
        if (tree->parent == root) {
            return connection_.Await(connection_.Send(xcb_get_geometry(connection_.Raw(), window)),
                                     xcb_get_geometry_reply);
        }
        window = tree->parent;
    }
    return nullptr;
}

std::unique_ptr<DesktopQueries> OpenPlatformDesktop(const std::string& displayName,
                                                    DesktopLostHandler onLost) {
    return std::make_unique<X11Desktop>(displayName, std::move(onLost));
}

}  // namespace quillmere
