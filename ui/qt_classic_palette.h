#pragma once

#include <QPalette>

namespace quillmere::ui {

// Every colour role of every group, set to the classic light grey face with
// black text, so that nothing of the desktop's theme shows through: a dark
// theme would otherwise lend its light text to the buttons on the grey face.
QPalette ClassicPalette();

}  // namespace quillmere::ui
