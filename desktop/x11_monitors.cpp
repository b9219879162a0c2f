/*
 * Finds where the primary monitor lies on the root window and how large the whole screen is.
 * Constructing the query sends its requests, Collect waits for the replies and lets PrimaryArea
 * choose among the monitors, and the destructor discards the replies if Collect never ran. The
 * answer of ServerListsMonitors is meant for the query's listMonitors flag.
 */
#include "desktop/x11_monitors.h"

#include <vector>

namespace quillmere::x11 {

ScreenArea PrimaryArea(std::span<const MonitorArea> monitors, std::int32_t screenWidth,
                       std::int32_t screenHeight) {
    const MonitorArea* chosen = nullptr;
    // With 1920x1080 at (0, 0) unmarked and 2560x1440 at (1920, 0) marked primary, the second wins
    // and the origin is (1920, 0).
    for (const MonitorArea& monitor : monitors) {
        if (monitor.Primary) {
            chosen = &monitor;
            break;
        }
    }
    if (chosen == nullptr && !monitors.empty()) {
        chosen = &monitors.front();
    }
    if (chosen == nullptr) {
        return {{0, 0}, screenWidth, screenHeight};
    }
    return {{chosen->X, chosen->Y}, chosen->Width, chosen->Height};
}

bool ServerListsMonitors(Connection& connection) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection.Raw(), &xcb_randr_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    auto version =
        connection.Await(connection.Send(xcb_randr_query_version(connection.Raw(), 1, 5)),
                         xcb_randr_query_version_reply);
    // The minor version counts only within major 1: 1.4 fails, while 1.5 and 2.0 pass.
    return version != nullptr && (version->major_version > 1 ||
                                  (version->major_version == 1 && version->minor_version >= 5));
}

PrimaryAreaQuery::PrimaryAreaQuery(Connection& connection, bool listMonitors)
    : connection_(connection),
      root_(connection.Send(xcb_get_geometry(connection.Raw(), connection.Root()))) {
    if (listMonitors) {
        // The final 1 asks for active monitors only.
        monitors_ = connection.Send(xcb_randr_get_monitors(connection.Raw(), connection.Root(), 1));
    }
}

PrimaryAreaQuery::~PrimaryAreaQuery() {
    if (!collected_) {
        connection_.Discard(root_);
        if (monitors_) {
            connection_.Discard(*monitors_);
        }
    }
}

std::optional<ScreenLayout> PrimaryAreaQuery::Collect() {
    // A cookie's reply can be taken only once, so Collect is good for a single call and the
    // destructor must then leave the cookies alone.
    collected_ = true;
    auto root = connection_.Await(root_, xcb_get_geometry_reply);
    std::vector<MonitorArea> found;
    // A failed monitor request leaves the list empty, which makes PrimaryArea fall back to the
    // whole screen.
    if (monitors_) {
        if (auto reply = connection_.Await(*monitors_, xcb_randr_get_monitors_reply)) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                found.push_back({it.data->x, it.data->y, it.data->width, it.data->height,
                                 it.data->primary != 0});
            }
        }
    }
    // Tested only after the monitor reply is taken, as the destructor no longer discards it.
    if (!root) {
        return std::nullopt;
    }
    return ScreenLayout{PrimaryArea(found, root->width, root->height), root->width, root->height};
}

}  // namespace quillmere::x11
