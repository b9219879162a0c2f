#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/model/line_breaks.h"

namespace quillmere::ui {

// One line of a caption after the accelerator rule: what is drawn, and the
// positions in it of the characters underlined.
template <typename Char>
struct AcceleratorLine {
    std::basic_string<Char> Text;
    std::vector<int> Underlined;

    friend bool operator==(const AcceleratorLine&, const AcceleratorLine&) = default;
};

// A single & is not drawn and underlines the character after it; && draws
// one &. A & at the very end of the line draws nothing. In UTF-8 the
// position is that of the character's first byte; & is never part of
// another character in UTF-8 or UTF-16.
template <typename Char>
AcceleratorLine<Char> ApplyAcceleratorRule(std::basic_string_view<Char> line) {
    AcceleratorLine<Char> result;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != Char('&')) {
            result.Text += line[i];
            continue;
        }
        ++i;
        if (i == line.size()) {
            break;
        }
        if (line[i] != Char('&')) {
            result.Underlined.push_back(static_cast<int>(result.Text.size()));
        }
        result.Text += line[i];
    }
    return result;
}

// The caption as a reader gets it: every line after the accelerator rule,
// joined by LF, with nothing to mark the underlined characters.
template <typename Char>
std::basic_string<Char> ShownText(std::basic_string_view<Char> caption) {
    std::basic_string<Char> shown;
    bool first = true;
    for (const std::basic_string_view<Char> line : SplitLines(caption)) {
        if (!first) {
            shown += Char('\n');
        }
        first = false;
        shown += ApplyAcceleratorRule(line).Text;
    }
    return shown;
}

}  // namespace quillmere::ui
