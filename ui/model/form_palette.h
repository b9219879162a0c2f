#pragma once

// The classic colours the form is painted in on every platform, whatever
// the desktop's theme or colour scheme: the bevels keep their light and
// shadow, the miniature its navy title strip. High contrast is the one
// exception: then the form takes the system's colours throughout, as
// Windows asks of every program.

#include "ui/model/form_layout.h"

namespace quillmere::ui {

struct FormPalette {
    LayoutColour Face;        // buttons, panels and the form itself
    LayoutColour Highlight;   // the lit outer edge of a bevel
    LayoutColour Light;       // the lit inner edge of a two-pixel bevel
    LayoutColour Shadow;      // the shaded inner edge of a two-pixel bevel
    LayoutColour DarkShadow;  // the shaded outer edge of a bevel
    LayoutColour Window;      // the miniature's face
    LayoutColour WindowText;  // text on the face and on the window
    LayoutColour ActiveCaption;
    LayoutColour CaptionText;

    friend bool operator==(const FormPalette&, const FormPalette&) = default;
};

inline constexpr FormPalette kClassicPalette{
    .Face = layout::kButtonFace,
    .Highlight = {255, 255, 255},
    .Light = {223, 223, 223},
    .Shadow = {128, 128, 128},
    .DarkShadow = {0, 0, 0},
    .Window = {255, 255, 255},
    .WindowText = {0, 0, 0},
    .ActiveCaption = {0, 0, 128},
    .CaptionText = {255, 255, 255},
};

enum class HighContrast { Off, On };

// What the form paints with, given whether high contrast is on and the
// system's colours in the palette's roles.
constexpr FormPalette ChoosePalette(HighContrast highContrast, const FormPalette& system) {
    return highContrast == HighContrast::On ? system : kClassicPalette;
}

}  // namespace quillmere::ui
