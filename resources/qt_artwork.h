#pragma once

#include <QPixmap>

namespace quillmere::resources {

// The artwork as compiled into the program. Read straight from the XPM data,
// it needs none of Qt's image format plugins, which would otherwise all be
// loaded at start to find the one that reads XPM.
QPixmap MonitorPicture();
QPixmap ProgramIcon();

}  // namespace quillmere::resources
