#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/target_size.h"

namespace quillmere::app {

// What the Windows program is asked for: a target, in Windows' spelling
// (/target WxH, /target=WxH) or in the Linux one (--target WxH, --target=WxH,
// -target WxH, -target=WxH). The last target given wins.
struct Win32CommandLine {
    std::optional<TargetSize> Target;
    // Why the arguments cannot be followed; empty when they can.
    std::string Problem;
};

// The arguments after the program's name, in UTF-8. Anything else is left
// alone, as Windows programs started from a shortcut may be given more, and
// so is everything after "--".
Win32CommandLine ParseWin32CommandLine(const std::vector<std::string>& arguments);

}  // namespace quillmere::app
