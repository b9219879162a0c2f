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
    switch (event.response_type & 0x7F) {
        case XCB_DESTROY_NOTIFY:
            Forget(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
            break;
        case XCB_UNMAP_NOTIFY:
            Forget(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window);
            break;
        case XCB_MAP_NOTIFY:
            Forget(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
            break;
        case XCB_REPARENT_NOTIFY:
            Forget(reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window);
            break;
        default:
            break;
    }
}

const WindowTree::PathToClient* WindowTree::Learn(xcb_window_t topLevel) {
    const auto now = std::chrono::steady_clock::now();
    if (const auto known = topLevels_.find(topLevel); known != topLevels_.end()) {
        if (!known->second.RecheckAt || now < *known->second.RecheckAt) {
            return &known->second.Path;
        }
        topLevels_.erase(known);
    }
    std::optional<Finding> found = FindClient(topLevel);
    if (!found) {
        return nullptr;
    }
    if (topLevels_.size() >= kCacheLimit) {
        topLevels_.clear();
        frameOfClient_.clear();
    }
    TopLevel entry{std::move(found->Path), std::nullopt};
    if (!entry.Path.empty()) {
        frameOfClient_[entry.Path.back()] = topLevel;
    } else if (!found->OverrideRedirect) {
        entry.RecheckAt = now + kRecheckUnframed;
    }
    return &topLevels_.emplace(topLevel, std::move(entry)).first->second.Path;
}

// Breadth first, one round trip per level: the client is the window that
// carries WM_STATE, as the window manager sets it on the windows it manages.
std::optional<WindowTree::Finding> WindowTree::FindClient(xcb_window_t topLevel) {
    xcb_connection_t* raw = connection_.Raw();
    const xcb_atom_t wmState = connection_.KnownAtoms().WmState;
    const auto attributes = connection_.Send(xcb_get_window_attributes(raw, topLevel));
    std::unordered_map<xcb_window_t, xcb_window_t> parentOf;
    std::vector<xcb_window_t> level{topLevel};
    std::size_t searched = 0;
    bool overrideRedirect = false;

    for (int depth = 0; depth <= kFrameDepth && !level.empty(); ++depth) {
        struct Asked {
            xcb_window_t Window;
            xcb_get_property_cookie_t State;
            xcb_query_tree_cookie_t Tree;
        };
        std::vector<Asked> asked;
        asked.reserve(level.size());
        for (xcb_window_t window : level) {
            asked.push_back(
                {window,
                 connection_.Send(xcb_get_property(raw, 0, window, wmState, XCB_ATOM_ANY, 0, 0)),
                 connection_.Send(xcb_query_tree(raw, window))});
        }
        if (depth == 0) {
            auto reply = connection_.Await(attributes, xcb_get_window_attributes_reply);
            overrideRedirect = reply && reply->override_redirect != 0;
        }
        std::optional<xcb_window_t> client;
        std::vector<xcb_window_t> next;
        for (const Asked& question : asked) {
            auto state = connection_.Await(question.State, xcb_get_property_reply);
            auto tree = connection_.Await(question.Tree, xcb_query_tree_reply);
            if (question.Window == topLevel && !tree) {
                return std::nullopt;  // gone, so there is nothing to remember
            }
            if (!client && state && state->type != XCB_ATOM_NONE) {
                client = question.Window;
            }
            if (tree && depth < kFrameDepth) {
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                const int count = xcb_query_tree_children_length(tree.get());
                for (int i = 0; i < count && searched < kFrameSearchLimit; ++i, ++searched) {
                    parentOf[children[i]] = question.Window;
                    next.push_back(children[i]);
                }
            }
        }
        if (client) {
            PathToClient path{*client};
            while (path.front() != topLevel) {
                path.insert(path.begin(), parentOf.at(path.front()));
            }
            return Finding{std::move(path), overrideRedirect};
        }
        level = std::move(next);
    }
    return Finding{{}, overrideRedirect};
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
        if (!top->second.Path.empty()) {
            frameOfClient_.erase(top->second.Path.back());
        }
        topLevels_.erase(top);
    }
    // A client that leaves its frame for the root is told of by itself.
    if (const auto client = frameOfClient_.find(window); client != frameOfClient_.end()) {
        topLevels_.erase(client->second);
        frameOfClient_.erase(client);
    }
}

}  // namespace quillmere::x11
