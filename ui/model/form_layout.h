#pragma once

// The main window as designed, at 96 pixels per inch: one table that both
// front ends build their form from, and the same table scaled to a DPI.
// Positions are left, top, width, height in the client pixels of the
// component's parent.

#include <array>
#include <cstdint>
#include <optional>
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

// The form's one rounding: a length at one DPI scaled to another, to the
// nearest pixel, halves away from zero.
constexpr int ScaleBetweenDpis(int length, int fromDpi, int toDpi) {
    const std::int64_t twice = 2 * std::int64_t{length} * toDpi;
    const std::int64_t magnitude = ((twice >= 0 ? twice : -twice) + fromDpi) / (2 * fromDpi);
    return static_cast<int>(twice >= 0 ? magnitude : -magnitude);
}

// Scales the edges rather than the size, so that components that touch at
// one DPI still touch at the other, and a stretched picture's pixels stay
// under the components placed over them.
constexpr LayoutBounds ScaleBetweenDpis(const LayoutBounds& bounds, int fromDpi, int toDpi) {
    const int left = ScaleBetweenDpis(bounds.Left, fromDpi, toDpi);
    const int top = ScaleBetweenDpis(bounds.Top, fromDpi, toDpi);
    return {left, top, ScaleBetweenDpis(bounds.Left + bounds.Width, fromDpi, toDpi) - left,
            ScaleBetweenDpis(bounds.Top + bounds.Height, fromDpi, toDpi) - top};
}

// A designed length at the given DPI.
constexpr int ScaleToDpi(int designed, int dpi) {
    return ScaleBetweenDpis(designed, layout::kDesignedDpi, dpi);
}

constexpr LayoutBounds ScaleToDpi(const LayoutBounds& designed, int dpi) {
    return ScaleBetweenDpis(designed, layout::kDesignedDpi, dpi);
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

// The preset button under a point of the form's client area, if any.
std::optional<int> PresetAt(const ScaledLayout& layout, int x, int y);

// Where a window of this outer size goes to be centred in the area, frame
// and all: its outer bounds.
constexpr LayoutBounds CentredIn(const LayoutBounds& area, int width, int height) {
    return {area.Left + (area.Width - width) / 2, area.Top + (area.Height - height) / 2, width,
            height};
}

// The DPI that a device pixel ratio stands for, to the nearest whole DPI.
constexpr int DpiOfPixelRatio(double ratio) {
    const double dpi = ratio * layout::kDesignedDpi;
    return static_cast<int>(dpi + 0.5);
}

}  // namespace quillmere::ui
