#include "desktop/x11_window_tree.h"

#include <utility>

namespace quillmere::x11 {
namespace {

// Window managers put the client one or two levels inside the frame; a
// deeper search only costs time on windows that are no frame at all.
constexpr int kFrameDepth = 3;
constexpr std::size_t kFrameSearchLimit = 256;
// Past this the cache is rebuilt from scratch, in case an event was missed.
constexpr std::size_t kCacheLimit = 1024;
// X allows deeper trees, but no real one is; the bound keeps a walk finite
// even on a tree that changes under it.
constexpr int kWalkDepth = 64;
constexpr std::chrono::milliseconds kRecheckUnframed{1000};

}  // namespace

WindowTree::WindowTree(Connection& connection, std::function<void()> drainEvents)
    : connection_(connection), drainEvents_(std::move(drainEvents)) {}

xcb_window_t WindowTree::WindowAt(std::int16_t x, std::int16_t y, const KnownChildren& known) {
    lastPath_.clear();
    const xcb_window_t root = connection_.Root();
    const std::optional<xcb_window_t> top = ChildAt(root, x, y, known);
    if (!top) {
        return XCB_WINDOW_NONE;
    }
    if (*top == XCB_WINDOW_NONE) {
        return root;
    }
    // Any event that tells of the frame's end arrived before the answer
    // naming it, so the cache is up to date once the queue is drained.
    drainEvents_();
    const PathToClient* path = Learn(*top);
    if (path == nullptr) {
        return XCB_WINDOW_NONE;
    }

    xcb_window_t at = *top;
    if (path->size() > 1) {
        // Inside a frame: over anything but the way down to the client (title
        // bar, borders, buttons), the answer is the client.
        const PathToClient frame = *path;
        for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
            lastPath_.push_back(frame[i]);
            const std::optional<xcb_window_t> child = ChildAt(frame[i], x, y, known);
            if (!child) {
                return XCB_WINDOW_NONE;
            }
            if (*child != frame[i + 1]) {
                return frame.back();
            }
        }
        at = frame.back();
    }
    for (int depth = 0; depth < kWalkDepth; ++depth) {
        lastPath_.push_back(at);
        const std::optional<xcb_window_t> child = ChildAt(at, x, y, known);
        if (!child) {
            return XCB_WINDOW_NONE;
        }
        if (*child == XCB_WINDOW_NONE) {
            return at;
        }
        at = *child;
    }
    return at;
}

xcb_window_t WindowTree::ClientAt(std::int16_t x, std::int16_t y) {
    lastPath_.clear();
    const std::optional<xcb_window_t> top = ChildAt(connection_.Root(), x, y, {});
    if (!top || *top == XCB_WINDOW_NONE) {
        return XCB_WINDOW_NONE;
    }
    drainEvents_();
    const PathToClient* path = Learn(*top);
    if (path == nullptr || path->empty()) {
        return XCB_WINDOW_NONE;
    }
    return path->back();
}

Outline WindowTree::OutlineOf(xcb_window_t window) const {
    if (const auto frame = frameOfClient_.find(window); frame != frameOfClient_.end()) {
        return frame->second == window ? Outline{OutlineKind::FrameExtents, window}
                                       : Outline{OutlineKind::Frame, frame->second};
    }
    if (const auto top = topLevels_.find(window);
        top != topLevels_.end() && !top->second.RecheckAt) {
        return {OutlineKind::Own, XCB_WINDOW_NONE};  // override-redirect: a menu, a tooltip
    }
    return {};
}

void WindowTree::Observe(const xcb_generic_event_t& event) {
    // The window the event is about, and the one it was reported on: the
    // root, or a frame that is watched.
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_window_t reportedOn = XCB_WINDOW_NONE;
    switch (event.response_type & 0x7F) {
        case XCB_DESTROY_NOTIFY: {
            const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            window = destroyed.window;
            reportedOn = destroyed.event;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto& unmapped = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
            window = unmapped.window;
            reportedOn = unmapped.event;
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            window = mapped.window;
            reportedOn = mapped.event;
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& reparented = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
            window = reparented.window;
            reportedOn = reparented.event;
            break;
        }
        default:
            return;
    }
    Forget(window);
    // Inside a frame a client came or went, or was shown or hidden, as
    // when another tab is chosen.
    if (const auto watched = topLevelOfWatched_.find(reportedOn);
        watched != topLevelOfWatched_.end()) {
        Forget(watched->second);
    }
}

const WindowTree::PathToClient* WindowTree::Learn(xcb_window_t topLevel) {
    const auto now = std::chrono::steady_clock::now();
    if (const auto known = topLevels_.find(topLevel); known != topLevels_.end()) {
        if (!known->second.RecheckAt || now < *known->second.RecheckAt) {
            return &known->second.Path;
        }
        Erase(known);
    }
    std::optional<Finding> found = FindClient(topLevel);
    if (!found) {
        return nullptr;
    }
    if (topLevels_.size() >= kCacheLimit) {
        topLevels_.clear();
        frameOfClient_.clear();
        topLevelOfWatched_.clear();
    }
    TopLevel entry{std::move(found->Path), std::move(found->Watched), std::nullopt};
    if (!entry.Path.empty()) {
        frameOfClient_[entry.Path.back()] = topLevel;
    } else if (!found->OverrideRedirect) {
        entry.RecheckAt = now + kRecheckUnframed;
    }
    for (xcb_window_t window : entry.Watched) {
        topLevelOfWatched_[window] = topLevel;
    }
    return &topLevels_.emplace(topLevel, std::move(entry)).first->second.Path;
}

// Breadth first, one round trip per level: the client is the window that
// carries WM_STATE, as the window manager sets it on the windows it manages,
// and is shown; a frame that holds several clients as tabs shows one of
// them. Before a level is asked about, its parents are watched, so that a
// client shown or hidden later in the frame makes it forgotten.
std::optional<WindowTree::Finding> WindowTree::FindClient(xcb_window_t topLevel) {
    xcb_connection_t* raw = connection_.Raw();
    const xcb_atom_t wmState = connection_.KnownAtoms().WmState;
    std::unordered_map<xcb_window_t, xcb_window_t> parentOf;
    std::vector<xcb_window_t> level{topLevel};
    std::vector<xcb_window_t> parents;
    Finding found;
    std::size_t searched = 0;

    for (int depth = 0; depth <= kFrameDepth && !level.empty(); ++depth) {
        if (!found.OverrideRedirect) {
            // Only a window's own selection of events changes: nothing of
            // the other program's.
            const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            for (xcb_window_t parent : parents) {
                xcb_change_window_attributes(raw, parent, XCB_CW_EVENT_MASK, &mask);
                found.Watched.push_back(parent);
            }
        }
        struct Asked {
            xcb_window_t Window;
            xcb_get_property_cookie_t State;
            xcb_get_window_attributes_cookie_t Attributes;
            xcb_query_tree_cookie_t Tree;
        };
        std::vector<Asked> asked;
        asked.reserve(level.size());
        for (xcb_window_t window : level) {
            asked.push_back(
                {window,
                 connection_.Send(xcb_get_property(raw, 0, window, wmState, XCB_ATOM_ANY, 0, 0)),
                 connection_.Send(xcb_get_window_attributes(raw, window)),
                 connection_.Send(xcb_query_tree(raw, window))});
        }
        std::optional<xcb_window_t> client;
        std::vector<xcb_window_t> next;
        parents.clear();
        for (const Asked& question : asked) {
            auto state = connection_.Await(question.State, xcb_get_property_reply);
            auto attributes =
                connection_.Await(question.Attributes, xcb_get_window_attributes_reply);
            auto tree = connection_.Await(question.Tree, xcb_query_tree_reply);
            if (question.Window == topLevel) {
                if (!tree) {
                    return std::nullopt;  // gone, so there is nothing to remember
                }
                found.OverrideRedirect = attributes && attributes->override_redirect != 0;
            }
            const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            if (!client && shown && state && state->type != XCB_ATOM_NONE) {
                client = question.Window;
            }
            if (tree && depth < kFrameDepth && xcb_query_tree_children_length(tree.get()) > 0) {
                parents.push_back(question.Window);
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                const int count = xcb_query_tree_children_length(tree.get());
                for (int i = 0; i < count && searched < kFrameSearchLimit; ++i, ++searched) {
                    parentOf[children[i]] = question.Window;
                    next.push_back(children[i]);
                }
            }
        }
        if (client) {
            found.Path = {*client};
            while (found.Path.front() != topLevel) {
                found.Path.insert(found.Path.begin(), parentOf.at(found.Path.front()));
            }
            return found;
        }
        level = std::move(next);
    }
    return found;
}

std::optional<xcb_window_t> WindowTree::ChildAt(xcb_window_t window, std::int16_t x, std::int16_t y,
                                                const KnownChildren& known) {
    if (const auto answer = known.find(window); answer != known.end()) {
        return answer->second;
    }
    auto reply = connection_.Await(connection_.Send(xcb_translate_coordinates(
                                       connection_.Raw(), connection_.Root(), window, x, y)),
                                   xcb_translate_coordinates_reply);
    if (!reply) {
        return std::nullopt;
    }
    return reply->child;
}

void WindowTree::Forget(xcb_window_t window) {
    if (const auto top = topLevels_.find(window); top != topLevels_.end()) {
        Erase(top);
    }
    // A client that leaves its frame for the root is told of by itself.
    if (const auto client = frameOfClient_.find(window); client != frameOfClient_.end()) {
        if (const auto top = topLevels_.find(client->second); top != topLevels_.end()) {
            Erase(top);
        }
        frameOfClient_.erase(window);
    }
}

void WindowTree::Erase(std::unordered_map<xcb_window_t, TopLevel>::iterator top) {
    if (!top->second.Path.empty()) {
        frameOfClient_.erase(top->second.Path.back());
    }
    for (xcb_window_t watched : top->second.Watched) {
        topLevelOfWatched_.erase(watched);
    }
    topLevels_.erase(top);
}

}  // namespace quillmere::x11
