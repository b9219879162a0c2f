#pragma once

#include <string>

#include <QVariantMap>

namespace quillmere {

// The uuid under which both forms of the extension are installed.
inline constexpr const char* kGnomeExtensionUuid = QUILLMERE_GNOME_EXTENSION_UUID;

// org.gnome.Shell.Extensions' states, the same numbers in GNOME 43 and in
// later versions, which renamed some of them.
enum class GnomeExtensionState {
    Active = 1,
    Inactive = 2,
    Failed = 3,
    OutOfDate = 4,
    Downloading = 5,
    Initialized = 6,
    Deactivating = 7,
    Activating = 8,
};

// Whether the answer may still change by itself: GNOME 45 and later load
// and enable extensions while the session starts, after the shell already
// answers on the bus.
bool IsSettling(const QVariantMap& info);

// What the user must do, in one line, when the shell's GetExtensionInfo
// answer shows the extension not running; empty when it runs.
std::string WhyNotRunning(const QVariantMap& info);

}  // namespace quillmere
