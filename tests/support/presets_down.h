#pragma once

#include <vector>

#include "core/target_resolution.h"

namespace quillmere::testing {

// Which of the five presets are down, by tag, read from whatever shows
// them: isDown(tag).
template <typename IsDown>
std::vector<bool> PresetsDown(IsDown isDown) {
    std::vector<bool> down;
    for (const ResolutionPreset& preset : kResolutionPresets) {
        down.push_back(isDown(preset.Tag));
    }
    return down;
}

}  // namespace quillmere::testing
