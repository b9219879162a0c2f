#pragma once

#include <QColor>
#include <QPalette>

#include "ui/model/form_palette.h"

namespace quillmere::ui {

QColor QtColour(const LayoutColour& colour);

// Every colour role of every group, set from the form's palette, so that
// nothing of the desktop's theme shows through: a dark theme would
// otherwise lend its light text to the buttons on the grey face.
QPalette QtFormPalette(const FormPalette& palette);

}  // namespace quillmere::ui
