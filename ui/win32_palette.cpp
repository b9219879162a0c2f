/*
 * Reads the system's colours and high contrast setting afresh at each call and turns them into the
 * form model's own types; nothing is cached, so a caller has to ask again after a change.
 */
#include "ui/win32_palette.h"

namespace quillmere::ui {
namespace {

LayoutColour SystemColour(int index) {
    const COLORREF colour = ::GetSysColor(index);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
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

HighContrast Win32HighContrast() {
    HIGHCONTRASTW highContrast{};
    // The call needs the size filled in beforehand.
    highContrast.cbSize = sizeof(highContrast);
    // A failed query counts as high contrast off: the && never looks at dwFlags then.
    const bool on =
        ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(highContrast), &highContrast, 0) &&
        (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    return on ? HighContrast::On : HighContrast::Off;
}

}  // namespace quillmere::ui
