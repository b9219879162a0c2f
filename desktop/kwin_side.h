#pragma once

#include <memory>
#include <string>

#include "desktop/compositor_side.h"

class QDBusConnection;

namespace quillmere {

// The plugin name under which the script is loaded into KWin; a script
// left over from a run that was killed is found again by it.
inline constexpr char kKWinScriptName[] = "quillmere-window-reports";

// The script as KWin runs it for the program at the given unique bus name
// (":1.42"), which it alone reports to; empty when the name is not a
// unique name.
std::string KWinScriptFor(const std::string& uniqueName);

// KWin's side, for a program whose reports reach another connection than
// the one that loads the script: a stand-in program in a process of its own.
std::unique_ptr<CompositorSide> MakeKWinSideReportingTo(QDBusConnection& bus,
                                                        const std::string& uniqueName);

}  // namespace quillmere
