#pragma once

#include <string>

#include "core/desktop_types.h"

namespace quillmere::ui {

// The form's title: the caption, marked in front while the description is
// held, so that the mark shows however narrow the title bar cuts it.
std::string FormTitle(const std::string& caption, HoldKey hold);

}  // namespace quillmere::ui
