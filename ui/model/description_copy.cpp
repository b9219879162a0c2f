/*
 * Builds the clipboard text of a description by flattening each item to a single line.
 */
#include "ui/model/description_copy.h"

#include "ui/model/line_breaks.h"

namespace quillmere::ui {
namespace {

void AppendLine(std::string& text, const std::string& item) {
    bool first = true;
    for (const std::string_view line : SplitLines(std::string_view(item))) {
        // A space goes before each line but the first, so "a\r\nb" becomes "a b".
        if (!first) {
            text += ' ';
        }
        first = false;
        text += line;
    }
    text += '\n';
}

}  // namespace

std::string CopyText(const ShownDescription& shown) {
    std::string text;
    AppendLine(text, shown.CaptionLine);
    AppendLine(text, shown.ClassLine);
    AppendLine(text, shown.SizeLine);
    AppendLine(text, shown.WindowCaption);
    // An empty placement leaves out its whole line, whereas the other items, when empty, still
    // give an empty line.
    if (!shown.Placement.empty()) {
        AppendLine(text, "Place: " + shown.Placement);
    }
    return text;
}

}  // namespace quillmere::ui
