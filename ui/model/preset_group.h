#pragma once

#include <optional>

#include "core/target_resolution.h"

namespace quillmere::ui {

// What the left mouse button does, as the form sees it. Other buttons are
// not fed to the group: they do nothing.
enum class PointerEvent {
    Down,
    Move,
    Up,
    // The second click of a double click, which counts as a press of its own.
    SecondClick,
    // Another window took the mouse before the button came up.
    CaptureLost,
};

// The preset buttons' group rule, written once for every form: at most one
// button is down and all may be up. A press counts when the left button goes
// down on a button and comes up over the same one; a counted press on a
// button that is up puts it down and raises the others, on the button that
// is down raises it. The form feeds it pointer events with the button under
// the pointer (by tag), paints each button as it says, and runs the click
// handler for each press that counts.
class PresetGroup {
  public:
    struct Response {
        // Some button shows another state than before.
        bool Repaint = false;
        // The tag of the button whose press counted; its click handler
        // runs after the group has settled.
        std::optional<int> Click;

        friend bool operator==(const Response&, const Response&) = default;
    };

    explicit PresetGroup(std::optional<int> downAtStart = kDefaultPresetTag);

    // over: the tag of the button under the pointer, none when the pointer
    // is over no button. A tag outside the table is no button.
    Response Handle(PointerEvent event, std::optional<int> over = std::nullopt);

    // The button that stays down, if any.
    std::optional<int> Down() const { return down_; }
    bool IsDown(int tag) const { return down_ == tag; }
    // Held by the left button with the pointer over it: drawn pressed in,
    // whether it is down or not.
    bool IsPushed(int tag) const { return held_ == tag && heldInside_; }
    // The button the left button went down on, until it comes up: the form
    // keeps the mouse for it meanwhile.
    std::optional<int> Held() const { return held_; }

  private:
    static std::optional<int> Valid(std::optional<int> tag);

    std::optional<int> down_;
    std::optional<int> held_;
    bool heldInside_ = false;
};

}  // namespace quillmere::ui
