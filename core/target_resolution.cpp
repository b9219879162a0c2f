/*
 * Sets the tracker's target from a preset or a given size, then rebuilds the window caption from
 * what the tracker holds. The target has to be set before the caption is shown, since ShowCaption
 * reads it back from the tracker.
 */
#include "core/target_resolution.h"

namespace quillmere {

std::optional<ResolutionPreset> FindPreset(int tag) {
    // Compares tags instead of indexing, so a negative or too large tag simply finds nothing.
    for (const ResolutionPreset& preset : kResolutionPresets) {
        if (preset.Tag == tag) {
            return preset;
        }
    }
    return std::nullopt;
}

std::string BuildWindowCaption(DesktopQueries& desktop, std::int32_t targetWidth,
                               std::int32_t targetHeight) {
    // Width first, then height, as two separate questions.
    const int screenWidth = desktop.GetSystemMetrics(SystemMetric::ScreenWidth);
    const int screenHeight = desktop.GetSystemMetrics(SystemMetric::ScreenHeight);
    return "Screen area " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
           " To " + std::to_string(targetWidth) + "x" + std::to_string(targetHeight);
}

void TargetResolution::ChooseDefault() {
    ChooseByTag(kDefaultPresetTag);
}

void TargetResolution::ChooseByTag(int tag) {
    if (const auto preset = FindPreset(tag)) {
        // Only the tracker's target changes here; the miniature keeps its place until the next
        // update.
        tracker_.SetTarget(preset->Width, preset->Height);
    }
    ShowCaption();
}

void TargetResolution::ChooseSize(TargetSize size) {
    tracker_.SetTarget(size.Width, size.Height);
    ShowCaption();
}

void TargetResolution::ShowCaption() {
    view_.ShowWindowCaption(BuildWindowCaption(desktop_, tracker_.TargetW, tracker_.TargetH));
}

}  // namespace quillmere
