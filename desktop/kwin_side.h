#pragma once

#include <memory>
#include <string>

#include "desktop/compositor_side.h"

class QDBusConnection;

namespace quillmere {

// The plugin name under which the script is loaded into KWin; a script
// left over from a run that was killed is found again by it.
inline constexpr char kKWinScriptName[] = "quillmere-window-reports";

// The script file, looked for beside the program as it is installed
// (bin/../share/quillmere/) and as it lies in the build tree; empty when
// there is none.
std::string FindKWinScript();

// As MakeKWinSide, with the script file given.
std::unique_ptr<CompositorSide> MakeKWinSideWithScript(QDBusConnection& bus,
                                                       std::string scriptPath);

}  // namespace quillmere
