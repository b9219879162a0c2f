#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/desktop_queries.h"
#include "core/main_view.h"
#include "core/miniature_geometry.h"
#include "core/target_resolution.h"
#include "core/target_size.h"
#include "core/tracker.h"
#include "ui/model/description_copy.h"
#include "ui/model/form_keys.h"
#include "ui/model/form_layout.h"
#include "ui/model/form_palette.h"
#include "ui/model/form_view.h"
#include "ui/model/preset_group.h"
#include "ui/model/recording_desktop.h"

namespace quillmere::ui {

// The pixels a face works in. Components are placed at one DPI, and the
// picture, ImRef and the miniature are exact in the device pixels of
// another: on Windows both are the window's DPI; Qt places its widgets in
// logical pixels, which it scales itself, and paints in device pixels.
struct FormScale {
    int ComponentDpi = layout::kDesignedDpi;
    int DeviceDpi = layout::kDesignedDpi;

    friend bool operator==(const FormScale&, const FormScale&) = default;
};

// The whole form without its toolkit: it holds the tracker, the target and
// the preset group, what is shown and whether it is held, the miniature in
// device pixels, the title and the copied text. The faces hand it their
// events and show what it tells their FormView; it is the tracker's
// MainView.
class FormModel final : public MainView {
  public:
    FormModel(DesktopQueries& desktop, FormView& view);
    FormModel(const FormModel&) = delete;
    FormModel& operator=(const FormModel&) = delete;

    // Once the face's components exist: shows the form as designed at this
    // scale, then sets the default target and the caption.
    void FormCreate(FormScale scale);
    // Before the first look: a target no preset stands for, every button up.
    void StartWithTarget(TargetSize size);

    // One look at the pointer, exactly what a tick of Timer1 does: the
    // tracker's rule, with ImRef's bounds in device pixels. Also for a look
    // taken at once, as when a compositor reports a change under the pointer.
    void Look();
    // A counted press of the preset with this tag without the mouse, as a
    // key or a screen reader makes it: the group's rule, then the preset.
    void SpeedButton1Click(int tag);
    // The left mouse button over the presets; over: the tag of the button
    // under the pointer, none off the buttons.
    void Pointer(PointerEvent event, std::optional<int> over);
    // A key while the form has the keyboard, named as in CommandForKey;
    // false when the form has no use for it.
    bool Key(int key, bool control, bool alt);
    // A command from a key or the lines' menu.
    void Run(const FormCommand& command);
    void Copy();
    // The form on a screen of another DPI: everything is placed anew, and
    // the miniature keeps its place on the pictured screen.
    void ChangeScale(FormScale scale);
    // The system's colours and whether high contrast is on, at start and
    // whenever either changes; a face that has neither never calls it.
    void ColoursChanged(HighContrast highContrast, const FormPalette& system);

    const FormScale& Scale() const { return scale_; }
    // The layout at the component DPI.
    const ScaledLayout& Layout() const { return layout_; }
    // ImRef in device pixels: what every look is given.
    ReferenceRect ReferenceBounds() const;
    const Tracker& TrackerState() const { return tracker_; }
    const FormPalette& Palette() const { return palette_; }
    const PresetLooks& Presets() const { return presets_; }
    const LabelPlaces& Labels() const { return labels_; }
    // In device pixels at the scale's device DPI.
    const MiniaturePlace& Miniature() const { return miniature_; }
    const std::string& Line(FormLine line) const;
    const std::string& TitleStrip() const { return titleStrip_; }
    const std::string& Title() const { return title_; }
    // What Copy puts on the clipboard.
    std::string CopiedText() const { return CopyText(shown_); }

    void ShowCaptionLine(const std::string& text) override;
    void ShowTitleStrip(const std::string& text) override;
    void ShowClassLine(const std::string& text) override;
    void ShowSizeLine(const std::string& text) override;
    void PlaceMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) override;
    void ShowWindowCaption(const std::string& text) override;
    void ShowHolding(HoldKey key) override;

  private:
    void ShowLineText(FormLine line, std::string& kept, const std::string& text);
    void StackLabels();
    // Held within the window systems' limits, with P3 along its top.
    void ShowMiniature(const LayoutBounds& bounds);
    void ShowTitle();
    void ShowPresetGroup();

    // Declared before the tracker, which reads the desktop through it.
    RecordingDesktop readings_;
    FormView& view_;
    Tracker tracker_;
    TargetResolution targetResolution_;
    PresetGroup group_;
    PresetLooks presets_;
    FormScale scale_;
    ScaledLayout layout_ = LayoutAtDpi(layout::kDesignedDpi);
    FormPalette palette_ = kClassicPalette;
    ShownDescription shown_;
    std::string titleStrip_;
    HoldKey holding_ = HoldKey::Up;
    std::string title_;
    LabelPlaces labels_;
    MiniaturePlace miniature_;
};

}  // namespace quillmere::ui
