#pragma once

#include <string>

namespace quillmere::ui {

// What the form shows, as the tracker and the caption gave it (before any
// accelerator marks are taken out), kept for the clipboard.
struct ShownDescription {
    std::string CaptionLine;
    std::string ClassLine;
    std::string SizeLine;
    std::string WindowCaption;
    // Empty until a window has been described.
    std::string Placement;
};

// The description as plain text, one item a line, in the order of the form:
// the three lines, the caption, and "Place: " with where the window lies on
// the target screen. A line break inside an item would start a new one, so
// each break, by the form's one rule, becomes a space. Lines end with
// newline, the last one too.
std::string CopyText(const ShownDescription& shown);

}  // namespace quillmere::ui
