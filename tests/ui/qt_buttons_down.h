#pragma once

#include <vector>

#include "support/presets_down.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {

// The presets the Qt form shows down, by tag.
inline std::vector<bool> ButtonsDown(const TForm1& form) {
    return testing::PresetsDown([&](int tag) {
        return form.SpeedButtons().at(static_cast<std::size_t>(tag))->isChecked();
    });
}

}  // namespace quillmere::ui
