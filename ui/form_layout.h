#pragma once

// The main window as designed, at 96 pixels per inch: one table that both
// front ends build their form from, and the same table scaled to a DPI.
// Positions are left, top, width, height in the client pixels of the
// component's parent.

#include <array>
#include <cstdint>
#include <vector>

#include "core/target_resolution.h"

namespace quillmere::ui {

struct LayoutBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const LayoutBounds&, const LayoutBounds&) = default;
};

struct LayoutFont {
    const char* Family;
    int PixelHeight;
};

struct LayoutColour {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;

    friend bool operator==(const LayoutColour&, const LayoutColour&) = default;
};

namespace layout {

inline constexpr int kDesignedDpi = 96;

inline constexpr int kClientWidth = 275;
inline constexpr int kClientHeight = 228;

inline constexpr LayoutBounds kImage1{80, 2, 184, 169};
// The pictured screen with its one-pixel inner frame, exactly under Image1's
// columns 15 to 168 and rows 16 to 129.
inline constexpr LayoutBounds kImRef{95, 18, 154, 114};

// Indexed by the preset's tag.
inline constexpr std::array<LayoutBounds, kResolutionPresets.size()> kSpeedButtons{{
    {5, 4, 65, 23},
    {5, 35, 65, 23},
    {5, 67, 65, 23},
    {5, 98, 65, 23},
    {5, 129, 65, 23},
}};

// Aligned to the bottom, with a two-pixel sunken edge around a one-pixel
// raised bevel.
inline constexpr LayoutBounds kPanel1{0, 179, 275, 49};
inline constexpr int kPanel1EdgeWidth = 2;
inline constexpr int kBevelWidth = 1;

// The three lines inside Panel1's edge, stacked from the top in this order
// whatever order they are created in; each takes one line per text line.
inline constexpr int kLabelLineHeight = 14;

inline constexpr LayoutBounds kPWin{171, 43, 72, 44};
// P3 spans PWin inside its bevel, at the top.
inline constexpr int kTitleStripHeight = 15;
inline constexpr const char* kTitleStripAtStart = "SS";

inline constexpr int kTimerInterval = 50;  // milliseconds

inline constexpr LayoutFont kFormFont{"MS Sans Serif", 11};
inline constexpr LayoutFont kLabelFont{"Arial", 11};
inline constexpr LayoutFont kTitleStripFont{"Arial", 8};

// The classic light grey face, which the monitor picture's casing shares, so
// that the picture shows no box around it.
inline constexpr LayoutColour kButtonFace{192, 192, 192};

}  // namespace layout

// Scales a designed length to the given DPI, rounding to the nearest pixel.
constexpr int ScaleToDpi(int designed, int dpi) {
    const std::int64_t scaled = std::int64_t{designed} * dpi;
    const std::int64_t half = layout::kDesignedDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / layout::kDesignedDpi
                                        : -((-scaled + half) / layout::kDesignedDpi));
}

// Scales the edges rather than the size, so that components that touch in
// the design still touch, and a stretched picture's pixels stay under the
// components placed over them.
constexpr LayoutBounds ScaleToDpi(const LayoutBounds& designed, int dpi) {
    const int left = ScaleToDpi(designed.Left, dpi);
    const int top = ScaleToDpi(designed.Top, dpi);
    return {left, top, ScaleToDpi(designed.Left + designed.Width, dpi) - left,
            ScaleToDpi(designed.Top + designed.Height, dpi) - top};
}

// The whole layout in the device pixels of the given DPI: what both forms
// build their components from, and what the tracker reads ImRef as.
struct ScaledLayout {
    int Dpi = layout::kDesignedDpi;
    int ClientWidth = 0;
    int ClientHeight = 0;
    LayoutBounds Image1;
    LayoutBounds ImRef;
    std::array<LayoutBounds, kResolutionPresets.size()> SpeedButtons{};
    LayoutBounds Panel1;
    int Panel1EdgeWidth = 0;
    int BevelWidth = 0;
    int LabelLineHeight = 0;
    LayoutBounds PWin;
    int TitleStripHeight = 0;
    int FormFontHeight = 0;
    int LabelFontHeight = 0;
    int TitleStripFontHeight = 0;
};

constexpr ScaledLayout LayoutAtDpi(int dpi) {
    ScaledLayout scaled;
    scaled.Dpi = dpi;
    scaled.ClientWidth = ScaleToDpi(layout::kClientWidth, dpi);
    scaled.ClientHeight = ScaleToDpi(layout::kClientHeight, dpi);
    scaled.Image1 = ScaleToDpi(layout::kImage1, dpi);
    scaled.ImRef = ScaleToDpi(layout::kImRef, dpi);
    for (std::size_t tag = 0; tag < scaled.SpeedButtons.size(); ++tag) {
        scaled.SpeedButtons[tag] = ScaleToDpi(layout::kSpeedButtons[tag], dpi);
    }
    scaled.Panel1 = ScaleToDpi(layout::kPanel1, dpi);
    scaled.Panel1EdgeWidth = ScaleToDpi(layout::kPanel1EdgeWidth, dpi);
    scaled.BevelWidth = ScaleToDpi(layout::kBevelWidth, dpi);
    scaled.LabelLineHeight = ScaleToDpi(layout::kLabelLineHeight, dpi);
    scaled.PWin = ScaleToDpi(layout::kPWin, dpi);
    scaled.TitleStripHeight = ScaleToDpi(layout::kTitleStripHeight, dpi);
    scaled.FormFontHeight = ScaleToDpi(layout::kFormFont.PixelHeight, dpi);
    scaled.LabelFontHeight = ScaleToDpi(layout::kLabelFont.PixelHeight, dpi);
    scaled.TitleStripFontHeight = ScaleToDpi(layout::kTitleStripFont.PixelHeight, dpi);
    return scaled;
}

// A picture stretched by its edges: for each scaled pixel from the first
// designed edge on, the designed pixel it shows. Each designed pixel covers
// the scaled pixels between its two scaled edges, so that what lies under a
// component in the design lies under it at every DPI.
std::vector<int> StretchedPixels(int designedStart, int count, int dpi);

// The DPI that a device pixel ratio stands for, to the nearest whole DPI.
constexpr int DpiOfPixelRatio(double ratio) {
    const double dpi = ratio * layout::kDesignedDpi;
    return static_cast<int>(dpi + 0.5);
}

}  // namespace quillmere::ui
