#pragma once

#include <string_view>
#include <vector>

namespace quillmere::ui {

// The one line-break rule of the form: CR LF, a lone CR and a lone LF each
// end a line, as they do for the platforms' own text drawing, and an empty
// text is one empty line. The labels are stacked, drawn, read and copied by
// it, in whatever characters a face holds text.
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

inline int LineCount(std::string_view text) {
    return static_cast<int>(SplitLines(text).size());
}

}  // namespace quillmere::ui
