/*
 * Follows a press from button down to release. Handle passes the tag under the pointer through
 * Valid, then updates held_ and heldInside_; after construction, down_ changes only on a release
 * over the held button.
 */
#include "ui/model/preset_group.h"

namespace quillmere::ui {

PresetGroup::PresetGroup(std::optional<int> downAtStart) : down_(Valid(downAtStart)) {}

std::optional<int> PresetGroup::Valid(std::optional<int> tag) {
    if (tag && FindPreset(*tag)) {
        return tag;
    }
    return std::nullopt;
}

PresetGroup::Response PresetGroup::Handle(PointerEvent event, std::optional<int> over) {
    over = Valid(over);
    const bool wasPushed = held_.has_value() && heldInside_;
    const std::optional<int> wasHeld = held_;
    Response response;
    switch (event) {
        case PointerEvent::Down:
        case PointerEvent::SecondClick:
            held_ = over;
            heldInside_ = over.has_value();
            response.Repaint = held_ != wasHeld || heldInside_ != wasPushed;
            break;
        case PointerEvent::Move:
            if (held_) {
                // Leaving the held button only stops it looking pushed; coming back pushes it in
                // again, as held_ is kept.
                heldInside_ = over == held_;
                response.Repaint = heldInside_ != wasPushed;
            }
            break;
        case PointerEvent::Up:
            held_.reset();
            heldInside_ = false;
            response.Repaint = wasHeld.has_value();
            // The wasHeld test matters: with no press and no button under the pointer, both are
            // empty and would compare equal.
            if (wasHeld && over == wasHeld) {
                down_ = down_ == over ? std::nullopt : over;
                response.Click = over;
            }
            break;
        case PointerEvent::CaptureLost:
            held_.reset();
            heldInside_ = false;
            response.Repaint = wasHeld.has_value();
            break;
    }
    return response;
}

}  // namespace quillmere::ui
