#include "ui/win32_palette.h"

namespace quillmere::ui {
namespace {

LayoutColour SystemColour(int index) {
    const COLORREF colour = ::GetSysColor(index);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

bool HighContrastIsOn() {
    HIGHCONTRASTW highContrast{};
    highContrast.cbSize = sizeof(highContrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(highContrast), &highContrast, 0) &&
           (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace

FormPalette Win32SystemPalette() {
    return {
        .Face = SystemColour(COLOR_BTNFACE),
        .Highlight = SystemColour(COLOR_BTNHIGHLIGHT),
        .Light = SystemColour(COLOR_3DLIGHT),
        .Shadow = SystemColour(COLOR_BTNSHADOW),
        .DarkShadow = SystemColour(COLOR_3DDKSHADOW),
        .Window = SystemColour(COLOR_WINDOW),
        .WindowText = SystemColour(COLOR_WINDOWTEXT),
        .ActiveCaption = SystemColour(COLOR_ACTIVECAPTION),
        .CaptionText = SystemColour(COLOR_CAPTIONTEXT),
    };
}

FormPalette Win32FormPalette() {
    return HighContrastIsOn() ? Win32SystemPalette() : kClassicPalette;
}

}  // namespace quillmere::ui
