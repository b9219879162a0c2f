#pragma once

#include <string>

namespace quillmere::testing {

// A window title that trips up text handling: a tab, an ampersand, CJK and
// a character outside the BMP (U+1F600).
inline const std::string kAwkwardTitle = "a\tb & \xE6\x96\x87\xE5\xAD\x97 \xF0\x9F\x98\x80";

}  // namespace quillmere::testing
