#pragma once

#include <optional>

namespace quillmere::ui {

// What a key does while the form has the keyboard focus. Keys are named by
// the unshifted character on them, upper case, as both Qt's key codes and
// Windows' virtual keys name the digits and the letters.
struct FormKeyCommand {
    enum class Action { Copy, PressPreset };
    Action What;
    int Tag = 0;  // for PressPreset
};

// Ctrl+C copies, also with Shift, which holds the description; 1 to 5
// without Ctrl or Alt press the presets by their tag, 0 to 4.
std::optional<FormKeyCommand> CommandForKey(int key, bool control, bool alt);

}  // namespace quillmere::ui
