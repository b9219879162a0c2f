#include "app/qt_compositors.h"

namespace quillmere::app {

const std::vector<CompositorEntry>& Compositors() {
    // One line each: {name for --desktop, bus name, name in
    // XDG_CURRENT_DESKTOP, the function that makes its side}.
    static const std::vector<CompositorEntry> compositors = {
        // KWin (Plasma):
        {"kwin", "org.kde.KWin", "KDE", &MakeKWinSide},
        // GNOME Shell:
        {"gnome", "org.gnome.Shell", "GNOME", &MakeGnomeShellSide},
    };
    return compositors;
}

}  // namespace quillmere::app
