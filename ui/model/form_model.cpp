/*
 * Turns pointer, key, scale and colour events into changes of the form's kept state, and passes
 * the outcome to the view. Look gives the tracker the reference rectangle and the key state; the
 * tracker reports through the MainView overrides, which keep a text or a place and show it. Label
 * places and the title are derived from what is kept, so they are worked out again when a part of
 * it changes. FormCreate comes first, as it sets the scale and gives the view its first layout.
 */
#include "ui/model/form_model.h"

#include <algorithm>
#include <vector>

#include "ui/model/form_title.h"
#include "ui/model/line_breaks.h"
#include "ui/model/line_stack.h"
#include "ui/model/miniature_clamp.h"
#include "ui/model/placement_text.h"

namespace quillmere::ui {

// The tracker reads the desktop through readings_, so that PlaceMiniature can ask for the last
// rectangle afterwards; the target is given the desktop itself.
FormModel::FormModel(DesktopQueries& desktop, FormView& view)
    : readings_(desktop),
      view_(view),
      tracker_(readings_, *this),
      targetResolution_(tracker_, desktop, *this),
      titleStrip_(layout::kTitleStripAtStart) {}

void FormModel::FormCreate(FormScale scale) {
    scale_ = scale;
    layout_ = LayoutAtDpi(scale_.ComponentDpi);
    view_.ShowPalette(palette_);
    view_.PlaceComponents(layout_, scale_.DeviceDpi);
    for (const FormLine line : kFormLines) {
        view_.ShowLine(line, Line(line));
    }
    StackLabels();
    view_.ShowTitleStrip(titleStrip_);
    // The miniature's designed place serves until the tracker gives another.
    ShowMiniature(ScaleToDpi(layout::kPWin, scale_.DeviceDpi));
    ShowPresetGroup();
    targetResolution_.ChooseDefault();
}

void FormModel::StartWithTarget(TargetSize size) {
    group_ = PresetGroup(std::nullopt);
    ShowPresetGroup();
    targetResolution_.ChooseSize(size);
}

void FormModel::Look() {
    tracker_.Tick(ReferenceBounds(), readings_.HoldKeyState());
}

ReferenceRect FormModel::ReferenceBounds() const {
    // In device pixels, so that the miniature is computed at the exact
    // scale rather than scaled after it.
    const LayoutBounds imRef = ScaleToDpi(layout::kImRef, scale_.DeviceDpi);
    return {imRef.Left, imRef.Top, imRef.Width, imRef.Height};
}

void FormModel::SpeedButton1Click(int tag) {
    // Down and up at once: only the outcome is shown.
    group_.Handle(PointerEvent::Down, tag);
    const PresetGroup::Response response = group_.Handle(PointerEvent::Up, tag);
    ShowPresetGroup();
    // The group decides whether the two events count as a click; without one the target stays as
    // it was.
    if (response.Click) {
        targetResolution_.ChooseByTag(*response.Click);
    }
}

void FormModel::Pointer(PointerEvent event, std::optional<int> over) {
    const PresetGroup::Response response = group_.Handle(event, over);
    // A repaint without a click changes the buttons' looks and leaves the target alone.
    if (response.Repaint || response.Click) {
        ShowPresetGroup();
    }
    if (response.Click) {
        targetResolution_.ChooseByTag(*response.Click);
    }
}

bool FormModel::Key(int key, bool control, bool alt) {
    const std::optional<FormCommand> command = CommandForKey(key, control, alt);
    if (command) {
        Run(*command);
    }
    // True means the key was recognised, even if the command changed nothing.
    return command.has_value();
}

void FormModel::Run(const FormCommand& command) {
    switch (command.What) {
        case FormCommand::Action::Copy:
            Copy();
            break;
        case FormCommand::Action::PressPreset:
            SpeedButton1Click(command.Tag);
            break;
    }
}

void FormModel::Copy() {
    view_.PutOnClipboard(CopyText(shown_));
}

void FormModel::ChangeScale(FormScale scale) {
    if (scale == scale_) {
        return;
    }
    // Read before scale_ is replaced, because the miniature's bounds are still in the old device
    // pixels.
    const int fromDpi = scale_.DeviceDpi;
    scale_ = scale;
    layout_ = LayoutAtDpi(scale_.ComponentDpi);
    view_.PlaceComponents(layout_, scale_.DeviceDpi);
    // Needs the new layout_, which gives the panel's inner width and the least line height.
    StackLabels();
    // The miniature keeps its place on the pictured screen, which scales
    // with everything else; its description stays that of its arrival.
    ShowMiniature(RescaleMiniature(miniature_.PWin, fromDpi, scale_.DeviceDpi));
}

void FormModel::ColoursChanged(HighContrast highContrast, const FormPalette& system) {
    // The chosen palette is compared, not the system's, so a system change that leaves the choice
    // the same does not reach the view.
    const FormPalette chosen = ChoosePalette(highContrast, system);
    if (chosen == palette_) {
        return;
    }
    palette_ = chosen;
    view_.ShowPalette(palette_);
}

const std::string& FormModel::Line(FormLine line) const {
    switch (line) {
        case FormLine::LName:
            return shown_.ClassLine;
        case FormLine::LSize:
            return shown_.SizeLine;
        case FormLine::LWin:
            // LWin shares the return after the switch, which also gives every path a result.
            break;
    }
    return shown_.CaptionLine;
}

void FormModel::ShowCaptionLine(const std::string& text) {
    ShowLineText(FormLine::LWin, shown_.CaptionLine, text);
}

void FormModel::ShowTitleStrip(const std::string& text) {
    titleStrip_ = text;
    view_.ShowTitleStrip(titleStrip_);
}

void FormModel::ShowClassLine(const std::string& text) {
    ShowLineText(FormLine::LName, shown_.ClassLine, text);
}

void FormModel::ShowSizeLine(const std::string& text) {
    ShowLineText(FormLine::LSize, shown_.SizeLine, text);
}

// kept is the field of shown_ behind this line. It must be set before StackLabels, which counts
// lines through Line: a text that grows from one line to two moves the labels stacked below it.
void FormModel::ShowLineText(FormLine line, std::string& kept, const std::string& text) {
    kept = text;
    view_.ShowLine(line, kept);
    StackLabels();
}

void FormModel::PlaceMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height) {
    // FormCreate and ChangeScale call ShowMiniature directly, so their own placing leaves the
    // description alone.
    ShowMiniature({left, top, width, height});
    // Placed last in an update, when the window's rectangle has been read
    // and with the target the miniature was placed for.
    if (const std::optional<TRect>& rect = readings_.LastRect()) {
        shown_.Placement = PlacementText(*rect, tracker_.TargetW, tracker_.TargetH);
        view_.DescribeMiniature(
            DescribePlacement(titleStrip_, *rect, tracker_.TargetW, tracker_.TargetH));
    }
}

// The title depends on both the caption and the held key, so each setter keeps its part and has
// ShowTitle build the whole.
void FormModel::ShowWindowCaption(const std::string& text) {
    shown_.WindowCaption = text;
    ShowTitle();
}

void FormModel::ShowHolding(HoldKey key) {
    holding_ = key;
    ShowTitle();
}

void FormModel::StackLabels() {
    std::array<int, kFormLines.size()> lineCounts{};
    for (const FormLine line : kFormLines) {
        // The enum value is the slot, so the lines are stacked in the enum's order and
        // labels_.Bounds is indexed the same way.
        lineCounts[static_cast<std::size_t>(line)] = LineCount(Line(line));
    }
    // A fallback font taller than the designed line gets its own height, so
    // that lines never overlap.
    labels_.LineHeight = std::max(layout_.LabelLineHeight, view_.LabelTextHeight());
    // At 96 DPI this is 275 - 2 * 2 = 271; StackLines then takes the one-pixel bevel off both
    // sides, so labels start at left 1 and are 269 wide.
    const int insideWidth = layout_.Panel1.Width - 2 * layout_.Panel1EdgeWidth;
    const std::vector<LayoutBounds> stacked =
        StackLines(insideWidth, layout_.BevelWidth, labels_.LineHeight, lineCounts);
    std::copy(stacked.begin(), stacked.end(), labels_.Bounds.begin());
    view_.PlaceLabels(labels_);
}

void FormModel::ShowMiniature(const LayoutBounds& bounds) {
    const int dpi = scale_.DeviceDpi;
    // The clamped bounds are kept, not those asked for, so P3 and a later rescale start from what
    // is shown.
    miniature_.PWin = ClampMiniature(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    miniature_.BevelWidth = ScaleToDpi(layout::kBevelWidth, dpi);
    const int oneLine[] = {1};
    // P3 is a stack of one line inside the bevel: for a PWin 72 wide at 96 DPI, left 1, top 1,
    // width 70, height 15.
    miniature_.P3 = StackLines(miniature_.PWin.Width, miniature_.BevelWidth,
                               ScaleToDpi(layout::kTitleStripHeight, dpi), oneLine)
                        .front();
    // StackLines measures from PWin's corner, so the corner is added to put both in the same
    // coordinates: with PWin at 171, 43, P3 lands at 172, 44.
    miniature_.P3.Left += miniature_.PWin.Left;
    miniature_.P3.Top += miniature_.PWin.Top;
    view_.PlaceMiniature(miniature_);
}

void FormModel::ShowTitle() {
    std::string title = FormTitle(shown_.WindowCaption, holding_);
    if (title == title_) {
        return;  // nothing new for a screen reader to be told
    }
    title_ = std::move(title);
    view_.ShowTitle(title_);
}

void FormModel::ShowPresetGroup() {
    for (const ResolutionPreset& preset : kResolutionPresets) {
        // The tag is the index, so each preset's tag must lie within Buttons.
        presets_.Buttons[static_cast<std::size_t>(preset.Tag)] = {
            .Down = group_.IsDown(preset.Tag), .Pushed = group_.IsPushed(preset.Tag)};
    }
    presets_.Held = group_.Held();
    view_.ShowPresets(presets_);
}

}  // namespace quillmere::ui
