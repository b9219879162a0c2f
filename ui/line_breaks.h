#pragma once

#include <string_view>
#include <vector>

namespace quillmere::ui {

// The lines of a text, ended by CR LF, a lone CR or a lone LF, the rule that
// LineCount counts by; for forms that draw the lines one by one, in
// whatever characters they hold text. An empty text is one empty line.
template <typename Char>
std::vector<std::basic_string_view<Char>> SplitLines(std::basic_string_view<Char> text) {
    std::vector<std::basic_string_view<Char>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == Char('\n') || text[i] == Char('\r')) {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace quillmere::ui
