/*
 * Joins the texts of a shown description into one copy, each on a line of its own.
 */
#include "ui/description_copy.h"

namespace quillmere::ui {
namespace {

void AppendLine(std::string& text, const std::string& item) {
    for (const char c : item) {
        // Each break becomes one space, so a CR LF pair leaves two.
        text += c == '\n' || c == '\r' ? ' ' : c;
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
    if (!shown.Placement.empty()) {
        AppendLine(text, "Place: " + shown.Placement);
    }
    return text;
}

}  // namespace quillmere::ui
