#pragma once

#include <string>
#include <vector>

namespace quillmere::soak {

// Window titles in UTF-8 as programs on any desktop give them: CJK,
// Cyrillic, Greek, right-to-left scripts with their marks, characters
// outside the BMP and sequences joined by ZWJ, combining marks, tabs and
// ampersands, an empty one, and some far longer than the 249 characters
// shown. A fixed set, so that every glyph the program draws has been drawn
// once the warm-up is over and font caches have settled.
const std::vector<std::string>& MixedScriptTitles();

// Class names, a few of them beyond ASCII.
const std::vector<std::string>& SoakClassNames();

}  // namespace quillmere::soak
