#pragma once

// Two of Windows' colour schemes, as HKCU\Control Panel\Colors holds them
// and as SetSysColors takes them: the classic one and Windows 10's default.

#include <array>

#include "desktop/win32_api.h"

namespace quillmere::testing {

struct SchemeColour {
    const wchar_t* Name;  // the registry value
    int Index;            // COLOR_...
    COLORREF Classic;
    COLORREF Windows10;
};

inline constexpr std::array<SchemeColour, 12> kSchemeColours{{
    {L"ButtonFace", COLOR_BTNFACE, RGB(192, 192, 192), RGB(240, 240, 240)},
    {L"ButtonHilight", COLOR_BTNHIGHLIGHT, RGB(255, 255, 255), RGB(255, 255, 255)},
    {L"ButtonLight", COLOR_3DLIGHT, RGB(223, 223, 223), RGB(227, 227, 227)},
    {L"ButtonShadow", COLOR_BTNSHADOW, RGB(128, 128, 128), RGB(160, 160, 160)},
    {L"ButtonDkShadow", COLOR_3DDKSHADOW, RGB(0, 0, 0), RGB(105, 105, 105)},
    {L"ButtonText", COLOR_BTNTEXT, RGB(0, 0, 0), RGB(0, 0, 0)},
    {L"ActiveTitle", COLOR_ACTIVECAPTION, RGB(0, 0, 128), RGB(153, 180, 209)},
    {L"GradientActiveTitle", COLOR_GRADIENTACTIVECAPTION, RGB(16, 132, 208), RGB(185, 209, 234)},
    {L"TitleText", COLOR_CAPTIONTEXT, RGB(255, 255, 255), RGB(0, 0, 0)},
    {L"Window", COLOR_WINDOW, RGB(255, 255, 255), RGB(255, 255, 255)},
    {L"WindowText", COLOR_WINDOWTEXT, RGB(0, 0, 0), RGB(0, 0, 0)},
    {L"Hilight", COLOR_HIGHLIGHT, RGB(0, 0, 128), RGB(0, 120, 215)},
}};

}  // namespace quillmere::testing
