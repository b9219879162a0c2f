/*
 * Builds a fresh QPixmap from compiled-in XPM data on each call, so a QGuiApplication must already
 * exist.
 */
#include "resources/qt_artwork.h"

namespace quillmere::resources {
namespace {
#include "resources/icon.xpm"
#include "resources/monitor.xpm"
}  // namespace

QPixmap MonitorPicture() {
    return QPixmap(monitor_xpm);
}

QPixmap ProgramIcon() {
    return QPixmap(icon_xpm);
}

}  // namespace quillmere::resources
