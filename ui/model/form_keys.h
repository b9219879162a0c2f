#pragma once

#include <array>
#include <optional>

namespace quillmere::ui {

// What the person at the desk can ask of the form besides pointing, by a
// key or from the context menu.
struct FormCommand {
    enum class Action { Copy, PressPreset };
    Action What;
    int Tag = 0;  // for PressPreset
};

// What a key does while the form has the keyboard focus. Keys are named by
// the unshifted character on them, upper case, as both Qt's key codes and
// Windows' virtual keys name the digits and the letters. Ctrl+C copies,
// also with Shift, which holds the description; 1 to 5 without Ctrl or Alt
// press the presets by their tag, 0 to 4.
std::optional<FormCommand> CommandForKey(int key, bool control, bool alt);

// The form's one context menu, over the lines' panel: the buttons and the
// picture offer none.
struct LinesMenuEntry {
    const char* Text;
    FormCommand Command;
};
inline constexpr std::array<LinesMenuEntry, 1> kLinesMenu{{{"Copy", {FormCommand::Action::Copy}}}};

}  // namespace quillmere::ui
