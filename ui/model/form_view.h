#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/target_resolution.h"
#include "ui/model/form_layout.h"
#include "ui/model/form_palette.h"

namespace quillmere::ui {

// The three labels, in the order they stack from the top of Panel1,
// whatever order they are created in.
enum class FormLine { LWin, LName, LSize };
inline constexpr std::array<FormLine, 3> kFormLines{FormLine::LWin, FormLine::LName,
                                                    FormLine::LSize};

// Where the labels lie inside Panel1, in the order of FormLine, and how far
// apart their lines are drawn; in the pixels the face places components in.
struct LabelPlaces {
    std::array<LayoutBounds, kFormLines.size()> Bounds{};
    int LineHeight = 0;

    friend bool operator==(const LabelPlaces&, const LabelPlaces&) = default;
};

// PWin and P3 in the form's device pixels; P3 along the top of PWin inside
// its bevel, cut by PWin where it does not fit.
struct MiniaturePlace {
    LayoutBounds PWin;
    LayoutBounds P3;
    int BevelWidth = 1;

    friend bool operator==(const MiniaturePlace&, const MiniaturePlace&) = default;
};

// How each preset button is shown, by tag.
struct PresetLook {
    // Stays down: drawn sunken on a dithered face.
    bool Down = false;
    // Held by the left button with the pointer over it: drawn pressed in.
    bool Pushed = false;

    friend bool operator==(const PresetLook&, const PresetLook&) = default;
};

struct PresetLooks {
    std::array<PresetLook, kResolutionPresets.size()> Buttons{};
    // The button the left button went down on, until it comes up: the face
    // keeps the mouse for the form meanwhile, where its toolkit does not.
    std::optional<int> Held;

    friend bool operator==(const PresetLooks&, const PresetLooks&) = default;
};

// What a face shows of the form: the model decides, the face only shows.
// Each call says what changed; the face keeps nothing else.
class FormView {
  public:
    virtual ~FormView() = default;

    // Every component at its place at the model's scale: the layout's
    // component pixels, and the device pixels the face paints in.
    virtual void PlaceComponents(const ScaledLayout& components, int deviceDpi) = 0;
    // The height of one line of the labels' font, in component pixels, as
    // the face's font draws it.
    virtual int LabelTextHeight() const = 0;

    virtual void ShowLine(FormLine line, const std::string& text) = 0;
    virtual void PlaceLabels(const LabelPlaces& places) = 0;
    virtual void ShowTitleStrip(const std::string& text) = 0;
    virtual void PlaceMiniature(const MiniaturePlace& place) = 0;
    // The miniature in words, for a screen reader: "OK at 500, 400, size
    // 75x23, within the 800x600 screen".
    virtual void DescribeMiniature(const std::string& description) = 0;

    // Called only when the title changes: the face shows it in the title
    // bar and wherever it can be read whole, makes it the accessible name,
    // and tells a listening screen reader of the new name.
    virtual void ShowTitle(const std::string& title) = 0;
    virtual void ShowPresets(const PresetLooks& looks) = 0;
    virtual void ShowPalette(const FormPalette& palette) = 0;
    virtual void PutOnClipboard(const std::string& text) = 0;
};

}  // namespace quillmere::ui
