#include "app/qt_compositors.h"

namespace quillmere::app {

const std::vector<CompositorEntry>& Compositors() {
    // One line each: {name for --desktop, bus name, the function that makes
    // its side}.
    static const std::vector<CompositorEntry> compositors = {
        // KWin (Plasma):
        {"kwin", "org.kde.KWin", &MakeKWinSide},
        // GNOME Shell:
        {"gnome", "org.gnome.Shell", &MakeGnomeShellSide},
    };
    return compositors;
}

}  // namespace quillmere::app
