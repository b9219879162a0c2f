/*
 * Maps a key and its modifiers to a form command, or to none.
 */
#include "ui/model/form_keys.h"

#include "core/target_resolution.h"

namespace quillmere::ui {

std::optional<FormCommand> CommandForKey(int key, bool control, bool alt) {
    if (alt) {
        return std::nullopt;  // the window manager's and the menu's
    }
    if (control) {
        if (key == 'C') {
            return FormCommand{FormCommand::Action::Copy};
        }
        return std::nullopt;
    }
    // '3' gives tag 2 and a key below '1' a negative tag; FindPreset decides which tags exist.
    const int tag = key - '1';
    if (FindPreset(tag)) {
        return FormCommand{FormCommand::Action::PressPreset, tag};
    }
    return std::nullopt;
}

}  // namespace quillmere::ui
